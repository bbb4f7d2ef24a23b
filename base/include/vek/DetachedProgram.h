#pragma once
// Starting a program that lives on by itself (file manager, terminal, the desktop's opener)
// without forking the running process: nothing runs in a copy of it, so a lock another thread
// holds at that moment (the allocator's, the logger's) cannot stall the new program.
#include "vek/BaseExport.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace vek {

struct DetachedProgram {
    // A path (a relative one against the running process's folder) or a name looked up on the
    // running process's PATH. The program gets its path as argv[0]; no shell is involved.
    QString program;
    QStringList arguments;
    // The child's working folder; empty keeps the running process's folder. The running
    // process's own folder never changes.
    QString workingFolder;
    // The child's whole environment; none gives it a copy of the running process's.
    std::optional<QProcessEnvironment> environment;
    // Standard output and error are appended to this file; empty sends them to /dev/null.
    // Standard input is always /dev/null.
    QString outputFile;
};

// Starts the program in a session of its own and returns at once. True with the child's
// process id in pid when the program runs; false with pid -1 and the reason in error when it
// could not be started (not found, not executable, a folder, no such working folder). The
// child is reaped when it ends, so it never stays behind as a zombie.
VEK_BASE_EXPORT bool startDetachedProgram(const DetachedProgram& start, qint64& pid,
                                          QString& error);

}  // namespace vek
