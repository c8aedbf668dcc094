// The gains, total-overview and note reports on the fixture customers with
// the real calculation library, printed into a PDF and read back with
// poppler, and written to an .xlsx workbook and read back: titles, headings,
// the totals rows and figures worked out by hand from the fixture's movements.

#include "kursvang/foundation/clock.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/table_print.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/tools/par_foer_2006.h"
#include "kursvang/tools/report_fixture.h"
#include "model2_fixtures.h"
#include "xlsx_reader.h"

#include <QGuiApplication>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <tuple>

namespace kursvang::reports {
namespace {

using namespace kursvang::testing;
using tools::ReportFixtureKind;

using kursvang::test_support::PdfText;

/// The real library behind the bridge, bound to the customer of the test.
class FixtureReports : public ::testing::Test {
protected:
    // Runs once for each suite built on this class, so once for FixtureReports and once for
    // FixturePdf. A process may hold just one QGuiApplication, hence the test for an existing
    // instance. The registration of the builders does run for both suites, before any test asks
    // BuildReport for a report.
    static void SetUpTestSuite() {
        // QGuiApplication takes argc by reference and needs argc and argv to stay valid as long as
        // it lives. The object outlives this function, so these are static and not locals.
        static int argc = 1;
        static char name[] = "test_reports_gains_notes_pdf";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        RegisterGevinstOgNoteRapporter();
    }
    void SetUp() override {
        testSettingsDir();
        // Whole kroner with every zero shown.
        indstillinger.AntalDecimaler = 0;
        // Zeros must print because the expected rows name them as "0". A blank amount leaves no
        // word in the PDF text, so a suppressed zero would shorten the list from AmountsAfter and
        // shift the amounts behind it.
        indstillinger.UndertrykZero = false;
    }

    // Gives the test its customer and the calculation bound to it. Call it before Print or Sheet,
    // which both dereference kunde. NyBeregning comes last because it takes the finished customer
    // along with the library and the log.
    void Use(ReportFixtureKind kind) {
        kunde = tools::MakeReportFixture(kind);
        kunde->OpdaterAarligOplAktier();
        // Releases an earlier calculation before the next is made. The assignment alone would
        // create the new one first, and for a moment both would exist.
        beregning.reset();
        beregning = NyBeregning(*kunde, lib, log);
    }
    // A choice list with one entry, the whole of 2016 for report nr. The entry is a reference into
    // the list, so the fields set after Add are part of what is returned. Report numbers must fit
    // in eight bits.
    TPrValgListObj Choice(int nr) {
        TPrValgListObj liste;
        TPrValgObj& v = liste.Add();
        v.Nr = static_cast<std::uint8_t>(nr);
        v.FraDato = D(2016, 1, 1);
        v.TilDato = D(2016, 12, 31);
        return liste;
    }
    /// The report as the PDF's text.
    std::string Print(int nr, std::uint8_t person = 0) {
        // Each call writes the same file name in the test's own temporary directory and removes it
        // after reading, so a second Print in one test cannot read the result of the first.
        const std::string pdf = dir.File("rapport.pdf");
        {
            // The inner block ends the lives of the printer, program, table and builder before the
            // file is read. The printer is declared first because the program is given its
            // address, and locals are destroyed in reverse order.
            print::TQwPrinter printer(std::make_unique<print::PdfFilePrinterBackend>(pdf));
            print::TProgPrint prog(&printer);
            prog.SetPrintOrient(IsLandscapeReport(nr) ? print::TPrinterOrientation::poLandscape
                                                      : print::TPrinterOrientation::poPortrait);
            print::TTablePrint table;
            prog.SetTable(&table);
            print::THiPrintNT builder;
            // The order matters: the builder is attached to the print program, BuildReport then
            // fills it with the report's sections, and only after that does Print run over them.
            AttachReport(prog, builder, dir.Path().string(), kunde.get(), path);
            // The null pointer stands where Sheet passes its Excel object, so this run has no
            // worksheet and its rows go to the builder alone.
            BuildReport(nr, nullptr, builder, dir.Path().string(), person, Choice(nr), *kunde, path,
                        indstillinger);
            prog.Print();
        }
        std::string text = PdfText(pdf);
        std::filesystem::remove(pdf);
        return text;
    }
    /// The report's worksheet, saved and read back.
    reports::testing::ReadSheet Sheet(int nr, std::uint8_t person = 0) {
        // Takes the same route through BuildReport as Print, but with a connected Excel object.
        // The builder is a required argument here too, though nothing is printed from it. Reading
        // the saved file back means the tests see the cell kinds and number formats that were
        // stored, which the PDF text cannot show.
        TMSExcel excel;
        excel.Connect();
        print::THiPrintNT builder;
        BuildReport(nr, &excel, builder, dir.Path().string(), person, Choice(nr), *kunde, path,
                    indstillinger);
        const std::string file = dir.File("rapport.xlsx");
        std::string error;
        // EXPECT and not ASSERT, since the fatal assertions of GoogleTest return without a value
        // and so only compile in functions returning void.
        EXPECT_TRUE(WriteXlsx(*excel.Worksheet(), file, error)) << error;
        reports::testing::ReadSheet sheet = reports::testing::ReadXlsx(file);
        std::filesystem::remove(file);
        return sheet;
    }

