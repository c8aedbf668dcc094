// The gains, total-overview and note reports on the section builder and the
// worksheet, with a scripted calculation library: what rows they add, their
// signs and sums, the shading and the block marks, person 2's fields, and
// how a failing calculation of one security is handled.

#include "gains_reports_support.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/papir_rapporter.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"
#include "report_avance_common.h"
#include "report_run.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

using namespace kursvang::testing;

const char* const kA1 = "DK0010244508";
const char* const kA2 = "DK0060534915";
const char* const kA3 = "US0378331005";
const char* const kO1 = "DK0009922320";
const char* const kO2 = "DK0009923484";

class GainsNotes : public ::testing::Test {
protected:
    void SetUp() override {
        // Whole kroner with every zero shown, so that the figures read as the calculation left them.
        indstillinger.AntalDecimaler = 0;
        indstillinger.UndertrykZero = false;
        kunde = nyKunde();
        kunde->Person2().Navn = "Bo Hansen";
        kunde->CivilTilstand = 1;
        // The reports calculate through the customer's own calculation.
        w.Bind(*kunde);
        // A (empty) limit entry, so the gains runs check no limits first.
        auto& c = kunde->AktieGranserPerson();
        c.AddAktieGraenseAll(c.CreateAktieGraenseAll());
        PrepareReport(builder);
    }
    TAktie* aktie(const char* isin, const char* navn, TPersonNavn person = pPerson1) {
        TAktie* a = nyAktie(*kunde, isin, navn);
        aktieBev(*a, D(2015, 3, 2), 100, person);
        return a;
    }
    TObligation* obligation(const char* isin, const char* navn, TPersonNavn person = pPerson1) {
        TObligation* o = nyObligation(*kunde, isin, navn);
        oblBev(*o, D(2015, 3, 2), 10000, person);
        return o;
    }
    // Each report in a run of its own, made on the customer as it is now.
    RapportKoersel& koersel() {
        run = std::make_unique<RapportKoersel>(*kunde, indstillinger);
        return *run;
    }
    RapportKontekst ctx(std::uint8_t person = 0, TMSExcel* excel = nullptr) {
        return ctxFor(builder, person, excel);
    }
    RapportKontekst ctxFor(print::THiPrintNT& b, std::uint8_t person = 0, TMSExcel* excel = nullptr) {
        return {b, *kunde, "/data/2016/1001.6D1", person, excel, koersel()};
    }
    std::vector<std::string> texts(const std::string& layout, std::size_t index = 0) {
        auto rows = RowsOf(builder, layout);
        return index < rows.size() ? rows[index].texts : std::vector<std::string>{};
    }
    std::string title() { return texts("EnkeltLinie").empty() ? "" : texts("EnkeltLinie")[0]; }
    void expectBalancedBlocks() {
        auto [starts, stops] = BlockMarkCounts(builder);
        EXPECT_EQ(starts, stops);
    }

    ReportWorld w;
    std::unique_ptr<TKunde> kunde;
    /// The settings each report's run is made with.
    TReportSettings indstillinger;
    std::unique_ptr<RapportKoersel> run;
    print::THiPrintNT builder;
};

// ---- Report 10 and 26: one row per sale ----

TEST_F(GainsNotes, ShareGainsShowTheCostDividendAndReductionAsPositiveAmountsWhateverTheirStoredSign) {
    indstillinger.UndertrykZero = false;
    aktie(kA1, "Alfa");
    aktie(kA2, "Beta");
    aktie(kA3, "Gamma");
    // Alfa's costs stored against the sales sum, Gamma's with it (as our calculation keeps them):
    // both show 800, 30 and 20. Beta's zero dividend is stored as -0 and shows 0.
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 4000, 1000, -800, 200, -30, -20));
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(0, 4000, 1000, -800, 200)); // a purchase line: no row
    w.fake.AddSalgsLinie(0, 0, kA2, SalgsLinie(20, 100, 500, -600, -100, -0.0, 0));
    w.fake.AddSalgsLinie(0, 0, kA3, SalgsLinie(20, 4000, 1000, 800, 200, 30, 20));
    BuildAvanceberegningAktier(ctx(), D(2016, 1, 1), D(2016, 12, 31));

    EXPECT_EQ(title(), "#BAvanceoversigt for aktier for året 2016 for Anne Hansen#b");
    auto body = RowsOf(builder, "Body");
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0].texts, (std::vector<std::string>{kA1, "Alfa", "1.000", "800", "30", "20", "200"}));
    EXPECT_EQ(body[1].texts, (std::vector<std::string>{kA2, "Beta", "500", "600", "0", "0", "-100"}));
    EXPECT_EQ(body[2].texts, (std::vector<std::string>{kA3, "Gamma", "1.000", "800", "30", "20", "200"}));
    // 800 + 600 + 800 = 2.200; 200 - 100 + 200 = 300.
    EXPECT_EQ(texts("BodySum"), (std::vector<std::string>{"#BI alt#b", "", "#B2.500#b", "#B2.200#b", "#B60#b",
                                                          "#B40#b", "#B300#b"}));
    // The report period went to the calculation of the share gains; the customer's own gains period stays.
    EXPECT_NE(w.fake.sequence().find("BeregnAktieAvance(1,0,2016,2016)"), std::string::npos);
    EXPECT_EQ(kunde->AvanceFraDato, 0);
    EXPECT_EQ(kunde->AvanceTilDato, 0);
}

