#pragma once
// The marks of one search over one file, in the order added. A plain value: a layer built by
// a search thread is handed over by copy or move.
#include "vek/BaseExport.h"
#include "vek/XRam.h"

#include <QString>

#include <vector>

namespace vek {

class XLineReaderDA;

namespace find {

class VEK_BASE_EXPORT XRamLayer {
public:
    XLineReaderDA* reader = nullptr;  // the line index the marks refer to; not owned
    std::vector<XRam> arMarkRam;
    quint32 id = 0;
    bool enabled = true;
    bool binaryFile = false;
    // The marks stopped at the mark limit: the file holds more hits than marks (a layer of
    // the evaluation may keep none and still stand for hits).
    bool capped = false;
    // Paragraphs the evaluation left out, too long to evaluate or given up on by the regular
    // expression, whose bytes may hold hits: the marks may lack theirs.
    qint32 tooLong = 0;
    // Of those, the ones the regular expression gave up on: they may be short.
    qint32 gaveUp = 0;

    bool isValid() const { return !arMarkRam.empty(); }
    explicit operator bool() const { return isValid(); }
    int size() const { return static_cast<int>(arMarkRam.size()); }
    std::vector<XRam>::iterator begin() { return arMarkRam.begin(); }
    std::vector<XRam>::iterator end() { return arMarkRam.end(); }
    std::vector<XRam>::const_iterator begin() const { return arMarkRam.begin(); }
    std::vector<XRam>::const_iterator end() const { return arMarkRam.end(); }

    void clear() {
        arMarkRam.clear();
        capped = false;
    }
    void add_mark(const XRam& mark) { arMarkRam.push_back(mark); }
    // All marks of other, duplicates included.
    void add_ram_layer(const XRamLayer& other);
    // Room for that many marks in all, taken at once.
    void reserve(std::size_t marks);
    // The marks of other whose range this layer did not hold before the call.
    void merge_ramLayer(const XRamLayer& other);
    void remove_mark(qint32 category);  // the first mark of that category
    // Sorts by category; marks of one category keep their order.
    void adapt_layers_order();

    bool contains_mark(qint32 category) const { return mark_by_category(category) != nullptr; }
    bool contains_mark_line() const { return contains_mark(XRam::LINE); }
    bool contains_mark_paragraph() const { return contains_mark(XRam::PARAGRAPH); }
    XRam* mark_by_category(qint32 category);
    const XRam* mark_by_category(qint32 category) const;
    // Without a paragraph mark: an ERROR line and a shared invalid mark.
    const XRam& get_mark_paragraph() const;

    int index_mark_from_position(qint32 pos) const;
    XRam* mark_from_position(qint32 pos);
    const XRam* mark_from_position(qint32 pos) const;

    // The setters only set a flag; callers clear the old active mark first.
    XRam* active_mark();
    const XRam* active_mark() const;
    int active_mark_index() const;
    bool has_active_mark_index() const { return active_mark_index() >= 0; }
    void clear_active_mark();
    void set_active_mark_first();
    void set_active_mark_last();
    void set_active_mark_index(int index);
    // Moves the active flag one mark on or back; at either end the same mark stays active.
    void move_active_mark_index(bool backward);

    quint32 color_background() const;
    void set_color_background(quint32 color);

    quint32 id_layer() const { return id; }
    void set_id_layer(quint32 value) { id = value; }
    bool is_id_layer(quint32 value) const { return id == value; }
    bool is_enabled() const { return enabled; }
    void set_enabled(bool on) { enabled = on; }
    bool is_binary_file() const { return binaryFile; }
    void set_binary_file(bool on) { binaryFile = on; }

    QString toString() const;  // "id:$, size():$"
    void showInfo(unsigned indent, bool showText) const;
};

}  // namespace find
}  // namespace vek
