#pragma once
// The history editor of a search combo box: reorders, edits and deletes its remembered
// entries on a copy handed back only after OK.
#include "gui/dia/ListEditorDialog.h"

#include <QString>

#include <vector>

namespace trovex {

class ListModelHistory;

class DiaHistory : public ListEditorDialog {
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
    void edit_item();

private:
    void edit_selected() override { edit_item(); }
    void delete_selected() override;
    void delete_everything() override;
};

}  // namespace trovex
