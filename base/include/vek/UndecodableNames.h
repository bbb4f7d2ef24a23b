#pragma once
// Folder entries whose names the toolkit cannot take: found in the folder's raw listing by the
// platform layer, so that no listing drops them unseen.
#include "vek/BaseExport.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <vector>

namespace vek {

// An entry of a folder that the toolkit's listing leaves out: the bytes of its name do not
// decode as a file name, so no QString names it and it cannot be opened through the toolkit.
struct UndecodableEntry {
    QByteArray name;  // the raw bytes
    bool folder = false;
};

// The entries of a folder that the toolkit's listing leaves out, kept to those the filters
// would have listed (Hidden for names starting with a dot; Dirs or AllDirs, Files, System by
// what the entry leads to). Each one is logged as a WARNING with its escaped name and the
// folder. Empty when the folder cannot be read.
VEK_BASE_EXPORT std::vector<UndecodableEntry> undecodableEntries(const QString& folder,
                                                                 QDir::Filters filters);
// The bytes of a name as text: printable ASCII as it is, the backslash and every other byte as
// "\xHH".
VEK_BASE_EXPORT QString escapedName(const QByteArray& name);

}  // namespace vek
