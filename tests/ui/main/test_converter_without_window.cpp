// The converter's runs in this process: quiet or not, handed a customer or
// started on its own, each runs on a customer session and makes no widget
// and no window, with the effects the program's start has.

#include "demo_world.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde_kontrol.h"
#include "kursvang/model/obligation.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_folder.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/tools/par_foer_2006.h"
#include "kursvang/tools/par_over_graensen.h"
#include "kursvang/ui/main/main_block.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

struct ConverterRun {
    const char* name;
    // The switches after the program's name; "K" stands for the handed-over customer file.
    std::vector<std::string> switches;
    // Whether the handed-over customer is converted to XML.
    bool exported;
    // Whether the start page's list of last-used files names the customer file afterwards.
    bool remembered;
    // A message the run shows, which goes to its text log: a converter without a window writes nothing on
    // standard error but a quiet run's one line (empty: none looked for).
    std::string message;
    // The handed-over customer, and whether the program works with its customer list.
    std::string kunde = "10002";
    bool kundeliste = true;
    // Whether the customer file is written (a principle change found on opening is saved).
    bool written = false;
};

void PrintTo(const ConverterRun& run, std::ostream* os) {
    *os << run.name;
}

// Counts the widgets made while it watches the application: a widget is
// announced to the application's filters as it is made, so one made and
// destroyed again within the run is counted as well.
class WidgetBirths : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Create && watched->isWidgetType())
            ++count;
        return false;
    }
};

// Runs the program in this process with `args` (its name first) as its command line; its exit code.
int RunConverter(std::vector<std::string> args, const MainBlockOptions& options) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    SetProgramArguments(std::vector<std::string>(args.begin() + 1, args.end()));
    // Each run decides on its own whether it keeps a text log, as a process of its own does.
    ResetSwitchCaches();
    return RunMainBlock(static_cast<int>(args.size()), argv.data(), options);
}

class ConverterWithoutWindow : public ::testing::TestWithParam<ConverterRun> {};

TEST_P(ConverterWithoutWindow, RunsOnASessionAndMakesNoWidget) {
    const ConverterRun& run = GetParam();
    test::DemoWorld world;
    const std::string& root = world.root;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    fs::permissions(root + "/run", fs::perms::owner_all, fs::perm_options::replace);
    const std::string data = world.data();
    const std::string kundeFil = data + "/" + run.kunde + ".6D1";
    if (!run.kundeliste)
        std::ofstream(world.program() + "/Indstillinger/Velkar.INI")
            << "[Kundeliste]\r\nVaelgBrugKundeliste=0\r\nBrugKundeliste=0\r\n";
    const std::string before = test_support::ReadWholeFile(kundeFil);

    // Every run keeps a text log ("/logfile").
    std::vector<std::string> args = {"KursvangKonverter", "/logfile"};
    for (const std::string& s : run.switches)
        args.push_back(s == "K" ? "/K=" + kundeFil : s);

    MainBlockOptions options;
    options.converter = true;
    WidgetBirths births;
    options.converting = [&] { qApp->installEventFilter(&births); };
    bool converted = false;
    int widgets = -1;
    int windows = -1;
    options.converted = [&] {
        converted = true;
        qApp->removeEventFilter(&births);
        widgets = static_cast<int>(QApplication::allWidgets().size());
        windows = static_cast<int>(QGuiApplication::allWindows().size());
    };
    ::testing::internal::CaptureStderr();
    const int code = RunConverter(args, options);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << shown;
    EXPECT_TRUE(converted);
    EXPECT_EQ(births.count, 0);
    EXPECT_EQ(widgets, 0);
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(fs::exists(root + "/home/.ostrim/VP/" + run.kunde + ".xml"), run.exported);
    // The lock of the handed-over file is given back.
    EXPECT_FALSE(fs::exists(data + "/" + run.kunde + ".LCK"));
    EXPECT_EQ(test_support::ReadWholeFile(kundeFil) != before, run.written);
    const std::string settings =
        test_support::ReadWholeFile(root + "/demo/config/ostrim-zendrup/registry.ini");
    EXPECT_EQ(settings.find("\"FileName1\"=\"" + kundeFil + "\"") != std::string::npos, run.remembered);
    EXPECT_EQ(shown, "");
    if (!run.message.empty()) {
        const std::string log = test_support::ReadWholeFile(GetUserFilePath("LOG.TXT"));
        EXPECT_NE(log.find(run.message), std::string::npos) << log;
    }
}

