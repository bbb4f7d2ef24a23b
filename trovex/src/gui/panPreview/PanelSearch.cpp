/*
 * Builds one search row and moves its state between the widgets, a content filter and a
 * configuration node. Call setup before anything that reads or changes the row, because those
 * methods use the child widgets it creates without testing them for null. After that the widgets
 * themselves hold the state: pattern and is_reg_ex read it, set_content_filter and from_node
 * overwrite it, and to_node stores the colour and the history but not the text being typed.
 */
#include "gui/panPreview/PanelSearch.h"

#include "gui/WindowBase.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/XContentFilter.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"

#include <QCursor>
#include <QLineEdit>

namespace trovex {

PanelSearch::PanelSearch() : vek::XPanel(Qt::Horizontal) {}

PanelSearch::~PanelSearch() = default;

QString PanelSearch::toString() const { return QStringLiteral("pan#%1").arg(panelNo); }

// Index 2 and all values outside 0 to 2 share the last case, which depends on the style: dark red
// on dark, cyan on light.
QColor PanelSearch::default_color(int index) {
    switch (index) {
    case 0: return QColor(Qt::green);
    case 1: return QColor(Qt::yellow);
    default: return vek::KernelGUI::isVekStyleDark() ? QColor(142, 0, 0, 255) : QColor(Qt::cyan);
    }
}

void PanelSearch::setup(int index) {
    setMargins(0, 5, 0, 5);
    // The number stays zero-based while the label counts from one, so index 0 gives "(1)" on
    // screen and "pan#0" in toString.
    panelNo = index;
    createLabel(vek::xt(QStringLiteral("Search")) + QStringLiteral("(%1)").arg(index + 1), false);

    comboPattern = createComboBox(QString());
    // Has to precede the lineEdit() call below: a combo box that is not editable has no line edit,
    // and the menu hook would be skipped.
    comboPattern->setEditable(true);
    // The history's entries that start with the typed text are listed under the field.
    comboPattern->set_suggestions(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    comboPattern->setSizePolicy(policy);
    // The field's own menu gains "Delete History".
    if (QLineEdit* edit = comboPattern->lineEdit()) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [this](const QPoint&) {
            // Built anew for each request, so the standard entries match the field's present
            // state. exec returns once the menu is closed, and only then is the menu released.
            vek::XMenu* menu = build_history_menu();
            menu->exec(QCursor::pos());
            menu->deleteLater();
        });
    }

    const QSize icon(16, 16);
    buttonRegEx = createButtonImageIcon(icon_path(QStringLiteral("brackets.svg")),
                                        vek::xt(QStringLiteral("Regular Expressions")), icon);
    buttonRegEx->setCheckable(true);
    buttonRegEx->setVisible(config.flagRegEx);

    colorLabel = createColorLabel(24);
    colorLabel->setCol(default_color(index));

    comboScope = create<vek::XTypedComboBox<unsigned int>>();
    comboScope->setToolTip(vek::xt(QStringLiteral("Scope")));
    // The ids must equal the numeric values of the filter's scope, since set_content_filter casts
    // that scope and selects by it.
    comboScope->add(0, vek::xt(QStringLiteral("File")));
    comboScope->add(1, vek::xt(QStringLiteral("Paragraph")));
    comboScope->add(2, vek::xt(QStringLiteral("Sentence")));

    labelHits = createLabel(QStringLiteral("0"), false);
    labelHits->setFixedWidth(100);
    labelHits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelHits->setAutoFillBackground(true);
    vek::XTools::setBackgroundColor(labelHits, vek::KernelGUI::isVekStyleDark()
                                                   ? QColor(QStringLiteral("#1d2125"))
                                                   : QColor(Qt::lightGray));

    buttonDelete = createButtonImageIcon(icon_path(QStringLiteral("delete.svg")), QString(), icon);
    buttonFind = createButtonImageIcon(icon_path(QStringLiteral("find.svg")), QString(), icon);
}

vek::XMenu* PanelSearch::build_history_menu() {
    auto* menu = new vek::XMenu(this);
    if (QLineEdit* edit = comboPattern->lineEdit()) {
        QMenu* standard = edit->createStandardContextMenu();
        for (QAction* a : standard->actions()) {
            // The standard menu owns its actions. Moving them to the new menu first keeps them
            // alive when the standard menu is deleted below.
            a->setParent(menu);
            menu->addAction(a);
        }
        delete standard;
    }
    menu->addSeparator();
    vek::XAction* clear =
        menu->createAction(QStringLiteral("Delete History"), false, false, true, 0);
    *clear += [this]() { comboPattern->clear(); };
    return menu;
}

// isHidden() reports only an explicit hide, whereas isVisible() would also be false while the
// window is not shown yet. The answer therefore holds before the first show too.
bool PanelSearch::is_reg_ex() const { return !buttonRegEx->isHidden() && buttonRegEx->isChecked(); }

QString PanelSearch::pattern() const { return comboPattern->currentText().trimmed(); }

void PanelSearch::set_content_filter(const vek::find::XContentFilter& filter) {
    comboPattern->setEditText(filter.pattern);
    comboScope->select(static_cast<unsigned int>(filter.scope));
    vek::logDebugF("PanelSearch::set_content_filter, filter '$'", filter.toString());
    // With the switch hidden by the configuration the check mark is still set, but is_reg_ex keeps
    // returning false.
    buttonRegEx->setChecked(filter.is_reg_ex());
}

void PanelSearch::add_pattern_history(const QString& text) {
    if (text.isEmpty()) return;
    comboPattern->add_to_history(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void PanelSearch::set_hits(qint64 count) { labelHits->setText(vek::format1000(count)); }

void PanelSearch::from_node(vek::XNode* node) {
    if (node == nullptr) VEK_NULL_FATAL("nPanSearch == NULL");
    if (node->hasAttribute(QStringLiteral("color"))) {
        // The low 32 bits are the colour; its stored alpha is ignored. A value that is no
        // number keeps the default.
        bool ok = false;
        // Read as decimal text: 4294901760 is 0xFFFF0000 and gives opaque red, and so does
        // 16711680 (0x00FF0000), because the alpha is replaced by 255.
        const quint64 stored =
            node->getString(QStringLiteral("color"), QString()).trimmed().toULongLong(&ok, 10);
        if (ok) {
            QColor c = QColor::fromRgb(static_cast<QRgb>(stored & 0xFFFFFFFFu));
            c.setAlpha(255);
            colorLabel->setCol(c);
        }
    }
    vek::XNode* history = node->getCreateNode(QStringLiteral("SearchHistory"), QString());
    // Clearing and refilling an editable combo box changes its text, so what the user typed is put
    // aside here and restored after the loop. The stored history replaces the list and is not
    // merged into it.
    const QString edit = comboPattern->currentText();
    comboPattern->clear();
    for (const QString& p : history->get_string_array(QStringLiteral("pattern")))
        comboPattern->addItem(p);
    comboPattern->setEditText(edit);
}

void PanelSearch::to_node(vek::XNode* node) {
    if (node == nullptr) VEK_NULL_FATAL("nPanSearch == NULL");
    // Written as one 0xAARRGGBB number, the layout from_node expects in the low 32 bits.
    node->setULong(QStringLiteral("color"), colorLabel->color().rgba());
    vek::XNode* history = node->getCreateNode(QStringLiteral("SearchHistory"), QString());
    QStringList items;
    for (const QString& p : comboPattern->items()) items << p;
    history->set_string_array(QStringLiteral("pattern"), items);
}

}  // namespace trovex
