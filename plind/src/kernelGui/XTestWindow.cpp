/*
 * Prepares a main window for test programs, with the kernel's command as title, an optional test
 * node, help pages and action keys. Both constructors start a timing slot and then attach a
 * listener that completes it once the window is first shown. The kernel constructor also runs the
 * standard setup, while the widget constructor leaves that call to its user.
 */
#include "vek/plind/XTestWindow.h"

#include "vek/LogLevel.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/DiaAbout.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XTools.h"

namespace vek {

XTestWindow::XTestWindow(KernelGUI& kernel) : XMainWindow(nullptr, Qt::WindowFlags()) {
    if (XTools::isDebug()) logDebugF("XTestWindow::XTestWindow");
    setTestingStandard(kernel, true, QString(), true, QString());
    slotAppeared = XTimeStats::start_slot(QStringLiteral("XMainWindow::XTestWindow"));
    attachAppearanceTiming();
}

XTestWindow::XTestWindow(QWidget* parent, Qt::WindowFlags flags) : XMainWindow(parent, flags) {
    if (XTools::isDebug()) logDebugF("XTestWindow::XTestWindow");
    slotAppeared = XTimeStats::start_slot(QStringLiteral("XMainWindow::XTestWindow"));
    attachAppearanceTiming();
}

XTestWindow::~XTestWindow() {
    if (XTools::isDebug()) logMessageF(LOG_DESTRUCT, "XTestWindow::~XTestWindow");
}

// The listener reads slotAppeared when it fires, not when it is attached, so a null slot at that
// moment just ends it.
void XTestWindow::attachAppearanceTiming() {
    listenerFirstShown += [this](std::uint64_t) {
        if (!slotAppeared) return;
        slotAppeared->setMessageEnd(QStringLiteral("appeared"));
        slotAppeared->setType_GUI();
    };
}

QString XTestWindow::vekType() const { return QStringLiteral("XTestWindow"); }

void XTestWindow::setTestingStandard(KernelGUI& kernel, bool createNodes,
                                     const QString& nameNodeWin, bool closeOnEscape,
                                     const QString& testName) {
    if (XTools::isDebug()) logDebugF("XTestWindow::setTestingStandard");
    if (closeOnEscape) setCloseOnKeyEscape();
    setWindowTitle(kernel.getCommand());
    if (createNodes) {
        nodeTest = kernel.getCreateNodeTest(testName);
        getCreateNodeConfigWin(nodeTest, QStringLiteral("Window"), nameNodeWin);
    }
    setHtmlHelpPage(QStringLiteral(":res/html/index.html"),
                    QStringLiteral(":/res/html/index.html"));
    remapActionKeys();
}

// Builds the title from the command each time, so a second call replaces the earlier argument
// instead of appending to it. Command "demo" and argument "a.txt" give "demo a.txt"; without a
// kernel the title is a space and the argument.
void XTestWindow::setTestTitleArgument(const QString& argument) {
    QString command;
    if (Kernel* k = Kernel::kernel()) command = k->getCommand();
    setWindowTitle(command + QLatin1Char(' ') + argument);
}

void XTestWindow::aboutProgram() {
    DiaAbout::atomicFlagCloseButton = true;
    XBrowserWindow::showHelp(this, QStringLiteral(":/html/about.html"),
                             QStringLiteral(":/html/index.html"), QStringLiteral("About"),
                             XBrowserWindow::OK_BUTTON, true);
}

}  // namespace vek
