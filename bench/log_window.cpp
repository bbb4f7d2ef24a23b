// The log window under a flood: messages logged by four threads reach the GUI appender and
// its model while the window is shown. Reports messages per second through the appender, the
// repaint hand-overs posted, the longest GUI-thread stall (a 5 ms timer probe; goal under
// 16 ms), memory per message, re-filtering all messages by a new level mask and one frame at
// the end of the list.
//
//   bench_log_window [messages]      (default 1000000)
//
// Runs on the offscreen platform unless another one is asked for. It reports figures; it does
// not pass or fail.
#include "vek/CommandLine.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/AppenderGui.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/RendererModelLogMessages.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XLogWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

double msSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Resident memory of the process in kB, from the proc file system.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const long total = argc > 1 ? std::max(4L, std::atol(argv[1])) : 1000000L;
    std::vector<std::string> words{"bench_log_window", "bench"};
    std::vector<char*> pointers;
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    int kernelArgc = 2;
    vek::KernelGUI kernel(kernelArgc, pointers.data(), nullptr, false);
    auto root = std::make_unique<vek::Vekron>();
    root->setName(vek::Vekron::strConfigName);
    kernel.setNodeApp(root->createNode(QStringLiteral("App"), QString()));

    // The GUI appender alone: nothing else takes the flood.
    vek::CommandLine cmd;
    cmd.fromString(QStringLiteral("bench"));
    QList<vek::Appender*> appenders{vek::createAppenderGui()};
    if (!vek::Logger::ini(cmd, &appenders, 0x1FFE)) {
        std::fprintf(stderr, "logger did not start\n");
        return 1;
    }
    auto* appender = static_cast<vek::AppenderGui*>(vek::createAppenderGui());
    vek::ModelLogMessageGui& model = appender->model();

    vek::XNode* node = kernel.getCreateNodeXTools(QString())->getCreateNode(
        QStringLiteral("AppenderGUI"), QString());
    vek::XLogWindow* window = vek::XLogWindow::fromNode(node);
    QElapsedTimer shown;
    shown.start();
    window->show();
    window->repaint();
    const double firstPaintMs = msSince(shown);
    // The window settles (exposure, fonts) before the flood begins.
    while (shown.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 20);
    const int before = model.countFiltered();
    const unsigned long long handOversBefore = vek::AppenderGui::handOversPosted();
    const long rssBefore = residentKb();

    // The probe: the longest gap between ticks of a 5 ms timer.
    QElapsedTimer probeClock;
    probeClock.start();
    double lastTick = 0;
    double worstGap = 0;
    double worstAt = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        const double now = msSince(probeClock);
        if (now - lastTick > worstGap) {
            worstGap = now - lastTick;
            worstAt = now;
        }
        lastTick = now;
    });

    QElapsedTimer clock;
    clock.start();
    probe.start();
    lastTick = msSince(probeClock);
    std::vector<std::thread> loggers;
    const long perThread = total / 4;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([perThread, t]() {
            for (long i = 0; i < perThread; ++i) vek::logInfoF("thread $ message $", t, i);
        });
    const long expected = before + perThread * 4;
    QElapsedTimer limit;
    limit.start();
    while (model.countFiltered() < expected && limit.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double floodMs = msSince(clock);
    for (std::thread& t : loggers) t.join();
    probe.stop();
    const long arrived = model.countFiltered() - before;
    const long rssAfter = residentKb();

    clock.start();
    model.setLogLevelMask(vek::LOG_ERROR | vek::LOG_WARN);
    const double maskOffMs = msSince(clock);
    clock.start();
    model.setLogLevelMask(0x1FFE);
    const double maskOnMs = msSince(clock);

    vek::RendererModelLogMessages* view = window->getLoggerComponent()->getScrollLogger();
    clock.start();
    view->repaintView();
    view->repaint();
    const double frameMs = msSince(clock);

    std::printf("messages logged           %ld (4 threads), arrived %ld\n", perThread * 4, arrived);
    std::printf("through the appender      %.0f messages/s (%.0f ms)\n",
                double(arrived) / (floodMs / 1000.0), floodMs);
    std::printf("hand-overs posted         %llu\n",
                vek::AppenderGui::handOversPosted() - handOversBefore);
    std::printf("first paint of the window %.1f ms\n", firstPaintMs);
    std::printf(
        "longest GUI-thread stall  %.1f ms, %.0f ms into the flood (5 ms probe; goal "
        "under 16 ms)\n",
        worstGap, worstAt);
    std::printf("memory per message        %.0f bytes (resident %ld -> %ld kB)\n",
                arrived > 0 ? double(rssAfter - rssBefore) * 1024.0 / double(arrived) : 0.0,
                rssBefore, rssAfter);
    std::printf("setLogLevelMask           %.1f ms to ERROR|WARN, %.1f ms back to all\n", maskOffMs,
                maskOnMs);
    std::printf("frame at the list's end   %.2f ms\n", frameMs);
    std::fflush(stdout);
    delete window;
    vek::Logger::quit();
    return 0;
}
