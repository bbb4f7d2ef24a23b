// The main road as a user walks it on a real display: first start, typing a path, a content
// search, the hits in the preview, the result table by keyboard, a stopped search and a new
// one asked for while it ends, a faulty expression, the folder page's views, Return and Escape on
// an open drop-down list, quitting and starting again.
#include "Desktop.h"
#include "QtPrint.h"

#include "vek/XNode.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

using desktoptest::Desktop;
using desktoptest::Program;

namespace {

const QString kWindowUp = QStringLiteral("FindApplication::scandor, main window up");
const QString kDone = QStringLiteral("WinFinder::on_find_done, ");
// The main window's title names its folder, once it has one.
const QString kMainTitle = QStringLiteral("^(TRX /.*|Trovex)$");

// The window as the program places it on a first start; the places below are inside it.
constexpr int kWidth = 1200;
constexpr int kHeight = 600;
// Inside the window: the path field, the content field, the result table (its Name column)
// and the preview below it.
const QPoint kPathField(640, 30);
const QPoint kContentField(380, 544);
// The scope box at the right end of the content row.
const QPoint kScopeBox(1135, 544);
// Where the right pane begins: a fresh window gives the folder tree a quarter of the
// splitter's width.
constexpr int kPane = 310;
// The table's rows, in the Size and Date columns (the clicked cell shows the focus, not the
// selection).
const QRect kTableRows(kPane + 250, 80, 270, 230);
const QRect kPreview(kPane + 3, 321, 574, 190);
const QRect kRightPane(kPane, 58, kWidth - 10 - kPane, 460);

const QColor kSelected(48, 140, 198);
const QColor kHit(0, 255, 0);

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Text files whose lines show their own numbers, so a ruler beside them must show the same.
// File k has its one hit on line 20 + k.
void writeNumberedFiles(const QString& folder, int count) {
    for (int k = 0; k < count; ++k) {
        QByteArray text;
        for (int line = 1; line <= 150; ++line) {
            text += QByteArray::number(line);
            if (line == 20 + k) text += " needle";
            text += '\n';
        }
        writeFile(QStringLiteral("%1/n%2.txt").arg(folder).arg(k, 2, 10, QLatin1Char('0')), text);
    }
}

// The default configuration as the program writes it, with the first-start page seen.
void seedConfig(const Desktop& desktop) {
    QProcessEnvironment e = desktop.environment();
    e.insert(QStringLiteral("CONSOLEONLY"), QStringLiteral("1"));
    e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(TROVEX_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 20) << p.readAll().toStdString();
    const QString path = desktop.configDir() + QStringLiteral("/trovex-config.xml");
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(path));
    ASSERT_TRUE(root) << path.toStdString();
    root->setString(QStringLiteral("flagSeeIniMessage"), QStringLiteral("false"));
    ASSERT_TRUE(root->saveNodeToXml(path, QString()));
}

// The first node of the type in the tree.
const vek::XNode* findNode(const vek::XNode* node, const QString& type) {
    if (node->isType(type)) return node;
    for (const vek::XNode* child : node->children())
        if (const vek::XNode* found = findNode(child, type)) return found;
    return nullptr;
}

bool ink(QRgb c) { return qGray(c) < 140; }

// The columns [left, right) that hold ink in the rows [top, bottom), as one box.
QRect inkBox(const QImage& image, int left, int right, int top, int bottom) {
    int x0 = right, x1 = left - 1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (ink(image.pixel(x, y))) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
    return x1 < x0 ? QRect() : QRect(x0, top, x1 - x0 + 1, bottom - top);
}

// Share of the ink pixels of two boxes of the same size that lie on the same place.
double sameInk(const QImage& image, const QRect& a, const QRect& b) {
    int both = 0, any = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < std::max(a.width(), b.width()); ++x) {
            const bool ia = x < a.width() && ink(image.pixel(a.left() + x, a.top() + y));
            const bool ib = x < b.width() && ink(image.pixel(b.left() + x, b.top() + y));
            both += ia && ib ? 1 : 0;
            any += ia || ib ? 1 : 0;
        }
    return any == 0 ? 0.0 : double(both) / any;
}

