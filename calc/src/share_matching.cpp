// Realisation of one share and one person: every sale of the working list is
// matched first in, first out within its kind of share against the open parcels,
// at their own price or at the average price of a pool, with the entry prices of
// the value limit, the company rules around 2009 and 2010, and the reduction for
// principal shareholders; every parcel's gain is posted.
#include "share_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace kalkyle {

int parcelKind(int t) {
    switch (t) {
    case 1:
        return 1;
    case 2:
    case 6:
        return 2;
    case 3:
    case 5:
        return 3;
    default:
        return 0;
    }
}

bool isShareType(int t) {
    return t == 1 || t == 2 || t == 3 || t == 5 || t == 6;
}

// The day number of a date text of a working row: the row's own when the text
// is its date, which the row keeps read.
int dayOfRowDate(const TBevagelseAktieRec& row, const char* date) {
    return std::memcmp(date, row.Dato, 9) == 0 ? row.DagNr : dayNo(date);
}

int incomeType(const TAktieRec& s, const TBevagelseAktieRec& parcel, int yearsHeld, const char* acquired,
               const char* saleDate, int exceeded3, int exceeded2005, int p) {
    return incomeType(s, parcel, yearsHeld, acquired, dayNo(saleDate), exceeded3, exceeded2005, p);
}

int incomeType(const TAktieRec& s, const TBevagelseAktieRec& parcel, int yearsHeld, const char* acquired,
               int saleDay, int exceeded3, int exceeded2005, int p) {
    int type = parcel.AktType;
    if (isShareType(parcel.AktType)) {
        const bool listed = s.BorsNot != 0;
        const bool until2005 = saleDay <= fixedDay<31, 12, 2005>();
        if (s.Beregningsprincip.Naering(p))
            type = 4;
        else if (yearsHeld < 3)
            type = until2005 ? 2 : (listed ? 0 : 1);
        else if (!listed)
            type = 1;
        else if (until2005)
            type = exceeded3 ? 0 : 10;
        else
            type = (dayOfRowDate(parcel, acquired) >= fixedDay<1, 1, 2006>() || exceeded2005) ? 0 : 10;
    }
    if (s.BorsNot == 0 && s.OvKurs > 0)
        type = 8;
    return type;
}

// Whether a parcel may join the average pool of a sale; sets its pool flag.
bool poolTest(TBevagelseAktieRec& h, const TAktieRec& s, const char* saleDate, int beskatning,
              int exceeded2005) {
    return poolTest(h, s, saleDate, dayNo(saleDate), beskatning, exceeded2005);
}

bool poolTest(TBevagelseAktieRec& h, const TAktieRec& s, const char* saleDate, int sale, int beskatning,
              int exceeded2005) {
    h.GnsPulje = 0;
    if (h.RestNom <= 0 || s.Beregningsprincip.LagerPaaDato(h.Person, h.Dato))
        return false;
    bool admit = true;
    if (!s.Beregningsprincip.Naering(h.Person)) {
        const int d2005 = fixedDay<31, 12, 2005>();
        const bool rights = h.AktType == 2 || h.AktType == 6;
        const int owned = dayOfRowDate(h, h.EjerDato);
        // The years held are counted only where they decide: most parcels are
        // admitted or refused on their dates alone.
        auto held3 = [&] { return wholeYears(h.EjerDato, saleDate) >= 3; };
        if (beskatning == 2) {
            if (s.BorsNot == 1 && sale > d2005 && rights)
                admit = false;
            if (s.Extra.Overkurs != 0 && owned <= fixedDay<18, 11, 1990>())
                admit = false;
        } else if (s.BorsNot == 1) {
            // Refused: rights sold after 2005; a parcel owned by the end of 2005
            // when the 2005 holding kept within the limit, whatever its years;
            // a parcel held less than three years at a sale up to 2005.
            if (sale > d2005 && rights)
                admit = false;
            else if (!exceeded2005 && owned <= d2005)
                admit = false;
            else if (sale <= d2005 && !held3())
                admit = false;
        } else if (sale <= fixedDay<17, 11, 1993>() && !held3()) {
            admit = false;
        }
    }
    if (admit)
        h.GnsPulje = 1;
    return admit;
}

double holdingInList(const std::vector<TBevagelseAktieRec>& w, int n, int p, const char* date) {
    const int d = dayNo(date);
    double h = 0;
    for (int i = 0; i < n; ++i)
        if (w[i].Person == p && w[i].DagNr <= d)
            h += w[i].NomVaerdi;
    return h;
}

namespace {

// The rows of the working list that the walks of a sale can still meet, in list
// order. While the sales are matched a parcel's RestNom only falls and a row
// with nothing left never rejoins the pool, so a row that leaves these lists
// never comes back: walking them instead of the whole list visits the rows that
// count in the same order and adds the same amounts.
//
// They also keep the pool's price once instead of in every row: a sale whose
// pool has a price gives it to every open pooled parcel before the sale, and
// until something else sets a price those rows are exactly the ones before
// that sale that are pooled and still open. A row's price is written when
// something other than the pool's walk reads it (matching, entry prices, the
// hand-off at the end).
//
// The pool's walk reads three fields of a row, from a short copy of them kept
// in a compact array beside the list (the rows themselves are long): one entry
// for each row that was open or pooled when the share's walk began, in list
// order, so that the walk reads the array from one place to another. Every
// write of those fields while the sales are matched writes the entry too.
struct PoolFields {
    double rest = 0;    // RestNom
    double price = 0;   // KursGns
    int row = 0;        // the row in the working list
    int16_t inPool = 0; // GnsPulje
};

struct LiveRows {
    std::vector<int> open; // RestNom > 0: holdings, matching and entry prices
    // The pool's entries, and each row's entry in them (-1: none). The walk
    // drops the entries it finds emptied at the front: it starts at poolFrom.
    std::vector<PoolFields> pool;
    std::vector<int> slot;
    int poolFrom = 0;
    int poolEnd = 0;      // the entries of rows before the last walk's sale
    double poolPrice = 0; // KursOmk and KursGns of the rows that carry it
    int pricedBefore = 0; // the place of the sale that priced the pool; 0: no price kept
    int pricedEnd = 0;    // the entries of rows before pricedBefore

