#pragma once
// The framework's single log window: the GUI appender's messages as painted rows, filtered by
// level, paused and cleared, selected with the time between rows, copied, opened one by one in
// a detail window. Its state lives in the node "AppenderGUI" below "XTools"; the GUI kernel
// deletes a hidden one when the application quits.
#include "vek/XTimer.h"
#include "vek/plind/Config_XLogWindow.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XToolWindow.h"

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace vek {

class AppenderGui;
class LogFilterList;
class LogMessage;
class LoggerComponent;
class RendererModelLogMessages;
class XButton;
class XCheckBox;
class XComboBox;
class XLineEdit;
class XMouseEvent;
class XNode;
class XPanel;
class XScrollPane;
class XLogWindow;

// The window's central panel with pointers to its controls.
class VEK_PLIND_EXPORT ContentLogPanel : public XMainPanel {
public:
    ContentLogPanel();

    // FATAL, ERROR, WARN, INFO, DEBUG, TEST, CMD, send, receive, STATE, destruct, EVENT.
    XCheckBox* levelBoxes[12] = {};
    XButton* buttonAlwaysOnTop = nullptr;
    XButton* buttonPause = nullptr;
    XButton* buttonAll = nullptr;
    XButton* buttonSel = nullptr;
    XButton* buttonExit = nullptr;
    XButton* buttonQuit = nullptr;
    XButton* buttonOptions = nullptr;
    XButton* buttonClear = nullptr;
    XButton* buttonApply = nullptr;
    XLineEdit* dtOne = nullptr;
    XLineEdit* dtAll = nullptr;
    XComboBox* comboFormat = nullptr;
    XComboBox* comboSecond = nullptr;
};

// The panel with the rows: the row view in a scroll pane.
class VEK_PLIND_EXPORT LoggerComponent : public XPanel {
public:
    explicit LoggerComponent(XLogWindow* window);

    void fromConfig();
    RendererModelLogMessages* getScrollLogger() const { return view; }
    XScrollPane* getScrollPane() const { return scrollPane; }
    void repaintLoggerCompo();
    // From now on new rows ask for a repaint.
    static void setReadyToApend();

private:
    XLogWindow* window;
    RendererModelLogMessages* view = nullptr;
    XScrollPane* scrollPane = nullptr;
    AppenderGui* appender = nullptr;
};

class VEK_PLIND_EXPORT XLogWindow : public XToolWindow {
public:
    // The level bit of each level box, in the boxes' order.
    static const unsigned int levelBits[12];

    ~XLogWindow() override;
    QString vekType() const override;
    QString genType() const { return QStringLiteral("XLogWindow"); }
    bool isLogWindow() const override { return true; }

    // The log window while one exists, else null.
    static XLogWindow* get_LogWindow();
    static bool isLogShown();
    static bool isPause();
    static void setPause(bool pause);
    static void clearMessages();
    // The title of the log window (kept for a window made later).
    static void setLogWinTitle(const QString& title);
    static QString logWinTitle();
    // The window from the node "AppenderGUI"; null without a GUI appender. A second call ends
    // the process.
    static XLogWindow* fromNode(XNode* nodeAppender);
    // Hides (remembering the bounds) or shows the window, made when missing; null without a
    // GUI appender.
    static XLogWindow* showLog(bool show, bool saveState);
    // The node "AppenderGUI" below "XTools" with the visible flag, the default look and the
    // remembered bounds; nothing without a GUI appender.
    static void saveStateToXML(bool visible);
    static void removeAppenderGuiNode();
    // The object name of the window.
    static const char* const nameLogWindow;

    void setAppenderGUI(AppenderGui* appender);
    const Config_XLogWindow& getConfig() const { return config; }
    Config_XLogWindow* getTheConfig() { return &config; }
    void setConfig(XNode* nodeAppender);
    void setLogFilter(unsigned int mask);
    // The node's "logFilter" into the level boxes; missing, negative or wider than 32 bits it
    // is 0x1FFE.
    void logLevelFromXNode(XNode* node);
    unsigned int logLevelFromGui() const;
    // The window has no text filters: always null, so the rows are filtered by level only.
    std::shared_ptr<LogFilterList> filterListFromGui() const;
    void logLevelChanged();
    void updateToRealLogfilter();
    void saveStateIntoXNode();
    void onClearMessages();
    // "All" (false) or "Sel" (true): one line per message when there are at least two.
    void onCopyToClipboardMain(bool selected);
    void show_log_message(const LogMessage* message);

    ContentLogPanel* getContent() const { return content; }
    LoggerComponent* getLoggerComponent() const { return loggerComponent; }
    XPanel* getOptionsPanel() const { return panelOptions; }
    XNode* getNodeWindow() const { return nodeWindow; }
    XNode* getNodeAppender() const { return nodeAppender; }

protected:
    explicit XLogWindow(QWidget* parent = nullptr);
    void afterShownEvent() override;

private:
    void buildOptions(XPanel* parent);
    void buildBottomBar(XPanel* parent);
    void onLeftMouseButtonPress(const XMouseEvent& event);
    void onDragMouse(const XMouseEvent& event);
    void onDoubleClick(const XMouseEvent& event);
    void onContextMenu(const XMouseEvent& event);
    void onApply();
    void setDeltas(const QString& one, const QString& all);
    int rowUnder(const XMouseEvent& event) const;
    QString lineOf(const LogMessage* message) const;
    void applyAlwaysOnTop(bool on);

    LoggerComponent* loggerComponent = nullptr;
    RendererModelLogMessages* rowView = nullptr;
    XPanel* panelOptions = nullptr;
    Config_XLogWindow config;
    ContentLogPanel* content = nullptr;
    int dragStart = -1;
    int dragCurrent = -1;
    int autoScrollDown = 0;
    AppenderGui* appender = nullptr;
    XNode* nodeWindow = nullptr;
    XNode* nodeAppender = nullptr;
    XTimer autoScrollTimer;
    bool shownBefore = false;
    bool settingBoxes = false;  // the boxes are set together, then the rows rebuilt once

    static XLogWindow* logWin;
    static QString title;
    static QRect rememberedBounds;
};

}  // namespace vek
