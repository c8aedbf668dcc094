// The share and bond reports of master data, status, movements, detail and
// notes printed into a PDF on the fixture's married couple and read back
// with poppler: the title, the headings, and the totals row (or, for the
// reports without totals, a known row) with the figures worked out by hand.

#include "kursvang/foundation/sys_regi.h"
#include "kursvang/print/engine.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/test_support/pdf_pages.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/tools/report_fixture.h"
#include "papir_rapport_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace kursvang::reports {
namespace {

using testing::EnsureGuiApplication;
using testing::RapportVerden;

using kursvang::test_support::PdfText;

/// Report `nr` for `person` on the fixture's couple (no subgroup chosen), as text of its PDF.
std::string RenderText(int nr, std::uint8_t person) {
    EnsureGuiApplication();
    print::ScopedEngineContext context;
    RapportVerden w;
    w.BrugFixturePar();
    w.kunde->PersonValgt = person;
    RegisterPapirRapporter();
    const TPrValgListObj liste = testing::FixtureValg(nr);

    test_support::TempDir dir("kv-papir-pdf");
    const std::string pdf = dir.File("rapport.pdf");
    WriteReportFile(nr, *w.kunde, person, liste, dir.Path().string(), "/data/2016/20002.6D1", pdf,
                    w.indstillinger);
    return PdfText(pdf);
}

/// The words of a line of layout text, blanks collapsed.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

/// The words of the first line of `text` whose words begin with `first`.
std::vector<std::string> LineStartingWith(const std::string& text, const std::vector<std::string>& first) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> words = Words(line);
        if (words.size() >= first.size() && std::equal(first.begin(), first.end(), words.begin()))
            return words;
    }
    return {};
}

struct PdfCase {
    int nr;
    std::uint8_t person;
    std::string titel;
    std::vector<std::string> overskrifter;
    /// The totals row, or a known row of the reports without totals, word by word.
    std::string raekke;
};

class PapirRapportPdf : public ::testing::TestWithParam<PdfCase> {};

TEST_P(PapirRapportPdf, TitleHeadingsAndFigures) {
    const PdfCase& c = GetParam();
    const std::string text = RenderText(c.nr, c.person);
    const std::vector<std::string> titel = Words(c.titel);
    EXPECT_EQ(LineStartingWith(text, {titel.front()}), titel) << text;
    // A heading's parts ("_" breaks it) stand on lines of their own.
    const std::vector<std::string> alle = Words(text);
    for (const std::string& overskrift : c.overskrifter) {
        std::string ord = overskrift;
        std::replace(ord.begin(), ord.end(), '_', ' ');
        for (const std::string& w : Words(ord))
            EXPECT_NE(std::find(alle.begin(), alle.end(), w), alle.end()) << w << "\n" << text;
    }
    const std::vector<std::string> raekke = Words(c.raekke);
    const std::vector<std::string> start(raekke.begin(), raekke.begin() + 2);
    EXPECT_EQ(LineStartingWith(text, start), raekke) << text;
    EXPECT_NE(text.find("Kursvang 2016 version "), std::string::npos);
    EXPECT_NE(text.find("(20002.6D1)"), std::string::npos);
}

const std::vector<std::string> kStam{"ISIN-kode", "Navn", "Noteret", "Hovedaktionær"};
const std::vector<std::string> kStatus{"ISIN-kode",         "Navn",
                                       "Antal styk",        "Beholdning_kursværdi",
                                       "Anskaffelses-_sum", "Årets_udbytte, AI",
                                       "Årets_udbytte, KI", "Årets udbytte,_ej skat",
                                       "Årets_udbytteskat"};
const std::vector<std::string> kNom{"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Ultimo"};
const std::vector<std::string> kKurs{"ISIN-kode", "Navn",       "Primo", "Tilgang",
                                     "Afgang",    "Regulering", "Ultimo"};
const std::vector<std::string> kDetail{"ISIN-kode", "Bilags-_nr.", "Navn",        "Dato", "Antal_styk",
                                       "Stykstr.",  "Valuta_kode", "Valuta_kurs", "Kurs", "Omkostning"};
const std::vector<std::string> kOblStam{"ISIN-kode", "Navn", "Rentesats", "Tilskrivning"};
const std::vector<std::string> kOblStatus{"ISIN-kode",
                                          "Navn",
                                          "Nominelt_salg/værdi",
                                          "Beholdning_kursværdi",
                                          "Anskaffelses-_sum",
                                          "Årets_renter",
                                          "Årets_udbytte, KI",
                                          "Årets udlodning,_AI",
                                          "Årets udlodning,_ej skat",
                                          "Årets_udbytteskat"};
const std::vector<std::string> kOblDetail{"ISIN-kode",           "Bilags-_nr.", "Navn",        "Dato",
                                          "Nominelt_salg/værdi", "Valuta_kode", "Valuta_kurs", "Kurs",
                                          "Omkostning"};

