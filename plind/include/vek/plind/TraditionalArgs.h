#pragma once
// A command line as a record (argument count, owned argument vector, environment) for the
// short runtime entry; a derived class says how its vector is filled.
#include "vek/plind/PlindExport.h"

namespace vek {

class VEK_PLIND_EXPORT TraditionalArgs {
public:
    static constexpr int MAX_LINE_LEN = 4096;

    TraditionalArgs() = default;
    // Copies duplicate the argument vector: each record frees only its own.
    TraditionalArgs(const TraditionalArgs& other);
    TraditionalArgs& operator=(const TraditionalArgs& other);
    virtual ~TraditionalArgs();

    // Fills the record's arguments; false when it could not.
    virtual bool prepare() = 0;

    bool isValid() const { return valid; }
    void setValid(bool on) { valid = on; }

    // The record on standard output: a header line and one line per argument.
    void show() const;

    int argc = 0;
    char** argv = nullptr;  // owned: argc strings and the vector
    char** envp = nullptr;  // not owned

protected:
    // Takes a copy of the given arguments into the owned vector (null-terminated).
    void setArguments(int count, const char* const* arguments);

private:
    void release();

    bool valid = true;
};

}  // namespace vek
