// Every report of the report choice on the demo customers (the single person,
// the couple's two persons and the company), chosen with the window's first
// values and computed by the calculation library, printed into a PDF and
// written into a workbook, both read back: each has rows of the person's own
// securities, every page is headed with the person's name, no amount reads
// "-0", the figures are the person's whoever is selected, and nothing is
// printed outside the page's margins. The share and
// bond gains are checked against the demo's figures worked out by hand.

#include "demo_reports_world.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/section_report.h"
#include "kursvang/print/table_print.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/test_support/c_numbers.h"
#include "kursvang/test_support/pdf_pages.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/tools/demo_folder.h"
#include "xlsx_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <tuple>

namespace kursvang::reports {
namespace {

using namespace testing;

/// The accounting notes sum the securities into one note: their rows are the note's lines.
bool ErRegnskabsnote(int nr) {
    return nr == 8 || nr == 15 || nr == 24;
}
const char* const kNoteLinie = "Regnskabsmæssig værdi ultimo";

/// The first ink (a pixel darker than light grey) outside the page's margins, less one
/// millimetre for the width of a frame line standing on them; empty when there is none.
std::string BlaekUdenforMargener(const test_support::PdfPicture& side, int dpi) {
    const double perCm = dpi / 2.54;
    const double tolerance = 0.1 * perCm;
    const int left = static_cast<int>(kRapportMargenVenstre * perCm - tolerance);
    const int right = side.width - static_cast<int>(kRapportMargenHoejre * perCm - tolerance);
    const int top = static_cast<int>(kRapportMargenTop * perCm - tolerance);
    const int bottom = side.height - static_cast<int>(kRapportMargenBund * perCm - tolerance);
    for (int y = 0; y < side.height; ++y)
        for (int x = 0; x < side.width; ++x) {
            if (x >= left && x < right && y >= top && y < bottom)
                continue;
            if (side.at(x, y) < 192) {
                char where[96];
                std::snprintf(where, sizeof where, "blæk ved (%.2f cm, %.2f cm)", x / perCm, y / perCm);
                return where;
            }
        }
    return {};
}

/// An amount of zero printed with a minus ("-0", "-0,00").
bool HarMinusNul(const std::string& text) {
    static const std::regex minusNul(R"((^|\s)-0(,0+)?(\s|$))");
    return std::regex_search(text, minusNul);
}

/// A text that reads as an amount as a report prints it ("15.000", "-8.000,50", "3,00 %").
bool LaeserSomBeloeb(const std::string& text) {
    static const std::regex beloeb(R"(^-?[0-9]{1,3}(\.[0-9]{3})*(,[0-9]+)?( %)?$)");
    return std::regex_search(text, beloeb);
}

/// What is wrong with a report's workbook: a heading with the print's line-break marker, an amount held as
/// a text, an amount whose format is not the report's. The columns under "Bilagsnr." hold texts of
/// digits, those under "Antal styk" and "Stykstr." numbers as they are. Empty when nothing is.
std::string RegnearkFejl(const ReadSheet& sheet, const std::string& amountFormat) {
    std::map<int, std::string> heading;
    for (const auto& [pos, c] : sheet) {
        const std::string where =
            "række " + std::to_string(pos.first) + " kolonne " + std::to_string(pos.second);
        const std::string& column = heading[pos.second];
        if (c.kind == 's') {
            if (c.value.find(print::CellBreakChar) != std::string::npos)
                return where + ": tekst med linjeskift \"" + c.value + "\"";
            if (LaeserSomBeloeb(c.value) && column != "Bilagsnr.")
                return where + ": beløbet \"" + c.value + "\" er en tekst";
            if (c.value == "Bilagsnr." || c.value == "Antal styk" || c.value == "Stykstr.")
                heading[pos.second] = c.value;
        } else if (c.kind == 'n' && c.format != amountFormat && column != "Antal styk" &&
                   column != "Stykstr.") {
            return where + ": tallet " + c.value + " har formatet \"" + c.format + "\"";
        }
    }
    return {};
}

/// A number of a workbook cell.
/// A number cell's value, read with C's numbers whatever the desktop's locale.
double Tal(const ReadCell& c) {
    double value = 0;
    std::from_chars(c.value.data(), c.value.data() + c.value.size(), value);
    return value;
}

/// The amounts of the printed "I alt" lines, in order, zeros left out as the print leaves them.
std::vector<std::vector<double>> TrykteIAlt(const std::string& text) {
    std::vector<std::vector<double>> linjer;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream ord(line);
        std::string foerste;
        if (!(ord >> foerste) || foerste != "I" || !(ord >> foerste) || foerste != "alt")
            continue;
        std::vector<double> tal;
        for (std::string w; ord >> w;)
            if (LaeserSomBeloeb(w)) {
                w.erase(std::remove(w.begin(), w.end(), '.'), w.end());
                std::replace(w.begin(), w.end(), ',', '.');
                if (const double v = std::stod(w); v != 0)
                    tal.push_back(v);
            }
        linjer.push_back(tal);
    }
    return linjer;
}

/// What keeps a report's workbook from adding up to its print: an amount holding more decimals than
/// its format shows, or an "I alt" that is not the sum of the column above it (the rows up to the
/// heading, a row of texts only) or not the print's "I alt". `printed` are the print's "I alt"
/// lines; at 0 decimals every amount is whole and every column adds up exactly. `decimals` below 0: the
/// amounts are written as they are, in the format given, and every column adds up to its "I alt". Empty
/// when nothing is.
std::string SummeringsFejl(const ReadSheet& sheet, int decimals, const std::string& amountFormat,
                           const std::vector<std::vector<double>>& printed) {
    const double skala = std::pow(10.0, decimals);
    std::map<int, std::map<int, const ReadCell*>> rows;
    for (const auto& [pos, c] : sheet)
        rows[pos.first][pos.second] = &c;
    std::size_t iAlt = 0;
    for (const auto& [row, cells] : rows) {
        for (const auto& [col, c] : cells)
            if (decimals >= 0 && c->kind == 'n' && c->format == amountFormat &&
                std::fabs(Tal(*c) * skala - std::round(Tal(*c) * skala)) > 1e-6)
                return "række " + std::to_string(row) + " kolonne " + std::to_string(col) + ": " + c->value +
                       " har flere decimaler end de " + std::to_string(decimals) + " der vises";
        if (cells.begin()->first != 1 || cells.begin()->second->value != "I alt" || decimals > 0)
            continue;
        std::map<int, double> sum;
        for (auto above = std::make_reverse_iterator(rows.find(row)); above != rows.rend(); ++above) {
            bool tal = false;
            for (const auto& [col, c] : above->second)
                if (c->kind == 'n') {
                    tal = true;
                    sum[col] += Tal(*c);
                }
            if (!tal)
                break;
        }
        std::vector<double> vist;
        for (const auto& [col, c] : cells) {
            if (c->kind != 'n')
                continue;
            if (std::fabs(sum[col] - Tal(*c)) > 1e-6)
                return "\"I alt\" i række " + std::to_string(row) + " kolonne " + std::to_string(col) +
                       " er " + c->value + ", kolonnen summerer til " + std::to_string(sum[col]);
            if (Tal(*c) != 0)
                vist.push_back(Tal(*c));
        }
        if (iAlt < printed.size() && printed[iAlt] != vist)
            return "\"I alt\" i række " + std::to_string(row) + " er ikke det udskrevne";
        ++iAlt;
    }
    return {};
}

/// The totals of a gains report: sales sums, acquisition sums, gains.
struct Totaler {
    double salg, anskf, avance;
};

/// The demo environment with the gains worked out by hand.
class DemoGevinster : public DemoMiljoe {
protected:
    /// The totals row of gains report `nr` of a demo person, and each row's gain.
    void Kontroller(int nr, TKunde& kunde, std::uint8_t person, const Totaler& forventet);
};

class DemoRapporter : public DemoMiljoe, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DemoRapporter, RowsOfThePersonsOwnSecuritiesInsideTheMarginsWithoutMinusZero) {
    const int nr = std::get<0>(GetParam());
    const DemoPerson& who = kPersoner[std::get<1>(GetParam())];
    // The other person is selected while the report is built for this one.
    auto kunde = Kunde(who.kind, who.kind == DemoKunde::Par ? 1 - who.person : 0);
    const std::vector<std::string> papirer = PersonensPapirer(*kunde, who.person, nr);
    ASSERT_FALSE(papirer.empty());

