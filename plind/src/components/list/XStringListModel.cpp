/*
 * Builds each row's display text on request from its row number alone, so nothing is stored per
 * row; an invalid index, another role or a row outside rowCount() gives an empty QVariant.
 */
#include "vek/plind/XStringListModel.h"

#include "vek/XStringStream.h"

namespace vek {

XStringListModel::~XStringListModel() = default;

QVariant XStringListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
    const int row = index.row();
    if (row < 0 || row >= rowCount()) return QVariant();
    return stringAtRow(row);
}

QString XStringListModel::stringAtRow(int row) const { return xprintF("some string:$", row); }

void XStringListModel::setLongestLine(unsigned int) {}

std::uint64_t XStringListModel::memSize() const { return 0; }

bool XStringListModel::isWrappedUTF8Extended() const { return false; }

}  // namespace vek
