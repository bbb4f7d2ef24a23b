// The value's private count word: the first 32-bit word of a payload of plain bytes, and an
// ERROR for every payload that has none.
#include "XTreeTestLog.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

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
    const QString none = "pVal == nullptr";
    const QString object = "payload of type '%1' is no plain bytes";
    const QString small = "payload of type '%1' has %2 bytes, less than a 32-bit count";
    struct Case {
        const char* what;
        std::function<void(XVal&)> fill;
        std::uint32_t read;  // 0 with the ERROR line where there is no word
        bool hasWord;
        QString cause;  // the ERROR line's cause where there is no word
        // The payload after writing 77: the word replaced, or the payload as it was.
        std::function<bool(const XVal&)> afterWrite;
    };
    const QList<Case> cases = {
        {"no payload", [](XVal&) {}, 0, false, none, [](const XVal& v) { return !v.hasPayload(); }},
        {"one byte", [](XVal& v) { v.setValMove(true); }, 0, false,
         small.arg(vek::xTypeName<bool>()).arg(1), [](const XVal& v) { return *v.as<bool>(); }},
        {"two bytes", [](XVal& v) { v.setValMove(std::int16_t(-2)); }, 0, false,
         small.arg(vek::xTypeName<std::int16_t>()).arg(2),
         [](const XVal& v) { return *v.as<std::int16_t>() == -2; }},
        {"uint32",
         [](XVal& v) { v.setValMove(std::uint32_t(5)); },
         5,
         true,
         {},
         [](const XVal& v) { return *v.as<std::uint32_t>() == 77; }},
        // Only the first word: the second coordinate stays.
        {"point",
         [](XVal& v) { v.setObject(QPoint(6, -9)); },
         6,
         true,
         {},
         [](const XVal& v) { return *v.as<QPoint>() == QPoint(77, -9); }},
        {"moved in",
         [](XVal& v) {
             XVal other;
             other.setValMove(std::uint32_t(8));
             v = std::move(other);
         },
         8,
         true,
         {},
         [](const XVal& v) { return *v.as<std::uint32_t>() == 77; }},
        // The start of an array object is its own bookkeeping, not its count.
        {"array",
         [](XVal& v) {
             XTreeArray array;
             std::int32_t* elements = array.createArray<std::int32_t>(3);
             for (int i = 0; i < 3; ++i) elements[i] = i + 1;
             v.setValMove(std::move(array));
             v.setCategory(vek::CAT_ARRAY);
         },
         0, false, object.arg(vek::xTypeName<XTreeArray>()),
         [](const XVal& v) {
             const auto* array = v.as<XTreeArray>();
             const auto* elements = static_cast<const std::int32_t*>(array->getArray());
             return array->size() == 3 && array->isType("int32") && elements[0] == 1 &&
                    elements[2] == 3;
         }},
        // A text's first bytes point at its characters.
        {"text", [](XVal& v) { v.setValMove(QString("abcd")); }, 0, false,
         object.arg(vek::xTypeName<QString>()),
         [](const XVal& v) { return *v.as<QString>() == "abcd"; }},
    };
    LogWatch log;
    for (const Case& c : cases) {
        XVal value;
        c.fill(value);
        // Each cause its own line, under the function's name; a word logs nothing.
        const QStringList read =
            c.hasWord ? QStringList() : QStringList{"XVal::countElements, " + c.cause};
        const QStringList written =
            c.hasWord ? QStringList() : QStringList{"XVal::setCountElements, " + c.cause};
        Lines lines = log.run([&] { EXPECT_EQ(XValTestAccess::count(value), c.read) << c.what; });
        EXPECT_EQ(lines.texts(), read) << c.what;
        EXPECT_TRUE(c.hasWord || lines.has(ERR, read.value(0))) << c.what;
        lines = log.run([&] { XValTestAccess::setCount(value, 77); });
        EXPECT_EQ(lines.texts(), written) << c.what;
        EXPECT_TRUE(c.hasWord || lines.has(ERR, written.value(0))) << c.what;
        EXPECT_TRUE(c.afterWrite(value)) << c.what;
        log.run([&] { EXPECT_EQ(XValTestAccess::count(value), c.hasWord ? 77u : 0u) << c.what; });
    }
}
