#pragma once
// Small file fixtures shared by the test suites: real files in temporary folders.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QTemporaryDir;

namespace vek {
class XMem;
}

namespace vektest {

// Writes the bytes to path (replacing it); a failed write fails the calling test.
void writeFile(const QString& path, const QByteArray& bytes);

// Writes the bytes to the file name in the folder; its path.
QString writeFileIn(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// The whole file, or empty when it cannot be read.
QByteArray readFile(const QString& path);

// The file's status-change time (stat's st_ctim) in ns since the epoch; -1 when stat fails.
qint64 statusChangeNs(const QString& path);

// Calls touch until the file's status-change time differs from before: it moves in the file
// system's ticks, so a write right after another may leave it as it was. False when touch
// fails or the time has not moved within a few seconds.
bool touchUntilStatusChanges(const QString& path, qint64 before,
                             const std::function<bool()>& touch);

// Makes a FIFO at path with the system's mkfifo; false when that failed.
bool makeFifo(const QString& path);

// An owned memory block holding the bytes.
vek::XMem memOf(const QByteArray& bytes);

}  // namespace vektest
