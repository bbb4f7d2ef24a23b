#pragma once
// Owns an untyped payload through a function that knows how to free it.
#include "vek/BaseExport.h"

#include <functional>

namespace vek {

class VEK_BASE_EXPORT XDestructor {
public:
    XDestructor();
    XDestructor(void* payload, std::function<void()> destroy);
    // One payload, one owner: a copy would free it twice.
    XDestructor(const XDestructor&) = delete;
    XDestructor& operator=(const XDestructor&) = delete;
    // Releases the function but never calls it.
    ~XDestructor();

    // Frees the payload through the function and forgets it.
    void kill();
    // Forgets the payload without freeing it.
    void setNull();
    void* payload() const { return payload_; }

    // Destroyers for one object or an array of T; template bodies in XVal_inline.h.
    template <typename T>
    static XDestructor* forObject(T* object);
    template <typename T>
    static XDestructor* forArray(T* elements);

    static bool flagDebug;

private:
    void* payload_ = nullptr;
    std::function<void()> destroy_;
};

}  // namespace vek
