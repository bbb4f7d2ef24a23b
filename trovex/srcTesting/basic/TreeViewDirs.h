#pragma once
// "qtreeViewDirs": the file system in a plain toolkit tree view, names only, the first entry
// open.
#include <memory>

class QTreeView;

namespace vek {
class KernelGUI;
class XTestWindow;
}  // namespace vek

namespace testTrovex {

// The window, set up and not shown; its tree view is the one QTreeView inside.
std::unique_ptr<vek::XTestWindow> buildTreeViewDirsWindow(vek::KernelGUI& kernel);

// Hides the columns after the name and the header itself; with 3 columns or fewer nothing is
// hidden and an ERROR line says so.
void hideHeaderFields(QTreeView* view);

}  // namespace testTrovex
