#pragma once
// An owned, growable memory block with a block number.
#include "vek/AbstractMemory.h"
#include "vek/BaseExport.h"

#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT XMem : public AbstractMemory {
public:
    XMem();
    // size bytes, each the low 8 bits of fill (0 when fill is negative); size 0: no buffer.
    XMem(std::uint64_t size, int fill);
    XMem(const XMem& other);      // new number, copied bytes, error word 0
    XMem(XMem&& other) noexcept;  // takes buffer, error word and number
    XMem& operator=(const XMem& other);
    XMem& operator=(XMem&& other) noexcept;
    ~XMem() override;

    const char* mem() const override { return data_; }
    char* mem() override { return data_; }
    std::uint64_t length() const override { return length_; }
    std::uint64_t size() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    unsigned int getCounterMemBlock() const { return number_; }

    // Error word 0 and length 0; the buffer stays.
    virtual void clear();

protected:
    // Copies the used bytes, the error word and the number.
    void _assign(const XMem& other);
    void resize(std::uint64_t size);
    static unsigned int drawNumber();

private:
    char* data_ = nullptr;
    std::uint64_t length_ = 0;
    std::uint64_t capacity_ = 0;
    unsigned int number_ = 0;
};

}  // namespace vek
