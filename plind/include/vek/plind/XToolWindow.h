#pragma once
// Base of the framework's tool windows (log, statistics): a main window that counts as an
// accessory, so closing it leaves the other windows alone and only the last ordinary window
// puts the tool windows away.
#include "vek/plind/XMainWindow.h"

namespace vek {

class VEK_PLIND_EXPORT XToolWindow : public XMainWindow {
public:
    explicit XToolWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QString vekType() const override;
    bool isToolWindow() const override { return true; }

protected:
    // Only the closed listeners (the state saving among them): no closing mark, no check of
    // the other tool windows.
    void cleanupBeforeFinalClose() override;
};

}  // namespace vek
