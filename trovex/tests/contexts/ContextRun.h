#pragma once
// Starts the built trovex on one named context as the README shows it (VEKTESTING set), with
// the console only on the offscreen platform, its own HOME, XDG and TMPDIR folders below
// `home`, no run-state dialog, and the runner's close switch so window contexts end their
// loop by themselves.
#include "ChildProcess.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace trovextest {

struct ContextRun {
    explicit ContextRun(const QString& homeDir, const QString& tmp = QString())
        : home(homeDir), tmpDir(tmp) {}

    QString home;                 // a temporary folder of the case
    QString tmpDir;               // empty: home
    int closeMs = 1500;           // 0: no close switch
    bool closeWhileBusy = false;  // the switch closes also while pool work runs
    int timeoutMs = 180000;
    QProcessEnvironment extra;  // added last, overrides the above

    vektest::ChildResult run(const QString& context, const QStringList& keys = {}) const {
        return vektest::runProcess(QStringLiteral(TROVEX_PROGRAM), QStringList{context} + keys,
                                   environment(), QString(), timeoutMs);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment e;
        e.insert(QStringLiteral("VEKTESTING"), QStringLiteral("1"));
        e.insert(QStringLiteral("vekShowState"), QStringLiteral("2"));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral("cache")));
        e.insert(QStringLiteral("TMPDIR"), tmpDir.isEmpty() ? home : tmpDir);
        e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
        if (closeMs > 0) e.insert(QStringLiteral("VEK_TEST_CLOSE_MS"), QString::number(closeMs));
        if (closeWhileBusy) e.insert(QStringLiteral("VEK_TEST_CLOSE_BUSY"), QStringLiteral("1"));
        for (const QString& key : extra.keys()) e.insert(key, extra.value(key));
        return e;
    }
};

inline std::string show(const vektest::ChildResult& r) { return r.all().toStdString(); }

}  // namespace trovextest
