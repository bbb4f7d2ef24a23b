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
    // The hit count, or "not-valid" without a mark.
    QString toString() const;
};

}  // namespace trovex
