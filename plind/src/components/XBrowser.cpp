/*
 * Shows HTML pages from Qt resources or from disk and follows the links in them. A page comes in
 * through setResourceHTML or a clicked anchor; its text is read, its variables may be filled in
 * and its style sheet links swapped for the dark style, and setHtml shows it. pageCurrent carries
 * the position from click to click, because relative links are resolved against it. Mouse, page
 * and context menu activity goes out through listener lists.
 */
#include "vek/plind/XBrowser.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/VekVersion.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace vek {

namespace {

bool isResourcePath(const QString& file) { return file.startsWith(QLatin1Char(':')); }

// The file reader of base reads the disk only; the program's pages are resources.
QString readPage(const QString& file) {
    if (!isResourcePath(file)) return readAsciiFile(file);
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly)) {
        logErrorF("XBrowser, page '$' open problem", file);
        // An empty text also stands for a failed open, so anchorClicked shows the not-found page
        // for an empty page as well.
        return QString();
    }
    QByteArray bytes = page.readAll();
    // The text ends at the first zero byte; whatever follows it is dropped before decoding.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

QString environmentTable() {
    static const char* const strongNames[] = {"PATH",  "VEKPATH", "VEKTESTING", "USERNAME",
                                              "QTDIR", "HOME",    "HOMEPATH",   "HOMEDRIVE"};
    // QMap keeps its keys sorted by character codes: upper case before lower case.
    const QMap<QString, QString> variables = getEnvironmentMap();
    QString table = QStringLiteral("<table>");
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        bool strong = false;
        for (const char* name : strongNames) strong = strong || it.key() == QLatin1String(name);
        // Filling in the weight first leaves %2 as the only marker. Key and value each go into
        // their own copy, so a %1 inside a value is not taken for a placeholder.
        const QString cell = QStringLiteral("<td style=\"font-size:12px;font-weight:%1;\">%2</td>")
                                 .arg(strong ? 800 : 400);
        table += QStringLiteral("<tr>") + cell.arg(it.key().toHtmlEscaped()) +
                 cell.arg(it.value().toHtmlEscaped()) + QStringLiteral("</tr>");
    }
    return table + QStringLiteral("</table>");
}

QString styleBlock() {
    const QString css =
        QStringLiteral("<style>\nbody {\nbackground-color:green;\nfont-size:24px;\n}\n</style>\n");
    logTestF("css:$", css);
    return css;
}

}  // namespace

XBrowser::XBrowser() : QTextBrowser(nullptr), XEventPropagation<XBrowser>(this) {
    if (XTools::isDebug()) logDebugF("XBrowser::XBrowser");
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { anchorClicked(url); });
    // Qt also sends highlighted with an empty URL when the pointer leaves a link, which clears
    // urlRollOver here.
    connect(this, QOverload<const QUrl&>::of(&QTextBrowser::highlighted), this,
            [this](const QUrl& url) { urlRollOver = url; });
    connect(this, &QTextBrowser::sourceChanged, this, [](const QUrl&) {
        if (XTools::isDebug()) logTestF("XBrowser::XBrowser, source changed !");
    });
}

XBrowser::~XBrowser() {
    if (XTools::isDebug()) logDebugF("XBrowser::~XBrowser");
}

QString XBrowser::fillIn(const QString& html) const {
    QString text = html;
    // Variables come first, so a link element brought in by a variable has its style sheet swapped
    // too.
    if (replaceVarFunction) text = replace_variables(text, replaceVarFunction);
    if (KernelGUI::isVekStyleDark()) text = replaceStyleSheet(text);
    return text;
}

void XBrowser::setResourceHTML(const QString& file, bool setBaseUrl) {
    if (XTools::isDebug()) logDebugF("XBrowser::setResourceHTML, strFile:'$'", file);
    // Both names get the same file: a page set directly has no predecessor, and the next followed
    // link reports it as pagePrevious.
    pagePrevious = file;
    pageCurrent = file;
    if (setBaseUrl) set_Base_FromHTML(file);
    QString text = readPage(file);
    // Only resource pages have their variables filled in; a file from disk keeps its placeholders.
    if (isResourcePath(file) && replaceVarFunction && !text.isEmpty()) {
        text = replace_variables(text, replaceVarFunction);
    }
    if (KernelGUI::isVekStyleDark()) text = replaceStyleSheet(text);
    setHtml(text);
}

void XBrowser::showFileNotFound(const QString& name) { setHtml(fileNotFoundFunction(name)); }