    const std::string pdf = Skriv(nr, *kunde, who.person, "rapport.pdf");
    const std::string text = test_support::PdfText(pdf);
    bool row = false;
    for (const std::string& p : papirer)
        row = row || text.find(p) != std::string::npos;
    if (ErRegnskabsnote(nr)) {
        // The note's value at the end of the year, an amount other than 0.
        static const std::regex vaerdi(std::string(kNoteLinie) + R"(\s+[1-9][0-9.]*)");
        row = std::regex_search(text, vaerdi);
    }
    EXPECT_TRUE(row) << "ingen række for " << who.navn << ":\n" << text;
    EXPECT_FALSE(HarMinusNul(text)) << text;
    // Every page is headed with the name of the person the report is for.
    const std::string navn = who.person == 0 ? kunde->Person1().Navn : kunde->Person2().Navn;
    std::istringstream pages(text);
    std::string page;
    int pageNo = 0;
    while (std::getline(pages, page, '\f')) {
        std::istringstream lines(page);
        std::string first;
        while (std::getline(lines, first) && first.find_first_not_of(' ') == std::string::npos) {
        }
        if (first.empty())
            continue;
        ++pageNo;
        EXPECT_NE(first.find(navn), std::string::npos) << "side " << pageNo << ": " << first;
    }
    EXPECT_GT(pageNo, 0);
    const auto sider = test_support::PdfPictures(pdf, dir.Path().string(), 50);
    ASSERT_FALSE(sider.empty());
    for (std::size_t s = 0; s < sider.size(); ++s)
        EXPECT_EQ(BlaekUdenforMargener(sider[s], 50), "") << "side " << s + 1 << "\n" << text;