const std::vector<std::string> kHandOver = {"K", "/W=4", "/M=0", "/X=99999"};

std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConverterWithoutWindow,
    ::testing::Values(ConverterRun{"Quiet", with({"/Q"}, kHandOver), true, false, {}},
                      // Without "/Q" the program opens the handed-over customer and ends without export.
                      ConverterRun{"HandedOver", kHandOver, false, true, {}},
                      ConverterRun{"StandAlone", {}, false, false, {}},
                      ConverterRun{
                          "TextLog", with(kHandOver, {"/txtlog"}), false, true,
                          "OBS. programmet kan være meget langsomt idet der opdateres logfil (/txtlog)."},
                      // Outside the customer list the opening finds principle changes: saved, and
                      // listed as a message (the window's list waited for a user who was not there).
                      ConverterRun{"PrincipleChange", kHandOver, false, true,
                                   "Det bør bemærkes at følgende papirer, grundet regelændringer, automatisk "
                                   "har ændret princip",
                                   "10003", false, true}),
    [](const ::testing::TestParamInfo<ConverterRun>& info) { return std::string(info.param.name); });

// The fields of a section of the converter's XML whose opening line is `section`, the first such
// section holding the line `holding` when given: field id to value.
std::map<std::string, std::string> XmlFelter(const std::string& xml, const std::string& section,
                                             const std::string& holding = {}) {
    for (std::size_t at = xml.find(section); at != std::string::npos; at = xml.find(section, at + 1)) {
        const std::size_t slut = xml.find("</Section>", at);
        const std::string body = xml.substr(at, slut - at);
        if (!holding.empty() && body.find(holding) == std::string::npos)
            continue;
        std::map<std::string, std::string> felter;
        const std::string aab = "<Felt id=\"";
        for (std::size_t f = body.find(aab); f != std::string::npos; f = body.find(aab, f + 1)) {
            const std::size_t id = f + aab.size(), idSlut = body.find('"', id);
            const std::size_t vaerdi = body.find('>', idSlut) + 1;
            felter[body.substr(id, idSlut - id)] = body.substr(vaerdi, body.find('<', vaerdi) - vaerdi);
        }
        return felter;
    }
    return {};
}

// A share bought before 2006 whose entry prices the user keyed in: the quiet converter exports its
// gain as realised and tax-free, with no taxable gain on its row, and field 502 holds the 2016
// share's gain alone, as the gains window and the gains reports show them.
TEST(ConverterWithoutWindowFigures, AShareBoughtBefore2006IsExportedWithItsGainTaxFree) {
    test::DemoWorld world;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    fs::permissions(world.root + "/run", fs::perms::owner_all, fs::perm_options::replace);
    const std::string kundeFil = world.data() + "/10004.6D1";
    {
        auto kunde = tools::MakeParMedAktieFoer2006();
        const auto beregning = tools::DemoBeregning(*kunde);
        RunGranseKontrol(kunde.get());
        tools::TastIndgangskurser(*kunde);
        tools::WriteDemoKundeFil(kundeFil, *kunde);
    }
    std::vector<std::string> args = {"KursvangKonverter", "/Q", "/K=" + kundeFil, "/W=4", "/M=0", "/X=99999"};
    MainBlockOptions options;
    options.converter = true;
    ::testing::internal::CaptureStderr();
    const int code = RunConverter(args, options);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << shown;
    const std::string xml = test_support::ReadWholeFile(world.root + "/home/.ostrim/VP/10004.xml");

    const auto oestjysk = XmlFelter(xml, "<Section id=\"APAktiePrObj\"", tools::foer2006::kOestjysk);
    EXPECT_EQ(oestjysk.at("RealGevinstTabUltimo"), "5900");
    for (const auto& [felt, vaerdi] : oestjysk)
        EXPECT_EQ(felt.find("SkatPlKursAvance"), std::string::npos) << felt << " " << vaerdi;
    const auto limfjord = XmlFelter(xml, "<Section id=\"APAktiePrObj\"", tools::foer2006::kLimfjord);
    EXPECT_EQ(limfjord.at("RealGevinstTabUltimo"), "5895");
    const auto person1 = XmlFelter(xml, "<Section id=\"ASData2SkObj\" person=\"1\"");
    EXPECT_EQ(person1.at("Felt502AndenAktieIndkNoteredeAktierUdenIndeholdtSkat"), "5895");
}

