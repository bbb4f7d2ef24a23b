/*
 * Runs a folder removal on a pool thread while the calling GUI thread turns a nested event loop
 * behind a modal dialog. Both sides share one heap state: the walk raises the count and stores its
 * result, the dialog's signals set the cancel flag, and a timer shows the count and ends the loop
 * once done is set. Cancelling therefore does not end the call by itself; it returns when the walk
 * has come back.
 */
#include "gui/DeleteTree.h"

#include "vek/TreeRemoval.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XTools.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

namespace trovex {

DeleteTreeResult DeleteTree::remove(const QString& folder, const std::atomic<bool>& cancel,
                                    std::atomic<int>& removed) {
    const vek::TreeRemoval walk = vek::removeTree(folder, cancel, removed);
    DeleteTreeResult result;
    result.ok = walk.ok;
    result.cancelled = walk.cancelled;
    result.removed = removed.load();
    result.failedPath = walk.failedPath;
    result.reason = walk.reason;
    return result;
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
    // An equal minimum and maximum give a busy bar, since the number of entries is not known
    // beforehand.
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
        // Polled inside the loop, so a removal that ends before exec() starts is still noticed at
        // the first tick.
        if (state->done.load()) loop.quit();
    });
    dialog.show();
    vek::XThreadPool::start_function_global([state, folder] {
        state->result = remove(folder, state->cancel, state->removed);
        // Must come after the result is stored: the GUI thread reads the result without a lock
        // once it sees this flag.
        state->done.store(true);
    });
    timer.start();
    loop.exec();
    timer.stop();
    return state->result;
}

}  // namespace trovex
