#pragma once
// The texts of library error codes; each library registers its own when it is initialised.
#include "vek/BaseExport.h"

#include <QString>

#include <map>

namespace vek {

class VEK_BASE_EXPORT XErrorMap {
public:
    // A code already present keeps its first text (and the clash is printed).
    static void addError(unsigned int code, const QString& text);
    static bool containsError(unsigned int code);
    // The text, or "VEK_ERROR_* {code} NOT DEFINED".
    static QString getError(unsigned int code);
    static std::map<unsigned int, QString>& mapErr();
    static unsigned int size();
    static void showErrorMap(unsigned int indent);

protected:
    XErrorMap() = default;
    virtual ~XErrorMap() = default;
    XErrorMap& operator=(const XErrorMap&) { return *this; }
    static void checkMap();

private:
    static std::map<unsigned int, QString>* mapError;
};

}  // namespace vek