    // The workbook, with whole kroner and with two decimals: the same person's rows, every zero a plain 0,
    // every amount a number in the report's decimals, every heading whole.
    for (int decimals : {0, 2}) {
        SCOPED_TRACE(std::to_string(decimals) + " decimaler");
        ReportOptions options;
        options.decimals = decimals;
        const ReadSheet sheet = ReadXlsx(Skriv(nr, *kunde, who.person, "rapport.xlsx", options));
        EXPECT_EQ(RegnearkFejl(sheet, AmountFormat(decimals)), "");
        // The print above has whole kroner, as the workbook at 0 decimals.
        EXPECT_EQ(SummeringsFejl(sheet, decimals, AmountFormat(decimals), TrykteIAlt(text)), "");
        bool cell = false;
        for (const auto& [pos, c] : sheet) {
            for (const std::string& p : papirer)
                cell = cell || c.value.find(p) != std::string::npos;
            if (ErRegnskabsnote(nr) && pos.second == 1 && c.value == kNoteLinie) {
                const auto amount = sheet.find({pos.first, 2});
                cell = amount != sheet.end() && amount->second.value != "0" && amount->second.value != "0.0";
            }
            EXPECT_FALSE(c.kind == 'n' && c.value == "-0.0")
                << "række " << pos.first << " kolonne " << pos.second;
        }
        EXPECT_TRUE(cell) << "ingen række i regnearket for " << who.navn;
    }

    // The couple's other person's securities appear in neither.
    if (who.kind == DemoKunde::Par && !ErRegnskabsnote(nr)) {
        const std::vector<std::string> andres = PersonensPapirer(*kunde, 1 - who.person, nr);
        for (const std::string& p : andres) {
            if (std::find(papirer.begin(), papirer.end(), p) == papirer.end() && p.size() == 12) {
                EXPECT_EQ(text.find(p), std::string::npos) << p << " hører til den anden person";
            }
        }
    }
}

// The gains of the demo as its figures give them (demo_customers.h): the totals of the
// sales sums, the acquisition sums (positive, set against the sales) and the gains in the
// workbook and on paper, and every row's gain is its sales sum less its acquisition sum.
TEST_F(DemoGevinster, GainsTotalsAsWorkedOutByHand) {
    // person, par1, par2, selskab
    const Totaler aktier[] = {
        {52000, 35800, 16200}, {52000, 35800, 16200}, {18000, 16000, 2000}, {93400, 81600, 11800}};
    const Totaler obligationer[] = {
        {51000, 49000, 2000}, {51000, 49000, 2000}, {30600, 30000, 600}, {51000, 49000, 2000}};
    for (int nr : {10, 26})
        for (int who = 0; who < 4; ++who) {
            SCOPED_TRACE("rapport " + std::to_string(nr) + " " + kPersoner[who].navn);
            auto kunde = Kunde(kPersoner[who].kind);
            Kontroller(nr, *kunde, kPersoner[who].person, nr == 10 ? aktier[who] : obligationer[who]);
        }
}