// Each gains report prints the lines its own calculation returned. When that calculation fails (its
// error is shown), no row comes from the lines the customer kept from an earlier calculation.
TEST_F(GainsNotes, GainsReportsPrintTheLinesTheirCalculationReturnedNeverKeptOnes) {
    struct Tilfaelde {
        const char* navn;
        void (*byg)(const RapportKontekst&, double, double);
        bool aktier;
        const char* fejl;
    };
    const Tilfaelde tilfaelde[] = {
        {"aktier", &BuildAvanceberegningAktier, true, "BeregnAktieAvance"},
        {"aktier detaljeret", &BuildAvanceberegningDetaljeretAktier, true, "BeregnAktieAvance"},
        {"obligationer", &BuildAvanceberegningObligationer, false, "BeregnAvanceObligation"},
        {"obligationer detaljeret", &BuildAvanceberegningDetaljeretObligationer, false,
         "BeregnAvanceObligation"},
    };
    aktie(kA1, "Alfa");
    obligation(kO1, "Stat 2020");
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 4000, 1000, -800, 200));
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(20, 4000, 1000, -800, 200));
    auto raekkerMed = [](const print::THiPrintNT& b, const std::string& isin) {
        std::size_t n = 0;
        for (const char* layout : {"Body", "BodyRaster", "PapirHeader"})
            for (const auto& row : RowsOf(b, layout))
                for (const std::string& t : row.texts)
                    n += t.find(isin) != std::string::npos ? 1 : 0;
        return n;
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.navn);
        const std::string isin = t.aktier ? kA1 : kO1;
        w.fake.failOn.clear();
        print::THiPrintNT foerste;
        PrepareReport(foerste);
        t.byg(ctxFor(foerste), D(2016, 1, 1), D(2016, 12, 31));
        ASSERT_GT(raekkerMed(foerste, isin), 0u);
        // The report prints the lines and leaves the customer's own as they were.
        EXPECT_EQ((t.aktier ? kunde->FindAktie(kA1)->GetNySalgPerson(0)
                            : kunde->FindObligation(kO1)->GetNySalgPerson(0))
                      ->CountAvanceObj(),
                  0);
        w.ui.shown.clear();
        w.fake.failOn = t.fejl;
        print::THiPrintNT anden;
        PrepareReport(anden);
        t.byg(ctxFor(anden), D(2016, 1, 1), D(2016, 12, 31));
        EXPECT_EQ(w.ui.shown.size(), 1u);
        EXPECT_EQ(raekkerMed(anden, isin), 0u);
    }
}

TEST_F(GainsNotes, ShareGainsTitleOfAPeriodAndSubgroupsLeftOut) {
    auto u = kunde->CreateUndergruppe();
    u->Nummer = 1;
    u->Tekst = "Frie midler";
    u->Udskriv = true;
    kunde->AddUndergruppe(std::move(u));
    aktie(kA1, "Alfa")->Undergruppe = 1;
    aktie(kA2, "Beta")->Undergruppe = 0;
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 1, 1000, -800, 200));
    w.fake.AddSalgsLinie(0, 0, kA2, SalgsLinie(20, 1, 1000, -800, 200));
    BuildAvanceberegningAktier(ctx(), D(2015, 1, 1), D(2016, 12, 31));
    EXPECT_EQ(title(), "#BAvanceoversigt for aktier for perioden 2015 til 2016 for Anne Hansen#b");
    EXPECT_EQ(texts("EnkeltLinie", 1), std::vector<std::string>{"(For undergruppe: Frie midler)"});
    ASSERT_EQ(RowsOf(builder, "Body").size(), 1u);
    EXPECT_EQ(texts("Body")[0], kA1);
}

// Each amount is written as it is, without rounding, in the format of the print's decimals, and the totals
// are their sums, so that a column adds up to its "I alt".
TEST_F(GainsNotes, ShareGainsWorksheetHasTheUnroundedNumbersAndTheirTotals) {
    indstillinger.AntalDecimaler = 0;
    aktie(kA1, "Alfa");
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 1, 1000.4, -800.6, 199.8, -2.5));
    TMSExcel excel;
    excel.Connect();
    BuildAvanceberegningAktier(ctx(0, &excel), D(2016, 1, 1), D(2016, 12, 31));
    const TWorksheet& ws = *excel.Worksheet();
    EXPECT_EQ(ws.Find(1, 1)->value.text, "Avanceoversigt for aktier for året 2016 for Anne Hansen");
    EXPECT_EQ(ws.Find(2, 7)->value.text, "Avance");
    const WorksheetCell* salg = ws.Find(3, 3);
    ASSERT_TRUE(salg);
    EXPECT_EQ(salg->value.kind, ExcelValue::Number);
    EXPECT_DOUBLE_EQ(salg->value.number, 1000.4);
    EXPECT_EQ(salg->numberFormat, "#,##0");
    EXPECT_DOUBLE_EQ(ws.Find(3, 4)->value.number, 800.6);
    // With 0 decimals 2.5 prints as 2 and is written as 2.5.
    EXPECT_DOUBLE_EQ(ws.Find(3, 5)->value.number, 2.5);
    EXPECT_EQ(ws.Find(4, 1)->value.text, "I alt");
    EXPECT_EQ(ws.Find(4, 5)->value.kind, ExcelValue::Number);
    EXPECT_DOUBLE_EQ(ws.Find(4, 3)->value.number, 1000.4);
    EXPECT_DOUBLE_EQ(ws.Find(4, 5)->value.number, 2.5);
    // The reduction was stored as 0: a cell of 0, not of -0.
    ASSERT_EQ(ws.Find(3, 6)->value.kind, ExcelValue::Number);
    EXPECT_EQ(ws.Find(3, 6)->value.number, 0.0);
    EXPECT_FALSE(std::signbit(ws.Find(3, 6)->value.number));
}

TEST(GainsSigns, CostsShowTheirSizeOnBothSignsAndZeroWithoutSign) {
    // sales sum 1.000, acquisition 800: the report shows 800 whichever way it was stored.
    EXPECT_EQ(FradragSomVist(800), 800);
    EXPECT_EQ(FradragSomVist(-800), 800);
    EXPECT_EQ(FradragSomVist(0.5), 0.5);
    EXPECT_EQ(FradragSomVist(-0.5), 0.5);
    EXPECT_FALSE(std::signbit(FradragSomVist(-0.0)));
    EXPECT_FALSE(std::signbit(FradragSomVist(0.0)));
}

