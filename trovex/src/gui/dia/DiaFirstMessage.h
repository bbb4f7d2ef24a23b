#pragma once
// The hint shown at start-up until the user turns it off: a page of first-use hints in the
// chosen language, the language buttons, and OK (this run) or OK + save (stored, not shown
// again).
#include "vek/plind/XDialog.h"

#include <QString>

#include <cstdint>
#include <utility>

namespace vek {
class XBrowser;
template <typename T>
class XButtonGroupTyped;
}  // namespace vek

namespace trovex {

class DiaFirstMessage : public vek::XDialog {
public:
    enum DaLang : int { ENGLISH = 0, GERMAN = 1, RUSSIAN = 2 };
    enum RESULT : std::int32_t { CANCEL = 0, OK = 1, OK_SAVE = 2 };

    DiaFirstMessage();
    ~DiaFirstMessage() override;

    // The language code ("en", "de", "ru") and the result; ("", CANCEL) unless accepted.
    static std::pair<QString, RESULT> show();

    void setup();
    void select_lang(DaLang id);
    static QString page(DaLang id);

    DaLang lang = ENGLISH;
    RESULT result = CANCEL;
    vek::XBrowser* browser = nullptr;
    vek::XButtonGroupTyped<DaLang>* groupLang = nullptr;
};

}  // namespace trovex
