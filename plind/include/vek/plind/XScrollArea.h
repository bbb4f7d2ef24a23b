#pragma once
// The toolkit's scroll area with a list that reports scrolling, optionally paced: with an
// interval, any number of scroll steps within it give one report at the next tick.
#include "vek/XEventListener.h"
#include "vek/XTimer.h"
#include "vek/plind/PlindExport.h"

#include <QScrollArea>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XScrollArea : public QScrollArea {
public:
    explicit XScrollArea(QWidget* parent = nullptr);
    ~XScrollArea() override;
    XScrollArea(const XScrollArea&) = delete;
    XScrollArea& operator=(const XScrollArea&) = delete;

    // Milliseconds between reports; 0 reports every step at once.
    void setBetweenEvents(unsigned int ms);
    unsigned int betweenEvents() const { return msBetweenEvents; }

    XEventListener<std::function<void()>> listenerScrolled;

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    // The contents moved since the last report.
    bool scrolled = false;
    unsigned int msBetweenEvents = 0;
    XTimer timer;
};

}  // namespace vek
