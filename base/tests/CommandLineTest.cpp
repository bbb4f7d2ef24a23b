/*
 * Exercises vek::CommandLine through its public interface: it is filled from an argument vector, a
 * string, a URL or single setters, then read back as typed values, checked against declared keys
 * or written out as text. Most tests walk a local table of rows, and a trace names the row that
 * failed. Some tests touch state that belongs to the whole process: an environment variable, the
 * application name, and the kernel that acts as the main command line. Kernels are therefore
 * locals that end with their test or scope, since one test expects to start with none alive.
 */
#include "TableRows.h"
#include "TestKernel.h"
#include "vek/CommandLine.h"
#include "vek/Kernel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Items = QMap<QString, QString>;
using Args = vektest::ProgramArgs;
using vektest::TestKernel;

// The map gives one entry per key, whatever order getItems() returns. Inserting a key twice would
// keep the later value, so a duplicate in the list would not show up in a comparison.
Items itemsOf(const vek::CommandLine& cl) {
    Items items;
    for (const vek::CommandLineItem& item : cl.getItems()) items.insert(item.key, item.value);
    return items;
}

// Gives text such as [a=1][b=] for failure messages; the brackets keep empty keys, empty values
// and blanks visible.
std::string show(const Items& items) {
    std::string s;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        s += "[" + it.key().toStdString() + "=" + it.value().toStdString() + "]";
    return s;
}

