/*
 * Runs the log window: it joins the message rows, a hidden options panel and a bottom bar, and
 * keeps their state in the configuration tree. One instance is held in logWin; fromNode() builds
 * it from a stored node, while showLog() builds it on demand. The level boxes are the source of
 * the filter: a change runs logLevelChanged(), which passes the mask to the appender's model and
 * repaints the rows. Mouse events on the rows become selections in that model, and moving,
 * resizing, closing or applying options saves the state.
 */
#include "vek/plind/XLogWindow.h"

#include "vek/ExitHandling.h"
#include "vek/Kernel.h"
#include "vek/LogFilterList.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/XError.h"
#include "vek/XNode.h"
#include "vek/XRecord.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/AppenderGui.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/RendererModelLogMessages.h"
#include "vek/plind/WindowMessage.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XRuntime.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XClipboard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace vek {

namespace {

constexpr const char* kSource = "plind/src/tools/log/XLogWindow";

// Reaches the model through the appender. The static isPause() and setPause() test
// hasGuiAppender() before they come here.
ModelLogMessageGui& theModel() { return static_cast<AppenderGui*>(createAppenderGui())->model(); }

bool hasGuiAppender() { return Logger::getLogger()->hasAppenderGUI(); }

void printThrice(const char* text) {
    const QString line = QString::fromLatin1(text);
    Logger::printToCout(line);
    Logger::printToCout(QLatin1Char(' ') + line);
    Logger::printToCout(QStringLiteral("  ") + line);
}

// Same order as levelBits and content->levelBoxes: entry i of the three belongs to one level, INFO
// for example being index 3 with bit 0x10.
const char* const kLevelNames[12] = {"FATAL",   "ERROR", "WARNING",  "INFO",  "DEBUG",    "TEST",
                                     "COMMAND", "XSEND", "XRECEIVE", "STATE", "DESTRUCT", "QEvent"};

// A button as wide as its text: the bar of nine controls fits a small screen.
void compact(XButton* button) {
    const int text =
        button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
    button->setMaximumWidth(std::max(text + 14, 30));
}

// Free room between groups of the bar (a spacer label would take width of its own).
void stretch(XPanel* bar) {
    if (auto* box = qobject_cast<QBoxLayout*>(bar->layout())) box->addStretch(1);
}

const QString kCheckedGreen = QStringLiteral("QPushButton:checked { background-color: green; }");
const QString kRed = QStringLiteral("QPushButton { background-color: red; }");

}  // namespace

// The constructor sets this pointer and the destructor clears it, so the static methods must test
// it for null before they use it.
XLogWindow* XLogWindow::logWin = nullptr;
// Kept apart from the window, so a title set before the window exists is used when it is built.
QString XLogWindow::title;
// Where the window was last hidden or closed; showLog() puts it back there.
QRect XLogWindow::rememberedBounds;
const char* const XLogWindow::nameLogWindow = "log_window";
// The bits add up to 0x1FFE, the default in logLevelFromXNode(). They do not simply rise: QEvent
// comes last with 0x400, below STATE and DESTRUCT, so the list must not be sorted apart from the
// names.
const unsigned int XLogWindow::levelBits[12] = {0x2,  0x4,   0x8,   0x10,  0x20,   0x40,
                                                0x80, 0x100, 0x200, 0x800, 0x1000, 0x400};

ContentLogPanel::ContentLogPanel() : XMainPanel(true) {
    setMargins(0, 0, 0, 0);
    setSpacing(0);
}