    print::ScopedEngineContext engine;
    // Dates count in days, so adding 0.5 gives noon on 31 December 2016, the last day of the
    // period that Choice sets. The results do not depend on the day the tests are run.
    FixedClock clock{EncodeDate(2016, 12, 31) + 0.5};
    // Each scoped member is made from the member above it. Members are constructed in the order
    // they are declared and destroyed in reverse, so the pairs must keep this order.
    ScopedClock scopedClock{clock};
    // Collects the messages shown to the user. Tests check that its list is empty at the end, so a
    // report that raises a message fails even when its figures are right.
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    KalkyleLibrary lib;
    TXMLLog log;
    test_support::TempDir dir{"kv-gains-reports"};
    std::unique_ptr<TKunde> kunde;
    // Declared after the library, the log and the customer it is made from, so it is destroyed
    // before them.
    std::unique_ptr<KundensBeregning> beregning;
    /// The settings the reports print with.
    TReportSettings indstillinger;
    const std::string path = "/data/2016/20001.6D1";
};

// Splits at runs of white space, so "  10.000   8.000" gives "10.000" and "8.000". The printed
// amounts have dots and no spaces between thousands, which keeps each amount one word. An empty
// line gives an empty list.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

/// The amounts after the label on the n-th line (from 0) that begins with the label.
std::vector<std::string> AmountsAfter(const std::string& text, const std::string& label, int n = 0) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The indentation is skipped because it depends on where the table stands on the page; the
        // label must then be the first text of the line.
        const auto at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, label.size(), label) != 0)
            continue;
        if (line.size() > at + label.size() && line[at + label.size()] != ' ')
            continue;
        if (n-- > 0)
            continue;
        return Tokens(line.substr(at + label.size()));
    }
    // A label that is not found, or not found often enough, gives a list that equals no expected
    // row, so the comparison fails and its message names the label.
    return {"(no line " + label + ")"};
}

using Amounts = std::vector<std::string>;

/// One report on one fixture customer: texts that must stand in the PDF and
/// the amounts of labelled lines (the n-th line with that label).
struct PdfCase {
    int nr;
    ReportFixtureKind kind;
    // Searched for anywhere in the text. A heading that breaks inside its cell is listed in
    // pieces: "Anlægs-" and "nummer" here are "Anlægsnummer" in the worksheet.
    std::vector<std::string> texts;
    // Label, occurrence counted from 0, and everything that follows the label on that line. The
    // lists are compared whole, so an extra or absent column fails as well as a wrong amount.
    std::vector<std::tuple<std::string, int, Amounts>> lines;
};

// Gives names such as "Report10Person". GoogleTest wants them unique and made of letters, digits
// and underscores, so a report may stand in the table once for each kind of customer.
std::string CaseName(const ::testing::TestParamInfo<PdfCase>& info) {
    // Indexed by the enumerator's value, so the texts must follow the order of ReportFixtureKind,
    // and a further kind needs a text here or the index runs past the end.
    const char* kinds[] = {"Person", "Couple", "Company"};
    return "Report" + std::to_string(info.param.nr) + kinds[static_cast<int>(info.param.kind)];
}

