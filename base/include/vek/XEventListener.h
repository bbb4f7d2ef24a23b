#pragma once
// Typed listener lists: an ordered set of callbacks (std::function) that an event source
// fires. Ids count up from 1 and are never reused within one list.
#include "vek/BaseExport.h"

#include <QMutex>

#include <atomic>
#include <map>

namespace vek {

class VEK_BASE_EXPORT AbstractXEventListener {
public:
    AbstractXEventListener() = default;
    virtual ~AbstractXEventListener();
    void enable(bool on) { enabled_.store(on ? 1 : 0); }
    bool isEnabled() const { return enabled_.load() != 0; }

private:
    std::atomic<int> enabled_{0};
};

// T is the callback type, a std::function returning void.
template <typename T>
class XEventListener : public AbstractXEventListener {
public:
    using CallBack = T;

    XEventListener();
    XEventListener(XEventListener&& other);
    ~XEventListener() override = default;
    XEventListener(const XEventListener&) = delete;
    XEventListener& operator=(const XEventListener&) = delete;

    unsigned int addListener(const T& callback);
    unsigned int operator+=(T callback) { return addListener(callback); }
    // Replaces every callback by the given one; its id continues the sequence.
    unsigned int set(const T& callback);
    unsigned int operator=(T callback) { return set(callback); }
    bool removeListener(unsigned int id);

    // Calls every callback in ascending id order when the list is enabled. Callbacks may add,
    // remove or fire on this list; one added while firing is first called at the next firing.
    template <typename... Args>
    void fire(Args&&... args);

    bool isEmpty() const;
    unsigned int count() const;
    unsigned int lastId() const;
    // Exchanges callbacks and last ids with another list (moving owners).
    void exchange(XEventListener& other);
    QMutex* mutex() const { return &mutex_; }

private:
    std::map<unsigned int, T> callbacks_;
    unsigned int lastId_ = 0;
    mutable QMutex mutex_{QMutex::Recursive};
};

}  // namespace vek

#include "vek/inline/XEventListener_inline.h"
