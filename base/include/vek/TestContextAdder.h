#pragma once
// The registry of contexts: static adder objects of each deliverable register them while it
// loads; the runner looks one up by the program's first argument. Registration and lookup are
// by exact name, listings in name order.
#include "vek/BaseExport.h"
#include "vek/TestContext.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace vek {

class TestContextMap;

class VEK_BASE_EXPORT TestContextAdder {
public:
    // Each creates a context and registers it; a name registered twice ends the process.
    TestContextAdder(TestContext::FunctionKernel fn, const QString& name,
                     const QString& description, bool basic);
    TestContextAdder(TestContext::FunctionArgs fn, const QString& name, const QString& description,
                     bool basic);
    TestContextAdder(TestContext::Function fn, const QString& name, const QString& description,
                     bool basic);
    TestContextAdder(FullTest* test, const QString& name, const QString& description, bool basic);

    static bool hasTest(const QString& name);
    // The registered context, else TestContext::empty.
    static TestContext& getTestContext(const QString& name);
    // Contexts whose name contains the filter (any case), in name order; "all" and an empty
    // filter give every context.
    static std::vector<const TestContext*> getTestsByFilter(const QString& filter);
    static std::vector<TestContext*> getTests(const QString& filter);
    // DEBUG lines: the contexts (only the basic ones for an empty filter) and the counts.
    static void showTests(unsigned int indent, const QString& filter);
    // Empties the registry (its contexts are destroyed); a later registration fills it again.
    static void deleteAll();

protected:
    TestContextAdder() = default;
    TestContextAdder& operator=(const TestContextAdder&) { return *this; }
    TestContextAdder& operator=(TestContextAdder&&) { return *this; }

    // Takes ownership of the context.
    void addTestContext(const QString& name, TestContext* context);
    void checkMap();

    static TestContextMap* tcm;
};

// Groups a deliverable's adders; the registrations happen when the adders are built.
class VEK_BASE_EXPORT ModuleTests {
public:
    ModuleTests(std::initializer_list<TestContextAdder> adders);
};

}  // namespace vek
