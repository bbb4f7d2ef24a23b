#pragma once
// The folder preview. So far the page that stands for a folder: it keeps the folder, the text
// extensions and the hidden-files flag; the table and thumbnail views come with the folder
// listing.
#include "dir/AbstractPreviewDir.h"

namespace vek {
class XPanel;
}

namespace trovex {

class PreviewDir : public AbstractPreviewDir {
public:
    PreviewDir();
    ~PreviewDir() override;

    bool open_file(const QFileInfo& file) override;
    QString name() override { return QStringLiteral("dirViewer"); }
    QWidget* widget_preview() override;
    void ini() override;
    QFileInfo file_info() override { return QFileInfo(path); }
    QString type() override { return QStringLiteral("PreviewDir"); }
    QString author() override { return QStringLiteral("Trovex"); }
    QString toString() override { return name() + QStringLiteral(": can handle directories "); }
    void refresh() override;

    void set_text_file_extensions(const std::unordered_set<QString, vek::QHashString>& e) override;
    void set_flag_hidden_files(bool on) override { hiddenFiles = on; }
    bool flag_hidden_files() const override { return hiddenFiles; }

    const std::unordered_set<QString, vek::QHashString>& text_file_extensions() const {
        return textExtensions;
    }

private:
    vek::XPanel* panel = nullptr;
    QString path;
    bool hiddenFiles = false;
    std::unordered_set<QString, vek::QHashString> textExtensions;
};

}  // namespace trovex
