#include "gui/DeleteTree.h"

#include "vek/UndecodableNames.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

namespace trovex {

namespace {

struct Walk {
    const std::atomic<bool>& cancel;
    std::atomic<int>& removed;
    DeleteTreeResult result;

    // False ends the walk (cancelled or failed).
    bool removeFolder(const QString& path) {
        const QDir::Filters all =
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
        const QFileInfoList entries = QDir(path).entryInfoList(all);
        // What the toolkit cannot name stays, and so does its folder: the log says why.
        vek::undecodableEntries(path, all);
        for (const QFileInfo& entry : entries) {
            if (cancel.load()) {
                result.cancelled = true;
                return false;
            }
            const QString entryPath = entry.absoluteFilePath();
            if (entry.isDir() && !entry.isSymLink()) {
                if (!removeFolder(entryPath)) return false;
            } else {
                // A link (dangling or not) goes as the link: unlink never follows it.
                if (!QFile::remove(entryPath)) return fail(entryPath);
                removed.fetch_add(1);
            }
        }
        if (cancel.load()) {
            result.cancelled = true;
            return false;
        }
        if (!QDir().rmdir(path)) return fail(path);
        removed.fetch_add(1);
        return true;
    }

    bool fail(const QString& path) {
        result.failedPath = path;
        vek::logErrorF("DeleteTree, cannot remove '$'", path);
        return false;
    }
};

}  // namespace

DeleteTreeResult DeleteTree::remove(const QString& folder, const std::atomic<bool>& cancel,
                                    std::atomic<int>& removed) {
    Walk walk{cancel, removed, DeleteTreeResult()};
    walk.result.ok = walk.removeFolder(folder);
    walk.result.removed = removed.load();
    return walk.result;
}

DeleteTreeResult DeleteTree::run(QWidget* parent, const QString& folder) {
    // Shared with the pool task: the dialog may end before the walk notices the cancel.
    struct State {
        std::atomic<bool> cancel{false};
        std::atomic<int> removed{0};
        std::atomic<bool> done{false};
        DeleteTreeResult result;  // written before done is set
    };
    auto state = std::make_shared<State>();

    QProgressDialog dialog(parent);
    dialog.setWindowTitle(vek::xt(QStringLiteral("Delete Directory")));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setRange(0, 0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumWidth(500);
    const QString head =
        folder + QStringLiteral("\n") + vek::xt(QStringLiteral("Entries deleted:"));
    dialog.setLabelText(head + QStringLiteral(" 0"));
    dialog.setCancelButtonText(vek::xt(QStringLiteral("Cancel")));
    QEventLoop loop;
    QObject::connect(&dialog, &QProgressDialog::canceled, [state] { state->cancel.store(true); });
    // Escape rejects the dialog without the canceled signal.
    QObject::connect(&dialog, &QDialog::rejected, [state] { state->cancel.store(true); });
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        dialog.setLabelText(head + QStringLiteral(" ") + QString::number(state->removed.load()));
        if (state->done.load()) loop.quit();
    });
    dialog.show();
    vek::XThreadPool::start_function_global([state, folder] {
        state->result = remove(folder, state->cancel, state->removed);
        state->done.store(true);
    });
    timer.start();
    loop.exec();
    timer.stop();
    return state->result;
}

}  // namespace trovex
