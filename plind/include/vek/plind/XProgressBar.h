#pragma once
// A progress bar whose value, minimum and maximum any thread may set: the values are kept
// in atomic copies and the bar follows them in the GUI thread.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QProgressBar>

#include <atomic>

namespace vek {

class VEK_PLIND_EXPORT XProgressBar : public QProgressBar, public XEventPropagation<XProgressBar> {
    Q_OBJECT
public:
    explicit XProgressBar(int minimum = 0, int maximum = 100, int value = 0,
                          Qt::Orientation orientation = Qt::Horizontal);
    ~XProgressBar() override;

    // In the calling thread (the GUI thread).
    XProgressBar* set_args(int minimum, int maximum, int value, Qt::Orientation orientation);
    // Any thread; the latest value wins.
    void set_the_value(int value);
    void set_minimum(int minimum);
    void set_maximum(int maximum);
    int get_the_value() const { return _value.load(); }
    int get_minimum() const { return _minimum.load(); }
    int get_maximum() const { return _maximum.load(); }

protected:
    bool event(QEvent* event) override;

private:
    void applyLater();
    void applyNow();

    std::atomic<int> _value{0};
    std::atomic<int> _minimum{0};
    std::atomic<int> _maximum{0};
    // One job at a time: calls while it waits only store their values.
    std::atomic<bool> _jobPending{false};
};

}  // namespace vek
