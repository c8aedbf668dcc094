// The calculation bridge: sessions, the wrapper around every library call, the values of the bound customer
// and the operations.

#include "kursvang/model/call_dll.h"

#include "call_dll_detail.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/record_convert.h"
#include "kursvang/model/xml_log_records.h"

#include <cstring>

namespace kursvang {

TCallDll::TCallDll(IKalkyle& library, TXMLLog& log, const TKunde* kunde)
    : lib_(library)
    , log_(log)
    , kunde_(kunde) {
    // The log's version element asks the library directly, outside any session and wrapper.
    log_.attachLibraryVersionReader([&lib = lib_] { return lib.ModtagVersionsNummer(); });
}

TCallDll::~TCallDll() {
    log_.detachLibraryVersionReader();
}

void TCallDll::SetAutoMem(bool on) {
    autoMem_ = on;
    autoMemNoted_ = false;
}

const TKunde& TCallDll::kunde() const {
    if (!kunde_)
        throw Exception("Beregningen har ingen kunde.");
    return *kunde_;
}

void TCallDll::createGlobals(std::int32_t type) {
    if (!autoMem_ && !autoMemNoted_) {
        log_.WriteTextLog(
            "AutoMem er slået fra (/noautomem); det ignoreres, hver beregning har sin egen session");
        autoMemNoted_ = true;
    }
    lib_.CreateGlobals(type);
    log_.WriteTextLog("CreateGlobals");
}

void TCallDll::freeGlobals(std::int32_t type, bool log) {
    lib_.FreeGlobals(type);
    if (log) {
        log_.WriteTextLog("FreeGlobals");
        log_.WriteTextLog("");
    }
}

// ---- Values ----

void TCallDll::GetStartDato(char (&out)[9]) const {
    std::memset(out, 0, sizeof out);
    if (kunde_)
        DateToRecDate(kunde_->StartDato, out);
}

void TCallDll::GetSlutDato(char (&out)[9]) const {
    std::memset(out, 0, sizeof out);
    if (kunde_)
        DateToRecDate(kunde_->SlutDato, out);
}

std::int32_t TCallDll::GetAntalDecimaler() const {
    // A report run rounds to the decimals it was made with; every other question to the setting as it is.
    if (udskriftsLager_)
        return udskriftsLager_->antalDecimaler;
    return ReadAppInt(0, "Print", "AntalDecimaler", 0);
}

std::uint8_t TCallDll::princip() const {
    return princip_ ? *princip_ : kunde().RgnSkPrincip;
}

std::int32_t TCallDll::GetAntalPersoner() const {
    return kunde_ && kunde_->CivilTilstand == 2 ? 2 : 1;
}

// ---- Log elements ----

pugi::xml_node TCallDll::operationNode(const char* name, int sw) {
    logNode_ = pugi::xml_node();
    if (logOn(sw) || log_.Master)
        logNode_ = log_.AddCallNode(name);
    return logOn(sw) ? logNode_ : pugi::xml_node();
}

pugi::xml_node TCallDll::handInParent() {
    if (!log_.Master)
        return {};
    if (!logNode_)
        logNode_ = log_.AddCallNode("TestOverfoerAktier");
    return logNode_;
}

// ---- Simple operations ----

double TCallDll::Modtag_VersionsNummer() {
    pugi::xml_node e = operationNode("DllModtag_VersionsNummer", swModtagVersionsNummer);
    const double v = call(DllCall::ModtagVersionsNummer, [&] { return lib_.ModtagVersionsNummer(); });
    if (e)
        e.append_attribute("Version") = xmllog::amount(v).c_str();
    return v;
}

// Not wrapped: the library's date error reaches the caller as it is.
double TCallDll::Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin, double renteSats,
                              double nomBelob) {
    char start[9], valoer[9], terminTxt[9];
    GetStartDato(start);
    DateToRecDate(valoerDato, valoer);
    DateToRecDate(termin, terminTxt);
    return lib_.BeregnObligationBevHandelsrente(start, valoer, terminTxt, tilskriv, renteSats, nomBelob);
}

void TCallDll::TestOverfoerAktier(const BeregningsPeriode& periode) {
    PeriodeScope p(*this, periode);
    logNode_ = pugi::xml_node();
    Session s(*this, 1);
    overfoerAktier("", kTest);
    s.free();
}

} // namespace kursvang
