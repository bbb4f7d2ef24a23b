// Labels, buttons and combo boxes.
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include <QFontMetrics>

#include <algorithm>

namespace vek {

// Returns the width in pixels of the widest text as a label would show it, including the left and
// right margins. The start value of 10 is also the minimum, so an empty list gives 10.
unsigned int XTools::getLongestXLabel(const std::vector<QString>& texts) {
    int longest = 10;
    for (const QString& text : texts) {
        // A real label is built for each text, because font and margins are taken from the widget
        // itself. This needs a running QApplication and the GUI thread.
        XLabel label(text, QString());
        const QMargins m = label.contentsMargins();
        const int w = m.left() + label.fontMetrics().horizontalAdvance(text) + m.right();
        longest = std::max(longest, w);
    }
    return static_cast<unsigned int>(longest);
}

void XTools::setXButtonsStyle(XPanel* panel, bool recursive, const QColor& c1, const QColor& c2,
                              const QColor& c3, const QColor& c4) {
    if (panel == nullptr)
        nullPointerHandling("XTools", __LINE__, QStringLiteral("panButtons == NULL"));
    const QColor hover(Qt::green);
    const QColor hoverChecked(253, 106, 2);
    const QColor pressed(Qt::yellow);
    const QColor checked(Qt::red);
    for (int i = 0; i < panel->countChildren(); ++i) {
        QWidget* child = panel->widgetAt(i);
        // The kind is decided at run time. A child that is none of the three kinds is left alone,
        // and so is a null pointer, since dynamic_cast then gives null.
        if (auto* button = dynamic_cast<XButton*>(child)) {
            setXButton_Style(button, hover, hoverChecked, pressed, checked);
        } else if (auto* combo = dynamic_cast<XComboBox*>(child)) {
            setXComboBox_Style(combo, hover, hoverChecked, pressed, checked);
        } else if (auto* sub = dynamic_cast<XPanel*>(child)) {
            // Without the flag, nested panels keep their look. Only XPanel children are entered,
            // so buttons inside another kind of container are not reached.
            if (recursive) setXButtonsStyle(sub, recursive, c1, c2, c3, c4);
        }
    }
}

void XTools::flash_combobox_editable(QComboBox* comboBox, unsigned int) {
    constexpr unsigned int kFlashMs = 600;
    if (comboBox == nullptr) {
        logErrorF("XTools::flash_combobox_editable, comboBox == nullptr");
        return;
    }
    // lineEdit() returns null for a combo box that is not editable, so this test has to come
    // before the flash at the end.
    if (!comboBox->isEditable()) {
        logErrorF("XTools::flash_combobox_editable, !comboBox->isEditable()");
        return;
    }
    // An XComboBox with its own edit field lets that field do the flashing. Without one, control
    // falls through to the general way below.
    if (auto* xcombo = dynamic_cast<XComboBox*>(comboBox)) {
        if (XLineEdit* edit = xcombo->getXLineEdit()) {
            edit->flash_error_input(kFlashMs);
            return;
        }
    }
    // The two colours are chosen as a pair, so that the flash fits the dark or the light style.
    const bool dark = KernelGUI::isVekStyleDark();
    flash_widget(comboBox->lineEdit(), dark ? QColor(Qt::darkRed) : QColor(Qt::red),
                 dark ? QColor(QStringLiteral("#1d2125")) : QColor(Qt::white), kFlashMs);
}

}  // namespace vek
