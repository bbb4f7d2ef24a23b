#pragma once
// A named entry point of a program (its main method, a demo, a test), run by the runner with
// the kernel; and the phase-wise test object a context may run.
#include "vek/BaseExport.h"

#include <QString>

#include <functional>

namespace vek {

class Kernel;

// A test run in phases; the first phase with a non-zero result ends the run with it.
class VEK_BASE_EXPORT FullTest {
public:
    FullTest() = default;
    FullTest(const FullTest&) {}
    FullTest& operator=(const FullTest&) { return *this; }
    virtual ~FullTest();

    virtual int exec(Kernel& kernel) = 0;
    virtual int parseArguments(Kernel& kernel);
    virtual int prepareTest(Kernel& kernel);
    virtual int shutDown(Kernel& kernel);
};

class VEK_BASE_EXPORT TestContext {
public:
    using Function = std::function<int()>;
    using FunctionArgs = std::function<int(int, char**)>;
    using FunctionKernel = std::function<int(Kernel&)>;

    // Each sets exactly one entry; the test object is not owned.
    TestContext(FunctionKernel fn, const QString& name, const QString& description, bool basic);
    TestContext(FunctionArgs fn, const QString& name, const QString& description, bool basic);
    TestContext(Function fn, const QString& name, const QString& description, bool basic);
    TestContext(FullTest* test, const QString& name, const QString& description, bool basic);
    TestContext();
    virtual ~TestContext();

    // Runs the first entry set: without arguments; on the kernel's static argc and argv (not
    // the given kernel's); on the kernel; the test object's phases. -1 with nothing set.
    virtual int exec(Kernel& kernel);

    explicit operator bool() const;
    const QString& key() const { return name; }
    const QString& description() const { return strDescription; }
    bool isBasicTest() const { return basic; }
    // The name, and ", " and the description when there is one.
    QString toString() const;

    // No entry, no name: what lookups of unknown names give.
    static TestContext empty;

private:
    Function function;
    FunctionArgs functionArgs;
    FunctionKernel functionKernel;
    FullTest* fullTest = nullptr;
    QString name;
    QString strDescription;
    bool basic = false;
};

}  // namespace vek