// A report's dates are written as the date picture "dd.mm.yyyy" writes them: every day of 1899 to 2100 and
// around the years 0 and 9999, and days spread from before the one to past the other; with a time of day and
// without.
TEST(ReportDates, EveryDayIsWrittenAsThePictureWritesIt) {
    std::vector<double> days;
    for (double day = 0; day < 73200; ++day)
        days.push_back(day);
    for (const double edge : {EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31)})
        for (double day = edge - 800; day < edge + 800; ++day)
            days.push_back(day);
    for (double day = -700000; day < 3000000; day += 97)
        days.push_back(day);
    int differences = 0;
    for (const double day : days) {
        for (const double date : {day, day + 0.75, day - 0.25}) {
            const std::string expected = FormatDateTimeStr("dd.mm.yyyy", date);
            if (DatoMedPunktum(date) != expected && ++differences <= 5)
                ADD_FAILURE() << date << ": " << DatoMedPunktum(date) << " against " << expected;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(GainsNotes, BondGainsKeepTheCalculationsSignsAndNameThePrinciple) {
    kunde->RgnSkPrincip = 1;
    obligation(kO1, "Stat 2020");
    obligation(kO2, "Real 2030");
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(20, 4000, 1000, -800, 200));
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(0, 4000, 1000, -800, 200));
    BuildAvanceberegningObligationer(ctx(), D(2016, 1, 1), D(2016, 12, 31));
    EXPECT_EQ(texts("EnkeltLinie", 1), std::vector<std::string>{"#BOversigten er baseret på: Kursværdi#b"});
    auto body = RowsOf(builder, "Body");
    ASSERT_EQ(body.size(), 1u) << "a bond without a closing line has no row";
    EXPECT_EQ(body[0].texts, (std::vector<std::string>{kO1, "Stat 2020", "1.000", "-800", "200"}));
    EXPECT_EQ(texts("BodySum"),
              (std::vector<std::string>{"#BI alt#b", "", "#B1.000#b", "#B-800#b", "#B200#b"}));
}

TEST_F(GainsNotes, BondGainsWithAnUnknownPrincipleEndWithTheConversionError) {
    kunde->RgnSkPrincip = 7;
    EXPECT_THROW(
        {
            try {
                BuildAvanceberegningObligationer(ctx(), D(2016, 1, 1), D(2016, 12, 31));
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(),
                             "KundeRegnskabPrincipToStr fejl: '7' har ingen streng-repræsentation.");
                throw;
            }
        },
        Exception);
}

// A spreadsheet adds the bond gains up: the amounts are numbers as the report shows them, the headings
// whole.
TEST_F(GainsNotes, BondGainsWorksheetHoldsTheAmountsAsNumbers) {
    obligation(kO1, "Stat 2020");
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(20, 4000, 1000.4, -800, 200.6));
    TMSExcel excel;
    excel.Connect();
    BuildAvanceberegningObligationer(ctx(0, &excel), D(2016, 1, 1), D(2016, 12, 31));
    const TWorksheet& ws = *excel.Worksheet();
    EXPECT_EQ(ws.Find(3, 3)->value.text, "Salgs-/ultimosum");
    EXPECT_EQ(ws.Find(3, 4)->value.text, "Anskaffelses-/primosum");
    for (auto [col, value] : {std::pair{3, 1000.0}, std::pair{4, -800.0}, std::pair{5, 201.0}}) {
        EXPECT_EQ(ws.Find(4, col)->value.kind, ExcelValue::Number) << col;
        EXPECT_EQ(ws.Find(4, col)->value.number, value) << col;
        EXPECT_EQ(ws.Find(4, col)->numberFormat, "#,##0") << col;
    }
    EXPECT_EQ(ws.Find(5, 1)->value.text, "I alt");
    EXPECT_EQ(ws.Find(5, 5)->value.number, 201.0);
}

// ---- Report 11 and 27: every gain line, income types, remarks ----

TEST_F(GainsNotes, DetailedShareGainsShadeTheNextLineWhenTheClosingLineHasNoNominal) {
    aktie(kA1, "Alfa");
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 0, 1000, 800, 200));
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(0, 4000, 1000, 800, 200));
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(1, 2000, 500, 400, 100));
    BuildAvanceberegningDetaljeretAktier(ctx(), D(2016, 1, 1), D(2016, 12, 31));

    EXPECT_EQ(title(), "#BDetaljeret avanceberegning for aktier for indkomståret 2016  for Anne Hansen#b");
    EXPECT_EQ(texts("PapirHeader"), std::vector<std::string>{std::string(kA1) + " :  Alfa"});
    auto raster = RowsOf(builder, "BodyRaster");
    ASSERT_EQ(raster.size(), 1u);
    EXPECT_EQ(raster[0].texts, (std::vector<std::string>{"AI - Noteret, alm.", "02.05.2016", "4.000",
                                                         "02.05.2016", "350", "1.000", "800", "0", "200"}));
    // The purchase line: the ordinary row, its tax class and purchase date.
    EXPECT_EQ(texts("Body")[0], "AI - Unoteret, alm.");
    expectBalancedBlocks();
}

TEST_F(GainsNotes, DetailedShareGainsOfACompanyShowTheTaxFreeDividendRow) {
    kunde->Beskatning = 2;
    aktie(kA1, "Alfa");
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 4000, 1000, 800, 200, 500));
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(11, 4000, 1000, 800, 200, 500, 7));
    w.fake.summer.SumAvanceSelskabLager = 1000;
    w.fake.summer.SumAvanceSelskabRealisation = 2000;
    w.fake.summer.SumAvanceSkatfriIndk = 300;
    BuildAvanceberegningDetaljeretAktier(ctx(), D(2016, 1, 1), D(2016, 12, 31));

    auto raster = RowsOf(builder, "BodyRaster");
    ASSERT_EQ(raster.size(), 1u);
    EXPECT_EQ(raster[0].texts[0], "Salgs-/ultimodato: 02.05.2016");
    EXPECT_EQ(raster[0].texts[1], "");
    EXPECT_EQ(raster[0].texts[7], "500");
    auto body = RowsOf(builder, "Body");
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].texts,
              (std::vector<std::string>{"Skattefrit udbytte", "", "", "", "", "", "", "500", "500"}));
    EXPECT_EQ(body[1].texts[0], "Selskabsindkomst");
    EXPECT_EQ(body[1].texts[7], "") << "a company's purchase line has an empty column 8";
    auto sums = RowsOf(builder, "BodySum");
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_EQ(sums[0].texts, (std::vector<std::string>{
                                 "Selskabsindkomst (gevinst/tab for lagerbeskattede papirer)", "", "1.000"}));
    EXPECT_EQ(sums[2].texts[0], "Skattefri indkomst (gevinst/tab)");
    EXPECT_TRUE(RowsOf(builder, "AvanceKommLinie1").empty()) << "a company gets no remarks";
    expectBalancedBlocks();
}

