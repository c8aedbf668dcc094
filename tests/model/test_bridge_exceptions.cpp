// The exception classes of the calculation calls: class, message prefix and the cause after it.

#include "kursvang/model/dll_exceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace kursvang;

namespace {

// One expected result per DllCall value. The name and prefix are compared as text, while the
// callable checks the C++ type; type erasure through std::function lets rows for different
// exception classes sit in one array.
struct Row {
    DllCall call;
    const char* className;
    // Ends with the colon and has no space after it, because the cause follows it directly in the
    // message.
    const char* prefix;
    std::function<bool()> raisesExactClass; // raises the call's class and catches it by that type
};

// E cannot be deduced from the argument, so the caller names it, as in
// catches<BeregnSimAvanceDllException>(DllCall::BeregnSimAvance). Nothing is raised here; the
// returned lambda holds its own copy of call and raises each time it is invoked.
template <class E>
std::function<bool()> catches(DllCall call) {
    return [call] {
        try {
            // Has to leave by throwing, since the try block returns no value of its own; the
            // result comes from whichever handler is entered.
            raiseDllException(call, "cause");
        } catch (const E&) {
            return true;
        } catch (...) {
            // Turns a wrong exception type into a plain false, so the test reports a failed
            // expectation for that row and goes on with the next one.
            return false;
        }
    };
}

// Uses the class token twice, as the text #cls and as the template argument, so the expected name
// and the caught type cannot drift apart. The prefix is written out by hand because it does not
// always follow the class name: OverFoer_TStatusSkifteAktRecDllException goes with
// "DllOverFoer_TAktStatusSkiftRec:".
#define ROW(call, cls, prefix)                                                                               \
    Row {                                                                                                    \
        DllCall::call, #cls, prefix, catches<cls>(DllCall::call)                                             \
    }

// Holds 52 rows but only 50 different classes. The share and bond rows for
// ModificeretLagerprincipKurser have one class and prefix in common, and so do BeregnAktieAvance
// and BeregnAktieAvanceSelskab. A new call needs a row here, and a new class also changes the
// number expected in FiftyOneDistinctClasses.
const Row kRows[] = {
    ROW(PrepareOverFoerselTAktier, PrepareOverfoersel_TAktierDllException, "DllPrepareOverfoersel_TAktier:"),
    ROW(OverFoerTAktieRec, Overfoer_TAktieRecDllException, "DllOverfoer_TAktieRec:"),
    ROW(OverFoerTAktieStatusSkiftRec, OverFoer_TStatusSkifteAktRecDllException,
        "DllOverFoer_TAktStatusSkiftRec:"),
    ROW(OverFoerTBevagelseAktRec, OverFoer_TBevagelseAktRecDllException, "DllOverFoer_TBevagelseAktRec:"),
    ROW(OverFoerTAarligOplAktRec, OverFoer_TAarligOplAktRecDllException, "DllOverFoer_TAarligOplAktRec:"),
    ROW(OverFoerTAktieModificeretLagerprincipKurser, OverFoer_TModificeretLagerprincipKurserDllException,
        "DllOverFoer_TModificeretLagerprincipKurser:"),
    ROW(OverFoerTOblModificeretLagerprincipKurser, OverFoer_TModificeretLagerprincipKurserDllException,
        "DllOverFoer_TModificeretLagerprincipKurser:"),
    ROW(PrepareOverFoerselTObligation, PrepareOverfoersel_TObligationDllException,
        "DllPrepareOverfoersel_TObligation:"),
    ROW(OverFoerTObligationRec, OverFoer_TObligationRecDllException, "DllOverFoer_TObligationRec:"),
    ROW(OverFoerTBevagelseObligationRec, Overfoer_TBevagelseObligationRecDllException,
        "DllOverfoer_TBevagelseObligationRec:"),
    ROW(OverFoerTAarligOplObligationRec, Overfoer_TAarligOplObligationRecDllException,
        "DllOverfoer_TAarligOplObligationRec:"),
    ROW(OverFoerTGraensePerson, Overfoer_TGraensePersonDllException, "DllOverfoer_TGraensePerson:"),
    ROW(OverFoerTGraenseRec, OverFoer_TGraenseRecDllException, "DllOverFoer_TGraenseRec:"),
    ROW(OverFoerTGranseVardiRec, OverFoer_TGranseVardiRecDllException, "DllOverFoer_TGranseVardiRec:"),
    ROW(CountSalgsLinier, Count_SalgsLinierDllException, "DllCount_SalgsLinier:"),
    ROW(ModtagSalgsLinier, Modtag_SalgsLinierDllException, "DllModtag_SalgsLinier:"),
    ROW(ModtagTDekSalgsLinieSummer, Modtag_SalgsLinieSummerDllException, "DllModtag_TDekSalgsLinieSummer:"),
    ROW(CountAarligOplAkt, Count_AarligOplAktDllException, "DllCount_AarligOplAkt:"),
    ROW(ModtagTAarligOplAktieRec, Modtag_TAarligOplAktieRecDllException, "DllModtag_TAarligOplAktieRec:"),
    ROW(ModtagTGraensePerson, Modtag_TGraensePersonDllException, "DllModtag_TGraensePerson:"),
    ROW(ModtagTGraenseRec, Modtag_TGraenseRecDllException, "DllModtag_TGraenseRec:"),
    ROW(ModtagTGranseVardiRec, Modtag_TGranseVardiRecDllException, "DllModtag_TGranseVardiRec:"),
    ROW(BeregnGranseKontrol, BeregnGranseKontrolDllException, "DllBeregnGranseKontrol:"),
    ROW(BeregnAktieAvance, BeregnAvanceAktieDllException, "DllBeregnAvanceAktie:"),
    ROW(BeregnAktieAvanceSelskab, BeregnAvanceAktieDllException, "DllBeregnAvanceAktie:"),
    ROW(ModtagAktieAvanceSkatFelter, Modtag_FelterTabSkatAktieDllException,
        "DllModtag_AktieAvanceSkatFelter:"),
    ROW(BeregnSimAvance, BeregnSimAvanceDllException, "DllBeregnSimAvance:"),
    ROW(BeregnStatusAktie, BeregnStatusAktieDllException, "DllBeregnStatusAktie:"),
    ROW(BeregnOvsOgNoteAktie, BeregnOvsOgNoteAktieDllException, "DllBeregnOvsOgNoteAktie:"),
    ROW(BeregnNoteRegnskabAktie, BeregnNoteRegnskabAktieDllException, "DllBeregnNoteRegnskabAktie:"),
    ROW(BeregnNoteRegnskabObligation, BeregnNoteRegnskabObligationDllException,
        "DllBeregnNoteRegnskabObligation:"),
    ROW(BeregnTotalOvsAktie, BeregnTotalOvsAktieDllException, "DllBeregnTotalOvsAktie:"),
    ROW(ModtagNyeStykvaerdier, Modtag_NyeStykvaerdierDllException, "DllModtag_NyeStykvaerdier:"),
    ROW(BeregnNyeStykvaerdier, BeregnNyeStykvaerdierDllException, "DllBeregnNyeStykvaerdier:"),
    ROW(CountAarligOplObligation, Count_AarligOplObligationDllException, "DllCount_AarligOplObligation:"),
    ROW(ModtagTAarligOplObligationRec, Modtag_TAarligOplObligationRecDllException,
        "DllModtag_TAarligOplObligationRec:"),
    ROW(BeregnAarlObligation, BeregnAarlObligationDllException, "DllBeregnAarlObligation:"),
    ROW(BeregnAvanceObligation, BeregnAvanceObligationDllException, "DllBeregnAvanceObligation:"),
    ROW(ModtagObligationAvanceSkatFelter, Modtag_FelterTabSkatObligationDllException,
        "DllModtag_ObligationAvanceSkatFelter:"),
    ROW(BeregnStatusObligation, BeregnStatusObligationDllException, "DllBeregnStatusObligation:"),
    ROW(BeregnOvsOgNoteObligation, BeregnOvsOgNoteObligationDllException, "DllBeregnOvsOgNoteObligation:"),
    ROW(BeregnTotalOvsObligation, BeregnTotalOvsObligationDllException, "DllBeregnTotalOvsObligation:"),
    ROW(BeregnOverfoerPRSkat, BeregnOverfoerPRSkatDllException, "DllBeregnOverfoerPRSkat:"),
    ROW(CountOverforselAktiePR, Count_OverforselAktiePRDllException, "DllCount_OverforselAktiePR:"),
    ROW(ModtagOverforselAktieRecPR, Modtag_OverforselAktieRecPRDllException,
        "DllModtag_OverforselAktieRecPR:"),
    ROW(CountOverforselAktieInvPR, Count_OverforselAktieInvPRDllException, "DllCount_OverforselAktieInvPR:"),
    ROW(ModtagOverforselAktieInvRecPR, Modtag_OverforselAktieInvRecPRDllException,
        "DllModtag_OverforselAktieInvRecPR:"),
    ROW(CountOverforselOblPR, Count_OverforselOblPRDllException, "DllCount_OverforselOblPR:"),
    ROW(ModtagOverforselOblRecPR, Modtag_OverforselOblRecPRDllException, "DllModtag_OverforselOblRecPR:"),
    ROW(CountOverforselOblInvPR, Count_OverforselOblInvPRDllException, "DllCount_OverforselOblInvPR:"),
    ROW(ModtagOverforselOblInvRecPR, Modtag_OverforselOblInvRecPRDllException,
        "DllModtag_OverforselOblInvRecPR:"),
    ROW(ModtagVersionsNummer, Modtag_VersionsNummerDllException, "DllModtag_VersionsNummer:"),
};
#undef ROW

} // namespace

