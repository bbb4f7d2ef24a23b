// The payloads of the 26 simple types: single values in the data stream's big-endian forms
// (every real as a double), arrays as raw element memory or element by element, and the text
// forms.
#include "vek/FormatHelpers.h"
#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/QtConversions.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/XDataStream.h"
#include "vek/XFunctionMapper.h"
#include "vek/XStringStream.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtEndian>

#include <cstring>
#include <type_traits>

namespace vek {

// The raw array form writes element memory as it is: these sizes are part of the file format.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "raw arrays of the binary form are little-endian");
// The loop in readTheElements that turns bytes into bools also relies on one byte per element.
static_assert(sizeof(bool) == 1);
static_assert(sizeof(float) == 4 && sizeof(double) == 8);
// The sizes rule out padding: a Vector3 is three floats of 4 bytes, 12 in all, so an array of them
// is one unbroken run of floats.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16);
static_assert(sizeof(Matrix2) == 16 && sizeof(Matrix3) == 36 && sizeof(Matrix4) == 64);
static_assert(sizeof(QPoint) == 8 && sizeof(QPointF) == 16);
static_assert(sizeof(QSize) == 8 && sizeof(QSizeF) == 16);
static_assert(sizeof(QRect) == 16 && sizeof(QRectF) == 32);
static_assert(sizeof(QMargins) == 16 && sizeof(QMarginsF) == 32);
// The F types of the toolkit are made of qreal. With a 4-byte qreal a raw QPointF would shrink
// from 16 to 8 bytes.
static_assert(sizeof(qreal) == 8, "toolkit reals are doubles");

namespace {

// A number as the framework's text stream writes it (reals: fixed, six decimals).
template <typename T>
QString textOf(const T& value) {
    QString result;
    XStringStream stream(result);
    stream << value;
    // Must come before the return, since text may still be waiting in the stream's buffer.
    stream.flush();
    return result;
}

// How one type goes into the stream. raw: arrays default to raw element memory of rawSize
// bytes per element; streamSize: the fewest bytes one element takes in the stream form.

// Integers and bool through a wire type of the same width.
template <typename T, typename Wire>
struct NumberCodec {
    // The members that each codec offers to the templates below. write and read serve single
    // values, writeElement and readElement serve arrays in stream form; for numbers the two pairs
    // do the same.
    static constexpr bool raw = true;
    static constexpr qint64 rawSize = sizeof(T);
    static constexpr qint64 streamSize = sizeof(Wire);
    // The cast to Wire picks the stream operator, so the width in the stream does not depend on
    // how the platform spells T.
    static void write(XDataStream& s, const T& v) { s << Wire(v); }
    static void read(XDataStream& s, T& v) {
        // Starts at zero, so v gets a defined content even if the stream has nothing left.
        Wire w{};
        s >> w;
        v = T(w);
    }
    static void writeElement(XDataStream& s, const T& v) { write(s, v); }
    static void readElement(XDataStream& s, T& v) { read(s, v); }
    static QString text(const T& v) {
        // bool is tested first because it counts as unsigned and would otherwise print as 1 or 0.
        // The others are widened to 64 bits, so a uint8 of 65 prints as the number and not as a
        // letter.
        if constexpr (std::is_same_v<T, bool>) {
            return v ? QStringLiteral("true") : QStringLiteral("false");
        } else if constexpr (std::is_signed_v<T>) {
            return textOf(qlonglong(v));
        } else {
            return textOf(qulonglong(v));
        }
    }
};

// Declared without a body, so using a type that has no specialisation fails at compile time
// instead of getting some default form.
template <typename T>
struct Codec;

template <>
struct Codec<bool> : NumberCodec<bool, bool> {};
template <>
struct Codec<std::uint8_t> : NumberCodec<std::uint8_t, quint8> {};
template <>
struct Codec<std::int16_t> : NumberCodec<std::int16_t, qint16> {};
template <>
struct Codec<std::uint16_t> : NumberCodec<std::uint16_t, quint16> {};
template <>
struct Codec<std::int32_t> : NumberCodec<std::int32_t, qint32> {};
template <>
struct Codec<std::uint32_t> : NumberCodec<std::uint32_t, quint32> {};
template <>
struct Codec<std::int64_t> : NumberCodec<std::int64_t, qint64> {};
template <>
struct Codec<std::uint64_t> : NumberCodec<std::uint64_t, quint64> {};

template <>
struct Codec<std::int8_t> : NumberCodec<std::int8_t, qint8> {
    // A single int8 is one raw byte; without it the value is 0 and the stream corrupt.
    static void read(XDataStream& s, std::int8_t& v) {
        // Array elements do not come this way: readElement in NumberCodec is bound to that
        // struct's own read, which this one hides but does not replace.
        char c = 0;
        if (s.readBigData(&c, 1) != 1) {
            logErrorF("xRead<char>");
            s.markCorrupt();
            c = 0;
        }
        v = std::int8_t(c);
    }
    // Shown as a character, so 65 gives A. The step through uchar maps negative values to 128 to
    // 255; -1 becomes character code 255.
    static QString text(const std::int8_t& v) { return QString(QChar(uchar(v))); }
};

// Reals: always a double in the stream.
template <typename T>
struct RealCodec {
    // For float the two sizes differ: ten floats take 40 bytes as raw memory and 80 in the stream
    // form.
    static constexpr bool raw = true;
    static constexpr qint64 rawSize = sizeof(T);
    static constexpr qint64 streamSize = 8;
    static void write(XDataStream& s, const T& v) { s << double(v); }
    static void read(XDataStream& s, T& v) {
        double d = 0.0;
        s >> d;
        // Every float has an exact double, so a float written by write comes back unchanged.
        v = T(d);
    }
    static void writeElement(XDataStream& s, const T& v) { write(s, v); }
    static void readElement(XDataStream& s, T& v) { read(s, v); }
    static QString text(const T& v) { return textOf(double(v)); }
};

template <>
struct Codec<float> : RealCodec<float> {};
template <>
struct Codec<double> : RealCodec<double> {};

// Vectors and matrices: N floats in storage order, each a double in the stream.
template <typename T, int N>
struct FloatsCodec {
    // memcpy is allowed only for trivially copyable types, and the size test makes sure that N
    // floats cover the whole object with no further member or padding.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == N * sizeof(float));
    static constexpr bool raw = true;
    static constexpr qint64 rawSize = sizeof(T);
    // A Matrix3 has nine floats: 36 bytes raw, 72 in the stream.
    static constexpr qint64 streamSize = 8 * N;
    static void write(XDataStream& s, const T& v) {
        // Copying to a local array gives access to the floats without treating the object's
        // address as a float pointer.
        float f[N];
        std::memcpy(f, &v, sizeof(f));
        for (float x : f) s << double(x);
    }
    static void read(XDataStream& s, T& v) {
        float f[N];
        for (float& x : f) {
            double d = 0.0;
            s >> d;
            x = float(d);
        }
        // v is replaced in one step after all N numbers have been taken from the stream.
        std::memcpy(&v, f, sizeof(f));
    }
    static void writeElement(XDataStream& s, const T& v) { write(s, v); }
    static void readElement(XDataStream& s, T& v) { read(s, v); }
};

template <>
struct Codec<Vector2> : FloatsCodec<Vector2, 2> {
    static QString text(const Vector2& v) { return v.toString(); }
};
template <>
struct Codec<Vector3> : FloatsCodec<Vector3, 3> {
    static QString text(const Vector3& v) { return v.toString(false); }
};
template <>
struct Codec<Vector4> : FloatsCodec<Vector4, 4> {
    static QString text(const Vector4& v) { return v.toString(); }
};
template <>
struct Codec<Matrix2> : FloatsCodec<Matrix2, 4> {
    static QString text(const Matrix2& m) { return m.toString(); }
};
template <>
struct Codec<Matrix3> : FloatsCodec<Matrix3, 9> {
    static QString text(const Matrix3& m) { return m.toString(); }
};
template <>
struct Codec<Matrix4> : FloatsCodec<Matrix4, 16> {
    static QString text(const Matrix4& m) { return m.toString(false); }
};

// The toolkit's geometry types in its own data-stream forms.
template <typename T, qint64 StreamSize>
struct GeometryCodec {
    // StreamSize is passed in because it belongs to the toolkit's format: a QRect is four 32-bit
    // integers, 16 bytes, and a QRectF four doubles, 32. The raw form may have the same size, but
    // its bytes are little-endian, so the two forms cannot be exchanged.
    static constexpr bool raw = true;
    static constexpr qint64 rawSize = sizeof(T);
    static constexpr qint64 streamSize = StreamSize;
    static void write(XDataStream& s, const T& v) { static_cast<QDataStream&>(s) << v; }
    static void read(XDataStream& s, T& v) { static_cast<QDataStream&>(s) >> v; }
    static void writeElement(XDataStream& s, const T& v) { write(s, v); }
    static void readElement(XDataStream& s, T& v) { read(s, v); }
};

template <>
struct Codec<QPoint> : GeometryCodec<QPoint, 8> {
    static QString text(const QPoint& v) { return qt::toString(v); }
};
template <>
struct Codec<QPointF> : GeometryCodec<QPointF, 16> {
    static QString text(const QPointF& v) { return qt::toString(v); }
};
template <>
struct Codec<QSize> : GeometryCodec<QSize, 8> {
    static QString text(const QSize& v) { return qt::toString(v); }
};
template <>
struct Codec<QSizeF> : GeometryCodec<QSizeF, 16> {
    static QString text(const QSizeF& v) { return qt::toString(v); }
};
template <>
struct Codec<QRect> : GeometryCodec<QRect, 16> {
    static QString text(const QRect& v) { return qt::toString(v); }
};
template <>
struct Codec<QRectF> : GeometryCodec<QRectF, 32> {
    static QString text(const QRectF& v) { return qt::toString(v); }
};
template <>
struct Codec<QMargins> : GeometryCodec<QMargins, 16> {
    static QString text(const QMargins& v) { return qt::toString(v); }
};
template <>
struct Codec<QMarginsF> : GeometryCodec<QMarginsF, 32> {
    static QString text(const QMarginsF& v) { return qt::toString(v); }
};

// A single string is a long UTF-8 string; array elements are toolkit strings.
template <>
struct Codec<QString> {
    // A QString holds a pointer to its characters, so its own memory says nothing in a file. raw
    // must stay false also because readTheElements divides by rawSize when it chooses the raw
    // form.
    static constexpr bool raw = false;
    static constexpr qint64 rawSize = 0;
    // A toolkit string starts with a 4-byte length, even when it is empty. This is a lower bound
    // only, as the characters come on top.
    static constexpr qint64 streamSize = 4;
    static void write(XDataStream& s, const QString& v) { s.write_UTF8_String(v); }
    static void read(XDataStream& s, QString& v) { v = s.readString(); }
    static void writeElement(XDataStream& s, const QString& v) {
        static_cast<QDataStream&>(s) << v;
    }
    static void readElement(XDataStream& s, QString& v) { static_cast<QDataStream&>(s) >> v; }
    static QString text(const QString& v) { return v; }
};

// Finds the T in the value and hands it to its codec. There is no result, so a value of another
// type shows only in the log and as a default T in the stream.
template <typename T>
void writeValue(XDataStream& stream, const XVal& value) {
    const T* payload = value.as<T>();
    if (payload == nullptr) {
        // Keep the stream readable: the frame announced a T.
        logErrorF("xWrite<$>, the value holds <$>, a default is written", xTypeName<T>(),
                  value.getType());
        Codec<T>::write(stream, T());
        return;
    }
    Codec<T>::write(stream, *payload);
}

// value receives a T even when the stream fails, so the caller has to look at the stream's status
// to learn whether it was really read.
template <typename T>
void readValue(XDataStream& stream, XVal& value) {
    T v{};
    Codec<T>::read(stream, v);
    value.setValMove(std::move(v));
}

// Writes the elements only, without type or count. False means that the elements are of another
// type or that the stream did not take all bytes.
template <typename T>
bool writeXArray(XDataStream& stream, const XTreeArray& array) {
    const T* elements = array.getArrayAs<T>();
    // An empty array may have no element memory. The count is then 0 and the write succeeds
    // without a byte; null with a size above 0 means that the elements are not of type T.
    const std::uint64_t count = elements != nullptr ? array.size() : 0;
    if (elements == nullptr && array.size() > 0) {
        logErrorF("writeXArray<$>, the array holds <$>", xTypeName<T>(), array.type());
        return false;
    }
    // The switch changes the layout, and nothing written here records which one was used.
    // readTheElements must therefore run with the same setting as the writer.
    if (!Codec<T>::raw || XDataStream::atomicConsiderByteOrder.load()) {
        for (std::uint64_t i = 0; i < count; ++i) Codec<T>::writeElement(stream, elements[i]);
        return stream.status() != QDataStream::WriteFailed;
    }
    // The size follows from the count: 1000 Vector3 elements are 12000 bytes. Any other number
    // returned by writeBigData counts as a failure.
    const qint64 bytes = qint64(count) * Codec<T>::rawSize;
    if (stream.writeBigData(elements, bytes) != bytes) {
        logErrorF("writeXArray problems writing $ bytes", format1000(bytes));
        return false;
    }
    return true;
}

// Used on success and on failure alike, so that value is marked as an array in both cases.
template <typename T>
void storeArray(XVal& value, XTreeArray&& array) {
    value.setValMove(std::move(array));
    value.setCategory(CAT_ARRAY);
}

// Reads count elements in the form chosen by the codec and the byte order switch. On each path
// value ends up holding an array of T; a failure is told by the false result and the corrupt mark
// on the stream.
template <typename T>
bool readTheElements(XDataStream& stream, XVal& value, std::uint64_t count) {
    const bool raw = Codec<T>::raw && !XDataStream::atomicConsiderByteOrder.load();
    const qint64 perElement = raw ? Codec<T>::rawSize : Codec<T>::streamSize;
    const qint64 remaining = stream.bytesRemaining();
    XTreeArray array;
    // With 100 bytes left, floats may number 25 in raw form (100 / 4) but 12 in stream form (100 /
    // 8). For strings this catches only counts that are impossible even for empty ones; longer
    // texts running out of data are found after the loop.
    if (count > std::uint64_t(remaining / perElement)) {
        // A damaged count: nothing is allocated for it.
        logErrorF("readTheElements<$>, $ elements need more than the $ bytes left", xTypeName<T>(),
                  count, remaining);
        stream.markCorrupt();
        // Creates no elements but still gives the array its element type.
        array.createArray<T>(0);
        storeArray<T>(value, std::move(array));
        return false;
    }
    T* elements = array.createArray<T>(count);
    bool ok = true;
    if (!raw) {
        for (std::uint64_t i = 0; i < count; ++i) Codec<T>::readElement(stream, elements[i]);
        // One test after the loop is enough, because a data stream keeps its first error until the
        // status is reset.
        if (stream.status() != QDataStream::Ok) {
            logErrorF("readTheElements<$>, stream ended within $ elements", xTypeName<T>(), count);
            ok = false;
        }
    } else {
        // Cannot overflow: the check above has shown that count times rawSize fits into the bytes
        // left.
        const qint64 expected = qint64(count) * Codec<T>::rawSize;
        const qint64 r = stream.readBigData(elements, expected);
        // -1 is an error of the read itself, while any other difference means that fewer bytes
        // arrived than the count calls for. The two are logged apart.
        if (r == -1) {
            logErrorF("readTheElements<$>, r == -1", xTypeName<T>());
            ok = false;
        } else if (r != expected) {
            logErrorF("readTheElements<$>, r != sz, $ != $", xTypeName<T>(), format1000(r),
                      format1000(expected));
            ok = false;
        }
        if constexpr (std::is_same_v<T, bool>) {
            // Any byte other than 0 and 1 would not be a bool.
            auto* bytes = reinterpret_cast<unsigned char*>(elements);
            // A byte of 7 becomes 1. The loop also runs after a failed read, since the array is
            // stored in value either way.
            for (std::uint64_t i = 0; i < count; ++i) bytes[i] = bytes[i] != 0 ? 1 : 0;
        }
    }
    if (!ok) stream.markCorrupt();
    storeArray<T>(value, std::move(array));
    return ok;
}

// A value that holds no T gives an empty string, without a line in the log.
template <typename T>
QString valueText(const XVal& value) {
    const T* payload = value.as<T>();
    return payload != nullptr ? Codec<T>::text(*payload) : QString();
}

}  // namespace

// Defines the five functions of one type by forwarding each to its template above. The definitions
// carry no template<>, so XValueFunctions<Type> must already be declared as an explicit
// specialisation.
#define VEK_DEFINE_VALUE_FUNCTIONS(Type)                                                         \
    void XValueFunctions<Type>::write(XDataStream& s, const XVal& v) { writeValue<Type>(s, v); } \
    void XValueFunctions<Type>::read(XDataStream& s, XVal& v) { readValue<Type>(s, v); }         \
    bool XValueFunctions<Type>::writeArray(XDataStream& s, const XTreeArray& a) {                \
        return writeXArray<Type>(s, a);                                                          \
    }                                                                                            \
    bool XValueFunctions<Type>::readArray(XDataStream& s, XVal& v, std::uint64_t n) {            \
        return readTheElements<Type>(s, v, n);                                                   \
    }                                                                                            \
    QString XValueFunctions<Type>::toString(const XVal& v) { return valueText<Type>(v); }

// One line for each simple type. A further type needs its Codec above as well, since the templates
// take sizes, stream form and text from there.
VEK_DEFINE_VALUE_FUNCTIONS(bool)
VEK_DEFINE_VALUE_FUNCTIONS(std::int8_t)
VEK_DEFINE_VALUE_FUNCTIONS(std::uint8_t)
VEK_DEFINE_VALUE_FUNCTIONS(std::int16_t)
VEK_DEFINE_VALUE_FUNCTIONS(std::uint16_t)
VEK_DEFINE_VALUE_FUNCTIONS(std::int32_t)
VEK_DEFINE_VALUE_FUNCTIONS(std::uint32_t)
VEK_DEFINE_VALUE_FUNCTIONS(std::int64_t)
VEK_DEFINE_VALUE_FUNCTIONS(std::uint64_t)
VEK_DEFINE_VALUE_FUNCTIONS(float)
VEK_DEFINE_VALUE_FUNCTIONS(double)
VEK_DEFINE_VALUE_FUNCTIONS(Vector2)
VEK_DEFINE_VALUE_FUNCTIONS(Vector3)
VEK_DEFINE_VALUE_FUNCTIONS(Vector4)
VEK_DEFINE_VALUE_FUNCTIONS(Matrix2)
VEK_DEFINE_VALUE_FUNCTIONS(Matrix3)
VEK_DEFINE_VALUE_FUNCTIONS(Matrix4)
VEK_DEFINE_VALUE_FUNCTIONS(QString)
VEK_DEFINE_VALUE_FUNCTIONS(QPoint)
VEK_DEFINE_VALUE_FUNCTIONS(QPointF)
VEK_DEFINE_VALUE_FUNCTIONS(QSize)
VEK_DEFINE_VALUE_FUNCTIONS(QSizeF)
VEK_DEFINE_VALUE_FUNCTIONS(QRect)
VEK_DEFINE_VALUE_FUNCTIONS(QRectF)
VEK_DEFINE_VALUE_FUNCTIONS(QMargins)
VEK_DEFINE_VALUE_FUNCTIONS(QMarginsF)

#undef VEK_DEFINE_VALUE_FUNCTIONS

}  // namespace vek
