#pragma once

namespace vek {
class XButton;
class XPanel;
}  // namespace vek

namespace trovex {

// The closing row of the program's dialogs: "OK" and "Cancel" with their icons, then a spacer.
struct OkCancelRow {
    vek::XButton* ok = nullptr;
    vek::XButton* cancel = nullptr;
};

// Adds the row at the end of the panel; the texts are translated unless told otherwise.
OkCancelRow create_ok_cancel_row(vek::XPanel* panel, bool translated = true);

}  // namespace trovex