// The preview of a numbered file as the screen shows it: each text row starts with its line's
// number; the ruler beside must show the same number on the same row.
struct PreviewCheck {
    int rows = 0;       // text rows seen
    int matching = 0;   // rows whose ruler number looks like the row's own number
    int hitPixels = 0;  // pixels of the hit's mark
    QString problem;
    bool good() const { return problem.isEmpty() && rows >= 5 && matching == rows; }
};

PreviewCheck checkPreview(const QImage& screen, const QRect& area) {
    PreviewCheck check;
    if (!screen.rect().contains(area)) {
        check.problem = QStringLiteral("preview outside the screen");
        return check;
    }
    const int midY = area.center().y();
    // The text starts where the ruler's grey ends: the first column that is white down most
    // of the view.
    int textLeft = -1;
    for (int x = area.left() + 10; x < area.right() - 200 && textLeft < 0; ++x) {
        int white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            white += screen.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        if (white > area.height() * 7 / 10) textLeft = x;
    }
    if (textLeft < 0) {
        check.problem = QStringLiteral("no text area");
        return check;
    }
    Q_UNUSED(midY);
    const int rulerLeft = area.left();
    const int rulerRight = textLeft - 3;
    const int textRight = textLeft + 160;
    check.hitPixels = desktoptest::countColour(
        screen, QRect(textLeft, area.top(), area.right() - 40 - textLeft, area.height()), kHit);
    // Rows: runs of scan lines with ink in the text's first columns.
    int y = area.top();
    while (y <= area.bottom()) {
        if (inkBox(screen, textLeft, textRight, y, y + 1).isNull()) {
            ++y;
            continue;
        }
        const int top = y;
        while (y <= area.bottom() && !inkBox(screen, textLeft, textRight, y, y + 1).isNull()) ++y;
        const int bottom = y;
        // Rows cut by the view's edge are not judged.
        if (top == area.top() || bottom > area.bottom()) continue;
        // The row's first word: the ink up to the first gap of a few columns.
        QRect word = inkBox(screen, textLeft, textRight, top, bottom);
        int end = word.left();
        for (int x = word.left(), gap = 0; x <= word.right() && gap < 5; ++x) {
            if (inkBox(screen, x, x + 1, top, bottom).isNull()) {
                ++gap;
            } else {
                gap = 0;
                end = x;
            }
        }
        word.setRight(end);
        const QRect number = inkBox(screen, rulerLeft, rulerRight, top, bottom);
        ++check.rows;
        if (!number.isNull() && std::abs(number.width() - word.width()) <= 1 &&
            sameInk(screen, number, word) > 0.6)
            ++check.matching;
    }
    return check;
}

std::string describe(const PreviewCheck& c) {
    return QStringLiteral("rows %1, matching %2, hit pixels %3 %4")
        .arg(c.rows)
        .arg(c.matching)
        .arg(c.hitPixels)
        .arg(c.problem)
        .toStdString();
}

// The row of the result table that shows the selection's colour (-1 none), by its place.
int selectedRow(const QImage& screen, const QRect& names, int rowHeight) {
    for (int y = names.top(); y <= names.bottom(); ++y) {
        if (desktoptest::countColour(screen, QRect(names.left(), y, names.width(), 1), kSelected) >
            names.width() / 2)
            return (y - names.top()) / rowHeight;
    }
    return -1;
}

// A scenario on one desktop: the program's main window and places inside it.
class MainWindow {
public:
    MainWindow(Desktop& d, Program& p) : desktop(d), program(p) {}

    bool open(const QString& title = kMainTitle) {
        id = program.waitForWindow(title);
        if (id.isEmpty() || !program.activate(id)) return false;
        frame = desktop.geometry(id);
        return frame.size() == QSize(kWidth, kHeight);
    }
    QPoint at(const QPoint& inside) const { return frame.topLeft() + inside; }
    QRect at(const QRect& inside) const { return inside.translated(frame.topLeft()); }