XLogWindow::XLogWindow(QWidget* parent) : XToolWindow(parent) {
    setObjectName(QString::fromLatin1(nameLogWindow));
    // showLog() relies on this assignment, since after creating the window it goes on through
    // logWin.
    logWin = this;
    content = new ContentLogPanel();
    setCentralWidget(content);
    panContent = content;

    // Built before the options, whose boxes lead to logLevelChanged() and so to rowView. The row
    // view reads the window's configuration in its constructor, which works because members are
    // set up before this body runs.
    loggerComponent = new LoggerComponent(this);
    content->add(loggerComponent, true);
    rowView = loggerComponent->getScrollLogger();
    rowView->listenerMousePress += [this](const XMouseEvent& e) { onLeftMouseButtonPress(e); };
    rowView->listenerMouseDoubleClick += [this](const XMouseEvent& e) { onDoubleClick(e); };
    rowView->listenerMouseDrag += [this](const XMouseEvent& e) { onDragMouse(e); };
    rowView->listenerMousePressRight += [this](const XMouseEvent& e) { onContextMenu(e); };
    // The row under the mouse is painted in its own colours.
    rowView->listenerMouseMove += [this](const XMouseEvent&) { rowView->update(); };
    rowView->listenerMouseRelease += [this](const XMouseEvent&) {
        autoScrollDown = 1;
        autoScrollTimer.stop();
        loggerComponent->repaintLoggerCompo();
    };
    // One row per 100 ms, about ten rows a second, while a drag stays at an edge.
    autoScrollTimer.setInterval(100);
    autoScrollTimer.listenerTimeout += [this]() {
        if (rowView != nullptr) rowView->scrollRelative(autoScrollDown == 1 ? 1 : -1);
    };

    panelOptions = content->createPanelHorizontal(false);
    buildOptions(panelOptions);
    panelOptions->hide();
    XPanel* bar = content->createPanelHorizontal(false);
    buildBottomBar(bar);

    set_icon(QStringLiteral(":/res/icons/L_64x64.png"), QSize(64, 64));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vek Logger") : title);
    listenerMoved += [this]() { saveStateIntoXNode(); };
    listenerResized += [this]() { saveStateIntoXNode(); };
    // The remembered bounds follow the window when it is hidden or closes.
    listenerHidden += [this]() { rememberedBounds = getBounds(); };
    listenerClosed += [this]() {
        rememberedBounds = getBounds();
        saveStateIntoXNode();
    };
}

XLogWindow::~XLogWindow() {
    if (logWin == this) logWin = nullptr;
}

QString XLogWindow::vekType() const { return QStringLiteral("XLogWindow"); }

void XLogWindow::buildOptions(XPanel* options) {
    options->setMargins(10, 0, 10, 10);
    // The bar's smaller font: the options fit beside the rows on a small screen too.
    QFont small = options->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    options->setFont(small);
    for (int column = 0; column < 4; ++column) {
        XPanel* boxes = options->createPanelVertical(false);
        boxes->setMargins(0, 0, 0, 0);
        // Three boxes to a column, so column 1 holds indices 3 to 5: INFO, DEBUG and TEST.
        for (int i = column * 3; i < column * 3 + 3; ++i) {
            XCheckBox* box =
                boxes->createCheckBox(QString::fromLatin1(kLevelNames[i]), false, QString());
            // Every change, by a click or by the program.
            box->listenerStateChanged += [this](int) {
                // setLogFilter() changes the twelve boxes in a row and reports once at the end, so
                // changes made by it are passed over here.
                if (!settingBoxes) logLevelChanged();
            };
            content->levelBoxes[i] = box;
        }
    }
    XPanel* formats = options->createPanelVertical(false);
    XPanel* rowFormat = formats->createPanelHorizontal(false);
    XLabel* labelFormat = rowFormat->createLabel(QStringLiteral("Time Format"), false);
    content->comboFormat = rowFormat->createComboBox(QStringLiteral(
        "The format follows strftime: %H hour, %M minute, %S second, %d day, %m month, %Y year, "
        "%A weekday; see a strftime reference for all conversion specifiers"));
    content->comboFormat->setMinimumWidth(200);
    for (const char* item : {"%d.%m.%Y-%H:%M:%S", "%A-%H:%M:%S", "%H:%M:%S", "%M:%S", "%S"})
        content->comboFormat->addItem(QString::fromLatin1(item));
    XPanel* rowSecond = formats->createPanelHorizontal(false);
    XLabel* labelSecond = rowSecond->createLabel(QStringLiteral("Second Format"), false);
    // At least 100 pixels, never narrower than the text, both alike so the boxes line up.
    const int labelWidth =
        std::max({100, labelFormat->sizeHint().width(), labelSecond->sizeHint().width()});
    labelFormat->setMinimumWidth(labelWidth);
    labelSecond->setMinimumWidth(labelWidth);
    content->comboSecond = rowSecond->createComboBox(QString());
    content->comboSecond->setMinimumWidth(200);
    // The position in this list is the value of config.afterComma, so the order is part of the
    // stored format.
    for (const char* item : {"-", "Millisecond", "Microsecond"})
        content->comboSecond->addItem(QString::fromLatin1(item));
    formats->createSpacer();
    XPanel* apply = options->createPanelVertical(false);
    content->buttonApply = apply->createButton(QStringLiteral("Apply"), QString());
    content->buttonApply->setImageIcon(QStringLiteral(":/res/icons/ok-apply.png"), QSize(16, 16));
    content->buttonApply->setRollOverStyle(Qt::blue, Qt::red, Qt::red);
    content->buttonApply->listenerClicked += [this]() { onApply(); };
    options->createSpacer();
}