// The couple (fixture header): Jens holds Fjordbank (100 bought at 200 with costs 100 in 2015, 40 sold
// at 250 with costs 50 in June 2016; prices 220 and 240) and Nordlys (10,9 bought at 150, price 160);
// Inger holds Fjordbank (50 at 210, 20 sold at 260 on 31-12-2016 23:59) and Vestkyst (30 bought at 120
// and sold at 130 in 2016). Bonds: Jens Realkredit (100.000 at 98, 40.000 sold at 101; prices 99 and
// 100,5, interest 4.500 in 2016) and Nulkupon (20.000 at 95, price 96); Inger Statslån (50.000 at 100,
// all sold at 102 in 2016; price 101 at the end of 2015). Every share has the size 100.
INSTANTIATE_TEST_SUITE_P(
    Rapporter, PapirRapportPdf,
    ::testing::Values(
        PdfCase{1, 0, "Stamoplysninger for aktier Jens Lund", kStam, "DK0010000016 Fjordbank A/S Ja Nej"},
        PdfCase{1, 1, "Stamoplysninger for aktier Inger Lund", kStam,
                "DK0010000032 Vestkyst Energi A/S Ja Ja"},
        // 60 + 10,9 shares; 60 x 240 + 10,9 x 160; 60 % of 20.100 + 10,9 x 150; dividend 800, tax 216.
        PdfCase{2, 0, "Statusoversigt for aktier pr. 31.12.2016 for Jens Lund", kStatus,
                "I alt 70,90 16.144,00 13.695,00 800,00 0,00 0,00 216,00"},
        // 30 shares at 240; 30 x 210; dividend 300, tax 81; Vestkyst sold.
        PdfCase{2, 1, "Statusoversigt for aktier pr. 31.12.2016 for Inger Lund", kStatus,
                "I alt 30,00 7.200,00 6.300,00 300,00 0,00 0,00 81,00"},
        PdfCase{3, 0, "Bevægelsesoversigt for aktier for perioden primo 2015 - ultimo 2016 for Jens Lund",
                kNom, "I alt 0,00 11.090,00 -4.000,00 7.090,00"},
        PdfCase{3, 1, "Bevægelsesoversigt for aktier for perioden primo 2015 - ultimo 2016 for Inger Lund",
                kNom, "I alt 0,00 8.000,00 -5.000,00 3.000,00"},
        // Additions 20.100 + 1.635; disposals 10.000 - 50; closing 14.400 + 1.744.
        PdfCase{4, 0, "Bevægelsesoversigt for aktier for perioden primo 2015 - ultimo 2016 for Jens Lund",
                kKurs, "I alt 0,00 21.735,00 -9.950,00 4.359,00 16.144,00"},
        PdfCase{4, 1, "Bevægelsesoversigt for aktier for perioden primo 2015 - ultimo 2016 for Inger Lund",
                kKurs, "I alt 0,00 14.100,00 -9.100,00 2.200,00 7.200,00"},
        PdfCase{7, 0, "Detailoversigt for aktier for perioden 01.01.2016 - 31.12.2016 for Jens Lund", kDetail,
                "DK0010000016 102 Fjordbank A/S 15.06.2016 -40 100 DKK 100,00 250,00 50,00"},
        PdfCase{7, 1, "Detailoversigt for aktier for perioden 01.01.2016 - 31.12.2016 for Inger Lund",
                kDetail, "DK0010000016 Fjordbank A/S 31.12.2016 -20 100 DKK 100,00 260,00 0,00"},
        // Opening 100 x 220; Nordlys bought for 1.635; closing as in the status.
        PdfCase{13, 0, "Noter for aktier for indkomståret 2016 for Jens Lund", kKurs,
                "I alt 22.000,00 1.635,00 -9.950,00 2.459,00 16.144,00"},
        PdfCase{13, 1, "Noter for aktier for indkomståret 2016 for Inger Lund", kKurs,
                "I alt 11.000,00 3.600,00 -9.100,00 1.700,00 7.200,00"},
        PdfCase{17, 0, "Stamoplysninger for obligationer for Jens Lund", kOblStam,
                "DK0009000011 4,5% Realkredit 2030 4,50 % Årlig"},
        PdfCase{17, 1, "Stamoplysninger for obligationer for Inger Lund", kOblStam,
                "DK0009000029 2% Statslån 2025 2,00 % Årlig"},
        // 60.000 + 20.000 nominal; 60.000 x 100,5 % + 20.000 x 96 %; 60 % of 98.000 + 19.000; interest 4.500.
        PdfCase{18, 0, "Statusoversigt for obligationer pr. 31.12.2016 for Jens Lund", kOblStatus,
                "I alt 80.000,00 79.500,00 77.800,00 4.500,00 0,00 0,00 0,00 0,00"},
        PdfCase{18, 1, "Statusoversigt for obligationer pr. 31.12.2016 for Inger Lund", kOblStatus,
                "I alt 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"},
        PdfCase{19, 0, "Detailoversigt for obligationer for perioden 01.01.2016 - 31.12.2016 for Jens Lund",
                kOblDetail, "DK0009000011 4,5% Realkredit 2030 03.10.2016 -40.000,00 DKK 100,00 101,00 0,00"},
        PdfCase{19, 1, "Detailoversigt for obligationer for perioden 01.01.2016 - 31.12.2016 for Inger Lund",
                kOblDetail, "DK0009000029 2% Statslån 2025 02.05.2016 -50.000,00 DKK 100,00 102,00 0,00"},
        PdfCase{20, 0,
                "Bevægelsesoversigt for obligationer for perioden primo 2015 - ultimo 2016 for Jens Lund",
                kNom, "I alt 0,00 120.000,00 -40.000,00 80.000,00"},
        PdfCase{20, 1,
                "Bevægelsesoversigt for obligationer for perioden primo 2015 - ultimo 2016 for Inger Lund",
                kNom, "I alt 0,00 50.000,00 -50.000,00 0,00"},
        // Bought for 98.000 + 19.000; 40.000 sold at 101; closing 60.300 + 19.200.
        PdfCase{21, 0,
                "Bevægelsesoversigt for obligationer for perioden primo 2015 - ultimo 2016 for Jens Lund",
                kKurs, "I alt 0,00 117.000,00 -40.400,00 2.900,00 79.500,00"},
        PdfCase{21, 1,
                "Bevægelsesoversigt for obligationer for perioden primo 2015 - ultimo 2016 for Inger Lund",
                kKurs, "I alt 0,00 50.000,00 -51.000,00 1.000,00 0,00"},
        // Opening 100.000 x 99 %; Nulkupon bought in 2016.
        PdfCase{28, 0, "Noter for obligationer for indkomståret 2016 for Jens Lund baseret på Kursværdi",
                kKurs, "I alt 99.000,00 19.000,00 -40.400,00 1.900,00 79.500,00"},
        // Opening 50.000 x 101 %, all sold at 102.
        PdfCase{28, 1, "Noter for obligationer for indkomståret 2016 for Inger Lund baseret på Kursværdi",
                kKurs, "I alt 50.500,00 0,00 -51.000,00 500,00 0,00"}),
    [](const ::testing::TestParamInfo<PdfCase>& info) {
        return "Rapport" + std::to_string(info.param.nr) + "Person" + std::to_string(info.param.person + 1);
    });

