// Sums, valuations and dividend amounts over one share's movements and yearly
// rows for one person. The queries read the movements after the new-unit-values
// step; those that match sales use RestNom as scratch and restore it.
#include "share_common.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalkyle {

// Acquisition sum of a movement in Danish kroner: nominal x price + costs.
// For a sale the same formula gives the signed selling amount.
namespace {
struct YearBoundsCache {
    Dato start, slut;
    bool valid = false;
    int first = 1890;
    std::array<int, 200> endDay{}, startDay{};
    bool increasing = false; // both lists rise from year to year
};
YearBoundsCache& yearBounds() {
    static YearBoundsCache cache;
    const auto& g = general();
    if (!cache.valid || cache.start.s != g.StartDato.s || cache.slut.s != g.SlutDato.s) {
        cache.start = g.StartDato;
        cache.slut = g.SlutDato;
        for (int i = 0; i < 200; ++i) {
            cache.endDay[static_cast<std::size_t>(i)] = dayNo(SlutAar(cache.first + i));
            cache.startDay[static_cast<std::size_t>(i)] = dayNo(StartAar(cache.first + i));
        }
        cache.increasing = std::is_sorted(cache.endDay.begin(), cache.endDay.end()) &&
                           std::is_sorted(cache.startDay.begin(), cache.startDay.end());
        cache.valid = true;
    }
    return cache;
}
} // namespace

int endDayOf(int y) {
    auto& c = yearBounds();
    const int i = y - c.first;
    return (i >= 0 && i < 200) ? c.endDay[static_cast<std::size_t>(i)] : dayNo(SlutAar(y));
}

int startDayOf(int y) {
    auto& c = yearBounds();
    const int i = y - c.first;
    return (i >= 0 && i < 200) ? c.startDay[static_cast<std::size_t>(i)] : dayNo(StartAar(y));
}

YearDays::YearDays() {
    const auto& c = yearBounds();
    end_ = c.endDay.data();
    start_ = c.startDay.data();
    first_ = c.first;
    increasing_ = c.increasing;
}

double acquisitionSum(const TBevagelseAktieRec& m) {
    return m.NomVaerdi * m.Kurs * 0.01 + m.AktOmk;
}

double sumAktieBev(const TAktieRec& s, int p, int n, const char* fra, const char* til, int sign, int kind) {
    const int lo = dayNo(fra), hi = dayNo(til);
    const int count = std::min<int>(n, static_cast<int>(s.Bev.size()));
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const auto& m = s.Bev[i];
        if (m.Person != p)
            continue;
        const int d = m.DagNr;
        if (!(lo < d && d < hi))
            continue;
        double v = 0;
        switch (kind) {
        case 0:
            v = m.NomVaerdi;
            break;
        case 1:
        case 2:
            v = acquisitionSum(m);
            break;
        case 3:
            v = m.AntStyk;
            break;
        case 4:
            v = m.AntalNy;
            break;
        default:
            break;
        }
        if (sign == 0 && v < 0)
            v = 0;
        if (sign == 1 && v > 0)
            v = 0;
        sum += v;
    }
    return sum;
}

double stykStrUltimo(const TAktieRec& s, int p, int y, int flag) {
    const int e = endDayOf(flag ? y : y - 1);
    double size = 0;
    bool found = false;
    for (int i = 0; i < s.NBev && i < static_cast<int>(s.Bev.size()); ++i) {
        const auto& m = s.Bev[i];
        if (m.Person == p && m.DagNr <= e) {
            size = m.AktStkStr;
            found = true;
        }
    }
    return (!found || size == 0) ? 100.0 : size;
}

double kursUltimoDKK(const TAktieRec& s, int p, int y, int flag) {
    const int e = endDayOf(flag ? y : y - 1);
    double price = 0;
    for (const auto& a : s.Aarl)
        if (a.Ejer == p && dayNo(a.Dato) == e)
            price = a.Kurs * a.ValKursUdb * 0.01;
    return price;
}

