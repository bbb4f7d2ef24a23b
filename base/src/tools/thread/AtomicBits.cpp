/*
 * Implements a 32-bit flag word that is changed atomically and can report its changes. A report
 * has up to three receivers: listenerChanged on the calling thread, listenerChangedGui through an
 * event posted to the GUI thread, and the info callback. Some methods report according to
 * emitChanges_, others according to their notify argument, and not each of them serves all three
 * receivers, so check the method before replacing one call with another. TransactionAtomicBits
 * turns emitChanges_ off for a scope and reports the net change at its end.
 */
#include "vek/AtomicBits.h"

#include "vek/GuiThread.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace detail {
// Shared between a word and the firings it posted to the GUI thread; the word clears target
// when it is destroyed, under the mutex, so a late firing finds nothing to call.
struct AtomicBitsLife {
    std::recursive_mutex mutex;
    AtomicBits* target;
    explicit AtomicBitsLife(AtomicBits* bits) : target(bits) {}
};
}  // namespace detail

AtomicBits::AtomicBits(unsigned int word) : word_(word) {}

AtomicBits::AtomicBits(const AtomicBits& other) : word_(other.flags()) {}

// Leaves other with a zero word and reporting switched off. life_ is not taken over: its target is
// the address of other, so firings posted earlier still belong to that object.
AtomicBits::AtomicBits(AtomicBits&& other) : word_(other.word_.exchange(0)) {
    emitChanges_.store(other.emitChanges_.exchange(false));
    listenerChanged.exchange(other.listenerChanged);
    listenerChangedGui.exchange(other.listenerChangedGui);
}

AtomicBits::~AtomicBits() {
    // Null when no GUI firing was ever posted; then there is nobody to inform.
    std::shared_ptr<detail::AtomicBitsLife> life = std::atomic_load(&life_);
    if (life) {
        std::lock_guard<std::recursive_mutex> lock(life->mutex);
        life->target = nullptr;
    }
}

AtomicBits& AtomicBits::operator=(const AtomicBits& other) {
    if (&other != this) {
        word_.store(other.flags());
        emitChanges_.store(other.isEmitChanges());
    }
    return *this;
}

AtomicBits& AtomicBits::operator=(AtomicBits&& other) {
    if (&other != this) {
        word_.store(other.word_.exchange(0));
        emitChanges_.store(other.emitChanges_.exchange(false));
        listenerChanged.exchange(other.listenerChanged);
        listenerChangedGui.exchange(other.listenerChangedGui);
    }
    return *this;
}

// A silent assignment: no listener and no callback hears of it, whatever emitChanges_ says.
AtomicBits& AtomicBits::operator=(unsigned int word) {
    word_.store(word);
    return *this;
}

void AtomicBits::setInfoCallBack(InfoCallBack callback) {
    std::lock_guard<std::mutex> lock(infoMutex_);
    info_ = std::move(callback);
}

// Returns a copy made under the lock, because setInfoCallBack may replace the function on another
// thread meanwhile.
AtomicBits::InfoCallBack AtomicBits::infoCallBack() const {
    std::lock_guard<std::mutex> lock(infoMutex_);
    return info_;
}

void AtomicBits::notifyInfo(unsigned int before, unsigned int after) {
    // Called on a copy and without any lock, so the callback may change this word again.
    InfoCallBack callback = infoCallBack();
    if (callback) callback(before, after);
}

void AtomicBits::fireChanged(unsigned int before, unsigned int after) {
    listenerChanged.fire(BitFlags<unsigned int>(before), BitFlags<unsigned int>(after));
}

void AtomicBits::fireGuiListeners() { listenerChangedGui.fire(*this); }

void AtomicBits::fireEventToGuiThread() {
    // Without GUI listeners nothing is posted and no life block is allocated.
    if (listenerChangedGui.isEmpty()) return;
    std::shared_ptr<detail::AtomicBitsLife> life = std::atomic_load(&life_);
    if (!life) {
        auto fresh = std::make_shared<detail::AtomicBitsLife>(this);
        // Two threads may get here together. The one that loses the exchange receives the winner's
        // block in life, so both firings share the block that the destructor will clear.
        if (std::atomic_compare_exchange_strong(&life_, &life, fresh)) life = fresh;
    }
    qt::run_in_Gui_Thread(
        [life]() {
            // Held while the listeners run, so a destructor on another thread waits until this
            // firing is over.
            std::lock_guard<std::recursive_mutex> lock(life->mutex);
            if (life->target != nullptr) life->target->fireGuiListeners();
        },
        0);
}

// Returns the requested state, not the previous one. With emitChanges_ on, the receivers are told
// even if the bits already had that state.
bool AtomicBits::setFlag(unsigned int mask, bool on) {
    const unsigned int before = word_.load();
    if (on) {
        word_.fetch_or(mask);
    } else {
        word_.fetch_and(~mask);
    }
    if (emitChanges_.load()) {
        fireChanged(before, word_.load());
        fireEventToGuiThread();
        notifyInfo(before, word_.load());
    }
    return on;
}