    // Back on the input page with the content field shown (white; grey while its row is
    // hidden, red while it flashes). The result page is grey there too: the input page is told
    // by its green filter button at the lower left, where the other pages have grey buttons,
    // so Alt+C never comes before the Escape took the window back and hides the row.
    bool contentField() {
        desktop.keys({QStringLiteral("Escape")});
        const auto is = [this](const QImage& s, QRgb colour) {
            return s.pixel(at(kContentField)) == colour &&
                   s.pixel(at(kContentField + QPoint(0, 6))) == colour;
        };
        const auto inputPage = [this](const QImage& s) {
            const QRect corner = at(QRect(4, 523, 50, 70)).intersected(s.rect());
            int green = 0;
            for (int y = corner.top(); y <= corner.bottom(); ++y)
                for (int x = corner.left(); x <= corner.right(); ++x) {
                    const QRgb p = s.pixel(x, y);
                    green +=
                        qGreen(p) > 120 && qGreen(p) - qRed(p) > 60 && qGreen(p) - qBlue(p) > 60;
                }
            return green > 10;
        };
        const QRgb white = qRgb(255, 255, 255);
        QImage seen;
        if (!desktop.waitForScreen(QStringLiteral("content_field"), [&](const QImage& s) {
                seen = s;
                const QRgb c = s.pixel(at(kContentField));
                return inputPage(s) &&
                       (is(s, white) || (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)));
            }))
            return false;
        if (is(seen, white)) return true;
        desktop.keys({QStringLiteral("alt+c")});
        return desktop.waitForScreen(QStringLiteral("content_field"),
                                     [&](const QImage& s) { return is(s, white); });
    }
    // Types the expression into the content field and presses the keys.
    bool enter(const QString& expression, const QStringList& keys) {
        return contentField() && desktop.click(at(kContentField)) &&
               desktop.keys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}) &&
               desktop.type(expression) && desktop.keys(keys);
    }
    // A content search; its summary.
    QString search(const QString& expression, const QStringList& keys = {"Return"}) {
        const int from = program.mark();
        if (!enter(expression, keys) || !program.waitFor(kDone, from)) return QString();
        const QString log = program.log();
        const int start = log.indexOf(kDone, from) + kDone.size();
        return log.mid(start, log.indexOf(QLatin1Char('\n'), start) - start).trimmed();
    }

    Desktop& desktop;
    Program& program;
    QString id;
    QRect frame;
};

// The program on the desktop over count numbered files, its main window open where the
// places above are.
void startOnNumberedFiles(Desktop& desktop, std::unique_ptr<Program>& program,
                          std::unique_ptr<MainWindow>& win, int count) {
    ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
    seedConfig(desktop);
    const QString data = desktop.root() + QStringLiteral("/data");
    writeNumberedFiles(data, count);
    program = std::make_unique<Program>(desktop, QStringList{QStringLiteral("--file"), data});
    ASSERT_TRUE(program->waitFor(kWindowUp)) << program->log().toStdString();
    win = std::make_unique<MainWindow>(desktop, *program);
    ASSERT_TRUE(win->open()) << win->frame.width() << "x" << win->frame.height();
}

}  // namespace

TEST(DesktopMainRoad, FirstStartWelcomeTypedPathQuitAndStartAgain) {
    Desktop desktop;
    ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
    const QString data = desktop.root() + QStringLiteral("/data");
    writeNumberedFiles(data + QStringLiteral("/deeper/down"), 2);
    {
        Program program(desktop);
        // The welcome page comes first, with the language choice.
        const QString hint = program.waitForWindow(QStringLiteral("^Hint$"));
        ASSERT_FALSE(hint.isEmpty()) << program.log().toStdString();
        ASSERT_TRUE(program.activate(hint));
        const QRect page = desktop.geometry(hint);
        ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("welcome"), [&](const QImage& s) {
            // The heading's blue and text on the white page.
            return desktoptest::countColour(s, page, QColor(0x1a, 0x52, 0x76), 40) > 200;
        }));
        EXPECT_TRUE(program.waitFor(
            QStringLiteral("FindApplication::show_first_message, waiting for the answer")));
        // "OK + save" is the page's default button.
        desktop.keys({QStringLiteral("Return")});
        ASSERT_TRUE(program.waitFor(kWindowUp)) << program.log().toStdString();

        MainWindow win(desktop, program);
        ASSERT_TRUE(win.open()) << win.frame.width() << "x" << win.frame.height();
        // A path typed into the path field and Return: the tree goes there.
        desktop.click(win.at(kPathField));
        desktop.keys({QStringLiteral("ctrl+a")});
        desktop.type(data + QStringLiteral("/deeper/down"));
        desktop.keys({QStringLiteral("Return")});
        EXPECT_FALSE(
            program
                .waitForWindow(QStringLiteral("^TRX ") +
                               QRegularExpression::escape(data + QStringLiteral("/deeper/down")) +
                               QLatin1Char('$'))
                .isEmpty());
        desktop.shot(QStringLiteral("typed_path"));
        // A search, so the history has something to keep.
        const QString summary = win.search(QStringLiteral("needle"));
        EXPECT_TRUE(summary.contains(QStringLiteral("files-match:2, match-total:2")))
            << summary.toStdString();

        desktop.keys({QStringLiteral("ctrl+q")});
        EXPECT_EQ(program.waitForEnd(), 0) << program.log().toStdString();
    }
    const QString configPath = desktop.configDir() + QStringLiteral("/trovex-config.xml");
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(configPath));
    ASSERT_TRUE(root) << configPath.toStdString();
    EXPECT_EQ(root->getString(QStringLiteral("flagSeeIniMessage"), {}), QStringLiteral("false"));
    EXPECT_EQ(root->getString(QStringLiteral("lang"), {}), QStringLiteral("en"));
    const vek::XNode* history = findNode(root.get(), QStringLiteral("Content"));
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->get_string_array(QStringLiteral("pattern")).contains("needle"));

    // Started again: no welcome page, the window as it was left.
    Program again(desktop);
    ASSERT_TRUE(again.waitFor(kWindowUp)) << again.log().toStdString();
    MainWindow win(desktop, again);
    ASSERT_TRUE(win.open());
    EXPECT_FALSE(again.log().contains(QStringLiteral("show_first_message")));
    // The content row, shown for the search before, is still shown.
    EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("started_again"), [&](const QImage& s) {
        return s.pixel(win.at(kContentField)) == qRgb(255, 255, 255);
    }));
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_EQ(again.waitForEnd(), 0) << again.log().toStdString();
}

