// Fixtures of the binary form of trees: golden bytes, a tree holding every kind of value and a
// supporter of a program's own record type.
#pragma once

#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XDataStream.h"
#include "vek/XTypeSet.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace xtreetest {

inline QByteArray hex(const char* text) {
    // Blanks are dropped before decoding, so bytes can be written in pairs and split over several
    // literals: "65" at the end of one literal and "01" at the start of the next still decode as
    // two bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A tree holding the string "ab" under "name": 48 bytes.
inline const QByteArray& nameTree() {
    // Decoded once, at the first call, and kept until the program ends, so the returned reference
    // stays valid. A test that wants damaged or altered bytes has to copy them first.
    static const QByteArray bytes =
        hex("00 00 00 00 00 00 00 05 58 54 72 65 65 00 00 00 01 00 00 00 00 00 00 00 04 6E 61 6D 65"
            "01 07 51 53 74 72 69 6E 67 00 00 00 00 00 00 00 02 61 62");
    return bytes;
}

// A tree holding an int32 array {1, 2} under "v".
inline const QByteArray& arrayTree() {
    static const QByteArray bytes =
        hex("00 00 00 00 00 00 00 05 58 54 72 65 65 00 00 00 01"
            "00 00 00 00 00 00 00 01 76 03 0A 58 54 72 65 65 41 72 72 61 79"
            "00 00 00 0A 00 69 00 6E 00 74 00 33 00 32 00 00 00 00 00 00 00 02"
            "01 00 00 00 02 00 00 00");
    return bytes;
}

// The empty tree: 17 bytes.
inline const QByteArray& emptyTree() {
    static const QByteArray bytes = hex("00 00 00 00 00 00 00 05 58 54 72 65 65 00 00 00 00");
    return bytes;
}

// Takes over a finished array; whatever the key held before is replaced. The value goes straight
// into the tree's map, so its category is set here by hand.
inline void putArray(vek::XTree& tree, const QString& key, vek::XTreeArray&& array) {
    vek::XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()[key] = std::move(value);
}

// The elements are copied, because an initializer list gives only const access to them. The block
// is filled before the array moves on to the other overload.
template <typename T>
void putArray(vek::XTree& tree, const QString& key, std::initializer_list<T> elements) {
    vek::XTreeArray array;
    T* data = array.createArray<T>(elements.size());
    std::copy(elements.begin(), elements.end(), data);
    putArray(tree, key, std::move(array));
}

// All simple types, nested trees, a link with its target and arrays of numbers, vectors,
// trees and links; parents set and links resolved.
inline void fillRichTree(vek::XTree& tree) {
    // Several numbers lie outside the signed type of the same width: 200 is above 127, 60000 above
    // 32767 and 4000000000 above 2147483647. Reading one back with the wrong sign would change it.
    tree.set<bool>("bool", true);
    tree.set<std::int8_t>("int8", -8);
    tree.set<std::uint8_t>("uint8", 200);
    tree.set<std::int16_t>("int16", -1600);
    tree.set<std::uint16_t>("uint16", 60000);
    tree.set<std::int32_t>("int32", -320000);
    tree.set<std::uint32_t>("uint32", 4000000000u);
    // The shift works on a 64-bit one, since a 32-bit int cannot be shifted by 40. The result,
    // -1099511627776, does not fit into 32 bits.
    tree.set<std::int64_t>("int64", -(std::int64_t(1) << 40));
    tree.set<std::uint64_t>("uint64", ~std::uint64_t(0));
    tree.set<float>("float", 1.5f);
    tree.set<double>("double", -2.25);
    tree.set("Vector2", vek::Vector2(1, 2));
    tree.set("Vector3", vek::Vector3(1, 2, 3));
    tree.set("Vector4", vek::Vector4(1, 2, 3, 4));
    tree.set("Matrix2", vek::Matrix2());
    tree.set("Matrix3", vek::Matrix3());
    tree.set("Matrix4", vek::Matrix4());
    tree.setString("QString", QString::fromUtf8("\xC3\xA4 text"));
    tree.set("QPoint", QPoint(3, -4));
    tree.set("QPointF", QPointF(0.5, 1.5));
    tree.set("QSize", QSize(7, 8));
    tree.set("QSizeF", QSizeF(7.5, 8.5));
    tree.set("QRect", QRect(1, 2, 3, 4));
    tree.set("QRectF", QRectF(1.5, 2, 3, 4));
    tree.set("QMargins", QMargins(1, 2, 3, 4));
    tree.set("QMarginsF", QMarginsF(1, 2, 3, 4.5));
    // The returned pointer leads to the tree stored under the key, so it is filled in place and
    // can be the target of the link below.
    vek::XTree* sub = tree.moveTree("sub", vek::XTree());
    sub->set<std::int32_t>("inner", 7);
    sub->moveTree("deeper", vek::XTree())->setString("leaf", "x");
    tree.setLink("link", sub);
    putArray<std::int32_t>(tree, "ints", {1, 2, 3});
    putArray<vek::Vector3>(tree, "vectors", {vek::Vector3(1, 2, 3), vek::Vector3(4, 5, 6)});
    {
        vek::XTreeArray trees;
        // The elements are filled through this pointer before the array is moved into the tree.
        vek::XTree* elements = trees.createArray<vek::XTree>(2);
        elements[0].set<std::int32_t>("a", 1);
        elements[1].setString("b", "two");
        putArray(tree, "trees", std::move(trees));
    }
    {
        vek::XTreeArray links;
        vek::XLink* elements = links.createArray<vek::XLink>(2);
        // This marks the array itself as one of links; the value that wraps it still gets
        // CAT_ARRAY in putArray.
        links.setCategory(vek::CAT_LINK);
        elements[0].setURL("/sub");
        elements[1].setURL("/sub/deeper");
        putArray(tree, "links", std::move(links));
    }
    // These two steps come last, when the trees named by the URLs "/sub" and "/sub/deeper" are in
    // place.
    tree.set_parent_recursive();
    tree.URL_to_pointer();
}

// A program's own supporter: knows the record type Record (a tree type) and writes and reads it.
template <typename Record>
class RecordSupporter : public vek::XTypeSupporter {
public:
    explicit RecordSupporter(const QString& supporterName) {
        setName(supporterName);
        // A default Record is built just to ask for its type name, so Record needs a default
        // constructor.
        _addType(Record().getType(), vek::XTypeSet::INDEX_TREE);
    }

protected:
    bool writeTree(vek::XDataStream& stream, const vek::XVal& value) const override {
        // The base class goes first; a value it refuses is tried as a Record, and any other type
        // fails.
        if (vek::XTypeSupporter::writeTree(stream, value)) return true;
        if (value.getType() != Record().getType()) return false;
        return value.as<Record>()->writeToStream(stream);
    }
    bool readTree(vek::XDataStream& stream, vek::XVal& value,
                  const QString& typeName) const override {
        if (vek::XTypeSupporter::readTree(stream, value, typeName)) return true;
        // Reading goes into a local record, so value is assigned only after the type name matched
        // and the whole record was read.
        Record record;
        if (typeName != record.getType()) return false;
        if (!record.readFromStream(stream)) return false;
        value.setValMove(std::move(record));
        value.setCategory(vek::CAT_TREE);
        return true;
    }
};

}  // namespace xtreetest
