// The share and bond reports of master data, status, movements, detail and
// notes on the section builder: titles, headings, which securities and
// movements get rows, cell texts, the notes' principle and layouts.

#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_periode.h"
#include "kursvang/reports/report_registry.h"
#include "kursvang/tools/report_fixture.h"
#include "papir_rapport_world.h"

#include <array>
#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

using testing::D;
using testing::Raekke;
using testing::RapportVerden;
namespace rf = tools::report_fixture;

/// The fixture's married couple, with or without its subgroup choice.
struct ParVerden : RapportVerden {
    explicit ParVerden(bool medUndergruppeValg = false) {
        BrugFixturePar(medUndergruppeValg);
        RegisterPapirRapporter();
    }
    /// Runs report `nr` through the report choice's table as the dialog does
    /// (whichever person the customer has selected).
    void Byg(int nr, std::uint8_t person, TMSExcel* excel = nullptr, int princip = 1) {
        BuildReport(nr, excel, builder, "", person, testing::FixtureValg(nr, princip), *kunde,
                    "/data/2016/20002.6D1", indstillinger);
    }
    std::vector<std::string> Isin(const std::string& layout = "Body") const {
        std::vector<std::string> isin;
        for (const Raekke& r : Rows(layout))
            isin.push_back(r.front());
        return isin;
    }
};

// Every report with figures of one person, built for each person while the
// customer has the other one selected, has the same worksheet as built with
// that person selected; the customer's selection and gains period are left as
// they were.
TEST(PapirRapporter, EachReportShowsThePersonItIsBuiltForWhoeverIsSelected) {
    for (int nr : {2, 3, 4, 13, 18, 20, 21, 28}) {
        std::array<std::vector<Raekke>, 2> own;
        for (std::uint8_t person : {0, 1}) {
            for (std::uint8_t selected : {person, static_cast<std::uint8_t>(1 - person)}) {
                ParVerden w;
                w.kunde->SetPersonValgt(selected);
                TMSExcel excel;
                excel.Connect();
                w.Byg(nr, person, &excel);
                EXPECT_EQ(w.kunde->GetBeregningsRamme(), (BeregningsRamme{selected, {}})) << nr;
                std::vector<Raekke> rows;
                for (int row = 1; row <= excel.Worksheet()->LastRow(); ++row)
                    rows.push_back(testing::SheetRow(excel, row));
                if (selected == person)
                    own[person] = rows;
                else
                    EXPECT_EQ(rows, own[person]) << "report " << nr << " for person " << int(person) + 1;
            }
        }
        // The two persons hold different securities, so the check above compares real figures.
        EXPECT_NE(own[0], own[1]) << nr;
    }
}

TEST(PapirRapporter, RegisteredInTheTableOfBuilders) {
    RegisterReportBuilders();
    for (int nr : {1, 2, 3, 4, 7, 13, 17, 18, 19, 20, 21, 28})
        EXPECT_NE(ReportBuilderTable::Instance().Find(nr), nullptr) << nr;
}

