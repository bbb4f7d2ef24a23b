// The per-type value functions of the 26 simple types: payload bytes, array forms, text
// forms, round trips and damaged input.
#include "Locale.h"
#include "XStreamDevices.h"
#include "XTreeTestLog.h"
#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/XDataStream.h"
#include "vek/XFunctionMapper.h"
#include "vek/XMem.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

using namespace xtreetest;
using vek::XDataStream;
using vek::XFunctionMapper;
using vek::XTreeArray;
using vek::XVal;

namespace {

// Exercises the five function tables of XFunctionMapper, looked up by type name: write and read
// for single values, the same for arrays, and conversion to text. The helpers wrap C++ values, run
// a table function on an in-memory stream and return the bytes. Typed tests send samples of each
// simple type there and back, the golden bytes fix the format itself, and the remaining tests feed
// short devices, false counts and random bytes. Array bytes depend on a static flag in
// XDataStream, so writer and reader must run with the same setting.
QByteArray hexBytes(const char* text) { return QByteArray::fromHex(text); }

// One mapper shared by the tests, filled on first use by the lambda, which the static runs only
// once, as registering a type twice is an error. It is never deleted and so stays usable until the
// process ends.
const XFunctionMapper& mapper() {
    static XFunctionMapper* m = [] {
        auto* created = new XFunctionMapper;
        created->addStandardFunctions();
        return created;
    }();
    return *m;
}

// Holds the global byte order flag for one scope. The destructor stores false rather than the
// earlier value, so scopes must not nest: the end of the inner one would turn the flag off for the
// outer one too.
class ByteOrderMode {
public:
    explicit ByteOrderMode(bool on) { XDataStream::atomicConsiderByteOrder.store(on); }
    ~ByteOrderMode() { XDataStream::atomicConsiderByteOrder.store(false); }
};

template <typename T>
XVal valueOf(const T& v) {
    XVal value;
    value.setObject(v);
    return value;
}

// Looks the function up by the name xTypeName gives for T. Qt's value() answers an unknown key
// with a default-constructed function, so T has to be registered.
template <typename T>
QByteArray writeSingle(const T& v) {
    QByteArray bytes;
    XDataStream stream(&bytes, QIODevice::WriteOnly, nullptr);
    mapper().writeFunctions.value(vek::xTypeName<T>())(stream, valueOf(v));
    return bytes;
}

// Elements are assigned one by one, because a QString cannot be copied as raw memory and a vector
// of bool has no contiguous bools to copy from.
template <typename T>
XTreeArray arrayOf(const std::vector<T>& values) {
    XTreeArray array;
    T* elements = array.createArray<T>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) elements[i] = values[i];
    return array;
}

// The guard comes first so that the flag is set while the array function runs. The element count
// is not part of the returned bytes; a reader must be given it separately.
template <typename T>
QByteArray writeArray(const std::vector<T>& values, bool considerByteOrder) {
    ByteOrderMode mode(considerByteOrder);
    QByteArray bytes;
    XDataStream stream(&bytes, QIODevice::WriteOnly, nullptr);
    EXPECT_TRUE(mapper().writeArrayFunctions.value(vek::xTypeName<T>())(stream, arrayOf(values)));
    return bytes;
}

template <typename T>
bool same(const T& a, const T& b) {
    // memcmp needs no comparison operator and tells 0.0 from -0.0. QString is not trivially
    // copyable, and equal texts may differ in memory, so it takes the == branch, as do the plain
    // numbers.
    if constexpr (std::is_class_v<T> && std::is_trivially_copyable_v<T>) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;  // vectors and matrices, bit for bit
    } else {
        return a == b;
    }
}

