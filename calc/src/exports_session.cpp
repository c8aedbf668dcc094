// C exports of the session, the hand-over and the read-back of annual statements
// and limits: a thin skin over handover.h. Null record addresses do nothing.
#include "handover.h"
#include "kalkyle/kalkyle.h"
#include "session_state.h"

using namespace kalkyle;

extern "C" {

void Kalkyle_CreateGlobals(int32_t type) {
    createSession(type);
}

void Kalkyle_FreeGlobals(int32_t type) {
    // Whatever the type, nothing of the session may survive into the next one.
    if (type > 0)
        freeSession();
}

// Opens the share part and has to come before its rows, since it replaces earlier ones. A null
// date or a negative count is refused in prepareShares and leaves the old part standing.
void Kalkyle_PrepareOverFoersel_TAktier(int32_t antal, int32_t Beskatning, int32_t GiftHeleAaret,
                                        const char* StartDato, const char* SlutDato, int32_t AntalDecimaler) {
    prepareShares(antal, Beskatning, GiftHeleAaret, StartDato, SlutDato, AntalDecimaler);
}

// The period and the number of decimals go into the same general state that the share opening
// writes, so the part opened last decides them for both.
void Kalkyle_PrepareOverFoersel_TObligation(int32_t antal, int32_t Beskatning, const char* StartDato,
                                            const char* SlutDato, int32_t AntalDecimaler) {
    prepareBonds(antal, Beskatning, StartDato, SlutDato, AntalDecimaler);
}

void Kalkyle_RecordSize(TDekCheckSizeof* out) {
    if (out != nullptr)
        fillRecordSizes(*out);
}

double Kalkyle_Modtag_VersionsNummer(void) {
    return 6.4;
}

// Replaces the whole row, movements and prices included, so the share goes before everything that
// belongs to it.
void Kalkyle_OverFoer_TAktieRec(int32_t row, const TDekAktieRec* rec) {
    if (rec != nullptr)
        handOverShare(row, *rec);
}

// The first index counts within the share and the second picks the share, an order that the
// movements and modified prices keep too.
void Kalkyle_OverFoer_TAktieStatusSkiftRec(int32_t i, int32_t row, const TDekAktieStatusSkiftRec* rec) {
    if (rec != nullptr)
        handOverShareStatus(i, row, *rec);
}

// The movement with index NBev - 1 sets off the building of the share's annual rows, so it has to
// be handed over last, and before the annual statements.
void Kalkyle_OverFoer_TBevagelseAktRec(int32_t i, int32_t row, const TDekBevagelseAktieRec* rec) {
    if (rec != nullptr)
        handOverShareMovement(i, row, *rec);
}

// The first index is ignored: the statement finds its place by the person and year in the record.
void Kalkyle_OverFoer_TAarligOplAktRec(int32_t, int32_t row, const TDekAarligOplAktieRec* rec) {
    if (rec != nullptr)
        handOverShareStatement(row, *rec);
}

void Kalkyle_OverFoer_TAktieModificeretLagerprincipKurser(int32_t i, int32_t row,
                                                          const TDekLagerprincipKursRec* rec) {
    if (rec != nullptr)
        handOverShareModifiedPrice(i, row, *rec);
}

// Sets the length of the person's limit list and empties it, so it goes before the limits.
void Kalkyle_OverFoer_TGraensePerson(int32_t person, int32_t n) {
    handOverLimitPerson(person, n);
}

void Kalkyle_OverFoer_TGraenseRec(int32_t person, int32_t r, const TDekGraenseRec* rec) {
    if (rec != nullptr)
        handOverLimit(person, r, *rec);
}

// Here the value index comes before the limit index; Kalkyle_Modtag_TGranseVardiRec takes them the
// other way round.
void Kalkyle_OverFoer_TGranseVardiRec(int32_t person, int32_t v, int32_t r, const TDekGranseVardiRec* rec) {
    if (rec != nullptr)
        handOverLimitValue(person, v, r, *rec);
}

void Kalkyle_OverFoer_TObligationRec(int32_t row, const TDekObligationRec* rec) {
    if (rec != nullptr)
        handOverBond(row, *rec);
}

void Kalkyle_OverFoer_TBevagelseObligationRec(int32_t i, int32_t row, const TDekBevagelseOblRec* rec) {
    if (rec != nullptr)
        handOverBondMovement(i, row, *rec);
}

void Kalkyle_OverFoer_TAarligOplObligationRec(int32_t, int32_t row, const TDekAarligOplOblRec* rec) {
    if (rec != nullptr)
        handOverBondStatement(row, *rec);
}

void Kalkyle_OverFoer_TOblModificeretLagerprincipKurser(int32_t i, int32_t row,
                                                        const TDekLagerprincipKursRec* rec) {
    if (rec != nullptr)
        handOverBondModifiedPrice(i, row, *rec);
}

// Once the last movement is in, this counts the rows built from the movements, one per person and
// year, which need not equal the NAarl handed over.
int32_t Kalkyle_Count_AarligOplAkt(int32_t row) {
    return countShareStatements(row);
}

void Kalkyle_Modtag_TAarligOplAktieRec(TDekAarligOplAktieRec* out, int32_t row, int32_t i) {
    if (out != nullptr)
        readShareStatement(*out, row, i);
}

int32_t Kalkyle_Count_AarligOplObligation(int32_t row) {
    return countBondStatements(row);
}

void Kalkyle_Modtag_TAarligOplObligationRec(TDekAarligOplOblRec* out, int32_t row, int32_t i) {
    if (out != nullptr)
        readBondStatement(*out, row, i);
}

// Returns a count, not a record; the limits themselves are read with indexes below it.
int32_t Kalkyle_Modtag_TGraensePerson(int32_t person) {
    return countLimits(person);
}

void Kalkyle_Modtag_TGraenseRec(TDekGraenseRec* out, int32_t person, int32_t r) {
    if (out != nullptr)
        readLimit(*out, person, r);
}

void Kalkyle_Modtag_TGranseVardiRec(TDekGranseVardiRec* out, int32_t person, int32_t r, int32_t v) {
    if (out != nullptr)
        readLimitValue(*out, person, r, v);
}

} // extern "C"
