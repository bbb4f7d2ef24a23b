// The creation operations of vek::XPanel: build a framework widget, add it, return it typed.
#include "vek/ExitHandling.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XButton95.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XListBox.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XRadioButton.h"
#include "vek/plind/XSlider.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTextEdit.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XWidget2D.h"

#include <QBoxLayout>
#include <QFont>
#include <QIcon>

namespace vek {

namespace {
// Goes into each report made by checkComponent, together with a line number that the caller passes
// as a plain literal.
const char* const kCreateSource = "plind/include/vek/plind/inline/XPanel_create_inline";

// Built at first use: no toolkit object may exist before the application object.
const QFont& boldFont() {
    // A function-local static is initialised once, even when several threads arrive together, and
    // later calls return the same font object.
    static const QFont font = [] {
        QFont f;
        f.setWeight(75);
        return f;
    }();
    return font;
}

// Hands back the very pointer it got, in its own type, so it can be nested inside add. An empty
// tool tip leaves the widget as it is.
template <class W>
W* withToolTip(W* widget, const QString& toolTip) {
    if (!toolTip.isEmpty()) widget->setToolTip(toolTip);
    return widget;
}

// Used by the operations that add their widget through add_widget instead of add. The line
// argument only travels on into the report.
void checkComponent(const QWidget* component, int line) {
    if (component == nullptr) {
        nullPointerHandling(kCreateSource, line, QStringLiteral("component == NULL"));
    }
}
}  // namespace

// The second argument of add is the growable flag: false here, true in createButtonGrowable, which
// is otherwise the same.
XButton* XPanel::createButton(const QString& text, const QString& toolTip) {
    return add(withToolTip(new XButton(text, QString()), toolTip), false);
}

XButton* XPanel::createButton(const QIcon& icon, const QString& text, const QString&) {
    auto* button = new XButton(QString(), QString());
    button->setIcon(icon);
    // With an empty text the button shows the icon alone.
    if (!text.isEmpty()) button->setText(text);
    return add(button, false);
}

XButton* XPanel::createButtonGrowable(const QString& text, const QString& toolTip) {
    return add(withToolTip(new XButton(text, QString()), toolTip), true);
}

// The icon beside the text is fixed at 16 by 16 pixels; a free size is offered by
// createButtonImageIcon, which takes no text.
XButton* XPanel::createButtonIcon(const QString& text, const QString& imageFile,
                                  const QString& toolTip) {
    auto* button = withToolTip(new XButton(text, QString()), toolTip);
    button->setImageIcon(imageFile, QSize(16, 16));
    return add(button, false);
}

XButton* XPanel::createButtonImageIcon(const QString& imageFile, const QString& toolTip,
                                       const QSize& size) {
    auto* button = new XButton(QString(), QString());
    button->setImageIcon(imageFile, size);
    return add(withToolTip(button, toolTip), false);
}

XButton95* XPanel::createButtonImageIcon595(const QString& imageFile, const QString& toolTip,
                                            const QSize& size) {
    auto* button = new XButton95();
    // A checkable button keeps its pressed state after a click until it is clicked again, unlike
    // the XButton made by createButtonImageIcon.
    button->setCheckable(true);
    button->setImageIcon(imageFile, size);
    return add(withToolTip(button, toolTip), false);
}

XCheckBox* XPanel::createCheckBox(const QString& text, bool checked, const QString& toolTip) {
    auto* box = new XCheckBox(text, QString());
    // Set before the caller gets the pointer, so a slot that the caller connects later does not
    // see this first change.
    box->setChecked(checked);
    return add(withToolTip(box, toolTip), false);
}

XRadioButton* XPanel::createRadioButton(const QString& text, bool nameByText,
                                        const QString& toolTip) {
    auto* radio = new XRadioButton(text, QString());
    // Qt makes radio buttons with the same parent exclusive by default. Switching that off means
    // that checking one leaves its neighbours alone, and any grouping is up to the caller.
    radio->setAutoExclusive(false);
    // The object name lets callers find the button again by its text; two buttons with the same
    // text then share one name.
    if (nameByText) radio->setObjectName(text);
    return add(withToolTip(radio, toolTip), false);
}

XComboBox* XPanel::createComboBox(const QString& toolTip) {
    return add(withToolTip(new XComboBox(), toolTip), false);
}

XListBox* XPanel::createListBox(const QString& toolTip) {
    return add(withToolTip(new XListBox(), toolTip), false);
}

XLabel* XPanel::createLabel(const QString& text, bool bold) {
    auto* label = new XLabel(text, QString());
    // Without bold the label keeps its own font. With it, the whole font is replaced by
    // boldFont(), not only the weight.
    if (bold) label->setFont(boldFont());
    return add(label, false);
}

XLabel* XPanel::createLabelBold(const QString& text) { return createLabel(text, true); }

XLabel* XPanel::createLabelGrowable(const QString& text, bool bold) {
    auto* label = new XLabel(text, QString());
    if (bold) label->setFont(boldFont());
    return add(label, true);
}

// Here the label joins the panel while still empty and gets its picture afterwards, so the
// returned pointer is already a member of the panel.
XLabel* XPanel::createLabelPixmap(const QString& imageFile, const QSize& size) {
    XLabel* label = add(new XLabel(QString(), QString()), false);
    label->setPixMap(imageFile, size);
    return label;
}

XLineEdit* XPanel::createLineEdit(const QString& text, bool growable) {
    return add(new XLineEdit(text, QString()), growable);
}

// Puts label and edit into a new horizontal sub-panel of this panel and returns the edit, not the
// row. Neither row, label nor edit is growable.
XLineEdit* XPanel::createLabelLineEdit(const QString& label, unsigned int labelWidth,
                                       const QString& text, bool readOnly) {
    XPanel* row = createPanelHorizontal(false);
    // Only a minimum: rows created with the same labelWidth line up their edits as long as no
    // label needs more room than that.
    row->createLabel(label, false)->setMinimumWidth(static_cast<int>(labelWidth));
    XLineEdit* edit = row->createLineEdit(text, false);
    if (readOnly) edit->setReadOnly(true);
    return edit;
}

XTextEdit* XPanel::createTextEdit(const QString& text) {
    return add(new XTextEdit(text, QString()), false);
}

XTabWidget* XPanel::createTabWidget() { return add(new XTabWidget(), false); }

XProgressBar* XPanel::createProgressBar(int minimum, int maximum, int value,
                                        Qt::Orientation orientation) {
    return add(new XProgressBar(minimum, maximum, value, orientation), false);
}

XSlider* XPanel::createSliderHorizontal(int minimum, int maximum, int value) {
    // Built without arguments; set_args then supplies orientation, range and value together.
    // createSliderVertical does the same job in single steps.
    auto* slider = new XSlider();
    checkComponent(slider, 31);
    slider->set_args(Qt::Horizontal, minimum, maximum, value);
    add_widget(slider);
    return slider;
}

XSlider* XPanel::createSliderVertical(int minimum, int maximum, int value) {
    auto* slider = new XSlider(Qt::Vertical);
    // Both limits go in before the value, so that the value is set against the final range and not
    // against the slider's initial one.
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
    slider->setValue(value, true);
    return add(slider, false);
}

// The spacer is an ordinary label without text, so the caller can still size or colour it through
// the returned pointer, as the overload with a colour does.
XLabel* XPanel::createSpacer() {
    auto* label = new XLabel(QString(), QString());
    checkComponent(label, 31);
    label->set_args(QString(), true, false);
    add_widget(label);
    return label;
}

XLabel* XPanel::createSpacer(const QColor& colour) {
    XLabel* label = createSpacer();
    XTools::setBackgroundColor(label, colour);
    return label;
}

// Equal minimum and maximum pin the height: 10 gives a range of 10 to 10, so the layout can
// neither stretch nor squeeze it. The width stays free. No pointer is returned, so the height is
// settled by this call.
void XPanel::create_fix_height_spacer(int height) {
    auto* label = new XLabel(QString(), QString());
    label->setMinimumHeight(height);
    label->setMaximumHeight(height);
    add(label, false);
}

// The counterpart for the width, with the height left free.
void XPanel::create_fix_length_spacer(int width) {
    auto* label = new XLabel(QString(), QString());
    label->setMinimumWidth(width);
    label->setMaximumWidth(width);
    add(label, false);
}

XColorLabel* XPanel::createColorLabel(unsigned int width) {
    auto* label = new XColorLabel();
    checkComponent(label, 20);
    add_widget(label);
    // add_widget takes no growable flag, so the growth policy is set in a separate step once the
    // label is in the panel.
    setGrowablePolicy(label);
    // Zero means that the label keeps its own width.
    if (width != 0) label->setWidth(width);
    return label;
}

// Returns this panel and not the line, so that further create calls can be chained onto it. Only
// the thickness is limited: a vertical line of thickness 2 is at most 2 pixels wide, and its
// length is left to the layout.
XPanel* XPanel::createLine(bool vertical, unsigned int thickness, const QColor& colour) {
    auto* label = new XLabel(QString(), QString());
    if (vertical) {
        label->setMaximumWidth(static_cast<int>(thickness));
    } else {
        label->setMaximumHeight(static_cast<int>(thickness));
    }
    XTools::setBackgroundColor(label, colour);
    add(label, false);
    return this;
}

// Works like createLine with vertical false, but takes one of Qt's predefined colours and sets it
// through the label's own setBackground.
XPanel* XPanel::createLineHorizontal(unsigned int height, Qt::GlobalColor colour) {
    auto* label = new XLabel(QString(), QString());
    label->setMaximumHeight(static_cast<int>(height));
    label->setBackground(colour);
    add(label, false);
    return this;
}

XPanel* XPanel::createLineVertical(unsigned int width, Qt::GlobalColor colour) {
    auto* label = new XLabel(QString(), QString());
    label->setMaximumWidth(static_cast<int>(width));
    label->setBackground(colour);
    add(label, false);
    return this;
}

// The result is the new child panel, so widgets created on it land in the child and not in this
// panel.
XPanel* XPanel::createPanelHorizontal(bool growable) {
    return add(new XPanel(Qt::Horizontal), growable);
}

XPanel* XPanel::createPanelVertical(bool growable) {
    return add(new XPanel(Qt::Vertical), growable);
}

XPanel* XPanel::createPanelFlow(bool growable) {
    auto* panel = new XPanel();
    // The layout is chosen before the panel is added and before a caller can put widgets into it.
    panel->set_flow_layout();
    return add(panel, growable);
}

// Takes over the orientation of this panel. The zero margins keep the nesting from adding a border
// of its own.
XPanel* XPanel::createPanelSub() {
    auto* panel = new XPanel(isVertical() ? Qt::Vertical : Qt::Horizontal);
    panel->setMargins(0, 0, 0, 0);
    return add(panel, false);
}

XPanelTypeEditors* XPanel::createPanelTypeEditors(bool vertical, bool growable,
                                                  const QMargins& margins) {
    auto* editors = new XPanelTypeEditors(vertical);
    // QMARGINS_INVALID stands for "keep the editors' own margins". Zero margins are a real value
    // and are applied.
    if (margins != QMARGINS_INVALID) editors->setMargins(margins);
    return add(editors, growable);
}

XPanelTypeEditors* XPanel::createPanelTypeEditorsHorz(const QMargins& margins) {
    return createPanelTypeEditors(false, false, margins);
}

XPanelTypeEditors* XPanel::createPanelTypeEditorsVert(const QMargins& margins) {
    return createPanelTypeEditors(true, false, margins);
}

// Either widget may be null and is then skipped. If only second is given, it becomes the first
// pane.
XSplitter* XPanel::createSplitter(bool horizontal, QWidget* first, QWidget* second, bool growable) {
    XSplitter* splitter = add(new XSplitter(horizontal), growable);
    if (first != nullptr) splitter->addWidget(first);
    if (second != nullptr) splitter->addWidget(second);
    return splitter;
}

// Added as growable whatever the argument is, so the browser can take up spare room.
XBrowser* XPanel::createBrowser(bool) { return add(new XBrowser(), true); }

XWidget2D* XPanel::createWidget2D() { return add(new XWidget2D(), false); }

XButton* XPanel::create_dummy_layout_component(const QString& text, bool growable) {
    XButton* button = createButton(text, QString());
    // createButton has added the button as not growable, so the policy is changed afterwards.
    if (growable) setGrowablePolicy(button);
    return button;
}

}  // namespace vek
