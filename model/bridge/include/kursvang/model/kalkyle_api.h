/*
 * Separates the bridge from the concrete calculation library, so that the same session code runs
 * against the real one or a substitute. The functions of IKalkyle fall into session, hand-over,
 * computation and read-back, and KalkyleLibrary overrides them all. No function takes a session
 * handle: the calls work on the state that lives between CreateGlobals and FreeGlobals, so their
 * order matters. Records go in by const reference, and answers come back as a return value or in
 * storage the caller supplies.
 */
#pragma once
// The calculation library as the bridge sees it: one virtual function per export it calls. The program
// uses KalkyleLibrary, which forwards to libKalkyle.so; tests put a recording fake in its place.

#include "kursvang/model/kalkyle_records.h"

#include <cstdint>

namespace kursvang {

// There is no common error result: a failure reaches the bridge as an exception, which it turns
// into the class belonging to the DllCall. CreateGlobals, FreeGlobals and
// BeregnObligationBevHandelsrente have no entry in that enum. Apart from the destructor the
// functions are pure, so a substitute must define each of them, directly or by deriving from
// ForwardingKalkyle.
class IKalkyle {
public:
    // Virtual so that an implementation can be destroyed through the interface. It does not call
    // FreeGlobals; an open session has to be freed by whoever opened it.
    virtual ~IKalkyle() = default;

    // Session.
    virtual void CreateGlobals(std::int32_t type) = 0;
    // Must also be reached when a call in between throws, which is why the bridge ties it to a
    // session and not to the last line of an operation.
    virtual void FreeGlobals(std::int32_t type) = 0;
    // Announces the number of shares, the period and the decimals before the share records follow.
    // It has giftHeleAaret between beskatning and the dates, which the bond variant lacks.
    virtual void PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning,
                                           std::int32_t giftHeleAaret, const char* startDato,
                                           const char* slutDato, std::int32_t antalDecimaler) = 0;
    // The bond counterpart, with its own count of securities. Both dates are plain character
    // pointers of the same type, so swapping start and end compiles.
    virtual void PrepareOverFoerselTObligation(std::int32_t antal, std::int32_t beskatning,
                                               const char* startDato, const char* slutDato,
                                               std::int32_t antalDecimaler) = 0;
    // Asks nothing about a customer, so a bridge made without one can still answer it.
    virtual double ModtagVersionsNummer() = 0;

