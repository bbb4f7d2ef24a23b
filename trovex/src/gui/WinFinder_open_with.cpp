// Open with: the submenu of the user's programs, the start of one on a file, the program
// editor, and what a started program sends back (a file to select, or text to show).
#include "gui/WinFinder.h"

#include "find/PanelResults.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppRunner.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Preview.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPointer>
#include <QTemporaryFile>

namespace trovex {

namespace {

const QString keyContext = QStringLiteral("contextPreview");
const QString keyFile = QStringLiteral("file");

// The main window that started the last program: its output goes there when no main window
// is the active one as it arrives.
QPointer<WinFinder> lastStarter;

}  // namespace

vek::XNode* WinFinder::node_apps() {
    vek::XNode* app = vek::KernelGUI::kernelGui().getCreateNodeApplication();
    if (app == nullptr) VEK_NULL_FATAL("nApp == NULL");
    return app->getCreateNode(QStringLiteral("GUI"), QString())
        ->getCreateNode(QStringLiteral("Apps"), QString());
}

void WinFinder::create_open_with_app(vek::XMenu* menu, const QFileInfo& file,
                                     ContextPreviews* context) {
    vek::logDebugF("WinFinder::create_open_with_app ...");
    QObject* container = context == nullptr ? nullptr : context->getContainer();
    mapProgramOutput[keyContext] = QVariant::fromValue(QPointer<QObject>(container));
    mapProgramOutput[keyFile] = file.absoluteFilePath();

    vek::XMenu* sub = menu->createSubMenu(vek::xt(QStringLiteral("Open with ...")));
    const std::vector<XApp*> apps = XApp::programs();
    QPointer<WinFinder> self(this);
    for (const XApp* app : apps) {
        QString text = app->title(true).trimmed();
        if (text.isEmpty()) text = app->name(false);
        vek::XAction* action = sub->createAction(QIcon(app->iconPath(true)), text, false, false,
                                                 app->isEnabled(), 200);
        action->setToolTip(app->toolTip(true));
        // The record is copied: Apply in the editor may replace the tree before this runs.
        const XApp chosen = *app;
        action->listener.set([self, file, chosen] {
            if (vek::Preview* current = ContextPreviews::currentPreview()) current->close_preview();
            vek::XTools::run_in_gui_thread(
                [self, file, chosen] {
                    if (self) self->open_with_app(file, &chosen);
                },
                200);
        });
    }
    if (!apps.empty()) sub->addSeparator();
    vek::XAction* editor = sub->createAction(QIcon(QStringLiteral(":/trx/icons/app.svg")),
                                             vek::xt(QStringLiteral("Application Editor")), false,
                                             false, !WinEditorApps::is_open(), 200);
    editor->listener.set([] { open_program_editor(); });
}

void WinFinder::open_with_app(const QFileInfo& file, const XApp* app) {
    if (app == nullptr) VEK_NULL_FATAL("app == NULL");
    vek::logDebugF("WinFinder::open_with_app, fi '$'", file.absoluteFilePath());
    // The file's G_* values go into the child's environment, never into this process's.
    XApp::set_file(file);
    mapProgramOutput[keyFile] = file.absoluteFilePath();
    lastStarter = this;
    for (const QString& key : XApp::file_env().keys())
        vek::logDebugF(4, "$ = '$'", key, XApp::file_env().value(key));
    XApp copy = *app;
    copy.on_exec();
}

void WinFinder::open_program_editor() {
    if (WinEditorApps::is_open()) return;
    auto* win = new WinEditorApps();
    win->setup(node_apps(), XApp::copy_programs());
    win->setBounds(50, 50, 800, 500);
    win->show();
}

void WinFinder::connect_process_output() {
    XAppRunner::listenerOutput.set([](const QString& text) { show_process_output(text); });
}

void WinFinder::show_process_output(const QString& text) {
    // The activation may rest elsewhere when the program ends (a dialog, another program):
    // then the window that started it, else the first main window there is.
    WinFinder* win = active_win_finder();
    if (win == nullptr) win = lastStarter.data();
    if (win == nullptr) {
        for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, false)) {
            win = dynamic_cast<WinFinder*>(w);
            if (win != nullptr) break;
        }
    }
    if (win == nullptr) {
        vek::logErrorF("WinFinder_open_with::show_process_output, no main window");
        return;
    }
    win->show_process_string(text);
}

void WinFinder::show_process_string(const QString& text) {
    // Created exclusively under an unpredictable name; removed when the window goes.
    auto* file =
        new QTemporaryFile(QDir::temp().filePath(QStringLiteral("XXXXXXXXXXXXXXXX.txt")), this);
    const bool opened = file->open();
    vek::logDebugF("*******************");
    vek::logDebugF("sFile:'$'", file->fileName());
    vek::logDebugF("*******************");
    if (!opened) {
        delete file;
        return;
    }
    file->write(text.toUtf8());
    file->close();

    const QString target = XAppRunner::output_target(text);
    if (!target.isEmpty() && vek::fileExists(target)) {
        treeView->selectFile(target, true);
        return;
    }
    QPointer<QObject> container;
    if (auto it = mapProgramOutput.find(keyContext); it != mapProgramOutput.end())
        container = it->second.value<QPointer<QObject>>();
    ContextPreviews* shown = nullptr;
    if (!container.isNull()) {
        for (ContextPreviews* c : contexts) {
            if (c->getContainer() == container.data()) {
                shown = c;
                break;
            }
        }
    }
    // A menu without a preview of its own, or a preview gone before the output came: the
    // window's own preview shows it.
    if (shown == nullptr && contextMain.getContainer() != nullptr) {
        vek::logDebugF("WinFinder_open_with::show_process_string, no context: main preview");
        shown = &contextMain;
    }
    if (shown == nullptr) {
        vek::logErrorF("WinFinder_open_with::show_process_string, NO CONTEXT");
        return;
    }
    shown->select_file(QFileInfo(file->fileName()));
    if (shown == &contextMain && panelResults != nullptr &&
        stackRight->isCurrentWidget(panelResults))
        stackRight->setCurrentWidget(containerPreview);
}

}  // namespace trovex
