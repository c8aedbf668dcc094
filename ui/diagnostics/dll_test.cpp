// The calculation library's diagnostics without widgets.

#include "kursvang/ui/diagnostics/dll_test.h"

#include "kalkyle/kalkyle.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/xml_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace kursvang {

namespace {

// Counts bytes, unlike the padRight of the diagnostic views, which is enough for ASCII names and
// numbers; a letter such as æ would count as two.
std::string padRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string padLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Two is the least width, not the greatest: 7 gives "07" and 125 gives "125".
std::string two(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}

// Whole milliseconds of a duration in days, to the nearest one.
long long milliseconds(double duration) {
    return std::llround(duration * 86400000.0);
}

} // namespace

// ---- record sizes ----------------------------------------------------------------------------

const std::array<const char*, 42>& RecordSizeNames() {
    // RecordSizeLines pairs names and sizes by index, so the order must follow the two size
    // tables. A name left out would still compile and leave a null pointer at the end of the
    // array.
    static const std::array<const char*, 42> names = {
        "TDekCheckSizeof",
        "SmallIntShort",
        "DoubleDouble",
        "IntegerInt",
        "TDato",
        "TPersonDouble",
        "TIsin",
        "TValutaAr",
        "TNavn",
        "TTekst",
        "TSeNrRegNr",
        "TKontoNrDepotNr",
        "TDekGenerelSkat",
        "TDekRegnskabNoteVPOutput",
        "TDekInvRec",
        "TDekAktRec",
        "TDekOblRec",
        "TDekCountSalgsLinier",
        "TDekSalgsLinieSummer",
        "TDekOvsKursOvsNomNoteOutput",
        "TDekSimAvanceLinie",
        "TDekSimAvanceOutput",
        "TDekStatusAktieOutput",
        "TDekTotalOvsOutput",
        "TDekGraenseRec",
        "TDekGranseVardiRec",
        "TDekAarligOplAktieRec",
        "TDekBevagelseAktieRec",
        "TDekExtraOplysningRec",
        "TDekSimulation",
        "TDekSkatLinie",
        "TDekSkat",
        "TDekAktieRec",
        "TDekAktieAvanceUdskrift",
        "TDekAktieStatusSkiftRec",
        "TDekStatusOblOutput",
        "TDekModtagSalgsLinier",
        "TDekSalgLinie",
        "TDekAarligOplOblRec",
        "TDekBevagelseOblRec",
        "TDekObligationRec",
        "TDekObligationAvanceUdskrift",
    };
    return names;
}

// The error count is set afresh on each call and not added to. Equal sizes get two leading spaces
// in place of "* ", which keeps the columns in line: 8 against 8 is a plain line, 8 against 12 is
// marked on both sides and counted.
std::vector<std::string> RecordSizeLines(const TDekCheckSizeof& expected, const TDekCheckSizeof& library,
                                         int& errors) {
    errors = 0;
    std::vector<std::string> lines;
    lines.push_back(std::string(30, ' ') + padLeft("EXE", 4) + std::string(5, ' ') + padLeft("DLL", 4));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string line = padRight(RecordSizeNames()[i], 30) +
                                 padLeft(std::to_string(expected[i]), 4) + std::string(5, ' ') +
                                 padLeft(std::to_string(library[i]), 4);
        if (expected[i] == library[i]) {
            lines.push_back("  " + line);
        } else {
            lines.push_back("* " + line + " *");
            ++errors;
        }
    }
    return lines;
}

std::string RecordSizeCaption(int errors) {
    std::string caption = "Test af kommunikation mellem EXE og DLL";
    if (errors > 0)
        caption += " (ERRORS: " + std::to_string(errors) + " stk. - markeret med *)";
    return caption;
}

// The leading :: in the body picks the library's own struct, which Kalkyle_RecordSize fills
// through the pointer; the plain name is the program's table. The sizes are copied one by one, so
// the struct must hold at least out.size() entries.
TDekCheckSizeof LibraryRecordSizes() {
    ::TDekCheckSizeof table{};
    Kalkyle_RecordSize(&table);
    TDekCheckSizeof out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = table.Size[i];
    return out;
}

// ---- time texts ------------------------------------------------------------------------------