TEST(DesktopMainRoad, ContentSearchHitsPreviewAndTheTableByKeys) {
    Desktop desktop;
    ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
    seedConfig(desktop);
    const QString data = desktop.root() + QStringLiteral("/data");
    writeNumberedFiles(data, 40);
    Program program(desktop, {QStringLiteral("--file"), data});
    ASSERT_TRUE(program.waitFor(kWindowUp)) << program.log().toStdString();
    MainWindow win(desktop, program);
    ASSERT_TRUE(win.open()) << win.frame.width() << "x" << win.frame.height();

    // The search: the summary counts every file and hit.
    const QString summary = win.search(QStringLiteral("needle"));
    EXPECT_TRUE(summary.startsWith(QStringLiteral("files-total:40 => "))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("files-match:40, match-total:40")))
        << summary.toStdString();

    // The first row's file in the preview: its hit's line on screen, numbered as the file
    // numbers it, on the first paint.
    PreviewCheck first;
    EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("search_first_paint"), [&](const QImage& s) {
        first = checkPreview(s, win.at(kPreview));
        return first.good() && first.hitPixels > 50;
    })) << describe(first);

    // The table by keyboard: a click on the third row, then the keys walk the rows and the
    // preview follows.
    const int rowHeight = 20;
    desktop.click(win.at(QPoint(kTableRows.left() + 40, kTableRows.top() + 2 * rowHeight + 8)));
    struct Step {
        const char* key;
        std::function<bool(int)> row;
    };
    QImage lastTable;
    const std::vector<Step> steps = {
        {nullptr, [](int r) { return r == 2; }}, {"Down", [](int r) { return r == 3; }},
        {"Up", [](int r) { return r == 2; }},    {"Next", [](int r) { return r > 4; }},
        {"End", [](int r) { return r >= 8; }},   {"Home", [](int r) { return r == 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key ? step.key : "click");
        if (step.key) desktop.keys({QString::fromLatin1(step.key)});
        PreviewCheck shown;
        int row = -1;
        QImage table;
        EXPECT_TRUE(desktop.waitForScreen(
            QStringLiteral("table_%1").arg(QString::fromLatin1(step.key ? step.key : "click")),
            [&](const QImage& s) {
                row = selectedRow(s, win.at(kTableRows), rowHeight);
                shown = checkPreview(s, win.at(kPreview));
                table = s.copy(win.at(kTableRows));
                // The table changed: the selection moved, or the rows scrolled under it.
                return step.row(row) && table != lastTable && shown.good() && shown.hitPixels > 50;
            }))
            << "row " << row << ", " << describe(shown);
        lastTable = table;
    }

    // A search that finds nothing after one that found: no rows, no marked preview.
    const QString nothing = win.search(QStringLiteral("zzzznothing"));
    EXPECT_TRUE(nothing.endsWith(QStringLiteral("Nothing found"))) << nothing.toStdString();
    EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("nothing_found"), [&](const QImage& s) {
        return selectedRow(s, win.at(kTableRows), rowHeight) < 0 &&
               desktoptest::countColour(s, win.at(kRightPane), kHit) == 0;
    }));

    // An expression that does not compile: no search, by Return and by the keypad's Enter.
    for (const char* key : {"Return", "KP_Enter"}) {
        SCOPED_TRACE(key);
        const int from = program.mark();
        ASSERT_TRUE(win.enter(QStringLiteral("needle(["), {QString::fromLatin1(key)}));
        EXPECT_TRUE(program.waitFor(QStringLiteral("WinFinder::on_find, !filter"), from))
            << program.log().mid(from).toStdString();
        EXPECT_FALSE(program.log().mid(from).contains(kDone));
    }
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_EQ(program.waitForEnd(), 0) << program.log().toStdString();
}

