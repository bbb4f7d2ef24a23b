/*
 * Keeps a deep copy of a program's argument list, so the strings outlive the array they came from.
 * Copying and assigning go through setArguments, which builds the new array before release frees
 * the old one; envp is copied as a bare pointer and is not freed here.
 */
#include "vek/plind/TraditionalArgs.h"

#include "vek/Logger.h"

#include <QString>

#include <cstring>

namespace vek {

namespace {

char* duplicate(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

TraditionalArgs::TraditionalArgs(const TraditionalArgs& other)
    : envp(other.envp), valid(other.valid) {
    // setArguments calls release on this new object, so argv must already start as null.
    setArguments(other.argc, other.argv);
}

TraditionalArgs& TraditionalArgs::operator=(const TraditionalArgs& other) {
    if (this == &other) return *this;
    setArguments(other.argc, other.argv);
    envp = other.envp;
    valid = other.valid;
    return *this;
}

TraditionalArgs::~TraditionalArgs() { release(); }

void TraditionalArgs::release() {
    if (argv != nullptr) {
        for (int i = 0; i < argc; ++i) delete[] argv[i];
        delete[] argv;
    }
    argv = nullptr;
    argc = 0;
}

void TraditionalArgs::setArguments(int count, const char* const* arguments) {
    char** copy = nullptr;
    if (arguments != nullptr && count > 0) {
        copy = new char*[std::size_t(count) + 1];
        for (int i = 0; i < count; ++i) copy[i] = duplicate(arguments[i]);
        // The closing null follows the C convention for argv: a count of 2 allocates three slots,
        // and argv[2] is null.
        copy[count] = nullptr;
    }
    // Freed only after copying, so the source may be this object's own argv.
    release();
    argv = copy;
    argc = copy != nullptr ? count : 0;
}

void TraditionalArgs::show() const {
    Logger::printToCout(QStringLiteral("TraditionalArgs, valid:%1, argc:%2")
                            .arg(valid ? QStringLiteral("true") : QStringLiteral("false"))
                            .arg(argc));
    for (int i = 0; i < argc && argv != nullptr; ++i)
        Logger::printToCout(
            QStringLiteral("    [%1]: '%2'").arg(i).arg(QString::fromUtf8(argv[i])));
}

}  // namespace vek