// The figures by hand from the fixture (0 decimals, zero suppression off):
// Karen Holm: Fjordbank 10.000 nominal bought at 200 (20.000), 4.000 sold at 250
// (10.000, cost 8.000, gain 2.000); market value 22.000 at 220 primo and 6.000 x 240 % =
// 14.400 ultimo, written up 2.000 primo and 2.400 ultimo. Realkredit 100.000 at 98
// (98.000), 40.000 sold at 101 (40.400, cost 39.200, gain 1.200, under the 2.000 small-gains
// limit and so tax-free); 99.000 primo at 99 and 60.000 x 100,5 % = 60.300 ultimo,
// written up 1.000 primo and 1.500 ultimo.
// Fjordbyg ApS: Fjordbank (mark-to-market) 10.000 at 200, all sold at 250: 25.000 against
// the primo value 22.000, gain 3.000; Havbrug (subsidiary) 20.000 at 300 (60.000), primo
// 62.000 at 310; 5.000 sold at 340 (17.000 against 15.500, gain 1.500) and 15.000 held at
// 350 (52.500 against 46.500, gain 6.000), both tax-free. Realkredit as Karen Holm's, its
// gain of 1.200 a company's realisation income.
const PdfCase kPdfCases[] = {
    {10,
     ReportFixtureKind::Person,
     {"Avanceoversigt for aktier for året 2016 for Karen Holm", "ISIN-kode", "Anskaffelses-/", "Skattefrit",
      "Nedslag", "Fjordbank A/S"},
     // The acquisition sum is a positive amount set against the sales sum: 10.000 - 8.000 = 2.000.
     {{"I alt", 0, {"10.000", "8.000", "0", "0", "2.000"}}}},
    {10,
     ReportFixtureKind::Company,
     {"Avanceoversigt for aktier for året 2016 for Fjordbyg ApS", "Havbrug A/S"},
     {{"I alt", 0, {"94.500", "84.000", "0", "0", "10.500"}}}},
    {11,
     ReportFixtureKind::Person,
     {"Detaljeret avanceberegning for aktier for indkomståret 2016", "for Karen Holm", "Købsdato", "Nedslag",
      "DK0010000016 : Fjordbank A/S", "Salgs-/ultimodato: 15.06.2016", "AI - Noteret, alm.",
      "Indkomsttype (selvangivelsesfelter for indkomståret 2016)", "Bemærkninger til opgørelsen:"},
     {{"Aktieindkomst (gevinst/tab) fra danske noterede aktier/investeringsbeviser samt tab fra danske "
       "unoterede investeringsbeviser (felt 502)",
       0,
       {"2.000"}},
      {"Personlig indkomst (gevinst/tab)", 0, {"0"}},
      {"Skattefri indkomst (gevinst/tab)", 0, {"0"}}}},
    {11,
     ReportFixtureKind::Company,
     {"Detaljeret avanceberegning for aktier for indkomståret 2016", "for Fjordbyg ApS", "Skattefrit",
      "DK0010000040 : Havbrug A/S", "Salgs-/ultimodato: 31.12.2016"},
     {{"Selskabsindkomst (gevinst/tab for lagerbeskattede papirer)", 0, {"3.000"}},
      {"Selskabsindkomst (gevinst/tab for realisationsbeskattede papirer)", 0, {"0"}},
      {"Skattefri indkomst (gevinst/tab)", 0, {"7.500"}}}},
    {26,
     ReportFixtureKind::Person,
     {"Avanceoversigt for obligationer for året 2016 for Karen Holm", "Oversigten er baseret på: Kursværdi",
      "4,5% Realkredit 2030"},
     {{"I alt", 0, {"40.400", "39.200", "1.200"}}}},
    {26,
     ReportFixtureKind::Company,
     {"Avanceoversigt for obligationer for året 2016 for Fjordbyg ApS",
      "Oversigten er baseret på: Kursværdi"},
     {{"I alt", 0, {"40.400", "39.200", "1.200"}}}},
    {27,
     ReportFixtureKind::Person,
     {"Detaljeret avanceberegning for obligationer for indkomståret 2016", "for Karen Holm",
      "DK0009000011 : 4,5% Realkredit 2030", "Salgs-/ultimodato: 03.10.2016", "Bemærkninger til opgørelsen:"},
     {{"Kapitalindkomst (gevinst/tab) fra danske obligationer, som er noterede (felt 327)", 0, {"0"}},
      {"Skattefri indkomst (gevinst/tab)", 0, {"1.200"}}}},
    {27,
     ReportFixtureKind::Company,
     {"Detaljeret avanceberegning for obligationer for indkomståret 2016", "for Fjordbyg ApS"},
     {{"Selskabsindkomst (gevinst/tab for realisationsbeskattede papirer)", 0, {"1.200"}},
      {"Skattefri indkomst (gevinst/tab)", 0, {"0"}}}},
    {6,
     ReportFixtureKind::Person,
     {"Totaloversigt for aktier for 2016 for Karen Holm", "Primo", "Urealiseret", "Fjordbank A/S"},
     {{"I alt nominel", 0, {"10.000", "0", "-4.000", "6.000"}},
      // Regulations: 6.000 held, 220 -> 240: 1.200; 4.000 sold, 220 -> 250: 1.200.
      {"I alt kursværdi", 0, {"22.000", "0", "-10.000", "1.200", "0", "1.200", "14.400", "1.200", "1.200"}},
      {"I alt ansk.sum, Gns.", 0, {"20.000", "0", "-8.000", "12.000", "2.000", "2.400"}}}},
    {6,
     ReportFixtureKind::Company,
     {"Totaloversigt for aktier for 2016 for Fjordbyg ApS", "Havbrug A/S"},
     {{"I alt nominel", 0, {"30.000", "0", "-15.000", "15.000"}}}},
    {14,
     ReportFixtureKind::Person,
     {"Totaloversigt for aktier og obligationer for 2016 for Karen Holm", "Fjordbank A/S",
      "4,5% Realkredit 2030"},
     {{"I alt nominel", 0, {"110.000", "0", "-44.000", "66.000"}},
      {"I alt ansk.sum, Fifo", 0, {"118.000", "0", "-47.200", "70.800", "3.200", "3.900"}}}},
    {14,
     ReportFixtureKind::Company,
     {"Totaloversigt for aktier og obligationer for 2016 for Fjordbyg ApS"},
     {{"I alt nominel", 0, {"130.000", "0", "-55.000", "75.000"}}}},
    {23,
     ReportFixtureKind::Person,
     {"Totaloversigt for obligationer for 2016 for Karen Holm"},
     {{"I alt nominel", 0, {"100.000", "0", "-40.000", "60.000"}},
      {"I alt kursværdi", 0, {"99.000", "0", "-40.400", "900", "0", "800", "60.300", "800", "900"}}}},
    {23,
     ReportFixtureKind::Company,
     {"Totaloversigt for obligationer for 2016 for Fjordbyg ApS"},
     {{"I alt nominel", 0, {"100.000", "0", "-40.000", "60.000"}}}},
    {8,
     ReportFixtureKind::Person,
     {"Regnskabsnote for finansielle anlægsaktiver (aktier) for Karen Holm pr. 31.12.2016", "Tekst", "Beløb"},
     {{"Anskaffelsessum primo", 0, {"20.000"}},
      {"Årets tilgang", 0, {"0"}},
      {"Årets afgang", 0, {"-8.000"}},
      {"Anskaffelsessum ultimo", 0, {"12.000"}},
      {"Opskrivninger primo", 0, {"2.000"}},
      {"Årets opskrivninger", 0, {"400"}},
      {"Tilbageførte opskrivninger", 0, {"0"}},
      {"Opskrivninger ultimo", 0, {"2.400"}},
      {"Nedskrivninger primo", 0, {"0"}},
      {"Årets nedskrivninger", 0, {"0"}},
      {"Tilbageførte nedskrivninger", 0, {"0"}},
      {"Nedskrivninger ultimo", 0, {"0"}},
      {"Regnskabsmæssig værdi ultimo", 0, {"14.400"}},
      {"Regnskabsmæssig værdi primo", 0, {"22.000"}},
      {"Værdi over 3 år", 0, {"0"}},
      {"Værdi under 3 år", 0, {"14.400"}}}},
    {8,
     ReportFixtureKind::Company,
     {"Regnskabsnote for finansielle anlægsaktiver (aktier) for Fjordbyg ApS pr. 31.12.2016", "Årets tilgang",
      "Tilbageførte opskrivninger", "Årets nedskrivninger", "Tilbageførte nedskrivninger", "Værdi over 3 år"},
     {{"Anskaffelsessum primo", 0, {"80.000"}},
      {"Årets afgang", 0, {"-35.000"}},
      {"Anskaffelsessum ultimo", 0, {"45.000"}},
      {"Opskrivninger primo", 0, {"4.000"}},
      {"Opskrivninger ultimo", 0, {"7.500"}},
      {"Nedskrivninger ultimo", 0, {"0"}},
      {"Regnskabsmæssig værdi ultimo", 0, {"52.500"}},
      {"Regnskabsmæssig værdi primo", 0, {"84.000"}},
      {"Værdi under 3 år", 0, {"52.500"}}}},
    {15,
     ReportFixtureKind::Person,
     {"Regnskabsnote for finansielle anlægsaktiver (aktier og obligationer) for Karen Holm pr. 31.12.2016"},
     {{"Anskaffelsessum primo", 0, {"118.000"}},
      {"Årets tilgang", 0, {"0"}},
      {"Årets afgang", 0, {"-47.200"}},
      {"Anskaffelsessum ultimo", 0, {"70.800"}},
      {"Opskrivninger primo", 0, {"3.000"}},
      {"Årets opskrivninger", 0, {"900"}},
      {"Tilbageførte opskrivninger", 0, {"0"}},
      {"Opskrivninger ultimo", 0, {"3.900"}},
      {"Nedskrivninger primo", 0, {"0"}},
      {"Årets nedskrivninger", 0, {"0"}},
      {"Tilbageførte nedskrivninger", 0, {"0"}},
      {"Nedskrivninger ultimo", 0, {"0"}},
      {"Regnskabsmæssig værdi ultimo", 0, {"74.700"}},
      {"Regnskabsmæssig værdi primo", 0, {"121.000"}},
      {"Værdi over 3 år", 0, {"0"}},
      {"Værdi under 3 år", 0, {"74.700"}}}},
    {15,
     ReportFixtureKind::Company,
     {"Regnskabsnote for finansielle anlægsaktiver (aktier og obligationer) for Fjordbyg ApS pr. 31.12.2016"},
     {{"Anskaffelsessum primo", 0, {"178.000"}},
      {"Årets afgang", 0, {"-74.200"}},
      {"Anskaffelsessum ultimo", 0, {"103.800"}},
      {"Regnskabsmæssig værdi ultimo", 0, {"112.800"}}}},
    {24,
     ReportFixtureKind::Person,
     {"Regnskabsnote for finansielle anlægsaktiver (obligationer) for Karen Holm pr. 31.12.2016"},
     {{"Anskaffelsessum primo", 0, {"98.000"}},
      {"Årets tilgang", 0, {"0"}},
      {"Årets afgang", 0, {"-39.200"}},
      {"Anskaffelsessum ultimo", 0, {"58.800"}},
      {"Opskrivninger primo", 0, {"1.000"}},
      {"Årets opskrivninger", 0, {"500"}},
      {"Tilbageførte opskrivninger", 0, {"0"}},
      {"Opskrivninger ultimo", 0, {"1.500"}},
      {"Nedskrivninger primo", 0, {"0"}},
      {"Årets nedskrivninger", 0, {"0"}},
      {"Tilbageførte nedskrivninger", 0, {"0"}},
      {"Nedskrivninger ultimo", 0, {"0"}},
      {"Regnskabsmæssig værdi ultimo", 0, {"60.300"}},
      {"Regnskabsmæssig værdi primo", 0, {"99.000"}},
      {"Værdi over 3 år", 0, {"0"}},
      {"Værdi under 3 år", 0, {"60.300"}}}},
    {24,
     ReportFixtureKind::Company,
     {"Regnskabsnote for finansielle anlægsaktiver (obligationer) for Fjordbyg ApS pr. 31.12.2016"},
     {{"Anskaffelsessum primo", 0, {"98.000"}},
      {"Anskaffelsessum ultimo", 0, {"58.800"}},
      {"Regnskabsmæssig værdi ultimo", 0, {"60.300"}}}},
    {9,
     ReportFixtureKind::Person,
     {"Anlægskartotek for finansielle anlægsaktiver (aktier) for Karen Holm pr. 31.12.2016", "Anlægs-",
      "nummer", "Regnskabs", "DK0010000016"},
     {{"I alt", 0, {"20.000", "0", "-8.000", "12.000", "14.400", "0"}},
      {"I alt", 1, {"2.000", "400", "0", "2.400", "0", "0", "0", "0", "14.400"}}}},
    {9,
     ReportFixtureKind::Company,
     {"Anlægskartotek for finansielle anlægsaktiver (aktier) for Fjordbyg ApS pr. 31.12.2016", "Havbrug A/S"},
     {{"I alt", 0, {"80.000", "0", "-35.000", "45.000", "52.500", "0"}}}},
    {16,
     ReportFixtureKind::Person,
     {"Anlægskartotek for finansielle anlægsaktiver (aktier og obligationer) for Karen Holm pr. 31.12.2016"},
     {{"I alt", 0, {"118.000", "0", "-47.200", "70.800", "74.700", "0"}},
      {"I alt", 1, {"3.000", "900", "0", "3.900", "0", "0", "0", "0", "74.700"}}}},
    {16,
     ReportFixtureKind::Company,
     {"Anlægskartotek for finansielle anlægsaktiver (aktier og obligationer) for Fjordbyg ApS pr. "
      "31.12.2016"},
     {{"I alt", 0, {"178.000", "0", "-74.200", "103.800", "112.800", "0"}}}},
    {25,
     ReportFixtureKind::Person,
     {"Anlægskartotek for finansielle anlægsaktiver (obligationer) for Karen Holm pr. 31.12.2016"},
     {{"I alt", 0, {"98.000", "0", "-39.200", "58.800", "60.300", "0"}},
      {"I alt", 1, {"1.000", "500", "0", "1.500", "0", "0", "0", "0", "60.300"}}}},
    {25,
     ReportFixtureKind::Company,
     {"Anlægskartotek for finansielle anlægsaktiver (obligationer) for Fjordbyg ApS pr. 31.12.2016"},
     {{"I alt", 0, {"98.000", "0", "-39.200", "58.800", "60.300", "0"}}}},
};

