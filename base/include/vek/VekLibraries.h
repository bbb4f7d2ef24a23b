#pragma once
#include "vek/BaseExport.h"

namespace vek {

// Registry of the libraries that write log lines: the high half of a log message's flag word
// holds the id, the log shows the name. The libraries add their rows while they load, the
// program adds its own at the start of main; names are frozen (padded to one width) at the
// first lookup.
class VEK_BASE_EXPORT VekLibraries {
public:
    // Adds or replaces a row; a null name stops the process, a name over 128 bytes is refused.
    static void addLib(unsigned int id, const char* libName);

    // The padded name of the id, or "UN-KN:<id>" for an id that was not registered before the
    // first lookup. The text stays valid for the life of the process (the unknown-id text only
    // until the calling thread's next miss).
    static const char* libNameByIdent(unsigned int id);

    struct Table;  // id -> name

private:
    static Table libraries;
    static Table paddedNames;
};

}  // namespace vek
