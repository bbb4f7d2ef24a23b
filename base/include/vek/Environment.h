#pragma once
// Environment variables (UTF-8), the three kinds of variable references in texts, and a few
// process facts that go with them.
#include "vek/BaseExport.h"

#include <QString>
#include <QtCore/qcontainerfwd.h>

#include <functional>

namespace vek {

// The variable's value without its double quotes; empty when it is not set.
VEK_BASE_EXPORT QString getEnv(const QString& name);
VEK_BASE_EXPORT bool hasEnv(const QString& name);  // getEnv gives a non-empty text
VEK_BASE_EXPORT bool isEnv(const QString& name);   // "true", "1", "TRUE" or "True"
// Sets the variable for this process and the programs it starts; an empty value removes it.
VEK_BASE_EXPORT void setEnv(const QString& name, const QString& value);
VEK_BASE_EXPORT QMap<QString, QString> getEnvironmentMap();
VEK_BASE_EXPORT void showVariables(const QMap<QString, QString>& variables);  // TEST level

// "$(NAME)" from the process environment; unknown names stay as they are.
VEK_BASE_EXPORT QString replaceEnv(const QString& text);
// "${NAME}" from the map; unknown names stay or are removed.
VEK_BASE_EXPORT QString replaceVariables(const QString& text,
                                         const QMap<QString, QString>& variables,
                                         bool removeUnknown);
// "$(NAME)" from resolve, which returns the name itself for a name it does not know; unknown
// names stay, except names beginning with "#", which are removed.
VEK_BASE_EXPORT QString replace_variables(const QString& text,
                                          const std::function<QString(const QString&)>& resolve);

VEK_BASE_EXPORT bool is_running_inside_VM();  // VEKVM is "1", "true" or "on"
// The wanted count capped by the processor's hardware threads, at least 1.
VEK_BASE_EXPORT unsigned int count_hardware_threads(unsigned int wanted);
VEK_BASE_EXPORT QString getOSVersion();  // empty
// True on the thread that the logger recorded as the main thread.
VEK_BASE_EXPORT bool isMainThread();

}  // namespace vek
