/*
 * Lets code stand between the bridge and a calculation library without writing out the whole
 * interface. ForwardingKalkyle is itself an IKalkyle and refers to another one: a call arrives
 * through the interface, goes on to the same function with the same arguments, and the return
 * value, the filled record or the exception goes back unchanged. It keeps no session state, checks
 * nothing and enforces no order, so the session rules are those of the library behind it. A
 * derived class overrides single functions and reaches the inner library through the protected
 * accessor.
 */
#pragma once
// The calculation library behind another one, every call passed on as it is: a test or a benchmark overrides
// the calls it watches and passes them on in turn.

#include "kursvang/model/kalkyle_api.h"

namespace kursvang {

// KalkyleLibrary is final, so the real library is watched by wrapping it here and not by deriving
// from it. A pure function added to IKalkyle needs its override here too, or this class becomes
// abstract and can no longer be constructed. The override keyword catches a changed parameter
// type, but two swapped std::int32_t parameters still compile, so their order must be checked by
// eye.
class ForwardingKalkyle : public IKalkyle {
public:
    // The library is borrowed and must outlive this object. Wrappers can be stacked when the inner
    // one is passed as an IKalkyle&. An argument whose static type is already ForwardingKalkyle
    // selects the implicit copy constructor instead, and the copy then refers to the same inner
    // library without passing through the first wrapper.
    explicit ForwardingKalkyle(IKalkyle& lib)
        : lib_(lib) {}