void XLogWindow::buildBottomBar(XPanel* bar) {
    bar->setMargins(8, 0, 8, 8);
    bar->setSpacing(2);
    // A little smaller than the rows: the bar's seventeen controls fit an 800-pixel screen.
    QFont small = bar->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    bar->setFont(small);
    const QString delta(QChar(0x0394));
    bar->createLabel(delta + QStringLiteral("t:1"), false);
    content->dtOne = bar->createLineEdit(QString(), false);
    content->dtOne->setObjectName(QStringLiteral("dtOne"));
    content->dtOne->setFixedWidth(100);
    bar->createLabel(QStringLiteral("sec"), false);
    bar->createLine(true, 1, Qt::darkGreen);
    bar->createLabel(delta + QStringLiteral("t:all"), false);
    content->dtAll = bar->createLineEdit(QString(), false);
    content->dtAll->setObjectName(QStringLiteral("dtAll"));
    content->dtAll->setFixedWidth(100);
    bar->createLabel(QStringLiteral("sec"), false);
    stretch(bar);
    bar->createLabel(QStringLiteral("Copy:"), false);
    content->buttonAll = bar->createButton(QStringLiteral("All"), QString());
    content->buttonSel = bar->createButton(QStringLiteral("Sel"), QString());
    content->buttonAll->listenerClicked += [this]() { onCopyToClipboardMain(false); };
    content->buttonSel->listenerClicked += [this]() { onCopyToClipboardMain(true); };
    stretch(bar);
    content->buttonPause = bar->createButton(QStringLiteral("pause"), QString());
    content->buttonPause->set_args(QStringLiteral("pause"), QString(), true, false);
    content->buttonPause->setStyleSheet(kCheckedGreen);
    // Listens to the checked state and not to clicks, so setPause() reaches it as well through
    // setChecked(). On resuming, the rows jump to the last page and the time differences of the
    // earlier drag are emptied.
    content->buttonPause->listenerChecked += [this](bool paused) {
        theModel().setPause(paused);
        if (paused) return;
        if (rowView != nullptr) rowView->repaintView();
        setDeltas(QString(), QString());
    };
    // This button and the quit button are made just when their flags are set, so their pointers
    // must be tested for null before use, as in afterShownEvent().
    if (KernelGUIConfig::flagLoggerExit) {
        content->buttonExit = bar->createButton(QStringLiteral("e&xit"), QString());
        content->buttonExit->set_args(QStringLiteral("e&xit"), QString(), true, false);
        content->buttonExit->setMinimumWidth(150);
        content->buttonExit->setStyleSheet(kRed);
        content->buttonExit->listenerClicked += []() {
            logWarningF("Forced Application to exit(9) !");
            fatalExit(EXIT_VEK_QUIT_GUI);
        };
    }
    if (KernelGUIConfig::flagLoggerApplicationQuit) {
        content->buttonQuit = bar->createButton(QStringLiteral("&Quit Application"), QString());
        content->buttonQuit->set_args(QStringLiteral("&Quit Application"), QString(), true, false);
        content->buttonQuit->setMinimumWidth(150);
        content->buttonQuit->setStyleSheet(kRed);
        content->buttonQuit->listenerClicked += []() {
            logWarningF("Forced Application to quit");
            QCoreApplication::quit();
        };
    }
    stretch(bar);
    content->buttonAlwaysOnTop = bar->createButton(QStringLiteral("always on top"), QString());
    content->buttonAlwaysOnTop->set_args(QStringLiteral("always on top"), QString(), true, false);
    content->buttonAlwaysOnTop->setStyleSheet(kCheckedGreen);
    // Bound to the click, so fromNode() can check the button without running applyAlwaysOnTop();
    // it sets the window flag itself.
    content->buttonAlwaysOnTop->listenerClicked +=
        [this]() { applyAlwaysOnTop(content->buttonAlwaysOnTop->isChecked()); };
    content->buttonOptions = bar->createButton(QStringLiteral("options"), QString());
    content->buttonOptions->set_args(QStringLiteral("options"), QString(), true, false);
    content->buttonOptions->setStyleSheet(kCheckedGreen);
    content->buttonOptions->listenerClicked += [this]() {
        // isHidden() tells whether the panel itself was hidden, even while the whole window is
        // invisible. The button is then set from the panel, so the two agree whatever state the
        // click left it in.
        panelOptions->setVisible(panelOptions->isHidden());
        content->buttonOptions->setChecked(!panelOptions->isHidden());
    };
    content->buttonClear = bar->createButton(QStringLiteral("clear"), QString());
    content->buttonClear->listenerClicked += [this]() { onClearMessages(); };
    for (XButton* button :
         {content->buttonAll, content->buttonSel, content->buttonPause, content->buttonAlwaysOnTop,
          content->buttonOptions, content->buttonClear})
        compact(button);
}

