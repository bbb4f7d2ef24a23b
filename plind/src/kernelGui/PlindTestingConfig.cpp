// The configuration file: found, read, rebuilt from its defaults, written back.
#include "vek/plind/PlindTesting.h"

#include "DataFolder.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/Logger.h"
#include "vek/VekVersion.h"
#include "vek/XCalendarUTC.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XTools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace vek {

// Fills the ActionsGlobal node whenever the defaults are built; a replacement counts only if it is
// set before createDefaultConfig() runs.
PlindTesting::ActionsMapper PlindTesting::actionsMapperGlobal =
    &PlindTesting::defaultActionsMapperGlobal;
bool PlindTesting::flagAlwaysDefaultConfig = false;

namespace {

// PlindTesting::mainTest writes the same three keys as literals, so a renamed key has to change
// there too.
const QString keyDebugEvent = QStringLiteral("VEKDEBUG_EVENT");
const QString keyDrawLayout = QStringLiteral("VEKDEBUG_DRAW_LAYOUT");
const QString keyStyle = QStringLiteral("VEKSTYLE");

QString nowUtc() {
    XCalendarUTC now;
    now.fromNow();
    return now.toString();
}

void printStars() { Logger::printToCout(QString(40, QLatin1Char('*'))); }

// Keeps the bytes of a damaged file next to it, never over an earlier copy; false when no
// copy could be made.
bool copyAside(const QString& path, QString& copy) {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The names tried are PATH.damaged-STAMP, then PATH.damaged-STAMP-1, -2 and so on, so two
    // copies within one second get different names.
    const QString base = path + QStringLiteral(".damaged-") + stamp;
    copy = base;
    // exists() follows links and is false for a dangling one; isSymLink() catches that case, so
    // such a name counts as taken.
    for (int n = 1; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n) {
        copy = base + QLatin1Char('-') + QString::number(n);
    }
    return QFile::copy(path, copy);
}

// The reads run before the window that tells of them exists.
std::vector<PlindTesting::DamagedConfig>& damagedConfigs() {
    // A static inside the function is built at its first use, so the list is ready however early a
    // read comes.
    static std::vector<PlindTesting::DamagedConfig> replaced;
    return replaced;
}

}  // namespace

QString PlindTesting::getAppPath() {
    // Qt builds this location from the organization and application names, so both have to be set
    // before the call or another folder results.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    requireDataFolder(path, xprintF("PlindTesting::getAppPath, '$'", path), SaidOn::StandardOutput);
    return path;
}

QString PlindTesting::getAppConfigPath() {
    // An application_name() of "demo" gives demo-config.xml in the data folder; each call runs the
    // folder check of getAppPath() again.
    return getAppPath() + QLatin1Char('/') + application_name() + QStringLiteral("-config.xml");
}

void PlindTesting::setActionsMapperGlobal(ActionsMapper mapper) {
    actionsMapperGlobal = std::move(mapper);
}

// From this call on an existing regular file is still parsed, but its values are dropped and the
// defaults written over it.
void PlindTesting::setAlwaysDefaultConfig() { flagAlwaysDefaultConfig = true; }

// These shortcuts enter a configuration only when it is built from the defaults. A file that is
// read back keeps its own, so a new row shows up only in new or rebuilt files.
void PlindTesting::defaultActionsMapperGlobal(XNode* node) {
    static const char* const rows[][2] = {{"vek.tools.log.clear", "Ctrl+Alt+C"},
                                          {"vek.tools.log.console", "Ctrl+K"},
                                          {"vek.tools.log.line.debug", "Ctrl+D"},
                                          {"vek.tools.log.line.info", "Ctrl+I"},
                                          {"vek.tools.log.window.pause", "Ctrl+Space"},
                                          {"vek.tools.log.window.toggle", "Ctrl+L"},
                                          {"vek.tools.stats", "Ctrl+P"},
                                          {"vek.win.about", "Alt+A"},
                                          {"vek.win.close", "Esc"},
                                          {"vek.win.debug", "Ctrl+Shift+D"},
                                          {"vek.win.fullScreen.toggle", "Ctrl+Shift+F"},
                                          {"vek.win.help", "F1"},
                                          {"vek.win.panel.drawLines", "Ctrl+Alt+P"}};
    for (const auto& row : rows) {
        XNode* action = node->createNode(QStringLiteral("Action"), QString::fromLatin1(row[0]));
        if (action != nullptr)
            action->setString(QStringLiteral("keySequence"), QString::fromLatin1(row[1]));
    }
}

