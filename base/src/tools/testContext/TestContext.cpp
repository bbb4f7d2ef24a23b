#include "vek/TestContext.h"

#include "vek/Kernel.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

FullTest::~FullTest() = default;
int FullTest::parseArguments(Kernel&) { return 0; }
int FullTest::prepareTest(Kernel&) { return 0; }
int FullTest::shutDown(Kernel&) { return 0; }

TestContext::TestContext(FunctionKernel fn, const QString& name, const QString& description,
                         bool basic)
    : functionKernel(std::move(fn)), name(name), strDescription(description), basic(basic) {}

TestContext::TestContext(FunctionArgs fn, const QString& name, const QString& description,
                         bool basic)
    : functionArgs(std::move(fn)), name(name), strDescription(description), basic(basic) {}

TestContext::TestContext(Function fn, const QString& name, const QString& description,
                         bool basic)
    : function(std::move(fn)), name(name), strDescription(description), basic(basic) {}

TestContext::TestContext(FullTest* test, const QString& name, const QString& description,
                         bool basic)
    : fullTest(test), name(name), strDescription(description), basic(basic) {}

TestContext::TestContext() = default;
TestContext::~TestContext() = default;

int TestContext::exec(Kernel& kernel) {
    if (function) return function();
    if (functionArgs) return functionArgs(Kernel::argc, Kernel::argv);
    if (functionKernel) return functionKernel(kernel);
    if (fullTest != nullptr) {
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
    return bool(function) || bool(functionArgs) || bool(functionKernel) || fullTest != nullptr;
}

QString TestContext::toString() const {
    if (strDescription.isEmpty()) return name;
    return name + QStringLiteral(", ") + strDescription;
}

}  // namespace vek
