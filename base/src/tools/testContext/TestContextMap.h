#pragma once
// The registry behind TestContextAdder: contexts by name, owned.
#include "vek/TestContext.h"

#include <QString>

#include <map>

namespace vek {

class TestContextMap {
public:
    TestContextMap(const TestContextMap&) = delete;
    TestContextMap& operator=(const TestContextMap&) = delete;

    // A name already registered ends the process (the program would run the wrong one).
    void addTestContext(const QString& name, TestContext* context);
    bool hasTest(const QString& name) const { return map.count(name) != 0; }
    // Removes and destroys every context; the registry stays usable.
    void clear();

    // Ordered by QString's operator<.
    std::map<QString, TestContext*> map;

private:
    friend class TestContextAdder;
    TestContextMap() = default;
    virtual ~TestContextMap();
};

}  // namespace vek
