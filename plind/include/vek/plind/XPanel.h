#pragma once
// The layout container through which windows, dialogs, previews and editors are built: a
// frame with one layout, creation operations that build a framework widget, add it and return
// it typed, changed listeners, debug frames and hierarchy walks.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/plind/AbstractWidgetContainer.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QIcon;
class QLayout;
class QPaintEvent;

namespace vek {

class XBrowser;
class XButton;
class XButton95;
class XCheckBox;
class XColorLabel;
class XComboBox;
class XLabel;
class XLineEdit;
class XListBox;
class XMainPanel;
class XPanelTypeEditors;
class XProgressBar;
class XRadioButton;
class XSlider;
class XSplitter;
class XTabWidget;
class XTextEdit;
class XWidget2D;

// The toolkit base comes first: the meta-object code needs the QObject base in front.
class VEK_PLIND_EXPORT XPanel : public QFrame,
                                public AbstractWidgetContainer,
                                public XEventPropagation<XPanel> {
    Q_OBJECT
public:
    // Installs the layout when it is not null; a panel without layout gets one later.
    explicit XPanel(QLayout* layout);
    XPanel();
    // A vertical box layout for Qt::Vertical, a horizontal one for every other value.
    explicit XPanel(Qt::Orientation orientation);
    explicit XPanel(bool vertical);
    ~XPanel() override;

    // All four -1: the margins stay as they are.
    static const QMargins QMARGINS_INVALID;

    // ---- adding, inserting, removing (each change fires listenerChanged) ----
    // Puts the widget at the end of the layout and makes the panel its parent; returns it.
    // A widget already in the panel is logged and left where it is.
    template <class T>
    T* add(T* widget, bool growable);
    // Builds the widget from the arguments, adds it and returns it.
    template <class T, class... Args>
    T* create(Args&&... args);
    // The first child widget of class T with that object name (direct children only unless
    // recursive); with mustExist a missing one ends the process.
    template <class T>
    T* xFind(const QString& name, Qt::FindChildOption option, bool mustExist) const;
    // At the index of a box layout; other layouts append. Null for a null widget.
    QWidget* insertAt(QWidget* widget, unsigned int index);
    // The widget leaves the layout and stays a child of the panel unless deleted.
    void removeAt(int index, bool deleteWidget);
    void removeLast(bool deleteWidget);
    void removeAll(bool deleteWidget);
    template <class T>
    void remove(T* widget, bool deleteWidget);
    // The new widget takes the old one's place; the old one is handed to the caller without
    // parent. Returns the new widget.
    QWidget* replace(QWidget* oldWidget, QWidget* newWidget, bool growable);
    // Removes a trailing spacer item of a box layout; fires nothing.
    void removeSpacerLast();
    void exchangeIndices(int index1, int index2);
    void exchangeIndicesLast2();

    // ---- queries ----
    // Number of layout items; 0 without layout.
    int countChildren() const;
    // The widget of a layout item; null for an item without widget, an index out of range or
    // a panel without layout (the last two logged).
    QWidget* widgetAt(int index) const;
    QWidget* widgetLast() const;
    int indexOfWidget(QWidget* widget) const;
    // True when an item of the layout holds exactly this widget.
    bool containsWidget(QWidget* widget) const;
    bool containsName(const QString& name) const;
    // A widget below the panel has the object name: direct children only unless recursive.
    bool hasChild(const QString& name, bool recursive) const;
    bool isVertical() const;
    bool isHorizontal() const;
    // The panels among the layout's widgets, in layout order.
    std::vector<XPanel*> subPanels() const;
    XPanel* parentPanel() const;
    // The nearest content panel, this panel first, then up the parent chain.
    XMainPanel* getContentPanel();
    const XMainPanel* getContentPanel() const;

    // The panel's name is its object name.
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    bool hasName() const { return !objectName().isEmpty(); }
    bool isObjectName(const QString& name) const { return objectName() == name; }
    QColor background();
    // Width and summed height of the widgets of a vertical box layout.
    QSize sizeOfVerticalContents();
    // Fixes the panel's size to sizeOfVerticalContents().
    void adaptMinimumMaximumSize();

    // ---- layout setters ----
    // Builds the box layout of a panel constructed without one.
    void set_args(Qt::Orientation orientation, XGrowable growable, const QMargins& margins,
                  int spacing);
    // Replace the layout; its widgets stay children but leave the layout.
    void set_vertical_layout();
    void set_horizontal_layout();
    void set_flow_layout();
    void set_orientation(Qt::Orientation orientation);
    XPanel* setMargins(int left, int top, int right, int bottom);
    XPanel* setMargins(const QMargins& margins);
    XPanel* setSpacing(int spacing);
    XPanel* setGrowable();
    void re_Layout(bool recursive);

    // ---- appearance ----
    XPanel* setBackground(const QColor& colour);
    void set_transparent();
    // Not in the dark style.
    void setSunken();
    // Hover and pressed colours on the panel's buttons (one level of sub-panels with
    // recursive); nothing in the dark style.
    void setRollOverStyle(const QColor& first, const QColor& second, bool recursive);
    void set_col_flash(const QColor& colour) { colFlash = colour; }
    QColor get_col_flash() const { return colFlash; }
    void flash_alert(unsigned int milliseconds);
    // The colour at once, the standard background after the time.
    void flickerBackround(const QColor& colour, unsigned long long milliseconds);
    bool updateInGuiThread();

    // ---- creation operations: build, add, return ----
    XButton* createButton(const QString& text, const QString& toolTip);
    // The third argument is not used.
    XButton* createButton(const QIcon& icon, const QString& text, const QString& unused);
    XButton* createButtonGrowable(const QString& text, const QString& toolTip);
    XButton* createButtonIcon(const QString& text, const QString& imageFile,
                              const QString& toolTip);
    XButton* createButtonImageIcon(const QString& imageFile, const QString& toolTip,
                                   const QSize& size);
    XButton95* createButtonImageIcon595(const QString& imageFile, const QString& toolTip,
                                        const QSize& size);
    XCheckBox* createCheckBox(const QString& text, bool checked, const QString& toolTip);
    XRadioButton* createRadioButton(const QString& text, bool nameByText, const QString& toolTip);
    XComboBox* createComboBox(const QString& toolTip);
    XListBox* createListBox(const QString& toolTip);
    XLabel* createLabel(const QString& text, bool bold);
    XLabel* createLabelBold(const QString& text);
    XLabel* createLabelGrowable(const QString& text, bool bold);
    XLabel* createLabelPixmap(const QString& imageFile, const QSize& size);
    XLineEdit* createLineEdit(const QString& text, bool growable);
    XLineEdit* createLabelLineEdit(const QString& label, unsigned int labelWidth,
                                   const QString& text, bool readOnly);
    XTextEdit* createTextEdit(const QString& text);
    XTabWidget* createTabWidget();
    XProgressBar* createProgressBar(int minimum, int maximum, int value,
                                    Qt::Orientation orientation);
    XSlider* createSliderHorizontal(int minimum, int maximum, int value);
    XSlider* createSliderVertical(int minimum, int maximum, int value);
    XLabel* createSpacer();
    XLabel* createSpacer(const QColor& colour);
    void create_fix_height_spacer(int height);
    void create_fix_length_spacer(int width);
    XColorLabel* createColorLabel(unsigned int width);
    // The lines return this panel.
    XPanel* createLine(bool vertical, unsigned int thickness, const QColor& colour);
    XPanel* createLineHorizontal(unsigned int height, Qt::GlobalColor colour);
    XPanel* createLineVertical(unsigned int width, Qt::GlobalColor colour);
    XPanel* createPanelHorizontal(bool growable);
    XPanel* createPanelVertical(bool growable);
    XPanel* createPanelFlow(bool growable);
    // Same orientation as this panel's box layout (horizontal for any other), margins 0.
    XPanel* createPanelSub();
    XPanelTypeEditors* createPanelTypeEditors(bool vertical, bool growable,
                                              const QMargins& margins);
    XPanelTypeEditors* createPanelTypeEditorsHorz(const QMargins& margins);
    XPanelTypeEditors* createPanelTypeEditorsVert(const QMargins& margins);
    XSplitter* createSplitter(bool horizontal, QWidget* first, QWidget* second, bool growable);
    // The argument is not used.
    XBrowser* createBrowser(bool unused);
    XWidget2D* createWidget2D();
    XButton* create_dummy_layout_component(const QString& text, bool growable);

    // ---- debug frames, walks and printed forms ----
    virtual QString type_as_string() const { return QStringLiteral("XPanel"); }
    virtual void showPanels(unsigned int indent, bool recursive) const;
    // Visits the sub-panels depth-first with their depth; a callback returning true ends the
    // loop of the panel that holds the visited one.
    virtual void walkPanelHierarchy(unsigned int depth,
                                    std::function<bool(XPanel*, unsigned int)> fn,
                                    unsigned int maxDepth);
    // Visits every widget of the layout with the depth (depth-first through panels and
    // splitters); a callback returning true ends this panel's loop. Callbacks get null for
    // items without widget.
    virtual void walkWidgetHierarchy(unsigned int depth,
                                     std::function<bool(QWidget*, unsigned int)> fn,
                                     unsigned int maxDepth);
    // "XPanel@name,{@name}, children:2"
    QString toString() const override;
    bool containsPointGlobal(const QPoint& globalPosition) const;
    QRect rectGlobal() const;
    void showContentPanel(unsigned int indent, bool recursive) const;
    void dump_component_tree(unsigned int indent) const;

    // Fired after every change of the contents.
    XEventListener<std::function<void()>> listenerChanged;

    // Paint a debug frame around every panel, in this colour and width.
    static XAtomic<bool> atomicFlagDrawDebugRect;
    static QColor colFrameDebug;
    static unsigned int widthFrameDebug;
    // The content panel's debug click flickers a panel in this colour.
    static QColor colFlickerDebug;

protected:
    QWidget* add_widget(QWidget* widget) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QLayout* lay = nullptr;

private:
    void replaceLayout(QLayout* layout);

    QColor colFlash;
};

}  // namespace vek

#include "vek/plind/inline/XPanel_inline.h"
#include "vek/plind/inline/XPanel_create_inline.h"
