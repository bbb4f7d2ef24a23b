/*
 * Runs a list of registered tests one after another and reports how many passed.
 * execRegressionTests is the entry: it sets up logging, fills the list from a file or, when no
 * such file exists, from a filter, runs the tests and turns the outcome into an exit code. For
 * each list entry runTests loads the entry's line into the one shared kernel, and RegTest::exec
 * passes that kernel to the test and keeps the result. An entry counts as NOT_RUN_YET until then,
 * which the summary and allOK tell apart from success.
 */
#include "vek/RegressionTests.h"

#include "vek/AppenderConsole.h"
#include "vek/CommandLine.h"
#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/KernelTerminal.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/PathTools.h"
#include "vek/TestContextAdder.h"
#include "vek/VekTestFramework.h"
#include "vek/VekTime.h"
#include "vek/XFileMapper.h"
#include "vek/XLineReader.h"
#include "vek/inline/Logger_inline.h"

#include <QFileInfo>

namespace vek {

namespace {

// The result lines of the tests belong to the program under test: library id 1000.
constexpr unsigned int LIBRARY_PROGRAM = 1000;

class ProgramMessage : public LogMessage {
public:
    // The low 16 bits hold the level and the upper ones the library id; masking keeps a level's
    // higher bits from changing the id.
    ProgramMessage(const QString& text, unsigned int level)
        : LogMessage((level & 0xFFFF) | (LIBRARY_PROGRAM << 16)), text_(text) {}
    LogMessage* createCopy() override {
        auto* copy = new ProgramMessage(text_, getLogLevel());
        copy->assign(this);
        return copy;
    }
    QString toString() const override { return text_; }
    std::uint64_t getSize() const override {
        // QString keeps two bytes for each character unit.
        return LogMessage::getSize() + 2 * std::uint64_t(text_.size()) + 10;
    }

private:
    QString text_;
};

// Hands over a message whose flag word is already set.
struct ProgramLog : Logger {
    static void log(const QString& text, unsigned int level) {
        // Checked before new, so that no message is created when there is no logger to take it.
        if (!Logger::isRunning()) return;
        logPreparedMessage(new ProgramMessage(text, level));
    }
};

const unsigned int MAX_LINE = 0x10000;

}  // namespace

// ---- one test ----------------------------------------------------------------------------

int RegTest::exec(unsigned int number, Kernel& kernel) {
    if (context == nullptr) {
        logErrorF("RegTest::exec, testContext == nullptr");
        return -1;
    }
    // Read before the run, since the test gets a kernel it may change.
    const QString command = kernel.getCommand();
    logTestF("TEST '$'", command);
    const std::uint64_t start = getMicroseconds();
    result = context->exec(kernel);
    const QString seconds = formatMicrosecond_as_Sec(getMicroseconds() - start);
    const QString numberText = formatFillZero(3, number);
    if (result == 0) {
        ProgramLog::log(xprintF("TEST [$] '$', in $ sec, OK", numberText, command, seconds),
                        LOG_INFO);
    } else {
        ProgramLog::log(xprintF("TEST [$] '$' Error:$ => '$', in $ sec", numberText, command,
                                result, exitVekErrorCodeToString(result), seconds),
                        LOG_ERROR);
    }
    return result;
}

QString RegTest::toString() const {
    if (context == nullptr) return QStringLiteral("RegTest, testContext == nullptr");
    if (result == NOT_RUN_YET) return context->key() + QStringLiteral(", NOT_RUN_YET");
    return context->key() + xprintF(", result:$", result);
}

bool RegTestConfig::fromString(const QString& line) {
    CommandLine commandLine;
    commandLine.fromString(line);
    // Keys that are absent fall back to false and 3, so a later configuration line replaces both
    // values of an earlier one.
    resetLogLineNumber = commandLine.isBool(QStringLiteral("resetLogLineNumber"), false);
    logLevel = commandLine.getUInt(QStringLiteral("logLevel"), 3);
    return true;
}

// ---- the list ----------------------------------------------------------------------------

RegressionTests::RegressionTests() = default;
RegressionTests::~RegressionTests() = default;

bool RegressionTests::addTest(const QString& line) {
    CommandLine commandLine;
    commandLine.fromString(line);
    const QString command = commandLine.getCommand();
    TestContext& context = TestContextAdder::getTestContext(command);
    // A missing test is recognised by address: the lookup then returns the shared
    // TestContext::empty.
    if (&context == &TestContext::empty) {
        logErrorF("RegressionTests::addTest, test <$> not found", command);
        return false;
    }
    RegTest test;
    // Only a pointer is stored, so the context must outlive the list.
    test.context = &context;
    test.line = line;
    tests.push_back(test);
    return true;
}

bool RegressionTests::fromFile(const QString& path) {
    XFileMapper mapper(path, nullptr);
    if (!mapper.mapReadOnly()) {
        logErrorF("RegressionTests::fromFile, problems with '$'", path);
        return false;
    }
    XLineReader reader(mapper, MAX_LINE);
    // An unknown test is logged by addTest and left out, but the file still counts as loaded.
    while (const char* raw = reader.nextLine()) {
        const QString line = QString::fromUtf8(raw);
        // A # at any position drops the whole line, not just the part after it.
        if (line.isEmpty() || line.contains(QLatin1Char('#'))) continue;
        // A line that begins with exit ends the reading, so what follows is ignored.
        if (line.startsWith(QLatin1String("exit"))) break;
        if (line.contains(QLatin1String("RegTestConfig"))) {
            cfg.fromString(line);
            continue;
        }
        addTest(line);
    }
    return true;
}

bool RegressionTests::fromFilter(const QString& filter) {
    const std::vector<TestContext*> found = TestContextAdder::getTests(filter);
    for (TestContext* context : found) {
        RegTest test;
        test.context = context;
        // The line is the bare key, so tests found by filter run without arguments of their own.
        test.line = context->key();
        tests.push_back(test);
    }
    return !found.empty();
}

int RegressionTests::runTests(Kernel& kernel) {
    logInfoF(QString(68, QLatin1Char('*')));
    unsigned int number = 1;
    for (RegTest& test : tests) {
        if (cfg.resetLogLineNumber) Logger::resetLogMessageCounter();
        // An unreadable line ends the run and leaves this test and the later ones as NOT_RUN_YET,
        // whereas a failed test does not stop the loop.
        if (!kernel.fromString(test.line)) {
            logErrorF("problems with '$'", test.line);
            return 1;
        }
        // The kernel reads the test's keys; a level of its own holds for this test only.
        const bool ownLevel = kernel.hasKey(QStringLiteral("logLevel"));
        // The answer is kept in a variable because the test may change the kernel's keys, and the
        // save needs its matching restore.
        if (ownLevel) {
            Logger::saveLogLevel();
            Logger::setLogLevel(
                mapToLogLevelFlags(int(kernel.getUInt(QStringLiteral("logLevel"), 3))));
        }
        test.exec(number++, kernel);
        if (ownLevel) Logger::restoreLogLevel();
        logTestF(QString());
    }
    if (cfg.resetLogLineNumber) Logger::resetLogMessageCounter();
    return 0;
}

void RegressionTests::show(unsigned int indent) const {
    logInfoF(indent, "RegressionTests: [$]", int(tests.size()));
    for (const RegTest& test : tests) logInfoF(indent + 4, test.toString());
}

bool RegressionTests::allOK() const {
    // An empty list counts as OK; a test that did not run does not.
    for (const RegTest& test : tests) {
        if (test.result != 0) return false;
    }
    return true;
}

void RegressionTests::showResults(unsigned int indent) const {
    int ok = 0;
    int failed = 0;
    int notRun = 0;
    for (const RegTest& test : tests) {
        if (test.result == 0)
            ++ok;
        else if (test.result == RegTest::NOT_RUN_YET)
            ++notRun;
        else
            ++failed;
    }
    const int total = int(tests.size());
    // Compared with the total, so a test that did not run also rules out the success banner.
    if (ok == total) {
        const QString stars(68, QLatin1Char('*'));
        logInfoF(indent, stars);
        logInfoF(indent, "*** RegressionTests: All $ tests are OK", ok);
        logInfoF(indent, stars);
        return;
    }
    const QString tildes(69, QLatin1Char('~'));
    logInfoF(indent, tildes);
    if (notRun > 0) {
        logInfoF(indent, "~~~ RegressionTests: Total Tests:$,  $ are OK, $ Failed, $ did not run",
                 total, ok, failed, notRun);
    } else {
        logInfoF(indent, "~~~ RegressionTests: Total Tests:$, $ are OK, $ Failed", total, ok,
                 failed);
    }
    logInfoF(indent, tildes);
}

// ---- the run -----------------------------------------------------------------------------

int RegressionTests::execRegressionTests(int argc, char** argv, char** envp) {
    KernelTerminal kernel(argc, argv, envp, false);
    // Ends before the test framework is set up, with a code of its own for a missing argument.
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) return 30;
    const QString path = replaceEnv(QString::fromUtf8(argv[1]));

