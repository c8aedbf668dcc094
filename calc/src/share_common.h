// Common helpers of the share side of the calculation library: a value type for
// date texts, the year boundaries of the session's accounting period and the
// internal entry points that the share computations call in one another.
#pragma once

#include "dates.h"
#include "rounding.h"
#include "session_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kalkyle {

inline Dato mkDato(int d, int m, int y) {
    return LavDato(d, m, y);
}
inline int dayNo(const char* a) {
    return DagNummer(a);
}
inline int dayNo(const Dato& a) {
    return DagNummer(a.c_str());
}
// dayNo(mkDato(d, m, y)) without writing the text: the same number wherever the
// text would read back as d, m and y (two digits each, a four-digit year).
inline int dayOfParts(int d, int m, int y) {
    if (d >= 0 && d <= 99 && m >= 0 && m <= 99 && y >= 1000 && y <= 9999)
        return DagNummer(d, m, y);
    return dayNo(mkDato(d, m, y));
}
inline int yearOf(const char* a) {
    return AarAfDato(a);
}
inline bool isEmptyDato(const char* a) {
    return TomDato(a);
}
inline int wholeYears(const char* from, const char* to) {
    return HeleAarMellem(from, to);
}
inline int incomeYear(const char* a) {
    return IndkomstAarAfDato(a);
}
inline Dato endOfYear(int y) {
    return SlutAar(y);
} // SlutDato moved to income year y
inline Dato startOfYear(int y) {
    return StartAar(y);
} // StartDato moved to income year y
// Day numbers of the end and the start of an income year, cached per accounting period.
int endDayOf(int y);
int startDayOf(int y);
// The same table read once, for loops over many years and dates.
class YearDays {
public:
    YearDays();
    int end(int y) const {
        const int i = y - first_;
        return (i >= 0 && i < 200) ? end_[i] : endDayOf(y);
    }
    int start(int y) const {
        const int i = y - first_;
        return (i >= 0 && i < 200) ? start_[i] : startDayOf(y);
    }
    // True when day number d lies in income year y: after the end of y - 1 and
    // before the start of y + 1.
    bool inIncomeYear(int d, int y) const { return end(y - 1) < d && d < start(y + 1); }
    // Calls f(y) for each y from `from` to `to`, in that order, whose income year
    // holds day number d; the table is read without a range check per year.
    template <class F>
    void forIncomeYears(int d, int from, int to, F f) const {
        if (from - 1 - first_ < 0 || to + 1 - first_ >= 200) {
            for (int y = from; y <= to; ++y)
                if (inIncomeYear(d, y))
                    f(y);
            return;
        }
        if (increasing_) {
            // Rising bounds: the years that hold d follow one another, from the
            // first whose next year starts after d to the last whose previous
            // year ends before it.
            const int last = to - first_;
            const int* next = std::upper_bound(start_ + from - first_ + 1, start_ + last + 2, d);
            for (int i = static_cast<int>(next - start_) - 1; i <= last && end_[i - 1] < d; ++i)
                f(i + first_);
            return;
        }
        for (int i = from - first_; i <= to - first_; ++i)
            if (end_[i - 1] < d && d < start_[i + 1])
                f(i + first_);
    }

private:
    const int* end_ = nullptr;
    const int* start_ = nullptr;
    int first_ = 0;
    bool increasing_ = false;
};
inline bool isDanish(const char* isin) {
    return !IkkeDansk(isin);
}
inline double round2(double x) {
    return Afrund2(x);
}
inline double truncWhole(double x) {
    return HeltTal(x);
}
inline double truncWhole(double x, double skala) {
    return HeltTal(x, skala);
}

// Fixed dates the share rules refer to.
inline const Dato& d19051993() {
    static const Dato d = mkDato(19, 5, 1993);
    return d;
}
inline const Dato& d31122005() {
    static const Dato d = mkDato(31, 12, 2005);
    return d;
}

// The day number of a fixed date, read once.
template <int D, int M, int Y>
int fixedDay() {
    static const int n = dayNo(mkDato(D, M, Y));
    return n;
}

// ---------------------------------------------------------------- state access
// Totals of a person in a share row: block 0 the income year before IndkAar,
// block 1 IndkAar; six doubles each: gain AI, KI, PI, loss AI, KI, PI.
inline double* totalsOf(TPapirBaseRec& r, int p, int block) {
    return r.Person[p & 1].Totaler + 6 * block;
}
inline TAktieAll& shares() {
    return *shareState();
}
inline TGenerelAll& general() {
    return *generalState();
}
// Year table: row = income year - 2002.
inline double& yearCell(TAarTabel& table, int row, int p, int cell) {
    return table[static_cast<std::size_t>(row)][static_cast<std::size_t>((p & 1) * 20 + cell)];
}

// ---------------------------------------------------------------- share sums
double acquisitionSum(const TBevagelseAktieRec& m);
double sumAktieBev(const TAktieRec& s, int p, int n, const char* fra, const char* til, int sign, int kind);
double stykStrUltimo(const TAktieRec& s, int p, int y, int flag);
double kursUltimoDKK(const TAktieRec& s, int p, int y, int flag);
double anskafSumAktie(TAktieRec& s, const char* date, int y, int kind, int rule, int count, int p,
                      double* sum2009 = nullptr);