AtomicBits& AtomicBits::operator+=(unsigned int mask) {
    setFlag(mask, true);
    return *this;
}

AtomicBits& AtomicBits::operator-=(unsigned int mask) {
    setFlag(mask, false);
    return *this;
}

void AtomicBits::delFlag(unsigned int mask) { setFlag(mask, false); }

bool AtomicBits::toggleFlag(unsigned int mask) {
    const bool on = !isFlag(mask);
    return setFlag(mask, on);
}

// Here notify decides instead of emitChanges_, and the info callback is not called. onlyIfChanged
// holds back just the GUI event; listenerChanged fires either way.
bool AtomicBits::set_flag(unsigned int mask, bool on, bool notify, bool onlyIfChanged) {
    const unsigned int before = word_.load();
    if (on) {
        word_.fetch_or(mask);
    } else {
        word_.fetch_and(~mask);
    }
    if (notify) {
        const unsigned int after = word_.load();
        fireChanged(before, after);
        if (onlyIfChanged) {
            if (after != before) fireEventToGuiThread();
        } else {
            logDebugF(4, "AtomicBits::set_flag - fire in gui thread");
            fireEventToGuiThread();
        }
    }
    return on;
}

bool AtomicBits::toggle_flag(unsigned int mask, bool notify) {
    const bool on = !isFlag(mask);
    return set_flag(mask, on, notify, false);
}

unsigned int AtomicBits::setBitNumber(unsigned int bitNumber, bool on, bool notify) {
    // Also keeps the shift below within the 32 bits of the word, as a larger shift would be
    // undefined.
    if (bitNumber > 31) return word_.load();  // no such bit
    const unsigned int bit = 1u << bitNumber;
    const unsigned int before = word_.load();
    // The fetch functions return the old word, so the bit is applied once more to get the new one:
    // 0x5 with bit 1 switched on gives 0x5 | 0x2 = 0x7, and switching it off again gives 0x5.
    const unsigned int after = on ? (word_.fetch_or(bit) | bit) : (word_.fetch_and(~bit) & ~bit);
    if (emitChanges_.load()) notifyInfo(before, after);
    if (notify) {
        fireChanged(before, after);
        logTestF("EMIT ?");
        fireEventToGuiThread();
    }
    return after;
}

void AtomicBits::set_flags(unsigned int word, bool notify) {
    // The exchange delivers the old word in the same step, so no change by another thread can slip
    // in between reading and writing.
    const unsigned int before = word_.exchange(word);
    if (notify) {
        fireChanged(before, word);
        fireEventToGuiThread();
        notifyInfo(before, word);
    }
}

void AtomicBits::resetFlags() {
    const unsigned int before = word_.exchange(0);
    if (emitChanges_.load()) {
        fireChanged(before, 0);
        fireEventToGuiThread();
        notifyInfo(before, 0);
    }
}

void AtomicBits::reset_flags(bool notify) {
    const unsigned int before = word_.exchange(0);
    if (notify) {
        fireChanged(before, 0);
        fireEventToGuiThread();
    }
}

void AtomicBits::setLowPart(unsigned short value) {
    const unsigned int before = word_.exchange(value);
    if (emitChanges_.load()) notifyInfo(before, value);
}

void AtomicBits::setHighPart(unsigned short value) {
    const unsigned int add = static_cast<unsigned int>(value) << 16;
    const unsigned int before = word_.fetch_add(add);
    if (emitChanges_.load()) notifyInfo(before, before + add);
}

QString AtomicBits::toString() const {
    // Loaded once, so the three printed parts agree; 0x00020005 has low part 5 and high part 2.
    const unsigned int word = word_.load();
    return xprintF("$, (low:$,high:$)", bitsToString(word, true), word & 0xFFFFu, word >> 16);
}

// The word must outlive the transaction. A nested transaction finds reporting already off, stays
// silent and leaves the report to the outer one.
TransactionAtomicBits::TransactionAtomicBits(AtomicBits& bits)
    : bits_(&bits), emitChanges_(bits.isEmitChanges()), word_(bits.flags()) {
    bits.setEmitChanges(false);
}

TransactionAtomicBits::~TransactionAtomicBits() {
    bits_->setEmitChanges(emitChanges_);
    const unsigned int now = bits_->flags();
    // Going from 0x1 to 0x7 in several steps gives one call with 0x1 and 0x7; bits set and cleared
    // again give none. Only the info callback is told here, not the listeners.
    if (emitChanges_ && now != word_) {
        AtomicBits::InfoCallBack callback = bits_->infoCallBack();
        if (callback) callback(word_, now);
    }
}

}  // namespace vek