// Two customers live side by side in one process, each with the calculation made for it: each one's
// reports and limit check see only that customer, whichever was made or asked last.
TEST_F(DemoGevinster, TwoCustomersInOneProcessEachSeeOnlyTheirOwn) {
    const Totaler personAktier{52000, 35800, 16200}, selskabAktier{93400, 81600, 11800};
    auto person = Kunde(DemoKunde::Person);
    auto selskab = Kunde(DemoKunde::Selskab);
    for (TKunde* kunde : {person.get(), selskab.get(), person.get()}) {
        SCOPED_TRACE(kunde->KundeNr);
        Kontroller(10, *kunde, 0, kunde == person.get() ? personAktier : selskabAktier);
    }
    // The limit check runs on the customer that asks and marks that one checked.
    const std::int32_t selskabetsGraenser = selskab->AktieGranserPerson().CountAktieGraenseAll();
    ASSERT_GT(selskabetsGraenser, 0);
    person->AktieGranserPerson().Clear();
    person->GranserKontrolleret = 0;
    selskab->GranserKontrolleret = 0;
    person->CheckGranserEnGang(person->GetBeregningsRamme().periode);
    EXPECT_EQ(person->GranserKontrolleret, 1);
    EXPECT_EQ(selskab->GranserKontrolleret, 0);
    EXPECT_GT(person->AktieGranserPerson().CountAktieGraenseAll(), 0);
    EXPECT_EQ(selskab->AktieGranserPerson().CountAktieGraenseAll(), selskabetsGraenser);
}

void DemoGevinster::Kontroller(int nr, TKunde& kunde, std::uint8_t person, const Totaler& forventet) {
    const ReadSheet sheet = ReadXlsx(Skriv(nr, kunde, person, "avance.xlsx"));
    // Columns: ISIN, name, sales sum, acquisition sum, ..., gain (the last).
    const int avanceKolonne = nr == 10 ? 7 : 5;
    // A number cell, or a text cell holding an amount as printed ("51.000"; the bond report's cells are
    // texts).
    auto number = [&](int row, int col) {
        const auto it = sheet.find({row, col});
        if (it == sheet.end() || it->second.value.empty())
            return 0.0;
        std::string text = it->second.value;
        if (it->second.kind != 'n') {
            text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
            std::replace(text.begin(), text.end(), ',', '.');
        }
        return test_support::CNumber(text);
    };
    bool totals = false;
    for (const auto& [pos, c] : sheet) {
        if (pos.second != 1 || (c.value != "I alt" && c.value.size() != 12))
            continue;
        const double salg = number(pos.first, 3), anskf = number(pos.first, 4);
        const double avance = number(pos.first, avanceKolonne);
        if (c.value == "I alt") {
            totals = true;
            EXPECT_EQ(salg, forventet.salg);
            EXPECT_EQ(anskf, forventet.anskf);
            EXPECT_EQ(avance, forventet.avance);
        } else if (c.value.size() == 12 && salg != 0) {
            EXPECT_GT(anskf, 0) << c.value;
            EXPECT_EQ(avance, salg - anskf) << c.value;
        }
    }
    EXPECT_TRUE(totals);

    // The printed totals row shows the same amounts, the acquisition sum without a sign.
    const std::string text = test_support::PdfText(Skriv(nr, kunde, person, "avance.pdf"));
    const std::vector<std::string> expected{"I", "alt", FormatAmountSuppressZero({0, true}, forventet.salg),
                                            FormatAmountSuppressZero({0, true}, forventet.anskf),
                                            FormatAmountSuppressZero({0, true}, forventet.avance)};
    std::istringstream lines(text);
    bool printed = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.size() >= 2 && words[0] == "I" && words[1] == "alt") {
            printed = true;
            EXPECT_EQ(words, expected) << line;
        }
    }
    EXPECT_TRUE(printed) << text;
}

