#pragma once
// The framework's top-level window: a QMainWindow with the window side and the event
// propagation. Its content panel is the central widget; its state goes into its node when it
// closes; its owner may veto a close; when the last visible normal window closes, the log and
// statistics windows are put away.
#include "vek/plind/AbstractWindow.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QMainWindow>

#include <functional>

namespace vek {

class XMenuBar;
class XStatusBar;

class VEK_PLIND_EXPORT XMainWindow : public QMainWindow,
                                     public AbstractWindow,
                                     public XEventPropagation<XMainWindow> {
public:
    explicit XMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XMainWindow() override;

    // "XMainWindow@name", or the type alone without object name.
    // Both bases name these: the framework's kind test and the toolkit's repaint.
    using AbstractWindow::isWindow;
    using QWidget::update;

    QString toString() const override;
    QString vekType() const override;
    XMainPanel* create_main_panel(Qt::Orientation orientation) override;
    void refreshGUI() override;
    void re_Layout() override;

    // refreshGUI on every visible framework window, dialogs included.
    static void refreshAllWindows();

    XMenuBar* getCreateMenuBar();
    XStatusBar* get_status_bar();
    bool isGoingToBeDeleted() const { return flagGoingToBeDeleted; }
    // Shown and not closed since: visible, or hidden (to the tray) with its session going on.
    bool isOpen() const { return flagOpen; }
    // True for the log window: window lists may leave it out without knowing its class.
    virtual bool isLogWindow() const { return false; }
    // Asked with the window before it closes; false keeps it open. Empty removes it.
    void setCloseDialog(std::function<bool(QWidget*)> check);
    // Esc closes the window.
    void setCloseOnKeyEscape();

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    virtual void afterShownEvent();

    void checkKillToolWindows() override;
    void cleanupBeforeFinalClose() override;

private:
    std::function<bool(QWidget*)> funcCloseDialog;
    bool flagGoingToBeDeleted = false;
    bool flagOpen = false;
};

}  // namespace vek
