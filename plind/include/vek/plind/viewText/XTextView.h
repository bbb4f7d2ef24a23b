#pragma once
// The viewer for text files of any size: a string list view over a text view model, painted
// by the mark renderer. Wraps long lines to the viewport, resolves the byte under the mouse,
// keeps a byte-range selection made with the mouse and scrolls to marks. Positions are UTF-8
// byte offsets into the text; a selection's end is exclusive.
#include "vek/XContentFilter.h"
#include "vek/XEventListener.h"
#include "vek/XLineInfo.h"
#include "vek/XRam.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XStringListView.h"
#include "vek/plind/viewText/RendererText.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace vek {
namespace viewText {

class XTextViewModel;
class XTextViewModel_File;

// The active mark of a search layer: layer id and mark index.
struct VEK_PLIND_EXPORT XActiveMark {
    int layer = -1;
    int index = -1;
    bool isValid() const { return layer >= 0 && index >= 0; }
    QString toString() const;
};

struct VEK_PLIND_EXPORT SearchParameter {
    QString sSearch;
    find::XContentFilter::Scope scope = find::XContentFilter::File;
    QColor color;
    bool flag = false;
    QString toString() const;
};

class VEK_PLIND_EXPORT XTextView : public XStringListView, public BaseGuiString {
    Q_OBJECT
public:
    XTextView();
    ~XTextView() override;

    // False (logged) for an empty path, a missing file or one that cannot be indexed; the
    // previous model then stays. A file above the background limit is checked and mapped in
    // the call and indexed on the pool: the call answers true at once, its first page shows
    // as soon as the events run again (listenerFirstPage), the rows below follow when the
    // index is ready (listenerLoaded), and Escape until then returns to the previous model.
    // A file another view shows unchanged is not indexed again: the views share its index.
    bool loadFile(const QString& path, bool detectWrap);
    // An index (load or re-wrap) is being built on the pool.
    bool isLoading() const { return static_cast<bool>(build); }
    // Cancels and joins a running build; the previous model stays.
    void cancelLoading();
    void setBackgroundLimit(std::uint64_t bytes) { backgroundLimit = bytes; }
    // Leaves an empty generated model.
    void close_file();
    void setText(const QString& text, bool deleteOld);
    void set_string(const QString& text) override;
    // The text, at most 10,000,000 bytes.
    QString get_string() override;
    void setModelTextView(XTextViewModel* model, bool deleteOld);
    XTextViewModel* getTextViewModel();
    const XTextViewModel* getTextViewModel() const;
    // Re-wraps the rows to the viewport width (or unwraps).
    void reset_model();
    void setWrap(bool on);
    bool isWrap() const { return wrap; }
    void setFont(const QFont& font);
    void scrollToRow(int row) override;
    // The mark's row into view and, when the hit does not show whole from the line's start,
    // the hit a third into the view. Repeated when the view gets its size on screen.
    void scrollToRam(const find::XRam& mark);
    // The byte range of the rows at the top and bottom of the viewport; unchanged when either
    // has no row.
    void calc_mark_viewport(const XTextViewModel* textModel, find::XRam& mark) const;
    void on_update_mark_viewport();
    // The byte under the mouse and its character; -1 when none.
    int ram_pos_from_mouse(const XMouseEvent& e, QChar& ch);
    const XLineInfo& lineInfoFromRamPos(unsigned int pos) const;
    int count_lines() const;
    int count_real_lines() const;
    QString getText(unsigned int limit);
    QString getSelectedText(unsigned int n);
    bool hasSelectedText(unsigned int n) const;
    QString textFromMarkRam(const find::XRam& mark);
    void set_standard_selection_behaviour(int category);
    void set_selection_1_to_invalid();
    QColor selection_color() const { return selectionColor; }
    void set_selection_color(const QColor& colour) { selectionColor = colour; }
    void setMultiSelect(bool on) { multiSelect = on; }
    bool isMultiSelect() const { return multiSelect; }
    void setDirectSelectFind(bool on) { directSelectFind = on; }
    bool isDirectSelectFind() const { return directSelectFind; }
    XTextView* set_args(const QString& text, XGrowable growable, unsigned int fontSize,
                        bool standardSelection);
    void showInfo(unsigned int indent) const;