TEST_F(GainsNotes, DetailedShareGainsOfPerson2ShowPerson2sFieldsAndTheRemarks) {
    aktie(kA1, "Alfa", pPerson2);
    w.fake.aktieSkat.Felt502Udskrift = {111, 222};
    w.fake.aktieSkat.FeltTabUdskrift = {5, 2.5};
    BuildAvanceberegningDetaljeretAktier(ctx(1), D(2016, 1, 1), D(2016, 12, 31));
    EXPECT_EQ(title(), "#BDetaljeret avanceberegning for aktier for indkomståret 2016  for Bo Hansen#b");
    auto sums = RowsOf(builder, "BodySum");
    ASSERT_EQ(sums.size(), 9u);
    EXPECT_EQ(sums[0].texts[2], "222");
    EXPECT_EQ(sums[0].texts[0].substr(sums[0].texts[0].size() - 10), "(felt 502)");
    // 2.5 at 0 decimals is rounded to the even 2 before it is shown.
    EXPECT_EQ(sums[8].texts[2], "2");
    EXPECT_EQ(RowsOf(builder, "AvanceKommLinie2").size(), 3u);
    EXPECT_EQ(texts("AvanceKommLinie1"), std::vector<std::string>{"Bemærkninger til opgørelsen:"});
    // The calculation ran for person 2; the customer's chosen person is as it was.
    EXPECT_NE(w.fake.sequence().find("BeregnAktieAvance(1,1,2016,2016)"), std::string::npos);
    EXPECT_EQ(kunde->PersonValgt, 0);
}

// The income table shows the sums of this report's own gains: a customer without shares gets none, not the
// sums an earlier bond gains run left behind.
TEST_F(GainsNotes, DetailedShareGainsWithoutSharesShowNoSumsOfAnEarlierBondRun) {
    obligation(kO1, "Stat");
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(20, 1000, 1010, 1000, 10));
    w.fake.summer.SumAvanceSkatfriIndk = 77;
    auto skattefri = [this] {
        for (const auto& row : RowsOf(builder, "BodySum"))
            if (!row.texts.empty() && row.texts[0] == "Skattefri indkomst (gevinst/tab)")
                return row.texts.back();
        return std::string("ingen");
    };
    BuildAvanceberegningDetaljeretObligationer(ctx(), D(2016, 1, 1), D(2016, 12, 31));
    EXPECT_EQ(skattefri(), "77");

    PrepareReport(builder);
    BuildAvanceberegningDetaljeretAktier(ctx(), D(2016, 1, 1), D(2016, 12, 31));
    EXPECT_EQ(skattefri(), "0");
    EXPECT_TRUE(w.ui.shown.empty());
}

TEST_F(GainsNotes, DetailedGainsToA2015DateHaveNoIncomeTableAndNoRemarks) {
    aktie(kA1, "Alfa");
    obligation(kO1, "Stat");
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 4000, 1000, 800, 200));
    BuildAvanceberegningDetaljeretAktier(ctx(), D(2015, 1, 1), D(2015, 12, 31));
    EXPECT_EQ(RowsOf(builder, "BodyRaster").size(), 1u);
    EXPECT_TRUE(RowsOf(builder, "BodyHeaderTotal").empty());
    EXPECT_TRUE(RowsOf(builder, "AvanceKommLinie1").empty());
    expectBalancedBlocks();

    PrepareReport(builder);
    BuildAvanceberegningDetaljeretObligationer(ctx(), D(2015, 1, 1), D(2015, 12, 31));
    EXPECT_TRUE(RowsOf(builder, "BodyHeaderTotal").empty());
    EXPECT_TRUE(RowsOf(builder, "AvanceKommLinie1").empty());
}

