#pragma once
// One outside program to run: its command line, extra environment variables and a work
// folder. Starts it as a new process or replaces the running program with it.
#include "vek/BaseExport.h"
#include "vek/CommandLine.h"
#include "vek/XRecord.h"

#include <QString>

namespace vek {

class XProcess;

class VEK_BASE_EXPORT XProgramStraight {
public:
    XProgramStraight();
    XProgramStraight(const XProgramStraight& other);
    XProgramStraight(XProgramStraight&& other) noexcept;
    XProgramStraight& operator=(const XProgramStraight& other);
    XProgramStraight& operator=(XProgramStraight&& other) noexcept;
    virtual ~XProgramStraight();

    void setCmd(const CommandLine& line) { cmd = line; }
    CommandLine getCmd() const { return cmd; }
    void setRecEnv(const XRecord& record) { recEnv = record; }
    XRecord getRecEnv() const { return recEnv; }
    void setWorkPath(const QString& path) { workPath = path; }
    QString getWorkPath() const { return workPath; }
    bool hasValidWorkPath() const;

    // Starts the program with the arguments command, "--key", value ... and the system
    // environment plus the record, in the work folder when it is valid. Returns the process
    // in any case: one that ran deletes itself after its end (keep a QPointer to it); one that
    // never started stays with the caller.
    XProcess* startProgram();
    // Replaces the running program with this one and only the record's variables; returns
    // false when that fails.
    bool reStartProgram();
    void show(unsigned int indent) const;

private:
    CommandLine cmd;
    XRecord recEnv;
    QString workPath;
};

}  // namespace vek
