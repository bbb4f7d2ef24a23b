#pragma once
// Edits one bookmark: its title; the folder path is shown but cannot be changed.
#include "gui/config/Bookmarks.h"

#include "vek/plind/XDialog.h"

namespace vek {
class XLineEdit;
}

namespace trovex {

class DiaBookmark : public vek::XDialog {
public:
    explicit DiaBookmark(QWidget* parent);
    ~DiaBookmark() override;

    // Once, before the dialog runs.
    void setup(const Bookmark& bookmark);
    Bookmark get_bookmark() const { return {title, path}; }

    QString title;
    QString path;

    vek::XLineEdit* editName = nullptr;
    vek::XLineEdit* editPath = nullptr;
};

}  // namespace trovex
