/*
 * Holds an owned copy of a program's arguments and environment as null-terminated C arrays, and
 * can replace the running process using them. The content comes from main's parameters, a parsed
 * command line or a record, and is copied entry by entry to the heap. argc bounds the arguments,
 * while the environment ends at its null entry. A null array means "not set", which differs from
 * an array without entries. Arguments must be filled in before restartProgram(), which otherwise
 * only prints diagnostics.
 */
#include "vek/ArgsEnv.h"

#include "vek/CommandLine.h"
#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/XRecord.h"
#include "vek/inline/Logger_inline.h"

#include "PlatformPrivate.h"
#include "TextCut.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vek {

namespace {

// Longest entry in bytes, without its terminating zero.
constexpr int MAX_ENTRY = 32767;

char* copyEntry(const char* text) {
    if (text == nullptr) nullPointerHandling("tools/misc/ArgsEnv", 40, QStringLiteral("p == NULL"));
    const std::size_t n = std::strlen(text);
    char* entry = new char[n + 1];
    std::memcpy(entry, text, n + 1);
    return entry;
}

// The UTF-8 of text, cut to MAX_ENTRY bytes; a cut never splits a character.
char* newEntry(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > MAX_ENTRY)
        bytes.truncate(int(textcut::utf8Boundary(bytes.constData(), MAX_ENTRY)));
    char* entry = new char[std::size_t(bytes.size()) + 1];
    std::memcpy(entry, bytes.constData(), std::size_t(bytes.size()) + 1);
    return entry;
}

// A null-terminated array of n + 1 entries filled from the list.
char** newArray(const std::vector<char*>& entries) {
    // Copies the pointers, not the strings, so ownership of the entries passes from the list to
    // the array.
    char** array = new char*[entries.size() + 1];
    for (std::size_t i = 0; i < entries.size(); ++i) array[i] = entries[i];
    array[entries.size()] = nullptr;
    return array;
}

// Counts up to the null entry; a null array counts as 0.
int countEntries(char** array) {
    int n = 0;
    while (array != nullptr && array[n] != nullptr) ++n;
    return n;
}

char** copyArguments(int argc, char** argv) {
    // Null stays null, so arguments that were not set remain so. With an array given, its first
    // argc entries must not be null, as copyEntry() reports each null one.
    if (argv == nullptr) return nullptr;
    std::vector<char*> entries;
    entries.reserve(std::size_t(argc));
    for (int i = 0; i < argc; ++i) entries.push_back(copyEntry(argv[i]));
    return newArray(entries);
}

// Unlike copyArguments(), a null source gives an array holding just the terminator. The copy
// constructor and copy assignment therefore test envp first, to keep "not set" as it is.
char** copyEnvironment(char** envp) {
    std::vector<char*> entries;
    for (int i = 0; envp != nullptr && envp[i] != nullptr; ++i)
        entries.push_back(copyEntry(envp[i]));
    return newArray(entries);
}

QString text(const char* entry) { return QString::fromUtf8(entry); }

}  // namespace

ArgsEnv::ArgsEnv(const ArgsEnv& other) {
    if (other.argv != nullptr) {
        argc = other.argc;
        argv = copyArguments(other.argc, other.argv);
    }
    if (other.envp != nullptr) envp = copyEnvironment(other.envp);
}

// Takes over the arrays and empties the source, whose destructor then has nothing to free.
ArgsEnv::ArgsEnv(ArgsEnv&& other) noexcept : argc(other.argc), argv(other.argv), envp(other.envp) {
    other.argc = 0;
    other.argv = nullptr;
    other.envp = nullptr;
}

ArgsEnv& ArgsEnv::operator=(const ArgsEnv& other) {
    // Without this test, clearing would free the very arrays that are about to be copied.
    if (this == &other) return *this;
    clearArguments();
    clearEnvironment();
    if (other.argv != nullptr) {
        argc = other.argc;
        argv = copyArguments(other.argc, other.argv);
    }
    if (other.envp != nullptr) envp = copyEnvironment(other.envp);
    return *this;
}

ArgsEnv& ArgsEnv::operator=(ArgsEnv&& other) noexcept {
    if (this == &other) return *this;
    clearArguments();
    clearEnvironment();
    argc = other.argc;
    argv = other.argv;
    envp = other.envp;
    other.argc = 0;
    other.argv = nullptr;
    other.envp = nullptr;
    return *this;
}

ArgsEnv::~ArgsEnv() {
    clearArguments();
    clearEnvironment();
}

void ArgsEnv::clearArguments() {
    // argc is the bound here, so it must match the entries in argv and may be reset only after the
    // loop.
    for (int i = 0; argv != nullptr && i < argc; ++i) delete[] argv[i];
    delete[] argv;
    argv = nullptr;
    argc = 0;
}

void ArgsEnv::clearEnvironment() {
    // The entries go first, because the walk needs the array and its null entry.
    for (int i = 0; envp != nullptr && envp[i] != nullptr; ++i) delete[] envp[i];
    delete[] envp;
    envp = nullptr;
}

void ArgsEnv::fromMain(int count, char** arguments, char** environment) {
    if (count > 0 && arguments == nullptr) {
        nullPointerHandling("tools/misc/ArgsEnv", 105, QStringLiteral("p == NULL"));
    }
    // Built first: the sources may be this object's own arrays.
    const int n = count > 0 ? count : 0;
    char** newArgv = copyArguments(n, arguments);
    // With no arguments and a null source, argv still becomes an array, so the object counts as
    // set but empty.
    if (newArgv == nullptr) newArgv = newArray({});
    char** newEnvp = copyEnvironment(environment);
    clearArguments();
    clearEnvironment();
    argc = n;
    argv = newArgv;
    envp = newEnvp;
}

