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

// What these routines need of the calculation bridge; the bridge implements
// it and installs itself, tests install a fake.
class CalcBridgeAccess {
public:
    virtual ~CalcBridgeAccess() = default;
    // A customer is bound to the bridge.
    virtual bool HasKunde() const = 0;
    // The bound customer; nullptr when none.
    virtual KundeView* BundetKunde() const = 0;
    // The library's interface version.
    virtual double Modtag_VersionsNummer() = 0;
    // Binds the bridge to the customer and answers the calculation it is now bound to; nullptr for a
    // bridge that calculates nothing for customers.
    virtual Beregning* BindKunde(KundeView& /*kunde*/) { return nullptr; }
};

CalcBridgeAccess* CurrentCalcBridge();
// Installs the bridge (not owned); nullptr removes it.
void SetCalcBridge(CalcBridgeAccess* bridge);

// The closing sentence of the calculation-error message.
extern const char* const kSupportSentence;

// "<program version> (dll: 1.05)". A failing bridge is reported through
// ShowBeregningFejl and leaves text unchanged.
void GetVersionWithDll(std::string& text);

// The library version as "#.00" with a point: 1.05 -> "1.05", 0.5 -> ".50".
std::string FormatDllVersion(double version);

// Shows the common calculation-error message for e and records
// "<customer file path>: <message>" in the list of calculation errors.
void ShowBeregningFejl(const std::exception& e);

// The limit control of the customer bound to the installed bridge (the
// customer's KontrollerGraenser): 0 without a bound customer or when the run
// fails with one of the system's own errors (reported through
// ShowBeregningFejl); any other exception passes on. It is built with the
// customer view's own code (records), which a customer's check needs.
int RunGranseKontrol();
// The same for the years of the period given instead of the customer's gains period.
int RunGranseKontrol(const BeregningsPeriode& periode);

} // namespace kursvang
