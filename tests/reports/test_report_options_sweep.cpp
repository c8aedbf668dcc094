// Every report of every demo person printed with the options a user sets in
// the report choice (the print font, the decimals, zero suppression and the
// grid lines) and read back from the PDF: no word outside the margins, over
// another word or across a drawn column line; every amount whole, with the
// chosen decimals, a decimal comma and thousands points and never "-0"; the
// totals the sums of their columns; and no name cut.
//
// The options come as a covering set: every font with every number of
// decimals, and every pair of any two options' values in some set.

#include "demo_reports_world.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/test_support/c_numbers.h"
#include "kursvang/test_support/pdf_pages.h"
#include "kursvang/test_support/processes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace kursvang::reports {
namespace {

using namespace testing;
using test_support::PdfPage;
using test_support::PdfPicture;
using test_support::PdfWord;

struct Udvalg {
    const char* navn;
    ReportOptions valg;
};

const PrintFont kArial8{"Arial", 8, 0};
const PrintFont kCourier12{"Courier New", 12, 0};

// font, decimals, zero suppression, grid lines
const Udvalg kUdvalg[] = {
    {"Tahoma10_0dec", {kStandardPrintFont, 0, true, true}},
    {"Tahoma10_2dec", {kStandardPrintFont, 2, true, true}},
    {"Tahoma10_5dec_nuller_uden_streger", {kStandardPrintFont, 5, false, false}},
    {"Arial8_0dec", {kArial8, 0, true, true}},
    {"Arial8_2dec_uden_streger", {kArial8, 2, true, false}},
    {"Arial8_5dec_nuller", {kArial8, 5, false, true}},
    {"Courier12_0dec_nuller_uden_streger", {kCourier12, 0, false, false}},
    {"Courier12_2dec_nuller", {kCourier12, 2, false, true}},
    {"Courier12_5dec", {kCourier12, 5, true, true}},
};

constexpr double kPunkterPerCm = 72 / 2.54;
/// How far a word's box may reach past a line it ends at, in points: the box is the glyphs' advance.
constexpr double kTolerance = 0.75;

std::string Sted(const PdfWord& w, std::size_t side) {
    char text[160];
    std::snprintf(text, sizeof text, "\"%s\" (side %zu, %.2f-%.2f cm, %.2f cm)", w.text.c_str(), side + 1,
                  w.xMin / kPunkterPerCm, w.xMax / kPunkterPerCm, w.yMin / kPunkterPerCm);
    return text;
}

/// Words outside the page's margins.
void Margener(const std::vector<PdfPage>& sider, std::vector<std::string>& fejl) {
    for (std::size_t s = 0; s < sider.size(); ++s) {
        const PdfPage& side = sider[s];
        const double venstre = kRapportMargenVenstre * kPunkterPerCm - kTolerance;
        const double hoejre = side.width - kRapportMargenHoejre * kPunkterPerCm + kTolerance;
        const double top = kRapportMargenTop * kPunkterPerCm - kTolerance;
        const double bund = side.height - kRapportMargenBund * kPunkterPerCm + kTolerance;
        for (const PdfWord& w : side.words)
            if (w.xMin < venstre || w.xMax > hoejre || w.yMin < top || w.yMax > bund)
                fejl.push_back("uden for margenen: " + Sted(w, s));
    }
}

/// Two words over each other: their boxes share more than a sliver across and half their height.
void Overlap(const std::vector<PdfPage>& sider, std::vector<std::string>& fejl) {
    for (std::size_t s = 0; s < sider.size(); ++s) {
        const auto& ord = sider[s].words;
        for (std::size_t i = 0; i < ord.size(); ++i)
            for (std::size_t j = i + 1; j < ord.size(); ++j) {
                const PdfWord &a = ord[i], &b = ord[j];
                const double tvaers = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                const double hoejde = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                if (tvaers > kTolerance && hoejde > 0.5 * std::min(a.yMax - a.yMin, b.yMax - b.yMin))
                    fejl.push_back("over hinanden: " + Sted(a, s) + " og " + Sted(b, s));
            }
    }
}

/// A drawn vertical line: its x and its top and bottom, in points.
struct Streg {
    double x, top, bund;
};

/// The vertical lines of a page drawn without smoothing: columns of black pixels taller than any
/// glyph of the fonts (a row is 0.6 cm high, a 12-point glyph at most about 0.45 cm).
std::vector<Streg> LodretteStreger(const PdfPicture& billede, int dpi) {
    const int kortest = static_cast<int>(0.55 * dpi / 2.54);
    const double punkt = 72.0 / dpi;
    std::vector<Streg> streger;
    for (int x = 0; x < billede.width; ++x) {
        int start = -1;
        for (int y = 0; y <= billede.height; ++y) {
            const bool sort = y < billede.height && billede.at(x, y) < 128;
            if (sort && start < 0)
                start = y;
            if (!sort && start >= 0) {
                if (y - start >= kortest)
                    streger.push_back({(x + 0.5) * punkt, start * punkt, y * punkt});
                start = -1;
            }
        }
    }
    return streger;
}

/// Words a vertical line runs through.
void OverStreger(const std::vector<PdfPage>& sider, const std::vector<PdfPicture>& billeder, int dpi,
                 std::vector<std::string>& fejl) {
    ASSERT_EQ(billeder.size(), sider.size());
    for (std::size_t s = 0; s < sider.size(); ++s) {
        const std::vector<Streg> streger = LodretteStreger(billeder[s], dpi);
        for (const PdfWord& w : sider[s].words) {
            const double midte = (w.yMin + w.yMax) / 2;
            for (const Streg& st : streger)
                if (st.x > w.xMin + kTolerance && st.x < w.xMax - kTolerance && st.top < midte &&
                    st.bund > midte) {
                    fejl.push_back("streg gennem " + Sted(w, s));
                    break;
                }
        }
    }
}

/// A word made of digits, points, commas and a leading minus.
bool LignerTal(const std::string& ord) {
    static const std::regex tal(R"(-?[0-9][0-9.,]*)");
    return std::regex_match(ord, tal);
}

/// Amounts as printed: thousands points, `decimaler` decimals after a comma; whole numbers of the
/// columns that always show whole numbers (counts, unit sizes, voucher numbers) too.
bool ErBeloeb(const std::string& ord, int decimaler) {
    static const std::regex hele(R"(-?[0-9]{1,3}(\.[0-9]{3})*)");
    const std::regex beloeb(R"(-?[0-9]{1,3}(\.[0-9]{3})*,[0-9]{)" + std::to_string(decimaler) + "}");
    return std::regex_match(ord, hele) || (decimaler > 0 && std::regex_match(ord, beloeb));
}

double Vaerdi(std::string ord) {
    ord.erase(std::remove(ord.begin(), ord.end(), '.'), ord.end());
    std::replace(ord.begin(), ord.end(), ',', '.');
    return test_support::CNumber(ord);
}

/// Every number word an amount of the chosen decimals and no zero with a minus; years, dates and
/// the program's version are no amounts.
void Beloeb(const std::vector<PdfPage>& sider, int decimaler, std::vector<std::string>& fejl) {
    static const std::regex aar(R"([0-9]{4})"), dato(R"([0-9]{2}\.[0-9]{2}\.[0-9]{4})");
    static const std::regex minusNul(R"(-0(,0+)?)");
    for (std::size_t s = 0; s < sider.size(); ++s) {
        const auto& ord = sider[s].words;
        for (std::size_t i = 0; i < ord.size(); ++i) {
            const std::string& w = ord[i].text;
            if (!LignerTal(w) || std::regex_match(w, aar) || std::regex_match(w, dato) ||
                (i > 0 && ord[i - 1].text == "version"))
                continue;
            if (!ErBeloeb(w, decimaler))
                fejl.push_back("beløbet er ikke helt: " + Sted(ord[i], s));
            else if (std::regex_match(w, minusNul))
                fejl.push_back("minus nul: " + Sted(ord[i], s));
        }
    }
}

/// The words of every page in lines from the top, each line from the left (pdftotext's reading order
/// follows the columns of a table, not its rows).
std::vector<std::vector<const PdfWord*>> Linjer(const std::vector<PdfPage>& sider) {
    std::vector<std::vector<const PdfWord*>> linjer;
    for (const PdfPage& side : sider) {
        std::vector<const PdfWord*> ord;
        for (const PdfWord& w : side.words)
            ord.push_back(&w);
        std::stable_sort(ord.begin(), ord.end(),
                         [](const PdfWord* a, const PdfWord* b) { return a->yMax < b->yMax; });
        const std::size_t foerste = linjer.size();
        for (const PdfWord* w : ord) {
            if (linjer.size() == foerste || std::abs(linjer.back().front()->yMax - w->yMax) > 1)
                linjer.emplace_back();
            linjer.back().push_back(w);
        }
        for (std::size_t l = foerste; l < linjer.size(); ++l)
            std::sort(linjer[l].begin(), linjer[l].end(),
                      [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
    }
    return linjer;
}

/// Each totals row ("I alt" and its amounts) against the amounts above it back to the previous
/// totals row, column by column (the amounts stand flush right): the total is the sum of the shown
/// amounts, give or take the rounding of each row to the shown decimals; at 0 decimals the rows are
/// rounded before they are summed, unless the report's totals are the sums of the amounts as they are
/// (`usummeret`), whose rows may differ from their total by their rounding and the total's own.
void Totaler(const std::vector<PdfPage>& sider, int decimaler, bool usummeret,
             std::vector<std::string>& fejl) {
    std::vector<const PdfWord*> beloeb;
    for (const std::vector<const PdfWord*>& linje : Linjer(sider)) {
        const bool totaler = linje.size() >= 3 && linje[0]->text == "I" && linje[1]->text == "alt" &&
                             LignerTal(linje[2]->text);
        if (!totaler) {
            for (const PdfWord* w : linje)
                if (LignerTal(w->text) && ErBeloeb(w->text, decimaler))
                    beloeb.push_back(w);
            continue;
        }
        for (std::size_t j = 2; j < linje.size(); ++j) {
            const PdfWord& total = *linje[j];
            double sum = 0;
            int raekker = 0;
            for (const PdfWord* b : beloeb)
                if (std::abs(b->xMax - total.xMax) < 1.5) {
                    sum += Vaerdi(b->text);
                    ++raekker;
                }
            const double halv = 0.5 * std::pow(10.0, -decimaler);
            const double afrunding = usummeret ? (raekker + 1) * halv : decimaler == 0 ? 0 : raekker * halv;
            if (!ErBeloeb(total.text, decimaler) || std::abs(Vaerdi(total.text) - sum) > afrunding + 1e-6) {
                std::ostringstream text;
                text << "totalen \"" << total.text << "\" er ikke summen " << sum << " af " << raekker
                     << " beløb";
                fejl.push_back(text.str());
            }
        }
        beloeb.clear();
    }
}

/// A security whose code is printed has every word of its name printed too.
void Navne(const std::vector<PdfPage>& sider, const std::vector<std::string>& papirer,
           std::vector<std::string>& fejl) {
    std::vector<std::string> alle;
    for (const PdfPage& side : sider)
        for (const PdfWord& w : side.words)
            alle.push_back(w.text);
    auto trykt = [&](const std::string& ord) {
        return std::find(alle.begin(), alle.end(), ord) != alle.end();
    };
    for (std::size_t i = 0; i + 1 < papirer.size(); i += 2) {
        if (!trykt(papirer[i]))
            continue;
        std::istringstream navn(papirer[i + 1]);
        for (std::string ord; navn >> ord;)
            if (!trykt(ord))
                fejl.push_back("navnet \"" + papirer[i + 1] + "\" mangler \"" + ord + "\"");
    }
}

class RapportValg : public DemoMiljoe, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(RapportValg, WholeInEveryFontDecimalsZeroSuppressionAndGrid) {
    const int nr = std::get<0>(GetParam());
    const DemoPerson& who = kPersoner[std::get<1>(GetParam())];
    auto kunde = Kunde(who.kind, who.kind == DemoKunde::Par ? who.person : 0);
    const std::vector<std::string> papirer = PersonensPapirer(*kunde, who.person, nr);
    constexpr int kDpi = 100;
    for (const Udvalg& u : kUdvalg) {
        SCOPED_TRACE(u.navn);
        const std::string pdf = Skriv(nr, *kunde, who.person, "rapport.pdf", u.valg);
        const std::vector<PdfPage> sider = test_support::PdfWords(pdf);
        ASSERT_FALSE(sider.empty());
        std::vector<std::string> fejl;
        Margener(sider, fejl);
        Overlap(sider, fejl);
        OverStreger(sider, test_support::PdfPictures(pdf, dir.Path().string(), kDpi, false), kDpi, fejl);
        Beloeb(sider, u.valg.decimals, fejl);
        // The share movement overviews, gains and notes total the amounts as they are.
        Totaler(sider, u.valg.decimals, nr == 3 || nr == 4 || nr == 10 || nr == 13, fejl);
        Navne(sider, papirer, fejl);
        std::string alle;
        for (const std::string& f : fejl)
            alle += "\n  " + f;
        EXPECT_TRUE(fejl.empty()) << fejl.size() << " fejl:" << alle << "\n" << test_support::PdfText(pdf);
    }
}

INSTANTIATE_TEST_SUITE_P(AlleRapporterAlleKunder, RapportValg,
                         ::testing::Combine(::testing::ValuesIn(AlleRapporter()), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "rapport" + std::to_string(std::get<0>(info.param)) + "_" +
                                    kPersoner[std::get<1>(info.param)].navn;
                         });

} // namespace
} // namespace kursvang::reports
