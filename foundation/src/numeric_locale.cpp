#include "kursvang/foundation/numeric_locale.h"

namespace kursvang {

CNumericLocale::CNumericLocale() {
    // A copy of the thread's locale with only the numbers replaced, so that
    // texts keep their character set.
    const locale_t current = uselocale(static_cast<locale_t>(0));
    const locale_t copy = duplocale(current);
    if (copy == static_cast<locale_t>(0))
        return;
    own_ = newlocale(LC_NUMERIC_MASK, "C", copy);
    if (own_ == static_cast<locale_t>(0)) {
        freelocale(copy);
        return;
    }
    previous_ = uselocale(own_);
}

CNumericLocale::~CNumericLocale() {
    if (own_ == static_cast<locale_t>(0))
        return;
    uselocale(previous_);
    freelocale(own_);
}

} // namespace kursvang
