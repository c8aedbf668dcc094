// The fixed-asset note: one row per share, bond or both in two tables, the
// acquisition sums and values over and under three years, then write-ups,
// write-downs and book value, each with its totals.

#include "kursvang/model/kunde.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/rapport_koersel.h"
#include "report_note_papirer.h"

namespace kursvang::reports {

namespace {

void DefineAnlaegsnoteLayouts(print::THiPrintNT& b, const TReportSettings& s) {
    const AllLines four = FourLines(s);
    const std::vector<double> widths{2.5, 5.0, 2.25};
    const std::vector<bool> autoSecond{false, true, false};
    for (auto [suffix, cells] : {std::pair{"", 8}, std::pair{"2", 11}}) {
        const std::string header = std::string("BodyHeader") + suffix;
        DefineLayout(b, s, header, cells, widths, {1}, print::fsBold, autoSecond, four.top, four.bottom,
                     four.left, four.right);
        ShadeLayout(b, header, s.Skygge1);
    }
    for (auto [n, cells] : {std::pair{"1", 8}, std::pair{"2", 11}}) {
        DefineLayout(b, s, std::string("Body") + n, cells, widths, {0, 0, 2}, 0, autoSecond, four.top,
                     four.bottom, four.left, four.right);
        if (s.UdenGrafik)
            DefineLayout(b, s, std::string("BodySum") + n, cells, widths, {0, 0, 2}, 0, autoSecond, {0, 0, 1},
                         {0, 0, 1}, {0}, {0});
        else
            DefineLayout(b, s, std::string("BodySum") + n, cells, widths, {0, 0, 2}, 0, autoSecond,
                         {s.LinieTop}, {s.LinieBund}, {s.LinieVenstre, 0, s.LinieVenstre},
                         {0, s.LinieHoejre});
    }
    DefineLayout(b, s, "EnkeltLinie", 1, {10.0}, {0}, 0, {true}, {0}, {0}, {0}, {0});
}

/// A security of table 1 whose calculation succeeded, with its note figures.
struct NotePapir {
    const TVaerdiPapir* papir;
    TDekRegnskabNoteVPOutput note;
};

/// A totals row: "I alt", an empty cell and the sums formatted as the rows' amounts are.
std::vector<RowCell> SumRow(const std::vector<double>& sums, bool printing, AmountStyle dec) {
    std::vector<RowCell> cells{BoldIf("I alt", printing), ""};
    for (double sum : sums) {
        double unused = 0;
        cells.push_back(BoldWhen(SummedAmount(dec, unused, sum), printing));
    }
    return cells;
}

} // namespace

void BuildAnlaegsnote(const RapportKontekst& k, int reportNo) {
    RapportRaekker r(k);
    print::THiPrintNT& b = k.builder;
    DefineAnlaegsnoteLayouts(b, k.koersel.Indstillinger());
    r.Title(NoteTitel("Anlægskartotek", k, reportNo));
    r.Blank(0.2);
    r.Headings("BodyHeader", {"Anlægs-_nummer", "Navn", "Anskf._primo", "Anskf._tilgang", "Anskf._afgang",
                              "Anskf._ultimo", "Værdi_under 3 år", "Værdi_over 3 år"});

    const AmountStyle dec = r.Indstillinger().Amounts();
    // Table 2 lists exactly the securities table 1 listed, with the figures of this run: a security
    // whose calculation failed or never ran is in neither table.
    std::vector<NotePapir> beregnede;
    std::vector<double> sums1(6, 0.0);
    const bool printing = r.Printing();
    auto a = [dec, printing](double& sum, double value) { return SummedAmount(dec, sum, value, printing); };
    ForHverNotePapir(k, reportNo, [&](const TVaerdiPapir& papir, const TDekRegnskabNoteVPOutput& n) {
        beregnede.push_back({&papir, n});
        r.Row("Body1", {papir.Fondskode, papir.GetNavn(), a(sums1[0], n.AnsPrimo), a(sums1[1], n.AnsTilgang),
                        a(sums1[2], n.AnsAfgang), a(sums1[3], n.AnsUltimo), a(sums1[4], n.VaerdiUnder3Aar),
                        a(sums1[5], n.VaerdiOver3Aar)});
    });

    r.Blank(0.5);
    r.Row("BodySum1", SumRow(sums1, r.Printing(), dec));

    r.Headings("BodyHeader2",
               {"Anlægs-_nummer", "Navn", "Opskr._primo", "Opskr._tilgang", "Opskr._afgang", "Opskr._ultimo",
                "Nedskr._primo", "Nedskr._tilgang", "Nedskr._afgang", "Nedskr._ultimo", "Regnskabs_værdi"});
    b.AddPageBreak();
    std::vector<double> sums2(9, 0.0);
    for (const NotePapir& p : beregnede) {
        const TDekRegnskabNoteVPOutput& n = p.note;
        std::vector<RowCell> cells{p.papir->Fondskode, p.papir->GetNavn()};
        const double values[] = {n.OpsPrimo,    n.OpsTilgang, n.OpsAfgang,  n.OpsUltimo,   n.NedsPrimo,
                                 n.NedsTilgang, n.NedsAfgang, n.NedsUltimo, n.VaerdiUltimo};
        for (std::size_t i = 0; i < sums2.size(); ++i)
            cells.push_back(a(sums2[i], values[i]));
        r.Row("Body2", cells);
    }
    r.Blank(0.5);
    r.Row("BodySum2", SumRow(sums2, r.Printing(), dec));
    r.Footer();
}

} // namespace kursvang::reports
