// The value's private count word: the first 32-bit word of a payload of plain bytes, and an
// ERROR for every payload that has none.
#include "XTreeTestLog.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

namespace vek {
struct XValTestAccess {
    static std::uint32_t count(const XVal& value) { return value.countElements(); }
    static void setCount(XVal& value, std::uint32_t n) { value.setCountElements(n); }
};
}  // namespace vek

using namespace xtreetest;
using vek::XTreeArray;
using vek::XVal;
using vek::XValTestAccess;

TEST(XVal, CountWordOnlyInPlainPayloadsOfFourBytesOrMore) {
    const QString readError = "XVal::countElements, pVal == nullptr";
    const QString writeError = "XVal::setCountElements, pVal == nullptr";
    struct Case {
        const char* what;
        std::function<void(XVal&)> fill;
        std::uint32_t read;  // 0 with the ERROR line where there is no word
        bool hasWord;
        // The payload after writing 77: the word replaced, or the payload as it was.
        std::function<bool(const XVal&)> afterWrite;
    };
    const QList<Case> cases = {
        {"no payload", [](XVal&) {}, 0, false, [](const XVal& v) { return !v.hasPayload(); }},
        {"one byte", [](XVal& v) { v.setValMove(true); }, 0, false,
         [](const XVal& v) { return *v.as<bool>(); }},
        {"two bytes", [](XVal& v) { v.setValMove(std::int16_t(-2)); }, 0, false,
         [](const XVal& v) { return *v.as<std::int16_t>() == -2; }},
        {"uint32", [](XVal& v) { v.setValMove(std::uint32_t(5)); }, 5, true,
         [](const XVal& v) { return *v.as<std::uint32_t>() == 77; }},
        // Only the first word: the second coordinate stays.
        {"point", [](XVal& v) { v.setObject(QPoint(6, -9)); }, 6, true,
         [](const XVal& v) { return *v.as<QPoint>() == QPoint(77, -9); }},
        {"moved in",
         [](XVal& v) {
             XVal other;
             other.setValMove(std::uint32_t(8));
             v = std::move(other);
         },
         8, true, [](const XVal& v) { return *v.as<std::uint32_t>() == 77; }},
        // The start of an array object is its own bookkeeping, not its count.
        {"array",
         [](XVal& v) {
             XTreeArray array;
             std::int32_t* elements = array.createArray<std::int32_t>(3);
             for (int i = 0; i < 3; ++i) elements[i] = i + 1;
             v.setValMove(std::move(array));
             v.setCategory(vek::CAT_ARRAY);
         },
         0, false,
         [](const XVal& v) {
             const auto* array = v.as<XTreeArray>();
             const auto* elements = static_cast<const std::int32_t*>(array->getArray());
             return array->size() == 3 && array->isType("int32") && elements[0] == 1 &&
                    elements[2] == 3;
         }},
        // A text's first bytes point at its characters.
        {"text", [](XVal& v) { v.setValMove(QString("abcd")); }, 0, false,
         [](const XVal& v) { return *v.as<QString>() == "abcd"; }},
    };
    LogWatch log;
    for (const Case& c : cases) {
        XVal value;
        c.fill(value);
        Lines lines = log.run([&] { EXPECT_EQ(XValTestAccess::count(value), c.read) << c.what; });
        EXPECT_EQ(lines.count(ERR, readError), c.hasWord ? 0 : 1) << c.what << "\n" << lines.dump();
        lines = log.run([&] { XValTestAccess::setCount(value, 77); });
        EXPECT_EQ(lines.count(ERR, writeError), c.hasWord ? 0 : 1) << c.what << "\n"
                                                                   << lines.dump();
        EXPECT_TRUE(c.afterWrite(value)) << c.what;
        log.run([&] { EXPECT_EQ(XValTestAccess::count(value), c.hasWord ? 77u : 0u) << c.what; });
    }
}
