/*
 * Small shell scripts in a temporary bin folder take the place of the desktop's programs. Each
 * start appends one line to a shared record file, which the reading methods parse afresh at each
 * call. The folder goes ahead of the old PATH, so child processes find the scripts first. A start
 * is detached, so a test calls waitFor before it looks at the arguments.
 */
#include "DesktopOpener.h"

#include "EventLoop.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vektest {

namespace {

// With prefix "nemo:" and the arguments a and b, the script appends the line "nemo:<a><b>". Prefix
// and record path stand between single quotes in the script, so neither may contain one.
QByteArray recorderScript(const QString& record, const QByteArray& prefix) {
    return "#!/bin/sh\nline='" + prefix + "'\nfor a in \"$@\"; do line=\"$line<$a>\"; done\n" +
           "printf '%s\\n' \"$line\" >> '" + QFile::encodeName(record) + "'\n";
}

}  // namespace

DesktopOpener::DesktopOpener() : oldPath_(qgetenv("PATH")) {
    EXPECT_TRUE(dir_.isValid());
    EXPECT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("bin")));
    addProgram(QStringLiteral("xdg-open"));
    qputenv("PATH", QFile::encodeName(dir_.filePath(QStringLiteral("bin"))) + ":" + oldPath_);
}

DesktopOpener::~DesktopOpener() { qputenv("PATH", oldPath_); }

void DesktopOpener::addProgram(const QString& name) {
    const QString path = dir_.filePath(QStringLiteral("bin/") + name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    const QByteArray prefix =
        name == QLatin1String("xdg-open") ? QByteArray() : name.toUtf8() + ":";
    file.write(recorderScript(dir_.filePath(QStringLiteral("record")), prefix));
    file.close();
    // A search of PATH passes over files that are not executable.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

void DesktopOpener::removeProgram(const QString& name) {
    QFile::remove(dir_.filePath(QStringLiteral("bin/") + name));
}

bool DesktopOpener::waitFor(int count) {
    return processUntil([&] { return arguments().size() >= count; }, 60000);
}

QStringList DesktopOpener::arguments() const {
    QFile file(dir_.filePath(QStringLiteral("record")));
    // The record comes into being with the first start; until then there are none to report.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const QString text = QString::fromUtf8(line);
        // "<a>" becomes "a", while "<a><b>" and "nemo:<a>" stay as recorded. A single argument
        // with angle brackets of its own keeps the outer pair too.
        const bool one = text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>')) &&
                         text.count(QLatin1Char('<')) == 1 && text.count(QLatin1Char('>')) == 1;
        out << (one ? text.mid(1, text.size() - 2) : text);
    }
    return out;
}

QList<QUrl> DesktopOpener::urls() const {
    QList<QUrl> out;
    for (const QString& argument : arguments()) {
        out << (argument.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(argument)
                                                      : QUrl::fromEncoded(argument.toUtf8()));
    }
    return out;
}

}  // namespace vektest