TEST_F(GainsNotes, DetailedShareGainsWorksheetHeadsTenColumnsAndHoldsTheLinesUnrounded) {
    aktie(kA1, "Alfa");
    w.fake.AddSalgsLinie(0, 0, kA1, SalgsLinie(20, 4000.5, 1000.25, 800, 200.25, 3, 4));
    w.fake.aktieSkat.Felt502Udskrift = {2.5, 0};
    w.fake.summer.SumAvanceSkatfriIndk = 2.5;
    indstillinger.AntalDecimaler = 0;
    TMSExcel excel;
    excel.Connect();
    BuildAvanceberegningDetaljeretAktier(ctx(0, &excel), D(2016, 1, 1), D(2016, 12, 31));
    const TWorksheet& ws = *excel.Worksheet();
    // Row 1 title, 2 headings, 3 the share, 4 its closing line.
    EXPECT_EQ(ws.Find(2, 8)->value.text, "Skattefrit udbytte");
    EXPECT_EQ(ws.Find(2, 9)->value.text, "Nedslag");
    EXPECT_EQ(ws.Find(2, 10)->value.text, "Avance");
    EXPECT_EQ(ws.Find(3, 1)->value.text, std::string(kA1) + " :  Alfa");
    EXPECT_EQ(ws.Find(4, 3)->value.kind, ExcelValue::Number);
    // Each line's amount as it is, in the format of the print's decimals (4.000,5 shows 4.001).
    EXPECT_DOUBLE_EQ(ws.Find(4, 3)->value.number, 4000.5);
    EXPECT_EQ(ws.Find(4, 3)->numberFormat, "#,##0");
    EXPECT_DOUBLE_EQ(ws.Find(4, 9)->value.number, 4);
    EXPECT_DOUBLE_EQ(ws.Find(4, 10)->value.number, 200.25);
    // The income table: "Tekst"/"Beløb", ten rows whatever the customer's kind, then "I alt".
    EXPECT_EQ(ws.Find(5, 1)->value.text, "Tekst");
    EXPECT_EQ(ws.Find(6, 1)->value.text, "Selskabsindkomst (gevinst/tab for lagerbeskattede papirer)");
    EXPECT_DOUBLE_EQ(ws.Find(8, 2)->value.number, 2); // 502: 2.5 to the even 2
    EXPECT_EQ(ws.Find(15, 1)->value.text, "Skattefri indkomst (gevinst/tab)");
    EXPECT_DOUBLE_EQ(ws.Find(15, 2)->value.number, 2); // 2.5 to the even 2
    EXPECT_EQ(ws.Find(16, 1)->value.text, "I alt");
    EXPECT_DOUBLE_EQ(ws.Find(16, 2)->value.number, 5); // 2,5 + 2,5 unrounded, then rounded
    // The remarks, the third one as three rows with their trailing blanks.
    EXPECT_EQ(ws.Find(17, 1)->value.text, "Bemærkninger til opgørelsen:");
    EXPECT_EQ(ws.Find(20, 1)->value.text, "-");
    EXPECT_EQ(ws.Find(20, 2)->value.text.back(), ' ');
    EXPECT_EQ(ws.Find(21, 1)->value.text, "");
    EXPECT_EQ(ws.Find(22, 2)->value.text.substr(0, 12), "om det er da");
    EXPECT_EQ(ws.Find(23, 1), nullptr);
}

TEST_F(GainsNotes, DetailedBondGainsOfACompanyAndOfPerson2) {
    kunde->Beskatning = 2;
    obligation(kO1, "Stat 2020");
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(20, 0, 1000, 800, 200));
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(3, 4000, 1000, 800, 200));
    w.fake.AddSalgsLinie(1, 0, kO1, SalgsLinie(3, 1000, 10, 8, 2));
    BuildAvanceberegningDetaljeretObligationer(ctx(), D(2016, 1, 1), D(2016, 12, 31));
    // The closing line without nominal still gives the heading; the next line is shaded.
    EXPECT_EQ(RowsOf(builder, "PapirHeader").size(), 1u);
    ASSERT_EQ(RowsOf(builder, "BodyRaster").size(), 1u);
    EXPECT_EQ(texts("BodyRaster")[0], "Selskabsindkomst");
    EXPECT_EQ(RowsOf(builder, "Body").size(), 1u);
    auto sums = RowsOf(builder, "BodySum");
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_EQ(sums[2].texts[0], "Skattefri indkomst (gevinst/tab)");
    EXPECT_TRUE(RowsOf(builder, "AvanceKommLinie1").empty());
    expectBalancedBlocks();

    kunde->Beskatning = 1;
    w.fake.oblSkat.Felt327Udskrift = {1, 327};
    w.fake.oblSkat.Felt434Udskrift = {1, 434};
    w.fake.oblSkat.FeltTabUdskrift = {1, 99};
    PrepareReport(builder);
    BuildAvanceberegningDetaljeretObligationer(ctx(1), D(2016, 1, 1), D(2016, 12, 31));
    sums = RowsOf(builder, "BodySum");
    ASSERT_EQ(sums.size(), 8u);
    EXPECT_EQ(
        sums[0].texts,
        (std::vector<std::string>{
            "Kapitalindkomst (gevinst/tab) fra danske obligationer, som er noterede (felt 327)", "327"}));
    EXPECT_EQ(sums[4].texts[1], "434");
    EXPECT_EQ(sums[7].texts[1], "99");
    EXPECT_EQ(RowsOf(builder, "AvanceKommLinie2").size(), 3u);
}

TEST_F(GainsNotes, DetailedBondGainsRunTheBondGainsOnceForAllBonds) {
    obligation(kO1, "Stat 2020");
    obligation(kO2, "Real 2030");
    w.fake.AddSalgsLinie(1, 0, kO2, SalgsLinie(20, 1000, 1010, 1000, 10));
    BuildAvanceberegningDetaljeretObligationer(ctx(), D(2016, 1, 1), D(2016, 12, 31));
    std::size_t runs = 0;
    for (const std::string& call : w.fake.calls)
        runs += call.rfind("BeregnAvanceObligation(", 0) == 0;
    EXPECT_EQ(runs, 1u);
    EXPECT_EQ(texts("PapirHeader"), std::vector<std::string>{std::string(kO2) + " :  Real 2030"});
    EXPECT_NE(w.fake.sequence().find("BeregnAvanceObligation(2016,2016)"), std::string::npos);
    EXPECT_EQ(kunde->AvanceTilDato, 0);
}

TEST(GainsPeriodText, AccountingPeriodMovedToTheIncomeYears) {
    World w;
    auto kunde = nyKunde();
    EXPECT_EQ(GetIndkomstAarPeriodeTekst(*kunde, "2016", "2016"), "");
    kunde->SetStartDato(D(2015, 7, 1));
    kunde->SetSlutDato(D(2016, 6, 30));
    EXPECT_EQ(GetIndkomstAarPeriodeTekst(*kunde, "2015", "2016"), " (01-07-2014 - 30-06-2016)");
}

// ---- Reports 6, 14, 23: total overview ----

