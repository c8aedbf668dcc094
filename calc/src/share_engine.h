// Working data of one run of the share gains engine: the share info of the
// person being calculated and the steps that the engine, the realisation and
// the mark-to-market pass call in one another.
#pragma once

#include "share_common.h"

namespace kalkyle {

struct ShareInfo {
    int nWork = 0;       // length of the working list in the spare row
    double hold[4] = {}; // open parcels by kind: bonus shares, rights, the rest, total
    int secEntry = 0;    // next free security entry of the person
    int parcels = 0;     // parcels matched so far for the sale being built
    int saleDates = 0;   // sale-date entries filled for the current share
    Dato entryDate = d19051993();
    int entryDay = fixedDay<19, 5, 1993>(); // day number of entryDate
    std::vector<Dato> limitDates;
    std::vector<LimitValue> limitValues; // of limitDates, in their order
    LimitValue limit2005;                // of 31-12-2005
    // No value of limitValues is above 0, so no limit date exceeds its limit:
    // no sale of the person gets entry prices or a limit exceeded in three years.
    bool limitsQuiet = false;
    double rightsAcq = 0;                     // acquisition sum of the rights consumed by the current sale
    bool applied1993 = false;                 // the 1993 price was applied to the current share
    std::vector<double> entryPrices, scratch; // percent prices per limit row of the group
    // Per parcel line of the current sale; a line's acquisition date is its BevDato.
    std::vector<double> parcelAcq;
    // Work lists of the principal shareholders' reduction of a sale.
    std::vector<double> reductionGross, reductionShare;
    // The lines of the sale simulation's sale and the parcels it used, read by
    // the simulation after the run; empty when the run had no simulated sale.
    std::vector<TSalgLinie> simulatedEntry;
    int simulatedParcels = 0;
};

struct EngineRun {
    int civilstand = 0;
    int person = 0;
    int salesCounter = 0;
    bool tablesReplaced = false;  // a share's movement table was replaced by the mark-to-market hand-off
    bool limitsKnown = false;     // the limit dates of the person were taken over from person 0
    std::vector<double> kurs1993; // per share, percent of nominal
    std::vector<double> aabnKurs; // opening price per share, percent of nominal
    ShareInfo info;
};

// The engine's state of the last run; the sale simulation reads it afterwards.
EngineRun& engineRun();

std::vector<TBevagelseAktieRec>& workingList();
TSalgRec& currentSalesRecord(int p);

// Parcel kind of a share type: 1 allotted bonus shares, 2 rights, 3 shares, 0 none.
int parcelKind(int aktType);
bool isShareType(int aktType); // 1, 2, 3, 5 or 6

int incomeType(const TAktieRec& s, const TBevagelseAktieRec& parcel, int yearsHeld, const char* acquired,
               const char* saleDate, int exceeded3, int exceeded2005, int p);
// The same with the sale date's day number at hand.
int incomeType(const TAktieRec& s, const TBevagelseAktieRec& parcel, int yearsHeld, const char* acquired,
               int saleDay, int exceeded3, int exceeded2005, int p);
// The day number of a date text of a working row (its own date read once, or the text read).
int dayOfRowDate(const TBevagelseAktieRec& row, const char* date);
bool poolTest(TBevagelseAktieRec& parcel, const TAktieRec& s, const char* saleDate, int beskatning,
              int exceeded2005);
// The same with the sale date's day number at hand.
bool poolTest(TBevagelseAktieRec& parcel, const TAktieRec& s, const char* saleDate, int saleDay,
              int beskatning, int exceeded2005);
double holdingInList(const std::vector<TBevagelseAktieRec>& w, int n, int p, const char* date);

void realiseShare(int sIdx, int p, TSalgRec& rec);
void markToMarketShare(int sIdx, int p, TSalgRec& rec);

} // namespace kalkyle
