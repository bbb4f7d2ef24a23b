// A program for the tests of detached starts: writes what it was started with into the file
// named by its first argument, as NUL-terminated fields "NAME=value": pid, sid (its session),
// ppid, cwd, fd0..fd2 (where its standard streams point), one "arg=" per further argument and
// one "env=" per environment entry. The record appears whole (written beside, then renamed).
// It also writes a line to standard output and one to standard error.
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace {

std::string link(const char* path) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path, buffer, sizeof buffer);
    return n < 0 ? std::string("?") : std::string(buffer, size_t(n));
}

void field(std::string& out, const std::string& name, const std::string& value) {
    out += name;
    out += '=';
    out += value;
    out += '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string record;
    field(record, "pid", std::to_string(::getpid()));
    field(record, "sid", std::to_string(::getsid(0)));
    field(record, "ppid", std::to_string(::getppid()));
    char cwd[PATH_MAX];
    field(record, "cwd", ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?");
    field(record, "fd0", link("/proc/self/fd/0"));
    field(record, "fd1", link("/proc/self/fd/1"));
    field(record, "fd2", link("/proc/self/fd/2"));
    for (int i = 2; i < argc; ++i) field(record, "arg", argv[i]);
    for (char** e = environ; *e != nullptr; ++e) field(record, "env", *e);

    const std::string target = argv[1];
    const std::string partial = target + ".part";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (f == nullptr) return 3;
    const bool written = std::fwrite(record.data(), 1, record.size(), f) == record.size();
    if (std::fclose(f) != 0 || !written) return 3;
    if (std::rename(partial.c_str(), target.c_str()) != 0) return 3;
    std::printf("recorder out\n");
    std::fflush(stdout);
    std::fprintf(stderr, "recorder err\n");
    return 0;
}
