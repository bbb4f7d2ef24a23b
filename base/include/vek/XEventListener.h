#pragma once
// Typed listener lists: an ordered set of callbacks (std::function) that an event source
// fires. Ids count up from 1 and are never reused within one list.
#include "vek/BaseExport.h"

#include <QMutex>

#include <atomic>
#include <map>
#include <type_traits>
#include <vector>

namespace vek {

// Marker base of the event records handed to listener lists: a list fired with one record
// returns that very record, so the caller reads what the callbacks set in it (its consumed
// flag) in the same expression.
struct XFiredRecord {};

namespace listenerdetail {
template <typename... Args>
struct FireResult {
    using type = void;
};
template <typename A>
struct FireResult<A> {
    using Record = std::remove_cv_t<std::remove_reference_t<A>>;
    using type = std::conditional_t<std::is_base_of_v<XFiredRecord, Record>, const Record&, void>;
};
}  // namespace listenerdetail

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
    // Exchanges callbacks and last ids with the source; enabled flags stay where they are.
    XEventListener& operator=(XEventListener&& other) {
        exchange(other);
        return *this;
    }

    unsigned int addListener(const T& callback);
    unsigned int operator+=(T callback) { return addListener(callback); }
    // Replaces every callback by the given one; its id continues the sequence.
    unsigned int set(const T& callback);
    unsigned int operator=(T callback) { return set(callback); }
    bool removeListener(unsigned int id);

    // Calls a copy of every callback in ascending id order when the list is enabled; an
    // empty callback is skipped. Callbacks may add, remove or fire on this list; one added
    // while firing runs at the end of the same firing. Fired with one event record, returns
    // that record.
    template <typename... Args>
    typename listenerdetail::FireResult<Args...>::type fire(Args&&... args);

    bool isEmpty() const;
    unsigned int count() const;
    // Copies of the callbacks in ascending id order, taken under the list's lock (for work
    // that runs later, when the list may be gone).
    std::vector<T> snapshot() const;
    unsigned int lastId() const;
    // Exchanges callbacks and last ids with another list (moving owners).
    void exchange(XEventListener& other);
    QMutex* mutex() const { return &mutex_; }

private:
    template <typename... Args>
    void callAll(Args&... args);

    std::map<unsigned int, T> callbacks_;
    unsigned int lastId_ = 0;
    mutable QMutex mutex_{QMutex::Recursive};
};

}  // namespace vek

#include "vek/inline/XEventListener_inline.h"
