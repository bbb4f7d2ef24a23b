/*
 * Accepts drags over a widget and, on a drop, turns the URLs into local paths and passes them to
 * four listeners, as paths and as file infos, first one and all.
 */
#pragma once
// Members of vek::XDropperFiles; included by "vek/plind/XDropperFiles.h".
#include "vek/plind/XDropperFiles.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace vek {

inline QString droppedLocalPath(const QString& localFile) {
    if (localFile.isEmpty()) return QString();
    // The untrimmed name is tried first, because a file name may really begin or end with a blank.
    if (QFileInfo::exists(localFile)) return localFile;
    return localFile.trimmed();
}

template <class T>
void XDropperFiles<T>::x_dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime == nullptr || !mime->hasUrls()) return;
    std::vector<QString> paths;
    std::vector<QFileInfo> infos;
    for (const QUrl& url : mime->urls()) {
        const QString path = droppedLocalPath(url.toLocalFile());
        // URLs that are not local files, such as web addresses, give an empty path.
        if (path.isEmpty()) continue;
        paths.push_back(path);
        infos.emplace_back(path);
    }
    event->setDropAction(event->proposedAction());
    event->accept();
    // The drop is already accepted here, but without a path no listener runs and front() is not
    // called on an empty vector.
    if (paths.empty()) return;
    listenerFile.fire(paths.front());
    listenerFiles.fire(paths);
    listenerFileInfo.fire(infos.front());
    listenerFileInfos.fire(infos);
}

template <class T>
void XDropperFiles<T>::x_dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

template <class T>
void XDropperFiles<T>::x_dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
}

template <class T>
void XDropperFiles<T>::x_dragMoveEvent(QDragMoveEvent* event) {
    event->accept();
}

}  // namespace vek
