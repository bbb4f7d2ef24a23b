// Opening files and folders through the desktop, system icons and dragging files out.
#include "vek/plind/XTools.h"

#include "vek/DetachedProgram.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

#include <QDesktopServices>
#include <QDrag>
#include <QFileIconProvider>
#include <QIcon>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vek {

namespace {

// Made at first use, in the GUI thread: the provider needs the application.
QFileIconProvider& iconProvider() {
    static QFileIconProvider provider;
    return provider;
}

// A file manager started detached with the path as its one argument: no shell reads it.
bool startFileManager(const char* program, const QString& path) {
    DetachedProgram start;
    start.program = QString::fromLatin1(program);
    start.arguments = QStringList{path};
    qint64 pid = -1;
    QString error;
    return startDetachedProgram(start, pid, error);
}

}  // namespace

bool XTools::open_file_with_default_program(const QFileInfo& file) {
    return open_file_with_default_program(file.absoluteFilePath());
}

bool XTools::open_file_with_default_program(const QString& path) {
    RESOURCE_LOGGER_DEBUG scope(QStringLiteral("XTools::open_file_with_default_program"));
    logDebugF("XTools::open_file_with_default_program, <<<$>>>", path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) {
        logErrorF("XTools::open_file_with_default_program, <<<$>>> does not work!", path);
        return false;
    }
    return true;
}

bool XTools::showFolderInFileManager(const QString& path) {
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    const QString folder = info.isDir() ? absolute : info.absolutePath();
    // The file managers are the fallback: asked after the desktop took the folder, they would
    // show it a second time. An absolute path begins with "/", so they cannot read it as an
    // option.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) return true;
    for (const char* program : {"nemo", "nautilus"}) {
        if (startFileManager(program, absolute)) return true;
    }
    logErrorF("XTools::showFolderInFileManager, problems to showInfo '$'", path);
    return false;
}

QIcon XTools::get_file_icon_association(const QFileInfo& file) { return iconProvider().icon(file); }

QIcon XTools::get_file_icon_association(const QString& path) {
    return get_file_icon_association(QFileInfo(path));
}

Qt::DropAction XTools::drop_file(QWidget* widget, const QFileInfo& file) {
    if (!file.exists()) return Qt::IgnoreAction;
    auto* drag = new QDrag(widget);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(file.absoluteFilePath())});
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    logDebugF("drop_file, drop *** action:$", drop_action_to_string(action));
    return action;
}

Qt::DropAction XTools::drop_file(QWidget* widget, const QString& path) {
    return drop_file(widget, QFileInfo(path));
}

}  // namespace vek
