#pragma once
// A row model of the hex view: rows of bytes, asked only for the rows being painted.
#include <QtGlobal>

namespace vek {
namespace hexViewer {

template <typename T>
class NodeModel {
public:
    virtual ~NodeModel() = default;
    // The number of rows.
    virtual quint64 size() const = 0;
    virtual T getAt(quint64 row) const = 0;
    // Nothing to show.
    virtual bool isEmpty() const = 0;
};

}  // namespace hexViewer
}  // namespace vek
