#pragma once
// Support of the desktop suite: a GUI kernel whose configuration lives in a temporary folder,
// and a receiver for the desktop's URL handlers, so no test reaches a real browser or file
// manager.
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

// Records every URL the desktop services hand to it; unregisters itself when destroyed.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes);
    ~UrlCatcher() override;
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes_;
};

}  // namespace vektest
