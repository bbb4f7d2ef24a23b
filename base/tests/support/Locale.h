#pragma once
// A decimal-comma locale for tests that prove number texts ignore the user's locale.

namespace vektest {

// Switches LC_ALL to German (decimal comma). When the system has no such locale compiled, one
// is compiled with localedef into a private folder (LOCPATH) for this process. Returns false
// when neither works; the caller then skips with a message.
bool setDecimalCommaLocale();

// Back to the C locale.
void resetLocale();

}  // namespace vektest