void XLogWindow::applyAlwaysOnTop(bool on) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the flags hides a shown window.
    if (shown) show();
}

// ---- statics ----

XLogWindow* XLogWindow::get_LogWindow() { return logWin; }

bool XLogWindow::isLogShown() { return logWin != nullptr && logWin->isVisible(); }

bool XLogWindow::isPause() { return hasGuiAppender() && theModel().isPaused(); }

void XLogWindow::setPause(bool pause) {
    if (!hasGuiAppender() || logWin == nullptr) return;
    theModel().setPause(pause);
    // The button's listener then sets the same pause state again and, when resuming, repaints the
    // rows and empties the time fields.
    logWin->content->buttonPause->setChecked(pause);
}

void XLogWindow::clearMessages() {
    if (!hasGuiAppender() || logWin == nullptr) return;
    logWin->onClearMessages();
}

void XLogWindow::setLogWinTitle(const QString& text) {
    title = text;
    if (logWin != nullptr && hasGuiAppender()) logWin->setWindowTitle(text);
}

QString XLogWindow::logWinTitle() { return title; }

// Builds the window from its stored node, for use when none exists yet: a second call prints a
// message, waits five seconds and ends the program. Without a GUI appender it returns null, but
// the enabled flag of the node has been set by then.
XLogWindow* XLogWindow::fromNode(XNode* node) {
    if (node == nullptr) nullPointerHandling(kSource, 666, QStringLiteral("nAppender == NULL"));
    if (logWin != nullptr) {
        Logger::printToCout("XLogWindow::from_node, ERROR - logWin already exist - exit in 5 sec");
        xSleep(5000);
        fatalExit(VEK_ERROR_NOT_INITIALIZED);
    }
    XNode* window = node->getCreateNode(QStringLiteral("LogWindow"), QString());
    // Read before the window exists, because a move or resize of the window writes its bounds back
    // to this node.
    const QRect bounds = window->getQRect(QStringLiteral("bounds"), XRecord::QRECT_DEFAULT);
    const bool visible = window->getBool(QStringLiteral("visible"), false);
    node->setBool(QStringLiteral("enabled"), visible);
    if (!hasGuiAppender()) {
        Logger::printToCout("XLogWindow::from_node, ERROR - NO GUI Appender");
        return nullptr;
    }
    auto* w = new XLogWindow();
    // The order counts: setAppenderGUI() sets the boxes from the model's mask, then setConfig()
    // replaces that with the mask stored in the node.
    w->setAppenderGUI(dynamic_cast<AppenderGui*>(Logger::getLogger()->getAppenderGUI()));
    w->setConfig(node);
    const bool onTop = window->getBool(QStringLiteral("alwaysOnTop"), false);
    // Checked before the bounds are set, since a resize saves the state and takes this value from
    // the button.
    w->content->buttonAlwaysOnTop->setChecked(onTop);
    if (onTop) w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->content->comboFormat->setCurrentText(QString::fromUtf8(w->config.timeFormat));
    w->content->comboSecond->setCurrentIndex(int(w->config.afterComma), true);
    if (bounds.width() < 1 || bounds.height() < 1)
        w->resize(800, 600);
    else
        w->setBounds(bounds);
    w->setVisible(visible);
    w->nodeWindow = window;
    return w;
}

