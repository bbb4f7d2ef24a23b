/*
 * File helpers for tests: writing and reading whole files, waiting for a new status change time,
 * and making pipes and memory blocks.
 */
#include "TestFiles.h"

#include "ChildProcess.h"

#include "vek/XMem.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

namespace vektest {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    // A failed assertion leaves only this function, so the calling test runs on, and writeFileIn()
    // still returns the path.
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QString writeFileIn(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 statusChangeNs(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005.
    return qint64(st.st_ctim.tv_sec) * 1000000000 + qint64(st.st_ctim.tv_nsec);
}

bool touchUntilStatusChanges(const QString& path, qint64 before,
                             const std::function<bool()>& touch) {
    const QDeadlineTimer deadline(5000);
    // File times can advance in coarse steps, so one touch may leave the same stamp; it is
    // repeated until the stamp differs.
    while (statusChangeNs(path) == before) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(1);
        if (!touch()) return false;
    }
    return true;
}

bool makeFifo(const QString& path) {
    return runProcess(QStringLiteral("mkfifo"), {path}).exitCode == 0;
}

vek::XMem memOf(const QByteArray& bytes) {
    vek::XMem m(static_cast<std::uint64_t>(bytes.size()), 0);
    if (!bytes.isEmpty())
        std::memcpy(m.mem(), bytes.constData(), static_cast<size_t>(bytes.size()));
    return m;
}

}  // namespace vektest
