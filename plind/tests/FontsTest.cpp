// Font helpers and the library's font files: sizes, weights and slant of widgets, resized
// and fixed-width fonts, and loading Source Code Pro as the application font.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/LogLevel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>

using vek::XTools;

namespace {

// Sizing by pixels makes pointSize() report -1, which is how the tests tell a pixel font from a
// point font.
QFont pixelFont(int px) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    return f;
}

// The counterpart of pixelFont: QFont's constructor takes points, so pixelSize() reports -1 here.
QFont pointFont(int pt) { return QFont(QStringLiteral("DejaVu Sans"), pt); }

// Each name fills the %1 in the resource path of EachFontResourceLoadsAsSourceCodePro. The six
// entries match the "6 fonts loaded" that LoadGUIFontsWithTheLibrarySet expects in the log.
const char* const kFontFiles[] = {"ExtraLight", "Light", "Regular", "Semibold", "Bold", "Black"};

// The text of a captured DEBUG line that starts with prefix, or empty.
QString debugLine(const vektest::CaptureAppender& capture, const QString& prefix) {
    // The first match wins, so a later line with the same prefix goes unseen.
    for (const vektest::CapturedLine& l : capture.lines())
        if (l.level == vek::LOG_DEBUG && l.text.startsWith(prefix)) return l.text;
    // A caller that gets this null string fails its own startsWith or equality check, so a line
    // that was not logged shows up as a test failure.
    return QString();
}

}  // namespace

// The 99 passed to fontSize equals neither real size, so a result of 99 could not be mistaken for
// a size read from the font.
TEST(FontsTest, FontSizeReadsPointThenPixelSize) {
    QLabel label;
    label.setFont(pixelFont(13));
    EXPECT_EQ(XTools::fontSize(&label, 99), 13);
    label.setFont(pointFont(11));
    EXPECT_EQ(XTools::fontSize(&label, 99), 11);
    EXPECT_EQ(XTools::fontWeight(&label), QFont::Normal);
}

// A font sized in pixels must stay in pixels and one sized in points must stay in points. Both
// start at a size other than 14, so a call that changed nothing would fail.
TEST(FontsTest, SetFontSizeKeepsTheKindOfSize) {
    struct Case {
        QFont font;
        bool pixel;
    };
    const Case cases[] = {{pixelFont(20), true}, {pointFont(9), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel ? "pixel font" : "point font");
        QLabel label;
        QFont italic = c.font;
        // Slant and a weight other than normal are set beforehand to show what the size change
        // carries over: the weight survives, the slant does not.
        italic.setItalic(true);
        italic.setWeight(QFont::DemiBold);
        label.setFont(italic);
        XTools::setFontSize(&label, 14, false);
        const QFont f = label.font();
        // Asking for the unit the font was not sized in would give -1, so 14 here also proves that
        // the unit was kept.
        EXPECT_EQ(c.pixel ? f.pixelSize() : f.pointSize(), 14);
        EXPECT_EQ(f.weight(), int(QFont::DemiBold));
        EXPECT_FALSE(f.italic());
        EXPECT_EQ(f.family(), QStringLiteral("DejaVu Sans"));
    }
}

// The calls build on one another. Italic has to keep the bold weight and the 15 px set before it,
// and going back to normal weight must also clear the slant.
TEST(FontsTest, WeightAndSlantSetters) {
    QLabel label;
    label.setFont(pixelFont(15));
    XTools::setFontWeightBold(&label, false);
    EXPECT_EQ(label.font().weight(), int(QFont::Bold));
    EXPECT_EQ(label.font().pixelSize(), 15);
    XTools::setFontItalic(&label, false);
    EXPECT_TRUE(label.font().italic());
    EXPECT_EQ(label.font().pixelSize(), 15);
    EXPECT_EQ(label.font().weight(), int(QFont::Bold));
    XTools::setFontWeightNormal(&label, false);
    EXPECT_EQ(label.font().weight(), int(QFont::Normal));
    EXPECT_FALSE(label.font().italic());

    // A fresh font brings the weight back to 50 (normal), so adding 13 gives 63. It is sized in
    // points to show that this setter keeps that unit too.
    label.setFont(pointFont(12));
    XTools::addFontWeight(&label, 13, false);
    EXPECT_EQ(label.font().weight(), 63);
    EXPECT_EQ(label.font().pointSize(), 12);
    // 63 + 90 would be 153, so 99 shows that the sum is capped.
    XTools::addFontWeight(&label, 90, false);  // the toolkit's scale ends at 99
    EXPECT_EQ(label.font().weight(), 99);
}

