// The limits control: brings each person's limit tables into line with the
// listed shares and movements handed in, fills in the holdings at every limit
// date and reports whether anything had to change, so that the caller can ask
// for missing entry prices.
#include "share_common.h"

#include <algorithm>
#include <cstring>

namespace kalkyle {

namespace {

const char kDropMarker[] = "ZZ999999999";

int compareCodes(const char* a, const char* b) {
    const int c = std::strcmp(a, b); // strcmp compares as unsigned char
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool hasMovementOf(const TAktieRec& a, int p) {
    for (int i = 0; i < a.NBev; ++i)
        if (a.Bev[i].Person == p)
            return true;
    return false;
}

bool hasListedMovement(int p) {
    const auto& st = shares();
    for (int s = 0; s < st.Antal; ++s)
        if (st.Rows[s].BorsNot == 1 && hasMovementOf(st.Rows[s], p))
            return true;
    return false;
}

// The limit group (the person with separate groups, else both persons) has a
// movement dated before 2006 in a listed share.
bool hasListedMovementBefore2006(int p, int c) {
    const auto& st = shares();
    const int first2006 = fixedDay<1, 1, 2006>();
    for (int s = 0; s < st.Antal; ++s) {
        const auto& a = st.Rows[s];
        if (a.BorsNot != 1)
            continue;
        for (int i = 0; i < a.NBev; ++i)
            if ((c != 2 || a.Bev[i].Person == p) && dayNo(a.Bev[i].Dato) < first2006)
                return true;
    }
    return false;
}

// The shares of the limit group (the person with separate groups, else both
// persons) that have a movement of it.
int sharesWithMovements(int p, int c) {
    const auto& st = shares();
    int n = 0;
    for (int s = 0; s < st.Antal; ++s)
        if (c == 2 ? hasMovementOf(st.Rows[s], p) : st.Rows[s].NBev > 0)
            ++n;
    return n;
}

// Some share is under mark-to-market in TilAar for the person, or the person sold.
bool needsControl(int p) {
    const auto& st = shares();
    for (int s = 0; s < st.Antal; ++s) {
        const auto& a = st.Rows[s];
        if (a.Beregningsprincip.LagerIAar(p, st.TilAar))
            return true;
        for (int i = 0; i < a.NBev; ++i)
            if (a.Bev[i].Person == p && a.Bev[i].AntStyk < 0)
                return true;
    }
    return false;
}

bool isYearEnd(const char* d) {
    return d[0] == '3' && d[1] == '1' && d[2] == '1' && d[3] == '2';
}

void sortRows(std::vector<TGraenseRec>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const TGraenseRec& a, const TGraenseRec& b) {
        return compareCodes(a.AktFond, b.AktFond) < 0;
    });
}

void sortValues(TGraenseRec& r) {
    std::stable_sort(r.Vaerdier.begin(), r.Vaerdier.end(),
                     [](const TGranseVaerdi& a, const TGranseVaerdi& b) {
                         return dayNo(a.GraenseDato) < dayNo(b.GraenseDato);
                     });
}

// Year-end prices flow between the limit rows and the person's yearly rows: a
// known yearly price wins, otherwise the yearly row takes the limit price. A
// positive 19-05-1993 price of the share overrides the first value row of that date.
void alignPrices(int p) {
    auto& st = shares();
    auto& table = st.Graenser[p];
    for (int s = 0; s < st.Antal; ++s) {
        auto& a = st.Rows[s];
        for (auto& row : table) {
            if (std::strcmp(row.AktFond, a.AktFond) != 0)
                continue;
            for (auto& v : row.Vaerdier) {
                if (!isYearEnd(v.GraenseDato))
                    continue;
                for (auto& y : a.Aarl) {
                    if (y.Ejer != p || dayNo(y.Dato) != dayNo(v.GraenseDato))
                        continue;
                    if (y.Kurs != 0)
                        v.GraenseKurs = y.Kurs * y.ValKursUdb * 0.01;
                    else
                        y.Kurs = v.GraenseKurs;
                    break;
                }
            }
            if (!row.Vaerdier.empty() && dayNo(row.Vaerdier[0].GraenseDato) == fixedDay<19, 5, 1993>() &&
                a.Extra.Kurs190593 > 0)
                row.Vaerdier[0].GraenseKurs = a.Extra.Kurs190593;
        }
    }
}

// Whether the control has room for limit dates at all: only customers whose
// earliest first movement lies before 2006 have limit dates.
bool hasRoom() {
    const auto& st = shares();
    int earliest = 0;
    for (int s = 0; s < st.Antal; ++s) {
        const auto& a = st.Rows[s];
        if (a.NBev <= 0)
            continue;
        const int d = dayNo(a.Bev[0].Dato);
        if (earliest == 0 || d < earliest)
            earliest = d;
    }
    if (earliest == 0)
        return false;
    for (int s = 0; s < st.Antal; ++s) {
        const auto& a = st.Rows[s];
        if (a.NBev > 0 && dayNo(a.Bev[0].Dato) == earliest)
            return yearOf(a.Bev[0].Dato) < 2006;
    }
    return false;
}

struct ControlCounts {
    bool added = false;
};

TGranseVaerdi valueRow(const Dato& d, double kurs) {
    TGranseVaerdi v{};
    d.copyTo(v.GraenseDato);
    v.GraenseKurs = kurs;
    return v;
}

int controlPerson(int p, int c) {
    auto& st = shares();
    auto& table = st.Graenser[p];
    alignPrices(p);

    // A group holding two shares or more has a holding whose value the limits
    // test; and as that value is all of the group's listed shares, a group
    // holding one listed share before 2006 is tested as one holding many.
    if (!hasRoom() || (sharesWithMovements(p, c) < 2 && !hasListedMovementBefore2006(p, c)))
        return 0;

    const std::vector<Dato> dates = buildLimitDates(p, c, d19051993(), d31122005());
    auto isLimitDate = [&](const char* d) {
        const int n = dayNo(d);
        return std::any_of(dates.begin(), dates.end(), [&](const Dato& x) { return dayNo(x) == n; });
    };

    // Rebuild the table, keeping the old rows (and their values at surviving dates)
    // when they belong to a person the control applies to.
    const bool keepOld = !table.empty() && ((c == 2 && needsControl(p)) ||
                                            (c != 2 && p == 0 && (needsControl(0) || needsControl(1))));
    std::vector<TGraenseRec> rows;
    if (keepOld) {
        for (const auto& old : table) {
            TGraenseRec r = old;
            r.Vaerdier.clear();
            for (const auto& v : old.Vaerdier)
                if (isLimitDate(v.GraenseDato))
                    r.Vaerdier.push_back(v);
            rows.push_back(std::move(r));
        }
    }
    sortRows(rows);
    std::size_t valuesBefore = 0;
    for (const auto& r : rows)
        valuesBefore += r.Vaerdier.size();

    // Merge the shares (session order) with the limit rows (code order).
    // The shares are walked in code order so that the merge stays a merge even
    // when the caller's order differs from the byte order of the codes.
    std::vector<int> order(static_cast<std::size_t>(st.Antal));
    for (int k = 0; k < st.Antal; ++k)
        order[static_cast<std::size_t>(k)] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return compareCodes(st.Rows[x].AktFond, st.Rows[y].AktFond) < 0; });
    bool added = false;
    std::size_t r = 0;
    int s = 0;
    while (s < st.Antal) {
        const auto& a = st.Rows[order[static_cast<std::size_t>(s)]];
        if ((c == 2 && !hasMovementOf(a, p)) || a.BorsNot != 1) {
            ++s;
            continue;
        }
        const bool hasMov = c == 2 ? hasMovementOf(a, p) : a.NBev > 0;
        const char* code = r < rows.size() ? rows[r].AktFond : "";
        const bool fullCode = std::strlen(code) == 12;
        const int cmp = compareCodes(a.AktFond, code);
        if (cmp == 0 && r < rows.size() && hasMov) {
            // Complete the share's own row with a value row for every missing date.
            for (const auto& d : dates) {
                const bool present =
                    std::any_of(rows[r].Vaerdier.begin(), rows[r].Vaerdier.end(),
                                [&](const TGranseVaerdi& v) { return dayNo(v.GraenseDato) == dayNo(d); });
                if (!present) {
                    rows[r].Vaerdier.push_back(valueRow(d, 0));
                    sortValues(rows[r]);
                    added = true;
                }
            }
            ++r;
            ++s;
        } else if (hasMov && (!fullCode || cmp < 0)) {
            TGraenseRec n{};
            std::memcpy(n.AktFond, a.AktFond, sizeof n.AktFond);
            const int first = dayNo(a.Bev[0].Dato);
            for (const auto& d : dates)
                n.Vaerdier.push_back(valueRow(d, first > dayNo(d) ? 100.0 : 0.0));
            rows.push_back(std::move(n));
            sortRows(rows);
            added = true;
        } else if (r < rows.size() && ((cmp > 0 && fullCode) || (cmp == 0 && !hasMov))) {
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r)); // dropped: the share is gone
        } else {
            ++s;
        }
    }
    // Rows left after the last share belong to shares no longer handed in.
    while (r < rows.size()) {
        if (std::strlen(rows[r].AktFond) == 12 || std::strcmp(rows[r].AktFond, kDropMarker) == 0)
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
        else
            ++r;
    }

    // Fill the holdings: units held at each date, purchases counted on the date,
    // disposals only before it.
    double oldNom = 0, newNom = 0;
    for (auto& row : rows) {
        const TAktieRec* share = nullptr;
        for (int k = 0; k < st.Antal; ++k)
            if (std::strcmp(st.Rows[k].AktFond, row.AktFond) == 0)
                share = &st.Rows[k];
        if (!share)
            continue;
        for (auto& v : row.Vaerdier) {
            const int d = dayNo(v.GraenseDato);
            double units = 0, size = 0;
            for (int i = 0; i < share->NBev; ++i) {
                const auto& m = share->Bev[i];
                if (c == 2 && m.Person != p)
                    continue;
                const int md = dayNo(m.Dato);
                if ((m.AntStyk > 0 && md <= d) || (m.AntStyk <= 0 && md < d)) {
                    units += m.AntStyk;
                    size = m.AktStkStr;
                }
            }
            oldNom += v.GraenseNom;
            v.GraenseNom = units;
            v.GraenseStkStr = size;
            if (units == 0) {
                v.GraenseKurs = 100;
                v.GraenseStkStr = 100;
            }
            newNom += v.GraenseNom;
        }
        sortValues(row);
    }
    std::size_t valuesAfter = 0;
    for (const auto& row : rows)
        valuesAfter += row.Vaerdier.size();
    table = std::move(rows);
    alignPrices(p);
    return (valuesAfter != valuesBefore || added || oldNom != newNom) ? 1 : 0;
}

} // namespace

// Returns 1 when any controlled person's limits changed. (Reporting only the last
// person's answer would hide a change to person 1's tables behind person 2's.)
int limitsControl(int c) {
    auto& st = shares();
    if (st.Beskatning == 2)
        return 0;
    bool controlled[2];
    if (c == 2) {
        for (int p = 0; p < 2; ++p)
            controlled[p] = hasListedMovement(p) && needsControl(p);
    } else {
        // Without separate groups both persons are one limit group, kept as
        // person 1's table: it holds the holdings of both, and it is the one
        // table the caller keeps, asks the entry prices for and hands in
        // again. A second table of the same holdings would start empty on
        // every run and never be complete.
        controlled[0] =
            (hasListedMovement(0) || hasListedMovement(1)) && (needsControl(0) || needsControl(1));
        controlled[1] = false;
    }
    int result = 0;
    for (int p = 0; p < 2; ++p) {
        if (!controlled[p]) {
            st.Graenser[p].clear();
            continue;
        }
        result |= controlPerson(p, c);
    }
    return result;
}

} // namespace kalkyle
