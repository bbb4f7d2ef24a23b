/*
 * Recording scripts are written by addProgram into a temporary bin folder that starts out empty.
 * Each start adds a line to one record shared by all the scripts, and starts reads it back from
 * the beginning. PATH is changed for the whole process until the destructor runs.
 */
#include "ProgramRecorder.h"

#include "EventLoop.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vektest {

namespace {

QByteArray recorderScript(const QString& record, const QByteArray& prefix) {
    // The shell is named by its full path and printf is built into the common shells, so the
    // script also runs when PATH holds nothing but the recorders' folder.
    return "#!/bin/sh\nline='" + prefix + "'\nfor a in \"$@\"; do line=\"$line<$a>\"; done\n" +
           "printf '%s\\n' \"$line\" >> '" + QFile::encodeName(record) + "'\n";
}

}  // namespace

ProgramRecorder::ProgramRecorder(bool alone) : oldPath_(qgetenv("PATH")) {
    EXPECT_TRUE(dir_.isValid());
    EXPECT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("bin")));
    const QByteArray bin = QFile::encodeName(dir_.filePath(QStringLiteral("bin")));
    qputenv("PATH", alone ? bin : bin + ":" + oldPath_);
}

ProgramRecorder::~ProgramRecorder() { qputenv("PATH", oldPath_); }

void ProgramRecorder::addProgram(const QString& name) {
    const QString path = dir_.filePath(QStringLiteral("bin/") + name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(recorderScript(dir_.filePath(QStringLiteral("record")), name.toUtf8() + ":"));
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

void ProgramRecorder::removeProgram(const QString& name) {
    QFile::remove(dir_.filePath(QStringLiteral("bin/") + name));
}

bool ProgramRecorder::waitFor(int count) {
    // The record is read again at each check, because other processes write it.
    return processUntil([&] { return starts().size() >= count; }, 60000);
}

QStringList ProgramRecorder::starts() const {
    QFile file(dir_.filePath(QStringLiteral("record")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Every record line ends in a newline, so the split leaves an empty last piece.
        if (!line.isEmpty()) out << QString::fromUtf8(line);
    }
    return out;
}

}  // namespace vektest
