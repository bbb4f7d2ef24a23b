// Owned copies of arguments and environment, and the replacement of the process by them.
#include "CaptureAppender.h"
#include "LoggedTest.h"
#include "ChildProcess.h"

#include "vek/ArgsEnv.h"
#include "vek/CommandLine.h"
#include "vek/Environment.h"
#include "vek/XRecord.h"
#include "vek/inline/Logger_inline.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Tests that check log lines.
class ArgsEnvLogged : public vektest::LoggedTest {};

namespace {

// Bounded by argc and guarded against a null argv, so an object that was never filled or was moved
// from gives an empty list.
QStringList argsOf(const vek::ArgsEnv& a) {
    QStringList list;
    for (int i = 0; a.getArgv() != nullptr && i < a.getArgc(); ++i) list << a.getArgv()[i];
    return list;
}

// The environment has no count and ends at its null entry. A null array and an array with just
// that entry both give an empty list, so tests that need the difference look at getEnvp()
// directly.
QStringList envOf(const vek::ArgsEnv& a) {
    QStringList list;
    for (int i = 0; a.getEnvp() != nullptr && a.getEnvp()[i] != nullptr; ++i)
        list << a.getEnvp()[i];
    return list;
}

// The strings and pointer arrays are locals that die on return. The result is usable only because
// fromMain copies them. The 2 leaves out the closing null entry.
vek::ArgsEnv sample() {
    std::string a0 = "prog", a1 = "run", e0 = "A=1", e1 = "B=2";
    char* argv[] = {a0.data(), a1.data(), nullptr};
    char* envp[] = {e0.data(), e1.data(), nullptr};
    vek::ArgsEnv env;
    env.fromMain(2, argv, envp);
    return env;
}

}  // namespace

TEST(ArgsEnv, FromMainCopiesDeeply) {
    std::string a0 = "prog", a1 = "x";
    char* argv[] = {a0.data(), a1.data(), nullptr};
    vek::ArgsEnv env;
    env.fromMain(2, argv, nullptr);
    a1[0] = 'y';  // the caller's strings may change or go
    EXPECT_EQ(argsOf(env), QStringList({"prog", "x"}));
    EXPECT_EQ(env.getArgv()[2], nullptr);
    ASSERT_NE(env.getEnvp(), nullptr);  // a null envp: only the null entry
    EXPECT_EQ(env.getEnvp()[0], nullptr);

    // Filled again from its own arrays: still the same.
    env.fromMain(env.getArgc(), env.getArgv(), env.getEnvp());
    EXPECT_EQ(argsOf(env), QStringList({"prog", "x"}));
}

TEST(ArgsEnv, CopyMoveAndSelfAssignment) {
    vek::ArgsEnv a = sample();
    vek::ArgsEnv copy(a);
    EXPECT_EQ(argsOf(copy), argsOf(a));
    EXPECT_EQ(envOf(copy), QStringList({"A=1", "B=2"}));
    EXPECT_NE(copy.getArgv(), a.getArgv());  // own arrays

    vek::ArgsEnv assigned;
    assigned = a;
    assigned = a;  // frees what it held first
    EXPECT_EQ(argsOf(assigned), QStringList({"prog", "run"}));

    vek::ArgsEnv& self = assigned;
    // Freeing the target first, as a normal assignment may do, would destroy the source. The
    // reference makes both sides the same object.
    assigned = self;
    EXPECT_EQ(argsOf(assigned), QStringList({"prog", "run"}));
    // A move that takes the arrays and then clears the source would leave nothing here, so moving
    // to itself must keep the contents.
    assigned = std::move(self);
    EXPECT_EQ(envOf(assigned), QStringList({"A=1", "B=2"}));

    vek::ArgsEnv moved(std::move(copy));
    EXPECT_EQ(argsOf(moved), QStringList({"prog", "run"}));
    // The source gives up its arrays and drops to argc 0, so two destructors never free the same
    // memory.
    EXPECT_EQ(copy.getArgv(), nullptr);
    EXPECT_EQ(copy.getEnvp(), nullptr);
    EXPECT_EQ(copy.getArgc(), 0);

    vek::ArgsEnv target = sample();
    target = std::move(moved);
    EXPECT_EQ(argsOf(target), QStringList({"prog", "run"}));
    EXPECT_EQ(moved.getArgv(), nullptr);

    vek::ArgsEnv empty;
    // Null arrays stay null in a copy. They do not turn into arrays holding just a null entry, as
    // a null envp does in fromMain.
    vek::ArgsEnv emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getArgv(), nullptr);
    EXPECT_EQ(emptyCopy.getEnvp(), nullptr);
    target = empty;
    EXPECT_EQ(target.getArgc(), 0);
    EXPECT_EQ(target.getArgv(), nullptr);
}