// A class of its own because GoogleTest does not let TEST_P and TEST_F share one fixture class.
class FixturePdf : public FixtureReports, public ::testing::WithParamInterface<PdfCase> {};

// Prints once and runs all checks on that text. The checks are not fatal, so one run reports each
// wrong title and row of the report, together with the full text it was looked up in.
TEST_P(FixturePdf, TitleHeadingsAndTotals) {
    const PdfCase& c = GetParam();
    Use(c.kind);
    const std::string text = Print(c.nr);
    for (const std::string& expected : c.texts)
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (const auto& [label, n, amounts] : c.lines)
        EXPECT_EQ(AmountsAfter(text, label, n), amounts) << label << "\n" << text;
    // The program line must be on the report, but the number after "version " is left open so that
    // a new version does not break the cases.
    EXPECT_NE(text.find("Kursvang 2016 version "), std::string::npos);
    // The text behind << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// The tests appear as "Fixture/FixturePdf.TitleHeadingsAndTotals/Report10Person" and so on, which
// lets a filter pick one report and customer.
INSTANTIATE_TEST_SUITE_P(Fixture, FixturePdf, ::testing::ValuesIn(kPdfCases), CaseName);

// ---- Worksheets ----

reports::testing::ReadCell At(const reports::testing::ReadSheet& sheet, int row, int col) {
    // Cells are keyed by row and column, both counted from 1. A cell that is not in the sheet
    // gives a default one, so a check on it fails by comparison instead of reading past the end of
    // the map.
    auto it = sheet.find({row, col});
    return it == sheet.end() ? reports::testing::ReadCell{} : it->second;
}

/// The row whose first cell is the text; 0 when none.
int RowOf(const reports::testing::ReadSheet& sheet, const std::string& first) {
    for (const auto& [at, cell] : sheet)
        if (at.second == 1 && cell.value == first)
            return at.first;
    return 0;
}

// Headings stand in row 2, the customer's one share in row 3 and the totals in row 4. The gain in
// column 7 is the sales sum less the acquisition sum, 10.000 - 8.000 = 2.000.
TEST_F(FixtureReports, ShareGainsWorksheetHasNumbersInItsLineAndTotalsRows) {
    Use(ReportFixtureKind::Person);
    auto sheet = Sheet(10);
    EXPECT_EQ(At(sheet, 2, 1).value, "ISIN-kode");
    EXPECT_EQ(At(sheet, 2, 7).value, "Avance");
    EXPECT_EQ(At(sheet, 2, 7).kind, 's');
    EXPECT_EQ(At(sheet, 3, 1).value, "DK0010000016");
    EXPECT_EQ(At(sheet, 3, 3).kind, 'n');
    // Cell values are compared as the text stored in the file, a plain number without the
    // thousands dots of the PDF.
    EXPECT_EQ(At(sheet, 3, 3).value, "10000.0");
    EXPECT_EQ(At(sheet, 3, 4).value, "8000.0");
    EXPECT_EQ(At(sheet, 4, 1).value, "I alt");
    EXPECT_EQ(At(sheet, 4, 7).kind, 'n');
    EXPECT_EQ(At(sheet, 4, 7).value, "2000.0");
}

TEST_F(FixtureReports, DetailedShareGainsWorksheetHasTheRoundedIncomeTable) {
    Use(ReportFixtureKind::Company);
    auto sheet = Sheet(11);
    EXPECT_EQ(At(sheet, 2, 8).value, "Skattefrit udbytte");
    EXPECT_EQ(At(sheet, 2, 9).value, "Nedslag");
    // The worksheet keeps two spaces after the colon, while the PDF cases expect the same kind of
    // line with one.
    EXPECT_EQ(At(sheet, 3, 1).value, "DK0010000016 :  Fjordbank A/S");
    EXPECT_EQ(At(sheet, 4, 1).value, "Salgs-/ultimodato: 15.06.2016");
    EXPECT_EQ(At(sheet, 4, 3).kind, 'n');
    EXPECT_EQ(At(sheet, 4, 3).value, "10000.0");
    // The sales sum of the holding sold in June: 10.000 nominal at 250 % is 25.000.
    EXPECT_EQ(At(sheet, 4, 6).value, "25000.0");
    // The income table follows the parcel lines, so its position depends on how many there are. It
    // is found by its heading, and its lines are then addressed by their distance from it.
    const int tekst = RowOf(sheet, "Tekst");
    // Fatal, because with row 0 the offsets below would point at the report's top rows and give
    // misleading failures.
    ASSERT_GT(tekst, 0);
    EXPECT_EQ(At(sheet, tekst, 2).value, "Beløb");
    EXPECT_EQ(At(sheet, tekst + 1, 2).value, "3000.0");
    EXPECT_EQ(At(sheet, tekst + 10, 1).value, "Skattefri indkomst (gevinst/tab)");
    // The subsidiary's two gains together: 1.500 on the part sold and 6.000 on the part held at
    // the end of the year.
    EXPECT_EQ(At(sheet, tekst + 10, 2).value, "7500.0");
    EXPECT_EQ(At(sheet, tekst + 11, 1).value, "I alt");
    EXPECT_EQ(At(sheet, tekst + 11, 2).kind, 'n');
    // 3.000 + 7.500 = 10.500, the same gain as the company's totals row in report 10, where 94.500
    // - 84.000 = 10.500.
    EXPECT_EQ(At(sheet, tekst + 11, 2).value, "10500.0");
}

// A share bought before 2006 with its entry prices keyed in: its gain is the tax-free income
// and stays out of field 502, which holds the 2016 share's gain alone, as the window and the
// converter's export have it; its parcel line is of the tax-free class.
TEST_F(FixtureReports, DetailedShareGainsKeepTheGainOfAShareBoughtBefore2006TaxFree) {
    // Sets up by hand what Use does for the ordinary fixtures, since this customer comes from
    // another maker and has its entry prices keyed in after the calculation is bound. The sheet is
    // built last so that it reflects those prices.
    kunde = tools::MakeParMedAktieFoer2006();
    beregning.reset();
    beregning = NyBeregning(*kunde, lib, log);
    kunde->CheckGranserEnGang(BeregningsPeriode{});
    tools::TastIndgangskurser(*kunde);
    auto sheet = Sheet(11);
    const int tekst = RowOf(sheet, "Tekst");
    ASSERT_GT(tekst, 0);
    // Only the first 28 characters are compared, up to and including the space after
    // "(gevinst/tab)". The remainder of this long label is left open.
    EXPECT_EQ(At(sheet, tekst + 3, 1).value.substr(0, 28), "Aktieindkomst (gevinst/tab) ");
    // The gains of the two shares differ by 5, so exchanging the two lines would fail, and putting
    // both gains in one line would show 11.795.
    EXPECT_EQ(At(sheet, tekst + 3, 2).value, "5895.0");
    EXPECT_EQ(At(sheet, tekst + 10, 1).value, "Skattefri indkomst (gevinst/tab)");
    EXPECT_EQ(At(sheet, tekst + 10, 2).value, "5900.0");
    // Finds the parcel line, whose first cell is exactly "Skattefri". The income line "Skattefri
    // indkomst (gevinst/tab)" is not taken because RowOf compares whole cells.
    const int skattefri = RowOf(sheet, "Skattefri");
    ASSERT_GT(skattefri, 0);
    EXPECT_EQ(At(sheet, skattefri, 2).value, "15.06.2004");
    // Compared as a number with a tolerance of half an øre, so the check does not depend on how
    // many decimals the parcel line stores. A cell without a number makes stod throw, which also
    // fails the test.
    EXPECT_NEAR(std::stod(At(sheet, skattefri, 10).value), 5900, 0.005);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

// The reports whose rows print amounts a builder formats itself hold those amounts in the workbook as
// numbers in the report's decimals, under whole headings, like every other report.
TEST_F(FixtureReports, TheReportsOfFormattedRowsHoldTheirAmountsAsNumbers) {
    // All the reports below are built on this one customer and calculation, each into an Excel
    // object of its own.
    Use(ReportFixtureKind::Person);
    struct Expect {
        int nr;
        std::string heading; // the first cell of the heading row
        std::string totals;  // the first cell of the totals row
        // Column of the checked amount, counted from 1. It varies between the cases, so different
        // columns of the totals rows are covered.
        int totalsCol;
        std::string amount;
    };
    // The amounts agree with the PDF cases: report 26 has 40.400 - 39.200 = 1.200, report 14 has
    // 14.400 + 60.300 = 74.700, report 15 has 20.000 + 98.000 = 118.000 and report 25 has 98.000 -
    // 39.200 = 58.800.
    const Expect cases[] = {{26, "ISIN-kode", "I alt", 5, "1200.0"},
                            {27, "ISIN-kode / Navn", "Skattefri indkomst (gevinst/tab)", 2, "1200.0"},
                            {6, "", "I alt nominel", 8, "6000.0"},
                            {14, "", "I alt kursværdi", 8, "74700.0"},
                            {23, "", "I alt nominel", 2, "100000.0"},
                            {8, "Tekst", "Regnskabsmæssig værdi ultimo", 2, "14400.0"},
                            {15, "Tekst", "Anskaffelsessum primo", 2, "118000.0"},
                            {24, "Tekst", "Værdi under 3 år", 2, "60300.0"},
                            {9, "Anlægsnummer", "I alt", 3, "20000.0"},
                            {16, "Anlægsnummer", "I alt", 7, "74700.0"},
                            {25, "Anlægsnummer", "I alt", 6, "58800.0"}};
    for (const Expect& e : cases) {
        auto sheet = Sheet(e.nr);
        // Printed headings use an underscore to mark a line break, as in "Beholdning_kursværdi".
        // No cell of the workbook may still hold that mark, so the entire sheet is searched.
        for (const auto& [at, cell] : sheet)
            EXPECT_EQ(cell.value.find('_'), std::string::npos) << e.nr << ": " << cell.value;
        // The total overviews have an empty first heading cell, which cannot be looked up by text;
        // for them the second cell of row 2 is checked instead.
        if (!e.heading.empty())
            EXPECT_GT(RowOf(sheet, e.heading), 0) << e.nr;
        else
            EXPECT_EQ(At(sheet, 2, 2).value, "Primo") << e.nr;
        const int row = RowOf(sheet, e.totals);
        // Fatal, so a report without its totals row ends the test and the cases after it are not
        // run. The report number in the message tells which one it was.
        ASSERT_GT(row, 0) << e.nr;
        EXPECT_EQ(At(sheet, row, e.totalsCol).kind, 'n') << e.nr;
        EXPECT_EQ(At(sheet, row, e.totalsCol).value, e.amount) << e.nr;
        // Whole numbers with grouped thousands, which follows from the 0 decimals set in SetUp.
        // Only the format groups them; the value beside it stays plain, as "1200.0".
        EXPECT_EQ(At(sheet, row, e.totalsCol).format, "#,##0") << e.nr;
    }
}

} // namespace
} // namespace kursvang::reports
