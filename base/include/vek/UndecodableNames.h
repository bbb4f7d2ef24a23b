#pragma once
// What a folder listing leaves out: entries whose names the toolkit cannot take (found in the
// folder's raw listing by the platform layer) and folders that cannot be read, so that no
// listing drops anything unseen.
#include "vek/BaseExport.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <functional>
#include <vector>

namespace vek {

// An entry of a folder that the toolkit's listing leaves out: the bytes of its name do not
// decode as a file name, so no QString names it and it cannot be opened through the toolkit.
struct UndecodableEntry {
    QByteArray name;  // the raw bytes
    bool folder = false;
    // A folder's content, all levels down, counted through raw names (links not followed):
    // no path the toolkit can open leads there, so none of it is listed or searched either.
    qint64 foldersInside = 0;
    qint64 filesInside = 0;

    // The entry and, for a folder, everything beneath it.
    qint64 entries() const { return 1 + foldersInside + filesInside; }
};

// The entries of a folder that the toolkit's listing leaves out, kept to those the filters
// would have listed (Hidden for names starting with a dot; Dirs or AllDirs, Files, System by
// what the entry leads to). Looks at the folder's own names only: a folder among them is named,
// not entered. One WARNING names them with the folder; a folder that cannot be read gets a
// WARNING of its own and, when error is given, its errno there (0 otherwise; a missing folder
// is not an error). However many listings meet them (views, filters, refreshes), each name of a
// folder is said once, and so is each folder's problem while it lasts; a change is said. Empty
// when the folder cannot be read.
VEK_BASE_EXPORT std::vector<UndecodableEntry> undecodableEntries(const QString& folder,
                                                                 QDir::Filters filters,
                                                                 int* error = nullptr);
// The same, with what each such folder holds counted all levels down (for a figure that needs
// it: the walk may be long). stop is asked between the folders of the walk; once it answers
// true the walk ends and the counts stay as far as they got. The WARNING says a finished
// folder's count; a changed count is said again.
VEK_BASE_EXPORT std::vector<UndecodableEntry> undecodableEntriesCounted(
    const QString& folder, QDir::Filters filters, const std::function<bool()>& stop,
    int* error = nullptr);
// Why a file or folder cannot be read ("Permission denied"), or empty when it can be opened
// for reading (a missing path has no reading problem: it is not there to be left out).
VEK_BASE_EXPORT QString readProblem(const QString& path);
// The WARNING for a file or folder left out because it cannot be read, with the problem; said
// once per path for as long as the problem stays the same.
VEK_BASE_EXPORT void warnNotReadable(const QString& path, const QString& problem);
// The bytes of a name as text: printable ASCII as it is, the backslash and every other byte as
// "\xHH".
VEK_BASE_EXPORT QString escapedName(const QByteArray& name);

}  // namespace vek
