#pragma once
// A plug-in that shows one file in a widget. Containers construct it, call ini() once, pick it
// for a file with can_handle_file() and the category tests, then open_file(), refresh() and
// close_preview().
#include "vek/QHashString.h"
#include "vek/XEventListener.h"
#include "vek/plind/FileOpener.h"
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <unordered_set>

class QLabel;
class QWidget;

namespace vek {

class XNode;
class XMemFile;

class VEK_PLIND_EXPORT Preview : public FileOpener {
public:
    using ExtensionSet = std::unordered_set<QString, QHashString>;

    enum Category : unsigned int {
        CATEGORY_HEX = 2,
        CATEGORY_TEXT = 4,
        CATEGORY_XML = 8,
        CATEGORY_IMAGE = 16,
        CATEGORY_DIR = 32,
        CATEGORY_USER_DEFINED = 0x10000
    };

    Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    bool open_file(const QFileInfo& file) override;
    QString name() override;
    virtual void set_debug(bool on);
    virtual void from_node(XNode* node);
    virtual void to_node();
    ~Preview() override;
    virtual QWidget* widget_preview() = 0;
    virtual QSize current_size();
    virtual void post_first_time_visibilty_action() {}
    virtual unsigned int get_category() const = 0;
    virtual void ini() = 0;
    virtual void set_font(const QFont&) {}
    virtual QFont get_font();
    virtual void set_background_color(QColor color);
    virtual bool can_handle_file(const QFileInfo& file);
    virtual QFileInfo file_info() = 0;
    virtual bool set_mem_file(const XMemFile& memory);
    virtual QString type() = 0;
    virtual QString author() = 0;
    virtual QString toString() = 0;
    virtual void refresh() {}
    virtual void close_preview() {}
    virtual void cancel_loading() {}

    bool is_debug() const { return debug.load(); }
    bool is_hex() const { return (get_category() & CATEGORY_HEX) != 0; }
    bool is_text() const { return (get_category() & CATEGORY_TEXT) != 0; }
    bool is_xml() const { return (get_category() & CATEGORY_XML) != 0; }
    bool is_image() const { return (get_category() & CATEGORY_IMAGE) != 0; }
    bool is_dir() const { return (get_category() & CATEGORY_DIR) != 0; }
    bool is_user_defined() const { return (get_category() & CATEGORY_USER_DEFINED) != 0; }
    bool is_visible() const;
    bool is_file(const QFileInfo& f) const;
    ExtensionSet get_file_extensions() const { return fileExtensions; }
    QString file_extentions_as_string();
    static int open_counter() { return atomicOpenCounter.load(); }
    // What a preview shows in place of a file it cannot read ("Cannot read ($): '$'" with the
    // reason and the path), or empty when the file can be read.
    static QString unreadable_message(const QString& path);
    // The line above a preview's content that says why a file is not shown: plain wrapped text,
    // hidden while it is empty (show_message with an empty text hides it again).
    static QLabel* create_message_label(const QString& objectName);
    static void show_message(QLabel* label, const QString& text);

    // Fired with the preview when the user double-clicks its content.
    XEventListener<std::function<void(const Preview*)>> listenerPreview;

protected:
    // For the previews that count their open files: the close never takes it below 0.
    static void count_open();
    static void count_close();

    std::atomic<bool> debug{false};
    ExtensionSet fileExtensions;  // lower case, without the dot

private:
    static std::atomic<int> atomicOpenCounter;
};

}  // namespace vek
