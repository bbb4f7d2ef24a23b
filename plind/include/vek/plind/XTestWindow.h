#pragma once
// The main window test and demo programs start from: its title is the command being run, its
// state lives in the run's test node, and a timing slot measures the time to its first show.
#include "vek/XTimeStats.h"
#include "vek/plind/XMainWindow.h"

namespace vek {

class KernelGUI;

class VEK_PLIND_EXPORT XTestWindow : public XMainWindow {
public:
    // Closes on Esc, takes the command as title and its node "Window" below the test node.
    explicit XTestWindow(KernelGUI& kernel);
    // The caller sets up what it needs (no test node).
    explicit XTestWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XTestWindow() override;

    QString vekType() const override;
    void aboutProgram() override;

    virtual void setTestingStandard(KernelGUI& kernel, bool createNodes, const QString& nameNodeWin,
                                    bool closeOnEscape, const QString& testName);
    // Title: the command, a blank and the argument.
    virtual void setTestTitleArgument(const QString& argument);

    XNode* getNodeTest() const { return nodeTest; }

protected:
    XNode* nodeTest = nullptr;
    XTimeSlot slotAppeared;

private:
    void attachAppearanceTiming();
};

}  // namespace vek
