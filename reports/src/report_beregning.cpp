#include "report_beregning.h"

#include "kursvang/model/kunde.h"

namespace kursvang::reports {

RapportPersonScope::RapportPersonScope(TKunde& kunde, std::uint8_t person)
    : kunde_(kunde)
    , previous_(kunde.PersonValgt) {
    kunde_.SetPersonValgt(person == 0 ? 0 : 1);
}

RapportPersonScope::~RapportPersonScope() {
    kunde_.SetPersonValgt(previous_);
}

} // namespace kursvang::reports
