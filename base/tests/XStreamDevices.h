#pragma once
// Test support of the value-tree stream tests: a memory device that records the size of every
// read and write, and can end early (a medium that delivers fewer bytes than it claims) or
// fill up (a full disk).
#include <QBuffer>
#include <QList>

#include <algorithm>

namespace xtreetest {

class LimitedBuffer : public QBuffer {
public:
    qint64 readLimit = -1;   // offset after which nothing more is delivered; size() is unchanged
    qint64 writeLimit = -1;  // offset after which writes fail
    QList<qint64> reads;
    QList<qint64> writes;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        reads.append(maxSize);
        if (readLimit >= 0) maxSize = std::max<qint64>(0, std::min(maxSize, readLimit - pos()));
        return maxSize == 0 ? 0 : QBuffer::readData(data, maxSize);
    }
    qint64 writeData(const char* data, qint64 length) override {
        writes.append(length);
        if (writeLimit >= 0) {
            const qint64 room = writeLimit - pos();
            if (room <= 0) return -1;
            length = std::min(length, room);
        }
        return QBuffer::writeData(data, length);
    }
};

}  // namespace xtreetest