TEST_F(GainsNotes, TotalOverviewLeavesOutSecuritiesWhoseNominalsRoundToZero) {
    aktie(kA1, "Nul");
    aktie(kA2, "Lille");
    aktie(kA3, "Uden bevægelser", pPerson2);
    TDekTotalOvsOutput nul{};
    nul.NominelPrimo = 0.4;
    nul.NominelTilgang = 0.5;
    nul.NominelUltimo = -0.5;
    w.fake.totalOvs[kA1] = nul;
    TDekTotalOvsOutput lille{};
    lille.NominelUltimo = 0.6;
    lille.KursPrimo = 1000;
    lille.AnskGnsGns = 55;
    lille.AnskGnsUrealiseret = 7;
    w.fake.totalOvs[kA2] = lille;
    BuildTotaloversigt(ctx(), 6);
    EXPECT_EQ(title(), "#BTotaloversigt for aktier for 2016 for Anne Hansen#b");
    auto raster = RowsOf(builder, "BodyRaster");
    ASSERT_EQ(raster.size(), 1u);
    EXPECT_EQ(raster[0].texts, std::vector<std::string>{"Lille"});
    auto body = RowsOf(builder, "Body");
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[0].texts, (std::vector<std::string>{"Nominel", "0", "0", "0", "", "", "", "1"}));
    EXPECT_EQ(body[2].texts.size(), 12u);
    EXPECT_EQ(body[2].texts[8], "55");
    auto sums = RowsOf(builder, "BodySum");
    ASSERT_EQ(sums.size(), 4u);
    EXPECT_EQ(sums[0].texts[0], "#BI alt nominel#b");
    EXPECT_EQ(sums[1].texts[0], "#BI alt kursværdi#b");
    EXPECT_EQ(sums[1].texts[1], "#B1.000#b");
    EXPECT_EQ(sums[2].texts[8], "") << "the average prices are not totalled";
    EXPECT_EQ(sums[2].texts[11], "#B7#b");
    // The share without movements of person 1 was never computed.
    EXPECT_EQ(w.fake.sequence().find(kA3), std::string::npos);
    expectBalancedBlocks();
}

TEST_F(GainsNotes, TotalOverviewFailureOfShare2Of3GivesShare1ThenTheBondsAndOneMessage) {
    for (const char* isin : {kA1, kA2, kA3})
        aktie(isin, isin);
    obligation(kO1, "Stat");
    for (const char* isin : {kA1, kA2, kA3, kO1}) {
        TDekTotalOvsOutput r{};
        r.NominelUltimo = 100;
        r.KursUltimo = 1000;
        w.fake.totalOvs[isin] = r;
    }
    w.fake.failIsin = kA2;
    BuildTotaloversigt(ctx(), 14);
    auto raster = RowsOf(builder, "BodyRaster");
    ASSERT_EQ(raster.size(), 2u);
    EXPECT_EQ(raster[0].texts[0], kA1);
    EXPECT_EQ(raster[1].texts[0], "Stat");
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_NE(w.ui.shown[0].text.find("Der er opstået en utilsigtet fejl"), std::string::npos);
    EXPECT_EQ(RowsOf(builder, "BodySum")[1].texts[7], "#B2.000#b") << "the totals cover what was listed";
    expectBalancedBlocks();
}

// Five rows per security (its name, then four rows of figures) and four totals rows: the labels texts, the
// amounts numbers in the report's decimals as the report shows them, the headings whole.
TEST_F(GainsNotes, TotalOverviewWorksheetIsFiveRowsPerSecurityWithItsAmountsAsNumbers) {
    indstillinger.AntalDecimaler = 2;
    obligation(kO1, "Stat");
    TDekTotalOvsOutput r{};
    r.NominelPrimo = 10000;
    r.KursUltimo = 1234.567;
    w.fake.totalOvs[kO1] = r;
    TMSExcel excel;
    excel.Connect();
    BuildTotaloversigt(ctx(0, &excel), 23);
    const TWorksheet& ws = *excel.Worksheet();
    EXPECT_EQ(ws.Find(1, 1)->value.text, "Totaloversigt for obligationer for 2016 for Anne Hansen");
    EXPECT_EQ(ws.Find(2, 5)->value.text, "Reg. primo");
    EXPECT_EQ(ws.Find(2, 11)->value.text, "Urealiseret året");
    EXPECT_EQ(ws.Find(3, 1)->value.text, "Stat");
    EXPECT_EQ(ws.Find(4, 2)->value.kind, ExcelValue::Number);
    EXPECT_EQ(ws.Find(4, 2)->value.number, 10000.0);
    EXPECT_EQ(ws.Find(4, 2)->numberFormat, "#,##0.00");
    EXPECT_EQ(ws.Find(5, 8)->value.number, 1234.57);
    EXPECT_EQ(ws.Find(7, 1)->value.text, "Anskaffelsessum, Fifo");
    EXPECT_EQ(ws.Find(8, 1)->value.text, "I alt nominel");
    EXPECT_EQ(ws.Find(8, 2)->value.number, 10000.0);
    EXPECT_EQ(ws.Find(9, 8)->value.number, 1234.57);
    EXPECT_EQ(ws.LastRow(), 11);
    for (const auto& [at, cell] : ws.Cells()) {
        if (at.second > 1 && at.first > 2) {
            EXPECT_TRUE(cell.value.kind == ExcelValue::Number || cell.value.text.empty())
                << at.first << "," << at.second;
        }
    }
}

// ---- Reports 8, 15, 24: accounting note ----

TEST_F(GainsNotes, AccountingNoteSumsSharesAndBonds) {
    indstillinger.AntalDecimaler = 2;
    aktie(kA1, "Alfa");
    obligation(kO1, "Stat");
    TDekRegnskabNoteVPOutput a{}, o{};
    a.AnsPrimo = 1000.25;
    a.VaerdiUltimo = 50;
    o.AnsPrimo = 500;
    o.VaerdiUnder3Aar = 3;
    w.fake.note[kA1] = a;
    w.fake.note[kO1] = o;
    BuildRegnskabsnote(ctx(), 15);
    EXPECT_EQ(title(),
              "#BRegnskabsnote for finansielle anlægsaktiver (aktier og obligationer) for Anne Hansen "
              "pr. 31.12.2016#b");
    auto body = RowsOf(builder, "Body");
    ASSERT_EQ(body.size(), 11u);
    EXPECT_EQ(body[0].texts, (std::vector<std::string>{"Anskaffelsessum primo", "1.500,25"}));
    EXPECT_EQ(body[10].texts, (std::vector<std::string>{"Værdi under 3 år", "3,00"}));
    EXPECT_EQ(texts("BodySum1"), (std::vector<std::string>{"Regnskabsmæssig værdi ultimo", "50,00"}));
}

