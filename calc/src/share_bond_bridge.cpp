// The bond queries and steps that the share side's reports and transfer figures
// use, taken from the bond side of the library.
#include "bond_gains.h"
#include "bond_helpers.h"
#include "bond_statements.h"
#include "new_unit_values.h"
#include "share_common.h"

namespace kalkyle {

void runNewUnitValuesOnce() {
    NyeStykvaerdier(shares());
}

// The bond steps of the transfer figures; the small-amount rule applies at most
// once per person and session, wherever it first runs.
void runBondStatements() {
    BeregnAarligeObligationer(*bondState());
}
void runBondGains(int fraAar, int tilAar) {
    BeregnAvanceObligation(*bondState(), fraAar, tilAar);
}
void applySmallAmountRule(int person) {
    AnvendBagatelgraense(*bondState(), person);
}

namespace bq {
void nulstilNominel(int n) {
    NulstilNominel(*bondState(), n);
}
double sumBev(const TObligationRec& b, int p, int fromYear, int toYear, int sign, int kind) {
    return SumBevaegelser(b, p, fromYear, toYear, sign, kind);
}
double kursVaerdiUltimo(const TObligationRec& b, int p, int Y, int flag) {
    return KursVaerdiUltimo(b, p, Y, flag);
}
double gennemsnit(TObligationRec& b, int p, const char* date, int Y, int type, int market, int count) {
    return Gennemsnit(b, p, date, Y, type, market, count);
}
double kostprisSalgFifo(TObligationRec& b, int p, int count, int fromYear, int toYear) {
    return KostprisSalgFifo(b, p, count > 0 ? count : static_cast<int>(b.Bev.size()), fromYear, toYear);
}
double kostprisSalgGns(TObligationRec& b, int p, int Y) {
    return KostprisSalgGns(b, p, Y);
}
double kostprisSalgEfter(TObligationRec& b, int p, int count, const char* from, const char* to) {
    return KostprisSalgEfter(p, count, from, to, b);
}
double overfoerselsVaerdi(const TObligationRec& b, int k, int kind, int p) {
    return OverfoerselsVaerdi(b, k, kind, p);
}
} // namespace bq

} // namespace kalkyle
