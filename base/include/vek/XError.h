#pragma once
// The error word of an object: 0 is OK; an errno in the low half, or 0x8000 in the low half
// and a library error code in the high half.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

// Library error codes of base; their texts are registered by XLibBase::iniLibrary.
constexpr unsigned short VEK_ERROR_CANNOT_READ_RESOURCE = 100;
constexpr unsigned short VEK_ERROR_TIMEOUT = 110;
constexpr unsigned short VEK_ERROR_BUFFER_EMPTY = 120;
constexpr unsigned short VEK_ERROR_NOT_INITIALIZED = 130;
constexpr unsigned short VEK_ERROR_OUT_OF_RANGE = 140;
constexpr unsigned short VEK_ERROR_TRUNCATE = 150;
constexpr unsigned short VEK_ERROR_EOF = 160;
constexpr unsigned short VEK_ERROR_NUMBER_TOO_BIG = 170;

class VEK_BASE_EXPORT XError {
public:
    static constexpr unsigned short VEK_ERROR_BASE = 0x8000;

    XError();
    XError(const XError& other);
    XError& operator=(const XError& other);
    virtual ~XError();

    bool isOK() const { return bits_.flags() == 0; }
    bool isError() const { return bits_.lowPart() != 0; }
    unsigned short getErrno() const { return bits_.lowPart(); }
    unsigned short getVekError() const { return bits_.highPart(); }
    bool isVekError() const;
    bool isVekError(unsigned short code) const;
    bool isVekEOF() const { return isVekError(VEK_ERROR_EOF); }
    bool isVekTimeout() const { return isVekError(VEK_ERROR_TIMEOUT); }
    bool isVekTruncate() const { return isVekError(VEK_ERROR_TRUNCATE); }
    bool isVekNumberTooBig() const { return isVekError(VEK_ERROR_NUMBER_TOO_BIG); }

    void clearError();
    void setErrno(int errorNumber);  // low 16 bits kept
    void setVekError(unsigned short code);
    void setVekEOF() { setVekError(VEK_ERROR_EOF); }
    void setVekErrorTimeout() { setVekError(VEK_ERROR_TIMEOUT); }
    void setVekTruncate() { setVekError(VEK_ERROR_TRUNCATE); }

    // The text of the stored error.
    QString errAsString() const;

    AtomicBits& bitFlags() { return bits_; }
    const AtomicBits& bitFlags() const { return bits_; }

    // Logs the current errno with a text at ERROR and returns result unchanged.
    static int printStringErrno(const QString& text, int result);

private:
    AtomicBits bits_;
};

}  // namespace vek
