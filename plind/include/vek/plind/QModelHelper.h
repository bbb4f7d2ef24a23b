#pragma once
// Writes the rows of an item model into the log as an indented tree (column 0 only).
#include "vek/plind/PlindExport.h"

#include <QModelIndex>

class QAbstractItemModel;

namespace vek {

class VEK_PLIND_EXPORT QModelHelper {
public:
    QModelHelper() = delete;
    static void dump(unsigned int indent, QAbstractItemModel* model, QModelIndex parent);

private:
    static void recurse_dump(unsigned int indent, QAbstractItemModel* model, QModelIndex parent);
};

}  // namespace vek