std::string CalcTimeText(double duration) {
    // 83045 ms is shown as "01:23,045": 83045 % 1000 is 45, padded to "045", 83 % 60 is 23 and
    // 83045 / 60000 is 1. Minutes wrap at 60, so 61 minutes show as "01:00,000", while
    // TotalTimeLine lets them run on to "61:00,000".
    const long long ms = milliseconds(duration);
    std::string millis = std::to_string(ms % 1000);
    millis = std::string(3 - millis.size(), '0') + millis;
    return two((ms / 60000) % 60) + ":" + two((ms / 1000) % 60) + "," + millis;
}

std::string TotalTimeLine(double total) {
    const long long ms = milliseconds(total);
    std::string millis = std::to_string(ms % 1000);
    millis = std::string(3 - millis.size(), '0') + millis;
    const std::string text =
        "(Total calctime: " + two(ms / 60000) + ":" + two((ms / 1000) % 60) + "," + millis + ")";
    // Width 77 is the length of a ResultLine with nothing running over: 6 for the status, 35 for
    // the name, 2 for the comma and space, 12 for the isin, 12 for " (calctime: ", 9 for the time
    // and 1 for the bracket. The total thus ends under the single times.
    return padLeft(text, 77);
}

std::string ResultLine(bool ok, const std::string& name, const std::string& isin, double duration) {
    return std::string(ok ? "OK    " : "ERROR ") + padRight(name, 35) + ", " + padRight(isin, 12) +
           " (calctime: " + CalcTimeText(duration) + ")";
}

std::vector<std::string> HeaderLines(const std::string& kundeFil, double now, const std::string& versionText,
                                     const std::string& dllText) {
    int y = 0, m = 0, d = 0, hh = 0, nn = 0, ss = 0;
    DecodeDate(now, y, m, d);
    DecodeTime(now, hh, nn, ss);
    return {"      Testfil: " + FileNameOnly(kundeFil) + ", d. " + std::to_string(d) + "/" +
                std::to_string(m) + " " + std::to_string(y) + " kl. " + two(hh) + ":" + two(nn) + ":" +
                two(ss),
            "      EXE version: Kursvang 2016 " + versionText + ". DLL version: " + dllText};
}

// ---- the test driver -------------------------------------------------------------------------

void TDllTest::write(const std::string& line) {
    // Memo goes first, and Quiet then has no effect here; without Memo the line goes to standard
    // output unless Quiet is set.
    if (Memo)
        Memo(line);
    else if (!Quiet)
        std::cout << line << '\n';
}

void TDllTest::WriteHeader() {
    try {
        std::string dll;
        GetVersionWithDll(dll, Bridge);
        // HeaderLines is complete before the first write, so an exception while the texts are
        // gathered leaves no half header.
        for (const std::string& line :
             HeaderLines(CurrentModelContext().KundeFilNavn(), CurrentClock().Now(), GetVersionText(), dll))
            write(line);
    } catch (const std::exception&) {
        // The header is a courtesy: a failing write of it is not reported.
    }
}

void TDllTest::StartTimer() {
    start_ = CurrentClock().Now();
}

void TDllTest::WriteResult(bool ok, const std::string& name, const std::string& isin) {
    // With no place to write, the method leaves before the timing, so TotalTime does not grow on a
    // quiet run.
    if (!Memo && Quiet)
        return;
    const double duration = CurrentClock().Now() - start_;
    TotalTime += duration;
    write(ResultLine(ok, name, isin, duration));
}

void TDllTest::WriteTotalTime() {
    write(TotalTimeLine(TotalTime));
    write("");
}

bool TDllTest::SaveXMLLog(const std::string& fileName, TXMLLog& log) {
    // The ending is looked for in the bare file name, so a dot in a folder name does not count.
    // The match is exact: "log.xml" is saved, "log.XML" and "log" are refused, and a refused log
    // is neither saved nor closed.
    const std::string name = FileNameOnly(fileName);
    const auto dot = name.rfind('.');
    if (name.empty() || dot == std::string::npos || name.substr(dot) != ".xml")
        return false;
    log.SaveToFileAndClose(fileName);
    return true;
}

// Runs one timed step. A std::exception becomes an ERROR line and goes no further, so the tests
// after it still run; the time up to the throw is counted.
void TDllTest::call(const std::string& name, const std::string& isin, const std::function<void()>& body) {
    StartTimer();
    bool ok = true;
    try {
        body();
    } catch (const std::exception&) {
        ok = false;
    }
    WriteResult(ok, name, isin);
}

