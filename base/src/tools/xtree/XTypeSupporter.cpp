/*
 * Writes typed values to a binary stream, reads them back and turns them into text. A value goes
 * first to the function that the shared mapper holds for its type name; trees, links and arrays
 * without such a function are handled here. The type name of the value itself is not written, so
 * the caller of readVal must already know it. An array is framed as element type, count and body,
 * and readVal takes these in the same order before readArray chooses a reader for the body. The
 * mapper is shared by all supporters, while types_ holds the names that arrayAsString accepts.
 */
#include "vek/XTypeSupporter.h"

#include "vek/ArrayTools.h"
#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/XDataStream.h"
#include "vek/XFunctionMapper.h"
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>

#include <mutex>

namespace vek {

namespace {

// Guards the filling of the shared mapper: however many supporters are default-constructed, even
// from several threads, addStandardFunctions completes once, and each of those constructors
// returns only after that.
std::once_flag mapperFilled;

// Const access: the code here can look functions up through it but cannot register any.
const XFunctionMapper& mapper() { return XFunctionMapper::functionMapper; }

// Each element's text followed by a blank; longer arrays give their first and last five.
template <typename T, typename F>
QString elementsText(const XTreeArray& array, F text) {
    // The cast is unchecked, so T must match the element type that the array names. numbersText
    // keeps the two together by comparing the name before it chooses T.
    const T* elements = static_cast<const T*>(array.getArray());
    const std::uint64_t n = array.size();
    QString out;
    if (elements == nullptr) return out;
    auto add = [&](std::uint64_t i) {
        out += text(elements[i]);
        out += QLatin1Char(' ');
    };
    // With 12 elements this gives 0 to 4, the dots, then 7 to 11, leaving out 5 and 6. Above 10
    // elements the two runs cannot overlap and n - 5 cannot wrap below zero.
    if (n > 10) {
        for (std::uint64_t i = 0; i < 5; ++i) add(i);
        out += QLatin1String("...");
        for (std::uint64_t i = n - 5; i < n; ++i) add(i);
    } else {
        for (std::uint64_t i = 0; i < n; ++i) add(i);
    }
    return out;
}

QString realText(double d) { return QString::number(d, 'f', 6); }

// The element text of the number and geometry types; null for types without one.
QString numbersText(const XTreeArray& array, bool withWide) {
    // Each branch pairs a type name with the C++ type used to read the memory. A wrong pair would
    // misread the elements, as nothing later checks it.
    const QString& t = array.type();
    if (t == XTypeSet::str_bool)
        return elementsText<bool>(array, [](bool b) { return QString(b ? "true" : "false"); });
    if (t == XTypeSet::str_int16)
        return elementsText<std::int16_t>(array, [](std::int16_t v) { return QString::number(v); });
    if (t == XTypeSet::str_uint16)
        return elementsText<std::uint16_t>(array,
                                           [](std::uint16_t v) { return QString::number(v); });
    if (t == XTypeSet::str_int32)
        return elementsText<std::int32_t>(array, [](std::int32_t v) { return QString::number(v); });
    // Two further spellings lead to the same 32-bit reading of the elements.
    if (t == XTypeSet::str_uint32 || t == QLatin1String("uint") ||
        t == QLatin1String("unsigned int"))
        return elementsText<std::uint32_t>(array,
                                           [](std::uint32_t v) { return QString::number(v); });
    // Without withWide the 64-bit integers fall through to the null string at the end. toString
    // asks for the text without them, showArray with them.
    if (withWide && t == XTypeSet::str_int64)
        return elementsText<std::int64_t>(
            array, [](std::int64_t v) { return QString::number(qlonglong(v)); });
    if (withWide && t == XTypeSet::str_uint64)
        return elementsText<std::uint64_t>(
            array, [](std::uint64_t v) { return QString::number(qulonglong(v)); });
    if (t == XTypeSet::str_float)
        return elementsText<float>(array, [](float v) { return realText(v); });
    if (t == XTypeSet::str_double)
        return elementsText<double>(array, [](double v) { return realText(v); });
    if (t == XTypeSet::str_Vector2)
        return elementsText<Vector2>(array, [](const Vector2& v) { return v.toString(); });
    if (t == XTypeSet::str_Vector3)
        return elementsText<Vector3>(array, [](const Vector3& v) { return v.toString(false); });
    if (t == XTypeSet::str_Vector4)
        return elementsText<Vector4>(array, [](const Vector4& v) { return v.toString(); });
    if (t == XTypeSet::str_Matrix2)
        return elementsText<Matrix2>(array, [](const Matrix2& m) { return m.toString(); });
    if (t == XTypeSet::str_Matrix3)
        return elementsText<Matrix3>(array, [](const Matrix3& m) { return m.toString(); });
    if (t == XTypeSet::str_Matrix4)
        return elementsText<Matrix4>(array, [](const Matrix4& m) { return m.toString(false); });
    return QString();
}

// These arrays are shown by showArray as a block of bytes instead of a list of numbers.
bool isByteType(const QString& t) {
    return t == XTypeSet::str_int8 || t == XTypeSet::str_uint8 || t == QLatin1String("char") ||
           t == QLatin1String("uchar") || t == QLatin1String("signed char") ||
           t == QLatin1String("unsigned char");
}

// Lists what showArray prints through numbersText. A name added here also needs a branch there, or
// showArray would log an empty text and still return true.
bool isShownType(const QString& t) {
    static const QString names[] = {
        XTypeSet::str_bool,    XTypeSet::str_int16,   XTypeSet::str_uint16,  XTypeSet::str_int32,
        XTypeSet::str_uint32,  XTypeSet::str_int64,   XTypeSet::str_uint64,  XTypeSet::str_float,
        XTypeSet::str_double,  XTypeSet::str_Vector2, XTypeSet::str_Vector3, XTypeSet::str_Vector4,
        XTypeSet::str_Matrix2, XTypeSet::str_Matrix3, XTypeSet::str_Matrix4};
    for (const QString& n : names)
        if (n == t) return true;
    return false;
}

// Every body holds at least its 4-byte count; a count beyond the bytes left is damage.
bool countFits(XDataStream& stream, std::uint64_t count, qint64 bytesPerElement, const char* who) {
    const qint64 remaining = stream.bytesRemaining();
    // Dividing the bytes left, instead of multiplying the count, means that a huge count cannot
    // overflow. With 20 bytes left and 8 per element the limit is 20 / 8 = 2, so a count of 3 is
    // refused.
    if (count > std::uint64_t(remaining / bytesPerElement)) {
        logErrorF("$, $ elements need more than the $ bytes left", who, count, remaining);
        stream.markCorrupt();
        return false;
    }
    return true;
}

}  // namespace

XTypeSupporter::XTypeSupporter() : NameAble("Standard") {
    std::call_once(mapperFilled, [] { XFunctionMapper::functionMapper.addStandardFunctions(); });
}

XTypeSupporter::XTypeSupporter(const XTypeSupporter& other) = default;
XTypeSupporter& XTypeSupporter::operator=(const XTypeSupporter& other) = default;
XTypeSupporter::~XTypeSupporter() = default;

// The static is built on the first call, and the language makes that happen once even when threads
// race for it. It is const, so no types can be added through this reference.
const XTypeSupporter& XTypeSupporter::basicTypes() {
    static const XTypeSupporter standard;
    return standard;
}

// Registers the name in types_ only. The mapper gets no read or write function for it.
bool XTypeSupporter::_addType(const QString& name, std::uint32_t category) {
    return types_._addType(name, category);
}

// Asks in the same order as writeVal: mapper, tree, link, array. True means that there is a branch
// for this value, not that writing will succeed; an array passes whatever its elements are, and
// writeArray can still refuse it.
bool XTypeSupporter::canWrite(const XVal& value) const {
    if (!value.hasPayload()) return false;
    const QString& type = value.getType();
    if (mapper().hasType(type)) return true;
    if (value.isTree()) return isTreeType(type);
    if (type == XTypeSet::str_XLink) return true;
    return value.isArray();
}

bool XTypeSupporter::writeVal(XDataStream& stream, const XVal& value) const {
    const QString& type = value.getType();
    const auto write = mapper().writeFunctions.constFind(type);
    if (write != mapper().writeFunctions.constEnd()) {
        // Checked before the function is called, so a value without a payload puts nothing into
        // the stream.
        if (!value.hasPayload()) return false;
        (*write)(stream, value);
        return true;
    }
    if (value.isTree()) return writeTree(stream, value);
    if (type == XTypeSet::str_XLink) {
        XLink* link = value.as<XLink>();
        if (link == nullptr) return false;
        // A link without an object is only logged. Its url is written all the same, so that
        // readVal finds the string it expects.
        if (link->object() != nullptr) {
            link->pointer_to_URL();
        } else {
            logErrorF("XTypeSupporter::writeVal, >>> LINK problem");
        }
        stream.write_UTF8_String(link->url());
        return true;
    }
    if (value.isArray()) {
        const XTreeArray* array = value.as<XTreeArray>();
        if (array == nullptr) return false;
        // The cast selects the toolkit's own string form, and readVal uses the same cast to read
        // it. Type and count must precede the body, since the reader is chosen by the first and
        // sized by the second. Both are already in the stream if writeArray then returns false.
        static_cast<QDataStream&>(stream) << array->type();
        stream << qint64(array->size());
        return writeArray(stream, *array);
    }
    return false;
}

// Mirrors writeVal for a type name given by the caller. A name that matches no branch returns
// false without reading a byte.
bool XTypeSupporter::readVal(XDataStream& stream, const QString& typeName, XVal& value) const {
    const auto read = mapper().readFunctions.constFind(typeName);
    if (read != mapper().readFunctions.constEnd()) {
        (*read)(stream, value);
        // The mapper's read functions return nothing, so a failure can be seen only in the
        // stream's status.
        return stream.status() == QDataStream::Ok;
    }
    if (isTreeType(typeName)) return readTree(stream, value, typeName);
    if (typeName == XTypeSet::str_XLink) {
        const QString url = stream.readString();
        // Tested before value is touched, so a link that could not be read leaves value as it was.
        if (stream.status() != QDataStream::Ok) return false;
        value.setValMove(XLink(url));
        value.setCategory(CAT_LINK);
        return true;
    }
    if (typeName == XTypeSet::str_XTreeArray) {
        QString elementType;
        qint64 count = 0;
        static_cast<QDataStream&>(stream) >> elementType;
        stream >> count;
        // The count is signed in the stream. A negative one must be stopped here, because the cast
        // to unsigned below would turn -1 into 2^64 - 1.
        if (stream.status() != QDataStream::Ok || count < 0) {
            logErrorF("XTypeSupporter::readVal, array of '$' with damaged header, count $",
                      elementType, count);
            stream.markCorrupt();
            return false;
        }
        // An empty array is valid: it is noted in the log and still passed on, so that readArray
        // can give value an array with no elements.
        if (count == 0)
            logDebugF("XTypeSupporter::readVal, array of '$' countElements == 0", elementType);
        return readArray(stream, elementType, std::uint64_t(count), value);
    }
    return false;
}

// Writes the body only; the type and count in front of it come from writeVal. The mapper is asked
// first, and when its function returns false the tree and link branches are still tried.
bool XTypeSupporter::writeArray(XDataStream& stream, const XTreeArray& array) const {
    const QString& type = array.type();
    const auto write = mapper().writeArrayFunctions.constFind(type);
    if (write != mapper().writeArrayFunctions.constEnd() && (*write)(stream, array)) return true;
    if (type.isEmpty()) {
        logErrorF("XTypeSupporter::writeArray, NO TYPE ?");
        return true;
    }
    if (isTreeType(type)) {
        // The trees stand one after another with no type name or separator, which is the layout
        // readTreeArray expects.
        for (std::uint64_t i = 0; i < array.size(); ++i) {
            auto* tree = dynamic_cast<XTree*>(array.objectAt(i));
            if (tree == nullptr) return false;
            tree->writeToStream(stream);
        }
        return true;
    }
    if (array.isCategoryLink()) {
        for (std::uint64_t i = 0; i < array.size(); ++i) {
            auto* link = dynamic_cast<XLink*>(array.objectAt(i));
            // An element that is no link becomes an empty string, so that the number of strings
            // still equals the count written before them.
            stream.write_UTF8_String(link != nullptr ? link->url() : QString());
        }
        return true;
    }
    return false;
}

// Reads the body for a type and count already taken from the header. In the link and tree branches
// the elements go into a local array that is moved into value at the end, so a failure there
// leaves value unchanged. The mapper's functions may store an array even when they return false.
bool XTypeSupporter::readArray(XDataStream& stream, const QString& elementType, std::uint64_t count,
                               XVal& value) const {
    const auto read = mapper().readArrayFunctions.constFind(elementType);
    if (read != mapper().readArrayFunctions.constEnd()) return (*read)(stream, value, count);
    if (elementType == XTypeSet::str_XLink) {
        // Each url holds at least its 8-byte length.
        if (!countFits(stream, count, 8, "XTypeSupporter::readArray")) return false;
        XTreeArray array;
        // Comes after countFits, so that no memory is requested for a count the stream cannot
        // hold.
        XLink* links = array.createArray<XLink>(count);
        array.setCategory(CAT_LINK);
        for (std::uint64_t i = 0; i < count; ++i) {
            links[i].setURL(stream.readString());
            links[i].setParent(&array);
            if (stream.status() != QDataStream::Ok) return false;
        }
        value.setValMove(std::move(array));
        value.setCategory(CAT_ARRAY);
        // The parent set in the loop was the local array. After the move the array lives inside
        // value, so the children must be pointed at that one.
        value.as<XTreeArray>()->setParentToChildren();
        return true;
    }
    if (isTreeType(elementType)) return readTreeArray(stream, elementType, value, count);
    return false;
}

bool XTypeSupporter::readTreeArray(XDataStream& stream, const QString& elementType, XVal& value,
                                   std::uint64_t count) const {
    // Only XTree elements can be created below, so any other tree type is refused before anything
    // is read.
    if (elementType != XTypeSet::str_XTree) return false;
    // Each body holds at least its 4-byte entry count.
    if (!countFits(stream, count, 4, "XTypeSupporter::readTreeArray")) return false;
    XTreeArray array;
    XTree* trees = array.createArray<XTree>(count);
    array.setCategory(CAT_TREE);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Each tree reads its own body and so leaves the stream at the start of the next. After a
        // failure that position is unknown, and the rest is not attempted.
        if (!trees[i].readFromStream(stream)) return false;
    }
    value.setValMove(std::move(array));
    value.setCategory(CAT_ARRAY);
    // Has to follow the move, since the parent is the array as it now lies inside value.
    value.as<XTreeArray>()->setParentToChildren();
    return true;
}