// Report 18's "Årets renter" is the interest of the bond's yearly information of 2016, which the export
// hands over as RenteIndtaegtUltimo: Vestkredit's coupon of 4.000 and the 1.000 of accrued interest its
// sale brought in, Østkredit's coupon of 1.000 and 300 (demo_customers.h).
TEST_F(DemoMiljoe, TheYearsInterestOfTheBondStatusIsTheOneTheExportHandsOver) {
    auto kunde = Kunde(DemoKunde::Par);
    const struct {
        std::uint8_t person;
        const char* isin;
        double rente;
    } tilfaelde[] = {{0, tools::demo::kVestkredit, 5000}, {1, tools::demo::kOestkredit, 1300}};
    for (const auto& t : tilfaelde) {
        SCOPED_TRACE(t.isin);
        const ReadSheet sheet = ReadXlsx(Skriv(18, *kunde, t.person, "rapport.xlsx"));
        int kolonne = 0, raekke = 0;
        for (const auto& [pos, c] : sheet) {
            if (c.value == "Årets renter")
                kolonne = pos.second;
            if (pos.second == 1 && c.value == t.isin)
                raekke = pos.first;
        }
        ASSERT_GT(kolonne, 0);
        ASSERT_GT(raekke, 0);
        EXPECT_EQ(Tal(sheet.at({raekke, kolonne})), t.rente);
    }
}

// The large customer's gains, whose amounts have øre (641,57 and the like): the workbook at whole kroner
// holds them as they are, in the format of whole kroner, and every column adds up to its "I alt".
TEST_F(DemoMiljoe, TheLargeCustomersGainsWorkbooksAddUp) {
    auto kunde = tools::MakeLargeKunde(40);
    beregninger.push_back(NyBeregning(*kunde, library, log));
    for (int nr : {10, 11}) {
        SCOPED_TRACE("rapport " + std::to_string(nr));
        const ReadSheet sheet = ReadXlsx(Skriv(nr, *kunde, 0, "rapport.xlsx"));
        EXPECT_TRUE(std::any_of(sheet.begin(), sheet.end(), [](const auto& cell) {
            return cell.second.kind == 'n' && cell.second.format == AmountFormat(0) &&
                   Tal(cell.second) != std::round(Tal(cell.second));
        })) << "no amount with øre";
        EXPECT_EQ(SummeringsFejl(sheet, -1, AmountFormat(0), {}), "");
    }
}

// Every report printed on the program's PDF printer "PDF-fil", as "Udskriv"
// prints it from the report choice: the printer asks for its file once, and
// the file holds the same text as the report written to a PDF directly.
TEST_F(DemoMiljoe, EveryReportPrintsOnThePdfPrinter) {
    auto kunde = Kunde(DemoKunde::Par);
    const std::string udskrevet = dir.File("udskrevet.pdf");
    int spurgt = 0;
    print::SetPdfFileQuestion([&]() -> std::optional<std::string> {
        ++spurgt;
        return udskrevet;
    });
    for (int nr : AlleRapporter()) {
        SCOPED_TRACE("rapport " + std::to_string(nr));
        const std::string skrevet = test_support::PdfText(Skriv(nr, *kunde, 0, "rapport.pdf"));
        const TPrValgListObj valg = StandardValg(nr, *kunde, 0);
        print::TQwPrinter printer(std::make_unique<print::QtPrinterBackend>());
        printer.SetPrinterIndex(static_cast<int>(printer.Printers().size()) - 1);
        ASSERT_EQ(printer.GetPrinter().PrinterName, print::kPdfFilePrinterName);
        print::TProgPrint prog(&printer);
        print::TTablePrint table;
        prog.SetTable(&table);
        prog.SetPrintOrient(IsLandscapeReport(nr) ? print::TPrinterOrientation::poLandscape
                                                  : print::TPrinterOrientation::poPortrait);
        print::THiPrintNT builder;
        const std::string folder = dir.Path().string();
        BuildReport(nr, nullptr, builder, folder, 0, valg, *kunde, "/data/2016/10002.6D1", SettingsOf({}));
        AttachReport(prog, builder, folder, kunde.get(), "/data/2016/10002.6D1");
        const int foer = spurgt;
        prog.Print();
        EXPECT_EQ(spurgt, foer + 1);
        EXPECT_FALSE(skrevet.empty());
        EXPECT_EQ(test_support::PdfText(udskrevet), skrevet);
    }
    print::SetPdfFileQuestion(nullptr);
}

std::string Navn(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return "rapport" + std::to_string(std::get<0>(info.param)) + "_" +
           kPersoner[std::get<1>(info.param)].navn;
}

INSTANTIATE_TEST_SUITE_P(AlleRapporterAlleKunder, DemoRapporter,
                         ::testing::Combine(::testing::ValuesIn(AlleRapporter()), ::testing::Range(0, 4)),
                         Navn);

} // namespace
} // namespace kursvang::reports