void XBrowser::anchorClicked(const QUrl& url) {
    QString text = url.toString();
    if (XTools::isDebug()) logTestF("XBrowser::XBrowser, anchorClicked, url:$", text);
    // A link with a scheme of its own (mailto:, file:, ftp:) is no page beside this one.
    if (!text.startsWith(QLatin1String("qrc:")) && !text.startsWith(QLatin1String("http")) &&
        url.scheme().isEmpty()) {
        // With pageCurrent ":/pages/index.html" the last slash is at 7, so mid(1, 7) is "/pages/".
        // The link "b.html" becomes "/pages/b.html" and then "qrc:/pages/b.html".
        const int slash = pageCurrent.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0) {
            text = pageCurrent.mid(1, slash) + text;
            text = (text.startsWith(QLatin1Char('/')) ? QStringLiteral("qrc:")
                                                      : QStringLiteral("qrc:/")) +
                   text;
        }
    }
    if (!text.startsWith(QLatin1String("qrc:"))) {
        logDebugF("XBrowser::anchorClicked, url:'$'", url.toString());
        // A relative link names a page beside the current one; the desktop would read it
        // against the process's working folder instead.
        if (url.isRelative()) {
            logWarningF(
                "XBrowser::anchorClicked, relative link without a page folder, not "
                "opened:'$'",
                url.toString());
            return;
        }
        // Unchanged from the link: the desktop gets the toolkit's URL, not a re-read of its text.
        QDesktopServices::openUrl(url);
        return;
    }
    // urlSpecial gets the resolved address and can claim it by returning true; the base URL, the
    // page names and the page listeners are then left alone.
    if (urlSpecial && urlSpecial(text)) return;
    // Drops "qrc" but keeps the colon, the form in which QFile names a resource:
    // "qrc:/pages/b.html" becomes ":/pages/b.html".
    const QString path = text.mid(3);
    QString contents = readPage(path);
    if (!contents.isEmpty()) {
        if (replaceVarFunction) contents = fillIn(contents);
    } else {
        logErrorF("XBrowser::anchorClicked, sContents.isEmpty()");
        // The not-found page takes the same steps as a real one, so pageCurrent and the listeners
        // get the missing path.
        contents = fileNotFoundFunction(path);
    }
    // The base must be set before setHtml, which loads linked style sheets while parsing and
    // resolves relative ones against it.
    set_Base_FromHTML(text);
    setHtml(contents);
    // The old page is saved before pageCurrent is overwritten. The listeners fire last and find
    // both names up to date.
    pagePrevious = pageCurrent;
    pageCurrent = path;
    listenerPage.fire(path);
    listenerSurf.fire(SurfItem{pagePrevious, pageCurrent});
}

// The three fixed names are tested before the environment, so a process variable cannot replace
// them; #ENV and #CSS are tested after it. An unknown name is returned unchanged.
QString XBrowser::standardVariableReplacement(const QString& name) {
    if (name == QLatin1String("VekVersion")) return VekVersion::getVersion();
    if (name == QLatin1String("BuildTimeStamp")) return VekVersion::getTimestamp_Date();
    if (name == QLatin1String("CurrentDate")) {
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
        // month() runs from 1 to 12, hence the minus one in the index. 7 March 2024 gives "Mar 7
        // 2024".
        const QDate today = QDate::currentDate();
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(months[today.month() - 1]))
            .arg(today.day())
            .arg(today.year(), 4, 10, QLatin1Char('0'));
    }
    // The value ends up in HTML text, so brackets and ampersands in it must not act as markup.
    if (hasEnv(name)) return getEnv(name).toHtmlEscaped();
    if (name == QLatin1String("#ENV")) return environmentTable();
    if (name == QLatin1String("#CSS")) return styleBlock();
    return name;
}

QString XBrowser::fileNotFoundPage(const QString& name) {
    static const QString page = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
        "<html>\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
        "<title>Vekron-404</title>\n"
        "</head>\n"
        "<body bgcolor=\"red\" text=\"yellow\" style=\"background-color:red; color:yellow;\">\n"
        "<br><br><br><br><br><br>\n"
        "<center><h1>404 - file not found</h1></center>\n"
        "<center><h2>$</h2></center>\n"
        "<center>&nbsp;</center>\n"
        "<center><h3>Have you put in all resources with Qt-resource-compiler ?</h3></center>\n"
        "</body>\n</html>\n");
    QString html = page;
    // One pass: a "$" in the name is not replaced again.
    return html.replace(QLatin1Char('$'), name.toHtmlEscaped());
}

