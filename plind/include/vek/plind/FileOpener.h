#pragma once
// The smallest interface of something that opens a file.
#include "vek/plind/PlindExport.h"

#include <QString>

class QFileInfo;

namespace vek {

class VEK_PLIND_EXPORT FileOpener {
public:
    virtual ~FileOpener() = default;

    virtual bool open_file(const QFileInfo& file) = 0;
    virtual QString name() = 0;
    virtual FileOpener* fileOpener_parent() { return nullptr; }

    bool is_name(const QString& s) { return name() == s; }
};

}  // namespace vek
