#pragma once
// Numbers that the library formats or parses must not follow the user's locale: a German
// desktop would otherwise turn 1.5 into "1,5". This switches the calling thread to the C
// locale for the lifetime of the object and restores the thread's previous locale after.

namespace vek::platform {

class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    void* previous = nullptr;  // the thread's locale handle before the switch
};

}  // namespace vek::platform
