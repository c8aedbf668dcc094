/*
 * Turns a failed library call into an exception of its own class, with a message that names the
 * call. A table indexed by the DllCall number holds the names and texts, and a switch picks the
 * C++ type to throw, since a type cannot be looked up from a string. Table, enum and switch must
 * stay in step: a new call needs an enum value, an entry at the same position and a case. A last
 * pair of functions builds and throws the error about limits handled as share limits, which
 * belongs to no single call.
 */
#include "kursvang/model/dll_exceptions.h"

#include "kursvang/model/calc_routines.h"

#include <array>

namespace kursvang {

namespace {

// Call, export name, exception class, message prefix, text-log line. A few class names and prefixes do not
// follow the export's spelling; they are kept as the error list and the log readers know them.
constexpr std::array<DllCallInfo, kDllCallCount> kCalls{{
    {"_PrepareOverFoersel_TAktier", "PrepareOverfoersel_TAktierDllException",
     "DllPrepareOverfoersel_TAktier:", "PrepareOverfoersel_TAktier"},
    {"_OverFoer_TAktieRec", "Overfoer_TAktieRecDllException", "DllOverfoer_TAktieRec:", "Overfoer_TAktieRec"},
    {"_OverFoer_TAktieStatusSkiftRec", "OverFoer_TStatusSkifteAktRecDllException",
     "DllOverFoer_TAktStatusSkiftRec:", "OverFoer_TAktStatusSkiftRec"},
    {"_OverFoer_TBevagelseAktRec", "OverFoer_TBevagelseAktRecDllException",
     "DllOverFoer_TBevagelseAktRec:", "OverFoer_TBevagelseAktRec"},
    {"_OverFoer_TAarligOplAktRec", "OverFoer_TAarligOplAktRecDllException",
     "DllOverFoer_TAarligOplAktRec:", "OverFoer_TAarligOplAktRec"},
    {"_OverFoer_TAktieModificeretLagerprincipKurser", "OverFoer_TModificeretLagerprincipKurserDllException",
     "DllOverFoer_TModificeretLagerprincipKurser:", "OverFoer_TModificeretLagerprincipKurser"},
    {"_OverFoer_TOblModificeretLagerprincipKurser", "OverFoer_TModificeretLagerprincipKurserDllException",
     "DllOverFoer_TModificeretLagerprincipKurser:", "OverFoer_TModificeretLagerprincipKurser"},
    {"_PrepareOverFoersel_TObligation", "PrepareOverfoersel_TObligationDllException",
     "DllPrepareOverfoersel_TObligation:", "PrepareOverfoersel_TObligation"},
    {"_OverFoer_TObligationRec", "OverFoer_TObligationRecDllException",
     "DllOverFoer_TObligationRec:", "OverFoer_TObligationRec"},
    {"_OverFoer_TBevagelseObligationRec", "Overfoer_TBevagelseObligationRecDllException",
     "DllOverfoer_TBevagelseObligationRec:", "Overfoer_TBevagelseObligationRec"},
    {"_OverFoer_TAarligOplObligationRec", "Overfoer_TAarligOplObligationRecDllException",
     "DllOverfoer_TAarligOplObligationRec:", "Overfoer_TAarligOplObligationRec"},
    {"_OverFoer_TGraensePerson", "Overfoer_TGraensePersonDllException",
     "DllOverfoer_TGraensePerson:", "Overfoer_TGraensePerson"},
    {"_OverFoer_TGraenseRec", "OverFoer_TGraenseRecDllException",
     "DllOverFoer_TGraenseRec:", "OverFoer_TGraenseRec"},
    {"_OverFoer_TGranseVardiRec", "OverFoer_TGranseVardiRecDllException",
     "DllOverFoer_TGranseVardiRec:", "OverFoer_TGranseVardiRec"},
    {"_Count_SalgsLinier", "Count_SalgsLinierDllException", "DllCount_SalgsLinier:", "Count_SalgsLinier"},
    {"_Modtag_SalgsLinier", "Modtag_SalgsLinierDllException", "DllModtag_SalgsLinier:", "Modtag_SalgsLinier"},
    {"_Modtag_TDekSalgsLinieSummer", "Modtag_SalgsLinieSummerDllException",
     "DllModtag_TDekSalgsLinieSummer:", "DllModtag_TDekSalgsLinieSummer"},
    {"_Count_AarligOplAkt", "Count_AarligOplAktDllException", "DllCount_AarligOplAkt:", "Count_AarligOplAkt"},
    {"_Modtag_TAarligOplAktieRec", "Modtag_TAarligOplAktieRecDllException",
     "DllModtag_TAarligOplAktieRec:", "Modtag_TAarligOplAktieRec"},
    {"_Modtag_TGraensePerson", "Modtag_TGraensePersonDllException",
     "DllModtag_TGraensePerson:", "Modtag_TGraensePerson"},
    {"_Modtag_TGraenseRec", "Modtag_TGraenseRecDllException", "DllModtag_TGraenseRec:", "Modtag_TGraenseRec"},
    {"_Modtag_TGranseVardiRec", "Modtag_TGranseVardiRecDllException",
     "DllModtag_TGranseVardiRec:", "Modtag_TGranseVardiRec"},
    {"_BeregnGranseKontrol", "BeregnGranseKontrolDllException",
     "DllBeregnGranseKontrol:", "BeregnGranseKontrol"},
    {"_BeregnAktieAvance", "BeregnAvanceAktieDllException", "DllBeregnAvanceAktie:", "BeregnAvanceAktie"},
    {"_BeregnAktieAvanceSelskab", "BeregnAvanceAktieDllException",
     "DllBeregnAvanceAktie:", "BeregnAvanceAktie"},
    {"_Modtag_AktieAvanceSkatFelter", "Modtag_FelterTabSkatAktieDllException",
     "DllModtag_AktieAvanceSkatFelter:", "Modtag_AktieAvanceSkatFelter()"},
    {"_BeregnSimAvance", "BeregnSimAvanceDllException", "DllBeregnSimAvance:", "BeregnSimAvance"},
    {"_BeregnStatusAktie", "BeregnStatusAktieDllException", "DllBeregnStatusAktie:", "BeregnStatusAktie"},
    {"_BeregnOvsOgNoteAktie", "BeregnOvsOgNoteAktieDllException",
     "DllBeregnOvsOgNoteAktie:", "BeregnOvsOgNoteAktie"},
    {"_BeregnNoteRegnskabAktie", "BeregnNoteRegnskabAktieDllException",
     "DllBeregnNoteRegnskabAktie:", "BeregnNoteRegnskabAktie"},
    {"_BeregnNoteRegnskabObligation", "BeregnNoteRegnskabObligationDllException",
     "DllBeregnNoteRegnskabObligation:", "BeregnNoteRegnskabObligation"},
    {"_BeregnTotalOvsAktie", "BeregnTotalOvsAktieDllException",
     "DllBeregnTotalOvsAktie:", "BeregnTotalOvsAktie"},
    {"_Modtag_NyeStykvaerdier", "Modtag_NyeStykvaerdierDllException",
     "DllModtag_NyeStykvaerdier:", "Modtag_NyeStykvaerdier"},
    {"_BeregnNyeStykvaerdier", "BeregnNyeStykvaerdierDllException",
     "DllBeregnNyeStykvaerdier:", "BeregnNyeStykvaerdier()"},
    {"_Count_AarligOplObligation", "Count_AarligOplObligationDllException",
     "DllCount_AarligOplObligation:", "Count_AarligOplObligation"},
    {"_Modtag_TAarligOplObligationRec", "Modtag_TAarligOplObligationRecDllException",
     "DllModtag_TAarligOplObligationRec:", "Modtag_TAarligOplObligationRec"},
    {"_BeregnAarlObligation", "BeregnAarlObligationDllException",
     "DllBeregnAarlObligation:", "BeregnAarlObligation()"},
    {"_BeregnAvanceObligation", "BeregnAvanceObligationDllException",
     "DllBeregnAvanceObligation:", "BeregnAvanceObligation"},
    {"_Modtag_ObligationAvanceSkatFelter", "Modtag_FelterTabSkatObligationDllException",
     "DllModtag_ObligationAvanceSkatFelter:", "Modtag_ObligationAvanceSkatFelter()"},
    {"_BeregnStatusObligation", "BeregnStatusObligationDllException",
     "DllBeregnStatusObligation:", "BeregnStatusObligation"},
    {"_BeregnOvsOgNoteObligation", "BeregnOvsOgNoteObligationDllException",
     "DllBeregnOvsOgNoteObligation:", "BeregnOvsOgNoteObligation"},
    {"_BeregnTotalOvsObligation", "BeregnTotalOvsObligationDllException",
     "DllBeregnTotalOvsObligation:", "BeregnTotalOvsObligation"},
    {"_BeregnOverfoerPRSkat", "BeregnOverfoerPRSkatDllException",
     "DllBeregnOverfoerPRSkat:", "BeregnOverfoerPRSkat"},
    {"_Count_OverforselAktiePR", "Count_OverforselAktiePRDllException",
     "DllCount_OverforselAktiePR:", "Count_OverforselAktiePR()"},
    {"_Modtag_OverforselAktieRecPR", "Modtag_OverforselAktieRecPRDllException",
     "DllModtag_OverforselAktieRecPR:", "Modtag_OverforselAktieRecPR"},
    {"_Count_OverforselAktieInvPR", "Count_OverforselAktieInvPRDllException",
     "DllCount_OverforselAktieInvPR:", "Count_OverforselAktieInvPR()"},
    {"_Modtag_OverforselAktieInvRecPR", "Modtag_OverforselAktieInvRecPRDllException",
     "DllModtag_OverforselAktieInvRecPR:", "Modtag_OverforselAktieInvRecPR"},
    {"_Count_OverforselOblPR", "Count_OverforselOblPRDllException",
     "DllCount_OverforselOblPR:", "Count_OverforselOblPR()"},
    {"_Modtag_OverforselOblRecPR", "Modtag_OverforselOblRecPRDllException",
     "DllModtag_OverforselOblRecPR:", "Modtag_OverforselOblRecPR"},
    {"_Count_OverforselOblInvPR", "Count_OverforselOblInvPRDllException",
     "DllCount_OverforselOblInvPR:", "Count_OverforselOblInvPR()"},
    {"_Modtag_OverforselOblInvRecPR", "Modtag_OverforselOblInvRecPRDllException",
     "DllModtag_OverforselOblInvRecPR:", "Modtag_OverforselOblInvRecPR"},
    {"_Modtag_VersionsNummer", "Modtag_VersionsNummerDllException",
     "DllModtag_VersionsNummer:", "Modtag_VersionsNummer"},
}};

// Joins the call's prefix and the cause and throws them as E. Each prefix ends in a colon and
// nothing is put between, so cause "x" for BeregnStatusAktie gives "DllBeregnStatusAktie:x". Being
// noreturn, it lets the cases below stand without a break.
template <class E>
[[noreturn]] void raise(DllCall call, std::string_view cause) {
    // Built from the table entry and not from the name of E, because the two can be spelled
    // differently.
    std::string message(dllCallInfo(call).messagePrefix);
    message += cause;
    // E must be constructible from a std::string; the finished message is all the exception gets
    // from here.
    throw E(message);
}

} // namespace

// Gives the table entry for a call. The reference points into a constant with static lifetime, so
// callers may keep it.
const DllCallInfo& dllCallInfo(DllCall call) {
    // The enum value is used directly as the position, so reordering either the enum or the table
    // alone would give calls each other's names. A value beyond the table throws std::out_of_range
    // instead of reading past the end.
    return kCalls.at(static_cast<std::size_t>(call));
}

// Always leaves by an exception. The class names in the table are only text, so this switch has to
// repeat the mapping as types; a changed name must be changed in both places.
void raiseDllException(DllCall call, std::string_view cause) {
    // There is no default label, so compilers that check switches over enums can warn when a new
    // call has no case.
    switch (call) {
    // The cases follow the table's order, which makes the two easy to compare. The first group
    // covers the transfers of shares and their records.
    case DllCall::PrepareOverFoerselTAktier:
        raise<PrepareOverfoersel_TAktierDllException>(call, cause);
    case DllCall::OverFoerTAktieRec:
        raise<Overfoer_TAktieRecDllException>(call, cause);
    // The class is spelled TStatusSkifteAktRec while the message says TAktStatusSkiftRec, so
    // searching for the one does not find the other.
    case DllCall::OverFoerTAktieStatusSkiftRec:
        raise<OverFoer_TStatusSkifteAktRecDllException>(call, cause);
    case DllCall::OverFoerTBevagelseAktRec:
        raise<OverFoer_TBevagelseAktRecDllException>(call, cause);
    case DllCall::OverFoerTAarligOplAktRec:
        raise<OverFoer_TAarligOplAktRecDllException>(call, cause);
    // The share and bond versions share one class and one message prefix. The error therefore does
    // not show which was being transferred; only the export name in the table differs.
    case DllCall::OverFoerTAktieModificeretLagerprincipKurser:
    case DllCall::OverFoerTOblModificeretLagerprincipKurser:
        raise<OverFoer_TModificeretLagerprincipKurserDllException>(call, cause);
    // The bond transfers start here, in the same order as for shares: prepare, the security, its
    // movements, its yearly records.
    case DllCall::PrepareOverFoerselTObligation:
        raise<PrepareOverfoersel_TObligationDllException>(call, cause);
    case DllCall::OverFoerTObligationRec:
        raise<OverFoer_TObligationRecDllException>(call, cause);
    // This class begins with Overfoer, with a small f, and the one before it with OverFoer. The
    // spelling varies from entry to entry, so a handler or a text search has to use the exact
    // form.
    case DllCall::OverFoerTBevagelseObligationRec:
        raise<Overfoer_TBevagelseObligationRecDllException>(call, cause);
    case DllCall::OverFoerTAarligOplObligationRec:
        raise<Overfoer_TAarligOplObligationRecDllException>(call, cause);
    // The limits go in at three levels, person, limit and dated value, each with a class of its
    // own, so the error shows how far the transfer came.
    case DllCall::OverFoerTGraensePerson:
        raise<Overfoer_TGraensePersonDllException>(call, cause);
    case DllCall::OverFoerTGraenseRec:
        raise<OverFoer_TGraenseRecDllException>(call, cause);
    case DllCall::OverFoerTGranseVardiRec:
        raise<OverFoer_TGranseVardiRecDllException>(call, cause);
    // Raised from modtagSalgsLinier, which asks for a count per security and person before it
    // fetches the lines.
    case DllCall::CountSalgsLinier:
        raise<Count_SalgsLinierDllException>(call, cause);
    case DllCall::ModtagSalgsLinier:
        raise<Modtag_SalgsLinierDllException>(call, cause);
    // The class leaves out TDek, which the message prefix keeps. The same error covers the
    // requested person's sums and the other person's, which are fetched for the log.
    case DllCall::ModtagTDekSalgsLinieSummer:
        raise<Modtag_SalgsLinieSummerDllException>(call, cause);
    // Count and fetch have separate classes here as well, so a failure tells whether the number of
    // yearly records or one record could not be read.
    case DllCall::CountAarligOplAkt:
        raise<Count_AarligOplAktDllException>(call, cause);
    case DllCall::ModtagTAarligOplAktieRec:
        raise<Modtag_TAarligOplAktieRecDllException>(call, cause);
    // The counterparts of the three limit transfers above, raised when modtagGraenser reads the
    // same levels back. The names differ only in Modtag for Overfoer.
    case DllCall::ModtagTGraensePerson:
        raise<Modtag_TGraensePersonDllException>(call, cause);
    case DllCall::ModtagTGraenseRec:
        raise<Modtag_TGraenseRecDllException>(call, cause);
    case DllCall::ModtagTGranseVardiRec:
        raise<Modtag_TGranseVardiRecDllException>(call, cause);
    // The same class also serves as the fallback after the switch, so it is not by itself proof
    // that the limit check was running; the cause text has to be read too.
    case DllCall::BeregnGranseKontrol:
        raise<BeregnGranseKontrolDllException>(call, cause);
    // The two gains routines share a class, and its name has the words in another order: the call
    // is BeregnAktieAvance, the class and message say BeregnAvanceAktie, as the log element does.
    case DllCall::BeregnAktieAvance:
    case DllCall::BeregnAktieAvanceSelskab:
        raise<BeregnAvanceAktieDllException>(call, cause);
    // The class says FelterTabSkatAktie where the call and message say AktieAvanceSkatFelter. The
    // bond version further down follows the same pattern.
    case DllCall::ModtagAktieAvanceSkatFelter:
        raise<Modtag_FelterTabSkatAktieDllException>(call, cause);
    case DllCall::BeregnSimAvance:
        raise<BeregnSimAvanceDllException>(call, cause);
    // From here come the questions about one security, which TCallDll::spoerg asks. Shares and
    // bonds have separate classes even where they fill the same record type.
    case DllCall::BeregnStatusAktie:
        raise<BeregnStatusAktieDllException>(call, cause);
    case DllCall::BeregnOvsOgNoteAktie:
        raise<BeregnOvsOgNoteAktieDllException>(call, cause);
    case DllCall::BeregnNoteRegnskabAktie:
        raise<BeregnNoteRegnskabAktieDllException>(call, cause);
    // The bond version stands directly after the share version, ahead of the other bond questions,
    // because that is its place in the table.
    case DllCall::BeregnNoteRegnskabObligation:
        raise<BeregnNoteRegnskabObligationDllException>(call, cause);
    case DllCall::BeregnTotalOvsAktie:
        raise<BeregnTotalOvsAktieDllException>(call, cause);
    // The read-back is listed before its calculation, although NyeStykvaerdier calls them the
    // other way round. The order is that of the table and says nothing about the order of calls.
    case DllCall::ModtagNyeStykvaerdier:
        raise<Modtag_NyeStykvaerdierDllException>(call, cause);
    case DllCall::BeregnNyeStykvaerdier:
        raise<BeregnNyeStykvaerdierDllException>(call, cause);
    // The same applies to the bonds' yearly records: the count and the fetch stand before
    // BeregnAarlObligation, which has to run first.
    case DllCall::CountAarligOplObligation:
        raise<Count_AarligOplObligationDllException>(call, cause);
    case DllCall::ModtagTAarligOplObligationRec:
        raise<Modtag_TAarligOplObligationRecDllException>(call, cause);
    case DllCall::BeregnAarlObligation:
        raise<BeregnAarlObligationDllException>(call, cause);
    case DllCall::BeregnAvanceObligation:
        raise<BeregnAvanceObligationDllException>(call, cause);
    // Reached only when the caller of AvanceObligationer asks for the tax fields.
    case DllCall::ModtagObligationAvanceSkatFelter:
        raise<Modtag_FelterTabSkatObligationDllException>(call, cause);
    case DllCall::BeregnStatusObligation:
        raise<BeregnStatusObligationDllException>(call, cause);
    case DllCall::BeregnOvsOgNoteObligation:
        raise<BeregnOvsOgNoteObligationDllException>(call, cause);
    case DllCall::BeregnTotalOvsObligation:
        raise<BeregnTotalOvsObligationDllException>(call, cause);
    // Raised before any of the four lists below is read, since they are results of this
    // calculation.
    case DllCall::BeregnOverfoerPRSkat:
        raise<BeregnOverfoerPRSkatDllException>(call, cause);
    // Four pairs of count and row calls follow: shares, share Inv records, bonds and bond Inv
    // records. A failure in any of them leaves Overfoersel by exception, so lists already read are
    // dropped with it and the caller gets no partial result.
    case DllCall::CountOverforselAktiePR:
        raise<Count_OverforselAktiePRDllException>(call, cause);
    case DllCall::ModtagOverforselAktieRecPR:
        raise<Modtag_OverforselAktieRecPRDllException>(call, cause);
    case DllCall::CountOverforselAktieInvPR:
        raise<Count_OverforselAktieInvPRDllException>(call, cause);
    // The share and bond Inv rows have the same record type, but their own classes, so the error
    // still tells which list failed.
    case DllCall::ModtagOverforselAktieInvRecPR:
        raise<Modtag_OverforselAktieInvRecPRDllException>(call, cause);
    case DllCall::CountOverforselOblPR:
        raise<Count_OverforselOblPRDllException>(call, cause);
    case DllCall::ModtagOverforselOblRecPR:
        raise<Modtag_OverforselOblRecPRDllException>(call, cause);
    case DllCall::CountOverforselOblInvPR:
        raise<Count_OverforselOblInvPRDllException>(call, cause);
    case DllCall::ModtagOverforselOblInvRecPR:
        raise<Modtag_OverforselOblInvRecPRDllException>(call, cause);
    // The last entry in the table.
    case DllCall::ModtagVersionsNummer:
        raise<Modtag_VersionsNummerDllException>(call, cause);
    }
    // Passes the fixed BeregnGranseKontrol and not call, because a value outside the enum could
    // make the table lookup throw std::out_of_range and lose the cause.
    raise<BeregnGranseKontrolDllException>(DllCall::BeregnGranseKontrol, cause); // not reached
}

// Kept apart from the throwing function so the text can also be had without an exception or a
// cause. The user reads it, so it is in Danish and has Windows line ends.
std::string graenserKontraAktieGraenserText() {
    // Starting from a std::string makes the + signs join text; the adjacent literals at the end
    // are merged by the compiler. The support sentence is a shared constant and must come before
    // the last part, which refers back to the number above.
    return std::string("Der er opstået en utilsigtet fejl.\r\n") + kSupportSentence +
           "\r\n"
           "\r\n"
           "Fejlen vedrøre nogle grænser der behandles som aktiegrænser, hvilket bedes oplyses ved "
           "henvendelse på "
           "ovenstående nummer.";
}

// Always throws. It takes no DllCall and uses no table entry, so its message has no call prefix,
// unlike those from raiseDllException.
void raiseGraenserKontraAktieGraenser(std::string_view cause) {
    std::string message = graenserKontraAktieGraenserText();
    // The cause follows the final full stop directly, so a caller that wants a space or a new line
    // there must put it at the start of the cause.
    message += cause;
    throw GraenserKontraAktieGraenserExeException(message);
}

} // namespace kursvang
