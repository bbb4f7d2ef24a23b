// The statistics preview: character and word counts of real files as pure functions and as the
// page, the number formats, the stop of a running count, a run after a stop and a preview
// destroyed while its count runs.
#include "AppKernel.h"
#include "gui/panPreview/PanPreview.h"
#include "gui/panPreview/Stats.h"

#include "LoggedTest.h"
#include "TableRows.h"

#include "vek/XThreadPool.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTypedComboBox.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTemporaryDir>

using trovex::private_Stats;
using trovex::StatCount;
using trovex::StatRow;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Checks the counting functions of private_Stats directly on small files in a temporary folder,
// then the same counts through a shown PanStats panel driven by mouse clicks. The direct tests
// pass kRun, a flag that stays true, so a count runs to its end; a false flag makes
// statistics_page return "break!". In the GUI tests one button both starts and stops a run, and
// the page arrives later through the event loop, so they wait for its text. Counts run on the
// thread pool, which TearDown drains before the temporary folder is removed.
const std::atomic<bool> kRun{true};

class StatsTest : public vektest::LoggedTest {
protected:
    // The line arrives (the logger delivers on its own thread); the event loop turns meanwhile,
    // for lines logged from events.
    bool logged(const QString& text) {
        return trovextest::waitUntil([&] { return log->contains(text); }, 5000);
    }
    // Everything logged so far, looked through now.
    bool loggedNow(const QString& text) {
        // Lines are delivered on the logger's thread. Without the flush a line still on its way
        // would be missed, and a check that a line is absent would pass too early.
        log.flush();
        return log->contains(text);
    }
    void SetUp() override {
        LoggedTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test writes into a
        // folder that was never made.
        ASSERT_TRUE(dir.isValid());
    }
    // The folder is deleted with the fixture, after TearDown. Waiting here keeps a count that is
    // still reading from losing its file; a pool that does not drain in time fails the test.
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(60000)); }

    // Takes bytes, not a string, so a test fixes the exact content, line ends included.
    // WordsByLengthAndOrder uses w.txt for each of its cases, so a call has to replace the old
    // content, not append to it.
    QFileInfo file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + "/" + name;
        trovextest::writeBytes(path, bytes);
        return QFileInfo(path);
    }
    // A text of many short lines, big enough that a count takes a while.
    QFileInfo bigFile() {
        QByteArray line = "the quick brown fox jumps over the lazy dog äöü 0123456789\n";
        QByteArray bytes;
        // Reserving first spares the repeated regrowing of a large array. 40 << 20 is 41943040
        // bytes; a line takes 62 bytes in UTF-8 (the three umlauts two each), so the loop ends
        // after 676501 lines, 22 bytes past the mark.
        bytes.reserve(40 << 20);
        while (bytes.size() < (40 << 20)) bytes += line;
        return file("big.txt", bytes);
    }
    // Keeps the order of the rows, so comparing the list checks the sorting as well as the counts:
    // two a and one b give "a:2", "b:1".
    static QStringList rowTexts(const StatCount& c) {
        QStringList out;
        for (const StatRow& r : c.rows) out << QStringLiteral("%1:%2").arg(r.text).arg(r.count);
        return out;
    }
    // Finds data rows by their opening markup. If the page's row tags or cell style change, this
    // returns 0 and the row-limit test fails, although the page may look right.
    static int dataRows(const QString& page) {
        // Every row of the table but its header.
        return page.count(QStringLiteral("<tr><td style='text-align:center;'>"));
    }

    QTemporaryDir dir;
};