// Shows or hides the window and builds it first when needed, even for hiding. A window built here
// has no configuration node yet; saveStateIntoXNode() looks one up when it first saves.
XLogWindow* XLogWindow::showLog(bool show, bool saveState) {
    if (!hasGuiAppender()) {
        printThrice("XLogWindow::showLog - no appender GUI");
        return nullptr;
    }
    if (logWin == nullptr) {
        printThrice("XLogWindow::showLog - create_growable XLogWindow");
        auto* w = new XLogWindow();
        w->setAppenderGUI(dynamic_cast<AppenderGui*>(Logger::getLogger()->getAppenderGUI()));
    }
    if (!show) {
        // Hiding notes the bounds, showing puts them back. The width test skips the empty
        // rectangle from before the first hide: width 0 is not above 100.
        rememberedBounds = logWin->getBounds();
    } else if (rememberedBounds.width() > 100) {
        logWin->setBounds(rememberedBounds);
    }
    logWin->setVisible(show);
    if (saveState) logWin->saveStateIntoXNode();
    return logWin;
}

void XLogWindow::saveStateToXML(bool visible) {
    if (!hasGuiAppender()) return;
    XNode* tools = KernelGUI::kernelGui().getCreateNodeXTools(QString());
    XNode* appenderNode = tools->getCreateNode(QStringLiteral("AppenderGUI"), QString());
    appenderNode->setBool(QStringLiteral("enabled"), visible);
    XNode* window = appenderNode->getCreateNode(QStringLiteral("LogWindow"), QString());
    window->setBool(QStringLiteral("visible"), visible);
    Config_XLogWindow().toXNode(window);
    window->setString(QStringLiteral("bounds"), qt::toString(rememberedBounds));
}

// The node itself stays; its enabled flag is set to false. Nodes are looked up without being
// created, so a missing one ends the work.
void XLogWindow::removeAppenderGuiNode() {
    logDebugF("XLogWindow::removeAppenderGuiNode - DEPRECATED");
    auto* kernel = dynamic_cast<KernelGUI*>(Kernel::kernel());
    if (kernel == nullptr || kernel->getNodeApp() == nullptr) return;
    XNode* tools = kernel->getNodeXTools(QString());
    if (tools == nullptr) return;
    if (XNode* appenderNode = tools->query(QStringLiteral("AppenderGUI")))
        appenderNode->setBool(QStringLiteral("enabled"), false);
}

// ---- members ----

void XLogWindow::setAppenderGUI(AppenderGui* a) {
    if (a == nullptr) nullPointerHandling(kSource, 538, QStringLiteral("a == NULL"));
    appender = a;
    setLogFilter(a->model().getLogLevelMask());
}

void XLogWindow::setConfig(XNode* node) {
    if (node == nullptr) nullPointerHandling(kSource, 593, QStringLiteral("nAppGui == NULL"));
    nodeAppender = node;
    logLevelFromXNode(node);
    // Replaced before fromConfig(), which reads the new values back through getConfig().
    config =
        Config_XLogWindow::fromXNode(node->getCreateNode(QStringLiteral("LogWindow"), QString()));
    loggerComponent->fromConfig();
}

// A box is enabled when the logger lets that level through and checked when the filter wants it.
// The two are independent: with a logger mask of 0x1E and a filter of 0x1FFE, FATAL to INFO can be
// changed, and the other boxes stay checked but greyed.
void XLogWindow::setLogFilter(unsigned int mask) {
    const unsigned int loggerMask = Logger::getLogLevel();
    // Holds back the box listeners, which would otherwise rebuild the rows for half-set masks; the
    // single call after the loop does it once.
    settingBoxes = true;
    for (int i = 0; i < 12; ++i) {
        XCheckBox* box = content->levelBoxes[i];
        if (box == nullptr) nullPointerHandling(kSource, 1231, QStringLiteral("cb == NULL"));
        box->setEnabled((loggerMask & levelBits[i]) != 0);
        box->setChecked((mask & levelBits[i]) != 0);
    }
    settingBoxes = false;
    logLevelChanged();
}