// Builds the tree in memory for the caller, who owns it; writing it to disk is left to
// getCreateNodeConfig(). The root gets strConfigName, the name a later read compares to tell a
// current file from an old one.
Vekron* PlindTesting::createDefaultConfig() {
    if (!actionsMapperGlobal) {
        nullPointerHandling(__FILE__, __LINE__,
                            QStringLiteral("PlindTesting::actionsMapperGlobal == NULL"));
    }
    auto* root = new Vekron;
    root->setName(Vekron::strConfigName);
    root->setVersionNumber(VekVersion::getVersionNumber());
    root->setInt(QStringLiteral("fontScale"), 100);

    const QString appName = application_name();
    XNode* app = root->createNode(appName, QString());
    if (app == nullptr) {
        // No element name to store the application under: the defaults stay without it.
        logErrorF("PlindTesting::createDefaultConfig, application name '$' is no node type",
                  appName);
        return root;
    }
    XNode* mono = app->createNode(QStringLiteral("MonoFontEverywhere"), QString());
    mono->setString(QStringLiteral("monoFont"), QStringLiteral("widget Code Pro"));
    mono->setString(QStringLiteral("size"), QStringLiteral("10"));
    mono->setBool(QStringLiteral("antialias"), true);
    mono->setBool(QStringLiteral("enabled"), false);

    XNode* logger = app->createNode(QStringLiteral("Logger"), QString());
    // 8190 is binary 1111111111110, the mask the runner also falls back to for all levels.
    logger->setInt(QStringLiteral("BitMask"), 8190);
    logger->createNode(QStringLiteral("AppenderTerminal"), QString())
        ->setBool(QStringLiteral("enabled"), true);
    XNode* file = logger->createNode(QStringLiteral("AppenderFile"), QString());
    file->setBool(QStringLiteral("enabled"), false);
    file->setString(QStringLiteral("dir"), getAppPath());
    file->setString(QStringLiteral("file"),
                    QStringLiteral("log-") + appName + QStringLiteral(".txt"));
    file->setInt(QStringLiteral("maxLen"), 0);

    actionsMapperGlobal(app->createNode(QStringLiteral("ActionsGlobal"), QString()));
    return root;
}

