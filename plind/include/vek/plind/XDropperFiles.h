#pragma once
// File-drop mix-in: local files dropped on the widget reach four listener lists.
#include "vek/XEventListener.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <vector>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;

namespace vek {

template <class T>
class XDropperFiles {
public:
    // The handlers do not read the widget; the framework widgets pass null.
    explicit XDropperFiles(T* target = nullptr) : widget(target) {}
    virtual ~XDropperFiles() = default;

    // No URLs: not accepted, nothing fired. Otherwise accepted, and with at least one local
    // file: listenerFile, listenerFiles, listenerFileInfo, listenerFileInfos in this order.
    virtual void x_dropEvent(QDropEvent* event);
    virtual void x_dragEnterEvent(QDragEnterEvent* event);
    virtual void x_dragLeaveEvent(QDragLeaveEvent* event);
    virtual void x_dragMoveEvent(QDragMoveEvent* event);

    T* widget;
    XEventListener<std::function<void(const std::vector<QString>&)>> listenerFiles;
    XEventListener<std::function<void(const QString&)>> listenerFile;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileInfo;
    XEventListener<std::function<void(const std::vector<QFileInfo>&)>> listenerFileInfos;
};

// The local path of a dropped URL: as given when that file exists (a name may begin or end
// with a blank), else trimmed; empty for a URL that names no local file.
QString droppedLocalPath(const QString& localFile);

}  // namespace vek

#include "vek/plind/inline/XDropperFiles_inline.h"
