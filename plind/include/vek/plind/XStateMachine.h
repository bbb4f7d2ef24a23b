#pragma once
// A worker whose steps are steered by a word of state bits that its owner sets from any thread.
#include "vek/AtomicBits.h"
#include "vek/XAtomic.h"
#include "vek/XThreadWorker.h"

#include <QString>

namespace vek {

template <typename T>
class XStateMachine : public XWorker {
public:
    XStateMachine();
    XStateMachine(const XStateMachine& other);
    XStateMachine& operator=(const XStateMachine& other);
    ~XStateMachine() override;

    AtomicBits& bitsRef() { return bits; }
    unsigned int getBits() const { return bits.flags(); }
    virtual QString realTypeAsString() const { return QStringLiteral("XStateMachine"); }

    XAtomic<bool> flagDebug{false};

protected:
    AtomicBits bits{0};
};

}  // namespace vek

#include "vek/plind/inline/XStateMachine_inline.h"
