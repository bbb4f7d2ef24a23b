#pragma once
// The fallback preview: any file as a hex dump, one row per 16 bytes with the offset, the
// bytes in hexadecimal and as characters. The file is mapped, not read: only the visible rows
// are formatted, so opening and scrolling cost the same for any size. Files above
// 2,000,000,000 bytes show their first 2,000,000,000 bytes.
#include "vek/plind/HexViewColors.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/Preview.h"

namespace vek {

class VEK_PLIND_EXPORT PreviewHex : public Preview {
public:
    // The most bytes shown of one file.
    static constexpr qint64 maxBytes = 2000000000;

    PreviewHex();
    ~PreviewHex() override;

    void ini() override;
    // True when something is shown: false for a folder and for an empty, unreadable or
    // unmappable file, so a container can try the next preview.
    bool open_file(const QFileInfo& file) override;
    void close_preview() override;
    bool set_mem_file(const XMemFile& memory) override;
    QWidget* widget_preview() override;
    QFileInfo file_info() override;
    QString name() override;
    QString type() override;
    QString author() override;
    QString toString() override;
    unsigned int get_category() const override;
    bool can_handle_file(const QFileInfo& file) override;

    HexViewColors colors() const;
    void set_colors(const HexViewColors& colors);
    int font_size() const;
    void set_font_size(int size);
    void set_svg_default_image(const QString& path);

    class Impl;
    // The implementation, for the tests of the view inside.
    Impl& impl_record() { return *impl; }

private:
    Impl* impl;
};

}  // namespace vek