// Declared without a body, so a listed type that has no specialisation fails to link. The
// specialisations can leave out the type argument, as it is deduced from the return type.
template <typename T>
std::vector<T> samples();
template <>
std::vector<bool> samples() {
    return {true, false};
}
template <>
std::vector<std::int8_t> samples() {
    return {-1, 127, -128, 0};
}
template <>
std::vector<std::uint8_t> samples() {
    return {0, 255, 7};
}
template <>
std::vector<std::int16_t> samples() {
    return {-32768, 1234};
}
template <>
std::vector<std::uint16_t> samples() {
    return {65535, 1};
}
template <>
std::vector<std::int32_t> samples() {
    return {std::numeric_limits<std::int32_t>::min(), 7};
}
template <>
std::vector<std::uint32_t> samples() {
    return {0xFFFFFFFFu, 2};
}
template <>
std::vector<std::int64_t> samples() {
    return {std::numeric_limits<std::int64_t>::min(), -2};
}
template <>
std::vector<std::uint64_t> samples() {
    return {std::numeric_limits<std::uint64_t>::max(), 3};
}
template <>
std::vector<float> samples() {
    // A single float travels as a double. Each of these converts to double exactly, so even 0.1f
    // and 1e-30f must come back unchanged.
    return {0.1f, -3.5f, 1e-30f};
}
template <>
std::vector<double> samples() {
    return {0.1, 1e300, -0.0};
}
template <>
std::vector<vek::Vector2> samples() {
    return {{1.5f, -2.0f}, {0.1f, 3e7f}};
}
template <>
std::vector<vek::Vector3> samples() {
    return {{1.5f, -2.0f, 0.25f}, {}};
}
template <>
std::vector<vek::Vector4> samples() {
    return {{1.5f, -2.0f, 0.25f, 9.0f}, {}};
}
template <>
std::vector<vek::Matrix2> samples() {
    return {{1.0f, 2.5f, -3.0f, 4.0f}, {}};
}
template <>
std::vector<vek::Matrix3> samples() {
    return {{1, 2, 3, 4, 5, 6, 7, 8, 9.5f}, {}};
}
template <>
std::vector<vek::Matrix4> samples() {
    return {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16.5f}, vek::Matrix4(false)};
}
template <>
std::vector<QPoint> samples() {
    return {{-3, 4}, {}};
}
template <>
std::vector<QPointF> samples() {
    return {{0.5, -1.25}, {}};
}
template <>
std::vector<QSize> samples() {
    // A default QSize is invalid, -1 by -1, so negative sizes are covered too.
    return {{640, 480}, {}};
}
template <>
std::vector<QSizeF> samples() {
    return {{6.5, 4.75}, {}};
}
template <>
std::vector<QRect> samples() {
    // A default QRect has right and bottom at -1, so the second sample puts negative numbers into
    // the payload.
    return {{10, 20, 30, 40}, {}};
}
template <>
std::vector<QRectF> samples() {
    return {{0.5, 1.0, 2.0, 3.0}, {}};
}
template <>
std::vector<QMargins> samples() {
    return {{1, 2, 3, 4}, {}};
}
template <>
std::vector<QMarginsF> samples() {
    return {{1.5, 2, 3, 4}, {}};
}
template <>
std::vector<QString> samples() {
    return {QString::fromUtf8("\xC3\xA4\xE2\x82\xAC line\nnext"), "", "x"};
}

// Empty fixture: typed tests need a class template, and each of them runs once for each of the 26
// types listed below.
template <typename T>
class SimpleType : public testing::Test {};

using SimpleTypes =
    testing::Types<bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                   std::uint32_t, std::int64_t, std::uint64_t, float, double, vek::Vector2,
                   vek::Vector3, vek::Vector4, vek::Matrix2, vek::Matrix3, vek::Matrix4, QPoint,
                   QPointF, QSize, QSizeF, QRect, QRectF, QMargins, QMarginsF, QString>;

}  // namespace

TYPED_TEST_SUITE(SimpleType, SimpleTypes);

TYPED_TEST(SimpleType, RoundTripSingle) {
    using T = TypeParam;
    const QString name = vek::xTypeName<T>();
    // Fatal, because looking up a missing name would give an empty function that the loop then
    // calls.
    ASSERT_TRUE(mapper().hasType(name));
    // For bool the vector yields proxies; the const reference then binds to a temporary bool that
    // lasts for the iteration.
    for (const T& sample : samples<T>()) {
        const QByteArray bytes = writeSingle(sample);
        XDataStream reader(bytes, nullptr);
        XVal back;
        mapper().readFunctions.value(name)(reader, back);
        EXPECT_EQ(reader.status(), QDataStream::Ok);
        EXPECT_TRUE(reader.atEnd()) << "the whole payload is read";
        EXPECT_EQ(back.getType(), name);
        ASSERT_NE(back.as<T>(), nullptr);
        EXPECT_TRUE(same(*back.as<T>(), sample)) << bytes.toHex().toStdString();
    }
}

