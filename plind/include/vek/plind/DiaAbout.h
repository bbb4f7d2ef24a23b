#pragma once
// The about box: an HTML page from the resources over the window that asks for it. So far only
// what the windows call; until the dialog exists, show writes one INFO line.
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"

#include <QString>

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT DiaAbout {
public:
    DiaAbout() = delete;
    // The box gets an OK button while set.
    static XAtomic<bool> atomicFlagCloseButton;
    // Modal over the parent with the page, the title and the subtitle.
    static void show(QWidget* parent, const QString& html, const QString& title,
                     const QString& subtitle);
};

}  // namespace vek