    void build(const std::vector<TBevagelseAktieRec>& w, int n) {
        open.clear();
        pool.clear();
        slot.assign(static_cast<std::size_t>(n), -1);
        poolFrom = poolEnd = 0;
        pricedBefore = pricedEnd = 0;
        for (int j = 0; j < n; ++j) {
            const auto& r = w[static_cast<std::size_t>(j)];
            if (r.RestNom > 0)
                open.push_back(j);
            if (r.RestNom > 0 || r.GnsPulje != 0) {
                slot[static_cast<std::size_t>(j)] = static_cast<int>(pool.size());
                pool.push_back({r.RestNom, r.KursGns, j, r.GnsPulje});
            }
        }
    }
    // Takes the pool's fields of every entry afresh, after the rows' prices were set.
    void copyFields(const std::vector<TBevagelseAktieRec>& w) {
        for (PoolFields& f : pool) {
            const auto& r = w[static_cast<std::size_t>(f.row)];
            f.rest = r.RestNom;
            f.price = r.KursGns;
            f.inPool = r.GnsPulje;
        }
    }
    // Row i's RestNom was written (only an open row's is: it has an entry).
    void setRest(int i, double rest) {
        pool[static_cast<std::size_t>(slot[static_cast<std::size_t>(i)])].rest = rest;
    }
    void setPrice(TBevagelseAktieRec& r, int i, double price) {
        r.KursOmk = r.KursGns = price;
        if (const int k = slot[static_cast<std::size_t>(i)]; k >= 0)
            pool[static_cast<std::size_t>(k)].price = price;
    }
    // Whether row i carries the kept price rather than its own.
    bool carriesPoolPrice(const TBevagelseAktieRec& r, int i) const {
        return i < pricedBefore && r.GnsPulje != 0 && r.RestNom > 0;
    }
    // Writes the kept price into row i where it carries it.
    void settle(TBevagelseAktieRec& r, int i) {
        if (carriesPoolPrice(r, i))
            setPrice(r, i, poolPrice);
    }
    // Writes the kept price into every row that carries it; none carries it after.
    void settleAll(std::vector<TBevagelseAktieRec>& w) {
        if (pricedBefore > 0)
            for (int k = poolFrom; k < pricedEnd; ++k) {
                const int i = pool[static_cast<std::size_t>(k)].row;
                settle(w[static_cast<std::size_t>(i)], i);
            }
        pricedBefore = pricedEnd = 0;
    }
};

// The lines of the sale being matched: line 0 and the parcel lines, built in
// place at the end of the sales record's list of lines. They stay there as the
// sale's date when the sale counts and are taken off again when it does not.
struct SaleLines {
    std::vector<TSalgLinie>& all;
    std::size_t start;