// The first argument is the program and the second the command, even when it looks like an option,
// as in "prog --x". After that a key takes the next argument unless that one starts with two
// dashes: "--verbose --file a.txt extra" gives verbose an empty value, file the value a.txt, and
// drops extra. "-5" has a single dash and so counts as a value. A repeated key keeps its last
// value, and a bare "--" gives an empty key without taking the "v" behind it.
TEST(CommandLine, FromMain) {
    const struct {
        QStringList args;
        QString program, command;
        Items items;
    } cases[] = {
        {{"prog", "run", "--verbose", "--file", "a.txt", "extra"},
         "prog",
         "run",
         {{"verbose", ""}, {"file", "a.txt"}}},
        {{"prog"}, "prog", "", {}},
        {{"prog", "--x"}, "prog", "--x", {}},
        {{"prog", "cmd", "--a", "x", "y", "--b"}, "prog", "cmd", {{"a", "x"}, {"b", ""}}},
        {{"prog", "cmd", "--n", "-5"}, "prog", "cmd", {{"n", "-5"}}},
        {{"prog", "cmd", "--a", "1", "--a", "2"}, "prog", "cmd", {{"a", "2"}}},
        {{"prog", "cmd", "--", "v"}, "prog", "cmd", {{"", ""}}},
        {{"prog", "cmd", "--path", QStringLiteral("/tmp/Grüße")},
         "prog",
         "cmd",
         {{"path", QStringLiteral("/tmp/Grüße")}}},
        {{}, "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        Args args = Args::fromList(c.args);
        vek::CommandLine cl;
        // None of the rows lists this item, so the exact comparison below fails if fromMain keeps
        // earlier items.
        cl.setString("old", "gone");
        cl.addMustHaveKeys("file");
        cl.fromMain(args.argc, args.pointers.data());
        EXPECT_EQ(cl.getProgram(), c.program);
        EXPECT_EQ(cl.getCommand(), c.command);
        EXPECT_EQ(cl.hasCommand(), !c.command.isEmpty());
        EXPECT_EQ(itemsOf(cl), c.items) << show(itemsOf(cl));
        // The declared keys stay.
        EXPECT_EQ(cl.getFirstMissingKey(),
                  c.items.contains("file") ? QString() : QStringLiteral("file"));
    }
}

// Three situations are kept apart: an absent key gives the caller's default, a present key is
// converted, and a present value that cannot be converted gives zero rather than the default. So
// getInt("abc", 5) is 0 while getInt("absent", 5) is 5.
TEST(CommandLine, TypedGetters) {
    qputenv("VEKT_CL", "/srv");
    vek::CommandLine cl;
    const Items values{{"flag", ""},
                       {"True", "True"},
                       {"on", "on"},
                       {"ON", "ON"},
                       {"one", "1"},
                       {"TRUE", "TRUE"},
                       {"yes", "yes"},
                       {"abc", "abc"},
                       {"neg", "-12"},
                       {"minus1", "-1"},
                       {"float", "1.5"},
                       {"comma", "1,5"},
                       {"ext", "$(VEKT_CL)/'x y'"},
                       {"big", "18446744073709551615"}};
    for (auto it = values.cbegin(); it != values.cend(); ++it) cl.setString(it.key(), it.value());

    // The default matters only for absent keys: "flag" holds an empty value and is false although
    // the default is true. Spelling matters too, as "TRUE" is true but "True" is false.
    const std::tuple<const char*, bool, bool> bools[] = {
        // key, default, expected
        {"flag", true, false},    {"True", true, false}, {"absent", true, true},
        {"absent", false, false}, {"on", false, true},   {"ON", false, true},
        {"one", false, true},     {"TRUE", false, true}, {"yes", true, false},
    };
    for (const auto& b : bools) {
        SCOPED_TRACE(vektest::rowLabel(bools, b));
        EXPECT_EQ(cl.isBool(std::get<0>(b), std::get<1>(b)), std::get<2>(b)) << std::get<0>(b);
        EXPECT_EQ(cl.getBool(std::get<0>(b), std::get<1>(b)), std::get<2>(b)) << std::get<0>(b);
    }

    EXPECT_EQ(cl.getInt("abc", 5), 0);
    EXPECT_EQ(cl.getInt("absent", 5), 5);
    EXPECT_EQ(cl.getInt("neg", 5), -12);
    // The two unsigned getters differ on a negative value: "-1" is 0 here, but getULong below
    // wraps it to 2^64 - 1.
    EXPECT_EQ(cl.getUInt("minus1", 5), 0u);
    EXPECT_EQ(cl.getUInt("absent", 5), 5u);
    EXPECT_EQ(cl.getULong("minus1", 5), 18446744073709551615ULL);
    EXPECT_EQ(cl.getULong("big", 5), 0u);  // read as a signed number: out of range
    EXPECT_EQ(cl.getULong("absent", 5), 5u);
    EXPECT_FLOAT_EQ(cl.getFloat("float", 9.f), 1.5f);
    // A decimal comma makes the whole text invalid; it is not cut off to 1.
    EXPECT_FLOAT_EQ(cl.getFloat("comma", 9.f), 0.f);
    EXPECT_DOUBLE_EQ(cl.getDouble("float", 9.0), 1.5);
    EXPECT_DOUBLE_EQ(cl.getDouble("abc", 9.0), 0.0);
    EXPECT_DOUBLE_EQ(cl.getDouble("absent", 9.0), 9.0);

    EXPECT_EQ(cl.getString("flag", "def"), QString());
    EXPECT_EQ(cl.getString("absent", "def"), "def");
    EXPECT_EQ(cl.getString("ext", "def"), "$(VEKT_CL)/'x y'");
    // The Ext getter replaces $(VEKT_CL) by the variable's value and turns single quotes into
    // double ones, while getString returns the stored text unchanged. A default that is handed
    // back gets neither treatment, as the next check shows.
    EXPECT_EQ(cl.getStringExt("ext", "def"), "/srv/\"x y\"");
    EXPECT_EQ(cl.getStringExt("absent", "$(VEKT_CL)'"), "$(VEKT_CL)'");
    // isString compares with the expanded text, not the stored one, and an absent key compares as
    // an empty string.
    EXPECT_TRUE(cl.isString("ext", "/srv/\"x y\""));
    EXPECT_FALSE(cl.isString("ext", "$(VEKT_CL)/'x y'"));
    EXPECT_TRUE(cl.isString("absent", ""));
    EXPECT_FALSE(cl.isString("absent", "x"));

    EXPECT_EQ(cl.getFile("abc", QFileInfo("/def")).filePath(), "abc");
    // For a file an empty value counts like a missing one, unlike getString, which returns the
    // empty value.
    EXPECT_EQ(cl.getFile("flag", QFileInfo("/def")).filePath(), "/def");
    EXPECT_EQ(cl.getFile("absent", QFileInfo("/def")).filePath(), "/def");

    EXPECT_TRUE(cl.hasKey("flag"));
    // The index operator tells whether the key is present, not whether its value is true: "flag"
    // is empty and isBool gives false for it.
    EXPECT_TRUE(cl["flag"]);
    EXPECT_FALSE(cl["absent"]);
    // Items come in key order (code units: upper case before lower case).
    const std::vector<vek::CommandLineItem> items = cl.getItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().key, "ON");
    qunsetenv("VEKT_CL");
}

