#pragma once
// Pool work reports texts to labels of a window that may close meanwhile.
#include <QString>

namespace vek {
class XLabel;
}

namespace trovex {

// Sets the label's text in the GUI thread, from any thread; nothing once the label is gone.
void postLabelText(vek::XLabel* label, const QString& text);

}  // namespace trovex
