#pragma once
// Handing files, folders and web addresses to the desktop's programs. They are started
// detached without a fork of this process (vek/DetachedProgram.h), with their argument as one
// word: no shell reads it.
#include "vek/plind/PlindExport.h"

#include <QString>

class QUrl;

namespace vek {

class VEK_PLIND_EXPORT XDesktop {
public:
    // A local file or folder (its absolute path) or a web address (isWebAddress) goes to the
    // desktop's opener "xdg-open"; false (ERROR) for any other address and when the opener
    // cannot be started.
    static bool openUrl(const QUrl& url);
    // An http or https address with a host.
    static bool isWebAddress(const QUrl& url);
    // Starts program (a name on PATH) detached with the one argument; false with the reason
    // in error when it cannot be started.
    static bool startWith(const QString& program, const QString& argument, QString& error);
};

}  // namespace vek
