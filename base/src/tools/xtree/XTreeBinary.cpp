// The binary form of a tree: document (type string and body) and body.
#include "vek/XDataStream.h"
#include "vek/XTree.h"
#include "vek/XTypeSupporter.h"
#include "vek/inline/Logger_inline.h"

#include <QIODevice>

namespace vek {

// The type string goes first so that readFromDevice can refuse a document of another tree type
// before it reads the body.
bool XTree::writeToDevice(QIODevice* device, const XTypeSupporter& supporter) const {
    if (device == nullptr) {
        logErrorF("XTree::writeToDevice, no device");
        return false;
    }
    XDataStream stream(device, &supporter);
    stream.write_UTF8_String(getTypeAsString());
    writeToStream(stream);
    return stream.status() == QDataStream::Ok;
}

bool XTree::readFromDevice(QIODevice* device, const XTypeSupporter& supporter) {
    // Cleared before the device is even checked, so no failure below leaves the former entries in
    // place.
    clear();
    if (device == nullptr) {
        logErrorF("XTree::readFromDevice, no device");
        return false;
    }
    XDataStream stream(device, &supporter);
    const QString stored = stream.readString();
    if (stream.status() != QDataStream::Ok) {
        logErrorF("XTree::readFromDevice, no type string");
        return false;
    }
    if (stored != getTypeAsString()) {
        logErrorF("XTree::readFromDevice, TYPE warning, we are <$> but should be <$>",
                  getTypeAsString(), stored);
        return false;
    }
    if (!readFromStream(stream)) return false;
    // Parents come before links, since pointerFromPath climbs through parent() for each ".." in a
    // path.
    set_parent_recursive();
    URL_to_pointer();
    return true;
}

// The return value is always true; write errors show in the stream's status, which writeToDevice
// checks at the end.
bool XTree::writeToStream(XDataStream& stream) const {
    const XTypeSupporter& supporter = stream.typeSupporter();
    // Only values the supporter can write are counted, so the body stays readable.
    quint32 count = 0;
    for (const auto& entry : entries_) {
        if (supporter.canWrite(entry.second)) {
            ++count;
        } else {
            logErrorF("XTree::writeToStream, '$' of type <$> cannot be written, left out",
                      entry.first, entry.second.getType());
        }
    }
    stream << count;
    for (const auto& entry : entries_) {
        // This test must skip exactly the entries that the first pass did not count, or the reader
        // would expect a wrong number of entries.
        if (!supporter.canWrite(entry.second)) continue;
        stream.write_UTF8_String(entry.first);
        stream.writeVal(entry.second);
    }
    return true;
}

bool XTree::readFromStream(XDataStream& stream) {
    quint32 count = 0;
    stream >> count;
    // An entry needs at least its key length, category and type length.
    const qint64 remaining = stream.bytesRemaining();
    // With 25 bytes left at most 25 / 10 = 2 entries are accepted; a count of 3 is refused before
    // the loop starts.
    if (stream.status() != QDataStream::Ok || qint64(count) > remaining / 10) {
        logErrorF("XTree::readFromStream, damaged entry count $ for $ bytes left", count,
                  remaining);
        // operator>> drops the return value, so its callers learn of the damage only from the
        // stream's status.
        stream.markCorrupt();
        clear();
        return false;
    }
    for (quint32 i = 0; i < count; ++i) {
        const QString key = stream.readString();
        XVal value;
        if (stream.status() != QDataStream::Ok || !stream.readVal(value)) {
            logErrorF("XTree::readFromStream, entry $ of $ damaged", i, count);
            // The entries read so far are dropped as well: the tree is either complete or empty.
            clear();
            return false;
        }
        // A key that occurs twice keeps the later value.
        entries_[key] = std::move(value);
    }
    return true;
}

XDataStream& operator<<(XDataStream& stream, const XTree& tree) {
    tree.writeToStream(stream);
    return stream;
}

XDataStream& operator>>(XDataStream& stream, XTree& tree) {
    tree.readFromStream(stream);
    return stream;
}

}  // namespace vek
