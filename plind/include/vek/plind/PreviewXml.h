#pragma once
// The XML file preview: the parsed document in an XML tree, the root opened one level. Small
// files are parsed in the call; large ones on the global pool behind a progress page with a
// Cancel button (Escape does the same). The preview owns the document it shows.
#include "vek/plind/Preview.h"

namespace vek {

class XMLTreeComponent;

class VEK_PLIND_EXPORT PreviewXml : public Preview {
public:
    // Up to this many bytes a file is parsed in the calling thread.
    static constexpr qint64 SYNC_PARSE_BYTES = 3000000;

    PreviewXml();
    // Cancels a background parse and waits for its task to end.
    ~PreviewXml() override;

    // True when the tree shows the file on return; a large file answers false and shows
    // when its parse has finished.
    bool open_file(const QFileInfo& file) override;
    void cancel_loading() override;
    QWidget* widget_preview() override;
    QFileInfo file_info() override;
    void set_font(const QFont& font) override;
    QFont get_font() override;
    bool set_mem_file(const XMemFile& memory) override;
    void from_node(XNode* node) override;
    void to_node() override {}
    void post_first_time_visibilty_action() override {}
    void refresh() override {}
    void close_preview() override {}
    unsigned int get_category() const override;
    void ini() override;
    QString name() override;
    QString type() override;
    QString author() override;
    QString toString() override;

    XMLTreeComponent* get_XMLTree();
    const XMLTreeComponent* get_XMLTree() const;

    class Impl;

private:
    Impl* d;
};

}  // namespace vek
