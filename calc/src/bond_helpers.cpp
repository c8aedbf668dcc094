/*
 * Derives year-end values, average prices and the cost of sales from a bond row's movements and
 * annual statements. The average calculation takes its market prices from the year-end lookup and
 * its costs from KoebeSum, while the cost-of-sales functions run sales through matchFifo. That
 * matching uses RestNom in the bond row as its working store, and those functions finish by
 * setting it back to NomVaerdi. Calling one of them between the realisation and mark-to-market
 * passes would therefore reopen parcels already used up.
 */
#include "bond_helpers.h"

#include "rounding.h"

namespace kalkyle {

namespace {

// Index of the person's statement dated at the end of income year Y; the last wins.
int statementAtYearEnd(const TObligationRec& bond, int person, int Y) {
    // The date must match exactly; a statement dated a day before the year end is not found, and
    // the result is then -1.
    const int end = SlutAarDagNr(Y);
    int found = -1;
    for (size_t i = 0; i < bond.Aarl.size(); ++i)
        if (bond.Aarl[i].Person == person && DagNummer(bond.Aarl[i].Dato) == end)
            found = static_cast<int>(i);
    return found;
}

void restoreRest(TObligationRec& bond) {
    for (auto& m : bond.Bev)
        m.RestNom = m.NomVaerdi;
}

// Matches c of nominal first in, first out over movements [0, end) of the person,
// passing over used-up parcels; calls take(j, q) per matched amount.
template <class Take>
void matchFifo(TObligationRec& bond, int person, int end, double c, Take take, bool stopWhenCovered = true) {
    // take is also called for movements that are passed over, with matched false, so a caller can
    // act on every step. It runs before RestNom is reduced. Matching 900 against parcels of 600
    // and 500 calls it with 600 and then 300, and leaves 200 in the second parcel. Nominal that no
    // parcel covers is dropped without a call.
    for (int j = 0; j < end && j < static_cast<int>(bond.Bev.size()); ++j) {
        TBevagelseOblRec& p = bond.Bev[static_cast<size_t>(j)];
        if (p.Person != person || p.RestNom <= 0) {
            take(j, 0.0, false);
            continue;
        }
        if (p.RestNom >= c) {
            take(j, c, true);
            p.RestNom -= c;
            c = 0;
            if (stopWhenCovered)
                return;
        } else {
            take(j, p.RestNom, true);
            c -= p.RestNom;
            p.RestNom = 0;
        }
    }
}

} // namespace

void NulstilNominel(TObligationAll& state, int n) {
    for (int b = 0; b < n && b < static_cast<int>(state.Rows.size()); ++b)
        for (auto& m : state.Rows[static_cast<size_t>(b)].Bev)
            m.NomVaerdi = m.RestNom = m.NomBelob;
}

// TransOmk is added whatever the sign of the nominal, so it raises a purchase sum and reduces a
// sale amount. With a price of 98, index and currency rate at 100 and costs of 50, buying 10000
// gives 9850 and selling 10000 gives -9750.
double KoebeSum(const TBevagelseOblRec& m) {
    return m.NomVaerdi * m.Kurs * 0.01 * m.Indeks * 0.01 * m.ValKurs * 0.01 + m.TransOmk;
}

double StykOmkostning(const TBevagelseOblRec& m) {
    return m.NomVaerdi == 0 ? 0 : KoebeSum(m) / m.NomVaerdi;
}

double ValutakursUltimo(const TObligationRec& bond, int person, int Y, int flag) {
    const int i = statementAtYearEnd(bond, person, flag ? Y : Y - 1);
    return i < 0 ? 0 : bond.Aarl[static_cast<size_t>(i)].ValKursUdb;
}

// Index 100, price 98 and currency rate 745 give 730.10 per 100 nominal. A result of 0 can mean
// that no statement was found.
double KursVaerdiUltimo(const TObligationRec& bond, int person, int Y, int flag) {
    const int i = statementAtYearEnd(bond, person, flag ? Y : Y - 1);
    if (i < 0)
        return 0;
    const TAarligOplObl& a = bond.Aarl[static_cast<size_t>(i)];
    return a.Indeks * 0.01 * a.Kurs * a.ValKursUdb * 0.01;
}

double SumBevaegelser(const TObligationRec& bond, int person, int fromYear, int toYear, int sign, int kind) {
    // Both limits lie just outside the wanted span, hence the strict comparisons. In a
    // calendar-year period, 2015 to 2016 means after 31 December 2014 and before 1 January 2017.
    const int lo = SlutAarDagNr(fromYear - 1), hi = StartAarDagNr(toYear + 1);
    double sum = 0;
    for (const auto& m : bond.Bev) {
        if (m.Person != person)
            continue;
        const int n = DagNummer(m.Dato);
        if (!(lo < n && n < hi))
            continue;
        // The sign test looks at the value chosen by kind, not at whether the movement is a
        // purchase or a sale.
        const double v = kind == 0 ? m.NomVaerdi : KoebeSum(m);
        if (sign == 0 && v < 0)
            continue;
        if (sign == 1 && v > 0)
            continue;
        sum += v;
    }
    return sum;
}

double Gennemsnit(const TObligationRec& bond, int person, const char* dato, int Y, int type, int market,
                  int count) {
    if (count == 0)
        count = static_cast<int>(bond.Bev.size());
    // Type 2 gets a limit in 1900, which in effect switches market pricing off for it.
    const int nLimit = type == 2 ? DagNummer(1, 1, 1900) : SlutAarDagNr(Y - 1);
    // KursVaerdiUltimo is called with flag 0 and looks one year back, so type 3 reads the price at
    // the end of Y - 1, which is also its limit date.
    const int marketYear = type == 3 ? Y : Y + 1;
    const int nDato = DagNummer(dato);
    double value = 0, nominal = 0, result = 0;
    for (int k = 0; k < count && k < static_cast<int>(bond.Bev.size()); ++k) {
        const TBevagelseOblRec& m = bond.Bev[static_cast<size_t>(k)];
        const int n = DagNummer(m.Dato);
        // Type 3 includes movements on the date itself; types 1 and 2 stop the day before.
        if (m.Person != person || !(n < nDato || (type == 3 && n == nDato)))
            continue;
        const bool atMarket = market == 1 && n <= nLimit;
        if (m.NomVaerdi > 0) {
            value +=
                atMarket ? 0.01 * KursVaerdiUltimo(bond, person, marketYear, 0) * m.NomVaerdi : KoebeSum(m);
            nominal += m.NomVaerdi;
        } else if (m.NomVaerdi < 0) {
            // The sale's share of the average cost (negative); nothing when no holding.
            const double part = nominal == 0 ? 0 : m.NomVaerdi * value / nominal;
            if (atMarket)
                value += 0.01 * KursVaerdiUltimo(bond, person, marketYear, 0) * m.NomVaerdi;
            else
                value += type == 3 ? KoebeSum(m) : part;
            nominal += m.NomVaerdi;
            // Sales up to the limit date still reduce value and nominal above, but their cost is
            // not part of the result.
            if (type == 1 && n > nLimit)
                result += part;
        }
    }
    if (type == 1)
        return result;
    if (type == 2)
        return value;
    return nominal == 0 ? 0 : value / nominal * 100;
}

// RestNom must be full on entry, as it is reset only at the end. Sales before fromYear are matched
// as well, so that they use up the oldest parcels, and the total is then cleared. This relies on
// movements in date order: an early sale listed after a wanted one would clear that one's cost
// too.
double KostprisSalgFifo(TObligationRec& bond, int person, int count, int fromYear, int toYear) {
    const int hi = StartAarDagNr(toYear + 1), before = SlutAarDagNr(fromYear - 1);
    double total = 0;
    for (size_t i = 0; i < bond.Bev.size(); ++i) {
        const TBevagelseOblRec& sale = bond.Bev[i];
        if (sale.Person != person || sale.NomVaerdi >= 0 || DagNummer(sale.Dato) >= hi)
            continue;
        const bool outside = DagNummer(sale.Dato) <= before;
        // The walk runs over the whole count, movements after the sale included.
        matchFifo(bond, person, count, -sale.NomVaerdi, [&](int j, double q, bool matched) {
            if (matched)
                total += q * StykOmkostning(bond.Bev[static_cast<size_t>(j)]);
            if (outside)
                total = 0;
        });
    }
    restoreRest(bond);
    return total;
}

double KostprisSalgGns(TObligationRec& bond, int person, int Y) {
    restoreRest(bond);
    const int hi = StartAarDagNr(Y + 1), before = SlutAarDagNr(Y - 1);
    double result = 0;
    for (size_t i = 0; i < bond.Bev.size(); ++i) {
        const TBevagelseOblRec sale = bond.Bev[i];
        if (sale.Person != person || sale.NomVaerdi >= 0 || DagNummer(sale.Dato) >= hi)
            continue;
        // The index of the sale is the count, so later movements do not affect its average. For a
        // sale at index 0 the count means every movement, but the matching below then has no
        // parcels and the cost is 0.
        const double avg =
            Gennemsnit(bond, person, sale.Dato, IndkomstAarAfDato(sale.Dato), 3, 1, static_cast<int>(i));
        double cost = 0;
        // The matching only limits how much nominal gets a cost. At an average of 96, a sale of
        // 1500 with 1000 open costs 960.
        matchFifo(bond, person, static_cast<int>(i), -sale.NomVaerdi, [&](int, double q, bool matched) {
            if (matched)
                cost += 0.01 * q * avg;
        });
        if (DagNummer(sale.Dato) > before)
            result += cost;
    }
    restoreRest(bond);
    return result;
}

// Both dates are exclusive: a sale on fraDato is matched but its cost is cleared, and one on
// tilDato is skipped. The walk stops at the sale itself, so later purchases never cover it. As in
// KostprisSalgFifo, the movements must be in date order and RestNom full on entry.
double KostprisSalgEfter(int person, int count, const char* fraDato, const char* tilDato,
                         TObligationRec& bond) {
    const int nFra = DagNummer(fraDato), nTil = DagNummer(tilDato);
    double total = 0;
    for (int i = 0; i < count && i < static_cast<int>(bond.Bev.size()); ++i) {
        const TBevagelseOblRec& sale = bond.Bev[static_cast<size_t>(i)];
        if (sale.Person != person || sale.NomVaerdi >= 0 || DagNummer(sale.Dato) >= nTil)
            continue;
        const bool outside = DagNummer(sale.Dato) <= nFra;
        matchFifo(bond, person, i, -sale.NomVaerdi, [&](int j, double q, bool matched) {
            const TBevagelseOblRec& p = bond.Bev[static_cast<size_t>(j)];
            if (matched && p.NomVaerdi != 0)
                total += q * StykOmkostning(p);
            if (outside)
                total = 0;
        });
    }
    restoreRest(bond);
    return total;
}

double OverfoerselsVaerdi(const TObligationRec& bond, int offset, int kind, int person) {
    // Offset 1 is IndkAar and offset 0 the year before. The search runs backwards, so the last
    // statement of that calendar year wins.
    const int year = bond.IndkAar + offset - 1;
    for (int i = static_cast<int>(bond.Aarl.size()) - 1; i >= 0; --i) {
        const TAarligOplObl& a = bond.Aarl[static_cast<size_t>(i)];
        if (a.Person != person || AarAfDato(a.Dato) != year)
            continue;
        const double AI = a.UdbytteAI, S = a.UdbytteSkat, E = a.UdbytteEjSkat;
        const bool R = a.IndbTilSkat != 0, N = bond.Noteret != 0;
        double v = 0;
        // Kinds 10 to 14 and 16 place UdbytteAI under at most one kind, by listing, tax and
        // IndbTilSkat. An unlisted bond with AI 1000, S 270, E 0 and IndbTilSkat set gives 1000
        // for kind 10 and 0 for the other five. Kinds 17 and 18 split UdbytteKI by whether tax was
        // withheld.
        switch (kind) {
        case 0:
            v = a.UdbytteKI;
            break;
        case 3:
            v = S == 0 ? E : 0;
            break;
        case 9:
            v = S;
            break;
        case 10:
            v = (AI > 0 && !N && S > 0 && R && E == 0) ? AI : 0;
            break;
        case 11:
            v = (AI > 0 && !N && S == 0 && E == 0) ? AI : 0;
            break;
        case 12:
            v = (AI > 0 && !N && S > 0 && !R && E == 0) ? AI : 0;
            break;
        case 13:
            v = (AI > 0 && N && S > 0 && R && E == 0) ? AI : 0;
            break;
        case 14:
            v = (AI > 0 && N && S > 0 && !R && E == 0) ? AI : 0;
            break;
        case 15:
            v = (S > 0 && E > 0) ? E : 0;
            break;
        case 16:
            v = (AI > 0 && N && S == 0) ? AI : 0;
            break;
        case 17:
            v = S > 0 ? a.UdbytteKI : 0;
            break;
        case 18:
            v = S == 0 ? a.UdbytteKI : 0;
            break;
        default:
            v = 0;
            break;
        }
        return HeltTal(v) * a.ValKursUdb * 0.01;
    }
    return 0;
}

} // namespace kalkyle
