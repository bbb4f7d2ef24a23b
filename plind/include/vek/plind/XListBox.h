#pragma once
// A list of texts with optional icon and check box. Item signals arrive as item and text
// listener lists, the current row is underlined, and other threads may hand over texts.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QListWidget>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

namespace vek {

class AbstractXEventListener;

class VEK_PLIND_EXPORT XListBox : public QListWidget, public XEventPropagation<XListBox> {
    Q_OBJECT
public:
    XListBox();
    ~XListBox() override;

    // Checkable, not selectable (flags 0x30); an icon only when the path gives one.
    QListWidgetItem* createListItem(const QString& text, const QString& iconPath, bool checked);
    // Any thread: the text is queued and the GUI thread inserts all queued texts at once.
    void addStringItemThreadSafe(const QString& text);
    QList<QListWidgetItem*> all_Items();
    QList<QListWidgetItem*> all_Items() const;
    // Switches the nine item and text lists (not listenerCurrentRow).
    void enableListeners(bool on);
    // Without fire the nine lists are off for the change and on afterwards.
    void setItemsAllChecked(bool checked, bool fire);
    void showInLogger(unsigned int indent) const;

    XEventListener<std::function<void(const QString&)>> listenerItemDoubleClickedText;
    XEventListener<std::function<void(const QString&)>> listenerItemClickedText;
    XEventListener<std::function<void(const QString&)>> listenerItemPressedText;
    XEventListener<std::function<void(const QString&)>> listenerItemEnteredText;
    XEventListener<std::function<void(QListWidgetItem*)>> listenerItemChanged;
    XEventListener<std::function<void(QListWidgetItem*)>> listenerItemClicked;
    XEventListener<std::function<void(QListWidgetItem*)>> listenerItemDoubleClicked;
    XEventListener<std::function<void(QListWidgetItem*)>> listenerItemPressed;
    XEventListener<std::function<void(QListWidgetItem*)>> listenerItemEntered;
    XEventListener<std::function<void(int)>> listenerCurrentRow;

    std::atomic<bool> atomicFlagMouseBlocked{false};
    std::atomic<bool> atomicFlagKeysBlocked{false};

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void insertPending();

    QStringList _pending;
    QMutex _pendingLock;
    // One insertion job at a time: later texts join the queue of the job already posted.
    std::atomic<bool> _jobPending{false};
    std::vector<AbstractXEventListener*> _switchable;
    bool _ownFontChange = false;
};

}  // namespace vek
