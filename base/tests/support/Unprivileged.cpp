#include "Unprivileged.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vektest {

namespace {

std::string failed(const char* call) {
    return std::string("running as root, but ") + call + " failed (" + std::strerror(errno) +
           "): this process cannot act as an unprivileged user, so nothing is refused to it";
}

// A process left with the wrong ids would run every later test wrongly: it stops here.
void restoreOrDie(bool done, const char* call) {
    if (done) return;
    std::fprintf(stderr, "vektest::Unprivileged: %s failed (%s) while giving back root's ids\n",
                 call, std::strerror(errno));
    std::abort();
}

}  // namespace

Unprivileged::Unprivileged() {
    if (::geteuid() != 0) return;
    uid_t nobody = 65534;
    gid_t nogroup = 65534;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwnam_r("nobody", &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_uid != 0) {
        nobody = found->pw_uid;
        nogroup = found->pw_gid;
    }
    ::getresuid(&uid_[0], &uid_[1], &uid_[2]);
    ::getresgid(&gid_[0], &gid_[1], &gid_[2]);
    const int count = ::getgroups(0, nullptr);
    groups_.resize(count > 0 ? std::size_t(count) : 0);
    if (count > 0 && ::getgroups(count, groups_.data()) != count) {
        why_ = failed("getgroups");
        return;
    }
    dumpable_ = ::prctl(PR_GET_DUMPABLE);

    // Groups before the user: lowering the user gives up the right to change groups.
    if (::setgroups(0, nullptr) != 0) {
        why_ = failed("setgroups");
        return;
    }
    if (::setresgid(nogroup, nogroup, gid_t(-1)) != 0) {
        why_ = failed("setresgid");
        restoreOrDie(::setgroups(groups_.size(), groups_.data()) == 0, "setgroups");
        return;
    }
    // The saved id stays root's: the way back.
    if (::setresuid(nobody, nobody, uid_t(-1)) != 0) {
        why_ = failed("setresuid");
        restoreOrDie(::setresgid(gid_[0], gid_[1], gid_[2]) == 0, "setresgid");
        restoreOrDie(::setgroups(groups_.size(), groups_.data()) == 0, "setgroups");
        return;
    }
    lowered_ = true;
    // A change of ids makes the process undumpable, which gives its /proc entries to root:
    // the process could not read its own open descriptors while it is the other user.
    ::prctl(PR_SET_DUMPABLE, dumpable_);
}

void Unprivileged::end() {
    if (!lowered_) return;
    lowered_ = false;
    restoreOrDie(::setresuid(uid_[0], uid_[1], uid_[2]) == 0, "setresuid");
    restoreOrDie(::setresgid(gid_[0], gid_[1], gid_[2]) == 0, "setresgid");
    restoreOrDie(::setgroups(groups_.size(), groups_.data()) == 0, "setgroups");
    ::prctl(PR_SET_DUMPABLE, dumpable_);
}

bool letOthersIn(const QString& folder) {
    if (::geteuid() != 0) return true;
    const QString path = QFileInfo(folder).absoluteFilePath();
    const QByteArray encoded = QFile::encodeName(path);
    if (::chmod(encoded.constData(), 0755) != 0) {
        ADD_FAILURE() << "cannot open '" << path.toStdString()
                      << "' to others: " << std::strerror(errno);
        return false;
    }
    for (QFileInfo above(QFileInfo(path).path());; above = QFileInfo(above.path())) {
        struct stat st {};
        const QByteArray at = QFile::encodeName(above.absoluteFilePath());
        if (::stat(at.constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) {
            ADD_FAILURE() << "'" << at.constData()
                          << "' is closed to other users, so an unprivileged user cannot reach "
                             "the test's files below it: set TMPDIR to a folder others may pass";
            return false;
        }
        if (above.isRoot()) return true;
    }
}

}  // namespace vektest