// ---- What the quiet run refuses ----

TAktie& Kattegat(TKunde& kunde) {
    return *kunde.FindAktie(tools::demo::kKattegat);
}

TBevagelseAktie& KattegatBevaegelse(TKunde& kunde, std::int32_t i) {
    return *Kattegat(kunde).GetBevaegelse(i);
}

TBevagelseObligation& VestkreditBevaegelse(TKunde& kunde, std::int32_t i) {
    return *kunde.FindObligation(tools::demo::kVestkredit)->GetBevaegelse(i);
}

// Karen Holm as the demo has her (Kattegat: purchases on 01-03-2013 and 02-06-2014, a sale on 17-05-2016;
// Vestkredit: a purchase on 01-04-2014 and a sale on 01-07-2016), with one change of the file's.
std::function<std::unique_ptr<TKunde>()> KarenHolm(const std::function<void(TKunde&)>& aendring) {
    return [aendring] {
        auto kunde = tools::MakeDemoCustomer(tools::DemoKunde::Person);
        aendring(*kunde);
        return kunde;
    };
}

// Every price a limit table lacks, keyed in.
void TastIndgangskurser(TKunde& kunde, std::int32_t tabel) {
    TAktieGranserAll& all = kunde.AktieGranserPerson().GetAktieGraenseAll(tabel);
    for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r) {
        TGransePrAktieObj& row = all.GetAktieGranser(r);
        for (std::int32_t v = 0; v < row.CountGranseObj() && v < all.CountGranseDatoer(); ++v)
            if (row.GetGranseObj(v).GraenseKurs == 0 && row.GetGranseObj(v).GraenseNom > 0)
                row.GetGranseObj(v).SetVaerdi(1000);
    }
}

// The cohabiting couple of Jens Lund (listed shares from 2004 and 2016) and Inger Lund (listed shares from
// 2004 and 2005), each selling in 2016, saved with person 1 selected and the prices of the limit tables given
// keyed in.
std::function<std::unique_ptr<TKunde>()> SamboendePar(std::vector<std::int32_t> tastet) {
    return [tastet] {
        auto kunde = tools::MakeParOverGraensen(true, true);
        kunde->CivilTilstand = 2;
        TAktie& vesthavn = *kunde->FindAktie(tools::overgraensen::kVesthavn);
        tools::bygning::AktieBevaegelse(vesthavn, pPerson2, EncodeDate(2004, 9, 1), 50, 720);
        tools::bygning::AktieBevaegelse(vesthavn, pPerson2, EncodeDate(2016, 5, 10), -20, 1100);
        tools::bygning::AktieOpl(vesthavn, pPerson2, 2015, 1000);
        tools::bygning::AktieOpl(vesthavn, pPerson2, 2016, 1100);
        const auto beregning = tools::DemoBeregning(*kunde);
        RunGranseKontrol(kunde.get());
        for (const std::int32_t tabel : tastet)
            TastIndgangskurser(*kunde, tabel);
        return kunde;
    };
}

struct Refusal {
    const char* name;
    std::function<std::unique_ptr<TKunde>()> kunde;
    // What follows "Kundefilen <file> kan ikke konverteres: " in the run's one line; empty: the run converts.
    std::string line;
};

