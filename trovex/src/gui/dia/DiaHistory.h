#pragma once
// The history editor of a search combo box: reorders, edits and deletes its remembered
// entries on a copy handed back only after OK.
#include "vek/plind/XDialog.h"

#include <QString>

#include <vector>

namespace vek {
class XButton;
class XListView;
}  // namespace vek

namespace trovex {

class ListModelHistory;

class DiaHistory : public vek::XDialog {
public:
    struct Result {
        std::vector<QString> list;
        bool accepted = false;
    };

    explicit DiaHistory(QWidget* parent = nullptr);
    ~DiaHistory() override;

    // The window is not used: the dialog has no parent.
    static Result edit(QWidget* window, const std::vector<QString>& list);

    void setup(const std::vector<QString>& list);
    ListModelHistory* model() const;
    void on_move_up();
    void on_move_down();
    void edit_item();

    vek::XListView* listView = nullptr;
    vek::XButton* btUp = nullptr;
    vek::XButton* btDown = nullptr;
    vek::XButton* btEdit = nullptr;
    vek::XButton* btDelete = nullptr;
    vek::XButton* btDeleteAll = nullptr;
    vek::XButton* btOk = nullptr;
    vek::XButton* btCancel = nullptr;
};

}  // namespace trovex
