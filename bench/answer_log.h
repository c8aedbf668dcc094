#pragma once
// A calculation library that keeps every answer it gives: each output record
// and each returned figure, under the question it answers (the kind of
// session, the securities handed in, their years and principle, the call and
// its arguments). Two runs that asked the same questions, in whatever order
// and however often, keep the same answers: a floor's replay is checked
// against the work's answers with it.

#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/program_aar.h"

#include <cstring>
#include <map>
#include <string>

namespace kursvang::bench {

class AnswerLog final : public IKalkyle {
public:
    explicit AnswerLog(IKalkyle& library)
        : lib_(library) {}

    /// Every answer under its question; an answer given again replaces the first (they are compared).
    std::map<std::string, std::string> Answers;
    /// The sessions opened.
    long Sessions = 0;

    void CreateGlobals(std::int32_t type) override {
        ++Sessions;
        type_ = type;
        first_.clear();
        count_ = 0;
        years_.clear();
        lib_.CreateGlobals(type);
    }
    void FreeGlobals(std::int32_t type) override { lib_.FreeGlobals(type); }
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
        security(rec.AktFond, sizeof rec.AktFond, rec.FraAar, rec.TilAar, rec.Princip);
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
    void OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                 const TDekGranseVardiRec& rec) override {
        lib_.OverFoerTGranseVardiRec(person, valueRow, row, rec);
    }
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) override {
        security(rec.FondsKode, sizeof rec.FondsKode, rec.FraAar, rec.TilAar, rec.Princip);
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
    void BeregnAktieAvanceSelskab(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                                  std::int32_t tilAar) override {
        lib_.BeregnAktieAvanceSelskab(civilstand, personValgt, fraAar, tilAar);
    }
    std::int32_t BeregnGranseKontrol(std::int32_t civilstand) override {
        const std::int32_t r = lib_.BeregnGranseKontrol(civilstand);
        keep("BeregnGranseKontrol", {civilstand}, r);
        return r;
    }
    void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t civilstand,
                         std::int32_t personValgt) override {
        lib_.BeregnSimAvance(row, out, civilstand, personValgt);
        keep("BeregnSimAvance", {row, civilstand, personValgt}, out);
    }
    void BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) override {
        lib_.BeregnStatusAktie(person, out);
        keep("BeregnStatusAktie", {person}, out);
    }
    void BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                              TDekOvsKursOvsNomNoteOutput& out) override {
        lib_.BeregnOvsOgNoteAktie(person, princip, out);
        keep("BeregnOvsOgNoteAktie", {person, princip}, out);
    }
    void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t vurderPrincip, std::int32_t vrdiAnskafsum,
                                 std::int32_t anskafsumPrincip, TDekRegnskabNoteVPOutput& out) override {
        lib_.BeregnNoteRegnskabAktie(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
        keep("BeregnNoteRegnskabAktie", {person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip}, out);
    }
    void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) override {
        lib_.BeregnTotalOvsAktie(person, out);
        keep("BeregnTotalOvsAktie", {person}, out);
    }
    void BeregnAarlObligation() override { lib_.BeregnAarlObligation(); }
    void BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar) override {
        lib_.BeregnAvanceObligation(fraAar, tilAar);
    }
    void BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput& out) override {
        lib_.BeregnStatusObligation(person, out);
        keep("BeregnStatusObligation", {person}, out);
    }
    void BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                   TDekOvsKursOvsNomNoteOutput& out) override {
        lib_.BeregnOvsOgNoteObligation(person, princip, out);
        keep("BeregnOvsOgNoteObligation", {person, princip}, out);
    }
    void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t vurderPrincip,
                                      std::int32_t vrdiAnskafsum, std::int32_t anskafsumPrincip,
                                      TDekRegnskabNoteVPOutput& out) override {
        lib_.BeregnNoteRegnskabObligation(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
        keep("BeregnNoteRegnskabObligation", {person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip}, out);
    }
    void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) override {
        lib_.BeregnTotalOvsObligation(person, out);
        keep("BeregnTotalOvsObligation", {person}, out);
    }
    double BeregnObligationBevHandelsrente(const char* startDato, const char* valoerDato, char* termin,
                                           std::int32_t tilskriv, double renteSats,
                                           double nomBelob) override {
        return lib_.BeregnObligationBevHandelsrente(startDato, valoerDato, termin, tilskriv, renteSats,
                                                    nomBelob);
    }
    void BeregnOverfoerPRSkat(std::int32_t civilstand, std::int32_t indgVrdi, std::int32_t indeksering,
                              TDekGenerelSkat& out) override {
        lib_.BeregnOverfoerPRSkat(civilstand, indgVrdi, indeksering, out);
        keep("BeregnOverfoerPRSkat", {civilstand, indgVrdi, indeksering}, out);
    }
    std::int32_t CountOverforselAktiePR() override { return lib_.CountOverforselAktiePR(); }
    std::int32_t CountOverforselAktieInvPR() override { return lib_.CountOverforselAktieInvPR(); }
    std::int32_t CountOverforselOblPR() override { return lib_.CountOverforselOblPR(); }
    std::int32_t CountOverforselOblInvPR() override { return lib_.CountOverforselOblInvPR(); }
    void ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) override {
        lib_.ModtagOverforselAktieRecPR(out, row);
        keep("ModtagOverforselAktieRecPR", {row}, out);
    }
    void ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) override {
        lib_.ModtagOverforselAktieInvRecPR(out, row);
        keep("ModtagOverforselAktieInvRecPR", {row}, out);
    }
    void ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) override {
        lib_.ModtagOverforselOblRecPR(out, row);
        keep("ModtagOverforselOblRecPR", {row}, out);
    }
    void ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) override {
        lib_.ModtagOverforselOblInvRecPR(out, row);
        keep("ModtagOverforselOblInvRecPR", {row}, out);
    }
    double ModtagNyeStykvaerdier(std::int32_t nr) override {
        const double v = lib_.ModtagNyeStykvaerdier(nr);
        keep("ModtagNyeStykvaerdier", {nr}, v);
        return v;
    }
    std::int32_t CountAarligOplAkt(std::int32_t row) override { return lib_.CountAarligOplAkt(row); }
    void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) override {
        lib_.ModtagTAarligOplAktieRec(out, row, nr);
        keep("ModtagTAarligOplAktieRec", {row, nr}, out);
    }
    std::int32_t CountAarligOplObligation(std::int32_t row) override {
        return lib_.CountAarligOplObligation(row);
    }
    void ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row, std::int32_t nr) override {
        lib_.ModtagTAarligOplObligationRec(out, row, nr);
        keep("ModtagTAarligOplObligationRec", {row, nr}, out);
    }
    std::int32_t CountSalgsLinier(const TDekCountSalgsLinier& query) override {
        const std::int32_t n = lib_.CountSalgsLinier(query);
        keep("CountSalgsLinier|" + text(query.ISINKode, sizeof query.ISINKode),
             {query.Person, query.SalgType}, n);
        return n;
    }
    void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) override {
        lib_.ModtagSalgsLinier(out, query);
        keep("ModtagSalgsLinier|" + text(query.ISINKode, sizeof query.ISINKode),
             {query.Person, query.SalgType, query.LinieNr}, out);
    }
    void ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) override {
        lib_.ModtagTDekSalgsLinieSummer(out, person);
        keep("ModtagTDekSalgsLinieSummer", {person}, out);
    }
    void ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) override {
        lib_.ModtagAktieAvanceSkatFelter(out);
        keep("ModtagAktieAvanceSkatFelter", {}, out);
    }
    void ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) override {
        lib_.ModtagObligationAvanceSkatFelter(out);
        keep("ModtagObligationAvanceSkatFelter", {}, out);
    }
    std::int32_t ModtagTGraensePerson(std::int32_t person) override {
        const std::int32_t n = lib_.ModtagTGraensePerson(person);
        keep("ModtagTGraensePerson", {person}, n);
        return n;
    }
    void ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) override {
        lib_.ModtagTGraenseRec(out, person, row);
        keep("ModtagTGraenseRec", {person, row}, out);
    }
    void ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                               std::int32_t valueRow) override {
        lib_.ModtagTGranseVardiRec(out, person, row, valueRow);
        keep("ModtagTGranseVardiRec", {person, row, valueRow}, out);
    }

private:
    static std::string text(const char* s, std::size_t n) { return std::string(s, ::strnlen(s, n)); }
    /// A year not given (0) is the income year, as the library takes it.
    static std::int32_t year(std::int32_t y) { return y == 0 ? kProgramAar : y; }

    void security(const char* code, std::size_t n, std::int32_t fra, std::int32_t til, std::int32_t princip) {
        if (count_++ == 0)
            first_ = text(code, n);
        years_ = std::to_string(year(fra)) + "-" + std::to_string(year(til)) + "/" + std::to_string(princip);
    }
    template <class T>
    void keep(const std::string& call, std::initializer_list<std::int32_t> args, const T& out) {
        std::string key = std::to_string(type_) + "|" +
                          (count_ == 1 ? first_ : "*" + std::to_string(count_)) + "|" + years_ + "|" + call;
        for (std::int32_t a : args)
            key += "|" + std::to_string(a);
        Answers[key].assign(reinterpret_cast<const char*>(&out), sizeof out);
    }

    IKalkyle& lib_;
    std::int32_t type_ = 0;
    std::string first_;
    int count_ = 0;
    std::string years_;
};

} // namespace kursvang::bench
