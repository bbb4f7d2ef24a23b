#pragma once
// The framework's action: a toolkit action that runs a direct callback or, failing that, its
// own doAction and then the callbacks registered with +=. It carries a free numeric id, an
// optional delay after which the work runs in the GUI thread, and hot-key setters by key code
// or key text, so hot keys can be remapped from the configuration.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QAction>
#include <QString>

#include <cstdint>
#include <functional>

class QFileInfo;

namespace vek {

class VEK_PLIND_EXPORT XAction : public QAction {
public:
    using Listener = XEventListener<std::function<void()>>;

    explicit XAction(QObject* parent = nullptr, const QString& text = QString(),
                     std::function<void()> callback = {});
    // Without parent and text; the shortcut is the key code (modifiers or-ed in).
    XAction(int key, std::function<void()> callback);
    ~XAction() override;

    unsigned int operator+=(std::function<void()> fn);
    // False when the id is not registered.
    bool operator-=(unsigned int listenerId);

    int ID() const { return id; }
    void setID(int value) { id = value; }

    // Qt's native text form ("Ctrl+W"); an empty or unparsable text removes the shortcut.
    XAction* setHotKey(const QString& keyText);
    XAction* setHotKey(int key);

    // From any thread; the text is set in the GUI thread (skipped when the action is gone).
    void setString(const QString& text);
    // 0 runs the work at once; else it runs that much later in the GUI thread.
    void setWaitAsync_Milliseconds(std::uint64_t ms) { waitAsync_Milliseconds = ms; }
    std::uint64_t getWaitAsync_Milliseconds() const { return waitAsync_Milliseconds; }

    // A missing file or an image that gives no icon leaves the icon as it is.
    void set_icon_file(const QString& path);
    void set_icon_file(const QFileInfo& info);

    // The parent when it is a widget, else null.
    QWidget* getActionWidgetOwner() const;

    // The object name; with withKeys "name {shortcut}".
    QString toString(bool withKeys) const;

    Listener listener;

protected:
    virtual void _doAction(bool toggleState);
    virtual void doAction();

private:
    void connectTrigger();

    std::function<void()> callback;
    std::uint64_t waitAsync_Milliseconds = 0;
    int id = -1;
};

}  // namespace vek