TEST_F(StatsTest, CharactersOfAaB) {
    const QFileInfo f = file("aab.txt", "aa b\n");
    const StatCount c = private_Stats::count_chars(f, 0, kRun);
    EXPECT_TRUE(c.opened);
    EXPECT_EQ(c.lines, 1u);
    // Neither the space nor the line end is counted: "aa b" has two a and one b, so 3 in total and
    // 2 unique.
    EXPECT_EQ(c.total, 3u);
    EXPECT_EQ(c.unique, 2u);
    EXPECT_EQ(rowTexts(c), (QStringList{"a:2", "b:1"}));
    const QString page = private_Stats::char_statistics(f, 50, kRun);
    // The elapsed time differs from run to run, so only its form is matched; the rest of the line
    // is fixed.
    EXPECT_TRUE(page.contains(QRegularExpression(
        QStringLiteral("read 1 lines, found 3 symbols, 2 are unique \\( in [0-9.,]+ sec\\)\n"))))
        << page.toStdString();
    // The last cell is the share of the total in percent: 2 of 3 is 66.667, and 1 of 3 for the b
    // below is 33.333.
    EXPECT_TRUE(
        page.contains(QStringLiteral("<td style='text-align:center;'>a</td>"
                                     "<td style='text-align:center;'>2</td>"
                                     "<td style='text-align:center;'>66.667 </td>")));
    EXPECT_TRUE(
        page.contains(QStringLiteral("<td style='text-align:center;'>b</td>"
                                     "<td style='text-align:center;'>1</td>"
                                     "<td style='text-align:center;'>33.333 </td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<th>Bytes</th>")));
    // A real table element, closed.
    EXPECT_TRUE(page.contains(QStringLiteral("<table width = '100%'")));
    EXPECT_TRUE(page.contains(QStringLiteral("</table>")));
    EXPECT_FALSE(page.contains(QStringLiteral("tableResult")));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE HTML")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body>\n</html>\n")));
}

TEST_F(StatsTest, WordsByLengthAndOrder) {
    struct Row {
        const char* text;
        // The shortest token that counts. With 2, "x-ray;x-ray(x)" splits into x, ray, x, ray, x
        // and only the two ray remain.
        unsigned int len;
        QStringList rows;
    };
    const Row rows[] = {
        {"the cat, the hat\n", 3, {"the:2", "cat:1", "hat:1"}},
        // Case counts; equal counts in code order (capitals first).
        {"Hat hat\n", 3, {"Hat:1", "hat:1"}},
        // Shorter tokens are not counted; delimiters split.
        {"a bb ccc dddd\n", 3, {"ccc:1", "dddd:1"}},
        {"x-ray;x-ray(x)\n", 2, {"ray:2"}},
        // Quotes do not keep words together; lines are counted one by one.
        {"\"long word\"\nlong\n", 4, {"long:2", "word:1"}},
    };
    for (const Row& r : rows) {
        const StatCount c = private_Stats::count_words(file("w.txt", r.text), r.len, 0, kRun);
        EXPECT_EQ(rowTexts(c), r.rows) << vektest::rowLabel(rows, r);
        quint64 sum = 0;
        for (const StatRow& s : c.rows) sum += s.count;
        // The total covers only tokens that were long enough: "a bb ccc dddd" with length 3 has
        // four tokens but a total of 2.
        EXPECT_EQ(sum, c.total) << vektest::rowLabel(rows, r);
    }
    const QString page =
        private_Stats::word_statistics(file("w.txt", "the cat, the hat\n"), 3, 0, kRun);
    // The word page uses the same sentence as the character page, so "symbols" here means words:
    // the, cat, the, hat are 4, of which 3 differ.
    EXPECT_TRUE(page.contains(QStringLiteral("read 1 lines, found 4 symbols, 3 are unique")));
    EXPECT_TRUE(page.contains(QStringLiteral("<th>Word</th>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<th>Bytes</th>")));
    // The angle brackets tie the match to the text of a whole cell. "the" leads with count 2; cat
    // and hat both have 1 and follow in code order.
    EXPECT_LT(page.indexOf(QStringLiteral(">the<")), page.indexOf(QStringLiteral(">cat<")));
    EXPECT_LT(page.indexOf(QStringLiteral(">cat<")), page.indexOf(QStringLiteral(">hat<")));
}

