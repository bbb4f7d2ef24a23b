#pragma once
// The counters of one search, written by several search threads and read by the GUI thread.
#include "vek/BaseExport.h"

#include <QString>

#include <atomic>

namespace vek {

class VEK_BASE_EXPORT XFindStats {
public:
    std::atomic<qint64> filesTotal{0};
    std::atomic<qint64> lines{0};
    std::atomic<qint64> bytes{0};
    std::atomic<qint64> hits{0};
    std::atomic<qint64> files{0};
    // Entries of the scanned tree left out for names the toolkit cannot take.
    std::atomic<qint64> namesLeftOut{0};
    // Files and folders left out because they cannot be read.
    std::atomic<qint64> unreadable{0};
    // Lines left out of the search, too long to evaluate or given up on by the regular
    // expression, that may hold hits.
    std::atomic<qint64> tooLong{0};
    // Of those, the ones the regular expression gave up on.
    std::atomic<qint64> gaveUp{0};

    XFindStats() = default;
    XFindStats(const XFindStats& other) { copyFrom(other); }
    XFindStats(XFindStats&& other) noexcept { copyFrom(other); }
    XFindStats& operator=(const XFindStats& other) {
        if (this != &other) copyFrom(other);
        return *this;
    }
    XFindStats& operator=(XFindStats&& other) noexcept {
        if (this != &other) copyFrom(other);
        return *this;
    }

    void reset();
    // "files total:$, files :$, lines :$, bytes :$, hits :$"
    QString toString() const;

private:
    void copyFrom(const XFindStats& other) noexcept {
        filesTotal.store(other.filesTotal.load());
        lines.store(other.lines.load());
        bytes.store(other.bytes.load());
        hits.store(other.hits.load());
        files.store(other.files.load());
        namesLeftOut.store(other.namesLeftOut.load());
        unreadable.store(other.unreadable.load());
        tooLong.store(other.tooLong.load());
        gaveUp.store(other.gaveUp.load());
    }
};

}  // namespace vek
