// Transfer rows for the sibling tax program: one row per security and person with
// the holding, values, acquisition sums, distributions, taxable gains and
// deductible losses of the previous income year (Primo) and the current one
// (Ultimo). A share gives a TDekAktRec, a bond a TDekOblRec and an investment
// certificate on either side a TDekInvRec.
#include "share_common.h"

#include <cstddef>
#include <cstring>

namespace kalkyle {

namespace {

// Start bound for sums over the whole history up to a date.
const char kEmpty[] = "01011900";

double R(double x) {
    return Afrund(x, general().AntalDecimaler);
}

// Fills the fields that the four row types' builders share. AndelPerson1 is written as exactly
// 100.0 or 0.0, and the summing code relies on this when it compares with ==. FondsKode is later
// used to tell Danish papers from foreign ones.
template <typename Row>
void identify(Row& row, const TPapirBaseRec& sec, int p) {
    kopierTekst(row.Tekst, sec.Navn);
    row.AndelPerson1 = p == 0 ? 100.0 : 0.0;
    kopierTekst(row.SeNrRegNr, "  ");
    kopierTekst(row.KontoNrDepotNr, "  ");
    kopierTekst(row.FondsKode, sec.AktFond);
}

// Zeroes a byte range of a packed row (the fields of the range, exactly).
template <typename Row>
void zeroBytes(Row& row, std::size_t from, std::size_t toExclusive) {
    // The offsets follow the packed layout of the row, so a field added, removed or resized ahead
    // of a range moves what is cleared. toExclusive is the first byte kept.
    std::memset(reinterpret_cast<unsigned char*>(&row) + from, 0, toExclusive - from);
}

// True as soon as the person has one movement, whatever its year, so a security sold out long ago
// still gets a row, mostly with zeros for the holding.
template <typename Row>
bool hasMovement(const Row& sec, int p, int n) {
    for (int i = 0; i < n; ++i)
        if (sec.Bev[static_cast<std::size_t>(i)].Person == p)
            return true;
    return false;
}

// ---------------------------------------------------------------- shares

struct ShareFigures {
    // Held by reference, so the sums follow the live record, which must outlive this helper.
    TAktieRec& s;
    int p;
    // The current income year: Ultimo figures belong to Y and Primo figures to Y - 1.
    int Y;
    // f is 0 for purchases, 1 for sales and 2 for both. Of the k codes used here, 0 gives units, 1
    // amounts and 4 the nominal value.
    double sum(const Dato& from, const Dato& to, int f, int k) const {
        return sumAktieBev(s, p, s.NBev, from.c_str(), to.c_str(), f, k);
    }
    double sumFromEmpty(const Dato& to, int f, int k) const {
        return sumAktieBev(s, p, s.NBev, kEmpty, to.c_str(), f, k);
    }
    // Market value of a number of units at the start (f = 0) or end (f = 1) of year y. The
    // argument is a count of units, and the division by the denomination turns the price into one
    // per unit.
    double value(double nominal, int y, int f) const {
        return nominal * kursUltimoDKK(s, p, y, f) / stykStrUltimo(s, p, y, f);
    }
};

// Holding, values, movements and price regulations, common to a share row and
// a share-side certificate row.
template <typename Row>
void shareHoldingFields(Row& row, ShareFigures& q) {
    const int Y = q.Y;
    const Dato startY = startOfYear(Y), startY1 = startOfYear(Y + 1), startYm1 = startOfYear(Y - 1);
    // The holding at the end of Y - 1 is found as the sum of movements before 1 January Y, and the
    // one at the end of Y as the sum before 1 January Y + 1.
    row.NomVaerdiPrimo = R(q.sumFromEmpty(startY, 2, 4));
    row.NomVaerdiUltimo = R(q.sumFromEmpty(startY1, 2, 4));
    // The closing price comes from the yearly row of 2016, not of Y, and is zero when the person
    // has no such row.
    const int idx = AarligRaekkeAktie(q.s, 2016, q.p);
    row.KursUltimo = idx >= 0 ? Afrund(q.s.Aarl[static_cast<std::size_t>(idx)].Kurs, 4) : 0.0;
    row.KursVaerdiPrimo = R(q.value(q.sumFromEmpty(startY, 2, 0), Y, 0));
    row.KursVaerdiUltimo = R(q.value(q.sumFromEmpty(startY1, 2, 0), Y, 1));
    row.AnskafSumPrimo = R(anskafSumAktie(q.s, startY.c_str(), Y - 1, 2, 2, 0, q.p));
    row.AnskafSumUltimo = R(anskafSumAktie(q.s, startY1.c_str(), Y, 2, 2, 0, q.p));

    // The bounds lie one day outside the year on either side. With Y = 2016 the Primo movements
    // run between 31 December 2014 and 1 January 2016.
    const Dato endYm2 = endOfYear(Y - 2), endYm1 = endOfYear(Y - 1);
    row.TilgangNomVaerdiPrimo = R(q.sum(endYm2, startY, 0, 4));
    row.TilgangNomVaerdiUltimo = R(q.sum(endYm1, startY1, 0, 4));
    // Sales are summed as negative figures; the sign is turned so that the row shows disposals as
    // positive amounts.
    row.AfgangNomVaerdiPrimo = -R(q.sum(endYm2, startY, 1, 4));
    row.AfgangNomVaerdiUltimo = -R(q.sum(endYm1, startY1, 1, 4));
    row.TilgangKoebsPrisPrimo = R(q.sum(endYm2, startY, 0, 1));
    row.TilgangKoebsPrisUltimo = R(q.sum(endYm1, startY1, 0, 1));
    row.AfgangSalgsprisPrimo = -R(q.sum(endYm2, startY, 1, 1));
    row.AfgangSalgsprisUltimo = -R(q.sum(endYm1, startY1, 1, 1));
    // With argument 1 the acquisition sum of the sales is negative, so adding the positive sales
    // price gives the gain: -400 + 480 = 80.
    row.RealGevinstTabUltimo =
        R(anskafSumAktie(q.s, startY1.c_str(), Y, 1, 2, 0, q.p) + row.AfgangSalgsprisUltimo);
    row.RealGevinstTabPrimo =
        R(anskafSumAktie(q.s, startY.c_str(), Y - 1, 1, 2, 0, q.p) + row.AfgangSalgsprisPrimo);
    row.KursReguVedrAfgangPrimo = R(row.AfgangSalgsprisPrimo - kursReguAfgang(q.s, Y - 1, q.p));
    row.KursReguVedrAfgangUltimo = R(row.AfgangSalgsprisUltimo - kursReguAfgang(q.s, Y, q.p));
    // The value change of the whole previous year less the part already placed on sales, so
    // KursReguVedrAfgangPrimo must be set before this.
    row.KursReguVedrPrimoBehold = R(row.KursVaerdiPrimo -
                                    (q.value(q.sumFromEmpty(startYm1, 2, 0), Y - 1, 0) -
                                     row.AfgangSalgsprisPrimo + row.TilgangKoebsPrisPrimo) -
                                    row.KursReguVedrAfgangPrimo);
    // Same method for the current year. Opening value 1000, sales 1500, purchases 600 and closing
    // value 390 give 390 - (1000 - 1500 + 600) = 290; with 260 of it on the sales, 30 remains for
    // the holding.
    row.KursReguVedrUltimoBehold =
        R(row.KursVaerdiUltimo -
          (row.KursVaerdiPrimo - row.AfgangSalgsprisUltimo + row.TilgangKoebsPrisUltimo) -
          row.KursReguVedrAfgangUltimo);
}

// Copies the person's yearly totals for the previous (0) and current (1) year. Places 0 and 1 hold
// the AI and KI gains, 3 and 4 the matching losses, which change sign on the way into the
// deductible fields. The totals must have been worked out before the rows are built.
template <typename Row>
void shareGainFields(Row& row, TAktieRec& s, int p) {
    const double* prev = totalsOf(s, p, 0);
    const double* cur = totalsOf(s, p, 1);
    row.SkatPlKursAvanceAIPrimo = R(prev[0]);
    row.SkatPlKursAvanceAIUltimo = R(cur[0]);
    row.FradBeretTabAIPrimo = -R(prev[3]);
    row.FradBeretTabAIUltimo = -R(cur[3]);
    row.SkatPlKursAvanceKIPrimo = R(prev[1]);
    row.SkatPlKursAvanceKIUltimo = R(cur[1]);
    row.FradBeretTabKIPrimo = -R(prev[4]);
    row.FradBeretTabKIUltimo = -R(cur[4]);
}

TDekAktRec shareRow(TAktieRec& s, int p) {
    TDekAktRec row{};
    identify(row, s, p);
    const bool listed = s.BorsNot != 0;
    // An unlisted share is type 2 whatever its depot; the depot only parts listed shares into 1
    // and 3.
    row.AktieType = listed ? (s.DanskDepot == 1 ? 1 : 3) : 2;
    const bool pgf19 = s.Beregningsprincip.ErModificeret();
    row.Pgf19Aktie = pgf19 ? 1 : 0;
    ShareFigures q{s, p, s.IndkAar};
    shareHoldingFields(row, q);

    const int i2016 = AarligRaekkeAktie(s, 2016, p);
    const int i2015 = AarligRaekkeAktie(s, 2015, p);
    // Stands in when there is no row for 2016, so the reads of st16 below give zeros and need no
    // test of their own.
    const TAarligOplAktie none{};
    const TAarligOplAktie& st16 = i2016 >= 0 ? s.Aarl[static_cast<std::size_t>(i2016)] : none;
    // Decided from the 2016 row alone, and also used further down to choose the field for the 2015
    // dividend.
    const bool noteret = !pgf19 && st16.UdbytteAI > 0 && st16.UdbytteSkat == 0 && listed;
    // A dividend with tax withheld goes to the "M" field, one without to the "U"
    // field (its listed twin when the 2016 dividend was untaxed share income).
    // (The row is packed: fields are assigned by name, never through a reference.)
    const double cur = R(udbytteAktie(s, 1, pgf19 ? 0 : 1, p));
    row.UdbytteMIndeholdtSkatUltimo = row.UdbytteUIndeholdtSkatUltimo =
        row.UdbytteUIndeholdtSkatUltimoNoteret = 0;
    // The test is whether the two tax amounts differ. Without a 2016 row both are zero, so the
    // dividend counts as one without tax withheld.
    if (st16.UdbytteSkat != st16.Udbytteskat25)
        row.UdbytteMIndeholdtSkatUltimo = cur;
    else if (noteret)
        row.UdbytteUIndeholdtSkatUltimoNoteret = cur;
    else
        row.UdbytteUIndeholdtSkatUltimo = cur;
    // Without a 2015 row the previous year's dividend fields keep the zeros the row was created
    // with.
    if (i2015 >= 0) {
        const auto& st15 = s.Aarl[static_cast<std::size_t>(i2015)];
        const double prev = R(udbytteAktie(s, 0, pgf19 ? 0 : 1, p));
        if (st15.UdbytteSkat != st15.Udbytteskat25)
            row.UdbytteMIndeholdtSkatPrimo = prev;
        else if (noteret)
            row.UdbytteUIndeholdtSkatPrimoNoteret = prev;
        else
            row.UdbytteUIndeholdtSkatPrimo = prev;
    }
    shareGainFields(row, s, p);
    row.EjerOver5Pct = st16.EjerskabOver5Pct;
    // Must follow the assignments above, since it clears what they wrote. The KI gains and losses
    // of a foreign share are kept.
    if (IkkeDansk(s.AktFond)) {
        row.UdbytteUIndeholdtSkatPrimo = row.UdbytteUIndeholdtSkatUltimo = 0;
        row.UdbytteMIndeholdtSkatPrimo = row.UdbytteMIndeholdtSkatUltimo = 0;
        row.SkatPlKursAvanceAIPrimo = row.SkatPlKursAvanceAIUltimo = 0;
        row.FradBeretTabAIPrimo = row.FradBeretTabAIUltimo = 0;
    }
    return row;
}

TDekInvRec shareCertificateRow(TAktieRec& s, int p) {
    TDekInvRec row{};
    identify(row, s, p);
    row.BorsNot = s.BorsNot;
    const bool modified = s.Beregningsprincip.ErModificeret();
    // 3 marks a modified calculation principle on both sides; otherwise 1 is a share-side
    // certificate and 2 a bond-side one.
    row.InvType = modified ? 3 : 1;
    ShareFigures q{s, p, s.IndkAar};
    shareHoldingFields(row, q);
    shareGainFields(row, s, p);
    // k is 0 for the previous year and 1 for the current one; kind selects which part of the
    // distribution is returned.
    auto div = [&](int k, int kind) { return R(udbytteAktie(s, k, kind, p)); };
    // Under the ordinary principle the distribution is split by kind over many fields. Under the
    // modified one it goes undivided, as kind 0, into the KI fields, and the split fields stay
    // zero.
    if (!modified) {
        row.UdlodningKIudenSkatPrimo = div(0, 18);
        row.UdlodningKIudenSkatUltimo = div(1, 18);
        row.UdlodningKIPrimo = div(0, 17);
        row.UdlodningKIUltimo = div(1, 17);
        row.UdlodningAIPrimoIndbTilSkNoteret = div(0, 19);
        row.UdlodningAIUltimoIndbTilSkNoteret = div(1, 19);
        row.UdlodningAIPrimoEjIndbTilSkNoteret = div(0, 20);
        row.UdlodningAIUltimoEjIndbTilSkNoteret = div(1, 20);
        row.UdlodningAIPrimoIndbTilSk = div(0, 21);
        row.UdlodningAIUltimoIndbTilSk = div(1, 21);
        row.UdlodningAIPrimoEjIndbTilSk = div(0, 22);
        row.UdlodningAIUltimoEjIndbTilSk = div(1, 22);
        row.UdlodningAIudenSkatPrimo = div(0, 7);
        row.UdlodningAIudenSkatUltimo = div(1, 7);
        row.UdlodningAIudenSkatPrimoNoteret = div(0, 8);
        row.UdlodningAIudenSkatUltimoNoteret = div(1, 8);
    } else {
        row.UdlodningKIPrimo = div(0, 0);
        row.UdlodningKIUltimo = div(1, 0);
    }
    row.UdlodningMIndeholdtSkatPrimo = div(0, 3);
    row.UdlodningMIndeholdtSkatUltimo = div(1, 3);
    row.InvesteringsType = s.DanskDepot == 1 ? 1 : 2;
    const int i2016 = AarligRaekkeAktie(s, 2016, p);
    row.IndberettetTilSKAT =
        (i2016 >= 0 && s.Aarl[static_cast<std::size_t>(i2016)].EjerskabOver5Pct == 1) ? 1 : 0;
    return row;
}

// ---------------------------------------------------------------- bonds

template <typename Row>
void bondValueFields(Row& row, TObligationRec& b, int p, double nominalScale) {
    const int Y = b.IndkAar;
    // The scale touches the nominal fields only, not the amounts: a certificate with 5000 nominal
    // shows 50 at scale 100, while a bond passes 1 and shows 5000.
    row.NomVaerdiPrimo = R(bq::sumBev(b, p, 1901, Y - 1, 2, 0) / nominalScale);
    row.NomVaerdiUltimo = R(bq::sumBev(b, p, 1901, Y, 2, 0) / nominalScale);
    const int i2016 = FindAarligRaekkeBagfra(b, p, 2016);
    row.KursUltimo = i2016 >= 0 ? Afrund(b.Aarl[static_cast<std::size_t>(i2016)].Kurs, 4) : 0.0;
    // Takes the unscaled nominal because the price is per 100: 98.5 * 200000 / 100 = 197000.
    row.KursVaerdiPrimo = R(bq::kursVaerdiUltimo(b, p, Y, 0) * bq::sumBev(b, p, 1901, Y - 1, 2, 0) / 100);
    row.KursVaerdiUltimo = R(bq::kursVaerdiUltimo(b, p, Y, 1) * bq::sumBev(b, p, 1901, Y, 2, 0) / 100);
    row.AnskafSumPrimo = R(bq::gennemsnit(b, p, startOfYear(Y).c_str(), Y - 1, 2, 2, 0));
    row.AnskafSumUltimo = R(bq::gennemsnit(b, p, startOfYear(Y + 1).c_str(), Y, 2, 2, 0));
    row.TilgangNomVaerdiPrimo = R(bq::sumBev(b, p, Y - 1, Y - 1, 0, 0) / nominalScale);
    row.TilgangNomVaerdiUltimo = R(bq::sumBev(b, p, Y, Y, 0, 0) / nominalScale);
    row.AfgangNomVaerdiPrimo = -R(bq::sumBev(b, p, Y - 1, Y - 1, 1, 0) / nominalScale);
    row.AfgangNomVaerdiUltimo = -R(bq::sumBev(b, p, Y, Y, 1, 0) / nominalScale);
    row.TilgangKoebsPrisPrimo = R(bq::sumBev(b, p, Y - 1, Y - 1, 0, 2));
    row.TilgangKoebsPrisUltimo = R(bq::sumBev(b, p, Y, Y, 0, 2));
    row.AfgangSalgsprisPrimo = -R(bq::sumBev(b, p, Y - 1, Y - 1, 1, 2));
    row.AfgangSalgsprisUltimo = -R(bq::sumBev(b, p, Y, Y, 1, 2));
    // The cost of the sales is negative here too, so the sum is proceeds less cost.
    // AfgangSalgsprisPrimo has to be assigned first.
    row.RealGevinstTabPrimo =
        R(bq::gennemsnit(b, p, startOfYear(Y).c_str(), Y - 1, 1, 2, 0) + row.AfgangSalgsprisPrimo);
    row.RealGevinstTabUltimo =
        R(bq::gennemsnit(b, p, startOfYear(Y + 1).c_str(), Y, 1, 2, 0) + row.AfgangSalgsprisUltimo);
}

// Value at the start of year Y - 1: the nominal from movements up to Y - 2 at the opening price of
// Y - 1. The result is unrounded and the callers round it in their own place.
double bondOpeningOfPrevious(TObligationRec& b, int p) {
    const int Y = b.IndkAar;
    return bq::kursVaerdiUltimo(b, p, Y - 1, 0) * bq::sumBev(b, p, 1901, Y - 2, 2, 0) / 100;
}

// Relies on a bond state being present, and on the gains having been run, since it reads them from
// the tax lines.
TDekInvRec bondCertificateRow(TObligationRec& b, int p) {
    auto& bs = *bondState();
    TDekInvRec row{};
    identify(row, b, p);
    row.BorsNot = b.Noteret;
    const bool modified = b.Beregningsprincip.ErModificeret();
    row.InvType = modified ? 3 : 2;
    bondValueFields(row, b, p, 100.0);
    const int Y = b.IndkAar;
    row.KursReguVedrAfgangPrimo = row.AfgangSalgsprisPrimo - R(bq::kostprisSalgGns(b, p, Y - 1));
    row.KursReguVedrAfgangUltimo = row.AfgangSalgsprisUltimo - R(bq::kostprisSalgGns(b, p, Y));
    // Value change of the year less the part on sales, as for shares. The sales part is therefore
    // computed just above.
    row.KursReguVedrPrimoBehold =
        row.KursVaerdiPrimo -
        R(bondOpeningOfPrevious(b, p) - row.AfgangSalgsprisPrimo + row.TilgangKoebsPrisPrimo) -
        row.KursReguVedrAfgangPrimo;
    row.KursReguVedrUltimoBehold =
        row.KursVaerdiUltimo -
        (row.KursVaerdiPrimo - row.AfgangSalgsprisUltimo + row.TilgangKoebsPrisUltimo) -
        row.KursReguVedrAfgangUltimo;
    const bool danish = !IkkeDansk(b.AktFond);
    const double gainKIPrev = b.SkatLinie(p, 0, kKI), gainKICur = b.SkatLinie(p, 2, kKI);
    const double gainPIPrev = b.SkatLinie(p, 0, kPI), gainPICur = b.SkatLinie(p, 2, kPI);
    const double lossKICur = b.SkatLinie(p, 3, kKI);
    // Under the modified principle the KI gain of a Danish certificate goes to the Pgf19 fields,
    // and that of a foreign one to the PI fields.
    if (modified) {
        if (danish) {
            row.SkatPlKursAvanceKIPrimoPgf19 = R(gainKIPrev);
            row.SkatPlKursAvanceKIUltimoPgf19 = R(gainKICur);
        } else {
            row.SkatPlKursAvancePIPrimo = R(gainKIPrev);
            row.SkatPlKursAvancePIUltimo = R(gainKICur);
        }
    } else {
        row.SkatPlKursAvanceKIPrimo = R(gainKIPrev);
        row.SkatPlKursAvanceKIUltimo = R(gainKICur);
        row.SkatPlKursAvancePIPrimo = R(gainPIPrev);
        row.SkatPlKursAvancePIUltimo = R(gainPICur);
    }
    // Foreign certificates get no distributions here, so these fields stay zero for them.
    if (danish && b.IndkAar > 2000) {
        auto ov = [&](int k, int kind) { return R(bq::overfoerselsVaerdi(b, k, kind, p)); };
        if (!modified) {
            row.UdlodningKIudenSkatPrimo = ov(0, 18);
            row.UdlodningKIudenSkatUltimo = ov(1, 18);
            row.UdlodningKIPrimo = ov(0, 17);
            row.UdlodningKIUltimo = ov(1, 17);
            row.UdlodningAIPrimoIndbTilSk = ov(0, 10);
            row.UdlodningAIUltimoIndbTilSk = ov(1, 10);
            row.UdlodningAIudenSkatPrimo = ov(0, 11);
            row.UdlodningAIudenSkatUltimo = ov(1, 11);
            row.UdlodningAIPrimoEjIndbTilSk = ov(0, 12);
            row.UdlodningAIUltimoEjIndbTilSk = ov(1, 12);
            row.UdlodningAIPrimoIndbTilSkNoteret = ov(0, 13);
            row.UdlodningAIUltimoIndbTilSkNoteret = ov(1, 13);
            row.UdlodningAIPrimoEjIndbTilSkNoteret = ov(0, 14);
            row.UdlodningAIUltimoEjIndbTilSkNoteret = ov(1, 14);
            row.UdlodningMIndeholdtSkatPrimo = ov(0, 15);
            row.UdlodningMIndeholdtSkatUltimo = ov(1, 15);
            row.UdlodningAIudenSkatPrimoNoteret = ov(0, 16);
            row.UdlodningAIudenSkatUltimoNoteret = ov(1, 16);
        } else {
            row.UdlodningKIPrimo = ov(0, 0);
            row.UdlodningKIUltimo = ov(1, 0);
        }
        // Filled under either principle, unlike the fields above, which depend on it.
        row.UdlodningEjBeskatPrimo = ov(0, 3);
        row.UdlodningEjBeskatUltimo = ov(1, 3);
    }
    row.InvesteringsType = b.BorsNoteret == 1 ? 1 : 2;
    const int i2016 = FindAarligRaekkeBagfra(b, p, 2016);
    row.IndberettetTilSKAT = i2016 >= 0 ? b.Aarl[static_cast<std::size_t>(i2016)].IndbTilSkat : 0;
    // Places the year's loss. Principle 2 and Beskatning 2 leave it out of the row altogether.
    if (!b.Beregningsprincip.HarPrincip2() && bs.Beskatning != 2) {
        // An unlisted certificate, or a Danish one reported for this person, has the loss set off
        // directly in the gain: 500 and -800 give -300. A listed foreign one takes it in the PI
        // field, and a listed Danish one without reporting shows it apart as a deductible loss.
        if (b.Noteret != 1 || (danish && b.Person[p].IndbTilSkat != 0)) {
            if (modified)
                row.SkatPlKursAvanceKIUltimoPgf19 += lossKICur;
            else
                row.SkatPlKursAvanceKIUltimo += lossKICur;
        } else if (!danish) {
            row.SkatPlKursAvancePIUltimo += R(lossKICur);
        } else {
            row.FradBeretTabKIUltimoNoteret = R(lossKICur);
        }
    }
    // Adds the KI gain to what the PI fields already hold, so it depends on the assignments above
    // having been made.
    if (bs.Beskatning == 1 && !danish && !b.Beregningsprincip.LagerIAar(0, 0)) {
        row.SkatPlKursAvancePIPrimo += R(gainKIPrev);
        row.SkatPlKursAvancePIUltimo += R(gainKICur);
    }
    // Comes last because it wipes values written earlier. The ranges are 128 and 64 bytes of the
    // packed TDekInvRec and must be worked out again if its layout changes.
    if (!danish) {
        zeroBytes(row, 207, 335);
        zeroBytes(row, 367, 431);
    }
    return row;
}

TDekOblRec bondRow(TObligationRec& b, int p) {
    auto& bs = *bondState();
    TDekOblRec row{};
    identify(row, b, p);
    // Has two outcomes only: 2 for a listed bond, 3 for anything else.
    row.NoteringsType = b.Noteret == 1 ? 2 : 3;
    bondValueFields(row, b, p, 1.0);
    const int i2016 = FindAarligRaekkeBagfra(b, p, 2016);
    const int i2015 = FindAarligRaekkeBagfra(b, p, 2015);
    // Without a yearly row for 2016 the index factor and the interest stay zero.
    if (i2016 >= 0) {
        const auto& st = b.Aarl[static_cast<std::size_t>(i2016)];
        row.IndeksFaktorUltimo = R(st.Indeks);
        row.RenteIndtaegtUltimo = R(st.Rente) - row.HandelsRenterUltimo;
    }
    // The index is a percentage: a price of 95 with index 120 gives 114. Needs both KursUltimo and
    // the index factor set above.
    row.KursIndeksFaktorUltimo = R(row.KursUltimo * row.IndeksFaktorUltimo / 100);
    if (i2015 >= 0)
        row.RenteIndtaegtPrimo = R(b.Aarl[static_cast<std::size_t>(i2015)].Rente) - row.HandelsRenterPrimo;
    const int Y = b.IndkAar;
    row.KursReguVedrAfgangPrimo = R(row.AfgangSalgsprisPrimo - bq::kostprisSalgGns(b, p, Y - 1));
    row.KursReguVedrAfgangUltimo = R(row.AfgangSalgsprisUltimo - bq::kostprisSalgGns(b, p, Y));
    row.KursReguVedrPrimoBehold =
        R(row.KursVaerdiPrimo -
          (bondOpeningOfPrevious(b, p) - row.AfgangSalgsprisPrimo + row.TilgangKoebsPrisPrimo) -
          row.KursReguVedrAfgangPrimo);
    row.KursReguVedrUltimoBehold =
        R(row.KursVaerdiUltimo -
          (row.KursVaerdiPrimo - row.AfgangSalgsprisUltimo + row.TilgangKoebsPrisUltimo) -
          row.KursReguVedrAfgangUltimo);
    const double gKIp = b.SkatLinie(p, 0, kKI), lKIp = b.SkatLinie(p, 1, kKI);
    const double gKIc = b.SkatLinie(p, 2, kKI), lKIc = b.SkatLinie(p, 3, kKI);
    const double gPIp = b.SkatLinie(p, 0, kPI), gPIc = b.SkatLinie(p, 2, kPI);
    // The order of the tests decides: principle 2 comes before the type of taxation, that before
    // reporting, and reporting before listing. A bond ends in exactly one branch, and the gain
    // fields of the others stay zero.
    if (b.Beregningsprincip.HarPrincip2()) {
        row.Princip2AvanceKIPrimo = R(gKIp);
        row.Princip2AvanceKIUltimo = R(gKIc);
        row.Princip2AvancePIPrimo = R(gPIp);
        row.Princip2AvancePIUltimo = R(gPIc);
    } else if (bs.Beskatning == 2) {
        // Just the gain lines are carried over here; the losses get no field in this branch.
        row.SkatPlKursAvancePrimo = R(gKIp);
        row.SkatPlKursAvanceUltimoSelskab = R(gKIc);
    } else if (b.Person[p].IndbTilSkat != 0) {
        // Gain and loss are rounded one by one and then netted, so the field can be negative.
        row.SkatPlKursAvancePrimo = R(gKIp) + R(lKIp);
        if (b.BorsNoteret == 1)
            row.SkatPlKursAvanceUltimoNoteret = R(gKIc) + R(lKIc);
        else
            row.SkatPlKursAvanceUltimoUnoteret = R(gKIc) + R(lKIc);
    } else if (b.Noteret == 1) {
        // A listed bond without reporting keeps gain and loss apart: the gain is taxable in full
        // and the current loss goes to its own deductible field.
        row.SkatPlKursAvancePrimo = R(gKIp);
        row.SkatPlKursAvanceUltimoNoteret = R(gKIc);
        row.FradBeretTabUltimoNoteret = R(lKIc);
    } else {
        row.SkatPlKursAvancePrimo = R(gKIp) + R(lKIp);
        row.SkatPlKursAvanceUltimoUnoteret = R(gKIc) + R(lKIc);
    }
    // Moves the KI gain of a foreign bond to the PI fields. The clearing follows the branches
    // above, since it removes amounts they may have written, and its offsets belong to the layout
    // of TDekOblRec.
    if (bs.Beskatning == 1 && IkkeDansk(b.AktFond)) {
        row.Princip2AvancePIPrimo += R(gKIp);
        row.Princip2AvancePIUltimo += R(gKIc);
        zeroBytes(row, 221, 285);
    }
    return row;
}

} // namespace

// Builds the rows anew on each call. They come in the order of the shares, person 1 before person
// 2, with certificates in a list of their own. The engine must have run, since the rows read its
// totals.
void buildShareTransferRows() {
    auto& st = shares();
    // Without clearing, a second call would add each row again and double the sums made from them.
    st.AktRows.clear();
    st.InvRows.clear();
    for (int i = 0; i < st.Antal; ++i) {
        auto& s = st.Rows[static_cast<std::size_t>(i)];
        for (int p = 0; p < 2; ++p) {
            if (!hasMovement(s, p, s.NBev))
                continue;
            if (s.InvBevis == 1)
                st.InvRows.push_back(shareCertificateRow(s, p));
            else
                st.AktRows.push_back(shareRow(s, p));
        }
    }
}

// The bond state must exist, as it is not tested here; both the transfer figures and the printed
// bond fields check it before calling.
void buildBondTransferRows() {
    auto& bs = *bondState();
    bs.OblRows.clear();
    bs.InvRows.clear();
    for (int i = 0; i < bs.Antal; ++i) {
        auto& b = bs.Rows[static_cast<std::size_t>(i)];
        for (int p = 0; p < 2; ++p) {
            if (!hasMovement(b, p, static_cast<int>(b.Bev.size())))
                continue;
            // Certificates and bonds differ in row type, nominal scale and the treatment of
            // losses, hence the two builders.
            if (b.InvBevis == 1)
                bs.InvRows.push_back(bondCertificateRow(b, p));
            else
                bs.OblRows.push_back(bondRow(b, p));
        }
    }
}

} // namespace kalkyle