    // Hand-over of shares, limits and bonds.
    virtual void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) = 0;
    // Takes two numbers of the same type, nr before row. The other hand-ins below a share or a
    // bond keep that order, and a swap is not noticed by the compiler.
    virtual void OverFoerTAktieStatusSkiftRec(std::int32_t nr, std::int32_t row,
                                              const TDekAktieStatusSkiftRec& rec) = 0;
    virtual void OverFoerTBevagelseAktRec(std::int32_t nr, std::int32_t row,
                                          const TDekBevagelseAktieRec& rec) = 0;
    virtual void OverFoerTAarligOplAktRec(std::int32_t nr, std::int32_t row,
                                          const TDekAarligOplAktieRec& rec) = 0;
    // Shares its exception class with OverFoerTOblModificeretLagerprincipKurser, so the class of a
    // failure does not tell whether a share or a bond was being handed in.
    virtual void OverFoerTAktieModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                             const TDekLagerprincipKursRec& rec) = 0;
    // Gives the number of limits for one person; the limits themselves follow one by one through
    // OverFoerTGraenseRec.
    virtual void OverFoerTGraensePerson(std::int32_t person, std::int32_t antal) = 0;
    virtual void OverFoerTGraenseRec(std::int32_t person, std::int32_t row, const TDekGraenseRec& rec) = 0;
    // Mind the order: valueRow comes before row here and after it in ModtagTGranseVardiRec.
    virtual void OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                         const TDekGranseVardiRec& rec) = 0;
    virtual void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) = 0;
    virtual void OverFoerTBevagelseObligationRec(std::int32_t nr, std::int32_t row,
                                                 const TDekBevagelseOblRec& rec) = 0;
    virtual void OverFoerTAarligOplObligationRec(std::int32_t nr, std::int32_t row,
                                                 const TDekAarligOplOblRec& rec) = 0;
    virtual void OverFoerTOblModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                           const TDekLagerprincipKursRec& rec) = 0;

    // Computations.
    virtual void BeregnNyeStykvaerdier() = 0;
    // Returns nothing itself. The results stay in the session and are fetched by the read-backs,
    // so they must be read before FreeGlobals.
    virtual void BeregnAktieAvance(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                                   std::int32_t tilAar) = 0;
    // Takes the same arguments as BeregnAktieAvance and shares its exception class, so a caller
    // has to choose deliberately between the two; neither the compiler nor the raised class shows
    // a mix-up.
    virtual void BeregnAktieAvanceSelskab(std::int32_t civilstand, std::int32_t personValgt,
                                          std::int32_t fraAar, std::int32_t tilAar) = 0;
    virtual std::int32_t BeregnGranseKontrol(std::int32_t civilstand) = 0;
    // Works on one share row and fills its answer directly. The record stands between row and the
    // two person arguments, unlike the computations below, where it comes last.
    virtual void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t civilstand,
                                 std::int32_t personValgt) = 0;
    // Has no row argument: the bridge hands the security in alone as row 0 and asks about that
    // row. The same holds for the other computations that take a person and fill one record.
    virtual void BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) = 0;
    virtual void BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                                      TDekOvsKursOvsNomNoteOutput& out) = 0;
    // Four std::int32_t arguments in a row, two of them principles with vrdiAnskafsum between
    // them. A wrong order compiles and would pass one setting off as another.
    virtual void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t vurderPrincip,
                                         std::int32_t vrdiAnskafsum, std::int32_t anskafsumPrincip,
                                         TDekRegnskabNoteVPOutput& out) = 0;
    virtual void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) = 0;
    virtual void BeregnAarlObligation() = 0;
    // Takes the years but neither civilstand nor personValgt, which the share gains computations
    // require.
    virtual void BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar) = 0;
    virtual void BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput& out) = 0;
    // Fills the same record type as the share variant, so calling the wrong one of the two
    // compiles. The status questions are different: shares and bonds have separate record types
    // there.
    virtual void BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                           TDekOvsKursOvsNomNoteOutput& out) = 0;
    virtual void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t vurderPrincip,
                                              std::int32_t vrdiAnskafsum, std::int32_t anskafsumPrincip,
                                              TDekRegnskabNoteVPOutput& out) = 0;
    virtual void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) = 0;
    // termin may be rewritten by the library.
    virtual double BeregnObligationBevHandelsrente(const char* startDato, const char* valoerDato,
                                                   char* termin, std::int32_t tilskriv, double renteSats,
                                                   double nomBelob) = 0;
    // One general record is filled directly. The lists with PR in their names are fetched
    // separately, each with a count and then one call per row.
    virtual void BeregnOverfoerPRSkat(std::int32_t civilstand, std::int32_t indgVrdi,
                                      std::int32_t indeksering, TDekGenerelSkat& out) = 0;

    // Read-backs.
    virtual std::int32_t CountOverforselAktiePR() = 0;
    virtual std::int32_t CountOverforselAktieInvPR() = 0;
    virtual std::int32_t CountOverforselOblPR() = 0;
    virtual std::int32_t CountOverforselOblInvPR() = 0;
    // The record comes first and the row last, the opposite of the hand-ins, where the record is
    // the last argument.
    virtual void ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) = 0;
    // Uses the same record type as the bond list ModtagOverforselOblInvRecPR, so the count asked
    // must be the one belonging to the same list.
    virtual void ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) = 0;
    virtual void ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) = 0;
    virtual void ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) = 0;
    // Returns one value per call; the bridge gathers them into a vector.
    virtual double ModtagNyeStykvaerdier(std::int32_t nr) = 0;
    virtual std::int32_t CountAarligOplAkt(std::int32_t row) = 0;
    // Fills the same record type that OverFoerTAarligOplAktRec hands in, but takes row before nr
    // where the hand-in takes nr before row.
    virtual void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) = 0;
    virtual std::int32_t CountAarligOplObligation(std::int32_t row) = 0;
    virtual void ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row,
                                               std::int32_t nr) = 0;
    // The count and the fetch of sales lines use different query types, so a query built for one
    // cannot be passed to the other by mistake.
    virtual std::int32_t CountSalgsLinier(const TDekCountSalgsLinier& query) = 0;
    virtual void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) = 0;
    virtual void ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) = 0;
    virtual void ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) = 0;
    virtual void ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) = 0;
    // Returns a number and fills no record, although its name is like those of the record
    // read-backs. It mirrors OverFoerTGraensePerson, which takes the number as antal.
    virtual std::int32_t ModtagTGraensePerson(std::int32_t person) = 0;
    // Limits are read and handed in with the same record types, which lets the bridge take the
    // limits from a nested check and hand them in to another operation.
    virtual void ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) = 0;
    virtual void ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                                       std::int32_t valueRow) = 0;
};

