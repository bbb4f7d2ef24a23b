#pragma once
// The start-up runner: builds the GUI kernel, finds, loads or rebuilds the configuration
// file, sets up the logger, runs the main method or a named context, writes the settings back
// and restarts when asked.
#include "vek/plind/PlindExport.h"

#include "vek/VekTestFramework.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vek {

class KernelGUI;
class Vekron;
class XNode;

class VEK_PLIND_EXPORT PlindTesting : public VekTestFramework {
public:
    using ActionsMapper = std::function<void(XNode*)>;

    explicit PlindTesting(KernelGUI& kernel);
    ~PlindTesting() override;

    // The process-level runner: builds the GUI kernel, runs the main method (in test mode the
    // context the command names) and restarts the program when the run asked for it.
    static int mainTest(int argc, char** argv, char** envp, bool askConfigInfo,
                        const QStringList& headerLines);
    // The GUI runner on a built kernel.
    static int mainTest(KernelGUI& kernel, bool askConfigInfo, const QStringList& headerLines);
    // The console runner (CONSOLEONLY); the flag and the lines are not read.
    static int mainTestConsole(KernelGUI& kernel, bool flag, const QStringList& headerLines);
    // Appenders and mask from the node "Logger" (console and all levels without one), the
    // header lines, and the log window's node.
    static void setupLogger(PlindTesting& framework, XNode* nodeLogger,
                            const QStringList& headerLines);

    // The writable data folder, made when missing; failing that the process ends.
    static QString getAppPath();
    // <data folder>/<application>-config.xml
    static QString getAppConfigPath();
    // Reads the file or rebuilds it from the defaults. A damaged file is first copied aside as
    // <file>.damaged-<UTC stamp>; null when that copy fails or the path is no regular file.
    // The second argument is not read.
    static Vekron* getCreateNodeConfig(const QString& path, const QString& unused = QString());
    // A damaged file that a read replaced by the defaults, and the copy of its bytes.
    struct DamagedConfig {
        QString file;
        QString copy;
    };
    // The damaged files replaced since the last call, each handed out once: the start tells
    // the user of them.
    static std::vector<DamagedConfig> takeDamagedConfigs();
    // The default tree, owned by the caller.
    static Vekron* createDefaultConfig();
    static void setActionsMapperGlobal(ActionsMapper mapper);
    // Every later read rebuilds the file.
    static void setAlwaysDefaultConfig();
    // Writes the debug, layout and style switches into the file; false (ERROR) when it could
    // not be written.
    static bool saveConfig();

    // The default filler of "ActionsGlobal": one "Action" per global hot key.
    static void defaultActionsMapperGlobal(XNode* node);

private:
    static ActionsMapper actionsMapperGlobal;
    static bool flagAlwaysDefaultConfig;
};

}  // namespace vek
