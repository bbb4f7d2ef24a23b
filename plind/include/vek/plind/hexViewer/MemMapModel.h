#pragma once
// Rows of 16 bytes over memory the model does not own: a mapped file or a memory block. A
// row's bytes are copied under the mapped-read guard, so a file that shrinks while it is shown
// gives empty rows and the read-fault flag instead of ending the process.
#include "vek/plind/PlindExport.h"
#include "vek/plind/hexViewer/NodeModel.h"

#include <QByteArray>

#include <atomic>

namespace vek {
namespace hexViewer {

class VEK_PLIND_EXPORT MemMapModel : public NodeModel<QByteArray> {
public:
    MemMapModel() = default;
    MemMapModel(const MemMapModel&) = delete;
    MemMapModel& operator=(const MemMapModel&) = delete;

    void set(const char* first, quint64 count);
    void clear() { set(nullptr, 0); }

    quint64 size() const override;
    QByteArray getAt(quint64 row) const override;
    bool isEmpty() const override { return data == nullptr; }

    quint64 byte_count() const { return byteCount; }
    const char* first_byte() const { return data; }
    const char* last_byte() const { return lastByte; }
    int bytes_per_row() const { return bytesPerRow; }
    // A row could not be read since the last set (the mapped file shrank).
    bool is_read_fault() const { return readFault.load(); }

private:
    const char* data = nullptr;
    const char* lastByte = nullptr;
    quint64 byteCount = 0;
    int bytesPerRow = 16;
    mutable std::atomic<bool> readFault{false};
};

}  // namespace hexViewer
}  // namespace vek