const std::string kKattegat = "aktie DK0030000013 Kattegat Vind A/S: ";
const std::string kVestkredit = "obligation DK0009300014 4% Vestkredit 2030: ";
const std::string kFoersteAktietype =
    "Første aktiebevægelse må ikke være af aktietyperne: Fondsaktie tildelt, Tegningsret tildelt, Fondsaktie "
    "tildelt og udnyttet eller Tegningsret tildelt og udnyttet.";

const Refusal kRefusals[] = {
    // Every check of the gains command whose failure makes the figures wrong refuses, whatever another check
    // of the same movement or security gave.
    {"empty share code", KarenHolm([](TKunde& k) { Kattegat(k).Fondskode = ""; }),
     "aktie Kattegat Vind A/S: ISIN-kode skal angives."},
    {"security type 0", KarenHolm([](TKunde& k) { Kattegat(k).VaerdipapirType = 0; }),
     kKattegat + "Ugyldig værdi for VærdipapirType"},
    {"security type 0 behind a code of the wrong form", KarenHolm([](TKunde& k) {
         Kattegat(k).VaerdipapirType = 0;
         Kattegat(k).Fondskode = "DK003000001#";
     }),
     "aktie DK003000001# Kattegat Vind A/S: Ugyldig værdi for VærdipapirType"},
    {"bond without term date",
     KarenHolm([](TKunde& k) { k.FindObligation(tools::demo::kVestkredit)->Termin = 0; }),
     kVestkredit + "Terminsdato skal angives på formen dd/mm."},
    {"bond without value date", KarenHolm([](TKunde& k) { VestkreditBevaegelse(k, 0).ValoerDato = 0; }),
     kVestkredit + "Valørdato skal angives."},
    {"bond index 5000 behind a value date before the trade date", KarenHolm([](TKunde& k) {
         VestkreditBevaegelse(k, 0).Indeks = 5000;
         VestkreditBevaegelse(k, 0).ValoerDato = VestkreditBevaegelse(k, 0).Dato - 3;
     }),
     kVestkredit + "Indeksværdien skal væres større end 0 og mindre end 1000."},
    {"bond settlement price 0", KarenHolm([](TKunde& k) { VestkreditBevaegelse(k, 1).Kurs = 0; }),
     kVestkredit + "Afregningskurs skal angives."},
    {"negative purchase costs", KarenHolm([](TKunde& k) { KattegatBevaegelse(k, 0).TransOmk = -100; }),
     kKattegat + "Beløb må ikke være negativ."},
    {"first movement a bonus-share grant",
     KarenHolm([](TKunde& k) { KattegatBevaegelse(k, 0).AktieType = aktFondsAktieTildelt; }),
     kKattegat + kFoersteAktietype},
    {"first purchase of unit size 0", KarenHolm([](TKunde& k) { KattegatBevaegelse(k, 0).StykStr = 0; }),
     kKattegat + "Stykstørrelsen må ikke være 0"},
    {"unit size 0 of a purchase dated after today", KarenHolm([](TKunde& k) {
         KattegatBevaegelse(k, 1).StykStr = 0;
         KattegatBevaegelse(k, 1).Dato = Today() + 10;
     }),
     kKattegat + "Stykstørrelsen må ikke være 0"},
    {"purchase without a date", KarenHolm([](TKunde& k) { KattegatBevaegelse(k, 0).Dato = 0; }),
     kKattegat + "Dato skal angives."},
    // A sale beyond the holding keeps its own line, also behind a code of the wrong form.
    {"sale beyond the holding behind a code of the wrong form", KarenHolm([](TKunde& k) {
         KattegatBevaegelse(k, 2).Antal = -200;
         KattegatBevaegelse(k, 2).AntalKorr = -200;
         Kattegat(k).Fondskode = "DK003000001#";
     }),
     "beholdningen pr. 17-05-2016 for person 1 på aktie DK003000001# Kattegat Vind A/S bliver negativ: der "
     "er "
     "solgt mere, end der var købt."},
    // What the window asks the user to mend but leaves the figures as the file holds them converts, and so
    // do the checks' warnings.
    {"code of the wrong form", KarenHolm([](TKunde& k) { Kattegat(k).Fondskode = "DK003000001#"; }), ""},
    {"§19 income year", KarenHolm([](TKunde& k) { Kattegat(k).FraDato = EncodeDate(2014, 6, 30); }), ""},
    {"count of 0", KarenHolm([](TKunde& k) {
         KattegatBevaegelse(k, 1).Antal = 0;
         KattegatBevaegelse(k, 1).AntalKorr = 0;
     }),
     ""},
    {"missing share type", KarenHolm([](TKunde& k) { KattegatBevaegelse(k, 1).AktieType = aktNoType; }), ""},
    {"purchase dated after today", KarenHolm([](TKunde& k) { KattegatBevaegelse(k, 1).Dato = Today() + 10; }),
     ""},
    {"value date before the trade date", KarenHolm([](TKunde& k) {
         VestkreditBevaegelse(k, 0).ValoerDato = VestkreditBevaegelse(k, 0).Dato - 3;
     }),
     ""},
    {"price not keyed in", KarenHolm([](TKunde& k) { KattegatBevaegelse(k, 1).Kurs = 0; }), ""},
    // Entry prices the export's own limit control still lacks, of either person.
    {"cohabiting, person 2's entry prices missing", SamboendePar({0}),
     "der mangler indgangsværdier (kurser) for person 2 (Inger Lund) til aktieavancen."},
    {"cohabiting, both persons' entry prices missing", SamboendePar({}),
     "der mangler indgangsværdier (kurser) for person 1 (Jens Lund) og person 2 (Inger Lund) til "
     "aktieavancen."},
    {"cohabiting, every entry price keyed in", SamboendePar({0, 1}), ""},
    {"married, entry prices missing", [] { return tools::MakeParMedAktieFoer2006(); },
     "der mangler indgangsværdier (kurser) for person 1 (Jens Lund) til aktieavancen."},
};