TEST(ArgsEnv, FromCommandLineBuildsProgramCommandAndKeys) {
    vek::CommandLine line;
    ASSERT_TRUE(line.fromString("cmd --a x --b"));
    line.setProgram("prog");
    vek::ArgsEnv env;
    env.fromCommandLine(line, false);
    // A key with a value takes two entries and a key without one takes a single entry: prog, cmd,
    // --a, x, --b. The null entry at index 5 is not counted.
    EXPECT_EQ(env.getArgc(), 5);
    EXPECT_EQ(argsOf(env), QStringList({"prog", "cmd", "--a", "x", "--b"}));
    EXPECT_EQ(env.getArgv()[5], nullptr);
    EXPECT_EQ(env.getEnvp(), nullptr);  // no environment asked for

    // Built again: the earlier arrays are replaced.
    env.fromCommandLine(line, false);
    EXPECT_EQ(env.getArgc(), 5);
}

TEST(ArgsEnv, EntriesAreUtf8AndCutAt32767Bytes) {
    vek::CommandLine line;
    ASSERT_TRUE(line.fromString("cmd"));
    line.setProgram(QString(40000, 'p'));
    line.setString("name", QStringLiteral("Grüße"));
    // A cut that would fall inside a two-byte character stops before it.
    line.setString("long", QString(32766, 'a') + QStringLiteral("ü"));
    vek::ArgsEnv env;
    env.fromCommandLine(line, false);
    // The keys come out in sorted order, not in the order they were set: prog, cmd, --long, its
    // value, --name, its value. That puts the long value at index 3 and the name at index 5.
    ASSERT_EQ(env.getArgc(), 6);
    EXPECT_EQ(std::strlen(env.getArgv()[0]), 32767u);
    // The value has 32766 + 2 = 32768 bytes. A cut at 32767 would leave half of the last
    // character, so it ends at 32766.
    EXPECT_EQ(std::strlen(env.getArgv()[3]), 32766u);  // --long value
    EXPECT_EQ(QByteArray(env.getArgv()[5]), QStringLiteral("Grüße").toUtf8());
}

TEST(ArgsEnv, FromCommandLineTakesTheSystemEnvironment) {
    // Has to be set before fromCommandLine reads the environment. It stays set for the rest of the
    // test process.
    vek::setEnv("ARGSENV_TEST_VAR", QStringLiteral("wert ü"));
    vek::CommandLine line;
    ASSERT_TRUE(line.fromString("cmd"));
    vek::ArgsEnv env;
    env.fromCommandLine(line, true);
    EXPECT_TRUE(envOf(env).contains(QStringLiteral("ARGSENV_TEST_VAR=wert ü")));
    EXPECT_EQ(envOf(env).size(), QProcessEnvironment::systemEnvironment().keys().size());
}

TEST(ArgsEnv, FromRecordBuildsTheEnvironmentOnly) {
    vek::XRecord record;
    record.setString("ZED", "last");
    // The first equals sign ends the name, so one inside the value is taken over as it is, without
    // quotes or escapes.
    record.setString("ALPHA", "a=b c");
    record.setString("EMPTY", "");
    vek::ArgsEnv env = sample();
    env.fromRecord(record);
    EXPECT_EQ(envOf(env), QStringList({"ALPHA=a=b c", "EMPTY=", "ZED=last"}));  // key order
    EXPECT_EQ(argsOf(env), QStringList({"prog", "run"}));                       // unchanged

    // An empty record replaces the two earlier variables with an array that has just the null
    // entry, not with a null pointer.
    env.fromRecord(vek::XRecord());
    ASSERT_NE(env.getEnvp(), nullptr);
    EXPECT_EQ(env.getEnvp()[0], nullptr);
}

