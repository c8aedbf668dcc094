// Bond session benchmark: hand-in of 1,000 bonds with 100 movements each, the
// yearly statements, the bond gains and the read-back of statements and sales
// lines, beside a floor that copies and sorts the same records and makes the
// same statements' interest and the same sales lines with plain loops.
#include "kalkyle_bench_support.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kalkyle_bench::plainOere;
using kalkyle_bench::setText;
using kalkyle_bench::yearOfDate;

constexpr int kBonds = 1000;
constexpr int kMovements = 100;

struct BondData {
    TDekObligationRec rec;
    std::vector<TDekBevagelseOblRec> moves;
};

// Each bond: both persons buy 1,000 and sell 500 by turns over 2007..2016, so the
// holdings never go below zero; dates run through the years.
const std::vector<BondData>& data() {
    static const std::vector<BondData> bonds = [] {
        std::vector<BondData> out(kBonds);
        for (int b = 0; b < kBonds; ++b) {
            BondData& d = out[static_cast<size_t>(b)];
            std::memset(&d.rec, 0, sizeof d.rec);
            char isin[16];
            std::snprintf(isin, sizeof isin, "DK%010d", b);
            setText(d.rec.FondsKode, sizeof d.rec.FondsKode, isin);
            setText(d.rec.Navn, sizeof d.rec.Navn, isin);
            d.rec.RenteSats = 2 + b % 5;
            d.rec.Tilskriv = 1 + b % 3;
            setText(d.rec.Termin, sizeof d.rec.Termin, "01042000");
            d.rec.NBev = kMovements;
            d.rec.Noteret = 1;
            d.rec.IndbTilSkatP1 = d.rec.IndbTilSkatP2 = 1;
            d.rec.IndkAar = 2016;
            d.rec.BeregningsPrincipP2 = static_cast<int16_t>(b % 4 == 0 ? 1 : 0);
            for (int i = 0; i < kMovements; ++i) {
                TDekBevagelseOblRec m;
                std::memset(&m, 0, sizeof m);
                setText(m.Valuta, sizeof m.Valuta, "DKK");
                m.ValKurs = 100;
                m.Person = i % 2;
                const int step = i / 2;
                m.NomBelob = step % 2 == 0 ? 1000 : -500;
                m.Kurs = 95 + (b * 7 + i * 3) % 11;
                m.Indeks = 100;
                m.TransOmk = 5;
                const int year = 2007 + step * 10 / (kMovements / 2);
                const int month = 1 + step % 12;
                char dato[16];
                std::snprintf(dato, sizeof dato, "%02d%02d%04d", 1 + (b + i) % 28, month, year);
                setText(m.Dato, sizeof m.Dato, dato);
                setText(m.ValoerDato, sizeof m.ValoerDato, dato);
                d.moves.push_back(m);
            }
        }
        return out;
    }();
    return bonds;
}

// The library's session over all bonds: hand-in, yearly statements and gains.
void librarySession(const std::vector<BondData>& bonds) {
    Kalkyle_CreateGlobals(2);
    Kalkyle_PrepareOverFoersel_TObligation(kBonds, 1, "01012016", "31122016", 2);
    for (int b = 0; b < kBonds; ++b) {
        const BondData& d = bonds[static_cast<size_t>(b)];
        Kalkyle_OverFoer_TObligationRec(b, &d.rec);
        for (int i = 0; i < kMovements; ++i)
            Kalkyle_OverFoer_TBevagelseObligationRec(i, b, &d.moves[static_cast<size_t>(i)]);
    }
    Kalkyle_BeregnAarlObligation();
    Kalkyle_BeregnAvanceObligation(2007, 2016);
}

