#pragma once
// Support of the tool-window suite: a receiver for the desktop's URL handlers (no test reaches
// a real browser) and a watcher of the menus a window opens modally.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QMenu;

namespace vektest {

// Records every URL the desktop services hand to it; unregisters itself when destroyed.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList& schemes = {"http", "https"});
    ~UrlRecorder() override;
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes_;
};

// Runs the call, which opens a modal menu; a timer reads the menu, lets inspect() look at it
// (and choose an action by its text, or none), then closes it. False when no menu opened.
bool withPopupMenu(const std::function<void()>& open,
                   const std::function<QString(QMenu*)>& inspect);

// The texts of a menu's actions; disabled ones get a leading "-", separators are "|".
QStringList menuEntries(const QMenu* menu);

}  // namespace vektest
