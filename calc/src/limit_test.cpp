// The tax-free value limit of a person's listed shares before 2006: the yearly
// amounts, the limit dates, the value of the listed holding at a date and the
// 2005 test.
#include "share_common.h"

#include <algorithm>
#include <iterator>

namespace kalkyle {

// Yearly amounts in kroner. The joint amounts of 2002 to 2005 are 100 below
// twice the single amount; from 1997 on spouses married the whole year share a
// doubled amount, before that they do not.
double limitAmount(int year, bool joint) {
    struct Row {
        int year;
        double single, joint;
    };
    static const Row table[] = {
        {1993, 100000, 100000}, {1994, 103000, 103000}, {1995, 103800, 103800}, {1996, 106600, 106600},
        {1997, 107300, 214600}, {1998, 110200, 220400}, {1999, 113300, 226600}, {2000, 117300, 234600},
        {2001, 121400, 242800}, {2002, 125100, 250100}, {2003, 129500, 258900}, {2004, 133700, 267300},
        {2005, 136600, 273100}, {2006, 139700, 279400},
    };
    // One row per year from 1993 on, so the year is the row.
    const int i = year - table[0].year;
    if (i < 0 || i >= static_cast<int>(std::size(table)))
        return 0;
    const Row& r = table[i];
    return joint ? r.joint : r.single;
}

// A value exceeds the limit only when it is strictly greater than the amount.
int exceedsLimit(int year, double value, int civilstand, int spouse) {
    const bool joint = civilstand == 0 && shares().GiftHeleAaret == 1 && spouse == 1;
    return value > limitAmount(year, joint) ? 1 : 0;
}

// Limit dates of a person: every date of a non-allotment movement of a listed
// share before 31-12-2005 (earlier than 19-05-1993 counts as 19-05-1993), every
// income-year end from the first year to 2005, and 31-12-2005; then cut to
// [from, to], ascending and without repeats.
std::vector<Dato> buildLimitDates(int person, int civilstand, const Dato& from, const Dato& to) {
    auto& st = shares();
    std::vector<Dato> dates;
    int firstYear = 0;
    const int d1993 = fixedDay<19, 5, 1993>();
    const int d2005 = fixedDay<31, 12, 2005>();
    // Each movement's date is read once for its income year; its day number is kept.
    const PeriodeTal& periode = periodeTal();
    const int shift = 2016 - std::max(periode.s.y, periode.e.y);
    for (int s = 0; s < st.Antal; ++s) {
        const auto& a = st.Rows[s];
        if (a.BorsNot != 1)
            continue;
        const int n = a.NBev - (a.SimuleretBev ? 1 : 0);
        for (int i = 0; i < n; ++i) {
            const auto& m = a.Bev[i];
            if (civilstand == 2 && m.Person != person)
                continue;
            const DateParts dp = LaesDato(m.Dato);
            // The income year is at least the year + 2016 less the later of the
            // period's years: a date whose bound is not below the earliest so far
            // cannot lower it.
            if (firstYear == 0 || dp.y + shift < firstYear) {
                const int y =
                    dp.y -
                    (DagNummer(dp.d, dp.m, 2016) < periode.startDagMaaned ? periode.e.y : periode.s.y) + 2016;
                if (firstYear == 0 || y < firstYear)
                    firstYear = y;
            }
            const int d = m.DagNr;
            if (d < d2005 && m.AktType != 1 && m.AktType != 2)
                dates.push_back(d < d1993 ? d19051993() : Dato(m.Dato));
        }
    }
    if (firstYear == 0)
        return {};
    firstYear = std::min(firstYear, 2016);
    if (firstYear <= 1993)
        firstYear = endDayOf(1993) > d1993 ? 1993 : 1994;
    for (int y = firstYear; y <= 2005; ++y)
        dates.push_back(endOfYear(y));
    dates.push_back(d31122005());
    const int lo = dayNo(from), hi = dayNo(to);
    // Each date with its day number, read once; the sort compares the day numbers
    // alone, so it orders exactly as sorting the texts by their day numbers.
    std::vector<std::pair<int, Dato>> keyed;
    for (const auto& d : dates) {
        const int n = dayNo(d);
        if (n >= lo && n <= hi)
            keyed.emplace_back(n, d);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                keyed.end());
    std::vector<Dato> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

// Value of a limit group's listed holding at a date: units x price per unit of
// the first value row of that date in each of the group's limit rows. The
// percent prices are written per limit row (left unchanged without a row).
double valueAtDate(const char* date, int group, std::vector<double>* pct) {
    auto& table = shares().Graenser[group];
    const int d = dayNo(date);
    if (pct && pct->size() < table.size())
        pct->resize(table.size(), 0.0);
    double sum = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
        for (const auto& v : table[r].Vaerdier) {
            if (dayNo(v.GraenseDato) != d)
                continue;
            sum += v.GraenseNom * v.GraenseKurs;
            if (pct)
                (*pct)[r] = v.GraenseStkStr != 0 ? v.GraenseKurs / v.GraenseStkStr * 100 : 0.0;
            break;
        }
    }
    return sum;
}

LimitValue limitValueAt(const Dato& date, int group) {
    auto& table = shares().Graenser[group];
    LimitValue out;
    out.day = dayNo(date);
    out.incomeYear = incomeYear(date.c_str());
    out.rows = table.size();
    double sum = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
        for (const auto& v : table[r].Vaerdier) {
            if (dayNo(v.GraenseDato) != out.day)
                continue;
            sum += v.GraenseNom * v.GraenseKurs;
            out.pct.emplace_back(r, v.GraenseStkStr != 0 ? v.GraenseKurs / v.GraenseStkStr * 100 : 0.0);
            break;
        }
    }
    out.value = sum;
    return out;
}

bool limitValueCanBePositive(int group) {
    // A sum of terms none of which is above 0 is not above 0 either (nor is a
    // sum that is not a number).
    for (const auto& row : shares().Graenser[group])
        for (const auto& v : row.Vaerdier)
            if (v.GraenseNom * v.GraenseKurs > 0)
                return true;
    return false;
}

double LimitValue::apply(std::vector<double>& pctOut) const {
    if (pctOut.size() < rows)
        pctOut.resize(rows, 0.0);
    for (const auto& [r, v] : pct)
        pctOut[r] = v;
    return value;
}

int test2005(int person, int civilstand) {
    const int group = civilstand != 0 ? person : 0;
    return exceedsLimit(2005, valueAtDate(d31122005().c_str(), group, nullptr), civilstand, 1);
}

} // namespace kalkyle
