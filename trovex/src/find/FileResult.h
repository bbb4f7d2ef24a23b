#pragma once
// One file of a content search: the marks of its hits and the file. Copied by value.
#include "vek/XRamLayer.h"

#include <QFileInfo>
#include <QString>

namespace trovex {

struct FileResult {
    vek::find::XRamLayer hits;
    QFileInfo file;  // empty when the layer holds no mark

    quint32 countHits() const { return static_cast<quint32>(hits.size()); }
    // The search stopped counting at its mark limit: the count is a lower bound.
    bool isCapped() const { return hits.capped; }
    // The count for people: "1.234", or "≥ 1.000.000" for a lower bound.
    QString countText() const;
    static QString countText(quint64 count, bool lowerBound);
    // The hit count, or "not-valid" without a mark.
    QString toString() const;
};

}  // namespace trovex
