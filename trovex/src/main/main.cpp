// The program's entry: prepares the environment and starts the runtime with the main method
// "app".
#include "main/FindApplication.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/XRuntime.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/LogHeaderInfos.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/VekLibraries.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace {

const char* const kVersion = "1.00.17";
// The preprocessor fills in both stamps when this one file is compiled, so they give its own
// compile time; a build that only recompiles other files keeps the old values.
const char* const kBuildDate = __DATE__;
const char* const kBuildTime = __TIME__;

QString version_banner() {
    return QStringLiteral("Trovex %1 - build at %2 / %3")
        .arg(QString::fromLatin1(kVersion), QString::fromLatin1(kBuildDate),
             QString::fromLatin1(kBuildTime));
}

// Shown among the library lines of the log header and the about page.
[[maybe_unused]] const bool bannerAdded = vek::XAdditionalLibInfos::addLibInfo(version_banner());

// Has to run before the runtime starts, because Qt reads QT_PLUGIN_PATH when it first builds its
// list of library paths.
void set_env_variables() {
    vek::setEnv(QStringLiteral("TROVEX_VERSION"), QString::fromLatin1(kVersion));
    vek::setEnv(QStringLiteral("BUILD_DATE"), QString::fromLatin1(kBuildDate));
    vek::setEnv(QStringLiteral("BUILD_TIME"), QString::fromLatin1(kBuildTime));

    // Only checked: the working folder stays where the program was started.
    const QString folder = vek::get_exe_path(false);
    const QFileInfo info(folder);
    // For a folder, isExecutable() asks whether it may be entered. A failed check is only printed,
    // and the variables below are set all the same.
    if (!QDir(folder).exists() || !info.isExecutable()) {
        vek::Logger::printToCout(
            QStringLiteral("main::set_env_variables - tried to cd to dir <<<%1>>> did not work!")
                .arg(folder));
    }
    vek::setEnv(QStringLiteral("OS"), QSysInfo::kernelType());
    // With VEK_WINDOWS_DEVELOP set, a plugin path already in the environment stays as it is.
    if (!vek::hasEnv(QStringLiteral("VEK_WINDOWS_DEVELOP")))
        vek::setEnv(QStringLiteral("QT_PLUGIN_PATH"), folder + QStringLiteral("/plugins"));
}

}  // namespace

int main(int argc, char** argv, char** envp) {
    vek::signal_handler_memory_alarm();
    vek::VekLibraries::addLib(2070, "FIND");
    set_env_variables();
    if (vek::hasEnv(QStringLiteral("VEKALWAYS"))) vek::KernelGUI::set_generate_config_always();
    vek::Logger::setLogLevelSimple(1);
    // The language callback and the settings above go in first, since runStandard takes over from
    // here and its result becomes the exit code.
    vek::KernelGUIConfig::lang_ini = &trovex::FindApplication::setup_language;
    vek::setEnv(QStringLiteral("NOCONSOLE"), QStringLiteral("true"));
    return vek::XRuntime::runStandard(argc, argv, envp, "vekron", "app", nullptr);
}
