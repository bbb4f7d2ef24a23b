#pragma once
// The framework's dialog: a QDialog with the window side and the event propagation. Every end
// (accept, reject, done) runs one close sequence: cleanup, then the closed listeners, whose
// first callback stores the bounds in the node. The toolkit's accepted, rejected and finished
// signals are republished as listener lists.
#include "vek/XAtomic.h"
#include "vek/plind/AbstractWindow.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QDialog>

namespace vek {

class VEK_PLIND_EXPORT XDialog : public QDialog,
                                 public AbstractWindow,
                                 public XEventPropagation<XDialog> {
public:
    explicit XDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XDialog() override;

    // Both bases name these: the framework's kind test and the toolkit's repaint.
    using AbstractWindow::isWindow;
    using QWidget::update;

    QString toString() const override;
    QString vekType() const override;
    XMainPanel* create_main_panel(Qt::Orientation orientation) override;
    void refreshGUI() override;
    void re_Layout() override;

    void done(int result) override;
    void accept() override;
    void reject() override;
    // Runs the dialog modally; true when its result is the code.
    bool isExecOK(int code);

    // Construction and destruction of every dialog are logged while set.
    static XAtomic<bool> atomicFlagDebug;

    XEventListener<std::function<void(int)>> listenerFinished;
    XEventListener<std::function<void()>> listenerAccepted;
    XEventListener<std::function<void()>> listenerRejected;

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    virtual void afterShownEvent();

    void cleanupBeforeFinalClose() override;
};

}  // namespace vek