// The button sits two levels down, inside a panel within the panel, so the recursive case must
// pass through the inner panel and not stop at direct children.
TEST(FontsTest, BoldReachesTheWidgetsInsidePanelsOnlyWhenRecursive) {
    for (bool recursive : {true, false}) {
        SCOPED_TRACE(recursive ? "recursive" : "panel alone");
        vek::XPanel panel(true);
        auto* label = new QLabel(QStringLiteral("label"));
        auto* inner = new vek::XPanel(false);
        auto* button = new QPushButton(QStringLiteral("button"));
        // Adding a widget to a panel's layout makes that panel its parent, so the widgets created
        // with new are deleted together with the panel on the stack.
        panel.layout()->addWidget(label);
        panel.layout()->addWidget(inner);
        inner->layout()->addWidget(button);
        // Each widget's own font with its weight given, so nothing is inherited.
        for (QWidget* w : std::initializer_list<QWidget*>{&panel, label, inner, button})
            w->setFont(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Normal));

        // The panel itself turns bold in both rounds; the flag decides only about the widgets
        // inside it.
        XTools::setFontWeightBold(&panel, recursive);
        EXPECT_EQ(panel.font().weight(), int(QFont::Bold));
        const int expected = recursive ? int(QFont::Bold) : int(QFont::Normal);
        EXPECT_EQ(label->font().weight(), expected);
        EXPECT_EQ(inner->font().weight(), expected);
        EXPECT_EQ(button->font().weight(), expected);
    }
}

TEST(FontsTest, ResizedFonts) {
    struct Case {
        QFont font;
        int delta;
        // For a point font the -1 is checked as well: resizing must not turn points into pixels.
        int pixel;  // expected pixel size, or -1
        // A -1 here means the point size is not compared at all.
        int point;  // expected point size, or -1
    };
    // Pixel sizes below 64 follow the delta: 20 + 2 = 22 and 63 - 3 = 60. From 64 up they stay as
    // they are, whether the delta is positive (70) or negative (64). Point sizes just add it: 10 -
    // 2 = 8, 10 + 3 = 13.
    const Case cases[] = {
        {pixelFont(20), 2, 22, -1},  {pixelFont(70), 2, 70, -1}, {pixelFont(64), -2, 64, -1},
        {pixelFont(63), -3, 60, -1}, {pointFont(10), -2, -1, 8}, {pointFont(10), 3, -1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 px %2 pt by %3")
                         .arg(c.font.pixelSize())
                         .arg(c.font.pointSize())
                         .arg(c.delta)
                         .toStdString());
        // Bold and italic are set on a copy so the result shows both rules: the weight is kept and
        // the slant is dropped, as with setFontSize.
        QFont bold = c.font;
        bold.setWeight(QFont::Bold);
        bold.setItalic(true);
        const QFont r = XTools::get_font_resized(bold, c.delta);
        EXPECT_EQ(r.pixelSize(), c.pixel);
        if (c.point > 0) {
            EXPECT_EQ(r.pointSize(), c.point);
        }
        EXPECT_EQ(r.weight(), int(QFont::Bold));
        EXPECT_FALSE(r.italic());
    }
}

// isMonoFont is tried with a font and with a widget, whose own font it then judges.
TEST(FontsTest, MonoFontAndWidths) {
    const QFont mono = XTools::getMonoFont(12);
    EXPECT_EQ(mono.pixelSize(), 12);
    EXPECT_TRUE(XTools::isMonoFont(mono));
    EXPECT_FALSE(XTools::isMonoFont(pointFont(10)));
    QLabel label;
    label.setFont(mono);
    EXPECT_TRUE(XTools::isMonoFont(&label));

    const QFontMetrics fm(pointFont(12));
    const QString text = QStringLiteral("Trovex finds");
    EXPECT_EQ(XTools::width_str_pixel(fm, text), fm.horizontalAdvance(text));
    // The third argument limits the measurement to the leading characters: 6 of "Trovex finds"
    // leaves "Trovex".
    EXPECT_EQ(XTools::width_str_pixel(fm, text, 6), fm.horizontalAdvance(QStringLiteral("Trovex")));
    EXPECT_EQ(XTools::width_str_pixel(fm, QChar(QLatin1Char('W'))),
              fm.horizontalAdvance(QLatin1Char('W')));
}

// Hex and text columns line up only with a fixed pitch, also where the system names no
// fixed-width family (offscreen, minimal desktops).
TEST(FontsTest, MonoFontHasAFixedPitch) {
    for (const int size : {9, 14, 20}) {
        SCOPED_TRACE(size);
        const QFont mono = XTools::getMonoFont(size);
        EXPECT_EQ(mono.pixelSize(), size);
        const QFontMetrics fm(mono);
        // In a proportional font these two letters differ clearly in width, so equal advances
        // point to a fixed pitch.
        EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('i')), fm.horizontalAdvance(QLatin1Char('W')));
        // Whole strings of four characters are compared too, since a text's advance can differ
        // from the sum of its single letters.
        EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("iiii")),
                  fm.horizontalAdvance(QStringLiteral("0F9W")));
        // QFontInfo describes the font actually matched, not the one requested, so a proportional
        // substitute would be noticed here.
        EXPECT_TRUE(QFontInfo(mono).fixedPitch()) << QFontInfo(mono).family().toStdString();
    }
}

