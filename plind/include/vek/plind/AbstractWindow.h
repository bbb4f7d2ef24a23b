#pragma once
// The window side every framework window carries next to its toolkit window class: the content
// panel, the configuration node with the stored "bounds" and "fullScreen", help and about, the
// window icon, nine listener lists and the seventeen standard actions with hot keys that can be
// remapped from the node "ActionsGlobal". It is never a widget itself: the window hands its own
// widget to the constructor.
#include "vek/NameAble.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class QWidget;

namespace vek {

class XAction;
class XMainPanel;
class XNode;
class XResizeEvent;

class VEK_PLIND_EXPORT AbstractWindow : public NameAble {
public:
    using Listener = XEventListener<std::function<void()>>;

    ~AbstractWindow() override;
    AbstractWindow(const AbstractWindow&) = delete;
    AbstractWindow& operator=(const AbstractWindow&) = delete;

    QString vekType() const override;
    virtual XMainPanel* create_main_panel(Qt::Orientation orientation) = 0;
    // The about box with the library's about page.
    virtual void aboutProgram();
    // The help window on the help page; nothing without one.
    virtual void helpProgram();
    virtual void refreshGUI() = 0;
    virtual void re_Layout() = 0;
    virtual void checkKillToolWindows();
    virtual bool isToolWindow() const;

    QWidget* mainWidget() { return widgetWindow; }
    const QWidget* mainWidget() const { return widgetWindow; }
    XMainPanel* contentPanel() const { return panContent; }
    // Ends the process without a content panel.
    XMainPanel& main_panel();
    XMainPanel* createContentPanel(bool vertical);
    XMainPanel& create_main_panelRef(Qt::Orientation orientation);

    // The widget's object name.
    QString getName() const;
    void setName(const QString& name);
    bool hasName() const;
    bool isName(const QString& name) const;

    void setTitle(const QString& title);
    void setTitleStd(const QString& title);
    QString title() const;

    QRect getBounds() const;
    // Stored "bounds" of the node win over the request; the result is fitted to the screen.
    void setBounds(const QRect& rect);
    void setBounds(int x, int y, int width, int height);

    bool is_full_screen() const;
    void show_full_screen();
    // Fires listenerFullScreen with the new state and returns it.
    bool toggle_full_screen();
    // The stored "fullScreen" replaces the argument when the node has it.
    void showWindow(bool fullScreen);

    void setDeleteOnClose(bool on);
    bool isDeleteOnClose() const;
    void closeAbstractWindow();
    void update();
    bool isDialog() const;
    bool isWindow() const;
    bool isAbstractWin(const QWidget* widget) const;
    void setWidgetFirstFocus(QWidget* widget) { widgetFirstFocus = widget; }
    // The size is not consulted: the icon is asked for at 64 x 64.
    bool set_icon(const QString& path, const QSize& size);

    XNode* getNodeWin() const { return nodeWin; }
    void setNodeWin(XNode* node) { nodeWin = node; }

    // The home page defaults to the page.
    void setHtmlHelpPage(const QString& page, const QString& home);
    QString getHtmlHelpPage() const { return str_html_help; }
    QString getHtmlHelpHome() const { return str_html_help_home; }

    // The first action of the widget with that object name; null for an empty name.
    XAction* actionByName(const QString& name) const;
    QList<QString> listActionNames() const;
    bool replaceActionKey(const QString& name, const QString& keyText);
    bool replaceActionKey(const QString& name, int key);
    XAction* addHotKeyMethod(int key, std::function<void()> fn);
    // Hot keys from the children ("name", "keySequence") of the application node's
    // "ActionsGlobal".
    void remapActionKeys();
    void showActions(unsigned int indent) const;

    // Repaints every visible framework main window.
    static void updateAll();

    XEventListener<std::function<void(const XResizeEvent&)>> listenerResizeEvent;
    Listener listenerShown;
    Listener listenerHidden;
    Listener listenerMoved;
    Listener listenerResized;
    Listener listenerClosed;
    XEventListener<std::function<void(std::uint64_t)>> listenerFirstShown;
    XEventListener<std::function<void(bool)>> listenerFullScreen;
    Listener listenerUpdate;

protected:
    explicit AbstractWindow(QWidget* widget);

    virtual bool updateInGuiThread();
    virtual void cleanupBeforeFinalClose() = 0;
    virtual void save_state(XNode* node);
    virtual void restore_state(XNode* node);

    XNode* getCreateNodeConfigWin(XNode* parent, const QString& type, const QString& name);
    void saveStateToXml();
    void restoreStateFromXml();
    void setStandardActions();

    QWidget* widgetWindow;
    std::uint64_t microsCreated = 0;
    QWidget* widgetFirstFocus = nullptr;
    bool flagShownOnce = false;
    XMainPanel* panContent = nullptr;
    QString str_html_help;
    QString str_html_help_home;
    XNode* nodeWin = nullptr;
};

}  // namespace vek
