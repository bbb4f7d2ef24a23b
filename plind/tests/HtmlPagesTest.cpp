// The library's help and about pages and its window icon as resources: well-formed pages, the
// about page's variables and style-sheet link, the help page's keys and its link to the about
// page, and every relative link resolving to a resource, also under the test windows' aliases.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A resource that cannot be opened gives a null string, the same to isEmpty() as an empty file.
// The tests therefore use isEmpty() to find missing resources.
QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Attributes of every element of the page by element name; fails on a malformed page.
QList<QXmlStreamAttributes> elements(const QString& page, const QString& name) {
    // The reader accepts only well-formed XML, so an unclosed tag that a browser would tolerate
    // counts as an error here.
    QXmlStreamReader xml(page);
    QList<QXmlStreamAttributes> out;
    // atEnd() is also true after a parse error, so a malformed page ends the loop. The elements
    // found before the error are still returned.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == name) out << xml.attributes();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    return out;
}

// The page is checked under the library's path and under the alias, since both must offer the same
// content and neighbouring files.
TEST(HtmlPages, AboutPage) {
    for (const QString& path : {QString(":/res/html/about.html"), QString(":/html/about.html")}) {
        SCOPED_TRACE(path.toStdString());
        const QString page = read(path);
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.contains("Version:"));
        // The resource holds the variables unexpanded; read() returns the text as stored.
        EXPECT_TRUE(page.contains("$(VekVersion)"));
        EXPECT_TRUE(page.contains("Build:"));
        EXPECT_TRUE(page.contains("$(BuildTimeStamp)"));
        const auto links = elements(page, "link");
        // Stops the test before links[0] is read from an empty list.
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(links[0].value("href"), "css/base.css");
        // Not a standard HTML attribute: it names the dark style sheet next to the ordinary link
        // in href.
        EXPECT_EQ(links[0].value("href2"), "css/baseDark.css");
        const auto images = elements(page, "img");
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(images[0].value("src"), "images/g64.png");

        // Relative links resolve next to the page.
        const QString folder = path.left(path.lastIndexOf('/') + 1);
        EXPECT_FALSE(read(folder + "css/base.css").isEmpty());
        EXPECT_FALSE(read(folder + "css/baseDark.css").isEmpty());
        // An image that cannot be loaded has size 0x0, so the size check also covers a missing
        // file.
        const QImage logo(folder + "images/g64.png");
        EXPECT_EQ(logo.size(), QSize(64, 64));
    }
    // ":res/..." (without the slash) names the same page.
    EXPECT_EQ(read(":res/html/about.html"), read(":/res/html/about.html"));
}

TEST(HtmlPages, HelpPageListsTheStandardKeysAndLinksTheAboutPage) {
    for (const QString& path : {QString(":/res/html/index.html"), QString(":/html/index.html")}) {
        SCOPED_TRACE(path.toStdString());
        const QString page = read(path);
        ASSERT_FALSE(page.isEmpty());
        QStringList anchors;
        // An anchor without href adds an empty string, which does not disturb the search for the
        // about page.
        for (const auto& a : elements(page, "a")) anchors << a.value("href").toString();
        EXPECT_TRUE(anchors.contains("about.html"));
        // Cuts after the last slash and keeps it: ":/html/index.html" gives ":/html/", to which a
        // relative link can be appended.
        const QString folder = path.left(path.lastIndexOf('/') + 1);
        EXPECT_FALSE(read(folder + "about.html").isEmpty());
        // The rows are searched for as literal text, so a space or attribute added between the
        // cells of the page breaks the match. Two entries hold a single cell and so check only the
        // key or only the action name. The order of the rows does not matter.
        const QStringList rows = {
            "<td>Ctrl+D</td><td>vek.tools.log.line.debug</td>",
            "<td>Ctrl+I</td><td>vek.tools.log.line.info</td>",
            "<td>Ctrl+P</td><td>vek.tools.stats</td>",
            "<td>Ctrl+Alt+P</td><td>vek.win.panel.drawLines</td>",
            "<td>Ctrl+K</td><td>vek.tools.log.console</td>",
            "<td>Ctrl+Space</td><td>vek.tools.log.window.pause</td>",
            "<td>Ctrl+W</td><td>vek.win.close2</td>",
            "<td>Ctrl+Alt+Q</td>",
            "<td>Ctrl+Shift+F</td><td>vek.win.fullScreen.toggle</td>",
            "<td>Ctrl+L</td><td>vek.tools.log.window.toggle</td>",
            "<td>vek.tools.log.clear</td>",
            "<td>Alt+A</td><td>vek.win.about</td>",
            "<td>Ctrl+Alt+E</td><td>vek.win.env</td>",
            "<td>F1</td><td>vek.win.help</td>",
            "<td>Ctrl+F1</td><td>vek.win.control</td>",
            "<td>Ctrl+Shift+D</td><td>vek.win.debug</td>",
            "<td>Esc</td><td>vek.win.close</td>",
        };
        for (const QString& row : rows) EXPECT_TRUE(page.contains(row)) << row.toStdString();
        EXPECT_TRUE(page.contains("ActionsGlobal"));
    }
}

TEST(HtmlPages, WindowIconAndItsSource) {
    const QIcon icon(":/res/icons/vk_64x64.png");
    ASSERT_FALSE(icon.isNull());
    // actualSize() may return less than requested but not more, so 64x64 shows that the icon
    // offers the full size.
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(64, 64));
    const QImage image(":/res/icons/vk_64x64.png");
    EXPECT_EQ(image.size(), QSize(64, 64));
    // Transparent corners, an opaque middle.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // (32, 32) lies in the middle of the 64x64 image. Alpha runs from 0, transparent, to 255,
    // opaque.
    EXPECT_EQ(qAlpha(image.pixel(32, 32)), 255);
    // The source is only read as text and searched for its root element; it is not drawn.
    EXPECT_TRUE(read(":/res/icons/vk_64x64.svg").contains("<svg"));
}

}  // namespace