TEST_F(GainsNotes, AccountingNoteWithoutSecuritiesPrintsEveryAmountAlsoWithSuppression) {
    indstillinger.AntalDecimaler = 1;
    indstillinger.UndertrykZero = true;
    indstillinger.UdenGrafik = true;
    PrepareReport(builder);
    BuildRegnskabsnote(ctx(), 8);
    auto rows = BodyRows(builder);
    int amounts = 0;
    for (const BodyRow& r : rows)
        if (r.layout != "EnkeltLinie" && r.layout != "BodyHeader") {
            EXPECT_EQ(r.texts[1], "0,0") << r.texts[0];
            ++amounts;
        }
    EXPECT_EQ(amounts, 16);
    // The closing lines keep their width-4 line above the amount without graphics; other lines are 0.
    const print::TSectionDef* sum = builder.FindSectionDef("BodySum");
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->TopLines, (std::vector<int>{0, 4}));
    EXPECT_EQ(builder.FindSectionDef("Body")->TopLines, (std::vector<int>{0, 0}));
}

// ---- Reports 9, 16, 25: fixed-asset note ----

TEST_F(GainsNotes, FixedAssetNoteWithAFailureInTable1ListsTheSameSecuritiesInBothTables) {
    aktie(kA1, "Alfa");
    aktie(kA2, "Beta");
    aktie(kA3, "Gamma");
    obligation(kO1, "Stat");
    for (const char* isin : {kA1, kA2, kA3, kO1}) {
        TDekRegnskabNoteVPOutput n{};
        n.AnsPrimo = 100;
        n.OpsPrimo = 10;
        n.VaerdiUltimo = 110;
        w.fake.note[isin] = n;
    }
    w.fake.failIsin = kA2;
    BuildAnlaegsnote(ctx(), 16);
    auto t1 = RowsOf(builder, "Body1");
    auto t2 = RowsOf(builder, "Body2");
    ASSERT_EQ(t1.size(), 2u);
    ASSERT_EQ(t2.size(), 2u);
    for (std::size_t i = 0; i < t1.size(); ++i)
        EXPECT_EQ(t1[i].texts[0], t2[i].texts[0]);
    EXPECT_EQ(t1[1].texts[0], kO1);
    EXPECT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(texts("BodySum1"), (std::vector<std::string>{"#BI alt#b", "", "#B200#b", "#B0#b", "#B0#b",
                                                           "#B0#b", "#B0#b", "#B0#b"}));
    EXPECT_EQ(texts("BodySum2")[2], "#B20#b");
    EXPECT_EQ(texts("BodySum2")[10], "#B220#b");
    // The second table's headings end the first page.
    bool brokeAfterHeadings = false;
    for (const auto& s : builder.Body())
        if (auto* t = dynamic_cast<const print::TSection*>(s.get());
            t && t->DefName == "BodyHeader2" && !t->TableHead)
            brokeAfterHeadings = t->PageBreak;
    EXPECT_TRUE(brokeAfterHeadings);
}

TEST_F(GainsNotes, FixedAssetNoteTotalsAreFormattedAsTheRows) {
    indstillinger.UndertrykZero = true;
    indstillinger.UdenGrafik = true;
    PrepareReport(builder);
    aktie(kA1, "Alfa");
    TDekRegnskabNoteVPOutput n{};
    n.AnsPrimo = 0.4;
    n.AnsTilgang = 2.5;
    w.fake.note[kA1] = n;
    TMSExcel excel;
    excel.Connect();
    BuildAnlaegsnote(ctx(0, &excel), 9);
    const TWorksheet& ws = *excel.Worksheet();
    EXPECT_EQ(ws.Find(1, 1)->value.text,
              "Anlægskartotek for finansielle anlægsaktiver (aktier) for Anne Hansen pr. 31.12.2016");
    // Row 3 the share: 0.4 as 0 at 0 decimals, 2.5 as the even 2; the totals likewise, all numbers.
    auto number = [&ws](int row, int col) {
        EXPECT_EQ(ws.Find(row, col)->value.kind, ExcelValue::Number) << row << "," << col;
        return ws.Find(row, col)->value.number;
    };
    EXPECT_EQ(number(3, 3), 0.0);
    EXPECT_EQ(number(3, 4), 2.0);
    EXPECT_EQ(ws.Find(4, 1)->value.text, "I alt");
    EXPECT_EQ(number(4, 4), 2.0);
    EXPECT_EQ(ws.Find(5, 3)->value.text, "Opskr. primo");
    EXPECT_EQ(builder.FindSectionDef("BodySum1")->CellCount(), 8);
    EXPECT_EQ(builder.FindSectionDef("BodySum2")->CellCount(), 11);
}

// ---- The share and bond reports' figures ----