// All rows share one object and run in table order. The last row relies on this: it overwrites the
// "i" that setInt stored earlier.
TEST(CommandLine, Setters) {
    vek::CommandLine cl;
    // Values are stored as text. Floating-point numbers keep six significant digits, so 1234567.0
    // becomes 1.23457e+06. A char is stored as its number: 0xE9 is 233, which as a signed 8-bit
    // value is 233 - 256 = -23. The smallest 64-bit number is written as a subtraction because its
    // positive counterpart does not fit into a long long literal.
    const struct {
        std::function<void()> set;
        const char* key;
        QString stored;
    } cases[] = {
        {[&] { cl.setDouble("d1", 0.1); }, "d1", "0.1"},
        {[&] { cl.setDouble("d2", 1234567.0); }, "d2", "1.23457e+06"},
        {[&] { cl.setDouble("d3", 1e-5); }, "d3", "1e-05"},
        {[&] { cl.setFloat("f", 0.1f); }, "f", "0.1"},
        {[&] { cl.setBool("b", false); }, "b", "false"},
        {[&] { cl.setBool("t", true); }, "t", "true"},
        {[&] { cl.setChar("c1", 'A'); }, "c1", "65"},
        {[&] { cl.setChar("c2", static_cast<char>(0xE9)); }, "c2", "-23"},
        {[&] { cl.setShort("s", -32768); }, "s", "-32768"},
        {[&] { cl.setInt("i", 42); }, "i", "42"},
        {[&] { cl.setLONG("l", -9223372036854775807LL - 1); }, "l", "-9223372036854775808"},
        {[&] { cl.setString("i", "replaced"); }, "i", "replaced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        c.set();
        // The default "absent" differs from every stored text, so a setter that stored nothing is
        // noticed.
        EXPECT_EQ(cl.getString(c.key, "absent"), c.stored) << c.key;
    }
}

TEST(CommandLine, DeclaredKeysAndExample) {
    vek::CommandLine cl;
    // A count of zero with a null vector has to be accepted.
    cl.fromMain(0, nullptr);
    cl.setCommand("open");
    cl.addMustHaveKeys("file");
    // The empty entry between the two commas is skipped, so this declares dir and all.
    cl.addOptionalKeys("dir,,all");
    // The flag decides whether the optional keys are added, in brackets, after the must-have ones.
    EXPECT_EQ(cl.buildCommandLineExample(true), "open --file arg [ --dir arg --all arg ]");
    EXPECT_EQ(cl.buildCommandLineExample(false), "open --file arg");
    EXPECT_EQ(cl.getFirstMissingKey(), "file");
    EXPECT_EQ(cl.showExample("--file x.txt", "first line\n\nthird"), 6);

    vek::CommandLine bare;
    EXPECT_EQ(bare.buildCommandLineExample(true), QString());
    bare.addOptionalKeys("x");
    EXPECT_EQ(bare.buildCommandLineExample(true), "[ --x arg ]");
    bare.addMustHaveKeys("a, b,a");  // blanks are kept, duplicates too
    bare.setString("a", "1");
    // Keys are checked in the order of declaration. "a" has a value by now, so the next one, with
    // its leading blank, is reported.
    EXPECT_EQ(bare.getFirstMissingKey(), " b");
    EXPECT_EQ(bare.buildCommandLineExample(false), "--a arg -- b arg --a arg");
}

// A one-letter option stands for a declared key that starts with that letter, but only if exactly
// one entry in both lists together matches. With "file" and "force" declared, "-f" matches twice,
// is dropped, and file stays missing, so the result is false. An unknown letter is dropped too,
// but does no harm if nothing else is needed. A help key makes the result false even when every
// must-have key is there.
TEST(CommandLine, CheckKeysExpandsOneLetterOptions) {
    const struct {
        const char* what;
        QStringList args;
        QString mustHave, optional;
        bool result;
        Items items;
    } cases[] = {
        {"letter for the one must-have key",
         {"prog", "run", "-f", "a.txt"},
         "file",
         "",
         true,
         {{"file", "a.txt"}}},
        {"letter matches two keys", {"prog", "run", "-f", "a.txt"}, "file,folder", "", false, {}},
        {"letter matches must-have and optional",
         {"prog", "run", "-f", "a.txt"},
         "file",
         "force",
         false,
         {}},
        {"key in both lists counts twice",
         {"prog", "run", "-f", "a.txt"},
         "file",
         "file",
         false,
         {}},
        {"letter at the end has no value", {"prog", "run", "-f"}, "file", "", true, {{"file", ""}}},
        {"switch followed by another option",
         {"prog", "run", "-v", "-f", "a"},
         "file",
         "verbose",
         true,
         {{"file", "a"}, {"verbose", ""}}},
        {"help key makes it false",
         {"prog", "run", "--file", "x", "--help"},
         "file",
         "",
         false,
         {{"file", "x"}, {"help", ""}}},
        {"nothing needed", {"prog", "run"}, "", "", true, {}},
        {"missing must-have key",
         {"prog", "run", "--other", "1"},
         "file",
         "",
         false,
         {{"other", "1"}}},
        {"unknown letter is ignored", {"prog", "run", "-x", "1"}, "", "", true, {}},
        {"letter replaces a long key's value",
         {"prog", "run", "--file", "long", "-f", "short"},
         "file",
         "",
         true,
         {{"file", "short"}}},
        {"last value of a letter counts",
         {"prog", "run", "-f", "1", "-f", "2"},
         "file",
         "",
         true,
         {{"file", "2"}}},
        {"case-sensitive", {"prog", "run", "-F", "a"}, "file", "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the kernel and so destroyed after it, which keeps the argument count and
        // pointers valid for the kernel's whole life.
        Args args = Args::fromList(c.args);
        TestKernel kernel(args.argc, args.pointers.data());
        kernel.addMustHaveKeys(c.mustHave);
        kernel.addOptionalKeys(c.optional);
        // Has to run before the items are compared, because the letters are turned into items
        // here.
        EXPECT_EQ(kernel.checkKeys(), c.result);
        EXPECT_EQ(itemsOf(kernel), c.items) << show(itemsOf(kernel));
    }

    // Another command line sees the process arguments as well.
    Args args({"prog", "run", "-d", "/tmp"});
    // Not used by name again, but it must stay alive: the object below is never given any
    // arguments itself.
    TestKernel kernel(args.argc, args.pointers.data());
    vek::CommandLine other;
    other.addMustHaveKeys("dir");
    EXPECT_TRUE(other.checkKeys());
    EXPECT_EQ(other.getString("dir", ""), "/tmp");
}

TEST(CommandLine, KernelIsTheMainCommandLine) {
    EXPECT_EQ(vek::CommandLine::getCMD().getCommand(), QString())
        << "no kernel yet: an empty command line";
    {
        // The inner scope ends the kernel's life before the last check of this test.
        Args args({"prog", "a", "b"});
        // With the last argument true, the word PlaceHolder is inserted behind the program name.
        // The caller's count is changed as well, from 3 to 4, and the vector still ends with a
        // null pointer.
        TestKernel kernel(args.argc, args.pointers.data(), true);
        EXPECT_EQ(args.argc, 4);
        EXPECT_EQ(vek::Kernel::argc, 4);
        ASSERT_NE(vek::Kernel::argv, nullptr);
        EXPECT_STREQ(vek::Kernel::argv[0], "prog");
        EXPECT_STREQ(vek::Kernel::argv[1], "PlaceHolder");
        EXPECT_STREQ(vek::Kernel::argv[2], "a");
        EXPECT_STREQ(vek::Kernel::argv[3], "b");
        EXPECT_EQ(vek::Kernel::argv[4], nullptr);
        // The command is the argument at index 1, so the inserted word takes that place and "a"
        // moves on to index 2.
        EXPECT_EQ(kernel.getCommand(), "PlaceHolder");
        // Comparing addresses shows that getCMD() hands out the kernel itself and not a copy.
        EXPECT_EQ(&vek::CommandLine::getCMD(), &kernel);
        EXPECT_EQ(kernel.toString(vek::CommandLine::PROGRAM), "prog PlaceHolder");
        EXPECT_EQ(kernel.toString(), "TestKernel");
        EXPECT_EQ(kernel.execute(), 0);
        EXPECT_EQ(kernel.getApplicationPath(), QCoreApplication::applicationDirPath());

        Args second({"other", "cmd"});
        TestKernel later(second.argc, second.pointers.data());
        EXPECT_EQ(&vek::CommandLine::getCMD(), &kernel) << "a later kernel does not take over";
    }
    EXPECT_EQ(vek::CommandLine::getCMD().getCommand(), QString())
        << "a destroyed kernel is not reachable";
}

// The text holds no program, so it starts with the command; text starting with an option is
// refused, as is an unclosed quote. Empty text is accepted. A quoted word before the command is
// skipped, stray words after a value are dropped, and variables are expanded inside and outside
// quotes.
TEST(CommandLine, FromString) {
    qputenv("VEKT_CL", "/srv");
    const struct {
        QString text;
        bool ok;
        QString command;
        Items items;
    } cases[] = {
        {"run --a 1 --b \"x y\"", true, "run", {{"a", "1"}, {"b", "x y"}}},
        {"--a 1", false, "", {}},
        {"-a 1", false, "", {}},
        {"run --a \"unclosed", false, "", {}},
        {"run --p $(VEKT_CL)/x --q \"$(VEKT_CL) y\"",
         true,
         "run",
         {{"p", "/srv/x"}, {"q", "/srv y"}}},
        {"\"quoted\" run --a 1", true, "run", {{"a", "1"}}},
        {"run extra --a", true, "run", {{"a", ""}}},
        {"run\t--a\t1", true, "run", {{"a", "1"}}},
        {"run --e \"\"", true, "run", {{"e", ""}}},
        {"run --a -1", true, "run", {{"a", "-1"}}},
        {"run --a 1 stray \"stray too\"", true, "run", {{"a", "1"}}},
        {"", true, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        vek::CommandLine cl;
        cl.setProgram("prog");
        cl.setCommand("before");
        cl.setString("old", "gone");
        // No row sets "z", so getFirstMissingKey() would report it if the declaration survived.
        // This is checked for refused text too.
        cl.addMustHaveKeys("z");
        EXPECT_EQ(cl.fromString(c.text), c.ok);
        EXPECT_EQ(cl.getProgram(), "prog");
        EXPECT_EQ(cl.getFirstMissingKey(), QString()) << "declared keys are cleared";
        // For refused text only the program and the declared keys are checked; the empty command
        // and items in those rows are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(cl.getCommand(), c.command);
        EXPECT_EQ(itemsOf(cl), c.items) << show(itemsOf(cl));
    }
    qunsetenv("VEKT_CL");
}

// The part after the question mark is split at ";" or "&" into program, command and then key=value
// entries. Position decides: in "?a=1" the text "a=1" is the program. A program or command that is
// left out comes from the main command line. Quotes protect separators, so "x;y&z" stays one
// value, and an entry with an unclosed quote is dropped while earlier ones are kept.
TEST(CommandLine, FromURL) {
    Args mainArgs({"/bin/mainprog", "maincmd"});
    // Supplies the fallback values /bin/mainprog and maincmd, so it has to live through the whole
    // loop.
    TestKernel kernel(mainArgs.argc, mainArgs.pointers.data());
    const struct {
        QString url;
        bool ok;
        QString program, command;
        Items items;
    } cases[] = {
        {"vek://start?prog;cmd;a=1;b=\"two\"",
         true,
         "prog",
         "cmd",
         {{"a", "1"}, {"b", "two"}, {"old", "kept"}}},
        {"vek://start?prog&cmd&a=1&b=2",
         true,
         "prog",
         "cmd",
         {{"a", "1"}, {"b", "2"}, {"old", "kept"}}},
        {"vek://start?prog;cmd;flag&k=v",
         true,
         "prog",
         "cmd",
         {{"flag", ""}, {"k", "v"}, {"old", "kept"}}},
        {"vek://start?a=1", true, "a=1", "maincmd", {{"old", "kept"}}},
        {"vek://start?p;c;a=\"x;y&z\"", true, "p", "c", {{"a", "x;y&z"}, {"old", "kept"}}},
        {"vek://start?p;c;a= 1 ;b", true, "p", "c", {{"a", "1"}, {"b", ""}, {"old", "kept"}}},
        {"vek://start?p;c;ok=1;a=\"open", true, "p", "c", {{"ok", "1"}, {"old", "kept"}}},
        {"vek://start?;;x=1", true, "/bin/mainprog", "maincmd", {{"x", "1"}, {"old", "kept"}}},
        {"vek://start?p;c;a=%C3%BC", true, "p", "c", {{"a", QStringLiteral("ü")}, {"old", "kept"}}},
        {QStringLiteral("vek://start?p;c;path=/srv/日本"),
         true,
         "p",
         "c",
         {{"path", QStringLiteral("/srv/日本")}, {"old", "kept"}}},
        {"vek://start", false, "before", "", {{"old", "kept"}}},
        {"http://[::1", false, "before", "", {{"old", "kept"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        vek::CommandLine cl;
        cl.setProgram("before");
        // Unlike fromMain, fromURL adds to the existing items, so this one is expected in every
        // row. When the URL is refused, the program set above stays as well.
        cl.setString("old", "kept");
        EXPECT_EQ(cl.fromURL(c.url), c.ok);
        EXPECT_EQ(cl.getProgram(), c.program);
        EXPECT_EQ(cl.getCommand(), c.command);
        EXPECT_EQ(itemsOf(cl), c.items) << show(itemsOf(cl));
    }
}

TEST(CommandLine, ToString) {
    vek::CommandLine cl;
    cl.setProgram("prog");
    EXPECT_EQ(cl.toString(vek::CommandLine::PROGRAM), "prog");
    cl.setCommand("run");
    EXPECT_EQ(cl.toString(vek::CommandLine::PROGRAM), "prog run");
    cl.setString("b", "");
    cl.setString("a", "1");
    // Items are written in key order, so "a" comes first although it was set after "b". PROGRAM
    // writes everything, COMMAND leaves out the program, and KEYS leaves out both program and
    // command.
    EXPECT_EQ(cl.toString(vek::CommandLine::PROGRAM), "prog run --a 1 --b");
    EXPECT_EQ(cl.toString(vek::CommandLine::COMMAND), "run --a 1 --b");
    EXPECT_EQ(cl.toString(vek::CommandLine::KEYS), "--a 1 --b");
    EXPECT_EQ(cl.toStringURL(vek::CommandLine::PROGRAM), QString());
    cl.setString("c", "x y");  // written without quotes
    // The two blanks after --b come from its empty value: one stands before the value and one
    // after it.
    EXPECT_EQ(cl.toString(vek::CommandLine::KEYS), "--a 1 --b  --c x y");

    vek::CommandLine reparsed;
    // COMMAND is the form that fits here, because fromString takes the first word as the command.
    // In "--c x y" the value is x, and y is dropped as a stray word.
    ASSERT_TRUE(reparsed.fromString(cl.toString(vek::CommandLine::COMMAND)));
    EXPECT_EQ(reparsed.getString("c", ""), "x") << "a value with blanks does not survive";
}

// The ending is removed only in the spellings .exe, .EXE and .Exe, and only at the very end of the
// name. A name that is nothing but the ending becomes empty.
TEST(CommandLine, ProgramName) {
    const QString before = QCoreApplication::applicationName();
    const std::pair<const char*, const char*> cases[] = {
        {"tool.Exe", "tool"},
        {"tool.exe", "tool"},
        {"tool.EXE", "tool"},
        {"tool.eXe", "tool.eXe"},
        {"tool", "tool"},
        {".exe", ""},
        {"tool.exe.bak", "tool.exe.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        QCoreApplication::setApplicationName(c.first);
        EXPECT_EQ(vek::CommandLine().getProgramName(), c.second) << c.first;
    }
    // The application name is shared by the whole process, so the old one is put back for later
    // tests.
    QCoreApplication::setApplicationName(before);
}

TEST(CommandLine, CopyAndMove) {
    vek::CommandLine cl;
    cl.fromMain(0, nullptr);
    ASSERT_TRUE(cl.fromString("run --a 1"));
    cl.setProgram("prog");
    // Must come after fromString, which clears the declared keys.
    cl.addMustHaveKeys("a");
    const vek::CommandLine copy(cl);
    EXPECT_EQ(copy.toString(vek::CommandLine::PROGRAM), "prog run --a 1");
    // The example text is built from the declared keys, so this shows that the copy has them as
    // well as the items.
    EXPECT_EQ(copy.buildCommandLineExample(true), "run --a arg");
    vek::CommandLine moved;
    moved = std::move(cl);
    EXPECT_EQ(moved.toString(vek::CommandLine::PROGRAM), "prog run --a 1");
    // The item "a" moved along and satisfies the key, so nothing is missing.
    EXPECT_EQ(moved.getFirstMissingKey(), QString());
}

}  // namespace