    TSalgLinie& operator[](std::size_t n) { return all[start + n]; }
    std::size_t size() const { return all.size() - start; }
    // A new line at the end, all zero.
    TSalgLinie& add() { return all.emplace_back(); }
    std::span<const TSalgLinie> span() const { return {all.data() + start, all.size() - start}; }
};

struct SaleContext {
    TAktieRec& s;
    int sIdx;
    int p;
    int civ;
    int beskatning;
    int exceeded2005;
    std::vector<TBevagelseAktieRec>& w;
    int o; // index of the sale in the working list
    ShareInfo& info;
    double kurs1993;
    double aabnKurs;
    LiveRows& live;
    // The first row of a principal shareholder's purchase before 19-05-1993;
    // no sale before it needs the principal-shareholder walk.
    int firstOldPrincipal;
    // The principal-shareholder test's walk over the parcels before the sale,
    // read once per sale: the walk reads no field that the sale's matching
    // changes (see principalTest).
    bool principalRead = false;
    int principalLast = -1;
    bool principalHeld = false;
    // Where the gains of the sale's parcels are posted, read once per sale: the
    // posting places' own answer, which holds until they are asked again.
    const PostingDay* postDay = nullptr;
};

bool isOldNonPrincipal(const TBevagelseAktieRec& h, const char* saleDate) {
    static const int d1993 = fixedDay<19, 5, 1993>();
    return h.AktHoved == 2 && isShareType(h.AktType) && h.DagNr < d1993 &&
           wholeYears(h.EjerDato, saleDate) > 2;
}

// Principal-shareholder test of parcel i: the last principal shareholder's
// purchase before 19-05-1993 lies at or after i and its holding was never sold off.
// It reads AktHoved, NomVaerdi and Dato of the rows before the sale, which
// nothing changes while a sale is matched (the matching changes RestNom, the
// entry prices KursOmk and Kurs1993Sat), so the walk is made once per sale.
bool principalTest(SaleContext& c, int i) {
    if (!c.principalRead) {
        int last = -1;
        for (int k = c.firstOldPrincipal; k < c.o; ++k) {
            const auto& r = c.w[k];
            if (r.AktHoved == 1 && r.NomVaerdi > 0 && r.DagNr < fixedDay<19, 5, 1993>())
                last = k;
        }
        double sum = 0;
        if (last >= 0) {
            for (int k = 0; k <= last; ++k)
                sum += c.w[k].NomVaerdi;
            for (int k = last + 1; k < c.o; ++k)
                if (c.w[k].NomVaerdi < 0)
                    sum += c.w[k].NomVaerdi;
        }
        c.principalLast = last;
        c.principalHeld = sum > 0;
        c.principalRead = true;
    }
    if (c.principalLast < 0 || c.principalLast < i)
        return false;
    return c.principalHeld;
}

int limitRowOf(const TAktieRec& s, int group) {
    const auto& rows = shares().Graenser[group];
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (std::strcmp(rows[r].AktFond, s.AktFond) == 0)
            return static_cast<int>(r);
    return -1;
}

// The date from which a holding above the limit makes the market value the
// entry price: the start of the last run of exceeded limit dates.
void findEntryDate(SaleContext& c, int group, int spouse, int faktisk) {
    auto& info = c.info;
    info.entryDate = d19051993();
    info.entryDay = fixedDay<19, 5, 1993>();
    const auto& dates = info.limitDates;
    if (dates.empty())
        return;
    // No limit date exceeds its limit: the entry date stays 19-05-1993. (The
    // percent prices the walk would write are read only at an exceeded date.)
    if (info.limitsQuiet && info.limitValues.size() == dates.size())
        return;
    Dato D = d19051993(), L = d19051993();
    std::size_t start = 0;
    bool e1993 = false;
    static const int d1993 = fixedDay<19, 5, 1993>();
    static const int d2006 = fixedDay<1, 1, 2006>();
    const int saleDay = c.w[c.o].DagNr;
    // The values of the limit dates, worked out once per person where they were
    // listed (the group is the one they were worked out for).
    const bool kendt = info.limitValues.size() == dates.size();
    auto dayOfDate = [&](std::size_t k) { return kendt ? info.limitValues[k].day : dayNo(dates[k]); };
    int dayD = d1993;
    if ((kendt ? info.limitValues[0].day : dayNo(dates[0])) == d1993) {
        const double v0 = kendt ? info.limitValues[0].value : valueAtDate(dates[0].c_str(), group, nullptr);
        e1993 = exceedsLimit(1993, v0, c.civ, spouse) != 0;
        start = 1;
    }
    // Whether the 2005 holding exceeded the limit, asked only once a limit date
    // is found exceeded (the answer changes nothing before).
    int secondKnown = -1;
    auto second = [&] {
        if (secondKnown < 0)
            secondKnown = saleDay >= d2006 && !faktisk &&
                                  exceedsLimit(2005,
                                               kendt ? info.limit2005.value
                                                     : valueAtDate(d31122005().c_str(), group, nullptr),
                                               c.civ, spouse)
                              ? 1
                              : 0;
        return secondKnown == 1;
    };
    bool first1 = true, first2 = true;
    for (std::size_t k = start; k < dates.size(); ++k) {
        const Dato& d = dates[k];
        if ((kendt ? info.limitValues[k].day : dayNo(d)) > saleDay)
            break;
        const double v =
            kendt ? info.limitValues[k].apply(info.scratch) : valueAtDate(d.c_str(), group, &info.scratch);
        if (!exceedsLimit(kendt ? info.limitValues[k].incomeYear : incomeYear(d.c_str()), v, c.civ, spouse))
            continue;
        for (bool* first : {&first1, second() ? &first2 : nullptr}) {
            if (!first)
                continue;
            if (*first || wholeYears(L.c_str(), d.c_str()) > 2) {
                D = d;
                dayD = dayOfDate(k);
                info.entryPrices = info.scratch;
            }
            *first = false;
        }
        L = d;
    }
    const int dayF = (e1993 && dates.size() > 1) ? dayOfDate(1) : d1993;
    if (dayD != dayF && dayD > d1993) {
        info.entryDate = D;
        info.entryDay = dayD;
    }
}

int threeYearTest(const SaleContext& c, int group, int spouse) {
    const auto& dates = c.info.limitDates;
    if (dates.empty())
        return 0;
    if (c.info.limitsQuiet && c.info.limitValues.size() == dates.size())
        return 0;
    const char* sale = c.w[c.o].Dato;
    int dLo = 0, dHi = 0;
    const auto& g = general();
    if (g.SlutDato.s[0] == '3' && g.SlutDato.s[1] == '1' && g.SlutDato.s[2] == '1' &&
        g.SlutDato.s[3] == '2') {
        const int y = yearOf(sale);
        dLo = dayOfParts(31, 12, y - 3);
        dHi = dayOfParts(1, 1, y + 1);
    } else {
        const int y = incomeYear(sale);
        dLo = endDayOf(y - 3);
        dHi = startDayOf(y + 1);
    }
    const bool kendt = c.info.limitValues.size() == dates.size();
    for (std::size_t k = 0; k < dates.size(); ++k) {
        const Dato& d = dates[k];
        const int n = kendt ? c.info.limitValues[k].day : dayNo(d);
        if (!(dLo < n && n < dHi))
            continue;
        const double v =
            truncWhole(kendt ? c.info.limitValues[k].value : valueAtDate(d.c_str(), group, nullptr));
        if (exceedsLimit(kendt ? c.info.limitValues[k].incomeYear : incomeYear(d.c_str()), v, c.civ, spouse))
            return 1;
    }
    return 0;
}

// The price offered to open parcel j before the sale (0 when none).
double entryPrice(SaleContext& c, int j, int group) {
    auto& h = c.w[j];
    const char* sale = c.w[c.o].Dato;
    const auto& info = c.info;
    const bool listed = c.s.BorsNot == 1;
    const bool entrySet = info.entryDay != fixedDay<19, 5, 1993>();
    if (listed && entrySet && wholeYears(h.Dato, info.entryDate.c_str()) > 2 &&
        dayNo(sale) >= info.entryDay) {
        const int row = limitRowOf(c.s, group);
        const double price = (row >= 0 && row < static_cast<int>(info.entryPrices.size()))
                                 ? info.entryPrices[static_cast<std::size_t>(row)]
                                 : 0.0;
        if (!c.s.Beregningsprincip.Naering(c.p))
            for (auto& k : c.w)
                if (wholeYears(k.Dato, info.entryDate.c_str()) > 2)
                    k.KursOmk = price;
        return 0;
    }
    double result = 0;
    if (c.beskatning == 1 && !listed && c.s.OvKurs <= 0 && wholeYears(h.EjerDato, sale) >= 3 &&
        dayNo(sale) > fixedDay<19, 5, 1993>() && c.aabnKurs > h.KursOmk)
        result = c.aabnKurs;
    if (c.beskatning == 1 && isOldNonPrincipal(h, sale) && !principalTest(c, j)) {
        if (c.s.Extra.MedarbAkt == 0) {
            double num = 0, den = 0;
            for (int i = 0; i < c.o; ++i) {
                const auto& r = c.w[i];
                if (r.Person != c.p || !isOldNonPrincipal(r, sale) || principalTest(c, i))
                    continue;
                if (listed && entrySet && dayNo(sale) >= info.entryDay &&
                    wholeYears(r.Dato, info.entryDate.c_str()) > 2)
                    continue;
                num += r.NomVaerdi * r.Kurs * 0.01 + r.AktOmk;
                den += r.NomVaerdi;
            }
            const double avg = den != 0 ? num / den * 100 : 0.0;
            if (c.kurs1993 > avg || c.info.applied1993) {
                c.info.applied1993 = true;
                for (int i = j; i < c.o; ++i) {
                    auto& r = c.w[i];
                    if (isOldNonPrincipal(r, sale) && !r.Kurs1993Sat) {
                        r.KursOmk = c.kurs1993;
                        r.Kurs1993Sat = 1;
                    }
                }
                return c.kurs1993;
            }
        }
        if (c.s.Extra.BandlagtAkt == 1 && c.s.Extra.BandlagtKurs > h.KursOmk)
            return c.s.Extra.BandlagtKurs;
    }
    return result;
}

// Average price of the pool of parcels before the sale; sets it on the pooled
// open parcels and returns it.
double averagePrice(SaleContext& c, int faktisk) {
    const auto& sale = c.w[c.o];
    double N = 0, A = 0, B = 0;
    LiveRows& live = c.live;
    // Read once: the walk writes rows and pool entries, none of these.
    const int o = c.o;
    const bool person = c.beskatning == 1;
    TBevagelseAktieRec* const rows = c.w.data();
    PoolFields* const pool = live.pool.data();
    const int size = static_cast<int>(live.pool.size());
    const int pricedBefore = live.pricedBefore;
    const double poolPrice = live.poolPrice;
    // The sales come in list order: the entries before this one's grow.
    int end = live.poolEnd;
    while (end < size && pool[end].row < o)
        ++end;
    live.poolEnd = end;
    // An entry the walks no longer meet: a row outside the pool with nothing
    // left (poolTest would refuse it), or a pooled parcel sold off under the
    // person's rules, whose price no walk moves again (only a company's sale
    // does): it adds 0 times a finite price to the sums, which changes none of
    // them.
    int from = live.poolFrom;
    for (; from < end; ++from) {
        const PoolFields& f = pool[from];
        if (f.inPool == 0 ? f.rest > 0 : !(f.rest == 0 && person && std::isfinite(f.price)))
            break;
    }
    live.poolFrom = from;
    // Rows that join the pool in this walk before the place of the kept price:
    // they do not carry it, should it have to be written after all.
    static std::vector<int> joined;
    joined.clear();
    // The entries first..last in list order; with `carried` their open pooled
    // rows carry the kept price.
    auto walk = [&](int first, int last, bool carried) {
        for (int k = first; k < last; ++k) {
            PoolFields& f = pool[k];
            const double rest = f.rest;
            if (rest > 0 && f.inPool) {
                // A pooled parcel's own price is its pooled price: both sums add the same.
                const double amount = rest * (carried ? poolPrice : f.price) * 0.01;
                N += rest;
                A += amount;
                B += amount;
                continue;
            }
            if (rest > 0) {
                auto& r = rows[f.row];
                const bool admitted = poolTest(r, c.s, sale.Dato, sale.DagNr, c.beskatning, c.exceeded2005);
                f.inPool = r.GnsPulje;
                if (admitted) {
                    N += r.RestNom;
                    A += r.RestNom * r.KursOmk * 0.01;
                    B += r.NomVaerdi * r.Kurs * 0.01;
                    if (carried)
                        joined.push_back(f.row);
                }
                continue;
            }
            // Outside the pool with nothing left: poolTest would refuse it.
            if (f.inPool == 0)
                continue;
            // A pooled parcel with nothing left adds its own price: it carries
            // no kept price.
            const double amount = rest * f.price * 0.01;
            N += rest;
            A += amount;
            B += amount;
        }
    };
    const int split = pricedBefore > 0 ? std::clamp(live.pricedEnd, from, end) : from;
    walk(from, split, true);
    walk(split, end, false);
    const double avg = N > 0 ? A / N * 100 : 0.0;
    const double pure = N > 0 ? B / N * 100 : 0.0;
    double price = avg;
    if (faktisk && (pure <= sale.Kurs || avg >= pure))
        price = pure;
    // Every open parcel before the sale has an entry the walk met (an entry
    // falls behind the walk only with nothing left): with a price, exactly the
    // open pooled rows before the sale carry it from now on.
    if (price > 0) {
        live.poolPrice = price;
        live.pricedBefore = o;
        live.pricedEnd = end;
    } else if (pricedBefore > 0) {
        // No new price: the rows that carried the kept one keep it as their own.
        for (int k = from; k < end; ++k) {
            const int i = pool[k].row;
            if (live.carriesPoolPrice(rows[i], i) &&
                std::find(joined.begin(), joined.end(), i) == joined.end())
                live.setPrice(rows[i], i, poolPrice);
        }
        live.pricedBefore = live.pricedEnd = 0;
    }
    return price;
}

void statusChangePrice(SaleContext& c) {
    const auto& s = c.s;
    const char* sale = c.w[c.o].Dato;
    for (int k = static_cast<int>(s.Status.size()) - 1; k >= 0; --k) {
        const auto& sk = s.Status[static_cast<std::size_t>(k)];
        if (dayNo(sk.Dato) >= dayNo(sale))
            continue;
        if (sk.SkiftType == 1)
            for (int j = 0; j < c.o; ++j)
                if (c.w[j].DagNr <= dayNo(sk.Dato)) {
                    c.w[j].KursOmk = c.w[j].KursGns = sk.Kurs;
                    c.w[j].ValKurs = sk.Valutakurs;
                    c.w[j].SaetDato(sk.Dato);
                }
        break;
    }
}

// Reduction for principal shareholders: 1 % per whole year held (at most 25 %)
// of each old parcel's share of the gain; the gains are unposted and posted again.
void reduction(SaleContext& c, SaleLines& lines, double sp) {
    int L = 0;
    for (int n = 1; n < static_cast<int>(lines.size()); ++n)
        if (lines[n].Nedslag > 0)
            L = n;
    if (L == 0)
        return;
    // G is a difference of proceeds and acquisition sums; Gs the size of them.
    double N = 0, G = 0, Gs = 0;
    for (int n = 1; n <= L; ++n)
        if (lines[n].Nedslag > 0) {
            N += lines[n].NomSalg;
            G += lines[n].NomSalg * sp * 0.01 - lines[n].AnskfSum;
            Gs += std::fabs(lines[n].NomSalg * sp * 0.01) + std::fabs(lines[n].AnskfSum);
        }
    const char* sale = c.w[c.o].Dato;
    // The lines' gross gains and shares, in lists kept by the share info from sale to sale.
    std::vector<double>& gross = c.info.reductionGross;
    std::vector<double>& g = c.info.reductionShare;
    gross.assign(static_cast<std::size_t>(L) + 1, 0.0);
    g.assign(static_cast<std::size_t>(L) + 1, 0.0);
    for (int n = 1; n <= L; ++n) {
        auto& l = lines[n];
        gross[n] = (sp - l.Kurs) * 0.01 * l.NomSalg;
        unpostGain(c.s, l.Beskatning, gross[n], sale, c.p, l.SalgsSum + l.AnskfSum);
        g[n] = N != 0 ? truncWhole(G * l.NomSalg / N, Gs * l.NomSalg / N) : 0.0;
        const double years = l.Nedslag;
        const double acq = c.info.parcelAcq[static_cast<std::size_t>(n)];
        l.Nedslag = (dayNo(l.BevDato) < fixedDay<19, 5, 1993>() && g[n] + acq > 0)
                        ? round2((g[n] + acq) * years * 0.01)
                        : 0.0;
    }
    double others = 0;
    for (int n = 1; n < L; ++n) {
        lines[n].AnskfSum = round2(lines[n].NomSalg * sp * 0.01 - g[n]);
        others += lines[n].AnskfSum;
    }
    lines[L].AnskfSum = round2(N * sp * 0.01 - G - others);
    for (int n = 1; n <= L; ++n) {
        auto& l = lines[n];
        l.Avance = l.SalgsSum - l.AnskfSum - l.Nedslag;
        postGain(c.s, l.Beskatning, gross[n] - l.Nedslag, sale, c.p, l.SalgsSum + l.AnskfSum + l.Nedslag);
    }
}

void matchKind(SaleContext& c, SaleLines& lines, int exceeded3) {
    auto& sale = c.w[c.o];
    const double sp = lines[0].Kurs;
    // A sale of allotted bonus shares uses bonus parcels, a sale of rights rights
    // parcels, any other sale the share parcels.
    const int kind = sale.AktType == 1 ? 1 : (sale.AktType == 2 || sale.AktType == 6) ? 2 : 3;
    const bool person = c.beskatning == 1;
    // The sale's date read once for the parcels' years held.
    const DateParts saleParts = LaesDatoFelt(sale.Dato);
    double R = -sale.NomVaerdi;
    for (const int i : c.live.open) {
        if (i >= c.o || R <= 0)
            break;
        auto& h = c.w[i];
        if (parcelKind(h.AktType) != kind || h.Person != c.p || h.RestNom <= 0)
            continue;
        c.live.settle(h, i);
        const int n = ++c.info.parcels;
        const double V = h.RestNom >= R ? R : h.RestNom;
        double acq = 0;
        if (sale.AktType == 2) {
            acq = V * h.Kurs * 0.01 + h.AktOmk;
            c.info.rightsAcq += acq;
        }
        // Built in place: nothing below adds a line or reads the lines.
        TSalgLinie& l = lines.add();
        l.NomSalg = V;
        std::memcpy(l.BevDato, h.EjerDato, 9);
        std::memcpy(l.KursDato, h.Dato, 9);
        l.AnskfSum = round2(h.KursOmk * 0.01 * V);
        l.Kurs = l.AnskfSum / V * 100;
        l.Nedslag = 0;
        l.SalgsSum = V * sp * 0.01;
        l.Avance = l.SalgsSum - l.AnskfSum - l.Nedslag;
        if (person && (h.AktHoved == 1 || principalTest(c, i))) {
            const Dato end1998 = endOfYear(1998);
            int years = 0;
            if (dayNo(sale.Dato) < dayNo(end1998))
                years = HeleAarMellem(LaesDatoFelt(h.EjerDato), saleParts);
            else if (dayNo(h.EjerDato) < dayNo(end1998))
                years = wholeYears(h.EjerDato, mkDato(31, 12, 1998).c_str());
            l.Nedslag = std::min(years, 25);
        }
        // The lines are numbered one after another from 1, so line n is the next entry.
        c.info.parcelAcq.resize(static_cast<std::size_t>(n));
        c.info.parcelAcq.push_back(acq);
        h.RestNom -= V;
        c.live.setRest(i, h.RestNom);
        R -= V;
        const bool completes = R <= 0;
        if (person) {
            double t = acq + (sp - l.Kurs) * 0.01 * V;
            if (t < 0 && isOldNonPrincipal(h, sale.Dato) && c.s.Extra.MedarbAkt == 0 && l.Kurs > c.kurs1993) {
                // The loss of a parcel bought before 19-05-1993 is limited by the 1993 price.
                l.Kurs = c.kurs1993;
                l.AnskfSum = l.Kurs * 0.01 * l.NomSalg;
                l.Avance = l.SalgsSum - l.AnskfSum - l.Nedslag;
                t = acq + (sp - l.Kurs) * 0.01 * V;
                if (t > 0) {
                    l.Kurs = sp;
                    l.AnskfSum = round2(l.Kurs * 0.01 * l.NomSalg);
                    l.Avance = 0;
                    t = 0;
                }
            }
            int type = incomeType(c.s, h, HeleAarMellem(LaesDatoFelt(h.EjerDato), saleParts), h.EjerDato,
                                  sale.DagNr, exceeded3, c.exceeded2005, c.p);
            if (completes && type != 10 && l.Avance < 0 && !c.s.Beregningsprincip.IndbTilSkat(c.p) &&
                c.s.BorsNot != 0)
                type = 12;
            l.Beskatning = type;
            postGainAt(c.s, type, t, *c.postDay, c.p, l.SalgsSum + l.AnskfSum + std::fabs(acq));
        } else {
            l.Beskatning = c.s.Beregningsprincip.SkatteKode;
        }
    }
}

} // namespace

