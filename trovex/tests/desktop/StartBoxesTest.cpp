// A start that cannot go on, on a real display: the data folder that cannot be made is named,
// with the system's reason, in a box; answered, the start ends with exit code 1.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>

#include <algorithm>

using desktoptest::Desktop;
using desktoptest::Program;

namespace {

// The lines of text in the part of the box right of its sign and above its button: for each,
// how far right its ink reaches.
QList<int> textLines(const QImage& screen, const QRect& box) {
    const QRect text(box.left() + 56, box.top() + 4, box.width() - 60, box.height() - 50);
    QList<int> lines;
    bool inLine = false;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        int right = -1;
        for (int x = text.left(); x <= text.right(); ++x)
            if (qGray(screen.pixel(x, y)) < 100) right = x;
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) lines.append(right);
        lines.last() = std::max(lines.last(), right);
        inLine = true;
    }
    return lines;
}

}  // namespace

TEST(DesktopStartBoxes, DataFolderThatCannotBeMadeIsNamedInABox) {
    Desktop desktop;
    ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
    const QString plain = desktop.root() + QStringLiteral("/plain-file");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString folder = plain + QStringLiteral("/data/vekron/trovex");
    const QString why = QStringLiteral("'%1': Not a directory").arg(plain);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_DATA_HOME"), plain + QStringLiteral("/data"));
    Program program(desktop, {}, extra);

    const QString box = program.waitForWindow(QStringLiteral("^Data folder$"));
    ASSERT_FALSE(box.isEmpty()) << program.log().toStdString();
    // Standard error said it before the box came.
    EXPECT_TRUE(program.waitFor(
        QStringLiteral("XRuntime::get_config_path, problems creating <<<%1>>>, %2\n")
            .arg(folder, why)))
        << program.log().toStdString();
    ASSERT_TRUE(program.activate(box));
    const QRect area = desktop.geometry(box);
    // The warning sign's yellow, and the text: "The program's data folder", the folder, "cannot
    // be made:", the part and the reason, "The program ends." (the folder's line the longest).
    QList<int> lines;
    EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("data_folder_box"), [&](const QImage& s) {
        lines = textLines(s, area);
        return desktoptest::countColour(s, area, QColor(255, 255, 0), 40) > 100 &&
               lines.size() == 5 && *std::max_element(lines.begin(), lines.end()) == lines[1];
    })) << lines.size();

    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));
    EXPECT_EQ(program.waitForEnd(), 1) << program.log().toStdString();
    // Nothing was made below the file.
    EXPECT_TRUE(QFileInfo(plain).isFile());
}
