#pragma once
// Exceptions of the calculation bridge: one class per call into the calculation library.
//
// Every wrapped library call that fails raises the class of that call. Its message is the call's prefix
// ("Dll" + the call's name + ":") immediately followed by the text of the exception that the call raised,
// so the real cause (out of memory, a date error) reaches the user and the error list.

#include "kursvang/model/model_error_base.h"

#include <string>
#include <string_view>

namespace kursvang {

// The wrapped library calls, one per export that the bridge guards. Two exports share one class where the
// bridge does (the two modified-price hand-ins, the two share-gains computations).
enum class DllCall {
    PrepareOverFoerselTAktier,
    OverFoerTAktieRec,
    OverFoerTAktieStatusSkiftRec,
    OverFoerTBevagelseAktRec,
    OverFoerTAarligOplAktRec,
    OverFoerTAktieModificeretLagerprincipKurser,
    OverFoerTOblModificeretLagerprincipKurser,
    PrepareOverFoerselTObligation,
    OverFoerTObligationRec,
    OverFoerTBevagelseObligationRec,
    OverFoerTAarligOplObligationRec,
    OverFoerTGraensePerson,
    OverFoerTGraenseRec,
    OverFoerTGranseVardiRec,
    CountSalgsLinier,
    ModtagSalgsLinier,
    ModtagTDekSalgsLinieSummer,
    CountAarligOplAkt,
    ModtagTAarligOplAktieRec,
    ModtagTGraensePerson,
    ModtagTGraenseRec,
    ModtagTGranseVardiRec,
    BeregnGranseKontrol,
    BeregnAktieAvance,
    BeregnAktieAvanceSelskab,
    ModtagAktieAvanceSkatFelter,
    BeregnSimAvance,
    BeregnStatusAktie,
    BeregnOvsOgNoteAktie,
    BeregnNoteRegnskabAktie,
    BeregnNoteRegnskabObligation,
    BeregnTotalOvsAktie,
    ModtagNyeStykvaerdier,
    BeregnNyeStykvaerdier,
    CountAarligOplObligation,
    ModtagTAarligOplObligationRec,
    BeregnAarlObligation,
    BeregnAvanceObligation,
    ModtagObligationAvanceSkatFelter,
    BeregnStatusObligation,
    BeregnOvsOgNoteObligation,
    BeregnTotalOvsObligation,
    BeregnOverfoerPRSkat,
    CountOverforselAktiePR,
    ModtagOverforselAktieRecPR,
    CountOverforselAktieInvPR,
    ModtagOverforselAktieInvRecPR,
    CountOverforselOblPR,
    ModtagOverforselOblRecPR,
    CountOverforselOblInvPR,
    ModtagOverforselOblInvRecPR,
    ModtagVersionsNummer,
};

inline constexpr int kDllCallCount = static_cast<int>(DllCall::ModtagVersionsNummer) + 1;

struct DllCallInfo {
    std::string_view exportName;    // "_BeregnAktieAvance"
    std::string_view className;     // "BeregnAvanceAktieDllException"
    std::string_view messagePrefix; // "DllBeregnAvanceAktie:"
    std::string_view textLogLine;   // the line of the text log after a successful call
};

const DllCallInfo& dllCallInfo(DllCall call);

// Base of the 51 classes, so that callers may catch every calculation failure at once.
class CalcDllException : public ModelErrorBase {
public:
    explicit CalcDllException(const std::string& message)
        : ModelErrorBase(message) {}
    virtual std::string_view className() const = 0;
};

#define KURSVANG_DLL_EXCEPTION(Name)                                                                         \
    class Name : public CalcDllException {                                                                   \
    public:                                                                                                  \
        using CalcDllException::CalcDllException;                                                            \
        std::string_view className() const override { return #Name; }                                        \
    };

KURSVANG_DLL_EXCEPTION(PrepareOverfoersel_TAktierDllException)
KURSVANG_DLL_EXCEPTION(Overfoer_TAktieRecDllException)
KURSVANG_DLL_EXCEPTION(OverFoer_TStatusSkifteAktRecDllException)
KURSVANG_DLL_EXCEPTION(OverFoer_TBevagelseAktRecDllException)
KURSVANG_DLL_EXCEPTION(OverFoer_TAarligOplAktRecDllException)
KURSVANG_DLL_EXCEPTION(OverFoer_TModificeretLagerprincipKurserDllException)
KURSVANG_DLL_EXCEPTION(PrepareOverfoersel_TObligationDllException)
KURSVANG_DLL_EXCEPTION(OverFoer_TObligationRecDllException)
KURSVANG_DLL_EXCEPTION(Overfoer_TBevagelseObligationRecDllException)
KURSVANG_DLL_EXCEPTION(Overfoer_TAarligOplObligationRecDllException)
KURSVANG_DLL_EXCEPTION(Overfoer_TGraensePersonDllException)
KURSVANG_DLL_EXCEPTION(OverFoer_TGraenseRecDllException)
KURSVANG_DLL_EXCEPTION(OverFoer_TGranseVardiRecDllException)
KURSVANG_DLL_EXCEPTION(Count_SalgsLinierDllException)
KURSVANG_DLL_EXCEPTION(Modtag_SalgsLinierDllException)
KURSVANG_DLL_EXCEPTION(Modtag_SalgsLinieSummerDllException)
KURSVANG_DLL_EXCEPTION(Count_AarligOplAktDllException)
KURSVANG_DLL_EXCEPTION(Modtag_TAarligOplAktieRecDllException)
KURSVANG_DLL_EXCEPTION(Modtag_TGraensePersonDllException)
KURSVANG_DLL_EXCEPTION(Modtag_TGraenseRecDllException)
KURSVANG_DLL_EXCEPTION(Modtag_TGranseVardiRecDllException)
KURSVANG_DLL_EXCEPTION(BeregnGranseKontrolDllException)
KURSVANG_DLL_EXCEPTION(BeregnAvanceAktieDllException)
KURSVANG_DLL_EXCEPTION(Modtag_FelterTabSkatAktieDllException)
KURSVANG_DLL_EXCEPTION(BeregnSimAvanceDllException)
KURSVANG_DLL_EXCEPTION(BeregnStatusAktieDllException)
KURSVANG_DLL_EXCEPTION(BeregnOvsOgNoteAktieDllException)
KURSVANG_DLL_EXCEPTION(BeregnNoteRegnskabAktieDllException)
KURSVANG_DLL_EXCEPTION(BeregnNoteRegnskabObligationDllException)
KURSVANG_DLL_EXCEPTION(BeregnTotalOvsAktieDllException)
KURSVANG_DLL_EXCEPTION(Modtag_NyeStykvaerdierDllException)
KURSVANG_DLL_EXCEPTION(BeregnNyeStykvaerdierDllException)
KURSVANG_DLL_EXCEPTION(Count_AarligOplObligationDllException)
KURSVANG_DLL_EXCEPTION(Modtag_TAarligOplObligationRecDllException)
KURSVANG_DLL_EXCEPTION(BeregnAarlObligationDllException)
KURSVANG_DLL_EXCEPTION(BeregnAvanceObligationDllException)
KURSVANG_DLL_EXCEPTION(Modtag_FelterTabSkatObligationDllException)
KURSVANG_DLL_EXCEPTION(BeregnStatusObligationDllException)
KURSVANG_DLL_EXCEPTION(BeregnOvsOgNoteObligationDllException)
KURSVANG_DLL_EXCEPTION(BeregnTotalOvsObligationDllException)
KURSVANG_DLL_EXCEPTION(BeregnOverfoerPRSkatDllException)
KURSVANG_DLL_EXCEPTION(Count_OverforselAktiePRDllException)
KURSVANG_DLL_EXCEPTION(Modtag_OverforselAktieRecPRDllException)
KURSVANG_DLL_EXCEPTION(Count_OverforselAktieInvPRDllException)
KURSVANG_DLL_EXCEPTION(Modtag_OverforselAktieInvRecPRDllException)
KURSVANG_DLL_EXCEPTION(Count_OverforselOblPRDllException)
KURSVANG_DLL_EXCEPTION(Modtag_OverforselOblRecPRDllException)
KURSVANG_DLL_EXCEPTION(Count_OverforselOblInvPRDllException)
KURSVANG_DLL_EXCEPTION(Modtag_OverforselOblInvRecPRDllException)
KURSVANG_DLL_EXCEPTION(Modtag_VersionsNummerDllException)

// Raised when a person's limit object of the customer cannot be fetched while the limits are handed in.
KURSVANG_DLL_EXCEPTION(GraenserKontraAktieGraenserExeException)

#undef KURSVANG_DLL_EXCEPTION

// Raises the class of Call with its prefix followed by Cause.
[[noreturn]] void raiseDllException(DllCall call, std::string_view cause);

// Raises GraenserKontraAktieGraenserExeException; Cause follows its fixed text.
[[noreturn]] void raiseGraenserKontraAktieGraenser(std::string_view cause);

// The fixed text of GraenserKontraAktieGraenserExeException, without the cause.
std::string graenserKontraAktieGraenserText();

} // namespace kursvang
