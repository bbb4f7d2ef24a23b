#pragma once
// The creation template of vek::XPanel; included by "vek/plind/XPanel.h".
#include "vek/plind/XPanel.h"
#include "vek/ExitHandling.h"

#include <utility>

namespace vek {

template <class T, class... Args>
T* XPanel::create(Args&&... args) {
    T* component = new T(std::forward<Args>(args)...);
    if (component == nullptr) {
        nullPointerHandling("plind/include/vek/plind/inline/XPanel_create_inline", 20,
                            QStringLiteral("component == NULL"));
    }
    return add(component, false);
}

}  // namespace vek
