/*
 * Writes an item model to the debug log as a tree, depth first, each level four deeper in indent
 * than its parent.
 */
#include "vek/plind/QModelHelper.h"

#include "vek/inline/Logger_inline.h"

#include <QAbstractItemModel>

namespace vek {

void QModelHelper::dump(unsigned int indent, QAbstractItemModel* model, QModelIndex parent) {
    logDebugF(0, "QModelHelper::dumpAbstractModel");
    if (model == nullptr) {
        logDebugF("QModelHelper::dumpAbstractModel, model == nullptr");
        return;
    }
    recurse_dump(indent + 4, model, parent);
    logDebugF("QModelHelper::~dumpAbstractModel");
}

void QModelHelper::recurse_dump(unsigned int indent, QAbstractItemModel* model,
                                QModelIndex parent) {
    if (model->rowCount(parent) < 1) return;
    for (int i = 0; i < model->rowCount(parent); ++i) {
        // Column 0 stands for the whole row: its text is logged and its index becomes the parent
        // of the next level.
        const QModelIndex index = model->index(i, 0, parent);
        logDebugF(indent, "name: '$'", model->data(index).toString());
        if (model->hasChildren(index)) recurse_dump(indent + 4, model, index);
    }
}

}  // namespace vek