void ArgsEnv::fromCommandLine(const CommandLine& line, bool withEnvironment) {
    const std::vector<CommandLineItem> items = line.getItems();
    // Two for program and command, then one per key and one more per value that is not empty.
    // Items in=a.txt and force without value give 2 + 2 + 1 = 5. The sum becomes argc and must
    // equal the number of entries pushed below.
    int count = 2;
    for (const CommandLineItem& item : items) count += item.value.isEmpty() ? 1 : 2;
    logTestF("--------------------cc:$", count + 1);

    std::vector<char*> entries;
    entries.reserve(std::size_t(count));
    entries.push_back(newEntry(line.getProgram()));
    entries.push_back(newEntry(line.getCommand()));
    for (const CommandLineItem& item : items) {
        // The keys are held without their dashes, so these are put back.
        entries.push_back(newEntry(QStringLiteral("--") + item.key));
        if (!item.value.isEmpty()) entries.push_back(newEntry(item.value));
    }
    clearArguments();
    argc = count;
    argv = newArray(entries);
    logTestF("======================= argc:$", argc);

    // Without the flag, an environment set earlier stays in place.
    if (withEnvironment) {
        std::vector<char*> variables;
        const QStringList names = QProcessEnvironment::systemEnvironment().keys();
        for (const QString& name : names) {
            variables.push_back(newEntry(name + QLatin1Char('=') + getEnv(name)));
        }
        clearEnvironment();
        envp = newArray(variables);
    }
}

// Replaces the environment only and leaves the arguments alone. Key HOME with value /x becomes the
// entry HOME=/x.
void ArgsEnv::fromRecord(const XRecord& record) {
    std::vector<char*> variables;
    for (const QString& key : record.keys()) {
        variables.push_back(newEntry(key + QLatin1Char('=') + record.getString(key, QString())));
    }
    clearEnvironment();
    envp = newArray(variables);
}

// Finds the executable from argv[0]: a bare "tool" is searched in PATH, "bin/tool" is made
// absolute against the current directory, and an absolute path is used as it is. A bare name that
// is not found is passed on unchanged. argv[0] itself is not altered.
void ArgsEnv::restartProgram() {
    QString program = argv != nullptr && argc > 0 ? QFile::decodeName(argv[0]) : QString();
    if (!program.isEmpty()) {
        if (!program.contains(QLatin1Char('/'))) {
            // execve does no PATH lookup.
            const QString found = QStandardPaths::findExecutable(program);
            if (!found.isEmpty()) program = found;
        } else if (QFileInfo(program).isRelative()) {
            program = QFileInfo(program).absoluteFilePath();
        }
    }
    restartProgram(program);
}

void ArgsEnv::restartProgram(const QString& executable) {
    int result = -1;
    // Reported when there are no arguments or no path, since replaceProcess() is not called then.
    int errorNumber = EINVAL;
    if (argv != nullptr && argc > 0 && !executable.isEmpty()) {
        const QByteArray path = QFile::encodeName(executable);
        result = platform::replaceProcess(path.constData(), argv, envp, errorNumber);
    }
    std::printf("ArgsEnv::restartProgram, result of execv:%d\n", result);
    std::printf("ArgsEnv::restartProgram, errno:%d\n", errorNumber);
    if (argv != nullptr && argc > 0) std::printf(">>>%s<<<\n", argv[0]);
    if (argv != nullptr && argc > 1) std::printf(">>>%s<<<\n", argv[1]);
    std::printf("%s\n", argc >= 3 ? "what ?" : "ok");
    std::fflush(stdout);
    // The prints above may change errno, so the saved number is put back right before perror()
    // reads it.
    errno = errorNumber;
    std::perror("mist");
}

void ArgsEnv::startProgram() { logDebugF("ArgsEnv::startProgram"); }

void ArgsEnv::show(unsigned int indent) const {
    logDebugF(indent, "ArgsEnv::showInfo");
    if (argv != nullptr) {
        logDebugF(indent + 4, "argc:$", argc);
        for (int i = 0; i < argc; ++i) logDebugF(indent + 8, "argv[$] '$'", i, text(argv[i]));
    }
    if (envp != nullptr) {
        logDebugF(indent + 4, "env variables:$", countEntries(envp));
        for (int i = 0; envp[i] != nullptr; ++i)
            logDebugF(indent + 8, "env[$] '$'", i, text(envp[i]));
    }
    // An array without entries is not reported as empty here; both pointers must be null.
    if (argv == nullptr && envp == nullptr) logDebugF(indent + 4, "ArgsEnv is *EMPTY*");
}

void ArgsEnv::showArgsOnly(unsigned int indent) const {
    if (argv == nullptr) {
        logDebugF(indent, "ArgsEnv - no args");
        return;
    }
    logDebugF(indent, "argc:$", argc);
    for (int i = 0; i < argc; ++i) logDebugF(indent + 4, "argv[$] '$'", i, text(argv[i]));
}

// Writes with printf instead of the logger, and flushes so the text is out when the call returns.
void ArgsEnv::showCout() const {
    if (argv != nullptr) {
        std::printf("argc:%d\n", argc);
        for (int i = 0; i < argc; ++i) std::printf("    argv[%d] '%s'\n", i, argv[i]);
    }
    if (envp != nullptr) {
        std::printf("env variables:%d\n", countEntries(envp));
        for (int i = 0; envp[i] != nullptr; ++i) std::printf("    env[%d] '%s'\n", i, envp[i]);
    }
    if (argv == nullptr && envp == nullptr) std::printf("ArgsEnv is *EMPTY*\n");
    std::fflush(stdout);
}

}  // namespace vek
