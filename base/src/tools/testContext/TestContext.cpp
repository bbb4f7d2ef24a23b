/*
 * Wraps one test, which may be a plain function, a function taking arguments or the kernel, or a
 * FullTest object, behind a single exec call. Each constructor with parameters sets one of the
 * four, and exec runs the first it finds set and returns its result, where 0 means success.
 */
#include "vek/TestContext.h"

#include "vek/Kernel.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

FullTest::~FullTest() = default;
// The steps default to 0, success, so a derived test overrides only those it needs.
int FullTest::parseArguments(Kernel&) { return 0; }
int FullTest::prepareTest(Kernel&) { return 0; }
int FullTest::shutDown(Kernel&) { return 0; }

TestContext::TestContext(FunctionKernel fn, const QString& testName, const QString& description,
                         bool isBasic)
    : functionKernel(std::move(fn)), name(testName), strDescription(description), basic(isBasic) {}

TestContext::TestContext(FunctionArgs fn, const QString& testName, const QString& description,
                         bool isBasic)
    : functionArgs(std::move(fn)), name(testName), strDescription(description), basic(isBasic) {}

TestContext::TestContext(Function fn, const QString& testName, const QString& description,
                         bool isBasic)
    : function(std::move(fn)), name(testName), strDescription(description), basic(isBasic) {}

TestContext::TestContext(FullTest* test, const QString& testName, const QString& description,
                         bool isBasic)
    : fullTest(test), name(testName), strDescription(description), basic(isBasic) {}

TestContext::TestContext() = default;
TestContext::~TestContext() = default;

int TestContext::exec(Kernel& kernel) {
    if (function) return function();
    // These are the Kernel class's shared argc and argv, not values taken from the kernel passed
    // in.
    if (functionArgs) return functionArgs(Kernel::argc, Kernel::argv);
    if (functionKernel) return functionKernel(kernel);
    if (fullTest != nullptr) {
        // The first step with a non-zero result ends the test; shutDown is then skipped, so it
        // cannot be relied on to clean up after a failed exec.
        if (int r = fullTest->parseArguments(kernel)) return r;
        if (int r = fullTest->prepareTest(kernel)) return r;
        if (int r = fullTest->exec(kernel)) return r;
        if (int r = fullTest->shutDown(kernel)) return r;
        return 0;
    }
    logDebugF("TestContext::exec - no function pointer set !");
    return -1;
}

TestContext::operator bool() const {
    // True exactly when exec would find something to run.
    return bool(function) || bool(functionArgs) || bool(functionKernel) || fullTest != nullptr;
}

QString TestContext::toString() const {
    if (strDescription.isEmpty()) return name;
    return name + QStringLiteral(", ") + strDescription;
}

}  // namespace vek
