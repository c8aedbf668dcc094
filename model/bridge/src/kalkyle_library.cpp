/*
 * Forwards each method to one C function of the calculation library and turns C++ references into
 * the pointers that C expects. Input records go in by const reference, and results come back as a
 * return value or in a record owned by the caller. Nothing is checked, converted or remembered on
 * the way, so index ranges and the order of calls rest with the caller. Most indexes are plain
 * 32-bit integers, so two swapped arguments still compile.
 */
#include "kursvang/model/kalkyle_api.h"

namespace kursvang {

// The type goes through unchanged and is not stored, so the caller must remember it to pass the
// same one to FreeGlobals.
void KalkyleLibrary::CreateGlobals(std::int32_t type) {
    Kalkyle_CreateGlobals(type);
}
void KalkyleLibrary::FreeGlobals(std::int32_t type) {
    Kalkyle_FreeGlobals(type);
}
// The two texts are passed as the caller's own pointers, without a copy or a null test, so they
// must stay valid at least until the call returns.
void KalkyleLibrary::PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning, std::int32_t gift,
                                               const char* start, const char* slut, std::int32_t dec) {
    Kalkyle_PrepareOverFoersel_TAktier(antal, beskatning, gift, start, slut, dec);
}
// Takes one integer fewer than the share version: there is no gift between beskatning and the
// texts.
void KalkyleLibrary::PrepareOverFoerselTObligation(std::int32_t antal, std::int32_t beskatning,
                                                   const char* start, const char* slut, std::int32_t dec) {
    Kalkyle_PrepareOverFoersel_TObligation(antal, beskatning, start, slut, dec);
}
double KalkyleLibrary::ModtagVersionsNummer() {
    return Kalkyle_Modtag_VersionsNummer();
}
void KalkyleLibrary::OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) {
    Kalkyle_OverFoer_TAktieRec(row, &rec);
}
// Two indexes are needed here, nr before row, where OverFoerTAktieRec takes a row alone. The
// record follows last.
void KalkyleLibrary::OverFoerTAktieStatusSkiftRec(std::int32_t nr, std::int32_t row,
                                                  const TDekAktieStatusSkiftRec& rec) {
    Kalkyle_OverFoer_TAktieStatusSkiftRec(nr, row, &rec);
}
void KalkyleLibrary::OverFoerTBevagelseAktRec(std::int32_t nr, std::int32_t row,
                                              const TDekBevagelseAktieRec& rec) {
    Kalkyle_OverFoer_TBevagelseAktRec(nr, row, &rec);
}
void KalkyleLibrary::OverFoerTAarligOplAktRec(std::int32_t nr, std::int32_t row,
                                              const TDekAarligOplAktieRec& rec) {
    Kalkyle_OverFoer_TAarligOplAktRec(nr, row, &rec);
}
// Shares and bonds use the same record type for these prices, so the compiler does not notice if
// this method is called in place of OverFoerTOblModificeretLagerprincipKurser.
void KalkyleLibrary::OverFoerTAktieModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                                 const TDekLagerprincipKursRec& rec) {
    Kalkyle_OverFoer_TAktieModificeretLagerprincipKurser(nr, row, &rec);
}
void KalkyleLibrary::OverFoerTGraensePerson(std::int32_t person, std::int32_t antal) {
    Kalkyle_OverFoer_TGraensePerson(person, antal);
}
void KalkyleLibrary::OverFoerTGraenseRec(std::int32_t person, std::int32_t row, const TDekGraenseRec& rec) {
    Kalkyle_OverFoer_TGraenseRec(person, row, &rec);
}
// The value row comes before the row here, but after it in ModtagTGranseVardiRec. With person 0,
// valueRow 3 and row 5, this call passes 0, 3, 5 while the reading call passes 0, 5, 3.
void KalkyleLibrary::OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                             const TDekGranseVardiRec& rec) {
    Kalkyle_OverFoer_TGranseVardiRec(person, valueRow, row, &rec);
}
void KalkyleLibrary::OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) {
    Kalkyle_OverFoer_TObligationRec(row, &rec);
}
void KalkyleLibrary::OverFoerTBevagelseObligationRec(std::int32_t nr, std::int32_t row,
                                                     const TDekBevagelseOblRec& rec) {
    Kalkyle_OverFoer_TBevagelseObligationRec(nr, row, &rec);
}
void KalkyleLibrary::OverFoerTAarligOplObligationRec(std::int32_t nr, std::int32_t row,
                                                     const TDekAarligOplOblRec& rec) {
    Kalkyle_OverFoer_TAarligOplObligationRec(nr, row, &rec);
}
void KalkyleLibrary::OverFoerTOblModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                               const TDekLagerprincipKursRec& rec) {
    Kalkyle_OverFoer_TOblModificeretLagerprincipKurser(nr, row, &rec);
}
// Takes no argument and returns nothing, so it can only work on state kept behind the C interface.
// The same holds for BeregnAarlObligation.
void KalkyleLibrary::BeregnNyeStykvaerdier() {
    Kalkyle_BeregnNyeStykvaerdier();
}
// The four integers keep the order c, p, f, t, the same as in BeregnAktieAvanceSelskab. The bond
// counterpart, BeregnAvanceObligation, takes only f and t.
void KalkyleLibrary::BeregnAktieAvance(std::int32_t c, std::int32_t p, std::int32_t f, std::int32_t t) {
    Kalkyle_BeregnAktieAvance(c, p, f, t);
}
void KalkyleLibrary::BeregnAktieAvanceSelskab(std::int32_t c, std::int32_t p, std::int32_t f,
                                              std::int32_t t) {
    Kalkyle_BeregnAktieAvanceSelskab(c, p, f, t);
}
// The integer from the library is handed back as it is. No value is treated as an error here, so
// the caller has to interpret it.
std::int32_t KalkyleLibrary::BeregnGranseKontrol(std::int32_t c) {
    return Kalkyle_BeregnGranseKontrol(c);
}
// The output record stands between row and c here, unlike the other calculations with an output
// record, where it comes last.
void KalkyleLibrary::BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t c,
                                     std::int32_t p) {
    Kalkyle_BeregnSimAvance(row, &out, c, p);
}
void KalkyleLibrary::BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) {
    Kalkyle_BeregnStatusAktie(person, &out);
}
// The output type is the same as for BeregnOvsOgNoteObligation, so only the method name tells
// whether the caller's record is filled by the share or the bond calculation.
void KalkyleLibrary::BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                                          TDekOvsKursOvsNomNoteOutput& out) {
    Kalkyle_BeregnOvsOgNoteAktie(person, princip, &out);
}
// Three neighbouring integers, a, b and c, follow the person and are passed in that order.
// BeregnNoteRegnskabObligation has the same parameter list and output type.
void KalkyleLibrary::BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t a, std::int32_t b,
                                             std::int32_t c, TDekRegnskabNoteVPOutput& out) {
    Kalkyle_BeregnNoteRegnskabAktie(person, a, b, c, &out);
}
void KalkyleLibrary::BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) {
    Kalkyle_BeregnTotalOvsAktie(person, &out);
}
void KalkyleLibrary::BeregnAarlObligation() {
    Kalkyle_BeregnAarlObligation();
}
void KalkyleLibrary::BeregnAvanceObligation(std::int32_t f, std::int32_t t) {
    Kalkyle_BeregnAvanceObligation(f, t);
}
void KalkyleLibrary::BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput& out) {
    Kalkyle_BeregnStatusObligation(person, &out);
}
void KalkyleLibrary::BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                               TDekOvsKursOvsNomNoteOutput& out) {
    Kalkyle_BeregnOvsOgNoteObligation(person, princip, &out);
}
void KalkyleLibrary::BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t a, std::int32_t b,
                                                  std::int32_t c, TDekRegnskabNoteVPOutput& out) {
    Kalkyle_BeregnNoteRegnskabObligation(person, a, b, c, &out);
}
void KalkyleLibrary::BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) {
    Kalkyle_BeregnTotalOvsObligation(person, &out);
}
double KalkyleLibrary::BeregnObligationBevHandelsrente(const char* startDato, const char* valoerDato,
                                                       char* termin, std::int32_t tilskriv, double renteSats,
                                                       double nomBelob) {
    // The C parameter for the start date is a non-const pointer, so the const must be cast away
    // for the call to compile. The library gets the caller's own buffer, not a copy. The termin
    // buffer is passed without a length, so its size must be settled by the caller.
    return Kalkyle_BeregnObligationBevHandelsrente(const_cast<char*>(startDato), valoerDato, termin, tilskriv,
                                                   renteSats, nomBelob);
}
void KalkyleLibrary::BeregnOverfoerPRSkat(std::int32_t c, std::int32_t a, std::int32_t b,
                                          TDekGenerelSkat& out) {
    Kalkyle_BeregnOverfoerPRSkat(c, a, b, &out);
}
// The four counts below take no argument. Each belongs to a Modtag method that reads one record by
// row, and none of those methods compares its row with the count.
std::int32_t KalkyleLibrary::CountOverforselAktiePR() {
    return Kalkyle_Count_OverforselAktiePR();
}
std::int32_t KalkyleLibrary::CountOverforselAktieInvPR() {
    return Kalkyle_Count_OverforselAktieInvPR();
}
std::int32_t KalkyleLibrary::CountOverforselOblPR() {
    return Kalkyle_Count_OverforselOblPR();
}
std::int32_t KalkyleLibrary::CountOverforselOblInvPR() {
    return Kalkyle_Count_OverforselOblInvPR();
}
// The receiving methods take the output record first and the index after it, the reverse of the
// OverFoer methods.
void KalkyleLibrary::ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) {
    Kalkyle_Modtag_OverforselAktieRecPR(&out, row);
}
// The record type is shared with ModtagOverforselOblInvRecPR, so the count and the read must be
// taken from the same pair: AktieInv with AktieInv, OblInv with OblInv.
void KalkyleLibrary::ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) {
    Kalkyle_Modtag_OverforselAktieInvRecPR(&out, row);
}
void KalkyleLibrary::ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) {
    Kalkyle_Modtag_OverforselOblRecPR(&out, row);
}
void KalkyleLibrary::ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) {
    Kalkyle_Modtag_OverforselOblInvRecPR(&out, row);
}
double KalkyleLibrary::ModtagNyeStykvaerdier(std::int32_t nr) {
    return Kalkyle_Modtag_NyeStykvaerdier(nr);
}
std::int32_t KalkyleLibrary::CountAarligOplAkt(std::int32_t row) {
    return Kalkyle_Count_AarligOplAkt(row);
}
// The index order is row, nr, while OverFoerTAarligOplAktRec takes nr, row. With nr 4 and row 1,
// sending passes 4, 1 and reading passes 1, 4.
void KalkyleLibrary::ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) {
    Kalkyle_Modtag_TAarligOplAktieRec(&out, row, nr);
}
std::int32_t KalkyleLibrary::CountAarligOplObligation(std::int32_t row) {
    return Kalkyle_Count_AarligOplObligation(row);
}
// Uses row, nr as the share version does, again the reverse of the matching OverFoer method.
void KalkyleLibrary::ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row,
                                                   std::int32_t nr) {
    Kalkyle_Modtag_TAarligOplObligationRec(&out, row, nr);
}
// Counting and reading use two different query types, so a caller must fill one query for the
// count and another for ModtagSalgsLinier.
std::int32_t KalkyleLibrary::CountSalgsLinier(const TDekCountSalgsLinier& query) {
    return Kalkyle_Count_SalgsLinier(&query);
}
void KalkyleLibrary::ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) {
    Kalkyle_Modtag_SalgsLinier(&out, &query);
}
void KalkyleLibrary::ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) {
    Kalkyle_Modtag_TDekSalgsLinieSummer(&out, person);
}
// There is no person or row to choose by: the call fills one record.
// ModtagObligationAvanceSkatFelter works the same way.
void KalkyleLibrary::ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) {
    Kalkyle_Modtag_AktieAvanceSkatFelter(&out);
}
void KalkyleLibrary::ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) {
    Kalkyle_Modtag_ObligationAvanceSkatFelter(&out);
}
// Returns an integer for one person, the counterpart of the antal that OverFoerTGraensePerson
// sends.
std::int32_t KalkyleLibrary::ModtagTGraensePerson(std::int32_t person) {
    return Kalkyle_Modtag_TGraensePerson(person);
}
void KalkyleLibrary::ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) {
    Kalkyle_Modtag_TGraenseRec(&out, person, row);
}
void KalkyleLibrary::ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                                           std::int32_t valueRow) {
    Kalkyle_Modtag_TGranseVardiRec(&out, person, row, valueRow);
}

} // namespace kursvang
