#pragma once
// A GUI kernel built inside a test case with a configuration root and the program's
// application node, as the runtime entry builds them for "app"; and a main window on it.
#include "find/Scandor.h"
#include "gui/WinFinder.h"
#include "gui/WinTray.h"
#include "gui/config/WinFinderConfig.h"
#include "main/FindApplication.h"

#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XTools.h"

#include "FieldKeys.h"
#include "TestKernel.h"

#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace trovextest {

struct AppKernel {
    explicit AppKernel(const QStringList& words = {"trovex", "app"})
        : args(vektest::ProgramArgs::fromList(words)) {
        vek::Kernel::setCompanyName("vekron");
        kernel = std::make_unique<vek::KernelGUI>(args.argc, args.pointers.data(), nullptr, false);
        root = std::make_unique<vek::Vekron>();
        root->setName(vek::Vekron::strConfigName);
        // Cases run as parallel processes: each gets its own configuration folder, never the
        // shared working folder (one case's "lang.xml" folder broke another's write).
        QDir().mkpath(configHome.filePath("conf"));
        root->setFile(configHome.filePath("conf/trovex.xml"));
        app = root->createNode("trovex", "");
        kernel->setNodeApp(app);
        trovex::FindApplication::setup_language(*kernel);
        // The language set-up narrows the log levels as the program does; tests read them all.
        vek::Logger::setLogLevel(0x1FFE);
    }
    ~AppKernel() {
        // Top-level windows only: their children (help windows, boxes) go with them.
        std::vector<QPointer<QWidget>> windows;
        for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, false))
            windows.emplace_back(w->mainWidget());
        for (const QPointer<QWidget>& w : windows) {
            if (w && w->parentWidget() == nullptr) delete w.data();
        }
        for (const QPointer<QWidget>& w : windows) delete w.data();
        trovex::WinTray::deleteInstance();
    }

    vek::XNode* windowNode() {
        return kernel->getCreateNodeApplication()->getCreateNode("GUI", "")->getCreateNode("Window",
                                                                                           "");
    }

    // A main window as the "app" context opens it, shown and exposed.
    trovex::WinFinder* openWindow(const QString& start) {
        auto* win = new trovex::WinFinder();
        win->setup(*kernel, windowNode());
        EXPECT_EQ(win->windowTitle(), QStringLiteral("Trovex"));
        win->setupTray();
        win->setUp(start);
        vek::XTools::centerOnScreen(win, QSize(1200, 600));
        win->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win));
        return win;
    }

    QTemporaryDir configHome;
    vektest::ProgramArgs args;
    std::unique_ptr<vek::KernelGUI> kernel;
    std::unique_ptr<vek::Vekron> root;
    vek::XNode* app = nullptr;
};

// Waits until the predicate holds (events processed meanwhile), at most timeoutMs.
template <typename P>
bool waitUntil(P predicate, int timeoutMs = 15000) {
    return QTest::qWaitFor(predicate, timeoutMs);
}

// The rows of a plain listing, each with its time read now, as the scan takes them.
inline std::vector<trovex::ListedFile> listed(const std::vector<QFileInfo>& files) {
    std::vector<const QFileInfo*> view;
    for (const QFileInfo& f : files) view.push_back(&f);
    return trovex::Scandor::files_from_view({view.data(), view.size()});
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A session as a user types it: the three search rows shown with their keys and filled
// ("*.txt", "*.cpp", "alpha"), then Return starts the search. Shortcuts reach the active window.
inline void typeSession(trovex::WinFinder* win) {
    win->bitsFilter.reset_flags(true);
    const std::pair<Qt::Key, vek::XComboBox*> rows[] = {{Qt::Key_P, win->comboPattern},
                                                        {Qt::Key_N, win->comboNotPattern},
                                                        {Qt::Key_C, win->comboContent}};
    const char* const texts[] = {"*.txt", "*.cpp", "alpha"};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(win, rows[i].first, Qt::AltModifier);
        vektest::typeIntoField(rows[i].second->lineEdit(), QLatin1String(texts[i]));
    }
    vektest::keyIntoField(win->comboContent->lineEdit(), Qt::Key_Return);
}

}  // namespace trovextest
