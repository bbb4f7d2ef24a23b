#pragma once
// Support of the desktop suite: a GUI kernel whose configuration lives in a temporary folder
// (DesktopUrls.h and ProgramRecorder.h stand in for the desktop and its programs).
#include "GuiKernel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace vektest {

struct Desk {
    // withAppNode false leaves the kernel without application node (and configuration).
    explicit Desk(bool withAppNode = true);
    QString configFile(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    GuiKernel gui;
};

}  // namespace vektest