double afgangKostFifo(TAktieRec& s, int p, int n, const char* fra, const char* til);
double afgangKostGns(TAktieRec& s, int y, int p);
double kursReguAfgang(TAktieRec& s, int y, int p);
double udbytteAktie(const TAktieRec& s, int k, int kind, int p);
int aarligRaekkeAktieBack(const TAktieRec& s, int year, int p);
double yearEndPrice(const TAktieRec& s, int year, int p);
double holdingUnits(const TAktieRec& s, int p, const char* date);

// ---------------------------------------------------------------- posting
// `skala` is the size of the amounts the posted amount was worked out from
// (proceeds and acquisition sum); the year table keeps it beside each cell.
void postGain(TAktieRec& r, int type, double amount, const char* date, int p, double skala);
// The same for a sale date given by its day number.
void postGainOnDay(TAktieRec& r, int type, double amount, int day, int p, double skala);
void unpostGain(TAktieRec& r, int type, double amount, const char* date, int p, double skala);
// The places a gain of one sale day goes to, read once for the sale's lines: the
// person totals' blocks and the year-table rows whose income years hold the day.
struct PostingDay {
    int day = 0;
    int foreign = 0;        // the share is not Danish
    bool until2005 = false; // the day is on or before 31-12-2005
    bool block[2] = {false, false};
    int nRows = 0;
    int rows[15] = {}; // year-table rows (income year - 2002)
};
PostingDay postingDayOf(const YearDays& yd, const TAktieRec& r, int day);
// postingDayOf for the days of one share, worked out once for each stretch of
// days over which the places stay the same: they change only where a day
// crosses 31-12-2005 or the bound of an income year.
class PostingPlaces {
public:
    PostingPlaces(const YearDays& yd, const TAktieRec& r);
    const PostingDay& at(int day);

private:
    const YearDays& yd_;
    const TAktieRec& r_;
    std::vector<int> bounds_; // first days of the stretches, rising
    int from_ = 1, to_ = 0;   // the stretch of pd_: from_ <= day < to_
    PostingDay pd_;
};
// postGainOnDay for the day of pd, with r the share pd was made for.
void postGainAt(TAktieRec& r, int type, double amount, const PostingDay& pd, int p, double skala);
void postModified(TAktieRec& r, int type, double amount, const char* date, int p, double skala);

// ---------------------------------------------------------------- share gains
// Converts each share's movements to new unit values (once) as it first
// reaches the share, then computes its gains.
void runShareEngine(int first, int end, int civilstand, int personValgt);
void runNewUnitValuesOnce();
void runBondStatements();
void runBondGains(int fraAar, int tilAar);
void applySmallAmountRule(int person);

// ---------------------------------------------------------------- limits
double limitAmount(int year, bool joint);
int exceedsLimit(int year, double value, int civilstand, int spouse);
std::vector<Dato> buildLimitDates(int person, int civilstand, const Dato& from, const Dato& to);
double valueAtDate(const char* date, int group, std::vector<double>* pct);
// A limit date with what valueAtDate gives there, worked out once: the limit
// table does not change while the gains are computed.
struct LimitValue {
    int day = 0;
    int incomeYear = 0;
    double value = 0;
    std::size_t rows = 0;                            // rows of the limit group
    std::vector<std::pair<std::size_t, double>> pct; // percent prices written, per row
    // As valueAtDate with a percent list: writes the prices and gives the value.
    double apply(std::vector<double>& pctOut) const;
};
LimitValue limitValueAt(const Dato& date, int group);
// Whether some date's value of a limit group can be above 0 (and so exceed a
// limit): a value is a sum of units times price over the group's value rows.
bool limitValueCanBePositive(int group);
int test2005(int person, int civilstand);
int limitsControl(int civilstand);

// ---------------------------------------------------------------- computations
void simulateSale(int row, TDekSimAvanceOutput* out, int civilstand, int personValgt);
void statusShare(int p, TDekStatusAktieOutput& out);
void overviewShare(int p, int princip, TDekOvsKursOvsNomNoteOutput& out);
void accountingNoteShare(int p, int vurderPrincip, int vrdiAnskafsum, int anskafsumPrincip,
                         TDekRegnskabNoteVPOutput& out);
void statusBond(int p, TDekStatusOblOutput& out);
void overviewBond(int p, int princip, TDekOvsKursOvsNomNoteOutput& out);
void accountingNoteBond(int p, int vurderPrincip, int vrdiAnskafsum, int anskafsumPrincip,
                        TDekRegnskabNoteVPOutput& out);
void totalOverviewShare(int p, TDekTotalOvsOutput& out);
void totalOverviewBond(int p, TDekTotalOvsOutput& out);
void buildShareTransferRows();
void buildBondTransferRows();
void transferFigures(int civilstand, TDekGenerelSkat& out);
void shareTaxFields(TDekAktieAvanceUdskrift& out);
void bondTaxFields(TDekObligationAvanceUdskrift& out);

// Bond queries the reports use (holding, valuation and cost helpers of the bond side).
namespace bq {
void nulstilNominel(int n);
double sumBev(const TObligationRec& b, int p, int fromYear, int toYear, int sign, int kind);
double kursVaerdiUltimo(const TObligationRec& b, int p, int Y, int flag);
double gennemsnit(TObligationRec& b, int p, const char* date, int Y, int type, int market, int count);
double kostprisSalgFifo(TObligationRec& b, int p, int count, int fromYear, int toYear);
double kostprisSalgGns(TObligationRec& b, int p, int Y);
double kostprisSalgEfter(TObligationRec& b, int p, int count, const char* from, const char* to);
double overfoerselsVaerdi(const TObligationRec& b, int k, int kind, int p);
} // namespace bq

} // namespace kalkyle