void BM_KalkyleBondSession(benchmark::State& state) {
    const auto& bonds = data();
    double checksum = 0;
    long lines = 0, statements = 0;
    for (auto _ : state) {
        lines = 0;
        statements = 0;
        librarySession(bonds);
        double gains = 0, interest = 0;
        for (int b = 0; b < kBonds; ++b) {
            const int n = Kalkyle_Count_AarligOplObligation(b);
            statements += n;
            for (int i = 0; i < n; ++i) {
                TDekAarligOplOblRec r;
                Kalkyle_Modtag_TAarligOplObligationRec(&r, b, i);
                interest += r.Rente;
            }
            for (int p = 0; p < 2; ++p)
                gains +=
                    kalkyle_bench::readSalesLines(bonds[static_cast<size_t>(b)].rec.FondsKode, p, 1, lines);
        }
        checksum += gains + interest;
        state.counters["gain_sum"] = gains;
        state.counters["interest_sum"] = interest;
        Kalkyle_FreeGlobals(2);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["sales_lines"] = static_cast<double>(lines);
    state.counters["statements"] = static_cast<double>(statements);
    state.SetItemsProcessed(state.iterations() * kBonds * kMovements);
}
BENCHMARK(BM_KalkyleBondSession)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

// ------------------------------------------------------------------ the floor

using Move = TDekBevagelseOblRec;

using kalkyle_bench::PlainPasses;
using kalkyle_bench::PlainSale;

int twoDigits(const char* s) {
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// Days since 1 March of year 0 (proleptic Gregorian): only differences count.
int dayNumber(int d, int m, int y) {
    if (m <= 2) {
        --y;
        m += 12;
    }
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d - 1;
}

int dayNumber(const char* dato) {
    return dayNumber(twoDigits(dato), twoDigits(dato + 2), yearOfDate(dato));
}

int daysInYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 366 : 365;
}

// A movement's price per 100 nominal with its costs: the purchase's cost price
// or the sale's net price.
double pricePer100(const Move& m) {
    return (m.NomBelob * m.Kurs / 100 * m.Indeks / 100 * m.ValKurs / 100 + m.TransOmk) / m.NomBelob * 100;
}

// The interest of the person's yearly statements, from the year of the
// person's first movement to the income year: the coupons of the periods that
// end in the year (each movement's coupon rounded to øre on its own, earned by
// every movement with a value date before the period's payment date) and the
// accrued interest of the year's movements, in kroner at the statements' rate
// of 100. The income year is the calendar year and the term day is the 1st.
void plainInterest(const TDekObligationRec& rec, const std::vector<Move>& moves, int person, PlainPasses& w) {
    // The person's movements, their value dates read once.
    w.dated.clear();
    int first = 0;
    for (const Move& m : moves) {
        if (m.Person != person)
            continue;
        const int year = yearOfDate(m.ValoerDato);
        w.dated.push_back({dayNumber(m.ValoerDato), year, m.NomBelob, m.HandelsRt});
        if (first == 0 || year < first)
            first = year;
    }
    if (first == 0)
        return;
    const int interval = rec.Tilskriv == 2 ? 6 : (rec.Tilskriv == 3 ? 3 : 12);
    const int termDay = twoDigits(rec.Termin);
    // The last payment of a year: the term month moved on by whole intervals
    // while it stays in the year, December included.
    int lastMonth = twoDigits(rec.Termin + 2);
    while (interval < 12 && lastMonth + interval <= 12)
        lastMonth += interval;
    for (int year = first; year <= rec.IndkAar; ++year) {
        double held = 0, accrued = 0;
        for (const kalkyle_bench::PlainDated& m : w.dated) {
            if (m.year == year)
                accrued += m.accrued;
            if (m.year <= year)
                held += m.quantity;
        }
        double coupons = 0;
        if (held > 0 || accrued > 0) {
            // The periods run back one year from the year's last payment.
            int fromMonth = lastMonth, fromYear = year - 1;
            for (int k = 0; k < 12 / interval; ++k) {
                const int toMonth = (fromMonth - 1 + interval) % 12 + 1;
                const int toYear = fromYear + (fromMonth - 1 + interval) / 12;
                const int from = dayNumber(termDay, fromMonth, fromYear),
                          to = dayNumber(termDay, toMonth, toYear);
                const int daysFrom = daysInYear(fromYear), daysTo = daysInYear(toYear);
                double fraction = 0;
                if (daysFrom == daysTo)
                    fraction = static_cast<double>(to - from) / daysFrom;
                else
                    fraction = static_cast<double>(to - dayNumber(1, 1, toYear)) / daysTo +
                               static_cast<double>(dayNumber(1, 1, fromYear + 1) - from) / daysFrom;
                for (const kalkyle_bench::PlainDated& m : w.dated)
                    if (m.day < to)
                        coupons += plainOere(m.quantity * rec.RenteSats * 0.01 * fraction);
                fromMonth = toMonth;
                fromYear = toYear;
            }
        }
        w.statements.push_back({year, (coupons + accrued) * 0.01 * 100});
    }
}

// Realisation: each sale takes the person's oldest open parcels first (first
// in, first out) and makes its total line (the parcels' costs summed and
// rounded, the proceeds at the sale's net price) and one line per parcel (the
// cost rounded to øre, the proceeds not).
void plainRealisation(const std::vector<Move>& moves, int person, PlainPasses& w) {
    w.parcels.clear();
    std::size_t head = 0;
    for (const Move& m : moves) {
        if (m.Person != person)
            continue;
        if (m.NomBelob > 0) {
            w.parcels.push_back({m.NomBelob, pricePer100(m)});
            continue;
        }
        const double price = pricePer100(m);
        w.saleLines.clear();
        double rest = -m.NomBelob, costs = 0;
        for (std::size_t k = head; k < w.parcels.size() && rest > 0; ++k) {
            kalkyle_bench::PlainParcel& p = w.parcels[k];
            const double q = std::min(p.rest, rest);
            PlainSale l;
            l.quantity = q;
            l.cost = plainOere(p.price * 0.01 * q);
            l.proceeds = q * price * 0.01;
            l.gain = l.proceeds - l.cost;
            w.saleLines.push_back(l);
            costs += l.cost;
            p.rest -= q;
            rest -= q;
            if (p.rest == 0)
                head = k + 1;
        }
        PlainSale total;
        total.quantity = -m.NomBelob;
        total.cost = plainOere(costs);
        total.proceeds = 0.01 * total.quantity * price;
        total.gain = total.proceeds - total.cost;
        w.sales.push_back(total);
        w.sales.insert(w.sales.end(), w.saleLines.begin(), w.saleLines.end());
    }
}

// The lines of one sale or year-end valuation under the mark-to-market
// principle: a line per parcel taken (proceeds and cost each rounded to øre)
// after the total line that sums them. A valuation takes every parcel held at
// the year-end price and carries it on at that price.
void markToMarketStep(double nominal, double price, PlainPasses& w) {
    w.saleLines.clear();
    PlainSale total;
    double rest = nominal;
    std::size_t k = 0;
    while (k < w.parcels.size() && (nominal == 0 || rest > 0)) {
        kalkyle_bench::PlainParcel& p = w.parcels[k];
        const double q = nominal == 0 ? p.rest : std::min(p.rest, rest);
        PlainSale l;
        l.quantity = q;
        l.proceeds = plainOere(price * 0.01 * q);
        l.cost = plainOere(p.price * 0.01 * q);
        l.gain = l.proceeds - l.cost;
        w.saleLines.push_back(l);
        total.quantity += l.quantity;
        total.proceeds += l.proceeds;
        total.cost += l.cost;
        total.gain += l.gain;
        if (nominal == 0) {
            p.price = price;
        } else {
            rest -= q;
            p.rest -= q;
        }
        if (p.rest == 0)
            w.parcels.erase(w.parcels.begin() + static_cast<std::ptrdiff_t>(k));
        else
            ++k;
    }
    w.sales.push_back(total);
    w.sales.insert(w.sales.end(), w.saleLines.begin(), w.saleLines.end());
}

// Mark-to-market: the person's movements in date order and a valuation at each
// year's end (31 December, price 100: the statements' price and rate) from the
// year of the bond's first movement to the income year; purchases open parcels,
// sales and valuations with parcels held make lines.
void plainMarkToMarket(const TDekObligationRec& rec, const std::vector<Move>& moves, int person,
                       PlainPasses& w) {
    if (moves.empty())
        return;
    w.parcels.clear();
    std::size_t i = 0;
    for (int year = yearOfDate(moves.front().Dato); year <= rec.IndkAar; ++year) {
        for (; i < moves.size() && yearOfDate(moves[i].Dato) <= year; ++i) {
            const Move& m = moves[i];
            if (m.Person != person)
                continue;
            if (m.NomBelob > 0)
                w.parcels.push_back({m.NomBelob, pricePer100(m)});
            else if (!w.parcels.empty())
                markToMarketStep(-m.NomBelob, pricePer100(m), w);
        }
        if (!w.parcels.empty())
            markToMarketStep(0, 100, w);
    }
}

// A person's statements and sales lines of one bond, its movements in date order.
void plainPerson(const TDekObligationRec& rec, const std::vector<Move>& moves, int person, PlainPasses& w) {
    plainInterest(rec, moves, person, w);
    if ((person == 0 ? rec.BeregningsPrincipP1 : rec.BeregningsPrincipP2) == 0)
        plainRealisation(moves, person, w);
    else
        plainMarkToMarket(rec, moves, person, w);
}

std::string describe(const PlainSale& l) {
    char s[160];
    std::snprintf(s, sizeof s, "%.17g %.17g %.17g %.17g", l.quantity, l.proceeds, l.cost, l.gain);
    return s;
}

// The floor's statements and lines against the library's, bond by bond, every
// figure to the last bit: empty when they are the same, else the first difference.
std::string differenceFromLibrary() {
    const auto& bonds = data();
    librarySession(bonds);
    std::string difference;
    PlainPasses w;
    for (int b = 0; b < kBonds && difference.empty(); ++b) {
        std::vector<Move> moves = bonds[static_cast<size_t>(b)].moves;
        kalkyle_bench::sortByDate(moves, [](const Move& m) { return m.Dato; });
        const TDekObligationRec& rec = bonds[static_cast<size_t>(b)].rec;
        for (int p = 0; p < 2 && difference.empty(); ++p) {
            const std::string where = "bond " + std::to_string(b) + " person " + std::to_string(p);
            w.sales.clear();
            w.statements.clear();
            plainPerson(rec, moves, p, w);
            // Statements: each of the person's with the floor's of its year.
            std::size_t statements = 0;
            const int n = Kalkyle_Count_AarligOplObligation(b);
            for (int i = 0; i < n && difference.empty(); ++i) {
                TDekAarligOplOblRec r;
                Kalkyle_Modtag_TAarligOplObligationRec(&r, b, i);
                if (r.Person != p)
                    continue;
                ++statements;
                const kalkyle_bench::PlainStatement* own = nullptr;
                for (const auto& st : w.statements)
                    if (st.year == r.Aar)
                        own = &st;
                if (own == nullptr || own->interest != r.Rente)
                    difference = where + " year " + std::to_string(r.Aar) + ": interest " +
                                 std::to_string(r.Rente) + ", the floor " +
                                 (own == nullptr ? "none" : std::to_string(own->interest));
            }
            if (difference.empty() && statements != w.statements.size())
                difference = where + ": " + std::to_string(statements) + " statements, the floor " +
                             std::to_string(w.statements.size());
            // Sales lines in the library's order.
            TDekCountSalgsLinier q;
            std::memset(&q, 0, sizeof q);
            q.Person = p;
            q.SalgType = 1;
            std::memcpy(q.ISINKode, rec.FondsKode, sizeof q.ISINKode);
            const int lines = Kalkyle_Count_SalgsLinier(&q);
            if (difference.empty() && static_cast<std::size_t>(lines) != w.sales.size())
                difference = where + ": " + std::to_string(lines) + " sales lines, the floor " +
                             std::to_string(w.sales.size());
            TDekModtagSalgsLinier m;
            std::memset(&m, 0, sizeof m);
            m.Person = p;
            m.SalgType = 1;
            std::memcpy(m.ISINKode, q.ISINKode, sizeof m.ISINKode);
            for (int l = 0; l < lines && difference.empty(); ++l) {
                m.LinieNr = l;
                TDekSalgLinie line;
                Kalkyle_Modtag_SalgsLinier(&line, &m);
                const PlainSale lib{0, line.NomSalg, line.SalgsSum, line.AnskfSum, line.Avance};
                const PlainSale& own = w.sales[static_cast<std::size_t>(l)];
                if (lib.quantity != own.quantity || lib.proceeds != own.proceeds || lib.cost != own.cost ||
                    lib.gain != own.gain)
                    difference = where + " line " + std::to_string(l) + ": " + describe(lib) +
                                 ", the floor " + describe(own);
            }
        }
    }
    Kalkyle_FreeGlobals(2);
    return difference;
}

// Floor: copy every record once, sort each bond's movements by date, and for
// both persons make the yearly statements' interest and the sales lines as
// the library makes them for these bonds (realisation first in, first out,
// or mark-to-market with year-end valuations). Before timing, every line and
// statement is checked against the library's, to the last bit.
void BM_KalkyleBondFloor(benchmark::State& state) {
    static const std::string difference = differenceFromLibrary();
    if (!difference.empty()) {
        state.SkipWithError(("the floor differs from the library: " + difference).c_str());
        for (auto _ : state) {
        }
        return;
    }
    kalkyle_bench::copyFloor(
        state, data(),
        [](std::vector<Move>& v) { kalkyle_bench::sortByDate(v, [](const Move& m) { return m.Dato; }); },
        [](const TDekObligationRec& rec, const std::vector<Move>& moves, PlainPasses& w) {
            for (int p = 0; p < 2; ++p)
                plainPerson(rec, moves, p, w);
        });
    state.SetItemsProcessed(state.iterations() * kBonds * kMovements);
}
BENCHMARK(BM_KalkyleBondFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kursvang::bench::kMinSeconds)
    ->UseRealTime();

} // namespace
