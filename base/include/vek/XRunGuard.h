#pragma once
// Single-instance guard: finds out whether another process of the same user already runs
// under a key and, if not, claims the key. The claim is a lock on a file of the key in the
// user's runtime folder: only the same key conflicts, and the lock ends with its process
// however that ends.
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
    // True when this guard holds the key now.
    bool run_instance_of_program();

private:
    struct State;
    void release();

    State* state_;
};

}  // namespace vek
