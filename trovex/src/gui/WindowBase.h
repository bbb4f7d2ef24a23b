#pragma once
// Base of every top-level window of the program: About and Help pages, the window's entry in
// the tray menu, and the two names through which the tray shows the window.
#include "vek/plind/XAction.h"
#include "vek/plind/XMainWindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QString>

namespace trovex {

// The resource path of a program icon for the current style (":/trx/icons/[dark/]name").
QString icon_path(const QString& name);

class WindowBase : public vek::XMainWindow {
public:
    explicit WindowBase(QWidget* parent = nullptr);
    ~WindowBase() override;

    QString toString() const override { return vek::XMainWindow::toString(); }

    // The file or folder the window shows.
    virtual QFileInfo currentFile() const { return QFileInfo(); }
    // Short label of the window kind in the tray menu.
    virtual QString shortTypeName() const = 0;

    // Registers the window in the tray menu (once).
    void setupTray();
    vek::XAction* trayAction() const { return actionShow; }

    void aboutProgram() override;
    void helpProgram() override;

protected:
    void closeEvent(QCloseEvent* event) override;

    QPointer<vek::XAction> actionShow;

private:
    void removeTrayEntry();
    QString trayText() const;
};

}  // namespace trovex