void realiseShare(int sIdx, int p, TSalgRec& rec) {
    auto& st = shares();
    auto& run = engineRun();
    auto& info = run.info;
    auto& s = st.Rows[sIdx];
    auto& w = workingList();
    const int civ = run.civilstand;
    const int beskatning = st.Beskatning;
    info.saleDates = 0;

    // Tax-free dividends up to 2009 that a newcomer company may use as cover.
    double pool = 0;
    for (const auto& a : s.Aarl) {
        if (a.Ejer != p)
            continue;
        if (a.Aar > 2009)
            break;
        pool += a.UdbytteEjSkat;
    }
    const bool lateStart = dayNo(general().StartDato) > fixedDay<25, 5, 2009>();
    const int limitGroup = civ == 2 ? p : 0;
    const int limitRow = limitRowOf(s, limitGroup);
    const int faktisk =
        limitRow >= 0
            ? shares().Graenser[limitGroup][static_cast<std::size_t>(limitRow)].AvanceIndgangsvrdiFaktisk
            : 0;
    const int exceeded2005 = beskatning == 1 ? test2005(p, civ) : 0;

    std::memcpy(rec.Isin, s.AktFond, sizeof rec.Isin);
    rec.State = 0;
    rec.Flag = s.Beregningsprincip.IndbTilSkat(p) ? 0 : 1;
    rec.Ryd();
    // Sized once for the person's sales: a sale makes its total line and
    // mostly one parcel line.
    const auto sales = static_cast<std::size_t>(
        std::count_if(w.begin(), w.begin() + info.nWork,
                      [&](const TBevagelseAktieRec& m) { return m.NomVaerdi < 0 && m.Person == p; }));
    rec.Datoer.reserve(sales);
    rec.Linier.reserve(2 * sales);

    // The walk's own lists, reused from share to share: the engine matches one
    // share at a time.
    static std::vector<int> days, earliestFrom;
    static LiveRows live;
    // Day numbers of the working rows in one short array, for the walks that
    // pass many rows only to compare their dates, and the earliest day of the
    // rows from each row on: past the sale, the holdings walk stops where no
    // later row is dated on or before it.
    days.resize(static_cast<std::size_t>(info.nWork));
    earliestFrom.resize(static_cast<std::size_t>(info.nWork) + 1);
    auto refreshDays = [&] {
        for (int j = 0; j < info.nWork; ++j)
            days[static_cast<std::size_t>(j)] = w[j].DagNr;
        earliestFrom[static_cast<std::size_t>(info.nWork)] = std::numeric_limits<int>::max();
        for (int j = info.nWork - 1; j >= 0; --j)
            earliestFrom[static_cast<std::size_t>(j)] =
                std::min(days[static_cast<std::size_t>(j)], earliestFrom[static_cast<std::size_t>(j) + 1]);
    };
    refreshDays();
    // Only parcels bought before 19-05-1993, or a listed share's entry date, can
    // give a parcel a price before the sale.
    const int d1993 = fixedDay<19, 5, 1993>();
    const bool anyOld = std::any_of(days.begin(), days.end(), [&](int d) { return d < d1993; });
    // A person's dates stay as they are through the walk (only a company's sale
    // moves them), so the first old principal purchase is found once.
    int firstOldPrincipal = 0;
    if (beskatning == 1) {
        firstOldPrincipal = info.nWork;
        for (int j = 0; j < info.nWork; ++j)
            if (w[j].AktHoved == 1 && w[j].NomVaerdi > 0 && days[static_cast<std::size_t>(j)] < d1993) {
                firstOldPrincipal = j;
                break;
            }
    }
    live.build(w, info.nWork);
    // The income years' bounds stay as they are through the walk.
    const YearDays yearDays;
    const PeriodeTal& periode = periodeTal();
    PostingPlaces postingPlaces(yearDays, s);
    // The walk changes no row's kind.
    const bool allotmentKinds =
        std::any_of(w.begin(), w.begin() + info.nWork,
                    [](const TBevagelseAktieRec& r) { return r.AktType == 1 || r.AktType == 2; });

    for (int o = 0; o < info.nWork; ++o) {
        auto& sale = w[o];
        if (!(sale.NomVaerdi < 0 && sale.Person == p))
            continue;
        if (s.Beregningsprincip.PrincipPaaDato(p, sale.Dato) != 0)
            continue;
        SaleLines entry{rec.Linier, rec.Linier.size()};
        entry.add();
        info.parcels = 0;
        info.parcelAcq.clear();
        info.parcelAcq.push_back(0.0);
        {
            auto& l0 = entry[0];
            std::memcpy(l0.KursDato, sale.Dato, 9);
            std::memcpy(l0.BevDato, sale.Dato, 9);
            l0.NomSalg = -sale.RestNom;
        }
        SaleContext c{s,
                      sIdx,
                      p,
                      civ,
                      beskatning,
                      exceeded2005,
                      w,
                      o,
                      info,
                      run.kurs1993[static_cast<std::size_t>(sIdx)],
                      run.aabnKurs[static_cast<std::size_t>(sIdx)],
                      live,
                      firstOldPrincipal};
        int exceeded3 = 0;
        bool skipAverage = false;
        bool newcomer = false;
        double cover = 0;
        if (beskatning == 1) {
            const int spouse = sale.DagNr < fixedDay<1, 3, 2000>() ? 0 : 1;
            if (run.salesCounter == 0 && !run.limitsKnown && !limitValueCanBePositive(limitGroup)) {
                // No date's value can exceed a limit, whatever the dates: the
                // entry date and the three-year test answer as without limit
                // dates, so the walk over every movement for them is not made.
                info.limitDates.clear();
                info.limitValues.clear();
                info.limit2005 = limitValueAt(d31122005(), limitGroup);
                info.limitsQuiet = true;
            } else if (run.salesCounter == 0 && !run.limitsKnown) {
                const Dato startNext = startOfYear(2017);
                const Dato to = dayNo(startNext) < fixedDay<31, 12, 2005>() ? startNext : d31122005();
                info.limitDates = buildLimitDates(limitGroup, civ, d19051993(), to);
                info.limitValues.clear();
                info.limitValues.reserve(info.limitDates.size());
                for (const Dato& d : info.limitDates)
                    info.limitValues.push_back(limitValueAt(d, limitGroup));
                info.limit2005 = limitValueAt(d31122005(), limitGroup);
                // A value exceeds a limit only above it, and every limit is 0 or more.
                info.limitsQuiet = std::none_of(info.limitValues.begin(), info.limitValues.end(),
                                                [](const LimitValue& v) { return v.value > 0; });
            }
            findEntryDate(c, limitGroup, spouse, faktisk);
            exceeded3 = threeYearTest(c, limitGroup, spouse);
            ++run.salesCounter;
            const bool entrySet = info.entryDay != d1993;
            // The entry prices read and write the rows' own prices.
            if (anyOld || (s.BorsNot == 1 && entrySet))
                live.settleAll(w);
            for (const int j : live.open) {
                if (j >= o || !(anyOld || (s.BorsNot == 1 && entrySet)))
                    break;
                if (w[j].RestNom <= 0)
                    continue;
                const double price = entryPrice(c, j, limitGroup);
                if (price > w[j].KursOmk && !w[j].Kurs1993Sat) {
                    w[j].KursOmk = price;
                    w[j].Kurs1993Sat = 1;
                }
            }
        } else {
            // The company's rules below set the rows' own prices.
            live.settleAll(w);
            statusChangePrice(c);
            const double h2010 = holdingInList(w, info.nWork, p, startOfYear(2010).c_str());
            if (lateStart) {
                const double h2009 = holdingInList(w, info.nWork, p, mkDato(25, 5, 2009).c_str());
                newcomer = h2009 == 0 && h2010 > 0;
            }
            if (h2010 > 0 && !newcomer) {
                const double p2015 = yearEndPrice(s, 2015, p);
                const Dato end2015 = endOfYear(2015);
                for (int j = 0; j < o; ++j)
                    if (w[j].RestNom > 0) {
                        w[j].KursOmk = w[j].KursGns = p2015;
                        w[j].SaetDato(end2015.c_str());
                    }
                skipAverage = true;
            }
            refreshDays();
            live.copyFields(w);
        }
        if (!skipAverage) {
            const double avg = averagePrice(c, faktisk);
            if (beskatning == 2 && newcomer && pool > 0) {
                const double p2009 = yearEndPrice(s, 2009, p);
                if (avg > p2009) {
                    const double d = std::fabs(sale.AntStyk * p2009 - sale.AntStyk * avg);
                    cover = d <= pool ? d : pool;
                    pool -= cover;
                }
            }
        }
        entry[0].Kurs = sale.KursOmk;

        // Holdings by kind at the sale date over the working list. Without
        // allotted bonus shares or rights in the list, those two sums are 0 and
        // the rest is the sum of the open parcels held at the sale, which is
        // positive exactly when one of them is: the walk stops at the first.
        const bool kindSale = sale.AktType == 1 || sale.AktType == 2 || sale.AktType == 6;
        const bool firstDecides = !allotmentKinds;
        double bonus = 0, rights = 0, total = 0;
        const int saleDay = sale.DagNr;
        std::size_t kept = 0, k = 0;
        const std::size_t openRows = (firstDecides && kindSale) ? 0 : live.open.size();
        int* const open = live.open.data();
        for (; k < openRows; ++k) {
            const int j = open[k];
            // Rows past the sale none of which is dated on or before it add
            // nothing: they stay in the list unread.
            if (j > o && earliestFrom[static_cast<std::size_t>(j)] > saleDay)
                break;
            // A row dated after the sale is left unread: it is not held at the
            // sale, and stays in the list whatever it holds.
            if (days[static_cast<std::size_t>(j)] > saleDay) {
                open[kept++] = j;
                continue;
            }
            const auto& r = w[j];
            const double rest = r.RestNom;
            if (rest > 0)
                open[kept++] = j;
            if (r.Person == p && rest > 0) {
                total += rest;
                if (r.AktType == 1)
                    bonus += rest;
                if (r.AktType == 2)
                    rights += rest;
                if (firstDecides) {
                    ++k;
                    break;
                }
            }
        }
        if (kept < k)
            live.open.erase(live.open.begin() + static_cast<std::ptrdiff_t>(kept),
                            live.open.begin() + static_cast<std::ptrdiff_t>(k));
        const double held = sale.AktType == 1                          ? bonus
                            : (sale.AktType == 2 || sale.AktType == 6) ? rights
                                                                       : total - bonus - rights;
        if (held > 0) {
            c.postDay = &postingPlaces.at(sale.DagNr);
            matchKind(c, entry, exceeded3);
        }

        auto& lines = entry;
        if (beskatning == 1)
            reduction(c, lines, lines[0].Kurs);
        auto& l0 = lines[0];
        double anskf = 0;
        for (std::size_t n = 1; n < lines.size(); ++n)
            anskf += lines[n].AnskfSum;
        l0.AnskfSum = round2(anskf);
        l0.SkattefriUdbytte = cover;
        if (beskatning == 1) {
            double ned = 0;
            for (std::size_t n = 1; n < lines.size(); ++n)
                // Whole kroner of 0 plus 0 is 0: most lines have no reduction.
                ned = (ned == 0 && lines[n].Nedslag == 0) ? 0.0
                                                          : truncWhole(ned + truncWhole(lines[n].Nedslag));
            l0.Nedslag = ned;
        }
        if (sale.AktType == 2 && sale.RestNom != 0) {
            l0.Kurs = -(-(sale.KursOmk * 0.01) * sale.RestNom + info.rightsAcq) / sale.RestNom * 100;
            for (std::size_t n = 1; n < lines.size(); ++n) {
                auto& l = lines[n];
                l.SalgsSum = l.NomSalg * l0.Kurs * 0.01;
                l.Avance = l.SalgsSum - l.AnskfSum - l.Nedslag + l.SkattefriUdbytte;
            }
        }
        l0.SalgsSum = l0.NomSalg * l0.Kurs * 0.01;
        l0.Avance = l0.SalgsSum - l0.AnskfSum - l0.Nedslag + l0.SkattefriUdbytte;
        l0.Beskatning = 20;
        const int y = IndkomstAarAfDato(periode, LaesDatoFelt(sale.Dato));
        // A simulated sale is kept whatever its year: the program is used after the
        // income year, so the expected sale date lies in a later year.
        if ((y >= st.FraAar && y <= st.TilAar) || sale.Simuleret) {
            rec.Datoer.push_back({static_cast<uint32_t>(entry.start), static_cast<uint32_t>(entry.size())});
            ++info.saleDates;
        } else {
            rec.Linier.resize(entry.start);
        }
        if (sale.Simuleret) {
            const auto kept = entry.span();
            info.simulatedEntry.assign(kept.begin(), kept.end());
            info.simulatedParcels = info.parcels;
        }
        info.rightsAcq = 0;
    }
    // What reads the list after the walk (the mark-to-market hand-off) reads
    // the rows' own prices.
    live.settleAll(w);
}

} // namespace kalkyle
