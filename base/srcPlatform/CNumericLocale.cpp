#include "CNumericLocale.h"

#include <clocale>
#include <locale.h>

namespace vek::platform {

namespace {
locale_t cLocale() {
    // Created once and kept for the life of the process; every thread may share it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
}  // namespace

CNumericLocale::CNumericLocale() {
    const locale_t c = cLocale();
    if (c != static_cast<locale_t>(nullptr)) previous = uselocale(c);
}

CNumericLocale::~CNumericLocale() {
    if (previous != nullptr) uselocale(static_cast<locale_t>(previous));
}

}  // namespace vek::platform