// The figures are the report's person's: each of the person's shares in turn (in the report's run every
// one-security figure of a share at once), then the gains of all shares; the customer's own choice of person
// and its sales lines stay.
TEST_F(GainsNotes, ShareStatusAsksEveryShareThenTheGainsForTheReportsPerson) {
    aktieBev(*aktie(kA1, "Alfa"), D(2015, 3, 2), 50, pPerson2);
    aktie(kA2, "Beta");
    aktie(kA3, "Gamma", pPerson2);
    w.fake.statusAktie.Nominel = 5000;
    w.fake.AddSalgsLinie(0, 1, kA3, SalgsLinie(20, 100, 500, -600, -100));
    BuildStatusoversigtAktier({builder, nullptr, *kunde, "/data/2016/1001.6D1", koersel()}, 1,
                              D(2016, 12, 31));

    std::vector<std::string> beregninger;
    for (const std::string& call : w.fake.calls)
        if (call.rfind("Beregn", 0) == 0)
            beregninger.push_back(call);
    ASSERT_FALSE(beregninger.empty());
    EXPECT_EQ(beregninger.back(), "BeregnAktieAvance(1,1,2016,2016)");
    EXPECT_EQ(std::count(beregninger.begin(), beregninger.end(), "BeregnAktieAvance(1,1,2016,2016)"), 1);
    EXPECT_EQ(std::count(beregninger.begin(), beregninger.end(), "BeregnStatusAktie(1)"), 2)
        << "each of the person's two shares";
    auto body = RowsOf(builder, "Body");
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].texts[0], kA1);
    EXPECT_EQ(body[0].texts[2], "5.000");
    EXPECT_EQ(body[1].texts[0], kA3);
    EXPECT_EQ(kunde->GetAktie(2)->GetNySalgPerson(1)->CountAvanceObj(), 0);
    EXPECT_EQ(kunde->PersonValgt, 0);
    EXPECT_TRUE(w.ui.shown.empty());
}

// A failing calculation is shown once and ends the run: the shares after it and the gains are not asked,
// and the rows show no figures.
TEST_F(GainsNotes, ShareMovementsWithAFailingOverviewShowOneMessageAndNoFigures) {
    aktie(kA1, "Alfa");
    aktie(kA2, "Beta");
    w.fake.statusAktie.Nominel = 5000;
    w.fake.failOn = "BeregnOvsOgNoteAktie";
    BuildBevaegelsesoversigtAktier({builder, nullptr, *kunde, "/data/2016/1001.6D1", koersel()}, 3, 0,
                                   D(2015, 1, 1), D(2016, 12, 31));

    EXPECT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.fake.sequence().find("BeregnAktieAvance"), std::string::npos);
    EXPECT_EQ(w.fake.sequence().find("BeregnStatusAktie", w.fake.sequence().find("BeregnOvsOgNoteAktie")),
              std::string::npos);
    auto body = RowsOf(builder, "Body");
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].texts, (std::vector<std::string>{kA1, "Alfa", "0", "0", "0", "0"}));
}

// Each bond's status and overview (in the report's run every one-security figure of a bond at once), then
// the gains of all bonds once (the run asks them with everything, one answer for every report); the
// customer's own sales lines stay. A failure is shown, never raised.
TEST_F(GainsNotes, BondMovementsAskEachBondThenTheGainsOnce) {
    obligation(kO1, "Stat");
    obligation(kO2, "Real");
    w.fake.AddSalgsLinie(1, 0, kO2, SalgsLinie(20, 1000, 1010, 1000, 10));
    BuildBevaegelsesoversigtObligationer({builder, nullptr, *kunde, "/data/2016/1001.6D1", koersel()}, 20, 0,
                                         D(2015, 1, 1), D(2016, 12, 31));
    std::vector<std::string> beregninger;
    for (const std::string& call : w.fake.calls)
        if (call.rfind("Beregn", 0) == 0 || call.rfind("ModtagObligationAvanceSkatFelter", 0) == 0)
            beregninger.push_back(call);
    EXPECT_EQ(beregninger, (std::vector<std::string>{
                               "BeregnStatusObligation(0)", "BeregnOvsOgNoteObligation(0,1)",
                               "BeregnNoteRegnskabObligation(0,1,1,0)", "BeregnTotalOvsObligation(0)",
                               "BeregnStatusObligation(0)", "BeregnOvsOgNoteObligation(0,1)",
                               "BeregnNoteRegnskabObligation(0,1,1,0)", "BeregnTotalOvsObligation(0)",
                               "BeregnAvanceObligation(2015,2016)", "ModtagObligationAvanceSkatFelter()"}));
    EXPECT_EQ(kunde->GetObligation(1)->GetNySalgPerson(0)->CountAvanceObj(), 0);
    EXPECT_TRUE(w.ui.shown.empty());

    w.fake.failOn = "BeregnStatusObligation";
    print::THiPrintNT igen;
    PrepareReport(igen);
    EXPECT_NO_THROW(BuildBevaegelsesoversigtObligationer(
        {igen, nullptr, *kunde, "/data/2016/1001.6D1", koersel()}, 20, 0, D(2015, 1, 1), D(2016, 12, 31)));
    EXPECT_EQ(w.ui.shown.size(), 1u);
}

// ---- The report choice's table ----

TEST_F(GainsNotes, EveryReportIsEnteredAndBalancesItsBlocks) {
    RegisterGevinstOgNoteRapporter();
    aktie(kA1, "Alfa");
    obligation(kO1, "Stat");
    TPrValgListObj liste;
    for (int nr : {6, 8, 9, 10, 11, 14, 15, 16, 23, 24, 25, 26, 27}) {
        TPrValgObj& v = liste.Add();
        v.Nr = static_cast<std::uint8_t>(nr);
        v.FraDato = D(2016, 1, 1);
        v.TilDato = D(2016, 12, 31);
    }
    for (int nr : liste.Numbers()) {
        ASSERT_TRUE(ReportBuilderTable::Instance().HasBuilder(nr)) << nr;
        BuildReport(nr, nullptr, builder, {}, 0, liste, *kunde, "/data/2016/1001.6D1", indstillinger);
        EXPECT_FALSE(BodyRows(builder).empty()) << nr;
        auto [starts, stops] = BlockMarkCounts(builder);
        EXPECT_EQ(starts, stops) << nr;
        ASSERT_FALSE(builder.FormFooter().empty()) << nr;
        EXPECT_EQ(dynamic_cast<const print::TSection&>(*builder.FormFooter().back()).DefName, "Fod") << nr;
    }
    EXPECT_TRUE(w.ui.shown.empty());
}

} // namespace
} // namespace kursvang::reports
