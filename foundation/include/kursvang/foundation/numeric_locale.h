#pragma once
// Numbers written into files never follow the user's locale: a C library or
// another library that formats or reads a number with printf or strtod uses
// the process's LC_NUMERIC, which Qt sets from the desktop (a decimal comma
// on a Danish one). A writer that hands numbers to such code holds a
// CNumericLocale while it works.

#include <locale.h>

namespace kursvang {

/// While it lives, the calling thread formats and reads numbers the C way
/// ("0.7"); every other category of its locale, and every other thread, stays
/// as it was.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t own_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

} // namespace kursvang
