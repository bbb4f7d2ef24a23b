#include "TestFiles.h"

#include "ChildProcess.h"

#include "vek/XMem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace vektest {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QString writeFileIn(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