// A missing value, or one that does not fit 32 bits, turns on the twelve levels. Bits without a
// box are lost on the way, so 0xFFFFFFFF comes back from logLevelFromGui() as 0x1FFE.
void XLogWindow::logLevelFromXNode(XNode* node) {
    const qint64 mask = node->getLong(QStringLiteral("logFilter"), 0x1FFE);
    setLogFilter(mask >= 0 && mask <= 0xFFFFFFFF ? unsigned(mask) : 0x1FFEu);
}

// Reads checked boxes whether enabled or not, so a level the logger blocks now keeps its place in
// the saved filter.
unsigned int XLogWindow::logLevelFromGui() const {
    unsigned int mask = 0;
    for (int i = 0; i < 12; ++i)
        if (content->levelBoxes[i] != nullptr && content->levelBoxes[i]->isChecked())
            mask |= levelBits[i];
    return mask;
}

std::shared_ptr<LogFilterList> XLogWindow::filterListFromGui() const { return nullptr; }

void XLogWindow::logLevelChanged() {
    // The filters go first: setLogFilterList() just stores them, and setLogLevelMask() then
    // rebuilds the rows with both.
    theModel().setLogFilterList(filterListFromGui());
    theModel().setLogLevelMask(logLevelFromGui());
    if (rowView != nullptr) rowView->repaintView();
}

// The logger's level may have changed since the boxes were last set; just the enabled state
// follows it, and the checked state is left as chosen.
void XLogWindow::updateToRealLogfilter() {
    const unsigned int loggerMask = Logger::getLogLevel();
    for (int i = 0; i < 12; ++i)
        if (content->levelBoxes[i] != nullptr)
            content->levelBoxes[i]->setEnabled((loggerMask & levelBits[i]) != 0);
}

void XLogWindow::afterShownEvent() {
    updateToRealLogfilter();
    // The base class call, the ready flag and the focus belong to the first showing; later ones
    // stop here.
    if (shownBefore) {
        Logger::printToCout("XLogWindow::afterShownEvent - not need");
        return;
    }
    shownBefore = true;
    XToolWindow::afterShownEvent();
    LoggerComponent::setReadyToApend();
    if (content->buttonExit != nullptr) content->buttonExit->setFocus(Qt::OtherFocusReason);
    if (content->buttonQuit != nullptr) content->buttonQuit->setFocus(Qt::OtherFocusReason);
}

void XLogWindow::saveStateIntoXNode() {
    // Without a configuration (no GUI kernel or application node) there is nothing to keep.
    auto* kernel = dynamic_cast<KernelGUI*>(Kernel::kernel());
    if (kernel == nullptr || kernel->getNodeApp() == nullptr) return;
    XNode* tools = kernel->getCreateNodeXTools(QString());
    if (tools == nullptr) nullPointerHandling(kSource, 556, QStringLiteral("nTools == NULL"));
    // True for a window built by showLog(). The node is found or created here and kept, so this
    // happens once.
    if (nodeAppender == nullptr) {
        printThrice("XLogWindow::saveStateIntoXNode, nAppenderGui == nullptr");
        nodeAppender = tools->getCreateNode(QStringLiteral("AppenderGUI"), QString());
        nodeAppender->setBool(QStringLiteral("enabled"), isVisible());
        Config_XLogWindow().toXNode(
            nodeAppender->getCreateNode(QStringLiteral("LogWindow"), QString()));
    }
    XNode* window = nodeAppender->getCreateNode(QStringLiteral("LogWindow"), QString());
    window->setString(QStringLiteral("bounds"), qt::toString(getBounds()));
    window->setBool(QStringLiteral("visible"), true);
    window->setBool(QStringLiteral("alwaysOnTop"), content->buttonAlwaysOnTop->isChecked());
    config.toXNode(window);
    nodeAppender->setUInt(QStringLiteral("logFilter"), logLevelFromGui());
}