TYPED_TEST(SimpleType, RoundTripArrayInBothForms) {
    using T = TypeParam;
    const QString name = vek::xTypeName<T>();
    const std::vector<T> values = samples<T>();
    for (const bool considerByteOrder : {false, true}) {
        SCOPED_TRACE(considerByteOrder ? "element by element" : "raw");
        // This must come before the guard on the next line: writeArray has its own guard, whose
        // destructor sets the flag back to false.
        const QByteArray bytes = writeArray(values, considerByteOrder);
        ByteOrderMode mode(considerByteOrder);
        XDataStream reader(bytes, nullptr);
        XVal back;
        EXPECT_TRUE(mapper().readArrayFunctions.value(name)(reader, back, values.size()));
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(back.getType(), "XTreeArray");
        EXPECT_EQ(back.getCategory(), vek::CAT_ARRAY);
        const XTreeArray* array = back.as<XTreeArray>();
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->type(), name);
        EXPECT_TRUE(array->isCategorySimple());
        ASSERT_EQ(array->size(), values.size());
        const T* elements = array->getArrayAs<T>();
        ASSERT_NE(elements, nullptr);
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_TRUE(same(elements[i], values[i])) << "element " << i;
        }
    }
    // An empty array writes nothing and reads back empty.
    EXPECT_TRUE(writeArray(std::vector<T>(), false).isEmpty());
}

TEST(XFunctionMapper, GoldenBytes) {
    const QString null;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* expected;
    };
    // A single float is widened, so 0.1f gives 3FB99999A0000000, not the 3FB999999999999A of the
    // double 0.1. QRect(10, 20, 30, 40) has right 10 + 30 - 1 = 39 = 0x27 and bottom 20 + 40 - 1 =
    // 59 = 0x3B. Raw arrays hold memory as it is, so 1.0f, 0x3F800000, appears as 0000803F; these
    // rows presume a little-endian machine. QString elements use Qt's own form in both modes: a
    // four-byte length in bytes, then UTF-16, or FFFFFFFF for null.
    const Case cases[] = {
        {"float 0.1 as the nearest double of the single", writeSingle(0.1f), "3FB99999A0000000"},
        {"double 1.5", writeSingle(1.5), "3FF8000000000000"},
        {"int8 -1", writeSingle(std::int8_t(-1)), "FF"},
        {"bool", writeSingle(true), "01"},
        {"uint16", writeSingle(std::uint16_t(0x1234)), "1234"},
        {"int64 -2", writeSingle(std::int64_t(-2)), "FFFFFFFFFFFFFFFE"},
        {"QRect as left, top, right, bottom", writeSingle(QRect(10, 20, 30, 40)),
         "0000000A 00000014 00000027 0000003B"},
        {"QPointF", writeSingle(QPointF(1.0, 2.0)), "3FF0000000000000 4000000000000000"},
        {"Vector2 as doubles", writeSingle(vek::Vector2(1.0f, 2.0f)),
         "3FF0000000000000 4000000000000000"},
        {"QString single as a long string", writeSingle(QString("ab")), "0000000000000002 6162"},
        {"int32 array raw", writeArray<std::int32_t>({1, 2}, false), "01000000 02000000"},
        {"int32 array element by element", writeArray<std::int32_t>({1, 2}, true),
         "00000001 00000002"},
        {"float array raw, singles", writeArray<float>({1.0f}, false), "0000803F"},
        {"float array element by element, doubles", writeArray<float>({1.0f}, true),
         "3FF0000000000000"},
        {"Vector2 array raw", writeArray<vek::Vector2>({{1.0f, 2.0f}}, false), "0000803F 00000040"},
        {"QRect array raw", writeArray<QRect>({QRect(10, 20, 30, 40)}, false),
         "0A000000 14000000 27000000 3B000000"},
        {"QString array raw", writeArray<QString>({"a", null}, false), "00000002 0061 FFFFFFFF"},
        {"QString array element by element", writeArray<QString>({"a", null}, true),
         "00000002 0061 FFFFFFFF"},
        {"empty QString element", writeArray<QString>({""}, false), "00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bytes.toHex().toStdString(), hexBytes(c.expected).toHex().toStdString());
    }

    // The float comes back as the same float; the null string element stays null.
    XDataStream floatReader(hexBytes("3FB99999A0000000"), nullptr);
    XVal f;
    mapper().readFunctions.value("float")(floatReader, f);
    // Exact equality is right here: the double was widened from the float and narrows back to it.
    EXPECT_EQ(*f.as<float>(), 0.1f);
    XDataStream stringReader(hexBytes("00000002 0061 FFFFFFFF 00000000"), nullptr);
    XVal strings;
    ASSERT_TRUE(mapper().readArrayFunctions.value("QString")(stringReader, strings, 3));
    const QString* texts = strings.as<XTreeArray>()->getArrayAs<QString>();
    EXPECT_EQ(texts[0], "a");
    // Array elements keep null apart from empty, FFFFFFFF against 00000000, whereas the single
    // string form writes length 0 for both.
    EXPECT_TRUE(texts[1].isNull());
    EXPECT_TRUE(texts[2].isEmpty());
    EXPECT_FALSE(texts[2].isNull());
}