// The dates stay on the customer after the test, so a later test that sets none finds them there.
void TDllTest::setPeriod(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay) {
    Kunde->StartDato = EncodeDate(fromYear, fromMonth, fromDay);
    Kunde->SlutDato = EncodeDate(toYear, toMonth, toDay);
}

void TDllTest::forPapirer(bool aktier, bool bothPersons, const std::string& name, const PapirKald& body) {
    // The ramme is taken once, at the start, so setPeriod has to be called before this method and
    // not from the body.
    BeregningsRamme ramme = Kunde->GetBeregningsRamme();
    const int runs = bothPersons ? 2 : 1;
    for (int run = 0; run < runs; ++run) {
        // The first run takes the person chosen on the customer and the second takes the other
        // one: 1 becomes 0, and 0 becomes 1.
        if (run == 1)
            ramme.person = ramme.person == 0 ? 1 : 0;
        const int count = aktier ? Kunde->CountAktier(true) : Kunde->CountObligationer(2, true);
        // With FirstOnly five papers give one call, and min keeps an empty list at none.
        for (int i = 0; i < (FirstOnly ? std::min(count, 1) : count); ++i) {
            const TVaerdiPapir* papir =
                aktier ? static_cast<const TVaerdiPapir*>(Kunde->GetAktie(i)) : Kunde->GetObligation(i);
            call(name, papir ? papir->GetFondskode() : std::string(), [&] { body(i, ramme); });
        }
    }
}

void TDllTest::forAktier(bool bothPersons, const std::string& name, const PapirKald& body) {
    forPapirer(true, bothPersons, name, body);
}

void TDllTest::forObligationer(bool bothPersons, const std::string& name, const PapirKald& body) {
    forPapirer(false, bothPersons, name, body);
}

