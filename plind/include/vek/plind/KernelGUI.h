#pragma once
// The application object of every GUI program: the toolkit's widget application joined with
// the base kernel. It owns the application-wide event filter, the lists through which the
// program hears of quitting, application state, focus, the last window and key bursts, and
// the pointer to the application's node in the configuration tree.
#include "vek/Kernel.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/EventFilter.h"

#include <QApplication>
#include <QString>

#include <atomic>
#include <functional>

namespace vek {

class Vekron;
class XNode;

class VEK_PLIND_EXPORT KernelGUI : public QApplication, public Kernel {
    Q_OBJECT
public:
    using Listener = XEventListener<std::function<void()>>;

    // insertPlaceHolder goes to the base kernel ("PlaceHolder" as the first argument).
    KernelGUI(int& argc, char** argv, char** envp, bool insertPlaceHolder);
    // Waits for a running key burst before the lists go.
    ~KernelGUI() override;

    // The process's kernel; without a GUI kernel the process ends (exit code 1).
    static KernelGUI& kernelGui();
    EventFilter& event_filter() { return filter_; }

    using Kernel::toString;
    QString toString() const override { return QStringLiteral("KernelGUI"); }
    int execute() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // ---- configuration nodes ----
    void setNodeApp(XNode* node) { nodeApp_ = node; }
    XNode* getNodeApp() const { return nodeApp_; }
    XNode* getCreateNodeApplication();
    XNode* getNodeLogger();
    // Testing/<test name with '-' for '.'>[-name] below the application node.
    XNode* getCreateNodeTest(const QString& name);
    XNode* getNodeTest(const QString& name);
    XNode* getCreateNodeXTools(const QString& name);
    XNode* getNodeXTools(const QString& name);
    bool hasNodeTools(const QString& name) { return getNodeXTools(name) != nullptr; }
    // Drops the tool nodes switched off ("enabled" or "visible" false), then an empty
    // "XTools".
    void checkRemoveEmptyToolsNode();
    Vekron* getNodeRoot();

    // ---- application state ----
    static bool isAppStateActive();
    static bool isAppStateHidden();
    static bool isAppStateInActive();
    static bool isAppStateSuspended();
    static QString app_state_as_toString(unsigned int state);

    // ---- style: the one in force changes only at the next start ----
    static QString vekStyle() { return strVekStyle; }
    static QString vekStyleNew() { return strVekStyleNew; }
    static void setVekStyleNew(const QString& style) { strVekStyleNew = style; }
    static void setVekStyleNewDark() { strVekStyleNew = QStringLiteral("dark"); }
    static void setVekStyleNewStandard() { strVekStyleNew = QStringLiteral("standard"); }
    static bool isVekStyleDark() { return strVekStyle == QLatin1String("dark"); }
    static bool isValidVekStyle(const QString& style);
    static QString darkStyleSheetPath() { return strDarkStyleSheet; }

    // ---- keys ----
    static unsigned int modifier() { return key_modifiers.load(); }
    static void set_mofifier(unsigned int value) { key_modifiers.store(value); }

    // The configuration file is rebuilt from its defaults when it is next read.
    static void set_generate_config_always();

    // Called by the start-up runner in this order once the application node is set.
    void setupXToolsDebugFlag();
    void setupVekStyle();
    void setupDrawLayout();
    void startTools();

private:
    EventFilter filter_;

public:
    Listener listenerQuit;
    Listener listenerLastWindowClosed;
    Listener listenerAppState;  // listeners read the state with isAppStateActive and siblings
    Listener listenerFocusChanged;
    Listener listenerKeyPress;    // once per burst of presses, in the GUI thread
    Listener listenerKeyRelease;  // once per burst of releases

protected slots:
    void on_quit();

private:
    bool watchKeys(QObject* receiver, QEvent* event);
    XNode* requireNodeApp() const;

    XNode* nodeApp_ = nullptr;

    static QString strVekStyle;
    static QString strVekStyleNew;
    static std::atomic<unsigned int> key_modifiers;
    static const QString strDarkStyleSheet;
};

}  // namespace vek