// Copies the text and changes only the elements that begin with the link tag, where href and href2
// trade places: href "a.css" with href2 "b.css" comes out as href "b.css" with href2 "a.css". A
// second pass would swap them back, so a text should go through once.
QString XBrowser::replaceStyleSheet(const QString& html) {
    static const QString linkStart = QStringLiteral("<link");
    QString out;
    out.reserve(html.size());
    int i = 0;
    const int n = html.size();
    while (i < n) {
        if (html.midRef(i, linkStart.size()) != linkStart) {
            out += html.at(i++);
            continue;
        }
        const int end = html.indexOf(QLatin1Char('>'), i);
        if (end < 0) {
            // Without a closing bracket there is no element to parse; the rest is copied as it is.
            out += html.midRef(i);
            break;
        }
        const QString element = html.mid(i, end - i + 1);
        // Data mode: the element's values are kept as written.
        std::unique_ptr<XNode> node(XNode::parseString(element, nullptr, XmlParseMode::Data));
        if (node) {
            // Both values are read before either is written, otherwise the swap would lose one.
            const QString href = node->getString(QStringLiteral("href"), QString());
            const QString href2 = node->getString(QStringLiteral("href2"), QString());
            node->setString(QStringLiteral("href"), href2);
            node->setString(QStringLiteral("href2"), href);
            out += node->allAsString(0);
        } else {
            logDebugF("XBrowser::replaceStyleSheet, problems with '$'", element);
            out += element;
        }
        i = end + 1;
    }
    return out;
}

void XBrowser::setBase(const QString& url) {
    if (QTextDocument* doc = document()) doc->setBaseUrl(QUrl(url));
}

void XBrowser::set_Base_FromHTML(const QString& file) {
    if (XTools::isDebug()) logDebugF("XBrowser::set_Base_FromHTML, strFile:'$'", file);
    // The slash is kept, so "qrc:/pages/b.html" gives the base "qrc:/pages/". A name without a
    // slash leaves the former base in place.
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) setBase(file.left(slash + 1));
}

void XBrowser::setDocMargin(int pixels) {
    QTextDocument* doc = document();
    if (doc == nullptr) {
        logWarningF("XBrowser::setDocMargin, doc == nullptr");
        return;
    }
    doc->setDocumentMargin(pixels);
}

QString XBrowser::currentHtmlTitle() const {
    const QTextDocument* doc = document();
    return doc != nullptr ? doc->metaInformation(QTextDocument::DocumentTitle) : QString();
}

QUrl XBrowser::get_url_roll_over(const QPoint& point) {
    if (document() == nullptr) nullPointerHandling("XBrowser", 776, QStringLiteral("doc == NULL"));
    const QTextCursor cursor = cursorForPosition(point);
    // The point only decides whether its paragraph holds text. The URL returned is the one from
    // the last highlighted signal.
    if (cursor.position() < 0 || cursor.block().text().isEmpty()) return QUrl();
    return urlRollOver;
}

bool XBrowser::event(QEvent* event) {
    // When propagateEvent returns true, QTextBrowser does not get the event.
    if (propagateEvent(event)) return true;
    return QTextBrowser::event(event);
}

// The viewport's mouse events arrive here, not through event(): the lists fire from here.
void XBrowser::mouseMoveEvent(QMouseEvent* event) {
    // Moves with a held button too: the browser selects text with them.
    listenerMouseMove.fire(XMouseEvent(this, event));
    QTextBrowser::mouseMoveEvent(event);
}

void XBrowser::mousePressEvent(QMouseEvent* event) {
    if (XTools::isDebug()) {
        logDebugF("XBrowser::mousePressEvent, current title:$", currentHtmlTitle());
    }
    listenerMousePress.fire(XMouseEvent(this, event));
    QTextBrowser::mousePressEvent(event);
}

void XBrowser::mouseReleaseEvent(QMouseEvent* event) {
    if (XTools::isDebug()) {
        logDebugF("XBrowser::mouseReleaseEvent, current title:$", currentHtmlTitle());
    }
    // Cleared before the listeners run: a release listener that calls get_url_roll_over gets an
    // empty URL, so the link has to be read earlier, for instance on press.
    urlRollOver = QUrl();
    listenerMouseRelease.fire(XMouseEvent(this, event));
    QTextBrowser::mouseReleaseEvent(event);
}

void XBrowser::contextMenuEvent(QContextMenuEvent* event) {
    if (XTools::isDebug()) logDebugF("XBrowser::contextMenuEvent");
    // One registered listener is enough to replace the browser's own menu.
    if (listenerContextMenu.isEmpty()) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    listenerContextMenu.fire(event);
}

}  // namespace vek