// Returns a tree the caller owns, or null in two cases: the path is taken by something that is no
// regular file, or a damaged file could not be copied aside. A usable file is returned as read; a
// missing, damaged or initial one, or a wanted rebuild, ends in defaults written to the path.
Vekron* PlindTesting::getCreateNodeConfig(const QString& path, const QString&) {
    const bool rebuildWanted = isEnv(QStringLiteral("VEK_NEW_CONFIG"));
    const QFileInfo info(path);
    // A dangling link fails exists() but passes isSymLink(), then fails isFile() below: the link
    // stays as it is and the result is null.
    if (info.exists() || info.isSymLink()) {
        // Never open a FIFO or a device, never replace a folder.
        if (!info.isFile()) {
            logErrorF("PlindTesting::getCreateNodeConfig, '$' is no regular file", path);
            return nullptr;
        }
        const CreatorNodesVekTest creator;
        std::unique_ptr<XNode> parsed(XNode::parseFile(path, &creator));
        bool damaged = parsed == nullptr;
        // A wanted rebuild overrides the damage handling below: the file is then overwritten
        // without a copy.
        bool explicitRebuild = rebuildWanted || flagAlwaysDefaultConfig;
        // With VEK_NEW_CONFIG set even a file with the right name comes in here, so it cannot
        // reach the return of the parsed tree. Without it, a wrong root name counts as damage and
        // the old file is kept as a copy.
        if (parsed != nullptr && (parsed->getName() != Vekron::strConfigName || rebuildWanted)) {
            printStars();
            Logger::printToCout(xprintF("****** FILE $", path));
            if (rebuildWanted) {
                Logger::printToCout(
                    xprintF("****** Congiguration '$' overwrite", Vekron::strConfigName));
            } else {
                Logger::printToCout(xprintF("****** OLD Congiguration '$' ", parsed->getName()));
                Logger::printToCout(
                    xprintF("****** NEW Congiguration '$' ", Vekron::strConfigName));
                damaged = true;
            }
            printStars();
        } else if (parsed != nullptr) {
            // The right name does not prove the right type; the cast decides whether the tree can
            // be used as a configuration.
            auto* root = dynamic_cast<Vekron*>(parsed.get());
            if (root == nullptr) {
                damaged = true;  // "Ludra", but no configuration root
            } else if (root->is_initial_state()) {
                explicitRebuild = true;
            } else if (!flagAlwaysDefaultConfig) {
                // root and parsed point to the same object, so the unique_ptr has to let go of it
                // or the caller would get a deleted tree.
                parsed.release();
                return root;
            }
        }
        if (damaged && !explicitRebuild) {
            QString copy;
            if (!copyAside(path, copy)) {
                logErrorF(
                    "PlindTesting::getCreateNodeConfig, damaged configuration <<<$>>> could "
                    "not be copied to <<<$>>>, left as it is",
                    path, copy);
                // Going on to the defaults would overwrite the bytes that could not be copied.
                return nullptr;
            }
            logErrorF(
                "PlindTesting::getCreateNodeConfig, damaged configuration <<<$>>> kept as "
                "<<<$>>>, rebuilt from the defaults",
                path, copy);
            damagedConfigs().push_back({path, copy});
        }
    }

    Vekron* config = createDefaultConfig();
    const QString comment =
        xprintF("Basic * Configuration of vekron / $ \n", QCoreApplication::applicationName()) +
        QStringLiteral("Initial * date:") + nowUtc() + QStringLiteral(" (UTC)");
    // A failed write is only logged; the caller still gets the defaults and runs with them from
    // memory.
    if (!config->saveNodeToXml(path, comment)) {
        logErrorF("PlindTesting::getCreateNodeConfig, configuration <<<$>>> could not be written",
                  path);
    } else if (hasEnv(QStringLiteral("CONSOLEONLY"))) {
        Logger::printToCout(xprintF("Basic Config of '$' saved at '$'", application_name(), path));
    }
    config->setFile(path);
    return config;
}

std::vector<PlindTesting::DamagedConfig> PlindTesting::takeDamagedConfigs() {
    std::vector<DamagedConfig> taken;
    // The swap empties the shared list, so each replaced file is handed out once.
    taken.swap(damagedConfigs());
    return taken;
}

// Reads the file again and changes three values in it, so the other settings stay as the file has
// them. The read goes through getCreateNodeConfig(), so a missing or damaged file is first
// replaced by the defaults.
bool PlindTesting::saveConfig() {
    const KernelGUI& kernel = KernelGUI::kernelGui();
    const QString key = QStringLiteral("cfg");
    const QString path = kernel.hasKey(key) ? kernel.getString(key, QString()) : getAppConfigPath();
    std::unique_ptr<Vekron> config(getCreateNodeConfig(path));
    if (config == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("vekron == NULL"));
    XNode* app = config->query(application_name());
    if (app == nullptr) {
        Logger::printToCout("node <XApplication> not found below root node");
        return false;
    }
    app->setBool(keyDebugEvent, XTools::isDebug());
    app->setBool(keyDrawLayout, XPanel::atomicFlagDrawDebugRect);
    app->setString(keyStyle, KernelGUI::vekStyleNew());
    const QString comment =
        xprintF("Basic Configuration of Vekron / $ \n", QCoreApplication::applicationName()) +
        QStringLiteral("Date:") + nowUtc() + QStringLiteral(" (UTC)");
    if (!config->saveNodeToXml(path, comment)) {
        logErrorF("PlindTesting::saveConfig, configuration <<<$>>> could not be written", path);
        return false;
    }
    return true;
}

}  // namespace vek
