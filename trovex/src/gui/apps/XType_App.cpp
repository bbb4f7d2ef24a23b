/*
 * Teaches the value-tree streams and texts to handle arrays and single values of type XApp. The
 * read and write overrides first ask vek::XTypeSupporter and turn to the records only when it
 * declines; a type that neither knows is answered with false. Records are read into a local object
 * that is moved into the caller's value once it is complete, so a record that fails halfway never
 * reaches that value.
 */
#include "gui/apps/XType_App.h"

#include "gui/apps/XApp.h"

#include "vek/XDataStream.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSet.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"

namespace trovex {

namespace {
// Made during static initialisation, so every read, write and copy finds it.
[[maybe_unused]] const XType_App& early = XType_App::instance();

// Indexes shown of n elements: all up to ten, else the first five and the last five, with
// -1 standing for the gap.
std::vector<std::int64_t> shownIndexes(std::uint64_t n) {
    std::vector<std::int64_t> out;
    // Twelve elements give 0 to 4, then -1, then 7 to 11. The early return also keeps n - 5 from
    // wrapping around, as n is unsigned.
    if (n <= 10) {
        for (std::uint64_t i = 0; i < n; ++i) out.push_back(std::int64_t(i));
        return out;
    }
    for (std::uint64_t i = 0; i < 5; ++i) out.push_back(std::int64_t(i));
    out.push_back(-1);
    for (std::uint64_t i = n - 5; i < n; ++i) out.push_back(std::int64_t(i));
    return out;
}
}  // namespace

XType_App::XType_App() {
    setName(QStringLiteral("app"));
    // Runs during static initialisation, before XApp's own constants may exist.
    _addType(QStringLiteral("XApp"), vek::XTypeSet::INDEX_TREE);
}

XType_App::~XType_App() = default;

// The local static is built on the first call, whichever source file asks first, so the order of
// static initialisation between files does not matter.
const XType_App& XType_App::instance() {
    static const XType_App supporter;
    return supporter;
}

QString XType_App::arrayAsString(const vek::XTreeArray& array) const {
    // The standard text knows the type but has no element text for records.
    if (!array.isType(XApp::typeName)) return vek::XTypeSupporter::arrayAsString(array);
    QString out = QStringLiteral("%1 [%2] ").arg(array.type()).arg(array.size());
    out += QLatin1Char('{');
    const XApp* records = array.getArrayAs<XApp>();
    if (records != nullptr) {
        QStringList parts;
        for (const std::int64_t i : shownIndexes(array.size())) {
            if (i < 0) {
                parts << QStringLiteral("...");
                continue;
            }
            parts << QStringLiteral("(%1)").arg(
                records[i].toString(vek::XTypeSupporter::basicTypes()));
        }
        out += parts.join(QStringLiteral(", "));
    }
    out += QLatin1Char('}');
    return out;
}

bool XType_App::showArray(const vek::XTreeArray& array, unsigned int indent) const {
    const bool handled = vek::XTypeSupporter::showArray(array, indent);
    if (handled || !array.isType(XApp::typeName)) return handled;
    // A shown record is only a "1 " here, without its content: twelve records give "1 1 1 1 1 ...1
    // 1 1 1 1 ".
    QString line;
    for (const std::int64_t i : shownIndexes(array.size()))
        line += i < 0 ? QStringLiteral("...") : QStringLiteral("1 ");
    vek::logDebugF(indent, "$", line);
    return handled;
}

bool XType_App::readTreeArray(vek::XDataStream& stream, const QString& elementType,
                              vek::XVal& value, std::uint64_t count) const {
    if (vek::XTypeSupporter::readTreeArray(stream, elementType, value, count)) return true;
    if (elementType != XApp::typeName) return false;
    // Each record holds at least its 4-byte entry count: a larger count is damage.
    const qint64 remaining = stream.bytesRemaining();
    // Tested before the array is created, so a damaged count cannot request a huge allocation:
    // with 100 bytes left, 25 records pass and 26 do not.
    if (count > std::uint64_t(remaining / 4)) {
        vek::logErrorF("XType_App::readTreeArray, $ records need more than the $ bytes left", count,
                       remaining);
        stream.markCorrupt();
        return false;
    }
    vek::XTreeArray array;
    XApp* records = array.createArray<XApp>(count);
    array.setCategory(vek::CAT_TREE);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!records[i].readFromStream(stream)) return false;
    }
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    // Done after the move, on the array that the value now owns: parent links to the local array
    // would point to an object that ends with this function.
    value.as<vek::XTreeArray>()->setParentToChildren();
    return true;
}

bool XType_App::writeTree(vek::XDataStream& stream, const vek::XVal& value) const {
    if (vek::XTypeSupporter::writeTree(stream, value)) return true;
    if (value.getType() != XApp::typeName) return false;
    const XApp* record = value.as<XApp>();
    if (record == nullptr) return false;
    return record->writeToStream(stream);
}

bool XType_App::readTree(vek::XDataStream& stream, vek::XVal& value,
                         const QString& typeName) const {
    if (vek::XTypeSupporter::readTree(stream, value, typeName)) return true;
    // The plain typeName is the parameter, the type asked for; XApp::typeName is the constant it
    // has to match.
    if (typeName != XApp::typeName) return false;
    XApp record;
    if (!record.readFromStream(stream)) return false;
    value.setValMove(std::move(record));
    value.setCategory(vek::CAT_TREE);
    return true;
}

}  // namespace trovex
