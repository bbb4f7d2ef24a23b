#pragma once
// A small file browser from framework parts: the folder tree on the left, the program's
// preview container on the right. A file selected in the tree opens in its preview; a double
// click in the folder preview selects that entry in the tree.
#include "vek/plind/XTestWindow.h"

#include <QString>

#include <memory>

namespace vek {
class KernelGUI;
class XTreeViewFiles;
}  // namespace vek

namespace trovex {
class XContainerPreviews;
}

namespace testPlind {
namespace showPreview {

class WinPreview : public vek::XTestWindow {
public:
    WinPreview();
    ~WinPreview() override;

    // Builds the content once; select wins over openDir, neither expands the tree's root.
    void setUp(const QString& select, const QString& openDir);

    vek::XTreeViewFiles* tree() const { return treeView; }
    trovex::XContainerPreviews* container() const { return previews; }

private:
    vek::XTreeViewFiles* treeView = nullptr;
    trovex::XContainerPreviews* previews = nullptr;
};

// The window of "misc.dir_preview_simple" from the keys "select" and "openDir", with the test
// set-up and its bounds, not yet shown.
std::unique_ptr<WinPreview> buildWinPreview(vek::KernelGUI& kernel);

}  // namespace showPreview
}  // namespace testPlind