// Tests 1 to 9 concern shares and 10 to 15 bonds; these write nothing when the customer has none
// of the kind. Tests 16 and 17 need no papers, 25 runs 1 to 17, and an unknown number does
// nothing.
void TDllTest::RunTest(int number) {
    // Returns without a result line when something is lacking. GetBeregning is tested here because
    // the result of StartetBeregning is dereferenced right after.
    if (!Kunde || !Bridge || !Kunde->GetBeregning())
        return;
    // The customer's own calculation: each question brings what it hands in up to date, then asks the
    // bridge made for it.
    Beregning& b = Kunde->StartetBeregning();
    const bool aktier = Kunde->CountAktier(true) > 0;
    const bool obligationer = Kunde->CountObligationer(2, true) > 0;
    switch (number) {
    case 1:
        if (aktier)
            forAktier(false, "BeregnNyeStykvaerdier", [&](int i, const BeregningsRamme& ramme) {
                TAktie& aktie = *Kunde->GetAktie(i);
                // The answer is put on the share, so this test changes the customer's data; the
                // tests that cast their answer to void drop it and report the outcome and the
                // time.
                aktie.AnvendNyeStykvaerdier(b.NyeStykvaerdier(aktie.GetFondskode(), ramme.periode));
            });
        break;
    case 2:
        if (aktier)
            call("BeregnAarlAktie", "", [&] {
                Kunde->OpdaterAarligOplAktier();
                b.LogAarligOplAktier("");
            });
        break;
    case 3:
        if (aktier)
            call("BeregnGranseKontrol", "", [&] { RunGranseKontrol(Kunde); });
        break;
    case 4:
        if (aktier) {
            // The period has to be in place before the body runs, since GetBeregningsRamme is
            // called there.
            setPeriod(2016, 1, 1, 2016, 12, 31);
            call("BeregnAvanceAktie", "",
                 [&] { Kunde->AnvendAvanceAktier(b.AvanceAktier(Kunde->GetBeregningsRamme(), true)); });
        }
        break;
    case 5:
        if (aktier)
            forAktier(false, "BeregnSimAvance", [&](int i, const BeregningsRamme& ramme) {
                TAktie* aktie = Kunde->GetAktie(i);
                // SimAvance is handed just the index and the ramme, so the inputs are put on the
                // share before the call.
                aktie->KursSalg = 15000;
                aktie->SimDato = EncodeDate(2007, 1, 1);
                aktie->NominelInterval = 100;
                Kunde->AnvendSimAvance(b.SimAvance(i, ramme));
            });
        break;
    case 6:
        if (aktier) {
            setPeriod(2016, 1, 1, 2016, 1, 1);
            forAktier(true, "BeregnStatusAktie", [&](int i, const BeregningsRamme& ramme) {
                (void)b.StatusAktie(*Kunde->GetAktie(i), ramme);
            });
        }
        break;
    case 7:
        if (aktier) {
            // The argument 1 goes with the shares here and 2 with the bonds in case 13, so the two
            // kinds get their own first and last year.
            setPeriod(Kunde->GetFoersteAar(1), 1, 1, Kunde->GetSidsteAar(1), 12, 31);
            forAktier(true, "BeregnOvsOgNoteAktie", [&](int i, const BeregningsRamme& ramme) {
                (void)b.OvsOgNoteAktie(*Kunde->GetAktie(i), ramme);
            });
        }
        break;
    case 8:
        // Sets no period, so in a full run it meets the years that case 7 left on the customer.
        if (aktier)
            forAktier(true, "BeregnNoteRegnskabAktie", [&](int i, const BeregningsRamme& ramme) {
                (void)b.NoteRegnskabAktie(*Kunde->GetAktie(i), ramme);
            });
        break;
    case 9:
        if (aktier)
            forAktier(true, "BeregnTotalOvsAktie", [&](int i, const BeregningsRamme& ramme) {
                (void)b.TotalOvsAktie(*Kunde->GetAktie(i), ramme);
            });
        break;
    case 10:
        if (obligationer)
            call("BeregnAarlObligation", "", [&] {
                Kunde->AnvendAarligOplObligationer(
                    b.AarligOplObligationer("", Kunde->GetBeregningsRamme().periode));
            });
        break;
    case 11:
        if (obligationer) {
            setPeriod(2016, 1, 1, 2016, 12, 31);
            call("BeregnAvanceObligation", "", [&] {
                Kunde->AnvendAvanceObligationer(
                    b.AvanceObligationer(Kunde->GetBeregningsRamme(), true, true));
            });
        }
        break;
    case 12:
        if (obligationer) {
            setPeriod(2016, 1, 1, 2016, 1, 1);
            forObligationer(true, "BeregnStatusObligation", [&](int i, const BeregningsRamme& ramme) {
                (void)b.StatusObligation(*Kunde->GetObligation(i), ramme);
            });
        }
        break;
    case 13:
        if (obligationer) {
            setPeriod(Kunde->GetFoersteAar(2), 1, 1, Kunde->GetSidsteAar(2), 12, 31);
            forObligationer(true, "BeregnOvsOgNoteObligation", [&](int i, const BeregningsRamme& ramme) {
                (void)b.OvsOgNoteObligation(*Kunde->GetObligation(i), ramme);
            });
        }
        break;
    case 14:
        if (obligationer)
            forObligationer(true, "BeregnNoteRegnskabObligation", [&](int i, const BeregningsRamme& ramme) {
                (void)b.NoteRegnskabObligation(*Kunde->GetObligation(i), ramme);
            });
        break;
    case 15:
        if (obligationer)
            forObligationer(true, "BeregnTotalOvsObligation", [&](int i, const BeregningsRamme& ramme) {
                (void)b.TotalOvsObligation(*Kunde->GetObligation(i), ramme);
            });
        break;
    case 16:
        call("BeregnOverfoerPRSkat", "", [&] { (void)Kunde->BeregnOverfoersel(); });
        break;
    case 17:
        call("DllModtag_VersionsNummer", "", [&] { Bridge->Modtag_VersionsNummer(); });
        break;
    case 18:
        // The same question as case 4 over three years instead of one, under the same name in the
        // result line; the full run in case 25 leaves it out.
        if (aktier) {
            setPeriod(2015, 1, 1, 2017, 12, 31);
            call("BeregnAvanceAktie", "",
                 [&] { Kunde->AnvendAvanceAktier(b.AvanceAktier(Kunde->GetBeregningsRamme(), true)); });
        }
        break;
    // The tests run in number order through RunTest itself, so a later one meets the customer as
    // the earlier ones left it. The total is written here, and a caller that also calls
    // WriteTotalTime gets it twice.
    case 25:
        if (aktier)
            for (int n = 1; n <= 9; ++n)
                RunTest(n);
        if (obligationer)
            for (int n = 10; n <= 15; ++n)
                RunTest(n);
        RunTest(16);
        RunTest(17);
        WriteTotalTime();
        break;
    default:
        break;
    }
}

} // namespace kursvang