TEST(BridgeExceptions, EveryCallRaisesItsClassWithPrefixAndCause) {
    // Stops the build when a call is added without a row. Only the totals are compared, so list
    // each call once.
    static_assert(std::size(kRows) == kDllCallCount);
    for (const Row& row : kRows) {
        // Adds the class name to failures inside the loop, which would otherwise not show which
        // row they belong to.
        SCOPED_TRACE(row.className);
        EXPECT_EQ(dllCallInfo(row.call).className, row.className);
        EXPECT_EQ(dllCallInfo(row.call).messagePrefix, row.prefix);
        EXPECT_TRUE(row.raisesExactClass());
        try {
            // Uses a different cause from the one in catches, so the message check below depends
            // on the argument being passed through.
            raiseDllException(row.call, "std::bad_alloc");
            // Reached only if nothing was thrown. FAIL returns from the test, so later rows are
            // not run, unlike after a failed EXPECT.
            FAIL();
        } catch (const CalcDllException& e) {
            EXPECT_EQ(e.className(), row.className);
            // For BeregnStatusAktie the full text is "DllBeregnStatusAktie:std::bad_alloc". Both
            // sides are std::string, so characters are compared and not pointers.
            EXPECT_EQ(std::string(e.what()), std::string(row.prefix) + "std::bad_alloc");
        }
    }
}