TEST_F(StatsTest, BytesSharesAndEntities) {
    struct Bytes {
        QChar c;
        const char* hex;
    };
    // 0xE9 is 11101001 in binary: its upper bits 00011 go behind 110 and its lower six 101001
    // behind 10, which gives C3 A9. 0x20AC needs three bytes, and A stays a single one.
    const Bytes bytes[] = {{QChar(0xE9), "C3 A9"}, {QChar(0x20AC), "E2 82 AC"}, {QChar('A'), "41"}};
    for (const Bytes& b : bytes)
        EXPECT_EQ(private_Stats::utf8_bytes(b.c), QString::fromLatin1(b.hex))
            << vektest::rowLabel(bytes, b);
    struct Share {
        double share;
        const char* text;
    };
    // Three decimals, padded with zeros to six characters, then one space: 5.5 becomes "05.500 ".
    // 100 needs seven characters and is not cut. The padding keeps shares below 100 equally wide.
    const Share shares[] = {{5.5, "05.500 "},
                            {66.66666, "66.667 "},
                            {100.0, "100.000 "},
                            {0.0, "00.000 "},
                            {33.3333, "33.333 "}};
    for (const Share& s : shares)
        EXPECT_EQ(private_Stats::format_share(s.share), QString::fromLatin1(s.text))
            << vektest::rowLabel(shares, s);

    // é is one character; above 128 it is written as an entity, with its bytes beside it.
    const QFileInfo f = file("e.txt", "é€é\n");
    const StatCount c = private_Stats::count_chars(f, 0, kRun);
    // Fatal, because the next lines index into the rows.
    ASSERT_EQ(c.rows.size(), 2u);
    // é occurs twice and € once, so é comes first although its code is the lower one anyway; the
    // count decides before the code.
    EXPECT_EQ(c.rows[0].text, QString(QChar(0xE9)));
    EXPECT_EQ(c.rows[0].bytes, QStringLiteral("C3 A9"));
    const QString page = private_Stats::char_statistics(f, 0, kRun);
    // The entity is decimal: 0xE9 is 233.
    EXPECT_TRUE(page.contains(QStringLiteral(">&#233;</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">E2 82 AC</td>")));
}

TEST_F(StatsTest, RowLimitAndAll) {
    // 4 + 3 + 2 + 1 letters make the 10 symbols, and the four different letters give four possible
    // rows.
    const QFileInfo f = file("abc.txt", "aaaa bbb cc d\n");
    struct Row {
        unsigned int show;
        int rows;
    };
    // A limit of 0 means all rows, not none, and 50 is more than the file has, so both give 4.
    const Row rows[] = {{2, 2}, {0, 4}, {1, 1}, {50, 4}};
    for (const Row& r : rows) {
        const QString page = private_Stats::char_statistics(f, r.show, kRun);
        EXPECT_EQ(dataRows(page), r.rows) << vektest::rowLabel(rows, r);
        // The unique count is that of the file, not of the rows shown.
        EXPECT_TRUE(page.contains(QStringLiteral("found 10 symbols, 4 are unique")))
            << vektest::rowLabel(rows, r);
    }
}

TEST_F(StatsTest, HeaderEscapesThePathAndProblemsPage) {
    const QFileInfo f = file("a<b&c.txt", "x\n");
    const QString head = private_Stats::page_header(f);
    EXPECT_TRUE(head.contains(QStringLiteral("a&lt;b&amp;c.txt\"</h2>"))) << head.toStdString();
    // Left as it is, the "<b" in the name would be read as the start of a tag.
    EXPECT_FALSE(head.contains(QStringLiteral("a<b")));
    EXPECT_TRUE(head.contains(QStringLiteral("<h3><table>")));
    EXPECT_TRUE(head.contains(QStringLiteral("Size:</td><td>2 bytes  ~")));
    EXPECT_TRUE(head.contains(QStringLiteral("Timestamp:</td><td>") +
                              f.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"))));

    // A folder, a missing file and an empty file cannot be read through the line index.
    for (const QFileInfo& bad :
         {QFileInfo(dir.path()), QFileInfo(dir.path() + "/missing.txt"), file("empty.txt", "")}) {
        // Length 1 takes the character count and 3 the word count, so each unreadable path goes
        // through both.
        for (unsigned int len : {1u, 3u}) {
            const QString page = private_Stats::statistics_page(bad, len, 50, kRun);
            EXPECT_TRUE(page.contains(
                QStringLiteral("<p>Problems with '%1'</p>").arg(bad.absoluteFilePath())))
                << page.toStdString();
            EXPECT_TRUE(page.endsWith(QStringLiteral("</html>\n")));
        }
    }
    // A cleared flag stops both counts.
    const std::atomic<bool> stopped{false};
    // A stopped count gives this bare marker in place of a page, with no header and no HTML around
    // it.
    EXPECT_EQ(private_Stats::statistics_page(f, 1, 0, stopped), QStringLiteral("break!"));
    EXPECT_EQ(private_Stats::statistics_page(f, 3, 0, stopped), QStringLiteral("break!"));
}

// ---- the preview in the GUI ------------------------------------------------------------------

class StatsGuiTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        panel = std::make_unique<trovex::PanStats>();
        panel->ini();
        panel->resize(700, 400);
        panel->show();
    }
    void TearDown() override {
        // The panel goes before the pool is drained, so a count still running at the end of a test
        // has to finish without it.
        panel.reset();
        StatsTest::TearDown();
    }
    // The reference lives only as long as the panel; after panel.reset() it must not be called.
    private_Stats& d() { return panel->stats.impl(); }
    // Rows of the shown page's last table.
    int lastTableRows() {
        // Stays -1 if the page has no table, which no real row count can equal. Each table found
        // overwrites the one before, so the table in the page header does not count once a result
        // table follows it.
        int rows = -1;
        for (QTextFrame* f : d().browser->document()->rootFrame()->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(f)) rows = t->rows();
        }
        return rows;
    }
    QString page() { return d().browser->toPlainText(); }

    // Declared before the panel: members are destroyed in reverse order, so the panel goes first
    // even when TearDown has not reset it.
    AppKernel app;
    std::unique_ptr<trovex::PanStats> panel;
};

TEST_F(StatsGuiTest, RowOfControlsAndACount) {
    EXPECT_EQ(d().button->text(), QStringLiteral("Create word len statistics"));
    EXPECT_EQ(d().editShow->text(), QStringLiteral("50"));
    EXPECT_EQ(d().comboLen->count(), 20);
    EXPECT_EQ(d().comboLen->selected(), 3u);
    // The entries run from 1 to 20, so index 19 holds 20.
    EXPECT_EQ(d().comboLen->itemText(19), QStringLiteral("20"));
    // Showing all rows makes the limit pointless, so its field is disabled while the box is
    // checked.
    QTest::mouseClick(d().checkAll, Qt::LeftButton);
    EXPECT_FALSE(d().editShow->isEnabled());
    QTest::mouseClick(d().checkAll, Qt::LeftButton);
    EXPECT_TRUE(d().editShow->isEnabled());

    const QFileInfo f = file("words.txt", "the cat, the hat\n");
    EXPECT_TRUE(panel->stats.open_file(f));
    EXPECT_TRUE(page().contains(f.absoluteFilePath()));
    // Opening a file shows only its header; counting waits for the button.
    EXPECT_FALSE(page().contains(QStringLiteral("read ")));
    EXPECT_FALSE(panel->stats.file_info().exists());

    QTest::mouseClick(d().button, Qt::LeftButton);
    // The click returns before the count is done, and the page is set from the event loop, which
    // the wait keeps turning.
    ASSERT_TRUE(waitUntil([&]() { return page().contains(QStringLiteral("found 4 symbols")); }));
    EXPECT_EQ(d().button->text(), QStringLiteral("Create word len statistics"));
    // Checked without a further wait: the caption and the running state must be back by the time
    // the page shows.
    EXPECT_FALSE(d().is_running());
    EXPECT_TRUE(
        logged(QStringLiteral("private_Stats::on_go, countShow:50, len:3, "
                              "excludeDelims:true")));
}

TEST_F(StatsGuiTest, InvalidShowStartsNothing) {
    panel->stats.open_file(file("x.txt", "x\n"));
    d().editShow->setText(QStringLiteral("x"));
    QTest::mouseClick(d().button, Qt::LeftButton);
    EXPECT_EQ(d().button->text(), QStringLiteral("Cancel..."));
    EXPECT_FALSE(d().is_running());
    EXPECT_TRUE(logged(QStringLiteral("private_Stats::ini, <<<x>>> is not a valid number")));
    EXPECT_FALSE(loggedNow(QStringLiteral("private_Stats::on_go")));
    // Gives a count started by mistake the time to show its page before the check.
    QTest::qWait(100);
    EXPECT_FALSE(page().contains(QStringLiteral("read ")));
    // The next press tries again.
    d().editShow->setText(QStringLiteral("2"));
    QTest::mouseClick(d().button, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&]() { return !d().is_running(); }));
}