// The content field keeps the typed text and suggests its history: after a longer expression
// was searched, its prefix typed through the X server opens a list under the field, and Return
// searches the prefix as typed, not the older expression. The older expression picked from the
// list with the cursor keys and Return fills the field, and the next Return searches it.
TEST(DesktopMainRoad, TheContentFieldSearchesAPrefixAsTypedAndOffersTheOlderExpression) {
    Desktop desktop;
    ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
    seedConfig(desktop);
    const QString data = desktop.root() + QStringLiteral("/data");
    writeFile(data + QStringLiteral("/create.c"), "pthread_create(&t, 0, run, 0);\n");
    writeFile(data + QStringLiteral("/static.c"), "static void pthread_create_all(void);\n");
    writeFile(data + QStringLiteral("/mutex.c"), "pthread_mutex_lock(&m);\n");
    Program program(desktop, {QStringLiteral("--file"), data});
    ASSERT_TRUE(program.waitFor(kWindowUp)) << program.log().toStdString();
    MainWindow win(desktop, program);
    ASSERT_TRUE(win.open()) << win.frame.width() << "x" << win.frame.height();

    const QString older = win.search(QStringLiteral("pthread_create & ~static"));
    EXPECT_TRUE(older.contains(QStringLiteral("files-match:1, "))) << older.toStdString();

    // The field's prefix: the list opens under the field (a window of its own over the
    // window's lower edge), and Return searches the typed text.
    ASSERT_TRUE(win.contentField());
    const QRect below = win.at(QRect(kContentField.x() - 60, kContentField.y() + 16, 300, 30));
    const QImage before = desktop.grab().copy(below);
    ASSERT_TRUE(win.enter(QStringLiteral("pthread"), {QStringLiteral("End")}));
    const auto listShown = [&](const QImage& s) {
        const QImage now = s.copy(below);
        int changed = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                changed += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        return changed > now.width() * now.height() / 10;
    };
    EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("content_suggestions"), listShown));
    int from = program.mark();
    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));
    ASSERT_TRUE(program.waitFor(kDone, from)) << program.log().mid(from).toStdString();
    EXPECT_TRUE(program.log().mid(from).contains(QStringLiteral("files-match:3, match-total:3")))
        << program.log().mid(from).toStdString();
    desktop.shot(QStringLiteral("typed_prefix_searched"));

    // Picked from the list, the older expression is searched by the next Return.
    ASSERT_TRUE(win.contentField());
    ASSERT_TRUE(win.enter(QStringLiteral("pthread"), {QStringLiteral("End")}));
    EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("content_suggestions_again"), listShown));
    from = program.mark();
    ASSERT_TRUE(desktop.keys({QStringLiteral("Down"), QStringLiteral("Return")}));
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("content_suggestion_picked"),
                                      [&](const QImage& s) { return !listShown(s); }));
    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));
    ASSERT_TRUE(program.waitFor(kDone, from)) << program.log().mid(from).toStdString();
    const QString picked = program.log().mid(from);
    EXPECT_TRUE(picked.contains(QStringLiteral("files-match:1, "))) << picked.toStdString();
    EXPECT_EQ(picked.count(kDone), 1) << picked.toStdString();
    // Ctrl+Q ends the process, which wrote the configuration with the field's history first.
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_EQ(program.waitForEnd(), 0) << program.log().toStdString();
    std::unique_ptr<vek::XNode> root(
        vek::XNode::parseFile(desktop.configDir() + QStringLiteral("/trovex-config.xml")));
    ASSERT_TRUE(root);
    const vek::XNode* content = findNode(root.get(), QStringLiteral("Content"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->get_string_array(QStringLiteral("pattern")),
              QStringList({"pthread_create & ~static", "pthread"}));
}

