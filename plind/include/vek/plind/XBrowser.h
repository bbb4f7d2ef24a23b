#pragma once
// Text browser for the program's HTML pages (resources or files): fills in variables, swaps
// style sheets in the dark style, follows links inside resource pages itself and reports each
// followed link to its lists, from which the help window keeps its history.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QPoint>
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
    using TextFunction = std::function<QString(const QString&)>;
    using UrlFunction = std::function<bool(QString)>;

    XBrowser();
    ~XBrowser() override;

    // Shows the page; with setBase links resolve against the page's folder. Variables are
    // filled in only in resource pages (names beginning with ":"): a file on disk is shown as
    // read, so it cannot pull environment values into view.
    void setResourceHTML(const QString& file, bool setBaseUrl);
    void showFileNotFound(const QString& name);

    void setReplaceVar(TextFunction function) { replaceVarFunction = std::move(function); }
    TextFunction replaceVar() const { return replaceVarFunction; }
    void setFileNotFound(TextFunction function) { fileNotFoundFunction = std::move(function); }
    // Sees followed resource links first; true means the owner handled the link.
    void setUrlSpecialTreatment(UrlFunction function) { urlSpecial = std::move(function); }
    UrlFunction urlSpecialTreatment() const { return urlSpecial; }

    // Environment values come back HTML-escaped; "#ENV" and "#CSS" are markup; a name it does
    // not know comes back as it is.
    static QString standardVariableReplacement(const QString& name);
    // The 404 page for the name (escaped).
    static QString fileNotFoundPage(const QString& name);
    // Every "<link …>" element the XML parser accepts comes back with its "href" and "href2"
    // values exchanged: pages name the light sheet in "href", the dark one in "href2".
    static QString replaceStyleSheet(const QString& html);

    void setBase(const QString& url);
    // The base becomes the name up to and including its last "/".
    void set_Base_FromHTML(const QString& file);
    void setDocMargin(int pixels);
    // The document's title; empty without a document.
    QString currentHtmlTitle() const;
    // The link last reported under the mouse; empty when the point is off the text.
    QUrl get_url_roll_over(const QPoint& point);

    QString previousPage() const { return pagePrevious; }
    QString currentPage() const { return pageCurrent; }

    // Owners that build their own context menu; with none the standard menu opens.
    XEventListener<std::function<void(QContextMenuEvent*)>> listenerContextMenu;
    // A link was followed: the resource path of the page now shown.
    XEventListener<std::function<void(QString)>> listenerPage;
    XEventListener<std::function<void(SurfItem)>> listenerSurf;

protected:
    // Called by the toolkit's link signal. Resource links, and links without a scheme on a
    // resource page, are followed here; any other link with a scheme goes to the desktop
    // services (QDesktopServices). A link without a scheme on a page without a folder is not
    // opened (WARNING).
    void anchorClicked(const QUrl& url);

    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString fillIn(const QString& html) const;

    TextFunction replaceVarFunction = &XBrowser::standardVariableReplacement;
    UrlFunction urlSpecial;
    QString pagePrevious;
    QString pageCurrent;
    QUrl urlRollOver;
    TextFunction fileNotFoundFunction = &XBrowser::fileNotFoundPage;
};

}  // namespace vek