    // Constructing or destroying the wrapper neither opens nor frees a session; that happens just
    // when the caller asks for it through these two functions.
    void CreateGlobals(std::int32_t type) override { lib_.CreateGlobals(type); }
    void FreeGlobals(std::int32_t type) override { lib_.FreeGlobals(type); }
    // The date pointers go on as they are, without a copy, so the inner library reads the caller's
    // own buffers.
    void PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning, std::int32_t giftHeleAaret,
                                   const char* startDato, const char* slutDato,
                                   std::int32_t antalDecimaler) override {
        lib_.PrepareOverFoerselTAktier(antal, beskatning, giftHeleAaret, startDato, slutDato, antalDecimaler);
    }
    void PrepareOverFoerselTObligation(std::int32_t antal, std::int32_t beskatning, const char* startDato,
                                       const char* slutDato, std::int32_t antalDecimaler) override {
        lib_.PrepareOverFoerselTObligation(antal, beskatning, startDato, slutDato, antalDecimaler);
    }
    double ModtagVersionsNummer() override { return lib_.ModtagVersionsNummer(); }
    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) override {
        lib_.OverFoerTAktieRec(row, rec);
    }
    void OverFoerTAktieStatusSkiftRec(std::int32_t nr, std::int32_t row,
                                      const TDekAktieStatusSkiftRec& rec) override {
        lib_.OverFoerTAktieStatusSkiftRec(nr, row, rec);
    }
    void OverFoerTBevagelseAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekBevagelseAktieRec& rec) override {
        lib_.OverFoerTBevagelseAktRec(nr, row, rec);
    }
    void OverFoerTAarligOplAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekAarligOplAktieRec& rec) override {
        lib_.OverFoerTAarligOplAktRec(nr, row, rec);
    }
    // Shares and bonds use the same price record type here, so only the function name tells which
    // kind of security the price belongs to.
    void OverFoerTAktieModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                     const TDekLagerprincipKursRec& rec) override {
        lib_.OverFoerTAktieModificeretLagerprincipKurser(nr, row, rec);
    }
    void OverFoerTGraensePerson(std::int32_t person, std::int32_t antal) override {
        lib_.OverFoerTGraensePerson(person, antal);
    }
    void OverFoerTGraenseRec(std::int32_t person, std::int32_t row, const TDekGraenseRec& rec) override {
        lib_.OverFoerTGraenseRec(person, row, rec);
    }
    // The order is (person, valueRow, row), while the read-back ModtagTGranseVardiRec takes
    // (person, row, valueRow). For person 1, row 2 and valueRow 5 the numbers are 1, 5, 2 here and
    // 1, 2, 5 there.
    void OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                 const TDekGranseVardiRec& rec) override {
        lib_.OverFoerTGranseVardiRec(person, valueRow, row, rec);
    }
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) override {
        lib_.OverFoerTObligationRec(row, rec);
    }
    void OverFoerTBevagelseObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekBevagelseOblRec& rec) override {
        lib_.OverFoerTBevagelseObligationRec(nr, row, rec);
    }
    void OverFoerTAarligOplObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekAarligOplOblRec& rec) override {
        lib_.OverFoerTAarligOplObligationRec(nr, row, rec);
    }
    void OverFoerTOblModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                   const TDekLagerprincipKursRec& rec) override {
        lib_.OverFoerTOblModificeretLagerprincipKurser(nr, row, rec);
    }
    void BeregnNyeStykvaerdier() override { lib_.BeregnNyeStykvaerdier(); }
    void BeregnAktieAvance(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                           std::int32_t tilAar) override {
        lib_.BeregnAktieAvance(civilstand, personValgt, fraAar, tilAar);
    }
    // Has the same signature as BeregnAktieAvance but is a function of its own, so a derived class
    // that watches the share gains computations has to override both.
    void BeregnAktieAvanceSelskab(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                                  std::int32_t tilAar) override {
        lib_.BeregnAktieAvanceSelskab(civilstand, personValgt, fraAar, tilAar);
    }
    // The result is a return value here and not a record, so an override that watches this call
    // must hand the number back as well.
    std::int32_t BeregnGranseKontrol(std::int32_t civilstand) override {
        return lib_.BeregnGranseKontrol(civilstand);
    }
    void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t civilstand,
                         std::int32_t personValgt) override {
        lib_.BeregnSimAvance(row, out, civilstand, personValgt);
    }
    // The out record is the caller's own, passed on by reference. An override that wants to look
    // at the answer calls the inner library first and reads the record afterwards; before that it
    // holds whatever the caller left in it.
    void BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) override {
        lib_.BeregnStatusAktie(person, out);
    }
    void BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                              TDekOvsKursOvsNomNoteOutput& out) override {
        lib_.BeregnOvsOgNoteAktie(person, princip, out);
    }
    void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t vurderPrincip, std::int32_t vrdiAnskafsum,
                                 std::int32_t anskafsumPrincip, TDekRegnskabNoteVPOutput& out) override {
        lib_.BeregnNoteRegnskabAktie(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
    }
    void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) override {
        lib_.BeregnTotalOvsAktie(person, out);
    }
    void BeregnAarlObligation() override { lib_.BeregnAarlObligation(); }
    void BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar) override {
        lib_.BeregnAvanceObligation(fraAar, tilAar);
    }
    void BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput& out) override {
        lib_.BeregnStatusObligation(person, out);
    }
    void BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                   TDekOvsKursOvsNomNoteOutput& out) override {
        lib_.BeregnOvsOgNoteObligation(person, princip, out);
    }
    void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t vurderPrincip,
                                      std::int32_t vrdiAnskafsum, std::int32_t anskafsumPrincip,
                                      TDekRegnskabNoteVPOutput& out) override {
        lib_.BeregnNoteRegnskabObligation(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
    }
    void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) override {
        lib_.BeregnTotalOvsObligation(person, out);
    }
    // The termin pointer is passed on without a copy, so what the inner library writes there
    // reaches the caller's buffer.
    double BeregnObligationBevHandelsrente(const char* startDato, const char* valoerDato, char* termin,
                                           std::int32_t tilskriv, double renteSats,
                                           double nomBelob) override {
        return lib_.BeregnObligationBevHandelsrente(startDato, valoerDato, termin, tilskriv, renteSats,
                                                    nomBelob);
    }
    void BeregnOverfoerPRSkat(std::int32_t civilstand, std::int32_t indgVrdi, std::int32_t indeksering,
                              TDekGenerelSkat& out) override {
        lib_.BeregnOverfoerPRSkat(civilstand, indgVrdi, indeksering, out);
    }
    // Nothing is cached: asking a count twice gives two calls to the inner library, which keeps
    // the number of calls seen on both sides the same.
    std::int32_t CountOverforselAktiePR() override { return lib_.CountOverforselAktiePR(); }
    std::int32_t CountOverforselAktieInvPR() override { return lib_.CountOverforselAktieInvPR(); }
    std::int32_t CountOverforselOblPR() override { return lib_.CountOverforselOblPR(); }
    std::int32_t CountOverforselOblInvPR() override { return lib_.CountOverforselOblInvPR(); }
    void ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) override {
        lib_.ModtagOverforselAktieRecPR(out, row);
    }
    void ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) override {
        lib_.ModtagOverforselAktieInvRecPR(out, row);
    }
    void ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) override {
        lib_.ModtagOverforselOblRecPR(out, row);
    }
    void ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) override {
        lib_.ModtagOverforselOblInvRecPR(out, row);
    }
    double ModtagNyeStykvaerdier(std::int32_t nr) override { return lib_.ModtagNyeStykvaerdier(nr); }
    std::int32_t CountAarligOplAkt(std::int32_t row) override { return lib_.CountAarligOplAkt(row); }
    void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) override {
        lib_.ModtagTAarligOplAktieRec(out, row, nr);
    }
    std::int32_t CountAarligOplObligation(std::int32_t row) override {
        return lib_.CountAarligOplObligation(row);
    }
    // The read-back order is (row, nr) after the record, the reverse of (nr, row) in the hand-in
    // OverFoerTAarligOplObligationRec.
    void ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row, std::int32_t nr) override {
        lib_.ModtagTAarligOplObligationRec(out, row, nr);
    }
    std::int32_t CountSalgsLinier(const TDekCountSalgsLinier& query) override {
        return lib_.CountSalgsLinier(query);
    }
    void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) override {
        lib_.ModtagSalgsLinier(out, query);
    }
    void ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) override {
        lib_.ModtagTDekSalgsLinieSummer(out, person);
    }
    void ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) override {
        lib_.ModtagAktieAvanceSkatFelter(out);
    }
    void ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) override {
        lib_.ModtagObligationAvanceSkatFelter(out);
    }
    std::int32_t ModtagTGraensePerson(std::int32_t person) override {
        return lib_.ModtagTGraensePerson(person);
    }
    void ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) override {
        lib_.ModtagTGraenseRec(out, person, row);
    }
    void ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                               std::int32_t valueRow) override {
        lib_.ModtagTGranseVardiRec(out, person, row, valueRow);
    }

protected:
    // An override passes its call on through this reference, or through the qualified base
    // function. Calling the same function unqualified on itself would dispatch to the override
    // again and recurse without end. The reference is non-const even from a const wrapper, because
    // the constness of the wrapper does not extend to the object it refers to.
    IKalkyle& Library() const { return lib_; }

private:
    // Bound once in the constructor and not owned. As a reference member it cannot be reseated, so
    // wrappers have no copy assignment.
    IKalkyle& lib_;
};

} // namespace kursvang
