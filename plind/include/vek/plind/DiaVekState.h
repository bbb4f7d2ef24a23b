#pragma once
// The run-state dialog shown after a main method or a test context returned: program,
// command, parameters, the collected log and error lines with the exit code, Copy and OK.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDialog.h"

#include <QStringList>

namespace vek {

struct StartTestParameter;

class VEK_PLIND_EXPORT DiaVekState : public XDialog {
public:
    DiaVekState();
    ~DiaVekState() override;

    QString vekType() const override { return QStringLiteral("DiaVekState"); }

    // Builds the content.
    void setInfos(const StartTestParameter& params, const QStringList& logLines,
                  const QStringList& errorLines, int exitCode);

protected:
    // Puts the report (program, command, parameters, log and error lines) on the clipboard.
    void copyToClipboard(const StartTestParameter& params, const QStringList& logLines,
                         const QStringList& errorLines, int exitCode);

private:
    static QString reportText(const StartTestParameter& params, const QStringList& logLines,
                              const QStringList& errorLines, int exitCode);
};

}  // namespace vek
