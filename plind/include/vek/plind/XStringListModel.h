#pragma once
// One-column text model whose extra operations let a model answer for very large
// line-oriented data: every row shows stringAtRow, and only rows that are shown are asked.
#include "vek/plind/PlindExport.h"

#include <QAbstractListModel>
#include <QString>

#include <cstdint>

namespace vek {

class VEK_PLIND_EXPORT XStringListModel : public QAbstractListModel {
    Q_OBJECT
public:
    XStringListModel() = default;
    ~XStringListModel() override;

    // The display role of a row within the model: stringAtRow; anything else empty.
    QVariant data(const QModelIndex& index, int role) const override;

    virtual QString stringAtRow(int row) const;
    virtual void setLongestLine(unsigned int length);
    virtual unsigned int longestLine() const = 0;
    virtual std::uint64_t memSize() const;
    virtual bool isWrappedUTF8Extended() const;
};

}  // namespace vek