bool XTypeSupporter::writeTree(XDataStream& stream, const XVal& value) const {
    if (value.getType() != XTypeSet::str_XTree) return false;
    const XTree* tree = value.as<XTree>();
    if (tree == nullptr) return false;
    return tree->writeToStream(stream);
}

bool XTypeSupporter::readTree(XDataStream& stream, XVal& value, const QString& typeName) const {
    if (typeName != XTypeSet::str_XTree) return false;
    XTree tree;
    // The tree is filled locally and moved only on success, so a failed read does not disturb what
    // value held.
    if (!tree.readFromStream(stream)) return false;
    value.setValMove(std::move(tree));
    value.setCategory(CAT_TREE);
    return true;
}

// An empty result has several causes: an array or tree, which is also logged, a type without a
// text function, a missing payload, or a value whose text is empty.
QString XTypeSupporter::val_simpleType_as_String(const XVal& value) const {
    if (value.isArray() || value.isTree()) {
        logErrorF("XTypeSupporter::val_simpleType_as_String, '$' is no simple value",
                  value.getType());
        return QString();
    }
    const auto text = mapper().toStringFunctions.constFind(value.getType());
    if (text == mapper().toStringFunctions.constEnd() || !value.hasPayload()) return QString();
    return (*text)(value);
}