TEST(RapportPeriode, DaysOfThePeriodBothIncluded) {
    const RapportPeriode aar2016{D(2016, 1, 1), D(2016, 12, 31)};
    struct Case {
        double dato;
        bool inde;
    } cases[] = {
        {tools::FixtureDato(2016, 12, 31, 23, 59), true},
        {D(2017, 1, 1), false},
        {D(2016, 1, 1), true},
        {tools::FixtureDato(2015, 12, 31, 23, 59), false},
        {tools::FixtureDato(2016, 6, 1, 12, 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatoIPeriode(c.dato, aar2016), c.inde) << c.dato;
    // The period's own times of day do not count either.
    const RapportPeriode medTid{tools::FixtureDato(2016, 3, 1, 18, 0), tools::FixtureDato(2016, 3, 1, 6, 0)};
    EXPECT_TRUE(DatoIPeriode(tools::FixtureDato(2016, 3, 1, 12, 0), medTid));

    ParVerden w;
    // Fjordbank in 2016: person 1's sale in June and person 2's sale in the last minute; neither the
    // purchases of 2015 nor person 1's purchase on the first of January 2017.
    const TAktie& fjordbank = *w.kunde->FindAktie(rf::kFjordbank);
    EXPECT_TRUE(HarBevaegelserIPeriode(fjordbank, aar2016));
    EXPECT_TRUE(HarBevaegelserIPeriode(fjordbank, {D(2016, 12, 31), D(2016, 12, 31)}));
    EXPECT_TRUE(HarBevaegelserIPeriode(fjordbank, {D(2017, 1, 1), D(2017, 1, 1)}));
    EXPECT_FALSE(HarBevaegelserIPeriode(fjordbank, {D(2017, 1, 2), D(2018, 1, 1)}));
    // Statslån's only movement of 2016 is person 2's.
    EXPECT_TRUE(HarBevaegelserIPeriode(*w.kunde->FindObligation(rf::kStatslaan), aar2016));
}

struct TitelCase {
    int nr;
    std::uint8_t person;
    std::vector<std::string> linier; ///< the "EnkeltLinie" rows in order
    Raekke overskrifter;
};

class Titler : public ::testing::TestWithParam<TitelCase> {};

TEST_P(Titler, TitleLinesAndHeadings) {
    const TitelCase& c = GetParam();
    ParVerden w(true);
    w.Byg(c.nr, c.person);
    std::vector<std::string> linier;
    for (const Raekke& r : w.Rows("EnkeltLinie"))
        linier.push_back(r.at(0));
    EXPECT_EQ(linier, c.linier);
    ASSERT_EQ(w.Rows("BodyHeader").size(), 1u);
    EXPECT_EQ(w.Rows("BodyHeader")[0], c.overskrifter);
    ASSERT_NE(w.builder.FindSectionDef("Body"), nullptr);
    EXPECT_EQ(w.builder.FindSectionDef("Body")->CellCount(), static_cast<int>(c.overskrifter.size()));
    // The program line of the footer ends every report.
    ASSERT_FALSE(w.builder.FormFooter().empty());
    const auto* fod = dynamic_cast<const print::TSection*>(w.builder.FormFooter().back().get());
    ASSERT_NE(fod, nullptr);
    EXPECT_EQ(fod->DefName, "Fod");
    EXPECT_EQ(fod->Texts.at(0).rfind("Kursvang 2016 version ", 0), 0u);
}

const std::string kUg = "(For undergruppe: Bankaktier)";
const Raekke kBevNom{"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Ultimo"};
const Raekke kBevKurs{"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Regulering", "Ultimo"};

INSTANTIATE_TEST_SUITE_P(
    Rapporter, Titler,
    ::testing::Values(
        TitelCase{1,
                  0,
                  {"#BStamoplysninger for aktier Jens Lund#b", kUg},
                  {"ISIN-kode", "Navn", "Noteret", "Hovedaktionær"}},
        TitelCase{2,
                  0,
                  {"#BStatusoversigt for aktier pr. 31.12.2016 for Jens Lund#b", kUg,
                   "Gennemsnitsmetoden er anvendt"},
                  {"ISIN-kode", "Navn", "Antal styk", "Beholdning_kursværdi", "Anskaffelses-_sum",
                   "Årets_udbytte, AI", "Årets_udbytte, KI", "Årets udbytte,_ej skat", "Årets_udbytteskat"}},
        TitelCase{3,
                  1,
                  {"#BBevægelsesoversigt for aktier for perioden  primo 2015 -  ultimo 2016 for Inger Lund#b",
                   "#BOversigten er baseret på: nominelle værdier#b", kUg},
                  kBevNom},
        TitelCase{4,
                  0,
                  {"#BBevægelsesoversigt for aktier for perioden  primo 2015 -  ultimo 2016 for Jens Lund#b",
                   "#BOversigten er baseret på: kursværdier#b", kUg},
                  kBevKurs},
        TitelCase{
            7,
            1,
            {"#BDetailoversigt for aktier for perioden 01.01.2016  -  31.12.2016 for Inger Lund#b", kUg},
            {"ISIN-kode", "Bilags-_nr.", "Navn", "Dato", "Antal_styk", "Stykstr.", "Valuta_kode",
             "Valuta_kurs", "Kurs", "Omkostning"}},
        TitelCase{13,
                  1,
                  {"#BNoter for aktier for indkomståret 2016 for Inger Lund#b",
                   "#BOversigten er baseret på: Kursværdi#b", kUg},
                  kBevKurs},
        TitelCase{17,
                  1,
                  {"#BStamoplysninger for obligationer for Inger Lund#b", kUg},
                  {"ISIN-kode", "Navn", "Rentesats", "Tilskrivning"}},
        TitelCase{18,
                  0,
                  {"#BStatusoversigt for obligationer pr. 31.12.2016 for Jens Lund#b", kUg},
                  {"ISIN-kode", "Navn", "Nominelt_salg/værdi", "Beholdning_kursværdi", "Anskaffelses-_sum",
                   "Årets_renter", "Årets_udbytte, KI", "Årets udlodning,_AI", "Årets udlodning,_ej skat",
                   "Årets_udbytteskat"}},
        TitelCase{
            19,
            0,
            {"#BDetailoversigt for obligationer for perioden 01.01.2016  -  31.12.2016 for Jens Lund#b", kUg},
            {"ISIN-kode", "Bilags-_nr.", "Navn", "Dato", "Nominelt_salg/værdi", "Valuta_kode", "Valuta_kurs",
             "Kurs", "Omkostning"}},
        TitelCase{
            20,
            0,
            {"#BBevægelsesoversigt for obligationer for perioden primo 2015 - ultimo 2016 for Jens Lund#b",
             "#Bnominelle værdier#b", kUg},
            kBevNom},
        TitelCase{
            21,
            1,
            {"#BBevægelsesoversigt for obligationer for perioden primo 2015 - ultimo 2016 for Inger Lund#b",
             "#Bkursværdier#b", kUg},
            kBevKurs},
        TitelCase{
            28,
            0,
            {"#BNoter for obligationer for indkomståret 2016 for Jens Lund baseret på Kursværdi#b", kUg},
            kBevKurs}),
    [](const ::testing::TestParamInfo<TitelCase>& info) {
        return "Rapport" + std::to_string(info.param.nr) + "Person" + std::to_string(info.param.person + 1);
    });

// Only securities with movements of the chosen person and in a chosen subgroup get a row.
TEST(PapirRapporter, SecuritiesOfThePersonAndTheChosenSubgroups) {
    const std::vector<std::string> p1Aktier{rf::kFjordbank, rf::kNordlys};
    const std::vector<std::string> p2Aktier{rf::kFjordbank, rf::kVestkyst};
    const std::vector<std::string> p1Obl{rf::kRealkredit, rf::kNulkupon};
    const std::vector<std::string> p2Obl{rf::kStatslaan};
    for (int nr : {1, 2, 3, 4, 13, 17, 18, 20, 21, 28}) {
        const bool aktier = nr < 17;
        for (std::uint8_t person : {0, 1}) {
            ParVerden w;
            w.Byg(nr, person);
            EXPECT_EQ(w.Isin(), aktier ? (person == 0 ? p1Aktier : p2Aktier) : (person == 0 ? p1Obl : p2Obl))
                << "report " << nr << " person " << int(person);
        }
        // With "Bankaktier" chosen only Fjordbank is left; no bond lies in that subgroup.
        ParVerden valgt(true);
        valgt.Byg(nr, 0);
        EXPECT_EQ(valgt.Isin(),
                  aktier ? std::vector<std::string>{rf::kFjordbank} : std::vector<std::string>{})
            << "report " << nr;
    }
}

TEST(PapirRapporter, ShareDetailRowsOfThePersonInThePeriod) {
    ParVerden w;
    // A movement of person 1 without a nominal amount in the period, on a share of its own.
    TAktie* tom = w.Aktie("DK0010000099", "Nul Nominel");
    w.AktieBev(*tom, D(2016, 4, 1), 0, pPerson1, 100, 0)->BilagNr = "7";
    w.Byg(7, 0);
    // Fjordbank: only the June sale (the purchase of 2015 and the one of 01-01-2017 lie outside);
    // Vestkyst has movements in the period, all person 2's, and gets no row; the nominal 0 is left out.
    EXPECT_EQ(w.Rows("Body"), (std::vector<Raekke>{{rf::kFjordbank, "102", "Fjordbank A/S", "15.06.2016",
                                                    "-40", "100", "DKK", "100,00", "250,00", "50,00"},
                                                   {rf::kNordlys, "", "Nordlys Invest", "01.02.2016", "11",
                                                    "100", "DKK", "100,00", "150,00", "0,00"}}));

    ParVerden p2;
    p2.Byg(7, 1);
    // The sale in the last minute of 31-12-2016 is in; the share's ISIN code and name only on its first row.
    EXPECT_EQ(p2.Rows("Body"), (std::vector<Raekke>{{rf::kFjordbank, "", "Fjordbank A/S", "31.12.2016", "-20",
                                                     "100", "DKK", "100,00", "260,00", "0,00"},
                                                    {rf::kVestkyst, "", "Vestkyst Energi A/S", "04.01.2016",
                                                     "30", "100", "DKK", "100,00", "120,00", "0,00"},
                                                    {" ", "", " ", "01.11.2016", "-30", "100", "DKK",
                                                     "100,00", "130,00", "0,00"}}));
    // No totals.
    EXPECT_TRUE(p2.Rows("BodySum").empty());
}

TEST(PapirRapporter, BondDetailRowsOfThePersonInThePeriod) {
    ParVerden w;
    w.indstillinger.UndertrykZero = true;
    // Three movements of one bond in the period, the middle one without a nominal amount.
    TObligation* tre = w.Obligation("DK0009000099", "Tre Bevægelser");
    w.OblBev(*tre, D(2016, 2, 1), 1000, pPerson1, 99)->BilagNr = "0";
    w.OblBev(*tre, D(2016, 3, 1), 0, pPerson1, 99)->BilagNr = "12";
    w.OblBev(*tre, tools::FixtureDato(2016, 12, 31, 23, 59), -1000, pPerson1, 101);
    w.OblBev(*tre, D(2017, 1, 1), 500, pPerson1, 101);
    w.Byg(19, 0);
    // Statslån's only movement of the period is person 2's: it is counted, but gives no row.
    EXPECT_EQ(
        w.Rows("Body"),
        (std::vector<Raekke>{
            {rf::kRealkredit, "", "4,5% Realkredit 2030", "03.10.2016", "-40.000,00", "DKK", "100,00",
             "101,00", ""},
            {rf::kNulkupon, "", "0% Nulkupon 2020", "01.07.2016", "20.000,00", "DKK", "100,00", "95,00", ""},
            {"DK0009000099", "", "Tre Bevægelser", "01.02.2016", "1.000,00", "DKK", "100,00", "99,00", ""},
            {" ", "12", " ", "01.03.2016", "", "DKK", "100,00", "99,00", ""},
            {" ", "", " ", "31.12.2016", "-1.000,00", "DKK", "100,00", "101,00", ""}}));
    EXPECT_TRUE(w.Rows("BodySum").empty());
}

TEST(PapirRapporter, MasterDataCells) {
    ParVerden w;
    w.Byg(1, 0);
    // Nordlys's movement carries no main-shareholder status.
    EXPECT_EQ(w.Rows("Body"),
              (std::vector<Raekke>{{rf::kFjordbank, "Fjordbank A/S", "Ja", "Nej"},
                                   {rf::kNordlys, "Nordlys Invest", "Ja", "(ikke angivet)"}}));

    struct Case {
        int decimaler;
        bool undertryk;
        std::string realkredit, nulkupon;
    } cases[] = {{2, false, "4,50 %", "0,00 %"}, {2, true, "4,50 %", " %"}, {0, false, "5 %", "0 %"}};
    for (const Case& c : cases) {
        ParVerden b;
        b.kunde->FindObligation(rf::kNulkupon)->Tilskriv = tsNoTilskriv;
        b.indstillinger.AntalDecimaler = c.decimaler;
        b.indstillinger.UndertrykZero = c.undertryk;
        b.Byg(17, 0);
        EXPECT_EQ(b.Rows("Body"),
                  (std::vector<Raekke>{{rf::kRealkredit, "4,5% Realkredit 2030", c.realkredit, "Årlig"},
                                       {rf::kNulkupon, "0% Nulkupon 2020", c.nulkupon, ""}}));
    }
}

TEST(PapirRapporter, StatusFiguresWithAndWithoutAnAnnualStatement) {
    for (bool undertryk : {false, true}) {
        RapportVerden w;
        RegisterPapirRapporter();
        w.indstillinger.AntalDecimaler = 0;
        w.indstillinger.UndertrykZero = undertryk;
        // 30 shares of 100 bought at 150 in 2015, no annual statement at all.
        TAktie* a = w.Aktie("DK0010000107", "Uden Årsopgørelse");
        w.AktieBev(*a, D(2015, 5, 1), 30, pPerson1, 150);
        BuildStatusoversigtAktier(w.Maal(), 0, D(2016, 12, 31));
        const std::string nul = undertryk ? "" : "0";
        ASSERT_EQ(w.Rows("Body").size(), 1u);
        const Raekke r = w.Rows("Body")[0];
        EXPECT_EQ(r[2], "30");
        EXPECT_EQ(r[4], "4.500");
        EXPECT_EQ(Raekke(r.begin() + 5, r.end()), Raekke(4, nul)) << undertryk;
        EXPECT_EQ(w.Rows("BodySum")[0][5], nul.empty() ? "" : "#B0#b");
    }
    for (bool undertryk : {false, true}) {
        ParVerden w;
        w.indstillinger.UndertrykZero = undertryk;
        w.Byg(18, 1);
        // Statslån was sold in 2016 and has no statement for 2016.
        const std::string nul = undertryk ? "" : "0,00";
        EXPECT_EQ(w.Rows("Body"), (std::vector<Raekke>{{rf::kStatslaan, "2% Statslån 2025", nul, nul, nul,
                                                        nul, nul, nul, nul, nul}}));
    }
    // Person 1's holdings at 31-12-2016: Fjordbank 60 shares at 240, costs included in the acquisition
    // sum (60 % of 20.100), the year's dividend 800 with tax 216; Nordlys 10,9 at 160 bought at 150.
    ParVerden w;
    w.Byg(2, 0);
    EXPECT_EQ(w.Rows("Body"), (std::vector<Raekke>{{rf::kFjordbank, "Fjordbank A/S", "60,00", "14.400,00",
                                                    "12.060,00", "800,00", "0,00", "0,00", "216,00"},
                                                   {rf::kNordlys, "Nordlys Invest", "10,90", "1.744,00",
                                                    "1.635,00", "0,00", "0,00", "0,00", "0,00"}}));
    EXPECT_EQ(w.Rows("BodySum"),
              (std::vector<Raekke>{{"#BI alt#b", "", "#B70,90#b", "#B16.144,00#b", "#B13.695,00#b",
                                    "#B800,00#b", "#B0,00#b", "#B0,00#b", "#B216,00#b"}}));
}

TEST(PapirRapporter, ShareNotesUnderTheChosenPrinciple) {
    for (bool udenGrafik : {false, true}) {
        ParVerden w;
        w.indstillinger.UdenGrafik = udenGrafik;
        ASSERT_EQ(w.kunde->RgnSkPrincip, 1);
        w.Byg(13, 0, nullptr, 2);
        EXPECT_EQ(w.kunde->RgnSkPrincip, 2) << "the chosen principle becomes the customer's";
        EXPECT_EQ(w.Rows("EnkeltLinie").at(1).at(0),
                  "#BOversigten er baseret på: Anskaffelsessum efter gennemsnitsmetoden#b");
        EXPECT_EQ(w.Rows("BodyHeader").at(0),
                  (Raekke{"ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Ultimo"}));
        ASSERT_EQ(w.Rows("BodySum").size(), 1u);
        EXPECT_EQ(w.Rows("BodySum")[0].size(), 6u);
        const print::TSectionDef* sum = w.builder.FindSectionDef("BodySum");
        ASSERT_NE(sum, nullptr);
        if (udenGrafik) {
            // The standard lines without graphics: above and below the amounts only.
            EXPECT_EQ(sum->TopLines, (std::vector<int>{0, 0, 1, 1, 1, 1}));
            EXPECT_EQ(sum->LeftLines, std::vector<int>(6, 0));
        } else {
            // One box of width 1 around the whole row, no inner lines.
            EXPECT_EQ(sum->TopLines, std::vector<int>(6, 1));
            EXPECT_EQ(sum->BotLines, std::vector<int>(6, 1));
            EXPECT_EQ(sum->LeftLines, (std::vector<int>{1, 0, 0, 0, 0, 0}));
            EXPECT_EQ(sum->RightLines, (std::vector<int>{0, 0, 0, 0, 0, 1}));
        }
    }
    // Market value: the regulation column, and the standard box of the label cells.
    ParVerden w;
    w.kunde->RgnSkPrincip = 3;
    w.Byg(13, 0, nullptr, 1);
    EXPECT_EQ(w.kunde->RgnSkPrincip, 1) << "the chosen principle becomes the customer's";
    // Fjordbank: 100 at 220 at the start of 2016, 40 sold for 10.000 less costs of 50, 60 at 240 at the end.
    EXPECT_EQ(w.Rows("Body").at(0), (Raekke{rf::kFjordbank, "Fjordbank A/S", "22.000,00", "0,00", "-9.950,00",
                                            "2.350,00", "14.400,00"}));
    const print::TSectionDef* sum = w.builder.FindSectionDef("BodySum");
    EXPECT_EQ(sum->LeftLines, (std::vector<int>{2, 0, 2, 2, 2, 2, 2}));
    EXPECT_EQ(sum->RightLines, (std::vector<int>{0, 2, 2, 2, 2, 2, 2}));
    // The notes' period starts in 2016 (the figures above are of 2016); the customer's own gains period
    // stays.
    EXPECT_EQ(w.kunde->AvanceFraDato, 0);
}

TEST(PapirRapporter, BondNotesAlwaysHaveSevenColumns) {
    for (int princip : {1, 2}) {
        ParVerden w;
        w.kunde->RgnSkPrincip = 3;
        w.Byg(28, 0, nullptr, princip);
        EXPECT_EQ(w.kunde->RgnSkPrincip, princip) << "the chosen principle becomes the customer's";
        EXPECT_EQ(w.Rows("EnkeltLinie").at(0).at(0),
                  princip == 1
                      ? "#BNoter for obligationer for indkomståret 2016 for Jens Lund baseret på Kursværdi#b"
                      : "#BNoter for obligationer for indkomståret 2016 for Jens Lund baseret på "
                        "Anskaffelsessum efter gennemsnitsmetoden#b");
        EXPECT_EQ(w.Rows("BodyHeader").at(0), kBevKurs);
        EXPECT_EQ(w.Rows("BodySum").at(0).size(), 7u);
    }
    // The title line of this report wraps and clips, on white.
    ParVerden w;
    w.Byg(28, 0);
    const print::TSectionDef* linie = w.builder.FindSectionDef("EnkeltLinie");
    EXPECT_EQ(linie->Wraps, std::vector<bool>{true});
    EXPECT_EQ(linie->Clips, std::vector<bool>{true});
    EXPECT_EQ(linie->ShadeColors, std::vector<print::TColor>{0xFFFFFF});
    // Realkredit: 100.000 at 99 at the start of 2016, 40.000 sold at 101, 60.000 at 100,5 at the end.
    EXPECT_EQ(w.Rows("Body").at(0), (Raekke{rf::kRealkredit, "4,5% Realkredit 2030", "99.000,00", "0,00",
                                            "-40.400,00", "1.700,00", "60.300,00"}));
}

TEST(PapirRapporter, OnlyTheMarketValueOverviewHasTheRegulation) {
    ParVerden nom;
    nom.Byg(20, 0);
    EXPECT_EQ(nom.Rows("BodyHeader").at(0), kBevNom);
    EXPECT_EQ(nom.Rows("BodySum"), (std::vector<Raekke>{{"#BI alt#b", "", "#B0,00#b", "#B120.000,00#b",
                                                         "#B-40.000,00#b", "#B80.000,00#b"}}));
    ParVerden kurs;
    kurs.Byg(21, 0);
    EXPECT_EQ(kurs.Rows("BodyHeader").at(0), kBevKurs);
    // Realkredit bought for 98.000, 40.000 sold at 101, 60.000 at 100,5; Nulkupon 20.000 bought at 95, at 96.
    EXPECT_EQ(kurs.Rows("BodySum"),
              (std::vector<Raekke>{{"#BI alt#b", "", "#B0,00#b", "#B117.000,00#b", "#B-40.400,00#b",
                                    "#B2.900,00#b", "#B79.500,00#b"}}));
    // Likewise for shares: report 4 has the regulation and its sum, report 3 neither.
    ParVerden a3, a4;
    a3.Byg(3, 1);
    a4.Byg(4, 1);
    EXPECT_EQ(a3.Rows("BodySum").at(0).size(), 6u);
    EXPECT_EQ(a4.Rows("BodySum").at(0), (Raekke{"#BI alt#b", "", "#B0,00#b", "#B14.100,00#b", "#B-9.100,00#b",
                                                "#B2.200,00#b", "#B7.200,00#b"}));
}

} // namespace
} // namespace kursvang::reports
