#pragma once
// The rows of the result table's two modes, copied by value: a file of a content search with
// the marks of its hits, and a file of a plain listing. Each carries the file's last
// modification as the search or scan took it (milliseconds since 1970, UTC; vek::kNoFileTime when
// it could not be read), which the Date column shows and sorts by: the file may have changed
// since.
#include "vek/FileTime.h"
#include "vek/XContentFilter.h"
#include "vek/XRamLayer.h"

#include <QFileInfo>
#include <QString>

namespace trovex {

struct FileResult {
    vek::find::XRamLayer hits;
    QFileInfo file;  // empty when the layer holds no mark
    qint64 modified = vek::kNoFileTime;

    quint32 countHits() const { return static_cast<quint32>(hits.size()); }
    // The search stopped counting at its mark limit: the count is a lower bound.
    bool isCapped() const { return hits.capped; }
    // The count for people: "1.234", or "≥ 1.000.000" for a lower bound.
    QString countText() const;
    static QString countText(quint64 count, bool lowerBound);
    // Why a count is a lower bound, for where it is shown: the search's mark limit per file.
    static QString lowerBoundReason(quint64 marksPerFile = vek::find::XContentFilter::MAX_MARKS);
    // The hit count, or "not-valid" without a mark.
    QString toString() const;
};

struct ListedFile {
    QFileInfo file;
    qint64 modified = vek::kNoFileTime;
};

// The file's last modification read now (one stat, symbolic links followed), for a row that
// records it: vek::kNoFileTime when it cannot be read.
qint64 modifiedNow(const QFileInfo& file);

}  // namespace trovex
