#pragma once
// A 32-bit word of state bits that can tell listeners about its changes: change listeners in
// the changing thread, GUI listeners in the GUI thread.
#include "vek/BaseExport.h"
#include "vek/BitFlags.h"
#include "vek/XEventListener.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace vek {

class AtomicBits;

namespace detail {
struct AtomicBitsLife;
}

class VEK_BASE_EXPORT AtomicBits {
public:
    using InfoCallBack = std::function<void(unsigned int, unsigned int)>;
    using ChangedCallBack =
        std::function<void(const BitFlags<unsigned int>&, const BitFlags<unsigned int>&)>;
    using GuiCallBack = std::function<void(AtomicBits&)>;

    AtomicBits(unsigned int word = 0);
    AtomicBits(const AtomicBits& other);
    AtomicBits(AtomicBits&& other);
    ~AtomicBits();

    AtomicBits& operator=(const AtomicBits& other);
    AtomicBits& operator=(AtomicBits&& other);
    AtomicBits& operator=(unsigned int word);  // notifies nobody

    unsigned int flags() const { return word_.load(); }
    operator unsigned int() const { return word_.load(); }
    unsigned short lowPart() const { return static_cast<unsigned short>(word_.load() & 0xFFFF); }
    unsigned short highPart() const { return static_cast<unsigned short>(word_.load() >> 16); }
    // Any bit of the mask set (not all).
    bool isFlag(unsigned int mask) const { return (word_.load() & mask) != 0; }
    bool operator==(unsigned int mask) const { return isFlag(mask); }
    bool operator!=(unsigned int mask) const { return !isFlag(mask); }
    bool isZeroFlags() const { return word_.load() == 0; }
    bool isEmitChanges() const { return emitChanges_.load(); }

    void setEmitChanges(bool on) { emitChanges_.store(on); }
    void setInfoCallBack(InfoCallBack callback);
    InfoCallBack infoCallBack() const;

    bool setFlag(unsigned int mask, bool on);
    AtomicBits& operator+=(unsigned int mask);
    AtomicBits& operator-=(unsigned int mask);
    void delFlag(unsigned int mask);
    bool toggleFlag(unsigned int mask);
    bool set_flag(unsigned int mask, bool on, bool notify, bool onlyIfChanged);
    bool toggle_flag(unsigned int mask, bool notify);
    unsigned int setBitNumber(unsigned int bitNumber, bool on, bool notify);
    void set_flags(unsigned int word, bool notify);
    void resetFlags();
    void reset_flags(bool notify);
    void setLowPart(unsigned short value);   // the high half becomes 0
    void setHighPart(unsigned short value);  // adds value << 16 to the word

    // "<bits>, (low:$,high:$)"
    QString toString() const;

    XEventListener<ChangedCallBack> listenerChanged;
    XEventListener<GuiCallBack> listenerChangedGui;

private:
    void notifyInfo(unsigned int before, unsigned int after);
    void fireChanged(unsigned int before, unsigned int after);
    // Hands the firing of the GUI listeners to the GUI thread. Nothing is posted while that
    // list is empty; a posted firing finds the word gone when it was destroyed meanwhile.
    void fireEventToGuiThread();
    void fireGuiListeners();

    InfoCallBack info_;
    mutable std::mutex infoMutex_;
    std::atomic<unsigned int> word_;
    std::atomic<bool> emitChanges_{false};
    std::shared_ptr<detail::AtomicBitsLife> life_;
};

// Changes made while the guard lives notify nobody; at its end the info callback is called
// once with the word from before and after, when emit-changes was on and the word changed.
class VEK_BASE_EXPORT TransactionAtomicBits {
public:
    explicit TransactionAtomicBits(AtomicBits& bits);
    ~TransactionAtomicBits();
    TransactionAtomicBits(const TransactionAtomicBits&) = delete;
    TransactionAtomicBits& operator=(const TransactionAtomicBits&) = delete;

private:
    AtomicBits* bits_;
    bool emitChanges_;
    unsigned int word_;
};

}  // namespace vek