// The quiet run refuses with 9, and writes no XML, every customer whose figures it would get wrong; the line
// names the security and the failing check, or the persons whose entry prices are missing.
TEST(ConverterWithoutWindowRefusals, EveryCheckThatMakesTheFiguresWrongRefusesOnItsOwn) {
    test::DemoWorld world;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    fs::permissions(world.root + "/run", fs::perms::owner_all, fs::perm_options::replace);
    int nr = 50000;
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        const std::string kundeFil = world.data() + "/" + std::to_string(++nr) + ".6D1";
        {
            auto kunde = r.kunde();
            tools::WriteDemoKundeFil(kundeFil, *kunde);
        }
        const std::vector<std::string> args = {"KursvangKonverter", "/Q", "/K=" + kundeFil, "/W=4", "/M=0",
                                               "/X=99999"};
        MainBlockOptions options;
        options.converter = true;
        ::testing::internal::CaptureStderr();
        const int code = RunConverter(args, options);
        const std::string shown = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, r.line.empty() ? 0 : 9) << shown;
        EXPECT_EQ(shown,
                  r.line.empty() ? "" : "Kundefilen " + kundeFil + " kan ikke konverteres: " + r.line + "\n");
        EXPECT_EQ(fs::exists(world.root + "/home/.ostrim/VP/" + std::to_string(nr) + ".xml"), r.line.empty());
    }
}

// The holding a sale is checked against is the calculation's: a purchase without a date is none of it.
TEST(ConverterWithoutWindowRefusals, APurchaseWithoutADateCoversNoSale) {
    auto kunde = tools::MakeDemoCustomer(tools::DemoKunde::Person);
    EXPECT_EQ(UdaekketSalg(*kunde), std::nullopt);
    KattegatBevaegelse(*kunde, 0).Dato = 0;
    EXPECT_EQ(UdaekketSalg(*kunde),
              "beholdningen pr. 17-05-2016 for person 1 på aktie DK0030000013 Kattegat Vind "
              "A/S bliver negativ: der er solgt mere, end der var købt.");
}

} // namespace
} // namespace kursvang
