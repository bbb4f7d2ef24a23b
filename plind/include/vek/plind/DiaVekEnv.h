#pragma once
// The environment dialog: the run's program, command and environment variables. So far only
// what the windows call; until the dialog exists, show writes one INFO line.
#include "vek/plind/PlindExport.h"

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT DiaVekEnv {
public:
    DiaVekEnv() = delete;
    // Modal over the parent, or without parent for null.
    static void show(QWidget* parent);
};

}  // namespace vek