/// A vertical line of at least half a centimetre, drawn through the middle of the first word `ord` on page 1
/// of the PDF: a table's cell border there, which no letter is tall enough to be.
bool LodretStregGennemRaekke(const std::string& pdf, const std::string& mappe, const std::string& ord) {
    constexpr int kDpi = 100;
    const test_support::PdfPage side = test_support::ReadPdfPage(pdf);
    const auto fundet = std::find_if(side.words.begin(), side.words.end(),
                                     [&ord](const test_support::PdfWord& w) { return w.text == ord; });
    if (fundet == side.words.end())
        return false;
    const auto billeder = test_support::PdfPictures(pdf, mappe, kDpi, false);
    if (billeder.empty())
        return false;
    const test_support::PdfPicture& billede = billeder.front();
    const int midte = static_cast<int>((fundet->yMin + fundet->yMax) / 2 * kDpi / 72);
    const int kortest = static_cast<int>(0.5 * kDpi / 2.54);
    for (int x = 0; x < billede.width; ++x) {
        int top = midte, bund = midte;
        while (top > 0 && billede.at(x, top - 1) < 128)
            --top;
        while (bund < billede.height && billede.at(x, bund) < 128)
            ++bund;
        if (billede.at(x, midte) < 128 && bund - top >= kortest)
            return true;
    }
    return false;
}