TEST_F(ArgsEnvLogged, ShowListsArgumentsAndEnvironment) {
    vek::ArgsEnv().show(0);
    vek::ArgsEnv().showArgsOnly(2);
    sample().show(1);
    sample().showArgsOnly(3);
    // Serves as an end mark: once it has been captured, the lines logged before it are there too.
    vek::logDebugF("end of lines");
    ASSERT_TRUE(log->waitFor("end of lines"));
    QStringList lines;
    // Joins indentation and text, so "9|argv[1] 'run'" checks both. show(1) puts its title at 1,
    // the counts at 5 and the entries at 9. showArgsOnly(3) has no title and starts with the count
    // at 3.
    for (const vektest::CapturedLine& l : log->lines())
        lines << QString::number(l.space) + "|" + l.text;
    for (const char* expected :
         {"4|ArgsEnv is *EMPTY*", "2|ArgsEnv - no args", "1|ArgsEnv::showInfo", "5|argc:2",
          "9|argv[1] 'run'", "5|env variables:2", "9|env[0] 'A=1'", "3|argc:2",
          "7|argv[0] 'prog'"}) {
        EXPECT_TRUE(lines.contains(expected)) << expected << "\n" << lines.join('\n').toStdString();
    }
}

// The process becomes the program of argv[0], found on PATH, with exactly the given
// environment.
VEK_TEST_CHILD_NOAPP(argsenv_restart_env) {
    std::string a0 = "env", e0 = "ONLY_VAR=42";
    char* args[] = {a0.data(), nullptr};
    char* envp[] = {e0.data(), nullptr};
    vek::ArgsEnv env;
    env.fromMain(1, args, envp);
    // On success this call does not come back, and the exit code seen by the parent is that of the
    // new program. That is why it needs a child process: the test runner itself would be replaced.
    env.restartProgram();
    return 3;  // only when the replacement failed
}

TEST(ArgsEnv, RestartReplacesTheProcess) {
    const vektest::ChildResult r = vektest::runChild("argsenv_restart_env");
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    // The exact comparison shows that nothing of the child's own environment was passed on.
    EXPECT_EQ(r.out, QByteArray("ONLY_VAR=42\n"));
}

VEK_TEST_CHILD_NOAPP(argsenv_restart_missing) {
    // A name with slashes is not searched for on PATH, so the failure does not depend on the
    // machine's settings.
    std::string a0 = "/nonexistent/folder/prog", a1 = "first";
    char* args[] = {a0.data(), a1.data(), nullptr};
    vek::ArgsEnv env;
    env.fromMain(2, args, nullptr);
    env.restartProgram();
    return 3;
}

TEST(ArgsEnv, FailedRestartReportsAndReturns) {
    const vektest::ChildResult r = vektest::runChild("argsenv_restart_missing");
    // The 3 comes from the line after restartProgram, so a failed replacement returns to the
    // caller and does not end the process. Error number 2 is ENOENT, and each argument is listed
    // between the arrows.
    EXPECT_EQ(r.exitCode, 3);
    const QString out = r.all();
    EXPECT_TRUE(out.contains("ArgsEnv::restartProgram, result of execv:-1")) << out.toStdString();
    EXPECT_TRUE(out.contains("ArgsEnv::restartProgram, errno:2"));
    EXPECT_TRUE(out.contains(">>>/nonexistent/folder/prog<<<\n>>>first<<<\nok\n"));
    EXPECT_TRUE(out.contains("mist: No such file or directory"));
}

VEK_TEST_CHILD_NOAPP(argsenv_show_cout) {
    vek::ArgsEnv().showCout();
    sample().showCout();
    return 0;
}

TEST(ArgsEnv, ShowCoutPrintsTheContents) {
    const vektest::ChildResult r = vektest::runChild("argsenv_show_cout");
    EXPECT_EQ(r.exitCode, 0);
    // Compares the whole output, so order and line ends count as well. The entries have a fixed
    // indentation of four blanks, and the empty object gives a single line.
    EXPECT_EQ(r.out, QByteArray("ArgsEnv is *EMPTY*\n"
                                "argc:2\n"
                                "    argv[0] 'prog'\n"
                                "    argv[1] 'run'\n"
                                "env variables:2\n"
                                "    env[0] 'A=1'\n"
                                "    env[1] 'B=2'\n"));
}
