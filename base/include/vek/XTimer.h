#pragma once
// A toolkit timer whose time-outs go to a listener list.
#include "vek/BaseExport.h"
#include "vek/XEventListener.h"

#include <QTimer>

#include <functional>

namespace vek {

class VEK_BASE_EXPORT XTimer : public QTimer {
public:
    explicit XTimer(QObject* parent = nullptr);
    ~XTimer() override;

    XEventListener<std::function<void()>> listenerTimeout;
};

// A single-shot timer around one function; start it through timer().
class VEK_BASE_EXPORT XTimerOneTimeShot {
public:
    XTimerOneTimeShot(int milliseconds, std::function<void()> function);
    virtual ~XTimerOneTimeShot();

    XTimer& timer() { return _timer; }

private:
    XTimer _timer;
};

}  // namespace vek