void XLogWindow::setDeltas(const QString& one, const QString& all) {
    // After the current event, as a hand-over to the GUI thread.
    QPointer<XLineEdit> fieldOne = content->dtOne;
    QPointer<XLineEdit> fieldAll = content->dtAll;
    QMetaObject::invokeMethod(
        content,
        [fieldOne, fieldAll, one, all]() {
            // The queued call runs later, when a field may be gone; a QPointer is null then.
            if (fieldOne) fieldOne->setText(one);
            if (fieldAll) fieldAll->setText(all);
        },
        Qt::QueuedConnection);
}

int XLogWindow::rowUnder(const XMouseEvent& event) const { return rowView->rowAt(event.pos()); }

void XLogWindow::onClearMessages() {
    theModel().clear();
    if (rowView != nullptr) rowView->repaintView();
    setDeltas(QString(), QString());
    content->buttonPause->setChecked(false);
    // The model is resumed directly too, so this does not hang on the button's listener.
    theModel().setPause(false);
}

// A left press selects one row and starts a drag there; below the last row it resets the drag and
// leaves the selection as it was. A middle press clears the selection, since selectRange() with -1
// empties it and finds no rows.
void XLogWindow::onLeftMouseButtonPress(const XMouseEvent& event) {
    ModelLogMessageGui& model = theModel();
    if (event.isLeftButton(true)) {
        dragStart = rowUnder(event);
        if (dragStart < 0 || dragStart >= model.countFiltered()) {
            dragStart = -1;
            dragCurrent = -1;
            return;
        }
        dragCurrent = dragStart;
        model.selectRange(dragStart, dragStart, true);
    } else if (event.isMiddleButton(true)) {
        model.selectRange(-1, -1, true);
    }
    setDeltas(QString(), QString());
    loggerComponent->repaintLoggerCompo();
}

void XLogWindow::onDragMouse(const XMouseEvent& event) {
    ModelLogMessageGui& model = theModel();
    dragCurrent = rowUnder(event);
    if (dragCurrent >= model.countFiltered()) {
        dragCurrent = -1;
        return;
    }
    // Taken in the component's coordinates: downward scrolling needs the last visible row and the
    // lowest 50 pixels, upward just the first visible row.
    const int y = rowView->mapTo(loggerComponent, event.pos()).y();
    if (dragCurrent == rowView->getLastVisibleRow() && y > loggerComponent->height() - 50) {
        autoScrollDown = 1;
        autoScrollTimer.start();
    } else if (dragCurrent == rowView->getFirstVisibleRow()) {
        autoScrollDown = 0;
        autoScrollTimer.start();
    } else {
        autoScrollTimer.stop();
    }
    // Order and flags matter: the first call replaces the selection with the dragged rows, the
    // second measures from the row before to the current one and must leave the selection alone.
    // With rows 10, 12 and 13 at 2.0, 2.4 and 2.5 s and a drag from 10 to 13, all is 500000 and
    // one is 100000, shown as 0.500000 and 0.100000.
    const qint64 all = model.selectRange(dragStart, dragCurrent, true);
    const qint64 one = model.selectRange(dragCurrent - 1, dragCurrent, false);
    // At row 0 there is no row before, so one is -1 and both fields are emptied.
    if (all < 0 || one < 0) {
        setDeltas(QString(), QString());
    } else {
        setDeltas(QString::asprintf("%.6f", double(one) / 1000000.0),
                  QString::asprintf("%.6f", double(all) / 1000000.0));
    }
    loggerComponent->repaintLoggerCompo();
}

void XLogWindow::onDoubleClick(const XMouseEvent& event) {
    ModelLogMessageGui& model = theModel();
    const int row = rowUnder(event);
    // Needed because at() gives the first message for a row out of range, and the wrong one would
    // open.
    if (row >= 0 && row < model.countFiltered()) {
        const LogMessage* message = model.at(row);
        if (message == nullptr) nullPointerHandling(kSource, 389, QStringLiteral("lm == NULL"));
        show_log_message(message);
    } else {
        dragCurrent = -1;
    }
}

