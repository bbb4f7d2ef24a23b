#pragma once
// Recording programs first on PATH stand in for the programs the code under test starts by
// name (the file managers), so no test reaches a real one. They are started detached: what
// they received is read from their record.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vektest {

class ProgramRecorder {
public:
    // Puts the recorders' folder first on PATH, or alone on it (none of the system's programs);
    // the destructor gives PATH back.
    explicit ProgramRecorder(bool alone = false);
    ~ProgramRecorder();
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;

    // Waits (with the event loop running) until count starts are recorded; false when they
    // never were.
    bool waitFor(int count);
    // One entry a start: the program's name, then each argument in angle brackets
    // ("nemo:<a>").
    QStringList starts() const;
    // Writes a recording program of that name into the folder.
    void addProgram(const QString& name);
    // Removes it again.
    void removeProgram(const QString& name);

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

}  // namespace vektest