TEST_F(StatsGuiTest, StopDuringACharacterCountAndARunAfterIt) {
    panel->stats.open_file(bigFile());
    // Length 1 selects the character count.
    d().comboLen->select(1);
    QTest::mouseClick(d().button, Qt::LeftButton);
    EXPECT_TRUE(d().is_running());
    QTest::qWait(30);
    QTest::mouseClick(d().button, Qt::LeftButton);
    // The stop takes effect for the GUI at once, while the worker may still be busy; hence the
    // wait for the pool further down.
    EXPECT_FALSE(d().is_running());
    EXPECT_EQ(d().button->text(), QStringLiteral("Go"));
    EXPECT_TRUE(d().browser->toHtml().contains(QStringLiteral("Generating Statistics Stopped")));
    EXPECT_TRUE(page().contains(QStringLiteral("Generating Statistics Stopped")));
    // The stopped count ends without showing anything.
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(60000));
    // Turns the event loop once the worker has ended, so a page it had handed over would be
    // delivered now and replace the stop message.
    QTest::qWait(50);
    EXPECT_TRUE(page().contains(QStringLiteral("Generating Statistics Stopped")));

    // A new run shows its own page: two rows only.
    d().editShow->setText(QStringLiteral("2"));
    QTest::mouseClick(d().button, Qt::LeftButton);
    // This run reads the whole big file, hence the long limit. "symbols" appears only in the page
    // of a finished count.
    ASSERT_TRUE(waitUntil([&]() { return page().contains(QStringLiteral("symbols")); }, 120000));
    EXPECT_EQ(lastTableRows(), 3);  // the header and two rows
    EXPECT_FALSE(page().contains(QStringLiteral("Stopped")));
    EXPECT_EQ(d().button->text(), QStringLiteral("Create word len statistics"));
}