// Uses the same columns as the painted row, but without the indentation from getSpace() and
// without the horizontal cut.
QString XLogWindow::lineOf(const LogMessage* message) const {
    if (message == nullptr) return QString();
    return RendererLine::trailer(message, config.timeFormat, config.afterComma) + QLatin1Char(' ') +
           message->toString();
}

void XLogWindow::onContextMenu(const XMouseEvent& event) {
    const std::vector<LogMessage*> selected = theModel().getSelected();
    // The menu works on the selection made by earlier left presses and drags; a right press
    // selects nothing itself, so with an empty selection no menu appears.
    if (selected.empty()) return;
    XMenu menu(this);
    if (selected.size() == 1) {
        const LogMessage* message = selected.front();
        XAction* info =
            menu.createAction(QStringLiteral("showInfo message"), false, false, true, 0);
        *info += [this, message]() { show_log_message(message); };
        menu.addSeparator();
        const QString text = message->toString();
        const QString whole = lineOf(message);
        *menu.createAction(QStringLiteral("copy message"), false, false, true, 0) +=
            [text]() { XClipboard::setText(text); };
        *menu.createAction(QStringLiteral("copy whole message"), false, false, true, 0) +=
            [whole]() { XClipboard::setText(whole); };
    } else {
        const QString n = QString::number(selected.size());
        *menu.createAction(QStringLiteral("copy %1 messages").arg(n), false, false, true, 0) +=
            []() {
                QStringList texts;
                // Fetched anew when the entry is chosen, while the whole lines below are built
                // with the menu.
                for (const LogMessage* m : theModel().getSelected()) texts << m->toString();
                XClipboard::setText(texts.join(QLatin1Char('\n')));
            };
        QStringList lines;
        for (const LogMessage* m : selected) lines << lineOf(m);
        const QString whole = lines.join(QLatin1Char('\n'));
        *menu.createAction(QStringLiteral("copy %1 messages (whole)").arg(n), false, false, true,
                           0) += [whole]() { XClipboard::setText(whole); };
    }
    menu.exec(event.posGlobal());
}

void XLogWindow::onCopyToClipboardMain(bool selected) {
    const std::vector<LogMessage*> list =
        selected ? theModel().getSelected() : theModel().getFiltered();
    // Fewer than two messages leave the clipboard as it is; the context menu serves a single one.
    if (list.size() < 2) return;
    QString text;
    for (const LogMessage* m : list) text += lineOf(m) + QLatin1Char('\n');
    XClipboard::setText(text);
}

void XLogWindow::onApply() {
    const QString format = content->comboFormat->currentText();
    const int index = content->comboSecond->currentIndex();
    if (!format.isEmpty() && index >= 0) {
        logTestF("strFormat: '$', index second format:$", format, index);
        config.afterComma = unsigned(index);
        const QByteArray bytes = format.toUtf8();
        // Same byte limit as in Config_XLogWindow::fromXNode(), so a format accepted here is also
        // accepted when read back. A longer one keeps the old format, though the fraction has
        // changed by then.
        if (bytes.size() >= 1 && bytes.size() <= 254) {
            std::memcpy(config.timeFormat, bytes.constData(), std::size_t(bytes.size()));
            config.timeFormat[bytes.size()] = '\0';
        }
    }
    logLevelChanged();
    saveStateIntoXNode();
    panelOptions->hide();
    content->buttonOptions->setChecked(false);
}

void XLogWindow::show_log_message(const LogMessage* message) {
    QColor fg = Qt::black;
    QColor bg = Qt::white;
    config.mapLogMessageToColors(message, fg, bg);
    // A registered visualiser may take over: when it returns true, no message window is opened
    // here.
    if (XRuntime::has_extra_Message_Visualisation() &&
        XRuntime::get_log_Message_Visualisation()(message, fg, bg))
        return;
    auto* window = new WindowMessage(this, Qt::WindowFlags());
    if (nodeWindow != nullptr)
        window->setNodeWin(nodeWindow->getCreateNode(QStringLiteral("WindowMessage"), QString()));
    window->setLogMessage(message, fg, bg);
    window->setBounds(50, 50, 400, 200);
    window->show();
}

}  // namespace vek
