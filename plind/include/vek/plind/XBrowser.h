#pragma once
// Text browser for the program's HTML pages (resources or files): fills in variables, swaps
// style sheets in the dark style, follows links inside resource pages itself and reports each
// followed link to its lists, from which the help window keeps its history.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

class QContextMenuEvent;
class QMouseEvent;

namespace vek {

class VEK_PLIND_EXPORT XBrowser : public QTextBrowser, public XEventPropagation<XBrowser> {
    Q_OBJECT
public:
    // The page shown before and after a followed link.
    struct SurfItem {
        QString previous;
        QString current;
    };

    XBrowser();
    ~XBrowser() override;

    // The document's title; empty without a document.
    QString currentHtmlTitle() const;

    // Owners that build their own context menu; with none the standard menu opens.
    XEventListener<std::function<void(QContextMenuEvent*)>> listenerContextMenu;
    // A link was followed: the resource path of the page now shown.
    XEventListener<std::function<void(QString)>> listenerPage;
    XEventListener<std::function<void(SurfItem)>> listenerSurf;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<QString(const QString&)> replaceVarFunction;
    // Sees followed resource links first; true means handled.
    std::function<bool(QString)> urlSpecial;
    QString previousPage;
    QString currentPage;
    QUrl urlRollOver;
    std::function<QString(const QString&)> fileNotFoundFunction;
};

}  // namespace vek
