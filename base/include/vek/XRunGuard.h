#pragma once
// Single-instance guard: finds out whether another process of the same user already runs
// under a key and, if not, claims the key. The claim is a lock on a file of the key in the
// user's runtime folder: only the same key conflicts, and the lock ends with its process
// however that ends. A guard that cannot lock lets its program run.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT XRunGuard {
public:
    explicit XRunGuard(const QString& key);
    ~XRunGuard();
    XRunGuard(const XRunGuard&) = delete;
    XRunGuard& operator=(const XRunGuard&) = delete;

    // True when some other guard holds the key; false on the guard that holds it.
    bool is_another_instance_running();
    // False only when another guard holds the key. True when this guard holds it now, and
    // when no lock can be made (no runtime folder of the user's, a lock file that cannot be
    // made): the guard is then off, said in one WARNING, and the program runs unguarded.
    bool run_instance_of_program();

private:
    struct State;
    void release();

    State* state_;
};

}  // namespace vek