TEST(BridgeExceptions, FiftyOneDistinctClasses) {
    // The set drops the repeated names, and string_view makes it compare text and not addresses.
    // The views refer to string literals, which outlive the set.
    std::set<std::string_view> names;
    for (const Row& row : kRows)
        names.insert(row.className);
    // Has no DllCall row, because it is raised through its own function, so it is added by hand:
    // 50 from the table plus this one gives 51.
    names.insert("GraenserKontraAktieGraenserExeException");
    EXPECT_EQ(names.size(), 51u);
}

TEST(BridgeExceptions, LimitsExceptionCarriesItsTextAndTheCause) {
    try {
        // The cause has colons and a full stop of its own, and is expected to arrive unchanged
        // behind the fixed text.
        raiseGraenserKontraAktieGraenser("TAktieGranserPerson.GetAktieGraenseAll: Index error: 1");
        FAIL();
    } catch (const GraenserKontraAktieGraenserExeException& e) {
        const std::string m = e.what();
        // rfind with position 0 can match only at the start, so this is a starts-with test. The CR
        // LF pair is part of the expected text.
        EXPECT_EQ(m.rfind("Der er opstået en utilsigtet fejl.\r\n", 0), 0u);
        // The end of the search text runs straight from "nummer." into the start of the cause,
        // which pins that no space or line break separates them. What stands between the opening
        // sentence and this paragraph is not checked.
        EXPECT_NE(m.find("\r\n\r\nFejlen vedrøre nogle grænser der behandles som aktiegrænser, hvilket bedes "
                         "oplyses ved henvendelse på ovenstående nummer.TAktieGranserPerson"),
                  std::string::npos);
    }
}
