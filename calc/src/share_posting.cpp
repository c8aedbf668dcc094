// Posting of share gains into a share row's person totals and into the session's
// year table, which the tax fields and the transfer figures read.
#include "share_common.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalkyle {

namespace {

enum Kind { AI = 0, KI = 1, PI = 2, None = -1 };

int kindOf(int type) {
    switch (type) {
    case 0:
    case 1:
    case 8:
        return AI;
    case 2:
        return KI;
    case 4:
        return PI;
    default:
        return None;
    }
}

// Adds sign x a to the gain slot (a > 0) or the loss slot of the income type.
void addToTotals(const YearDays& yd, TPapirBaseRec& r, int type, double a, int d, int p, int firstYear,
                 double sign = 1.0) {
    const int k = kindOf(type);
    if (k == None)
        return;
    for (int block = 0; block < 2; ++block) {
        if (!yd.inIncomeYear(d, firstYear + block))
            continue;
        double* t = totalsOf(r, p, block);
        t[a > 0 ? k : k + 3] += sign * a;
    }
}

// Year-table cell of a plain posting; -1 when the income type adds nothing there.
int cellOf(int type, double a, bool invBevis, int foreign, bool until2005, bool lossAsGain) {
    switch (type) {
    case 0:
        return 4 + foreign;
    case 2:
        return 0 + foreign;
    case 1:
        if (invBevis && a <= 0 && !lossAsGain)
            return 4 + foreign;
        return (until2005 ? 8 : 16) + foreign;
    default:
        return -1;
    }
}

int cellOf(const TAktieRec& r, int type, double a, int d, bool lossAsGain) {
    return cellOf(type, a, r.InvBevis != 0, isDanish(r.AktFond) ? 0 : 1, d <= fixedDay<31, 12, 2005>(),
                  lossAsGain);
}

// Adds sign x a to the cell of every income year from 2002 to 2016 whose period
// holds day d, and the size of its amounts to the cell's size.
void addToYearTable(const YearDays& yd, int d, int p, int cell, double a, double skala) {
    auto& st = shares();
    yd.forIncomeYears(d, 2002, 2016, [&](int y) {
        yearCell(st.AarTabel, y - 2002, p, cell) += a;
        yearCell(st.AarTabelSkala, y - 2002, p, cell) += std::fabs(skala);
    });
}

} // namespace

PostingDay postingDayOf(const YearDays& yd, const TAktieRec& r, int d) {
    PostingDay pd;
    pd.day = d;
    pd.foreign = isDanish(r.AktFond) ? 0 : 1;
    pd.until2005 = d <= fixedDay<31, 12, 2005>();
    const int firstYear = r.IndkAar - 1;
    for (int block = 0; block < 2; ++block)
        pd.block[block] = yd.inIncomeYear(d, firstYear + block);
    yd.forIncomeYears(d, 2002, 2016, [&](int y) { pd.rows[pd.nRows++] = y - 2002; });
    return pd;
}

PostingPlaces::PostingPlaces(const YearDays& yd, const TAktieRec& r)
    : yd_(yd)
    , r_(r) {
    // A day is on or before 31-12-2005, and in income year y, by comparisons
    // with these days alone (inIncomeYear: after the end of y - 1 and before
    // the start of y + 1).
    bounds_.reserve(1 + 2 * (2016 - 2002 + 1) + 4);
    bounds_.push_back(fixedDay<31, 12, 2005>() + 1);
    auto addYear = [&](int y) {
        bounds_.push_back(yd.end(y - 1) + 1);
        bounds_.push_back(yd.start(y + 1));
    };
    for (int y = 2002; y <= 2016; ++y)
        addYear(y);
    addYear(r.IndkAar - 1);
    addYear(r.IndkAar);
    std::sort(bounds_.begin(), bounds_.end());
}

const PostingDay& PostingPlaces::at(int day) {
    if (day < from_ || day >= to_) {
        const auto next = std::upper_bound(bounds_.begin(), bounds_.end(), day);
        from_ = next == bounds_.begin() ? std::numeric_limits<int>::min() : *(next - 1);
        to_ = next == bounds_.end() ? std::numeric_limits<int>::max() : *next;
        pd_ = postingDayOf(yd_, r_, day);
    }
    pd_.day = day;
    return pd_;
}

void postGainAt(TAktieRec& r, int type, double a, const PostingDay& pd, int p, double skala) {
    // As postGainOnDay with the day's places read once: the same cells, the same sums.
    const int k = kindOf(type);
    if (k != None)
        for (int block = 0; block < 2; ++block)
            if (pd.block[block]) {
                double* t = totalsOf(r, p, block);
                t[a > 0 ? k : k + 3] += a;
            }
    const int cell = cellOf(type, a, r.InvBevis != 0, pd.foreign, pd.until2005, false);
    if (cell < 0)
        return;
    auto& st = shares();
    for (int i = 0; i < pd.nRows; ++i) {
        yearCell(st.AarTabel, pd.rows[i], p, cell) += a;
        yearCell(st.AarTabelSkala, pd.rows[i], p, cell) += std::fabs(skala);
    }
}

void postGain(TAktieRec& r, int type, double a, const char* date, int p, double skala) {
    postGainOnDay(r, type, a, dayNo(date), p, skala);
}

void postGainOnDay(TAktieRec& r, int type, double a, int d, int p, double skala) {
    const YearDays yd;
    postGainAt(r, type, a, postingDayOf(yd, r, d), p, skala);
}

// Takes an amount out of the places that posting it would have chosen; the
// totals' years are fixed at 2015 and 2016, and a certificate's loss of income
// type 1 leaves the cells of gains.
// The amount taken out adds its noise to the cell all the same.
void unpostGain(TAktieRec& r, int type, double a, const char* date, int p, double skala) {
    const int d = dayNo(date);
    const YearDays yd;
    addToTotals(yd, r, type, a, d, p, 2015, -1.0);
    const int cell = cellOf(r, type, a, d, true);
    if (cell >= 0)
        addToYearTable(yd, d, p, cell, -a, skala);
}

void postModified(TAktieRec& r, int type, double a, const char* date, int p, double skala) {
    const int d = dayNo(date);
    const YearDays yd;
    addToTotals(yd, r, type, a, d, p, r.IndkAar - 1);
    if (type == 4 || type == 11)
        return;
    addToYearTable(yd, d, p, isDanish(r.AktFond) ? 6 : 7, a, skala);
}

} // namespace kalkyle
