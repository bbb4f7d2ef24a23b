#pragma once
// Opens a QFile only when its path names a regular file: FIFOs, devices, sockets and folders
// are refused before they are opened, so nothing blocks. Resources (":...") are opened as
// usual when they are files.
#include <QIODevice>
#include <QString>

class QFile;

namespace vek {

// mode is ReadOnly or ReadWrite (which creates a missing file). The file is closed first
// when it is open. False when the path is not a regular file or cannot be opened; *notRegular
// tells the first case.
bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode,
                     bool* notRegular = nullptr);

}  // namespace vek
