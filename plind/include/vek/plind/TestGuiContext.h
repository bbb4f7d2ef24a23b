#pragma once
// The GUI kind of named context: its entry takes the GUI kernel. Programs register their main
// method and their demo and test windows with TestGuiContextAdder objects.
#include "vek/plind/PlindExport.h"

#include "vek/TestContext.h"
#include "vek/TestContextAdder.h"

#include <functional>

namespace vek {

class KernelGUI;

class VEK_PLIND_EXPORT TestGuiContext : public TestContext {
public:
    using FunctionGui = std::function<int(KernelGUI&)>;

    // A basic context with a GUI entry.
    TestGuiContext(FunctionGui fn, const QString& name, const QString& description);
    TestGuiContext(FunctionKernel fn, const QString& name, const QString& description, bool basic);
    TestGuiContext(FunctionArgs fn, const QString& name, const QString& description, bool basic);
    TestGuiContext(Function fn, const QString& name, const QString& description, bool basic);
    TestGuiContext(FullTest* test, const QString& name, const QString& description, bool basic);
    TestGuiContext() = default;
    ~TestGuiContext() override;

    // With a GUI entry: 3 on a kernel that is no GUI kernel, else the entry's result.
    // Without: the base's run.
    int exec(Kernel& kernel) override;

private:
    FunctionGui functionGui;
};

// Registers a GUI context while the program's static objects are built.
class VEK_PLIND_EXPORT TestGuiContextAdder : public TestContextAdder {
public:
    TestGuiContextAdder(TestGuiContext::FunctionGui fn, const QString& name,
                        const QString& description);
};

// A phase-wise test whose run takes the GUI kernel.
class VEK_PLIND_EXPORT PlindTest : public FullTest {
public:
    explicit PlindTest(TestGuiContext::FunctionGui fn);
    PlindTest(const PlindTest&) = default;
    PlindTest(PlindTest&&) = default;
    PlindTest& operator=(const PlindTest&) = default;
    PlindTest& operator=(PlindTest&&) = default;
    ~PlindTest() override;

    // TEST line "aha - XTest", then the entry on the GUI kernel: 3 on another kernel, -1
    // without an entry.
    int exec(Kernel& kernel) override;

private:
    TestGuiContext::FunctionGui function;
};

}  // namespace vek