// A report file prints with the options it is written with, whatever the settings store holds: the amounts
// printed and the figures the calculation rounds alike take the options' decimals, a zero amount is left
// empty or printed as the options say, and the table has its lines or none.
TEST(PapirRapportPdf, AReportFilePrintsWithTheOptionsItIsWrittenWith) {
    EnsureGuiApplication();
    print::ScopedEngineContext context;
    const std::string print = GetRegDBPath("Print");
    struct Tilfaelde {
        bool undertrykZero;
        bool grafik;
        int lager; ///< the decimals the settings store holds
    };
    const Tilfaelde tilfaelde[] = {{true, true, 0}, {false, true, 2}, {true, false, 5}, {false, false, 0}};
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(std::string("nuller ") + (t.undertrykZero ? "undertrykt" : "vist") + ", grafik " +
                     (t.grafik ? "til" : "fra") + ", lager " + std::to_string(t.lager));
        RapportVerden w;
        RegisterPapirRapporter();
        // 100,33 shares bought at 168,24: an acquisition sum of 16.879,5192; no price and no dividends, five
        // zero amounts.
        TAktie* a = w.Aktie("DK0010000107", "Tredjedele A/S");
        w.AktieBev(*a, testing::D(2015, 5, 1), 100.33, pPerson1, 168.24);
        WriteIntToRegDB(0, print, "AntalDecimaler", t.lager);
        ReportOptions valg;
        valg.decimals = 2;
        valg.zeroSuppression = t.undertrykZero;
        valg.grid = t.grafik;
        test_support::TempDir dir("kv-papir-valg");
        const std::string pdf = dir.File("rapport.pdf");
        WriteReportFile(2, *w.kunde, 0, testing::FixtureValg(2), dir.Path().string(), "/data/2016/1001.6D1",
                        pdf, SettingsOf(valg));
        const std::vector<std::string> raekke = LineStartingWith(PdfText(pdf), {"DK0010000107"});
        EXPECT_NE(std::find(raekke.begin(), raekke.end(), "16.879,52"), raekke.end());
        EXPECT_NE(std::find(raekke.begin(), raekke.end(), "100,33"), raekke.end());
        EXPECT_EQ(std::count(raekke.begin(), raekke.end(), "0,00"), t.undertrykZero ? 0 : 5)
            << ::testing::PrintToString(raekke);
        EXPECT_EQ(LodretStregGennemRaekke(pdf, dir.Path().string(), "DK0010000107"), t.grafik);
    }
    WriteIntToRegDB(0, print, "AntalDecimaler", 0);
}

// An ISIN code ends inside its column, short of both cell margins, in the 8 points of a small font, the
// 10 points reports print in by default and a wide font of 12 points; codes with the broad capitals of
// many foreign codes too.
TEST(PapirRapportLayout, IsinCodesFitTheirColumnInEveryFontSize) {
    constexpr double kPunkterPerCm = 72 / 2.54;
    constexpr double kCelleMargener = 0.2 * kPunkterPerCm;
    static const std::regex isin("[A-Z]{2}[0-9A-Z]{9}[0-9]");
    const PrintFont skrifter[] = {{"Arial", 8, 0}, {"Tahoma", 10, 0}, {"Courier New", 12, 0}};
    EnsureGuiApplication();
    for (int nr : {1, 17}) {
        for (const PrintFont& skrift : skrifter) {
            SCOPED_TRACE("rapport " + std::to_string(nr) + ", " + skrift.Name + " " +
                         std::to_string(skrift.Size));
            print::ScopedEngineContext context;
            RapportVerden w;
            w.BrugFixturePar();
            // Codes with broad capitals beside the fixture's Danish ones.
            TAktie* aktie = w.Aktie("GB00B03MLX29", "Bred Kode plc");
            w.AktieBev(*aktie, testing::D(2015, 3, 2), 10, pPerson1);
            TObligation* obligation = w.Obligation("GB00BMWQXH45", "Bred Obligation");
            w.OblBev(*obligation, testing::D(2015, 3, 2), 1000, pPerson1);
            RegisterPapirRapporter();
            TReportSettings indstillinger = w.indstillinger;
            indstillinger.Skrift = skrift;
            test_support::TempDir dir("kv-papir-isin");
            const std::string pdf = dir.File("rapport.pdf");
            WriteReportFile(nr, *w.kunde, 0, testing::FixtureValg(nr), dir.Path().string(),
                            "/data/2016/20002.6D1", pdf, indstillinger);
            const auto sider = test_support::PdfWords(pdf);
            ASSERT_FALSE(sider.empty());
            const std::vector<test_support::PdfWord>& ordene = sider.front().words;

            int koder = 0;
            for (const test_support::PdfWord& kode : ordene) {
                if (!std::regex_match(kode.text, isin))
                    continue;
                ++koder;
                // The name is the next word of the row (it may start under a code that runs over); its
                // column's left edge lies a margin before it.
                const test_support::PdfWord* navn = nullptr;
                for (const test_support::PdfWord& o : ordene)
                    if (std::abs(o.yMin - kode.yMin) < 1 && o.xMin > kode.xMin + 1 &&
                        (!navn || o.xMin < navn->xMin))
                        navn = &o;
                ASSERT_NE(navn, nullptr) << kode.text;
                EXPECT_LE(kode.xMax + kCelleMargener, navn->xMin + 0.5)
                    << kode.text << " runs " << (kode.xMax + kCelleMargener - navn->xMin) / kPunkterPerCm
                    << " cm into its margin or past its column";
            }
            EXPECT_GE(koder, 3);
        }
    }
}

} // namespace
} // namespace kursvang::reports