TEST_F(StatsGuiTest, WordCountStopsToo) {
    panel->stats.open_file(bigFile());
    QTest::mouseClick(d().button, Qt::LeftButton);
    QTest::qWait(30);
    QTest::mouseClick(d().button, Qt::LeftButton);
    // The word count polls the flag per line: the pool is free soon, not after the whole file.
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(60000));
    EXPECT_TRUE(page().contains(QStringLiteral("Generating Statistics Stopped")));
}

TEST_F(StatsGuiTest, DestroyedWhileCounting) {
    panel->stats.open_file(bigFile());
    d().comboLen->select(1);
    QTest::mouseClick(d().button, Qt::LeftButton);
    QTest::qWait(20);
    // The panel goes while the worker still holds its task. TearDown resets the pointer again,
    // which does nothing on an empty one.
    panel.reset();
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(60000));
    // The handed-over page (if any) finds the preview gone.
    QTest::qWait(100);
}

TEST_F(StatsGuiTest, PanelIgnoresZoomAndReturn) {
    panel->stats.open_file(file("z.txt", "z\n"));
    const QString before = d().browser->toHtml();
    const QFont font = d().browser->font();
    panel->on_zoom(true);
    panel->on_zoom(false);
    // Return must not act like the button: no count may be running afterwards.
    panel->on_key_return();
    EXPECT_EQ(d().browser->toHtml(), before);
    EXPECT_EQ(d().browser->font(), font);
    EXPECT_FALSE(d().is_running());
    EXPECT_EQ(panel->type_as_string(), QStringLiteral("PanPreviewStats"));
    EXPECT_FALSE(panel->accepts_any_file());
}

}  // namespace
