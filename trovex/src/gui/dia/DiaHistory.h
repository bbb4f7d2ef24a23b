#pragma once
// The history editor of a search combo box: reorders, edits and deletes its remembered
// entries on a copy handed back only after OK.
#include "vek/plind/XDialog.h"

#include <QString>

#include <vector>

namespace trovex {

class DiaHistory : public vek::XDialog {
public:
    struct Result {
        std::vector<QString> list;
        bool accepted = false;
    };

    explicit DiaHistory(QWidget* parent = nullptr);
    ~DiaHistory() override;

    static Result edit(QWidget* window, const std::vector<QString>& list);
};

}  // namespace trovex
