/*
 * Keeps the test contexts of the process in one registry, by name, and answers lookups, filtered
 * lists and a printed listing from it. Constructing an adder is what registers a test: it builds a
 * TestContext and hands it through checkMap, which sets the shared pointer tcm, to the map that
 * then owns it. The lookups read the same pointer and accept null, its state before the first
 * registration and after deleteAll. There is no locking, so registration and deleteAll must not
 * overlap with lookups.
 */
#include "vek/TestContextAdder.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include "TestContextMap.h"

namespace vek {

// ---- registry ----------------------------------------------------------------------------

TestContextMap::~TestContextMap() { clear(); }

void TestContextMap::addTestContext(const QString& name, TestContext* context) {
    if (map.count(name) != 0) {
        // Usually during loading: the logger does not run yet.
        Logger::printToCout(xprintF("TestContextMap::addTestContext, key '$' already added", name));
        // Leaves the message on the console for five seconds before the process ends.
        xSleep(5000);
        fatalExit(1);
    }
    map[name] = context;
}

void TestContextMap::clear() {
    std::map<QString, TestContext*> old;
    // The swap comes first, so map is already empty while the destructors run; one that asks the
    // registry finds nothing instead of a pointer to a destroyed context.
    old.swap(map);
    for (auto& entry : old) delete entry.second;
}

// ---- adder -------------------------------------------------------------------------------

TestContextMap* TestContextAdder::tcm = nullptr;

// The new context belongs to the registry from here on and outlives the adder, which may be a
// temporary.
TestContextAdder::TestContextAdder(TestContext::FunctionKernel fn, const QString& name,
                                   const QString& description, bool basic) {
    addTestContext(name, new TestContext(std::move(fn), name, description, basic));
}

TestContextAdder::TestContextAdder(TestContext::FunctionArgs fn, const QString& name,
                                   const QString& description, bool basic) {
    addTestContext(name, new TestContext(std::move(fn), name, description, basic));
}

TestContextAdder::TestContextAdder(TestContext::Function fn, const QString& name,
                                   const QString& description, bool basic) {
    addTestContext(name, new TestContext(std::move(fn), name, description, basic));
}

TestContextAdder::TestContextAdder(FullTest* test, const QString& name, const QString& description,
                                   bool basic) {
    addTestContext(name, new TestContext(test, name, description, basic));
}

void TestContextAdder::checkMap() {
    // Made by the first registration of the process, whichever deliverable loads first; it
    // lives until the library is unloaded and destroys what it still holds.
    static TestContextMap registry;
    // tcm starts as a constant null, set before any constructor of a static object runs, so adders
    // in other source files can register in whatever order they are initialised. After deleteAll
    // this line attaches the same, now empty, registry again.
    if (tcm == nullptr) tcm = &registry;
}

void TestContextAdder::addTestContext(const QString& name, TestContext* context) {
    if (context == nullptr) {
        nullPointerHandling("tools/testContext/TestContextAdder", 62,
                            QStringLiteral("testContext == NULL"));
    }
    checkMap();
    tcm->addTestContext(name, context);
}

bool TestContextAdder::hasTest(const QString& name) { return tcm != nullptr && tcm->hasTest(name); }

// An unknown name gives the shared TestContext::empty, not an error; ask hasTest first to tell the
// two apart. A reference to a registered context is valid until deleteAll.
TestContext& TestContextAdder::getTestContext(const QString& name) {
    if (name.isEmpty()) return TestContext::empty;
    if (tcm == nullptr) {
        logDebugF("TestContextAdder::getTestContext, tcm == nullptr");
        return TestContext::empty;
    }
    auto it = tcm->map.find(name);
    return it != tcm->map.end() ? *it->second : TestContext::empty;
}

namespace {
// An empty filter matches every name; otherwise a part of the name in either case is enough, so
// "mem" finds "XMem.simple".
bool matches(const QString& name, const QString& filter) {
    return filter.isEmpty() || name.contains(filter, Qt::CaseInsensitive);
}
// Turns the word "all" into the empty filter. The comparison is case-sensitive: "ALL" stays an
// ordinary search text.
QString effectiveFilter(const QString& filter) {
    return filter == QLatin1String("all") ? QString() : filter;
}
}  // namespace

std::vector<const TestContext*> TestContextAdder::getTestsByFilter(const QString& filter) {
    std::vector<const TestContext*> result;
    for (TestContext* context : getTests(filter)) result.push_back(context);
    return result;
}

// The pointers are borrowed from the registry and follow the order of its map; deleteAll makes
// them invalid.
std::vector<TestContext*> TestContextAdder::getTests(const QString& filter) {
    std::vector<TestContext*> result;
    if (tcm == nullptr) return result;
    const QString f = effectiveFilter(filter);
    for (auto& entry : tcm->map) {
        if (matches(entry.first, f)) result.push_back(entry.second);
    }
    return result;
}

void TestContextAdder::showTests(unsigned int indent, const QString& filter) {
    // Earlier output goes first.
    xSleep(200);
    if (tcm == nullptr) return;
    const bool all = filter == QLatin1String("all");

    int basicCount = 0;
    int longest = 0;
    std::vector<const TestContext*> selected;
    for (const auto& entry : tcm->map) {
        const TestContext* context = entry.second;
        if (context->isBasicTest()) ++basicCount;
        if (all || matches(entry.first, filter)) {
            selected.push_back(context);
            longest = std::max(longest, int(entry.first.size()));
        }
    }

    // Without a filter just the basic tests are printed. With one, or with "all", extra tests
    // appear too and are told apart by a leading '+', basic ones by a blank.
    const bool withPrefix = all || !filter.isEmpty();
    for (const TestContext* context : selected) {
        if (!withPrefix && !context->isBasicTest()) continue;
        QString line;
        if (withPrefix) line += context->isBasicTest() ? QLatin1Char(' ') : QLatin1Char('+');
        line += context->key();
        if (!context->description().isEmpty()) {
            // Dots pad the key so that the descriptions line up: with a longest name of 12, a key
            // of 5 gets 12 + 2 - 5 = 9 dots and the longest itself gets 2.
            line += QLatin1Char(' ') +
                    QString(longest + 2 - int(context->key().size()), QLatin1Char('.')) +
                    QLatin1Char(' ') + context->description();
        }
        logDebugF(indent + 4, line);
    }

    const int allCount = int(tcm->map.size());
    logDebugF(0u, "");
    logDebugF(indent, "basic tests:$", basicCount);
    logDebugF(indent, "extra tests:$", allCount - basicCount);
    logDebugF(indent, "all   tests:$", allCount);
    logDebugF(0u, "");
    if (all) return;
    if (filter.isEmpty()) {
        logDebugF(indent, "Tests total:$", allCount);
    } else {
        logDebugF(indent, "Tests total:$ of $ - filtered by:'$'", int(selected.size()), allCount,
                  filter);
    }
}

void TestContextAdder::deleteAll() {
    if (tcm == nullptr) return;
    tcm->clear();
    tcm = nullptr;
}

// The body is empty because the work is done by then: building the elements of the list has
// registered the tests.
ModuleTests::ModuleTests(std::initializer_list<TestContextAdder>) {}

}  // namespace vek
