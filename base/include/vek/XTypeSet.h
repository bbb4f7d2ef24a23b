#pragma once
// The registry of value type names: simple, tree and array types, and the one link type.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>
#include <set>

namespace vek {

class VEK_BASE_EXPORT XTypeSet {
public:
    // Category indexes of the registry (not the value categories stored with a value).
    static constexpr std::uint32_t INDEX_SIMPLE = 0;
    static constexpr std::uint32_t INDEX_TREE = 1;
    static constexpr std::uint32_t INDEX_ARRAY = 2;

    static const QString str_bool;
    static const QString str_int8;
    static const QString str_uint8;
    static const QString str_int16;
    static const QString str_uint16;
    static const QString str_int32;
    static const QString str_uint32;
    static const QString str_int64;
    static const QString str_uint64;
    static const QString str_float;
    static const QString str_double;
    static const QString str_Vector2;
    static const QString str_Vector3;
    static const QString str_Vector4;
    static const QString str_Matrix2;
    static const QString str_Matrix3;
    static const QString str_Matrix4;
    static const QString str_QPoint;
    static const QString str_QPointF;
    static const QString str_QRect;
    static const QString str_QRectF;
    static const QString str_QSize;
    static const QString str_QSizeF;
    static const QString str_QMargins;
    static const QString str_QMarginsF;
    static const QString str_QString;
    static const QString str_XTree;
    static const QString str_XTreeArray;
    static const QString str_XLink;

    // The 26 simple types, "XTree" as tree type and "XTreeArray" as array type.
    XTypeSet();
    XTypeSet(const XTypeSet&) = default;
    XTypeSet(XTypeSet&&) = default;
    XTypeSet& operator=(const XTypeSet&) = default;
    XTypeSet& operator=(XTypeSet&&) = default;
    virtual ~XTypeSet();

    // Simple, tree or array type; the link type is not contained.
    bool contains(const QString& name) const;
    bool isTypeSimple(const QString& name) const;
    bool isTypeTree(const QString& name) const;
    bool isTypeArray(const QString& name) const;
    bool isTypeLink(const QString& name) const;

    // The three sets in the log (DEBUG).
    void showTypes(unsigned int indent) const;

protected:
    // False when the set already holds the name (three lines on standard output) or the
    // category index is not 0, 1 or 2.
    bool _addType(const QString& name, std::uint32_t category);

private:
    // Ordered by the toolkit's string comparison (UTF-16 code units).
    std::set<QString> sets_[3];
};

}  // namespace vek
