/*
 * Runs the mark-to-market calculation for one bond and one person. Beregn gathers copies of the
 * person's movements, adds valuation points, sorts them and lets SalgsTrin settle sales and points
 * against the current holdings. A valuation point is a movement with zero nominal: it realises the
 * gain on every open parcel and carries the parcel on at the new price. The two derived classes
 * differ in where the points come from, which year a point belongs to and how a gain is booked,
 * and LavLagerprincipObligation chooses between them. The realisation pass must already have run,
 * because its RestNom values decide what is still held.
 */
#include "bond_mtm.h"

#include "bond_gains.h"
#include "mtm_framework.h"
#include "rounding.h"

#include <cmath>

namespace kalkyle {

// Bevaegelser_ refers into arbejde_, and members are initialised in declaration order, so arbejde_
// must be declared before it. A work area passed in must outlive the object, and objects sharing
// one must not have their runs interleaved.
TLagerprincipOblAbs::TLagerprincipOblAbs(int beskatning, int person, const Dato& slutDato,
                                         TObligationRec& bond, TLagerprincipArbejde* arbejde)
    : arbejde_(arbejde != nullptr ? *arbejde : egetArbejde_)
    , Bevaegelser_(arbejde_.bevaegelser)
    , beskatning_(beskatning)
    , person_(person)
    , slutDato_(slutDato)
    , bond_(bond) {}

int TLagerprincipOblAbs::Skattetype(const TObligationRec& bond, double gain, int beskatning,
                                    const char* acquired, int person) {
    return kalkyle::Skattetype(bond, gain, beskatning, acquired, person);
}

// Parcels enter with what the realisation pass left: a purchase of 1000 with 300 remaining counts
// as 300. Sales under principle 0 stay out, since that pass has matched them. The list holds
// copies, so later changes to RestNom do not reach the bond row.
void TLagerprincipOblAbs::IndsamlBevaegelser(const TObligationRec& bond, int count) {
    for (int i = 0; i < count && i < static_cast<int>(bond.Bev.size()); ++i) {
        const TBevagelseOblRec& m = bond.Bev[static_cast<size_t>(i)];
        if (m.Person != person_)
            continue;
        if (m.NomVaerdi >= 0) {
            // Parcels already used up by the realisation pass are left out.
            if (m.RestNom > 0)
                Bevaegelser_.push_back(m);
        } else if (bond.Beregningsprincip.PrincipPaaDato(person_, m.Dato) != 0) {
            Bevaegelser_.push_back(m);
        }
    }
}

bool TLagerprincipOblAbs::IPeriode(const TBevagelseOblRec& m, int fraAar, int tilAar) {
    const int y = IndkomstAarAfDato(m.Dato);
    return fraAar <= y && y <= tilAar;
}

// NomVaerdi is left at its default, and SalgsTrin recognises a point by a nominal of 0, so that
// default must remain 0.
TBevagelseOblRec TLagerprincipOblAbs::Vaerdipunkt(const Dato& dato, double kurs) const {
    TBevagelseOblRec p;
    p.SetDato(dato.c_str());
    p.Kurs = kurs;
    p.KursOmk = kurs;
    return p;
}

bool TLagerprincipOblAbs::Beregn(int fraAar, int tilAar, TSalgRec& rec) {
    // The work area may still hold the previous bond's movements.
    Bevaegelser_.clear();
    IndsamlBevaegelser(bond_, static_cast<int>(bond_.Bev.size()));
    SorterBevaegelsesliste(Bevaegelser_, arbejde_.buffer);
    // Flag 1 also keeps Bagatelgraense from turning this record's losses into class 5.
    if (bond_.InvBevis == 1 && bond_.Noteret != 1)
        rec.Flag = 1;
    else if (beskatning_ == 1)
        rec.Flag = bond_.Person[person_ & 1].IndbTilSkat;
    std::vector<TBevagelseOblRec>& holdings = arbejde_.beholdning;
    holdings.clear();
    const bool processed = GennemgaaBevaegelser(
        Bevaegelser_, holdings, rec,
        [this](TBevagelseOblRec& m, std::vector<TBevagelseOblRec>& h, std::vector<TSalgLinie>& lines) {
            SalgsTrin(m, h, lines);
        },
        [this, fraAar, tilAar](const TBevagelseOblRec& m) { return IPeriode(m, fraAar, tilAar); });
    kopierTekst(rec.Isin, bond_.AktFond);
    rec.Modificeret = bond_.Beregningsprincip.Modificeret;
    rec.State = 1;
    return processed;
}

void TLagerprincipOblAbs::SalgsTrin(TBevagelseOblRec& m, std::vector<TBevagelseOblRec>& holdings,
                                    std::vector<TSalgLinie>& lines) {
    const bool point = m.NomVaerdi == 0;
    TSalgLinie sum;
    size_t h = 0;
    // A point visits every parcel, whereas a sale stops once its negative RestNom has risen to 0
    // or the holdings run out.
    while (h < holdings.size() && (point || m.RestNom != 0)) {
        TBevagelseOblRec& parcel = holdings[h];
        double q = 0;
        if (point)
            q = parcel.RestNom;
        else
            q = HeltTal(std::fabs(m.RestNom)) > parcel.RestNom ? parcel.RestNom : m.RestNom;
        const double n = HeltTal(std::fabs(q));
        TSalgLinie line;
        line.NomSalg = n;
        // EjerDato goes out as the purchase date and decides the tax class. The parcel's Dato is
        // moved by valuation points and tells where its current price comes from.
        std::memcpy(line.BevDato, parcel.EjerDato, 9);
        std::memcpy(line.KursDato, parcel.Dato, 9);
        line.SalgsSum = Afrund(m.KursOmk * 0.01 * n, 2);
        line.AnskfSum = Afrund(parcel.KursOmk * 0.01 * n, 2);
        line.Kurs = n == 0 ? 0 : line.AnskfSum / n * 100;
        line.FaktiskKurs = 0;
        line.Avance = line.SalgsSum - line.AnskfSum;
        line.Beskatning = Skattetype(bond_, line.Avance, beskatning_, line.BevDato, person_);
        lines.push_back(line);
        sum.NomSalg += line.NomSalg;
        sum.SalgsSum += line.SalgsSum;
        sum.AnskfSum += line.AnskfSum;
        sum.Nedslag += line.Nedslag;
        sum.Avance += line.Avance;
        // Moving the price prevents the same gain from being taxed twice. 1000 bought at 95 and
        // valued at 98 gains 30; sold later at 97 it loses 10, and the two together make the true
        // 20.
        if (point) {
            // The parcel is carried on at the valuation price.
            parcel.KursOmk = m.KursOmk;
            parcel.SetDato(m.Dato);
        } else {
            const double a = std::fabs(q);
            m.RestNom += a;
            parcel.RestNom -= a;
        }
        // Erasing moves the next parcel into position h, so h advances only when the parcel stays.
        if (parcel.RestNom == 0)
            holdings.erase(holdings.begin() + static_cast<std::ptrdiff_t>(h));
        else
            ++h;
    }
    std::memcpy(sum.BevDato, m.Dato, 9);
    std::memcpy(sum.KursDato, m.Dato, 9);
    sum.Kurs = m.Kurs;

    // For a person each line that is not class 1 is booked by itself, so gains and losses within
    // one movement are not netted first. The booking is a separate copy: it carries the movement's
    // date and class 0, while the listed line keeps its own dates and class. A company books the
    // total once.
    if (beskatning_ == 1) {
        for (const TSalgLinie& line : lines) {
            if (line.Beskatning == kSkattefrit)
                continue;
            TSalgLinie booking;
            booking.NomSalg = line.NomSalg;
            booking.AnskfSum = line.AnskfSum;
            booking.SalgsSum = line.SalgsSum;
            booking.Nedslag = line.Nedslag;
            booking.Avance = line.Avance;
            std::memcpy(booking.BevDato, m.Dato, 9);
            std::memcpy(booking.KursDato, m.Dato, 9);
            booking.Kurs = m.Kurs;
            booking.Beskatning = kKapitalindkomst; // every booked line goes as class 0
            BogfoerAvance(bond_, person_, booking, m);
        }
    } else {
        const int klasse = Skattetype(bond_, sum.Avance, 2, m.Dato, person_);
        sum.Beskatning = klasse;
        for (TSalgLinie& line : lines)
            line.Beskatning = klasse;
        BogfoerAvance(bond_, person_, sum, m);
    }
    // Changed only after booking, which needs the real class. The sum line goes first, the same
    // layout as in the realisation pass.
    sum.Beskatning = kSumLinie;
    lines.insert(lines.begin(), sum);
}

void TLagerprincipObligation::IndsamlBevaegelser(const TObligationRec& bond, int count) {
    // Bev[0] is read below, so an empty list must stop here.
    if (count == 0)
        return;
    TLagerprincipOblAbs::IndsamlBevaegelser(bond, count);
    // The first movement sets the first year, which relies on the movements being in date order.
    // Each income year from there to the one of slutDato_ gets a point at its end, unless
    // principle 0 applies on that day.
    const int first = IndkomstAarAfDato(bond.Bev[0].Dato);
    const int last = IndkomstAarAfDato(slutDato_.c_str());
    for (int Y = first; Y <= last; ++Y) {
        const Dato end = FlytTilAar(Y, slutDato_.c_str());
        if (bond.Beregningsprincip.PrincipPaaDato(person_, end.c_str()) == 0)
            continue;
        // The price is the person's own statement of year Y; a spouse's rows in
        // the same table must not be taken by position.
        const int row = FindAarligRaekke(bond, person_, Y);
        // Without a statement for the year the point is still added, with a price of 0.
        double kurs = 0;
        if (row >= 0) {
            const TAarligOplObl& a = bond.Aarl[static_cast<size_t>(row)];
            kurs = a.ValKursUdb * 0.01 * a.Kurs;
        }
        Bevaegelser_.push_back(Vaerdipunkt(end, kurs));
    }
}

void TLagerprincipObligation::BogfoerAvance(TObligationRec& bond, int person, const TSalgLinie& line,
                                            const TBevagelseOblRec& m) {
    // The line's KursDato is the movement's date, whose day number is kept.
    BogfoerSkatDagNr(bond, line.Beskatning, line.Avance, 0, m.DatoNr, person);
}

// The points come from the bond's own list of dated prices, not from year ends. They may be added
// in any order, because Beregn sorts afterwards.
void TLagerprincipObligationModificeret::IndsamlBevaegelser(const TObligationRec& bond, int count) {
    TLagerprincipOblAbs::IndsamlBevaegelser(bond, count);
    for (const TLagerprincipKurs& k : bond.Beregningsprincip.ModificeretLagerprincipKurser)
        Bevaegelser_.push_back(Vaerdipunkt(Dato(k.Dato), k.Kurs)); // the rate is not applied
}

// In a calendar-year period a point on 31 December 2015 is read as 1 January 2016 and counts in
// 2016, while a sale on 31 December 2015 stays in 2015.
bool TLagerprincipObligationModificeret::IPeriode(const TBevagelseOblRec& m, int fraAar, int tilAar) {
    // A valuation point on the last day of an income year belongs to the next one.
    const Dato d = m.NomVaerdi == 0 ? LaegDageTil(m.Dato, 1) : Dato(m.Dato);
    const int y = IndkomstAarAfDato(d.c_str());
    return fraAar <= y && y <= tilAar;
}

void TLagerprincipObligationModificeret::BogfoerAvance(TObligationRec& bond, int person,
                                                       const TSalgLinie& line, const TBevagelseOblRec& m) {
    if (line.Beskatning != kKapitalindkomst)
        return;
    // The same one-day shift as in IPeriode, so a gain is booked in the year in which it is
    // listed. KursDato is the movement's date here, because SalgsTrin sets it before booking.
    const Dato d = m.NomVaerdi == 0 ? LaegDageTil(line.KursDato, 1) : Dato(line.KursDato);
    for (int block = 0; block < 2; ++block) {
        const int Y = bond.IndkAar - 1 + block;
        if (!IIndkomstAar(DagNummer(d.c_str()), Y))
            continue;
        // Into the gain line whatever the sign: KI for a Danish bond, PI otherwise.
        bond.SkatLinie(person, block * 2, IkkeDansk(bond.AktFond) ? kPI : kKI) += line.Avance;
    }
}

// The general state must exist, as it is read without a test. The modified variant is used only
// when the bond is marked as modified and its FraDato differs from the period's StartDato; a
// change on the first day of the period gets the ordinary year-end points. The returned object
// books into bond, so bond must outlive it.
std::unique_ptr<TLagerprincipOblAbs>
LavLagerprincipObligation(int beskatning, int person, TObligationRec& bond, TLagerprincipArbejde* arbejde) {
    const TGenerelAll* g = generalState();
    const TBeregningsprincip& bp = bond.Beregningsprincip;
    if (bp.ErModificeret() && SammenlignDato(bp.FraDato.c_str(), g->StartDato.c_str()) != 0)
        return std::make_unique<TLagerprincipObligationModificeret>(beskatning, person, g->SlutDato, bond,
                                                                    arbejde);
    return std::make_unique<TLagerprincipObligation>(beskatning, person, g->SlutDato, bond, arbejde);
}

} // namespace kalkyle
