// The application's routines around the calculation bridge: the version text
// with the library's version, the common calculation-error message and the
// limit control.
#pragma once

#include "kursvang/model/beregnings_ramme.h"

#include <exception>
#include <string>

namespace kursvang {

class Beregning;
class KundeView;

// What the version text needs of the calculation library: its version, asked through the bridge (which
// raises the call's own exception class when it fails). Tests hand in a fake.
class CalcBridgeAccess {
public:
    virtual ~CalcBridgeAccess() = default;
    // The library's interface version.
    virtual double Modtag_VersionsNummer() = 0;
};

// The closing sentence of the calculation-error message.
extern const char* const kSupportSentence;

// "<program version> (dll: 1.05)" from the library behind bridge. A failing bridge is reported through
// ShowBeregningFejl and leaves text unchanged, as does no bridge.
void GetVersionWithDll(std::string& text, CalcBridgeAccess* bridge);

// The library version as "#.00" with a point: 1.05 -> "1.05", 0.5 -> ".50".
std::string FormatDllVersion(double version);

// Shows the common calculation-error message for e and records
// "<customer file path>: <message>" in the list of calculation errors.
void ShowBeregningFejl(const std::exception& e);

// The limit control of the customer that asks (its KontrollerGraenser, run
// with the customer's own calculation): 0 without a customer or when the run
// fails with one of the system's own errors (reported through
// ShowBeregningFejl); any other exception passes on. It is built with the
// customer view's own code (records), which a customer's check needs.
int RunGranseKontrol(KundeView* kunde);
// The same for the years of the period given instead of the customer's gains period.
int RunGranseKontrol(KundeView* kunde, const BeregningsPeriode& periode);

} // namespace kursvang
