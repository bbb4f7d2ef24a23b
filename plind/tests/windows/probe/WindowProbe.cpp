// A program that starts through the runtime entry in test mode; its context "window" opens a
// test window, closes it after its first show and returns 0. It prints "PROBE shown" when the
// window appeared.
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XRuntime.h"
#include "vek/plind/XTestWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

int window(vek::KernelGUI& kernel) {
    vek::XTestWindow w(kernel);
    w.setBounds(30, 40, 420, 260);
    w.listenerFirstShown += [&w](std::uint64_t) {
        std::printf("PROBE shown\n");
        std::fflush(stdout);
        QTimer::singleShot(0, &w, [&w] { w.close(); });
    };
    w.listenerClosed += [] { QTimer::singleShot(0, qApp, [] { QApplication::quit(); }); };
    w.show();
    QApplication::exec();
    return 0;
}

vek::TestGuiContextAdder addWindow(&window, QStringLiteral("window"),
                                   QStringLiteral("a test window"));

}  // namespace

int main(int argc, char** argv, char** envp) {
    return vek::XRuntime::runStandard(argc, argv, envp, "vekron", "window", nullptr);
}
