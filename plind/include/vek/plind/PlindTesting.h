#pragma once
// The start-up runner's class. Here: finding, loading or rebuilding the configuration file
// and writing the settings back.
#include "vek/plind/PlindExport.h"

#include <QString>

#include <functional>

namespace vek {

class Vekron;
class XNode;

class VEK_PLIND_EXPORT PlindTesting {
public:
    using ActionsMapper = std::function<void(XNode*)>;

    // The writable data folder, made when missing; failing that the process ends.
    static QString getAppPath();
    // <data folder>/<application>-config.xml
    static QString getAppConfigPath();
    // Reads the file or rebuilds it from the defaults. A damaged file is first copied aside as
    // <file>.damaged-<UTC stamp>; null when that copy fails or the path is no regular file.
    // The second argument is not read.
    static Vekron* getCreateNodeConfig(const QString& path, const QString& unused = QString());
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
