#pragma once
// The regression runner: runs registered contexts one after the other inside the process, each
// with its own command line from a list file (or every context matching a filter), and sums up
// their results.
#include "vek/BaseExport.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace vek {

class Kernel;
class TestContext;

// One test: a registered context and the command line it runs with.
struct VEK_BASE_EXPORT RegTest {
    static constexpr int NOT_RUN_YET = -99999;

    // Runs the context on the kernel, logs the result line and keeps the result. -1 without a
    // context (the result stays NOT_RUN_YET).
    int exec(unsigned int number, Kernel& kernel);
    QString toString() const;

    TestContext* context = nullptr;  // not owned
    QString line;
    int result = NOT_RUN_YET;
};

// Settings of a list file, from its "RegTestConfig" line.
struct VEK_BASE_EXPORT RegTestConfig {
    // Both settings from the line's keys: resetLogLineNumber (false when missing), logLevel.
    bool fromString(const QString& line);

    bool resetLogLineNumber = true;  // numbering of log lines starts again for every test
    unsigned int logLevel = 3;       // simple level while the tests run, unless the process
                                     // command line gives one
};

class VEK_BASE_EXPORT RegressionTests {
public:
    RegressionTests();
    RegressionTests(const RegressionTests&) = default;
    RegressionTests& operator=(const RegressionTests&) = default;
    virtual ~RegressionTests();

    // A test line names a registered context by its command; false (logged) otherwise.
    bool addTest(const QString& line);
    // Lines with "#" and empty lines are skipped, "exit" at a line's start ends the list, a
    // line with "RegTestConfig" sets the configuration, every other line is a test.
    bool fromFile(const QString& path);
    // Every context whose name contains the filter; false when none does.
    bool fromFilter(const QString& filter);
    // Runs every test in order; 1 when a test line cannot be parsed, else 0.
    int runTests(Kernel& kernel);

    void show(unsigned int indent) const;
    void showResults(unsigned int indent) const;
    std::size_t size() const { return tests.size(); }
    const RegTestConfig& config() const { return cfg; }
    const std::vector<RegTest>& getTests() const { return tests; }
    // Every test ran and returned 0 (an empty list too).
    bool allOK() const;

    // The whole run from a program's main: argv[1] names a list file or is a filter. 30
    // without it, 1 when the run cannot start or a test did not pass, 0 when all passed.
    static int execRegressionTests(int argc, char** argv, char** envp);

private:
    std::vector<RegTest> tests;
    RegTestConfig cfg;
};

}  // namespace vek
