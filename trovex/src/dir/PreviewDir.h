#pragma once
// The folder preview: the folder as a sortable table (Name, Size, Date) or as a grid of
// thumbnails, with a nested preview container below that shows the chosen entry.
#include "dir/AbstractPreviewDir.h"

namespace trovex {

class PreviewDir : public AbstractPreviewDir {
public:
    class Impl;

    PreviewDir();
    ~PreviewDir() override;

    bool open_file(const QFileInfo& file) override;
    QString name() override { return QStringLiteral("dirViewer"); }
    void from_node(vek::XNode* node) override;
    void to_node() override;
    QWidget* widget_preview() override;
    void ini() override;
    QFileInfo file_info() override;
    QString type() override { return QStringLiteral("PreviewDir"); }
    QString author() override { return QStringLiteral("Trovex"); }
    QString toString() override { return name() + QStringLiteral(": can handle directories "); }
    void refresh() override;

    void set_text_file_extensions(const std::unordered_set<QString, vek::QHashString>& e) override;
    void set_flag_hidden_files(bool on) override;
    bool flag_hidden_files() const override;
    ContextPreviews* context_previews() override;
    void onDeepInfo() override;

    void set_thumb_size(int size);
    int thumb_size() const;
    QFileInfo file_under_cursor() const;
    // The active main window's folder preview shows view 1 (thumbnails) or 0 (table) and the
    // same folder again.
    static void on_active_win_view(QWidget* parent, int view);

    Impl* impl() const { return d; }

private:
    Impl* d;
};

}  // namespace trovex