// Average valuation of the person's holding. kind 2: the remaining acquisition
// sum at the date; kinds 3 and 4: the average price in percent; kind 1: the
// average cost of the sales after the end of income year y - 1 (negative).
// Opening rule 1 values what was held at the end of y - 1 at that year's price.
double anskafSumAktie(TAktieRec& s, const char* date, int y, int kind, int rule, int count, int p,
                      double* sum2009) {
    const int dEnd2009 = endDayOf(2009);
    const int d24052009 = fixedDay<24, 5, 2009>();
    if (sum2009)
        *sum2009 = 0;
    const int o = kind == 2 ? fixedDay<1, 1, 1900>() : endDayOf(y - 1);
    const double unitPrice = kursUltimoDKK(s, p, y, 0) / stykStrUltimo(s, p, y, 0);
    const int limit = dayNo(date);
    const int n = count > 0 ? std::min<int>(count, static_cast<int>(s.Bev.size())) : s.NBev;
    double S = 0, N = 0, salesCost = 0;
    for (int i = 0; i < n && i < static_cast<int>(s.Bev.size()); ++i) {
        const auto& m = s.Bev[i];
        if (m.Person != p)
            continue;
        const int d = m.DagNr;
        const bool inside = d < limit || ((kind == 3 || kind == 4) && d == limit);
        if (!inside)
            continue;
        const bool atOpening = rule == 1 && d <= o;
        if (m.NomVaerdi > 0) {
            S += atOpening ? unitPrice * m.NomVaerdi : acquisitionSum(m);
            N += m.NomVaerdi;
        } else if (m.NomVaerdi < 0) {
            const double c = N != 0 ? S * m.NomVaerdi / N : 0.0;
            if (sum2009 && d > d24052009 && d <= dEnd2009)
                *sum2009 += c;
            if (d > o)
                salesCost += c;
            if (atOpening)
                S += unitPrice * m.NomVaerdi;
            else if (kind == 3)
                S += acquisitionSum(m);
            else
                S += c;
            N += m.NomVaerdi;
        }
    }
    if (kind == 2)
        return S;
    if (kind == 1)
        return salesCost;
    return N != 0 ? S / N * 100 : 0.0;
}

namespace {

void resetRestNom(TAktieRec& s) {
    for (auto& m : s.Bev)
        m.RestNom = m.NomVaerdi;
}

// First in, first out over the person's earlier parcels; priceOf(sale index,
// parcel index) gives the price per 100 nominal a matched amount is valued at.
template <typename PriceOf>
double matchSales(TAktieRec& s, int p, int n, int startExcl, int endExcl, PriceOf priceOf) {
    resetRestNom(s);
    double total = 0;
    const int count = std::min<int>(n, static_cast<int>(s.Bev.size()));
    // Parcels are used up oldest first and never refilled: the walk of each sale starts at the
    // first parcel that may still be open instead of at the first movement.
    int firstOpen = 0;
    for (int i = 0; i < count; ++i) {
        auto& sale = s.Bev[i];
        if (sale.Person != p || sale.NomVaerdi >= 0 || sale.DagNr >= endExcl)
            continue;
        double rest = -sale.NomVaerdi;
        double cost = 0;
        while (firstOpen < i && (s.Bev[firstOpen].Person != p || s.Bev[firstOpen].RestNom <= 0))
            ++firstOpen;
        for (int j = firstOpen; j < i && rest > 0; ++j) {
            auto& parcel = s.Bev[j];
            if (parcel.Person != p || parcel.RestNom <= 0)
                continue;
            const double q = parcel.RestNom < rest ? parcel.RestNom : rest;
            cost += priceOf(i, j) * q * 0.01;
            parcel.RestNom -= q;
            rest -= q;
        }
        if (sale.DagNr > startExcl)
            total += cost;
    }
    resetRestNom(s);
    return total;
}

// The average price (kinds 3 and 4 of anskafSumAktie) at each sale, sale after sale: the
// person's movements before the sale are added up once, in the same order and with the same
// arithmetic as anskafSumAktie adds them for each sale, so every price is the same to the last bit.
// The sum starts again when the sale's income year changes (the opening rule and the opening price
// belong to the year); a sale that earlier movements are dated after is valued by anskafSumAktie.
class RunningAveragePrice {
public:
    RunningAveragePrice(TAktieRec& s, int p, int kind, int rule)
        : s_(s)
        , p_(p)
        , kind_(kind)
        , rule_(rule) {}

    double At(int sale) {
        const auto& m = s_.Bev[sale];
        const int y = yearOf(m.Dato);
        const int limit = dayNo(m.Dato);
        if (sale == 0)
            return anskafSumAktie(s_, m.Dato, y, kind_, rule_, sale, p_);
        if (y != year_ || next_ > sale)
            restart(y);
        const int n = std::min<int>(sale, static_cast<int>(s_.Bev.size()));
        for (; next_ < n; ++next_)
            add(s_.Bev[next_]);
        if (latest_ > limit)
            return anskafSumAktie(s_, m.Dato, y, kind_, rule_, sale, p_);
        return N_ != 0 ? S_ / N_ * 100 : 0.0;
    }

private:
    void restart(int y) {
        year_ = y;
        next_ = 0;
        S_ = N_ = 0;
        latest_ = std::numeric_limits<int>::min();
        opening_ = endDayOf(y - 1);
        unitPrice_ = kursUltimoDKK(s_, p_, y, 0) / stykStrUltimo(s_, p_, y, 0);
    }
    void add(const TBevagelseAktieRec& m) {
        if (m.Person != p_)
            return;
        const int d = m.DagNr;
        latest_ = std::max(latest_, d);
        const bool atOpening = rule_ == 1 && d <= opening_;
        if (m.NomVaerdi > 0) {
            S_ += atOpening ? unitPrice_ * m.NomVaerdi : acquisitionSum(m);
            N_ += m.NomVaerdi;
        } else if (m.NomVaerdi < 0) {
            if (atOpening)
                S_ += unitPrice_ * m.NomVaerdi;
            else if (kind_ == 3)
                S_ += acquisitionSum(m);
            else
                S_ += N_ != 0 ? S_ * m.NomVaerdi / N_ : 0.0;
            N_ += m.NomVaerdi;
        }
    }
    TAktieRec& s_;
    const int p_, kind_, rule_;
    int year_ = std::numeric_limits<int>::min();
    int next_ = 0;
    int latest_ = std::numeric_limits<int>::min(); // the latest day of the movements added
    int opening_ = 0;
    double unitPrice_ = 0;
    double S_ = 0, N_ = 0;
};

double salesOfYear(TAktieRec& s, int y, int p, int kind, int rule) {
    const int startNext = startDayOf(y + 1);
    const int endPrev = endDayOf(y - 1);
    int cachedSale = -1;
    double cachedPrice = 0;
    // RestNom is scratch here, but the average valuation only reads NomVaerdi.
    RunningAveragePrice average(s, p, kind, rule);
    return matchSales(s, p, static_cast<int>(s.Bev.size()), endPrev, startNext, [&](int i, int) {
        if (i != cachedSale) {
            cachedSale = i;
            cachedPrice = average.At(i);
        }
        return cachedPrice;
    });
}

} // namespace

