// Status, overview with note and the accounting note of the one security of a
// session (row 0), for shares and for bonds. Share amounts are rounded to the
// session's decimals; bond market values to 2 decimals.
#include "share_common.h"

namespace kalkyle {

namespace {

// The from date for share sums that are to take in the movements from the beginning, 1 January
// 1900 as ddmmyyyy.
const char kEmpty[] = "01011900";

double R(double x) {
    return Afrund(x, general().AntalDecimaler);
}
double R2(double x) {
    return Afrund(x, 2);
}
// A row whose year range was never set holds 0, which counts as 2016 here; the row itself is not
// changed.
int orIncomeYear(int y) {
    return y == 0 ? 2016 : y;
}

// Binds a row and a person so that the figures below read as formulas. The row is held by
// reference: writing q.s.FraAar changes the session's row, not a copy.
struct ShareQ {
    TAktieRec& s;
    int p;
    // The overview uses filter 0 for additions, 1 for disposals and 2 for both together, with kind
    // 0 for nominal and 1 for amounts. Disposals come out negative, since the totals add them.
    double sum(const char* from, const char* to, int filter, int kind) const {
        return sumAktieBev(s, p, s.NBev, from, to, filter, kind);
    }
    double sum(const Dato& from, const Dato& to, int filter, int kind) const {
        return sum(from.c_str(), to.c_str(), filter, kind);
    }
    // Nominal divided into units, times the price in DKK: 1000 nominal in units of 100 at 250 is
    // 2500. The callers pass f 0 for an opening value and 1 for a closing one.
    double value(double nominal, int y, int f) const {
        return nominal * kursUltimoDKK(s, p, y, f) / stykStrUltimo(s, p, y, f);
    }
    double avg(const Dato& d, int y) const { return anskafSumAktie(s, d.c_str(), y, 2, 2, 0, p); }
    // The cost of what was sold between the dates, first in first out. Like salesAvg it is treated
    // as a positive figure, so the callers negate it when it goes into a disposal field.
    double cost(const char* from, const Dato& to) const {
        return afgangKostFifo(s, p, s.NBev, from, to.c_str());
    }
    double salesAvg(int y) const { return afgangKostGns(s, y, p); }
};

TAktieRec& shareRow0() {
    return shares().Rows[0];
}
// Needs a session with bonds and at least one row. The call goes through bondState(), which
// advances the state epoch and so expires any read-back cursor.
TObligationRec& bondRow0() {
    return bondState()->Rows[0];
}

} // namespace

// The new unit values must be in place before any sum or value is taken. The to date is the start
// of the following year, so the figures are those at the end of year y.
void statusShare(int p, TDekStatusAktieOutput& out) {
    runNewUnitValuesOnce();
    ShareQ q{shareRow0(), p};
    const int y = orIncomeYear(q.s.TilAar);
    const Dato next = startOfYear(y + 1);
    out.Nominel = q.sum(kEmpty, next.c_str(), 2, 4);
    out.KursVaerdi = R(q.value(q.sum(kEmpty, next.c_str(), 2, 0), y, 1));
    out.AnskSum = R(q.avg(next, y));
}

// Fills the Ovs fields for the row's own years and then the Note fields for 2016. The output is
// cleared first, so a princip outside 1 to 3 leaves the note at zero.
void overviewShare(int p, int princip, TDekOvsKursOvsNomNoteOutput& out) {
    out = TDekOvsKursOvsNomNoteOutput{};
    runNewUnitValuesOnce();
    ShareQ q{shareRow0(), p};
    const int F = orIncomeYear(q.s.FraAar), T = orIncomeYear(q.s.TilAar);
    // The dates lie just outside the period: for 2016 to 2016 the movements are bounded by the end
    // of 2015 and the start of 2017.
    const Dato startF = startOfYear(F), endF1 = endOfYear(F - 1), startT1 = startOfYear(T + 1);
    out.OvsNomPrimo = q.sum(kEmpty, startF.c_str(), 2, 0);
    out.OvsNomTilgang = q.sum(endF1, startT1, 0, 0);
    out.OvsNomAfgang = q.sum(endF1, startT1, 1, 0);
    out.OvsNomUltimo = out.OvsNomPrimo + out.OvsNomTilgang + out.OvsNomAfgang;
    out.OvsKursPrimo = R(q.value(out.OvsNomPrimo, F, 0));
    out.OvsKursTilgang = R(q.sum(endF1, startT1, 0, 1));
    out.OvsKursAfgang = R(q.sum(endF1, startT1, 1, 1));
    out.OvsKursUltimo = R(q.value(q.sum(kEmpty, startT1.c_str(), 2, 0), T, 1));
    // The regulation is what the movements do not explain: opening 1000, additions 500, disposals
    // -300 and closing 1350 give 150.
    out.OvsKursKursReg = out.OvsKursUltimo - out.OvsKursPrimo - out.OvsKursTilgang - out.OvsKursAfgang;

    // This writes to the session's row and stays after the call, so F and T have to be read before
    // it.
    q.s.FraAar = q.s.TilAar = 2016;
    const auto& g = general();
    const Dato start2017 = startOfYear(2017), end2015 = endOfYear(2015);
    switch (princip) {
    // Principle 1 states the note at market value, and its disposals at the sales amounts.
    case 1:
        out.NotePrimo = R(q.value(q.sum(kEmpty, g.StartDato.c_str(), 2, 0), 2016, 0));
        out.NoteUltimo = R(q.value(q.sum(kEmpty, start2017.c_str(), 2, 0), 2016, 1));
        out.NoteAfgang = R(q.sum(end2015, start2017, 1, 1));
        break;
    // Principle 2 states the note at average cost.
    case 2:
        out.NotePrimo = R(q.avg(g.StartDato, 2016));
        out.NoteUltimo = R(q.avg(start2017, 2016));
        out.NoteAfgang = R(-q.salesAvg(2016));
        break;
    // Principle 3 states the note at first-in-first-out cost: all purchase amounts up to the date
    // less the cost of what was sold, so 1000 bought and 300 of cost sold leaves 700.
    case 3:
        out.NotePrimo = R(q.sum(kEmpty, g.StartDato.c_str(), 0, 1) - q.cost(kEmpty, g.StartDato));
        out.NoteUltimo = R(q.sum(kEmpty, start2017.c_str(), 0, 1) - q.cost(kEmpty, start2017));
        out.NoteAfgang = R(-q.cost(end2015.c_str(), start2017));
        break;
    default:
        break;
    }
    if (princip >= 1 && princip <= 3)
        out.NoteTilgang = R(q.sum(end2015, start2017, 0, 1));
    // The residual again. Under principle 2 or 3 a closing figure of 1003 with a residual of 3
    // ends as 1000, while NoteKursReg still says 3.
    out.NoteKursReg = out.NoteUltimo - out.NotePrimo - out.NoteTilgang - out.NoteAfgang;
    // A regulation below 5 kroner either way is taken off the closing figure
    // (the regulation itself keeps its value).
    if ((princip == 2 || princip == 3) && out.NoteKursReg > -5 && out.NoteKursReg < 5)
        out.NoteUltimo -= out.NoteKursReg;
}

namespace {

// Compares market value m0 and m1 with the cost in AnsPrimo and AnsUltimo, which must be filled
// before the call. Write-ups are kept positive and write-downs negative. Cost 100 and market 120
// at opening, then 150 and 140 at closing, give OpsPrimo 20, NedsUltimo -10, OpsAfgang -20 and
// NedsTilgang -10.
void writeUpsAndDowns(double m0, double m1, int vurderPrincip, int vrdiAnskafsum,
                      TDekRegnskabNoteVPOutput& out) {
    out.OpsPrimo = out.OpsTilgang = out.OpsAfgang = out.OpsUltimo = 0;
    out.NedsPrimo = out.NedsTilgang = out.NedsAfgang = out.NedsUltimo = 0;
    // With vurderPrincip 1 and vrdiAnskafsum 0 there are no adjustments, and the value equals the
    // cost.
    if (vurderPrincip != 1 || vrdiAnskafsum != 0) {
        // (The record is packed: its fields are assigned by name, never bound to a reference.)
        double d = m0 - out.AnsPrimo;
        if (d >= 0)
            out.OpsPrimo = d;
        else
            out.NedsPrimo = d;
        d = m1 - out.AnsUltimo;
        if (d >= 0)
            out.OpsUltimo = d;
        else
            out.NedsUltimo = d;
        d = out.OpsUltimo - out.OpsPrimo;
        if (d >= 0)
            out.OpsTilgang = d;
        else
            out.OpsAfgang = d;
        // Write-downs are negative, so a deeper one gives a negative change and is an addition; a
        // positive change means that some of it was reversed.
        d = out.NedsUltimo - out.NedsPrimo;
        if (d > 0)
            out.NedsAfgang = d;
        else
            out.NedsTilgang = d;
        // Principle 0 keeps write-downs only, so the value is the lower of cost and market: cost
        // 100 gives 100 at market 120, but 80 at market 80.
        if (vurderPrincip == 0)
            out.OpsPrimo = out.OpsTilgang = out.OpsAfgang = out.OpsUltimo = 0;
    }
    out.VaerdiUltimo = out.AnsUltimo + out.NedsUltimo + out.OpsUltimo;
    out.VaerdiPrimo = out.AnsPrimo + out.NedsPrimo + out.OpsPrimo;
}

// Divides VaerdiUltimo by age, so writeUpsAndDowns must have run. The recent purchases are taken
// to be still held, up to the size of the holding.
void threeYearSplit(double purchasedNominal, double holding, double purchasedSum, int anskafsumPrincip,
                    TDekRegnskabNoteVPOutput& out) {
    // The exact comparison works because adding zero adjustments leaves the cost unchanged.
    // Otherwise, or at average cost, the value is shared by nominal: value 1200, holding 100 and
    // 30 bought recently give 360 under and 840 over three years.
    if (out.AnsUltimo != out.VaerdiUltimo || anskafsumPrincip != 0) {
        const double n = purchasedNominal < holding ? purchasedNominal : holding;
        out.VaerdiUnder3Aar = holding != 0 ? out.VaerdiUltimo / holding * n : 0.0;
    } else {
        // Value at cost: the recent purchases count at their own amounts, capped so that the older
        // part does not become negative.
        out.VaerdiUnder3Aar = purchasedSum < out.VaerdiUltimo ? purchasedSum : out.VaerdiUltimo;
    }
    out.VaerdiOver3Aar = out.VaerdiUltimo - out.VaerdiUnder3Aar;
}

} // namespace

// The order is fixed: cost fields first, then the adjustments measured against them, then the
// split of the resulting value.
void accountingNoteShare(int p, int vurderPrincip, int vrdiAnskafsum, int anskafsumPrincip,
                         TDekRegnskabNoteVPOutput& out) {
    ShareQ q{shareRow0(), p};
    q.s.FraAar = q.s.TilAar = 2016;
    runNewUnitValuesOnce();
    const auto& g = general();
    const Dato start2017 = startOfYear(2017), end2015 = endOfYear(2015), end2013 = endOfYear(2013);
    if (anskafsumPrincip == 1) {
        out.AnsPrimo = R(q.avg(g.StartDato, 2016));
        out.AnsAfgang = R(-q.salesAvg(2016));
    } else {
        out.AnsPrimo = R(q.sum(kEmpty, g.StartDato.c_str(), 0, 1) - q.cost(kEmpty, g.StartDato));
        out.AnsAfgang = R(-q.cost(end2015.c_str(), start2017));
    }
    out.AnsTilgang = R(q.sum(end2015, start2017, 0, 1));
    out.AnsUltimo = out.AnsPrimo + out.AnsTilgang + out.AnsAfgang;
    const double m0 = R(q.value(q.sum(kEmpty, g.StartDato.c_str(), 2, 0), 2016, 0));
    const double m1 = R(q.value(q.sum(kEmpty, start2017.c_str(), 2, 0), 2016, 1));
    writeUpsAndDowns(m0, m1, vurderPrincip, vrdiAnskafsum, out);
    // The date of the first movement row with its NUL; without movements the field keeps what the
    // caller had in it.
    if (q.s.NBev > 0)
        std::memcpy(out.AnskDato, q.s.Bev[0].Dato, 9);
    threeYearSplit(R(q.sum(end2013, start2017, 0, 0)), q.sum(kEmpty, start2017.c_str(), 2, 0),
                   R(q.sum(end2013, start2017, 0, 1)), anskafsumPrincip, out);
}

// ---------------------------------------------------------------- bonds

void statusBond(int p, TDekStatusOblOutput& out) {
    // As in the other two bond functions, nulstilNominel runs before any sum is taken.
    auto& b = bondRow0();
    bq::nulstilNominel(1);
    const int y = orIncomeYear(b.TilAar);
    out.Nominel = bq::sumBev(b, p, 1901, y, 2, 0);
    // Bond prices are per 100 nominal: 20000 nominal at 98.5 is 19700.
    out.KursVaerdi = R2(bq::kursVaerdiUltimo(b, p, y, 1) * out.Nominel / 100);
    out.AnskSum = R(bq::gennemsnit(b, p, startOfYear(y + 1).c_str(), y, 2, 2, 0));
}

// Follows overviewShare, but sumBev takes whole years, both included, instead of dates outside the
// period, and kind 2 gives the amounts.
void overviewBond(int p, int princip, TDekOvsKursOvsNomNoteOutput& out) {
    out = TDekOvsKursOvsNomNoteOutput{};
    auto& b = bondRow0();
    bq::nulstilNominel(1);
    const int F = orIncomeYear(b.FraAar), T = orIncomeYear(b.TilAar);
    out.OvsNomPrimo = bq::sumBev(b, p, 1901, F - 1, 2, 0);
    out.OvsNomTilgang = bq::sumBev(b, p, F, T, 0, 0);
    out.OvsNomAfgang = bq::sumBev(b, p, F, T, 1, 0);
    out.OvsNomUltimo = out.OvsNomPrimo + out.OvsNomTilgang + out.OvsNomAfgang;
    out.OvsKursPrimo = R2(bq::kursVaerdiUltimo(b, p, F, 0) * out.OvsNomPrimo / 100);
    out.OvsKursTilgang = R2(bq::sumBev(b, p, F, T, 0, 2));
    out.OvsKursAfgang = R2(bq::sumBev(b, p, F, T, 1, 2));
    out.OvsKursUltimo = R2(bq::kursVaerdiUltimo(b, p, T, 1) * bq::sumBev(b, p, 1901, T, 2, 0) / 100);
    out.OvsKursKursReg = out.OvsKursUltimo - out.OvsKursPrimo - out.OvsKursTilgang - out.OvsKursAfgang;

    // Changes the session's row for good, as for shares, and therefore comes after the last use of
    // its own years.
    b.FraAar = b.TilAar = 2016;
    switch (princip) {
    case 1:
        out.NotePrimo = bq::kursVaerdiUltimo(b, p, 2016, 0) * bq::sumBev(b, p, 1901, 2015, 2, 0) / 100;
        out.NoteUltimo = bq::kursVaerdiUltimo(b, p, 2016, 1) * bq::sumBev(b, p, 1901, 2016, 2, 0) / 100;
        out.NoteAfgang = bq::sumBev(b, p, 2016, 2016, 1, 2);
        break;
    // Principle 2 is first-in-first-out cost here, whereas for shares it is average cost and 3 is
    // first in first out. The note figures are stored without rounding.
    case 2:
        out.NotePrimo = bq::sumBev(b, p, 1901, 2015, 0, 2) - bq::kostprisSalgFifo(b, p, 0, 2, 2015);
        out.NoteUltimo = bq::sumBev(b, p, 1901, 2016, 0, 2) - bq::kostprisSalgFifo(b, p, 0, 2, 2016);
        out.NoteAfgang = -bq::kostprisSalgFifo(b, p, 0, 2016, 2016);
        break;
    default:
        break;
    }
    out.NoteTilgang = bq::sumBev(b, p, 2016, 2016, 0, 2);
    out.NoteKursReg = out.NoteUltimo - out.NotePrimo - out.NoteTilgang - out.NoteAfgang;
}

void accountingNoteBond(int p, int vurderPrincip, int vrdiAnskafsum, int anskafsumPrincip,
                        TDekRegnskabNoteVPOutput& out) {
    auto& b = bondRow0();
    b.FraAar = b.TilAar = 2016;
    bq::nulstilNominel(1);
    const auto& g = general();
    const Dato start2017 = startOfYear(2017);
    if (anskafsumPrincip == 1) {
        out.AnsPrimo = R(bq::gennemsnit(b, p, g.StartDato.c_str(), 2015, 2, 2, 0));
        out.AnsAfgang = R(bq::gennemsnit(b, p, start2017.c_str(), 2016, 1, 2, 0));
    } else {
        out.AnsPrimo = bq::sumBev(b, p, 1901, 2015, 0, 2) - bq::kostprisSalgFifo(b, p, 0, 2, 2015);
        out.AnsAfgang = -bq::kostprisSalgFifo(b, p, 0, 2016, 2016);
    }
    out.AnsTilgang = bq::sumBev(b, p, 2016, 2016, 0, 2);
    out.AnsUltimo = out.AnsPrimo + out.AnsTilgang + out.AnsAfgang;
    const double m0 = bq::kursVaerdiUltimo(b, p, 2016, 0) * bq::sumBev(b, p, 1901, 2015, 2, 0) / 100;
    const double m1 = bq::kursVaerdiUltimo(b, p, 2016, 1) * bq::sumBev(b, p, 1901, 2016, 2, 0) / 100;
    writeUpsAndDowns(m0, m1, vurderPrincip, vrdiAnskafsum, out);
    if (!b.Bev.empty())
        std::memcpy(out.AnskDato, b.Bev[0].Dato, 9);
    // The years 2014 to 2016 are the same three that the share note bounds by the end of 2013 and
    // the start of 2017.
    threeYearSplit(bq::sumBev(b, p, 2014, 2016, 0, 0), bq::sumBev(b, p, 1901, 2016, 2, 0),
                   bq::sumBev(b, p, 2014, 2016, 0, 2), anskafsumPrincip, out);
}

} // namespace kalkyle