TEST(XFunctionMapper, TextForms) {
    struct Case {
        const char* what;
        XVal value;
        QString expected;
    };
    // int8 counts as a character, so -1 is the byte FF and becomes U+00FF, not a number. QRect
    // shows width and height, 30 and 40, although its bytes hold right and bottom, 39 and 59. Real
    // numbers have six decimals and no exponent, so 1e20 is written out in full.
    Case cases[] = {
        {"bool", valueOf(true), "true"},
        {"int8 as a Latin-1 character", valueOf(std::int8_t(-1)), QString(QChar(0xFF))},
        {"int8 A", valueOf(std::int8_t(65)), "A"},
        {"uint8", valueOf(std::uint8_t(200)), "200"},
        {"int16", valueOf(std::int16_t(-5)), "-5"},
        {"uint32", valueOf(std::uint32_t(4294967295u)), "4294967295"},
        {"int64", valueOf(std::int64_t(-9000000000)), "-9000000000"},
        {"uint64", valueOf(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {"float", valueOf(0.1f), "0.100000"},
        {"double", valueOf(1e20), "100000000000000000000.000000"},
        {"QPoint", valueOf(QPoint(-3, 4)), "-3,4"},
        {"QPointF", valueOf(QPointF(0.5, -1.25)), "0.500000,-1.250000"},
        {"QSize", valueOf(QSize(640, 480)), "640,480"},
        {"QRect as x, y, width, height", valueOf(QRect(10, 20, 30, 40)), "10,20,30,40"},
        {"QRectF", valueOf(QRectF(0.5, 1, 2, 3)), "0.500000,1.000000,2.000000,3.000000"},
        {"QMargins", valueOf(QMargins(1, 2, 3, 4)), "1,2,3,4"},
        {"QString", valueOf(QString("text")), "text"},
        {"Vector3 short form", valueOf(vek::Vector3(1, 2, 3)),
         vek::Vector3(1, 2, 3).toString(false)},
        {"Matrix4 short form", valueOf(vek::Matrix4()), vek::Matrix4().toString(false)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mapper().toStringFunctions.value(c.value.getType())(c.value), c.expected);
    }
    // A value whose payload is not of the type gives an empty text.
    const XVal empty;
    // Calls the int32 function directly, since an empty value has no type name that would lead to
    // it.
    EXPECT_TRUE(mapper().toStringFunctions.value("int32")(empty).isEmpty());
}

TEST(XFunctionMapper, TextFormsIgnoreTheUsersLocale) {
    // Two settings could bring in a decimal comma, the C library's locale and Qt's default locale,
    // so both are switched.
    if (!vektest::setDecimalCommaLocale()) GTEST_SKIP() << "no decimal-comma locale available";
    QLocale::setDefault(QLocale(QLocale::German));
    const QString real = mapper().toStringFunctions.value("double")(valueOf(1234.5));
    const QString rect = mapper().toStringFunctions.value("QRectF")(valueOf(QRectF(0.5, 1, 2, 3)));
    // Both settings belong to the whole process and are reset before the checks, so later tests do
    // not inherit them.
    QLocale::setDefault(QLocale::c());
    vektest::resetLocale();
    EXPECT_EQ(real, "1234.500000");
    // Commas separate the fields here, so a decimal comma would turn four numbers into eight
    // parts.
    EXPECT_EQ(rect, "0.500000,1.000000,2.000000,3.000000");
}

TEST(XFunctionMapper, RegistrationOnceOnly) {
    LogWatch log;
    XFunctionMapper local;
    local.addStandardFunctions();
    EXPECT_EQ(local.writeFunctions.size(), 26);
    // Sorted copies make the comparison independent of the order in which keys() lists the names.
    auto sorted = [](QStringList keys) {
        keys.sort();
        return keys;
    };
    const QStringList names = sorted(local.writeFunctions.keys());
    EXPECT_EQ(sorted(local.readFunctions.keys()), names);
    EXPECT_EQ(sorted(local.writeArrayFunctions.keys()), names);
    EXPECT_EQ(sorted(local.readArrayFunctions.keys()), names);
    EXPECT_EQ(sorted(local.toStringFunctions.keys()), names);
    for (const char* name : {"XTree", "XLink", "XTreeArray", "int"})
        EXPECT_FALSE(local.hasType(name));

    // Vector3 is already there from addStandardFunctions. The second call must log one error and
    // leave the number of entries as it was.
    const Lines lines = log.run([&] { local.addFunction<vek::Vector3>(); });
    EXPECT_EQ(lines.texts(),
              QStringList{"XFunctionMapper::addFunction, function <Vector3> already present"});
    EXPECT_EQ(lines.all[0].level, ERR);
    EXPECT_EQ(local.writeFunctions.size(), 26);
    EXPECT_TRUE(local.toStringFunctions.value("Vector3"));
}

TEST(XFunctionMapper, ArrayThatEndsEarly) {
    LogWatch log;
    const QByteArray full = writeArray<vek::Vector3>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, false);
    ASSERT_EQ(full.size(), 36);
    // The medium claims 36 bytes but delivers only 20.
    xtreetest::LimitedBuffer device;
    device.setData(full);
    device.readLimit = 20;
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    XDataStream reader(&device, nullptr);
    XVal value;
    bool ok = true;
    // The claimed 36 bytes, three vectors of 12, satisfy the check on the count, so the shortage
    // shows only during the read itself.
    const Lines lines =
        log.run([&] { ok = mapper().readArrayFunctions.value("Vector3")(reader, value, 3); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(lines.has(ERR, "readTheElements<Vector3>, r != sz, 20 != 36")) << lines.dump();
    EXPECT_EQ(reader.status(), QDataStream::ReadCorruptData);
    const XTreeArray* array = value.as<XTreeArray>();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 3u);
    const vek::Vector3* v = array->getArrayAs<vek::Vector3>();
    // 20 bytes are the 12 of the first vector and 8 of the second; nothing of the third arrives.
    EXPECT_TRUE(same(v[0], vek::Vector3(1, 2, 3)));
    EXPECT_TRUE(same(v[2], vek::Vector3())) << "missing elements stay zero vectors";
}

TEST(XFunctionMapper, DamagedCountsAreRefused) {
    LogWatch log;
    struct Case {
        const char* type;
        std::uint64_t count;
        bool considerByteOrder;
    };
    // Each count needs more than the 8 bytes supplied below: 2^60 int32 would be 2^62 bytes. For
    // the largest count, 8 * (2^64 - 1) does not fit 64 bits and wraps to 2^64 - 8, which is -8
    // when taken as signed, so a plain product could look small enough.
    const Case cases[] = {
        {"int32", std::uint64_t(1) << 60, false},
        {"int32", 3, false},    // 12 bytes over 8
        {"QString", 3, false},  // at least 4 bytes per element
        {"Matrix4", 1, true},   // 128 bytes element by element
        {"uint64", std::numeric_limits<std::uint64_t>::max(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.count));
        ByteOrderMode mode(c.considerByteOrder);
        XDataStream reader(hexBytes("0000000100000002"), nullptr);
        XVal value;
        bool ok = true;
        const Lines lines = log.run(
            [&] { ok = mapper().readArrayFunctions.value(c.type)(reader, value, c.count); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(reader.status(), QDataStream::ReadCorruptData);
        EXPECT_EQ(lines.count("elements need more than the 8 bytes left"), 1) << lines.dump();
        // A refused read still leaves a value behind: an empty array that knows its element type.
        ASSERT_NE(value.as<XTreeArray>(), nullptr);
        EXPECT_EQ(value.as<XTreeArray>()->size(), 0u);
        EXPECT_EQ(value.as<XTreeArray>()->type(), c.type);
    }
}

TEST(XFunctionMapper, MissingInt8ByteAndOddBoolBytes) {
    LogWatch log;
    XDataStream empty(QByteArray(), nullptr);
    XVal byte;
    // A missing byte is an error with a defined result: the value is still an int8 and holds 0.
    const Lines lines = log.run([&] { mapper().readFunctions.value("int8")(empty, byte); });
    EXPECT_TRUE(lines.has(ERR, "xRead<char>")) << lines.dump();
    ASSERT_NE(byte.as<std::int8_t>(), nullptr);
    EXPECT_EQ(*byte.as<std::int8_t>(), 0);
    EXPECT_EQ(empty.status(), QDataStream::ReadCorruptData);

    // Raw bool bytes other than 0 and 1 become true, never an invalid bool.
    XDataStream flags(hexBytes("00 01 02 FF"), nullptr);
    XVal value;
    // A bool object holding the byte 2 or FF is undefined behaviour in C++, so these bytes cannot
    // go straight into the array but have to be mapped to true.
    ASSERT_TRUE(mapper().readArrayFunctions.value("bool")(flags, value, 4));
    const bool* b = value.as<XTreeArray>()->getArrayAs<bool>();
    EXPECT_FALSE(b[0]);
    EXPECT_TRUE(b[1]);
    EXPECT_TRUE(b[2]);
    EXPECT_TRUE(b[3]);
}

TEST(XFunctionMapper, FailedRawWriteAnswersFalse) {
    LogWatch log;
    xtreetest::LimitedBuffer full;
    full.writeLimit = 0;
    full.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    XDataStream stream(&full, nullptr);
    // 1000 elements of four bytes are the 4000 bytes that the log line shows with a thousands
    // point.
    const XTreeArray array = arrayOf<std::int32_t>(std::vector<std::int32_t>(1000, 5));
    bool ok = true;
    const Lines lines =
        log.run([&] { ok = mapper().writeArrayFunctions.value("int32")(stream, array); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(lines.has(ERR, "writeXArray problems writing 4.000 bytes")) << lines.dump();

    // An array of another element type is not written as int32.
    QByteArray bytes;
    XDataStream other(&bytes, QIODevice::WriteOnly, nullptr);
    EXPECT_FALSE(mapper().writeArrayFunctions.value("int32")(other, arrayOf<double>({1.0})));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(XFunctionMapper, RandomBytesNeverCrashTheReaders) {
    // Seeded, so a failure repeats. Counts come from the bytes themselves, as from a damaged
    // file.
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, the lowest one after two
        // steps, so they are shifted out.
        return state >> 8;
    };
    const QStringList names = mapper().readFunctions.keys();
    for (int round = 0; round < 300; ++round) {
        // 0 to 47 bytes, so the input can be empty or shorter than an eight-byte count.
        QByteArray bytes(int(next() % 48), '\0');
        for (char& b : bytes) b = char(next());
        for (const QString& name : names) {
            for (const bool considerByteOrder : {false, true}) {
                ByteOrderMode mode(considerByteOrder);
                XDataStream single(bytes, nullptr);
                XVal value;
                mapper().readFunctions.value(name)(single, value);
                EXPECT_EQ(value.getType(), name);

                XDataStream array(bytes, nullptr);
                // The count comes from the same stream, so the elements start after it. A negative
                // count turns into a huge unsigned one, which the reader has to refuse.
                const std::uint64_t count = std::uint64_t(array.readCount());
                XVal elements;
                mapper().readArrayFunctions.value(name)(array, elements, count);
                ASSERT_NE(elements.as<XTreeArray>(), nullptr);
                // The smallest elements, bool and int8, take one byte each, so an accepted count
                // cannot exceed the input's size. A larger array would mean that memory was
                // allotted on the word of a damaged count.
                EXPECT_LE(elements.as<XTreeArray>()->size(), std::uint64_t(bytes.size()));
            }
        }
        XDataStream strings(bytes, nullptr);
        strings.readString();
        strings.readShortString();
        // The length comes from the random bytes too, and the earlier reads may already have
        // failed; all that is asked is that the calls return.
        strings.readBigData(strings.readCount());
    }
}
