#pragma once
// One search row of the text tab: pattern field with its history, regular-expression switch,
// the colour of the row's mark layer, scope, hit count and the empty and search buttons. The
// row only holds and shows state; the text tab wires its buttons and runs the searches.
#include "vek/plind/XPanel.h"

#include <QColor>
#include <QString>

namespace vek {
class XButton;
class XColorLabel;
class XComboBox;
class XLabel;
class XMenu;
class XNode;
template <typename T>
class XTypedComboBox;
namespace find {
class XContentFilter;
}
}  // namespace vek

namespace trovex {

class PanelSearch : public vek::XPanel {
public:
    PanelSearch();
    ~PanelSearch() override;

    void setup(int index);
    void set_content_filter(const vek::find::XContentFilter& filter);
    void add_pattern_history(const QString& text);
    void set_hits(qint64 count);
    void from_node(vek::XNode* node);
    void to_node(vek::XNode* node);
    QString toString() const override;

    // The colour a row starts with.
    static QColor default_color(int index);
    // True when searches of the row use regular expressions: the switch is shown and checked.
    bool is_reg_ex() const;
    QString pattern() const;
    // The pattern field's menu: its own entries, a separator and "Delete History" (built, not
    // run; the caller runs or deletes it).
    vek::XMenu* build_history_menu();

    vek::XComboBox* comboPattern = nullptr;
    vek::XButton* buttonRegEx = nullptr;
    vek::XLabel* labelHits = nullptr;
    vek::XColorLabel* colorLabel = nullptr;
    vek::XButton* buttonDelete = nullptr;
    vek::XButton* buttonFind = nullptr;
    vek::XTypedComboBox<unsigned int>* comboScope = nullptr;
    int panelNo = 0;
};

}  // namespace trovex
