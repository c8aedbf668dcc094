#pragma once
// Where the standard print codes take the persons from: the master data of
// the open customer, as its customer file stores them.

#include "kursvang/reports/report_codes.h"

#include <functional>

namespace kursvang {
class TKunde;
}

namespace kursvang::reports {

/// The customer's civil status code, packed CPR numbers and names as the
/// customer file's master data holds them.
StdSkatStamdata StdSkatStamdataOf(const TKunde& kunde);

/// Installs SetStdSkatStamdataSource over the open customer that `openKunde`
/// answers; no open customer gives empty person codes.
void InstallKundeStamdataSource(std::function<const TKunde*()> openKunde);

} // namespace kursvang::reports
