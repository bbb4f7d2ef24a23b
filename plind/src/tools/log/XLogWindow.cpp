#include "vek/plind/XLogWindow.h"

namespace vek {

XLogWindow* XLogWindow::logWindow = nullptr;

XLogWindow::XLogWindow(QWidget* parent) : QWidget(parent) { logWindow = this; }

XLogWindow::~XLogWindow() {
    if (logWindow == this) logWindow = nullptr;
}

XLogWindow* XLogWindow::get_LogWindow() { return logWindow; }

}  // namespace vek