double afgangKostFifo(TAktieRec& s, int p, int n, const char* fra, const char* til) {
    return matchSales(s, p, n, dayNo(fra), dayNo(til), [&](int, int j) {
        const auto& m = s.Bev[j];
        return m.NomVaerdi != 0 ? acquisitionSum(m) / m.NomVaerdi * 100 : 0.0;
    });
}

double afgangKostGns(TAktieRec& s, int y, int p) {
    return salesOfYear(s, y, p, 4, 2);
}
double kursReguAfgang(TAktieRec& s, int y, int p) {
    return salesOfYear(s, y, p, 3, 1);
}

double udbytteAktie(const TAktieRec& s, int k, int kind, int p) {
    const int year = s.IndkAar + k - 1;
    for (int i = static_cast<int>(s.Aarl.size()) - 1; i >= 0; --i) {
        const auto& a = s.Aarl[i];
        if (a.Ejer != p || yearOf(a.Dato) != year)
            continue;
        const double ai = a.UdbytteAI - a.UdbytteAI25;
        const double ki = a.UdbytteKI - a.UdbytteKI25;
        const double e = a.UdbytteEjSkat - a.UdbytteEjSkat25;
        const bool listed = s.BorsNot != 0;
        const bool over5 = a.EjerskabOver5Pct != 0;
        double v = 0;
        switch (kind) {
        case 0:
            v = ki;
            break;
        case 1:
            v = ai;
            break;
        case 3:
            v = e;
            break;
        case 4:
            v = a.UdbytteAI25;
            break;
        case 5:
            v = a.UdbytteKI25;
            break;
        case 6:
            v = a.UdbytteEjSkat25;
            break;
        case 7:
            v = (a.UdbytteAI > 0 && !listed && a.UdbytteSkat == 0) ? ai : 0;
            break;
        case 8:
            v = (a.UdbytteAI > 0 && listed && a.UdbytteSkat == 0) ? ai : 0;
            break;
        case 17:
            v = a.UdbytteSkat > 0 ? ki : 0;
            break;
        case 18:
            v = a.UdbytteSkat == 0 ? ki : 0;
            break;
        case 19:
            v = (ai > 0 && a.UdbytteSkat > 0 && listed && over5) ? ai : 0;
            break;
        case 20:
            v = (ai > 0 && a.UdbytteSkat > 0 && listed && !over5) ? ai : 0;
            break;
        case 21:
            v = (ai > 0 && a.UdbytteSkat > 0 && !listed && over5) ? ai : 0;
            break;
        case 22:
            v = (ai > 0 && a.UdbytteSkat > 0 && !listed && !over5) ? ai : 0;
            break;
        default:
            break;
        }
        return truncWhole(v) * a.ValKursUdb * 0.01;
    }
    return 0;
}

int aarligRaekkeAktieBack(const TAktieRec& s, int year, int p) {
    for (int i = static_cast<int>(s.Aarl.size()) - 1; i >= 0; --i)
        if (s.Aarl[i].Ejer == p && s.Aarl[i].Aar == year)
            return i;
    return -1;
}

// Year-end price of a person's own yearly row of the year (by person and year,
// never by position in the table that holds both spouses' rows).
double yearEndPrice(const TAktieRec& s, int year, int p) {
    for (const auto& a : s.Aarl)
        if (a.Ejer == p && a.Aar == year)
            return a.Kurs;
    return 0;
}

double holdingUnits(const TAktieRec& s, int p, const char* date) {
    const int d = dayNo(date);
    double h = 0;
    for (int i = 0; i < s.NBev && i < static_cast<int>(s.Bev.size()); ++i)
        if (s.Bev[i].Person == p && s.Bev[i].DagNr <= d)
            h += s.Bev[i].AntStyk;
    return h;
}

} // namespace kalkyle
