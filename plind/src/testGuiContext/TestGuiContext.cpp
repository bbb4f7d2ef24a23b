/*
 * Lets a test run against the GUI kernel, either as a context registered under a name or as a
 * standalone test object. Both reach the GUI by casting the `Kernel` they are given, and return
 * the test function's own result when the cast succeeds.
 */
#include "vek/plind/TestGuiContext.h"

#include "vek/plind/KernelGUI.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

// The base class gets an empty kernel function, because `exec` calls `functionGui` itself and does
// not use the base for this kind of test.
TestGuiContext::TestGuiContext(FunctionGui fn, const QString& contextName,
                               const QString& description)
    : TestContext(FunctionKernel(), contextName, description, true), functionGui(std::move(fn)) {}

TestGuiContext::TestGuiContext(FunctionKernel fn, const QString& contextName,
                               const QString& description, bool isBasic)
    : TestContext(std::move(fn), contextName, description, isBasic) {}

TestGuiContext::TestGuiContext(FunctionArgs fn, const QString& contextName,
                               const QString& description, bool isBasic)
    : TestContext(std::move(fn), contextName, description, isBasic) {}

TestGuiContext::TestGuiContext(Function fn, const QString& contextName, const QString& description,
                               bool isBasic)
    : TestContext(std::move(fn), contextName, description, isBasic) {}

TestGuiContext::TestGuiContext(FullTest* test, const QString& contextName,
                               const QString& description, bool isBasic)
    : TestContext(test, contextName, description, isBasic) {}

TestGuiContext::~TestGuiContext() = default;

int TestGuiContext::exec(Kernel& kernel) {
    // Contexts built by the other constructors have no GUI function, so they run through the base
    // class.
    if (!functionGui) return TestContext::exec(kernel);
    auto* gui = dynamic_cast<KernelGUI*>(&kernel);
    // 3 reports that the kernel is not a `KernelGUI`, as in a run without a GUI.
    if (gui == nullptr) return 3;
    return functionGui(*gui);
}

TestGuiContextAdder::TestGuiContextAdder(TestGuiContext::FunctionGui fn, const QString& name,
                                         const QString& description) {
    addTestContext(name, new TestGuiContext(std::move(fn), name, description));
}

PlindTest::PlindTest(TestGuiContext::FunctionGui fn) : function(std::move(fn)) {}

PlindTest::~PlindTest() = default;

int PlindTest::exec(Kernel& kernel) {
    logTestF("aha - XTest");
    // A missing function is reported before the kernel is looked at, so -1 wins over 3.
    if (!function) return -1;
    auto* gui = dynamic_cast<KernelGUI*>(&kernel);
    if (gui == nullptr) return 3;
    return function(*gui);
}

}  // namespace vek
