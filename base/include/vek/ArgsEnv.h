#pragma once
// Owned copies of a program's arguments and environment, and the replacement of the running
// process by a start of a program with them.
#include "vek/BaseExport.h"

class QString;

namespace vek {

class CommandLine;
struct XRecord;

class VEK_BASE_EXPORT ArgsEnv {
public:
    ArgsEnv() = default;
    ArgsEnv(const ArgsEnv& other);
    ArgsEnv(ArgsEnv&& other) noexcept;
    ArgsEnv& operator=(const ArgsEnv& other);
    ArgsEnv& operator=(ArgsEnv&& other) noexcept;
    virtual ~ArgsEnv();

    // Copies argc entries of argv and the entries of envp up to its null entry (a null envp
    // gives an environment with only the null entry). A null argument ends the process.
    void fromMain(int argc, char** argv, char** envp);
    // Arguments program, command, then "--key" and its value (when not empty) per key; with
    // withEnvironment also the system environment. Entries are UTF-8, cut at 32767 bytes.
    void fromCommandLine(const CommandLine& line, bool withEnvironment);
    // The environment: "key=value" per attribute in the record's key order; the arguments stay.
    void fromRecord(const XRecord& record);

    // Replaces the running process by argv[0] (an absolute path, a path from the current
    // folder, or a name looked up on PATH) with these arguments and this environment. Returns
    // only when that fails, after printing what went wrong.
    void restartProgram();
    // The same with the given executable in place of argv[0]; argv[0] is passed unchanged.
    void restartProgram(const QString& executable);
    void startProgram();

    void show(unsigned int indent) const;
    void showArgsOnly(unsigned int indent) const;
    void showCout() const;

    int getArgc() const { return argc; }
    char** getArgv() const { return argv; }
    char** getEnvp() const { return envp; }

private:
    void clearArguments();
    void clearEnvironment();

    int argc = 0;
    char** argv = nullptr;  // argc entries and a null entry
    char** envp = nullptr;  // "NAME=value" entries and a null entry
};

}  // namespace vek