TEST(DesktopMainRoad, FolderPageViewsAndEscapeDuringALongSearch) {
    Desktop desktop;
    ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
    seedConfig(desktop);
    const QString pictures = desktop.root() + QStringLiteral("/pictures");
    QDir().mkpath(pictures);
    for (int i = 0; i < 6; ++i) {
        QImage red(96, 96, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        ASSERT_TRUE(red.save(QStringLiteral("%1/red%2.png").arg(pictures).arg(i), "PNG"));
    }
    // Far more text than the search reads before the Escape comes: a hit on every line, so
    // every line is evaluated (lines without one are passed over at memory speed). The
    // search stops at the next line.
    const QString big = desktop.root() + QStringLiteral("/big");
    QByteArray block;
    while (block.size() < (1 << 20)) block += "a needle on every line of plain text\n";
    for (int i = 0; i < 300; ++i)
        writeFile(QStringLiteral("%1/t%2.txt").arg(big).arg(i, 3, 10, QLatin1Char('0')), block);
    Program program(desktop, {QStringLiteral("--file"), pictures});
    ASSERT_TRUE(program.waitFor(kWindowUp)) << program.log().toStdString();
    MainWindow win(desktop, program);
    ASSERT_TRUE(win.open()) << win.frame.width() << "x" << win.frame.height();

    // Ctrl+1 shows the folder's pictures, Ctrl+2 its table, back and forth.
    const auto redPixels = [&](const QImage& s) {
        return desktoptest::countColour(s, win.at(kRightPane), QColor(255, 0, 0));
    };
    const auto namesInk = [&](const QImage& s) {
        int n = 0;
        const QRect names = win.at(QRect(kPane + 25, 80, 200, 120));
        for (int y = names.top(); y <= names.bottom(); ++y)
            for (int x = names.left(); x <= names.right(); ++x) n += ink(s.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // The keys act on the folder preview once it is there; the window is up before it.
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("folder_table"), [&](const QImage& s) {
        return redPixels(s) < 100 && namesInk(s) > 300;
    }));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        desktop.keys({QStringLiteral("ctrl+1")});
        EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("thumbnails"), [&](const QImage& s) {
            return redPixels(s) > 6 * 40 * 40;
        })) << program.log().toStdString();
        desktop.keys({QStringLiteral("ctrl+2")});
        EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("folder_table"), [&](const QImage& s) {
            return redPixels(s) < 100 && namesInk(s) > 300;
        })) << program.log().toStdString();
    }

    // Escape while the search runs: the summary says it was stopped.
    desktop.click(win.at(kPathField));
    desktop.keys({QStringLiteral("ctrl+a")});
    desktop.type(big);
    desktop.keys({QStringLiteral("Return")});
    ASSERT_FALSE(program
                     .waitForWindow(QStringLiteral("^TRX ") + QRegularExpression::escape(big) +
                                    QLatin1Char('$'))
                     .isEmpty());
    const int from = program.mark();
    ASSERT_TRUE(win.enter(QStringLiteral("needle"), {QStringLiteral("Return")}));
    ASSERT_TRUE(program.waitFor(
        QStringLiteral("WinFinder::on_find_dir_scanned, thScanDir.dirInfo.ar_filtered_files:300"),
        from))
        << program.log().mid(from).toStdString();
    desktop.keys({QStringLiteral("Escape")});
    ASSERT_TRUE(program.waitFor(kDone, from)) << program.log().mid(from).toStdString();
    const QString log = program.log();
    const int at = log.indexOf(kDone, from) + kDone.size();
    const QString summary = log.mid(at, log.indexOf(QLatin1Char('\n'), at) - at);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Search cancelled, partial figures - ")))
        << summary.toStdString();
    desktop.shot(QStringLiteral("search_cancelled"));
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_EQ(program.waitForEnd(), 0) << program.log().toStdString();
}