QString XTypeSupporter::toString(const XTreeArray& array) const {
    const QString& t = array.type();
    if (t == XTypeSet::str_int8) {
        const auto* data = static_cast<const char*>(array.getArray());
        if (data == nullptr) return QString();
        // fromRawData does not copy. The bytes still belong to the array, so this object must not
        // outlive it; here it ends with the function.
        const QByteArray bytes = QByteArray::fromRawData(data, int(array.size()));
        return ArrayTools::qByteArrayToString(bytes, 5, 5, false, true, false, 0, 0, ",");
    }
    return numbersText(array, false);
}

// False means that the type has no form here and only the heading was logged, so the caller can
// show the array in another way.
bool XTypeSupporter::showArray(const XTreeArray& array, unsigned int indent) const {
    const QString& t = array.type();
    logDebugF(indent, "XTypeSupporter::showArray, ar.type() '$'", t);
    if (isByteType(t)) {
        const auto* data = static_cast<const char*>(array.getArray());
        // No memory gives an empty byte array, so show still has something to work on.
        const QByteArray bytes =
            data == nullptr ? QByteArray() : QByteArray::fromRawData(data, int(array.size()));
        ArrayTools::show(indent, bytes, 10, 40, 10);
        return true;
    }
    if (isShownType(t)) {
        logDebugF(indent, "$", numbersText(array, true));
        return true;
    }
    return false;
}

// Three int32 elements 1, 2 and 3 give the type name followed by [3] {1 2 3 }; the blank before
// the brace comes from elementsText. A registered type without an element text still shows its
// name and size, with empty braces.
QString XTypeSupporter::arrayAsString(const XTreeArray& array) const {
    if (!types_.contains(array.type())) return QString();
    return QString("%1 [%2] {%3}").arg(array.type()).arg(array.size()).arg(toString(array));
}

}  // namespace vek