    VekTestFramework framework(kernel);
    Logger::atomicFlagDeleteMessage = true;
    framework.addLogAppender(new AppenderConsole(true));
    if (!framework.iniSimple(int(kernel.getUInt(QStringLiteral("logLevel"), 3)))) {
        Logger::printToCout(
            "RegressionTests::execRegressionTests, cannot initalize test framework");
        return 1;
    }

    RegressionTests regression;
    const QFileInfo file(path);
    // An existing file takes precedence over a filter with the same text.
    if (fileExists(path)) {
        if (!regression.fromFile(path)) {
            logErrorF("RegressionTests::execRegressionTests, problems loading <$>", path);
            Logger::quit();
            return 1;
        }
        // From the absolute path: a bare file name has no folder part.
        setEnv(QStringLiteral("RELPATH"), getDirPath(file.absoluteFilePath()));
    } else if (!regression.fromFilter(path)) {
        logErrorF("RegressionTests::execRegressionTests, no tests found with filter  <$>", path);
        Logger::quit();
        return 1;
    }

    // Must follow the loading, as the file may hold a RegTestConfig line.
    Logger::prepareForRegressionTests(regression.config().resetLogLineNumber);
    // A level given on the command line beats the file's. It is asked for here because runTests
    // later loads the tests' own lines into this kernel.
    if (!kernel.hasKey(QStringLiteral("logLevel"))) {
        Logger::setLogLevelSimple(int(regression.config().logLevel));
    }
    logInfoF("RegressionTests, <<<$>>>", ensureNativePath(file.absoluteFilePath()));
    logInfoF("RegressionTests::execRegressionTests, run $ tests now...", int(regression.size()));

    const std::uint64_t start = getMicroseconds();
    const int ran = regression.runTests(kernel);
    regression.showResults(0);
    // Taken after showResults, so the time includes printing the summary.
    const std::uint64_t end = getMicroseconds();
    logInfoF("RegressionTests::execRegressionTests, run $ tests within $ sec",
             int(regression.size()), formatMicrosecond_as_Sec(end - start));

    // Once the framework is set up, each way out calls quit first.
    Logger::quit();
    // A failed test fails the run, so scripts and CI see it.
    return ran == 0 && regression.allOK() ? 0 : 1;
}

}  // namespace vek
