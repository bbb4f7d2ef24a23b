#pragma once
// An example preview plug-in for ".xyz" files: what a further preview implements on top of the
// preview base (extensions, category, name and type, a widget built once, open_file).
#include "vek/plind/Preview.h"

#include <QString>

namespace vek {
class XLabel;
class XPanel;
}  // namespace vek

namespace testPlind {
namespace diaSelImageExtendedPlugin_Test {

class PreviewXYZ : public vek::Preview {
public:
    PreviewXYZ();
    ~PreviewXYZ() override;

    // Shows the file's name and size in the label; any file, also a missing one (size 0).
    bool open_file(const QFileInfo& file) override;
    QString name() override { return QStringLiteral("xyzViewer"); }
    // The plug-in keeps no settings.
    void from_node(vek::XNode*) override {}
    QWidget* widget_preview() override;
    unsigned int get_category() const override { return CATEGORY_USER_DEFINED | CATEGORY_HEX; }
    void ini() override;
    QFileInfo file_info() override { return QFileInfo(pathCurrent); }
    QString type() override { return QStringLiteral("PreviewXYZ"); }
    QString author() override { return QStringLiteral("the Trovex developers"); }
    QString toString() override;

    vek::XLabel* label() const { return labelText; }

private:
    QString pathCurrent;
    vek::XPanel* panelPreview = nullptr;
    vek::XLabel* labelText = nullptr;
};

}  // namespace diaSelImageExtendedPlugin_Test
}  // namespace testPlind
