#pragma once
// Direct access to the lines of a text by index or by byte position.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>

namespace vek {

struct XLineInfo;

class VEK_BASE_EXPORT XDirectLineAccess {
public:
    virtual QString lineAt(unsigned int index) = 0;
    virtual QString lineAt(const XLineInfo& info) = 0;
    virtual QString paragraphAt(unsigned int index) = 0;
    virtual QString lineAtRamPos(int pos) = 0;
    virtual XLineInfo lineInfoAtRamPos(int pos) = 0;
    virtual std::uint64_t countLines() = 0;
    virtual std::uint64_t longestLine() = 0;
    virtual std::uint64_t countAllBytes() = 0;
    virtual QString toString(bool detailed) = 0;
    virtual QString midString(unsigned int posStart, unsigned int posEnd) = 0;

protected:
    // Not deleted through this interface.
    ~XDirectLineAccess() = default;
};

}  // namespace vek
