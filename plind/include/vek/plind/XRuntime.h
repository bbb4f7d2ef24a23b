#pragma once
// The entry through which every GUI program starts: prepares the configuration file and the
// toolkit's attributes before the application object exists, initialises runtime and
// library, answers a help request and runs the main method through the start-up runner.
#include "vek/plind/PlindExport.h"

#include "vek/Abstract_VEK_Program.h"

#include <QColor>
#include <QString>

#include <functional>

namespace vek {

class LogMessage;
class TraditionalArgs;

// The program object of GUI programs: initialises base and plind, shows help in a box (or on
// the console with CONSOLEONLY).
class VEK_PLIND_EXPORT XProgramGUI : public Abstract_VEK_Program {
public:
    bool init(int argc, char** argv, char** envp) override;
    int mainMethod(int argc, char** argv, char** envp) override = 0;
    void showProgramHelp(int argc, char** argv, char** envp, const char* text) override;

protected:
    XProgramGUI() = default;
    ~XProgramGUI() override;
};

class VEK_PLIND_EXPORT XRuntime : public XProgramGUI {
public:
    // Paints a log message in a pop-up of the log window; true when it did.
    using LogMessageVisualisation = std::function<bool(const LogMessage*, QColor, QColor)>;

    // The program's entry: configuration, attributes, initialisation, help (20) or the main
    // method's result. help may be null (the default usage text).
    static int runStandard(int argc, char** argv, char** envp, const char* organisation,
                           const char* mainMethodName, const char* help);
    // For a prepared argument record: no configuration and no scale factor are prepared.
    static int runStandard(const TraditionalArgs& args, const char* organisation,
                           const char* mainMethodName, const char* help);
    // Test mode forced (VEKTESTING), main method "dummy".
    static int runStandardTest(int argc, char** argv, char** envp, const char* organisation,
                               const char* help);
    static int runStandardTest(const TraditionalArgs& args, const char* organisation,
                               const char* help);

    // The one runtime object; later calls keep the first organisation name.
    static XRuntime& getInstance(const char* organisation);

    bool init(int argc, char** argv, char** envp, const char* mainMethodName);
    int mainMethod(int argc, char** argv, char** envp) override;

    static void set_log_Message_Visualisation(LogMessageVisualisation painter);
    static LogMessageVisualisation get_log_Message_Visualisation();
    static bool has_extra_Message_Visualisation();

private:
    explicit XRuntime(const char* organisation);
    ~XRuntime() override;
    using XProgramGUI::init;

    // <data location>/<organisation>/<application>/<application>-config.xml; the folder is
    // made (failing that the process ends).
    static QString get_config_path(const char* organisation);
    // The usage text shown for "--help" without a program text.
    static QByteArray defaultUsageText(const QString& mainMethodName);
    static int runPrepared(int argc, char** argv, char** envp, const char* organisation,
                           const char* mainMethodName, const char* help);
};

}  // namespace vek
