// Rename and delete of a file or folder from the context menus and F2.
#include "gui/WinFinder.h"

#include "gui/DeleteTree.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/Preview.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"

#include <QDir>
#include <QPointer>

namespace trovex {

namespace {

// A name that stays in its folder: no separator, no NUL, not "." or "..".
bool isPlainName(const QString& name) {
    // An empty name passes this test, so rename_file turns an empty answer away before it asks
    // here. "a/b" and ".." are refused, "..a" is accepted.
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

// Both entries hold their own copy of file, so they do not depend on the caller's object. The
// QPointer turns null when the window is destroyed, and the action then does nothing.
void WinFinder::add_modify_entries(vek::XMenu* menu, const QFileInfo& file) {
    QPointer<WinFinder> self(this);
    menu->createAction(vek::xt(QStringLiteral("Rename")), false, false, true, 200)
        ->listener.set([self, file] {
            if (self) self->rename_file(file);
        });
    menu->createAction(vek::xt(QStringLiteral("Delete")), false, false, true, 200)
        ->listener.set([self, file] {
            if (self) self->on_delete(file);
        });
}

// Renames inside the same folder only. A refused name and a failed rename both fall through to the
// one warning at the end; an empty answer and a success select the folder and return before it.
void WinFinder::rename_file(const QFileInfo& file) {
    const QFileInfo folder(file.absolutePath());
    const QString answer = vek::XBoxInput::get_text(this, vek::xt(QStringLiteral("Rename")),
                                                    file.fileName(), QString());
    if (answer.isEmpty()) {
        on_treeView_selectFile(folder);
        return;
    }
    // QDir::filePath returns an absolute answer such as "/tmp/x" unchanged, and "../x" would lead
    // out of the folder, so target may be used only after isPlainName has accepted the answer.
    const QString target = QDir(folder.absoluteFilePath()).filePath(answer);
    if (!isPlainName(answer)) {
        vek::logWarningF("WinFinder_modify::rename_file, name refused '$'", answer);
    } else if (vek::renameEntry(file.absoluteFilePath(), target)) {
        on_treeView_selectFile(folder);
        return;
    }
    vek::XBox::warn(this, vek::xt(QStringLiteral("Error")),
                    vek::xt(QStringLiteral("Cannot rename file")));
}

void WinFinder::on_rename() {
    vek::logDebugF("WinFinder::on_rename");
    // Read-only keeps Rename and Delete out of the menus only: F2 is a deliberate key.
    vek::Preview* preview = ContextPreviews::currentPreview();
    if (preview == nullptr) return;
    rename_file(preview->file_info());
}

void WinFinder::on_delete(const QFileInfo& file) {
    const QFileInfo folder(file.absolutePath());
    const QString path = file.absoluteFilePath();
    // A link to a folder is a link: it goes as the link, its target stays.
    const bool isFolder = file.isDir() && !file.isSymLink();
    const QString title =
        vek::xt(isFolder ? QStringLiteral("Delete Directory") : QStringLiteral("Delete File"));
    const QString question =
        vek::xt(isFolder ? QStringLiteral("Do you really want to delete directory ?")
                         : QStringLiteral("Do you really want to delete file ?")) +
        QStringLiteral("\n") + path;
    if (vek::XBox::ask_yes_no(this, title, question) != vek::XBox::YES) return;

    // The current preview is closed before the deletion, whichever file it shows, and is not
    // reopened here if the deletion fails.
    if (vek::Preview* preview = ContextPreviews::currentPreview()) preview->close_preview();
    vek::logInfoF("WinFinder_modify::on_delete, Preview-Open-Counter:$",
                  vek::Preview::open_counter());

    // The window may be destroyed by the time DeleteTree::run returns. self is then null, and the
    // method must leave without touching a member.
    QPointer<WinFinder> self(this);
    bool ok = false;
    QString why;  // the entry that stayed and the reason, when a folder stays
    if (isFolder) {
        const DeleteTreeResult result = DeleteTree::run(this, path);
        if (!self) return;
        // A cancelled run can have removed some entries already. They are not brought back here;
        // their count goes to the log and no error box appears.
        if (result.cancelled) {
            vek::logInfoF("WinFinder_modify::on_delete, cancelled after $ entries, '$'",
                          result.removed, path);
            on_treeView_selectFile(folder);
            return;
        }
        ok = result.ok;
        if (!ok)
            why = QStringLiteral("\n") + result.failedPath + QStringLiteral(": ") + result.reason;
    } else {
        // Links come here too, also a link to a folder. The call yields only yes or no, so why
        // stays empty and the warning names just the path.
        ok = vek::deleteFile(path);
    }
    if (ok) {
        on_treeView_selectFile(folder);
        return;
    }
    vek::XBox::warn(this, vek::xt(QStringLiteral("Error")),
                    vek::xt(isFolder ? QStringLiteral("Cannot Delete Directory")
                                     : QStringLiteral("Cannot Delete File")) +
                        QStringLiteral("\n") + path + why);
}

}  // namespace trovex