    RendererText renderer;
    XEventListener<std::function<void(const MouseOverMark&)>> listenerMouseOver;
    XEventListener<std::function<void(const find::XRam&)>> listenerViewport;
    XEventListener<std::function<void(const find::XRam&)>> listenerSelection;
    XEventListener<std::function<void(const XActiveMark&)>> listenerActiveMark;
    XEventListener<std::function<void(XTextView*)>> listenerFirstPage;
    XEventListener<std::function<void(XTextView*)>> listenerLoaded;
    XEventListener<std::function<void(XTextView*)>> listenerReset;
    XEventListener<std::function<void(const QString&)>> listenerRowText;
    // Progress of a background build: 0 to 100, -1 when it failed or was cancelled.
    XEventListener<std::function<void(int)>> listenerLoadProgress;

    // Files larger than this are indexed on the pool.
    static constexpr std::uint64_t BACKGROUND_LIMIT = 4u << 20;
    // Bytes of such a file indexed in the call for its first page.
    static constexpr std::uint64_t FIRST_PAGE_BYTES = 1u << 20;

    // The longest row in bytes without wrapping.
    static constexpr unsigned int ROW_BYTES_UNWRAPPED = 0x10000;
    // The copy actions and get_string decode at most this many bytes.
    static constexpr unsigned int TEXT_LIMIT = 10000000;

protected:
    int sizeHintForRow(int row) const override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    virtual void directSelFind(const QString&) {}
    void on_roll_over(const XMouseEvent& e);
    void on_mouse_press(const XMouseEvent& e);
    void on_mouse_drag(const XMouseEvent& e);
    void on_mouse_release(const XMouseEvent& e);
    void onMouseEnter(bool inside);
    void on_standard_context_menu();

private:
    struct Build;
    void installOwnModel(XTextViewModel* model);
    void finishLoad(XTextViewModel_File* fileModel, bool detectWrap);
    // Wrapping as the text asks, then listenerLoaded.
    void afterLoad(XTextViewModel_File* fileModel, bool detectWrap, bool scrollHome);
    void showFirstPage(const std::shared_ptr<Build>& job);
    // Back to the model shown before the first page of a build.
    void restorePrevious(Build& job);
    // Installs a model without touching a running build.
    void installModel(XTextViewModel* textModel, bool deleteOld);
    void startBuild(const std::shared_ptr<Build>& job);
    void finishBuild(const std::shared_ptr<Build>& job);
    void cancelBuild(bool notify);
    bool isLargeFileModel(const XTextViewModel* textModel) const;
    void selectTo(const XMouseEvent& e);
    void zoom(bool larger);
    void scrollToMark(const find::XRam& mark);
    // The row of a mark, shown with a few rows of text above and below it.
    void showContextOf(int row);

    bool wrap = false;
    bool pressed = false;
    find::XRam selection;
    int posPress = -1;
    bool multiSelect = false;
    bool directSelectFind = true;
    QColor selectionColor;
    bool wheelWithControl = false;
    XTextViewModel* ownModel = nullptr;  // made by the view, deleted with it
    std::uint64_t backgroundLimit = BACKGROUND_LIMIT;
    std::shared_ptr<Build> build;  // the running build, shared with its pool thread
    int buildPercent = 0;
    QTimer* rewrapTimer = nullptr;  // re-wraps a large file once resizing settles
    int shownCharWidth = 0;         // character width of the large file's shown index
    find::XRam pendingMark;         // scrolled to before the view's first paint on screen
    bool hasPendingMark = false;
};

}  // namespace viewText
}  // namespace vek
