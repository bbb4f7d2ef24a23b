/*
 * Registers the texts of the library's own error codes with XErrorMap, so that XError can turn a
 * code into words.
 */
#include "vek/XLibBase.h"

#include "vek/XError.h"
#include "vek/XErrorMap.h"

namespace vek {

bool XLibBase::flagInitialized = false;

void XLibBase::iniLibrary(int, char**, char**) {
    // A second call must stop here, or addError would report each code as already present. The
    // flag has no lock, so the first call belongs before other threads start.
    if (flagInitialized) return;
    flagInitialized = true;
    XErrorMap::addError(VEK_ERROR_CANNOT_READ_RESOURCE, QStringLiteral("vek,cannot read resource"));
    XErrorMap::addError(VEK_ERROR_TIMEOUT, QStringLiteral("vek,timeout"));
    XErrorMap::addError(VEK_ERROR_BUFFER_EMPTY, QStringLiteral("vek,buffer empty"));
    XErrorMap::addError(VEK_ERROR_NOT_INITIALIZED, QStringLiteral("vek,object not initialized"));
    XErrorMap::addError(VEK_ERROR_TRUNCATE, QStringLiteral("vek,truncate"));
    XErrorMap::addError(VEK_ERROR_OUT_OF_RANGE, QStringLiteral("vek,index out of range"));
    XErrorMap::addError(VEK_ERROR_NUMBER_TOO_BIG, QStringLiteral("vek,number too big"));
    XErrorMap::addError(VEK_ERROR_EOF, QStringLiteral("vek,eof"));
}

}  // namespace vek
