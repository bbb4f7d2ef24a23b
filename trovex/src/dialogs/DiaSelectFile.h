#pragma once
// A modal file-selection dialog with the toolkit's file dialog on the left and a preview of the
// entry the user points at on the right. The node given to setup keeps the folder of the last
// chosen file ("path") and the splitter position.
#include "vek/plind/XDialog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vek {
class Preview;
class XNode;
class XSplitter;
}  // namespace vek

namespace trovex {

class XContainerPreviews;
class XFileDialogHelper;

class DiaSelectFile : public vek::XDialog {
public:
    using Configure = std::function<void(DiaSelectFile&)>;

    DiaSelectFile();
    ~DiaSelectFile() override;

    // Once: a second call is logged and changes nothing.
    void setup(vek::XNode* node);
    // A further preview plug-in; the dialog deletes it with itself.
    void addPreview(vek::Preview* preview);
    void setNameFilters(const QStringList& filters);
    // Runs the dialog modally: the chosen path, or an empty text.
    QString getSelectedFile();

    // Builds and sets up a dialog, lets configure adjust it, runs it and returns the path.
    static QString selectFile(vek::XNode* node, const Configure& configure);
    static QString selectFile(vek::XNode* node, const QString& filter);
    static QString selectFile(vek::XNode* node, const QStringList& filters);

    XFileDialogHelper* fileDialog() const { return dialogFile; }
    vek::XSplitter* splitter() const { return splitterMain; }
    XContainerPreviews* container() const { return panPreview; }

private:
    void on_current_changed(const QString& path);
    void on_done(int result, vek::XNode* node);

    XFileDialogHelper* dialogFile;
    vek::XSplitter* splitterMain = nullptr;
    XContainerPreviews* panPreview = nullptr;
    std::vector<vek::Preview*> added;
};

}  // namespace trovex
