#pragma once
// A part of a test run as an unprivileged user: what the permissions of a file refuse is then
// refused when the tests run as root too.
#include <QString>

#include <string>
#include <vector>

#include <sys/types.h>

namespace vektest {

// While it lives, a process that runs as root acts as the user "nobody": its real and
// effective user and group ids are lowered and its supplementary groups dropped; the saved
// user id stays root, so the end (or end()) gives everything back. The C library changes the
// ids of every thread of the process, so reads on the pool or any other thread are refused as
// well, and threads started meanwhile inherit the ids.
// Files the test made before as root stay root's (a mode of 0 shuts them); the folders above
// them must let others pass (letOthersIn). Keep the scope to the part that must be refused:
// the user may not write the test's HOME nor the pictures' folder, which are root's.
// A process that is not root is unprivileged already and keeps its ids.
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged() { end(); }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False when the process is root but cannot lower its ids; why() then says so, for a skip.
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    // Back to the ids of before (once; the destructor does it too).
    void end();

private:
    bool lowered_ = false;
    uid_t uid_[3] = {};  // real, effective, saved
    gid_t gid_[3] = {};
    std::vector<gid_t> groups_;
    int dumpable_ = 1;
    std::string why_;
};

// Lets every user list and pass a folder a test made for itself (mode 0755). False, with a
// failure of the calling test that names it, when a folder above it is closed to others.
bool letOthersIn(const QString& folder);

}  // namespace vektest