TEST(DesktopMainRoad, ReturnWhileAStoppedSearchEndsStartsTheNewOneAtThatEnd) {
    Desktop desktop;
    ASSERT_TRUE(desktop.failure().isEmpty()) << desktop.failure().toStdString();
    seedConfig(desktop);
    // The stopped search finds "needle" in needle.txt; only small.txt holds "haystack".
    const QString hay = desktop.root() + QStringLiteral("/hay");
    QByteArray needles;
    for (int line = 0; line < 100; ++line) needles += "a needle on every line of plain text\n";
    writeFile(hay + QStringLiteral("/needle.txt"), needles);
    writeFile(hay + QStringLiteral("/small.txt"), "haystack\n");
    // In a test start, the search threads wait at their files while the hold file exists; as it
    // reads "past-stop", the wait stands for a long file that the stop lets finish: the stopped
    // search cannot end before the new one is asked for, however fast the machine reads.
    const QString hold = desktop.root() + QStringLiteral("/search-hold");
    writeFile(hold, "past-stop\n");
    QProcessEnvironment holding;
    holding.insert(QStringLiteral("VEKTESTING"), QStringLiteral("1"));
    holding.insert(QStringLiteral("TROVEX_TEST_HOLD_SEARCH"), hold);
    Program program(desktop, {QStringLiteral("app"), QStringLiteral("--file"), hay}, holding);
    ASSERT_TRUE(program.waitFor(kWindowUp)) << program.log().toStdString();
    MainWindow win(desktop, program);
    ASSERT_TRUE(win.open()) << win.frame.width() << "x" << win.frame.height();

    const int from = program.mark();
    ASSERT_TRUE(win.enter(QStringLiteral("needle"), {QStringLiteral("Return")}));
    ASSERT_TRUE(program.waitFor(QStringLiteral("Scandor, test hold at file "), from))
        << program.log().mid(from).toStdString();
    // The input page shows the content field, white; the other pages have none there.
    const QRect field = win.at(QRect(kContentField - QPoint(0, 2), QSize(200, 5)));
    const auto fieldWhite = [&](const QImage& s) {
        return desktoptest::countColour(s, field, Qt::white, 0) * 10 /
               (field.width() * field.height());
    };
    // Escape, then the new expression and Return as a user types them (the click lands beside
    // the last one: xdotool's move stalls on a pointer already there).
    ASSERT_TRUE(desktop.keys({QStringLiteral("Escape")}));
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("input_page_back"),
                                      [&](const QImage& s) { return fieldWhite(s) >= 5; }));
    ASSERT_TRUE(desktop.click(win.at(kContentField + QPoint(40, 0))));
    ASSERT_TRUE(desktop.keys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
    ASSERT_TRUE(desktop.type(QStringLiteral("haystack")));
    ASSERT_TRUE(desktop.keys({QStringLiteral("Return")}));
    // The window took the Return while the stopped search still runs: the input page gave
    // way to the page that says the new search waits. Now the stopped one may end.
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("search_waits_for_the_stopped_one"),
                                      [&](const QImage& s) { return fieldWhite(s) < 1; }))
        << program.log().mid(from).toStdString();
    ASSERT_TRUE(QFile::remove(hold));

    // At the stopped search's end the new one starts; the one summary is the new search's.
    ASSERT_TRUE(program.waitFor(kDone, from, 120000)) << program.log().mid(from).toStdString();
    const QString log = program.log();
    const int at = log.indexOf(kDone, from) + kDone.size();
    const QString summary = log.mid(at, log.indexOf(QLatin1Char('\n'), at) - at);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("files-total:2 => "))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("files-match:1, match-total:1 - ")))
        << summary.toStdString();
    EXPECT_EQ(log.mid(from).count(QStringLiteral("ar_filtered_files:2")), 2)
        << log.mid(from).toStdString();
    EXPECT_EQ(log.mid(from).count(kDone), 1) << log.mid(from).toStdString();
    desktop.shot(QStringLiteral("search_after_the_stopped_one"));
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_EQ(program.waitForEnd(), 0) << program.log().toStdString();
}

