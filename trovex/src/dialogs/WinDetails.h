#pragma once
// The stand-alone viewer of one file: tabs "Text", "XML", "Image", "HEX" and "Stats", a tool
// bar with the text tab's tools, pattern selection, file manager, font size, new finder window,
// full screen and hide, and the hits of a search in the text tab. Each window deletes itself
// when closed (as set up by the main window).
#include "gui/WindowBase.h"

#include <QFileInfo>
#include <QString>

namespace vek {
class XButton;
class XNode;
class XPanel;
class XPanelStacked;
class XTabWidget;
namespace find {
class XContentFilter;
class XRamLayer;
}  // namespace find
}  // namespace vek

namespace trovex {

class PanPreview;
class PanPreviewAsc;
class PanPreviewHex;
class PanPreviewImg;
class PanPreviewXml;
class PanStats;

class WinDetails : public WindowBase {
public:
    explicit WinDetails(QWidget* parent = nullptr);
    ~WinDetails() override;

    QFileInfo currentFile() const override { return fileInfo; }
    QString shortTypeName() const override { return QStringLiteral("Details"); }
    QString toString() const override;

    void setup(vek::XNode* node, bool deleteOnClose);
    void set_title(const QFileInfo& file);
    void set_file(const QFileInfo& file, bool stats);
    void set_file_result(const vek::find::XRamLayer& result,
                         const vek::find::XContentFilter& filter);

    void on_tab_changed(vek::XPanel* panel);
    void on_close();
    void on_fileManager();
    void on_zoom(bool bigger);
    PanPreview* current_tab() const;

    vek::XTabWidget* tabs = nullptr;
    PanPreviewHex* panHex = nullptr;
    PanPreviewAsc* panAsc = nullptr;
    PanPreviewImg* panImg = nullptr;
    PanPreviewXml* panXml = nullptr;
    PanStats* panStats = nullptr;
    QFileInfo fileInfo;
    vek::XPanelStacked* stackTextTools = nullptr;
    vek::XButton* buttonPattern = nullptr;
    vek::XButton* buttonFullScreen = nullptr;

private:
    void setup_tool_bar(vek::XPanel* content);
    bool closed = false;
};

}  // namespace trovex
