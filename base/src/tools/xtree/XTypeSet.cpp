/*
 * Keeps the names of the known types in three sets, one each for simple types, trees and arrays.
 * The constructor fills them through _addType, and the lookups each search one of them by exact
 * name. A link is recognised by comparing its name and has no set of its own, so contains does not
 * ask isTypeLink. More names can be added later through _addType, and showTypes logs what is
 * registered at that moment.
 */
#include "vek/XTypeSet.h"

#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"

#include <typeinfo>

namespace vek {

XTypeSet::XTypeSet() {
    // bool by its compiler name, so the registry and the name trait cannot drift apart.
    const QString simple[] = {deMangle(typeid(bool).name()),
                              str_int8,
                              str_uint8,
                              str_int16,
                              str_uint16,
                              str_int32,
                              str_uint32,
                              str_int64,
                              str_uint64,
                              str_float,
                              str_double,
                              str_Vector2,
                              str_Vector3,
                              str_Vector4,
                              str_Matrix2,
                              str_Matrix3,
                              str_Matrix4,
                              str_QPoint,
                              str_QPointF,
                              str_QRect,
                              str_QRectF,
                              str_QSize,
                              str_QSizeF,
                              str_QMargins,
                              str_QMarginsF,
                              str_QString};
    for (const QString& name : simple) _addType(name, INDEX_SIMPLE);
    _addType(str_XTree, INDEX_TREE);
    _addType(str_XTreeArray, INDEX_ARRAY);
}

XTypeSet::~XTypeSet() = default;

bool XTypeSet::contains(const QString& name) const {
    return isTypeSimple(name) || isTypeTree(name) || isTypeArray(name);
}

bool XTypeSet::isTypeSimple(const QString& name) const {
    return sets_[INDEX_SIMPLE].count(name) != 0;
}

bool XTypeSet::isTypeTree(const QString& name) const { return sets_[INDEX_TREE].count(name) != 0; }

bool XTypeSet::isTypeArray(const QString& name) const {
    return sets_[INDEX_ARRAY].count(name) != 0;
}

bool XTypeSet::isTypeLink(const QString& name) const { return name == str_XLink; }

// The category is the index into sets_, so the range check has to come before the insert. A name
// is unique only within its category; the same name can be put into two of them.
bool XTypeSet::_addType(const QString& name, std::uint32_t category) {
    if (category > INDEX_ARRAY) {
        logErrorF("TypeSet::_addType, category:$ unknown, '$' not added", category, name);
        return false;
    }
    // The second part of the insert's result is false when the name was already there. The set is
    // then unchanged and the caller gets false.
    if (!sets_[category].insert(name).second) {
        const QString line =
            xprintF("TypeSet::_addType,category:$, already contains '$'", category, name);
        Logger::printToCout(line);
        Logger::printToCout(QStringLiteral(" ") + line);
        Logger::printToCout(QStringLiteral("  ") + line);
        return false;
    }
    return true;
}

void XTypeSet::showTypes(unsigned int indent) const {
    // Indexed by category, so the order must follow the INDEX_ values, and a further category
    // needs a title here. With an indent of 2 the headings stand at 6 and the names at 10.
    static const char* const titles[] = {"SIMPLE $ types", "TREE $ types", "ARRAY $ types"};
    logDebugF(indent, "TypeSet");
    for (std::uint32_t category = INDEX_SIMPLE; category <= INDEX_ARRAY; ++category) {
        if (category != INDEX_SIMPLE) logDebugF(QString());  // an empty line at indentation 0
        logDebugF(indent + 4, titles[category], sets_[category].size());
        for (const QString& name : sets_[category]) logDebugF(indent + 8, name);
    }
    logDebugF(indent, "~TypeSet");
}

}  // namespace vek