// The scope list opened with a click over a typed expression: the cursor keys and Return take
// a scope and search nothing; the expression typed next is the only one searched.
TEST(DesktopMainRoad, ReturnOnTheOpenScopeListOnlyTakesTheScope) {
    Desktop desktop;
    std::unique_ptr<Program> program;
    std::unique_ptr<MainWindow> win;
    ASSERT_NO_FATAL_FAILURE(startOnNumberedFiles(desktop, program, win, 3));

    const int from = program->mark();
    ASSERT_TRUE(win->enter(QStringLiteral("needle"), {QStringLiteral("End")}));
    // The list opens over the box and above it, with the entries before the current one.
    const QRect above = win->at(QRect(kScopeBox.x() - 40, kScopeBox.y() - 40, 80, 25));
    const QImage before = desktop.grab().copy(above);
    const auto listShown = [&](const QImage& s) { return s.copy(above) != before; };
    ASSERT_TRUE(desktop.click(win->at(kScopeBox)));
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("scope_list"), listShown));
    ASSERT_TRUE(desktop.keys({QStringLiteral("Down"), QStringLiteral("Return")}));
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("scope_taken"),
                                      [&](const QImage& s) { return !listShown(s); }));
    // A search of "needle" started by that Return would end before this one starts.
    ASSERT_TRUE(win->enter(QStringLiteral("zzzznothing"), {QStringLiteral("Return")}));
    ASSERT_TRUE(program->waitFor(QStringLiteral("Nothing found"), from))
        << program->log().mid(from).toStdString();
    const QString log = program->log().mid(from);
    EXPECT_EQ(log.count(kDone), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("files-match:3"))) << log.toStdString();
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_EQ(program->waitForEnd(), 0) << program->log().toStdString();
}

// A search row's list in the details window, opened with its arrow: Escape closes the list
// only, the window stays with the typed text; the window's Escape closes it at the next one.
TEST(DesktopMainRoad, EscapeOnADetailsRowsOpenListClosesTheListOnly) {
    Desktop desktop;
    std::unique_ptr<Program> program;
    std::unique_ptr<MainWindow> win;
    ASSERT_NO_FATAL_FAILURE(startOnNumberedFiles(desktop, program, win, 3));
    const QString summary = win->search(QStringLiteral("needle"));
    ASSERT_TRUE(summary.contains(QStringLiteral("files-match:3"))) << summary.toStdString();

    // A double click on the first row, once the table shows it selected, opens its file in a
    // details window.
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("details_first_row"), [&](const QImage& s) {
        return selectedRow(s, win->at(kTableRows), 20) == 0;
    }));
    const QPoint row = win->at(QPoint(kTableRows.left() + 40, kTableRows.top() + 8));
    ASSERT_TRUE(
        desktop.xdo({QStringLiteral("mousemove"), QString::number(row.x()),
                     QString::number(row.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                     QStringLiteral("2"), QStringLiteral("1")}));
    const QString details = program->waitForWindow(QStringLiteral("/data/n0[0-2]\\.txt$"));
    ASSERT_FALSE(details.isEmpty()) << program->log().toStdString();
    ASSERT_TRUE(program->activate(details));
    const QRect frame = desktop.geometry(details);
    // The first search row's arrow, and under the row where its list opens.
    const QPoint arrow = frame.topLeft() + QPoint(446, 438);
    const QRect under(arrow.x() - 300, arrow.y() + 14, 290, 16);
    const QImage before = desktop.grab().copy(under);
    const auto listShown = [&](const QImage& s) { return s.copy(under) != before; };
    ASSERT_TRUE(desktop.click(arrow));
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("details_row_list"), listShown));
    // Escape closes the list: the window still shows what it showed under it.
    ASSERT_TRUE(desktop.keys({QStringLiteral("Escape")}));
    ASSERT_TRUE(desktop.waitForScreen(QStringLiteral("details_row_list_closed"),
                                      [&](const QImage& s) { return !listShown(s); }));
    EXPECT_FALSE(program->waitForWindow(QStringLiteral("/data/n0[0-2]\\.txt$"), 1000).isEmpty());
    // The next Escape is the window's: it closes.
    ASSERT_TRUE(desktop.keys({QStringLiteral("Escape")}));
    EXPECT_TRUE(desktop.waitForScreen(QStringLiteral("details_closed"), listShown));
    desktop.keys({QStringLiteral("ctrl+q")});
    EXPECT_EQ(program->waitForEnd(), 0) << program->log().toStdString();
}
