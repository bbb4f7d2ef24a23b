// The navigation history on real folders: order, the forward part dropped by a new visit,
// the state word and its notifications.
#include "gui/History.h"

#include "LoggedTest.h"
#include "QtPrint.h"

#include <QDir>
#include <QTemporaryDir>

using trovex::History;

namespace {

// Works on four real folders, because addFile refuses a path that does not exist. The counter goes
// up with each notification of the history.
class HistoryTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"A", "B", "C", "D"}) QDir(dir.path()).mkpath(sub);
        // Hooked up before the first visit, so the change away from NOT_INITIALIZED is counted
        // too.
        history.listenerChange += [this]() { ++changes; };
    }
    // Neither creates nor checks the path, so it also serves for names that do not exist.
    QFileInfo at(const char* name) const { return QFileInfo(dir.filePath(name)); }
    QStringList names() const {
        QStringList out;
        for (const QFileInfo& f : history.files()) out << f.fileName();
        return out;
    }

    QTemporaryDir dir;
    History history;
    int changes = 0;
};

}  // namespace

TEST_F(HistoryTest, VisitsStepsAndANewVisitDropsTheForwardPart) {
    EXPECT_EQ(history.stateAsString(), "NOT_INITIALIZED");
    struct Step {
        char op;  // a: add, p: back, n: forward
        const char* name;
        const char* state;
        const char* current;
    };
    // After A, B, C the index is 2. Two steps back reach A at 0, and a third stays there. D is
    // then added at index 0, which drops B and C and leaves A, D. A step forward from D stays on
    // D. Adding D once more appends it: a repeated visit is not merged with the one before.
    const Step steps[] = {
        {'a', "A", "NOT_ENABLED", "A"}, {'a', "B", "PREV", "B"}, {'a', "C", "PREV", "C"},
        {'p', "", "PREV | NEXT", "B"},  {'p', "", "NEXT", "A"},  {'p', "", "NEXT", "A"},
        {'n', "", "PREV | NEXT", "B"},  {'p', "", "NEXT", "A"},  {'a', "D", "PREV", "D"},
        {'n', "", "PREV", "D"},         {'a', "D", "PREV", "D"},
    };
    for (const Step& s : steps) {
        if (s.op == 'a') history.addFile(at(s.name));
        QFileInfo got;
        if (s.op == 'p') got = history.get_prev();
        if (s.op == 'n') got = history.get_next();
        // The state follows from the index and the size: one entry gives NOT_ENABLED, the last of
        // several PREV, the first NEXT, and one between them PREV | NEXT.
        EXPECT_EQ(history.stateAsString(), s.state) << s.op << s.name;
        EXPECT_EQ(history.files()[history.getIndex()].fileName(), s.current) << s.op << s.name;
    }
    EXPECT_EQ(names(), QStringList({"A", "D", "D"}));
    log.flush();
    // One line per step that hits an end: the third "p" in a row at index 0, and the "n" on D at
    // the last index.
    EXPECT_EQ(log->count("History::get_prev, index == 0"), 1);
    EXPECT_EQ(log->count("History::get_next, index == history.arFiles.size()-1"), 1);
}

TEST_F(HistoryTest, MissingPathsEmptyHistoryAndReset) {
    // On an empty history both steps return an empty QFileInfo, and the index is not used to reach
    // into the list.
    EXPECT_TRUE(history.get_next().filePath().isEmpty());
    EXPECT_TRUE(history.get_prev().filePath().isEmpty());
    // A refused visit leaves the list and the state as they were, so the listener is not called.
    // The log names the absolute path.
    history.addFile(at("nothing-here"));
    EXPECT_EQ(history.count(), 0u);
    EXPECT_EQ(changes, 0);
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("History::addFile, <<<%1>>> does not exist")
                             .arg(at("nothing-here").absoluteFilePath())),
              1);

    history.addFile(at("A"));
    history.addFile(at("B"));
    EXPECT_EQ(changes, 2);  // NOT_INITIALIZED -> NOT_ENABLED -> PREV
    history.addFile(at("C"));
    EXPECT_EQ(changes, 2);  // still PREV: nobody is told
    history.setIndex(7);    // out of range: kept
    EXPECT_EQ(history.getIndex(), 2u);
    history.setIndex(0);
    EXPECT_EQ(history.getIndex(), 0u);
    history.reset();
    EXPECT_EQ(history.count(), 0u);
    // Only one notification came since the last check, for setIndex(7), setIndex(0) and reset()
    // together.
    EXPECT_EQ(changes, 3);
    // After a reset the first visit stands alone again, with nothing before or after it.
    history.addFile(at("B"));
    EXPECT_EQ(history.stateAsString(), "NOT_ENABLED");
    EXPECT_FALSE(history.hasPrev());
    EXPECT_FALSE(history.hasNext());
}