// The real library, libKalkyle.so.
class KalkyleLibrary final : public IKalkyle {
public:
    // The class declares no data members, so no session is stored in the object itself. Creating a
    // second KalkyleLibrary therefore does not open a second session; only this call concerns the
    // library's state.
    void CreateGlobals(std::int32_t type) override;
    void FreeGlobals(std::int32_t type) override;
    void PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning, std::int32_t giftHeleAaret,
                                   const char* startDato, const char* slutDato,
                                   std::int32_t antalDecimaler) override;
    void PrepareOverFoerselTObligation(std::int32_t antal, std::int32_t beskatning, const char* startDato,
                                       const char* slutDato, std::int32_t antalDecimaler) override;
    double ModtagVersionsNummer() override;
    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) override;
    void OverFoerTAktieStatusSkiftRec(std::int32_t nr, std::int32_t row,
                                      const TDekAktieStatusSkiftRec& rec) override;
    void OverFoerTBevagelseAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekBevagelseAktieRec& rec) override;
    void OverFoerTAarligOplAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekAarligOplAktieRec& rec) override;
    void OverFoerTAktieModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                     const TDekLagerprincipKursRec& rec) override;
    void OverFoerTGraensePerson(std::int32_t person, std::int32_t antal) override;
    void OverFoerTGraenseRec(std::int32_t person, std::int32_t row, const TDekGraenseRec& rec) override;
    void OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                 const TDekGranseVardiRec& rec) override;
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) override;
    void OverFoerTBevagelseObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekBevagelseOblRec& rec) override;
    void OverFoerTAarligOplObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekAarligOplOblRec& rec) override;
    void OverFoerTOblModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                   const TDekLagerprincipKursRec& rec) override;
    void BeregnNyeStykvaerdier() override;
    void BeregnAktieAvance(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                           std::int32_t tilAar) override;
    // Kept apart from BeregnAktieAvance down to this class, because each stands for an export of
    // its own.
    void BeregnAktieAvanceSelskab(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                                  std::int32_t tilAar) override;
    std::int32_t BeregnGranseKontrol(std::int32_t civilstand) override;
    void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t civilstand,
                         std::int32_t personValgt) override;
    void BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) override;
    void BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                              TDekOvsKursOvsNomNoteOutput& out) override;
    void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t vurderPrincip, std::int32_t vrdiAnskafsum,
                                 std::int32_t anskafsumPrincip, TDekRegnskabNoteVPOutput& out) override;
    void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) override;
    void BeregnAarlObligation() override;
    void BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar) override;
    void BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput& out) override;
    void BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                   TDekOvsKursOvsNomNoteOutput& out) override;
    void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t vurderPrincip,
                                      std::int32_t vrdiAnskafsum, std::int32_t anskafsumPrincip,
                                      TDekRegnskabNoteVPOutput& out) override;
    void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) override;
    // The termin buffer must be writable: its type is char* without const, while the other two
    // dates are only read through their pointers. A string literal is therefore no valid argument
    // for it.
    double BeregnObligationBevHandelsrente(const char* startDato, const char* valoerDato, char* termin,
                                           std::int32_t tilskriv, double renteSats, double nomBelob) override;
    void BeregnOverfoerPRSkat(std::int32_t civilstand, std::int32_t indgVrdi, std::int32_t indeksering,
                              TDekGenerelSkat& out) override;
    std::int32_t CountOverforselAktiePR() override;
    std::int32_t CountOverforselAktieInvPR() override;
    std::int32_t CountOverforselOblPR() override;
    std::int32_t CountOverforselOblInvPR() override;
    void ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) override;
    void ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) override;
    void ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) override;
    void ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) override;
    double ModtagNyeStykvaerdier(std::int32_t nr) override;
    std::int32_t CountAarligOplAkt(std::int32_t row) override;
    void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) override;
    std::int32_t CountAarligOplObligation(std::int32_t row) override;
    void ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row, std::int32_t nr) override;
    std::int32_t CountSalgsLinier(const TDekCountSalgsLinier& query) override;
    void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) override;
    void ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) override;
    void ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) override;
    void ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) override;
    std::int32_t ModtagTGraensePerson(std::int32_t person) override;
    void ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) override;
    // The row of the limit comes before the row of its value, as in the interface; the matching
    // hand-in in this class has them the other way round.
    void ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                               std::int32_t valueRow) override;
};

} // namespace kursvang