TEST(FontsTest, EachFontResourceLoadsAsSourceCodePro) {
    for (const char* weight : kFontFiles) {
        SCOPED_TRACE(weight);
        const QString path =
            QStringLiteral(":/res/fonts/source-code-pro/SourceCodePro-%1.ttf").arg(weight);
        // The id is -1 when the file cannot be loaded. The test stops there, because the family
        // lookup below needs a valid id.
        const int id = QFontDatabase::addApplicationFont(path);
        ASSERT_GE(id, 0);
        // All weights must register under the one family name, or asking for that family would not
        // find them. A file may list further names besides it.
        EXPECT_TRUE(
            QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Source Code Pro")));
    }
}

TEST(FontsTest, LoadGUIFontsWithTheLibrarySet) {
    vektest::CaptureLogger log;
    // With an empty file list the library loads its own six fonts; the flag set to true leads to
    // the PreferAntialias strategy checked below.
    XTools::loadGUIFonts(QStringLiteral("Source Code Pro"), 13, true, {});
    log.flush();
    // The line contains a load time that differs from run to run, so only the text before and
    // after it is compared.
    const QString line = debugLine(log.capture(), QStringLiteral("XTools::loadGUIFonts, "));
    EXPECT_TRUE(line.startsWith(
        QStringLiteral("XTools::loadGUIFonts, 'Source Code Pro', 6 fonts loaded in ")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" sec")));
    EXPECT_TRUE(QFontDatabase().families().contains(QStringLiteral("Source Code Pro")));
    // A lower bound, because a system that has the family installed may add styles of its own.
    EXPECT_TRUE(QFontDatabase().styles(QStringLiteral("Source Code Pro")).size() >= 6);

    const QFont app = QApplication::font();
    EXPECT_EQ(app.family(), QStringLiteral("Source Code Pro"));
    EXPECT_EQ(app.pointSize(), 13);
    EXPECT_EQ(app.styleStrategy(), QFont::PreferAntialias);

    // A label in the loaded family: the glyphs are drawn as wide as the metrics say, and every
    // character is equally wide (a fixed-width family, not a fallback).
    QLabel label(QStringLiteral("iiii WWWW 0123"));
    label.setFont(QFont(QStringLiteral("Source Code Pro"), 20));
    // Fixed colours make the ink search below independent of the desktop's palette.
    label.setStyleSheet(QStringLiteral("QLabel{background:white;color:black;}"));
    EXPECT_EQ(QFontInfo(label.font()).family(), QStringLiteral("Source Code Pro"));
    const QFontMetrics fm(label.font());
    EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('i')), fm.horizontalAdvance(QLatin1Char('W')));
    const int advance = fm.horizontalAdvance(label.text());
    label.setContentsMargins(0, 0, 0, 0);
    // The extra width and height leave room for the whole text, so no glyph is cut off at the
    // edge.
    label.resize(advance + 40, fm.height() + 10);
    const QImage image = vektest::grabScreen(&label, QStringLiteral("fonts-source-code-pro"));
    ASSERT_FALSE(vektest::isBlank(image));
    // Both bounds start outside the image in the wrong order. If no pixel differs from white,
    // right stays at -1 and the check after the loop fails.
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (!vektest::colourNear(image, x, y, Qt::white, 60)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    const int charWidth = fm.horizontalAdvance(QLatin1Char('W'));
    // Ink spans the text: from the first glyph to the last, within one character's width.
    EXPECT_LE(left, charWidth);
    // The ink is a little narrower than the advance because glyphs have blank space at their
    // sides. One character of the fourteen is the allowance.
    EXPECT_NEAR(right - left, advance, charWidth);
}

// A file that fails to load does not stop the rest: the failure is logged, the summary still
// counts the one path given as "1 fonts loaded", and the application font is set all the same.
TEST(FontsTest, LoadGUIFontsWithAnUnreadableFile) {
    QTemporaryDir dir;
    // The path lies in a fresh temporary folder and nothing creates the file, so loading must
    // fail.
    const QString missing = dir.filePath(QStringLiteral("nosuch.ttf"));
    vektest::CaptureLogger log;
    XTools::loadGUIFonts(QStringLiteral("DejaVu Sans"), 9, false, {missing});
    log.flush();
    EXPECT_EQ(
        debugLine(log.capture(), QStringLiteral("loadTTF:")),
        QStringLiteral("loadTTF: QFontDatabase::addApplicationFont: Can not load the font '%1'")
            .arg(missing));
    EXPECT_TRUE(
        debugLine(log.capture(), QStringLiteral("XTools::loadGUIFonts, "))
            .startsWith(QStringLiteral("XTools::loadGUIFonts, 'DejaVu Sans', 1 fonts loaded in ")));
    const QFont app = QApplication::font();
    EXPECT_EQ(app.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(app.pointSize(), 9);
    // Passing false for the flag gives NoAntialias, the opposite of the test before.
    EXPECT_EQ(app.styleStrategy(), QFont::NoAntialias);
}
