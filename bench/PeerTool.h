#pragma once
// What the benchmarks share to run a peer tool (rg, grep, ...) beside our own figures, and the
// size argument they all take.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace bench {

// Runs the tool under a UTF-8 C locale, as our search reads text; its standard output in out.
// The seconds it took, or -1 when it did not start, crashed or failed (exit code 1 is "nothing
// found", not a failure).
inline double runPeerTool(const QString& program, const QStringList& args, QByteArray& out) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(1800000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1)
        return -1;
    const double seconds = t.nsecsElapsed() / 1e9;
    out = p.readAllStandardOutput();
    return seconds;
}

// The data size in MB: the first argument, else VEK_BENCH_MB, else 1024; at least 1.
inline std::uint64_t megabytesWanted(int argc, char** argv) {
    std::uint64_t mb = 1024;
    if (argc > 1)
        mb = std::strtoull(argv[1], nullptr, 10);
    else if (const char* env = std::getenv("VEK_BENCH_MB"))
        mb = std::strtoull(env, nullptr, 10);
    return mb == 0 ? 1 : mb;
}

}  // namespace bench
