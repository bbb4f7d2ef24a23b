#pragma once
// The logger's outlet into the log window: keeps copies of the delivered messages in its
// model. One per process (createAppenderGui).
#include "vek/plind/ModelLogMessageGui.h"
#include "vek/plind/PlindExport.h"

#include "vek/Appender.h"
#include "vek/XAtomic.h"

#include <atomic>

namespace vek {

class VEK_PLIND_EXPORT AppenderGui : public Appender {
public:
    // Set once the log window has been shown: from then on new rows ask for a repaint.
    static XAtomic<bool> atomicFlagReady;
    // Messages kept before a log window exists (older ones first; later ones are dropped).
    static constexpr int PRE_VIEW_CAPACITY = 100;

    // On the logger's thread: stores a copy (see the pre-view buffer while no view exists).
    void append(LogMessage* message) override;
    bool isAppenderGUI() const override { return true; }

    ModelLogMessageGui& model() { return gui; }
    // Repaint hand-overs posted to the GUI thread so far (at most one is pending).
    static unsigned long long handOversPosted();

private:
    friend VEK_PLIND_EXPORT Appender* createAppenderGui();
    AppenderGui();

    ModelLogMessageGui gui;
    std::atomic<bool> repaintPending{false};
};

// The single GUI appender, created on the first call; it lives until the process ends.
VEK_PLIND_EXPORT Appender* createAppenderGui();

}  // namespace vek
