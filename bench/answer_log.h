/*
 * Stands between a caller and a calculation library, passing calls on and filing what comes back
 * in a map from question to answer. Opening a session and handing in securities give no answer of
 * their own but set the state that starts every later key, so those calls must come before the
 * calculations they belong to. The calculating and fetching methods forward first, then file the
 * filled record or returned figure under that state, the call's name and its arguments. Since the
 * map is sorted by key and a repeated key is overwritten, neither the order nor the number of
 * calls shows in it.
 */
#pragma once
// A calculation library that keeps every answer it gives: each output record
// and each returned figure, under the question it answers (the kind of
// session, the securities handed in, their years and principle, the call and
// its arguments). Two runs that asked the same questions, in whatever order
// and however often, keep the same answers: a floor's replay is checked
// against the work's answers with it.

#include "kursvang/model/forwarding_kalkyle.h"
#include "kursvang/model/program_aar.h"

#include <cstring>
#include <map>
#include <string>

namespace kursvang::bench {

// A method that gives an answer must file it under its own name together with the arguments that
// can change it. If one were left out, two different questions would share a key and the later
// answer would overwrite the earlier.
class AnswerLog final : public ForwardingKalkyle {
public:
    explicit AnswerLog(IKalkyle& library)
        : ForwardingKalkyle(library) {}

    /// Every answer under its question; an answer given again replaces the first (they are compared).
    std::map<std::string, std::string> Answers;
    /// The sessions opened.
    long Sessions = 0;

    // What is remembered of the securities belongs to one session and is dropped here, or the new
    // session's keys would go on counting the old ones. Answers stays, so the same question asked
    // in a later session of the same type meets the entry already there.
    void CreateGlobals(std::int32_t type) override {
        ++Sessions;
        type_ = type;
        first_.clear();
        count_ = 0;
        years_.clear();
        Library().CreateGlobals(type);
    }
    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) override {
        // The code field is passed with its array size because it need not end in a zero byte when
        // full. The record itself goes on unchanged, so a year of 0 is replaced in the key but not
        // in what the library receives.
        security(rec.AktFond, sizeof rec.AktFond, rec.FraAar, rec.TilAar, rec.Princip);
        Library().OverFoerTAktieRec(row, rec);
    }
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) override {
        // Bonds share the counter with shares: one share followed by one bond counts as two
        // securities.
        security(rec.FondsKode, sizeof rec.FondsKode, rec.FraAar, rec.TilAar, rec.Princip);
        Library().OverFoerTObligationRec(row, rec);
    }
    std::int32_t BeregnGranseKontrol(std::int32_t civilstand) override {
        const std::int32_t r = Library().BeregnGranseKontrol(civilstand);
        keep("BeregnGranseKontrol", {civilstand}, r);
        return r;
    }
    void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t civilstand,
                         std::int32_t personValgt) override {
        Library().BeregnSimAvance(row, out, civilstand, personValgt);
        // Filed after the call, when the library has had its chance to fill the record. The record
        // is the answer and so stays out of the key; the three numbers form the question.
        keep("BeregnSimAvance", {row, civilstand, personValgt}, out);
    }
    void BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) override {
        Library().BeregnStatusAktie(person, out);
        keep("BeregnStatusAktie", {person}, out);
    }
    void BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                              TDekOvsKursOvsNomNoteOutput& out) override {
        Library().BeregnOvsOgNoteAktie(person, princip, out);
        keep("BeregnOvsOgNoteAktie", {person, princip}, out);
    }
    void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t vurderPrincip, std::int32_t vrdiAnskafsum,
                                 std::int32_t anskafsumPrincip, TDekRegnskabNoteVPOutput& out) override {
        Library().BeregnNoteRegnskabAktie(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
        keep("BeregnNoteRegnskabAktie", {person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip}, out);
    }
    void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) override {
        Library().BeregnTotalOvsAktie(person, out);
        keep("BeregnTotalOvsAktie", {person}, out);
    }
    void BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput& out) override {
        Library().BeregnStatusObligation(person, out);
        keep("BeregnStatusObligation", {person}, out);
    }
    void BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                   TDekOvsKursOvsNomNoteOutput& out) override {
        Library().BeregnOvsOgNoteObligation(person, princip, out);
        keep("BeregnOvsOgNoteObligation", {person, princip}, out);
    }
    void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t vurderPrincip,
                                      std::int32_t vrdiAnskafsum, std::int32_t anskafsumPrincip,
                                      TDekRegnskabNoteVPOutput& out) override {
        Library().BeregnNoteRegnskabObligation(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
        // The arguments match those of the share variant, so the call's name is what keeps the two
        // answers apart.
        keep("BeregnNoteRegnskabObligation", {person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip}, out);
    }
    void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) override {
        Library().BeregnTotalOvsObligation(person, out);
        keep("BeregnTotalOvsObligation", {person}, out);
    }
    void BeregnOverfoerPRSkat(std::int32_t civilstand, std::int32_t indgVrdi, std::int32_t indeksering,
                              TDekGenerelSkat& out) override {
        Library().BeregnOverfoerPRSkat(civilstand, indgVrdi, indeksering, out);
        keep("BeregnOverfoerPRSkat", {civilstand, indgVrdi, indeksering}, out);
    }
    void ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) override {
        Library().ModtagOverforselAktieRecPR(out, row);
        keep("ModtagOverforselAktieRecPR", {row}, out);
    }
    void ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) override {
        Library().ModtagOverforselAktieInvRecPR(out, row);
        keep("ModtagOverforselAktieInvRecPR", {row}, out);
    }
    void ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) override {
        Library().ModtagOverforselOblRecPR(out, row);
        keep("ModtagOverforselOblRecPR", {row}, out);
    }
    void ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) override {
        Library().ModtagOverforselOblInvRecPR(out, row);
        keep("ModtagOverforselOblInvRecPR", {row}, out);
    }
    double ModtagNyeStykvaerdier(std::int32_t nr) override {
        const double v = Library().ModtagNyeStykvaerdier(nr);
        // The eight bytes of the double are kept, not a printed figure, so even a difference in
        // the last bit shows up in a comparison.
        keep("ModtagNyeStykvaerdier", {nr}, v);
        return v;
    }
    void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) override {
        Library().ModtagTAarligOplAktieRec(out, row, nr);
        keep("ModtagTAarligOplAktieRec", {row, nr}, out);
    }
    void ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row, std::int32_t nr) override {
        Library().ModtagTAarligOplObligationRec(out, row, nr);
        keep("ModtagTAarligOplObligationRec", {row, nr}, out);
    }
    std::int32_t CountSalgsLinier(const TDekCountSalgsLinier& query) override {
        const std::int32_t n = Library().CountSalgsLinier(query);
        // The argument list takes integers, so the ISIN code is joined to the call's name instead:
        // code ABC, person 1 and sale type 2 end the key with "CountSalgsLinier|ABC|1|2".
        keep("CountSalgsLinier|" + text(query.ISINKode, sizeof query.ISINKode),
             {query.Person, query.SalgType}, n);
        return n;
    }
    void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) override {
        Library().ModtagSalgsLinier(out, query);
        // The line number is part of the question, which gives each sales line an entry of its
        // own.
        keep("ModtagSalgsLinier|" + text(query.ISINKode, sizeof query.ISINKode),
             {query.Person, query.SalgType, query.LinieNr}, out);
    }
    void ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) override {
        Library().ModtagTDekSalgsLinieSummer(out, person);
        keep("ModtagTDekSalgsLinieSummer", {person}, out);
    }
    void ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) override {
        Library().ModtagAktieAvanceSkatFelter(out);
        // With no arguments the key ends at the call's name.
        keep("ModtagAktieAvanceSkatFelter", {}, out);
    }
    void ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) override {
        Library().ModtagObligationAvanceSkatFelter(out);
        keep("ModtagObligationAvanceSkatFelter", {}, out);
    }
    std::int32_t ModtagTGraensePerson(std::int32_t person) override {
        const std::int32_t n = Library().ModtagTGraensePerson(person);
        keep("ModtagTGraensePerson", {person}, n);
        return n;
    }
    void ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) override {
        Library().ModtagTGraenseRec(out, person, row);
        keep("ModtagTGraenseRec", {person, row}, out);
    }
    void ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                               std::int32_t valueRow) override {
        Library().ModtagTGranseVardiRec(out, person, row, valueRow);
        keep("ModtagTGranseVardiRec", {person, row, valueRow}, out);
    }

private:
    // Stops at the first zero byte or after n characters, so a full field without a terminator is
    // not read past its end.
    static std::string text(const char* s, std::size_t n) { return std::string(s, ::strnlen(s, n)); }
    /// A year not given (0) is the income year, as the library takes it.
    static std::int32_t year(std::int32_t y) { return y == 0 ? kProgramAar : y; }

    void security(const char* code, std::size_t n, std::int32_t fra, std::int32_t til, std::int32_t princip) {
        // The old value is tested, so the code is taken from the first security of the session and
        // later ones just raise the count.
        if (count_++ == 0)
            first_ = text(code, n);
        // Overwritten by each security, so the last one handed in decides. Years 2014 and 2015
        // with principle 2 give "2014-2015/2".
        years_ = std::to_string(year(fra)) + "-" + std::to_string(year(til)) + "/" + std::to_string(princip);
    }
    template <class T>
    void keep(const std::string& call, std::initializer_list<std::int32_t> args, const T& out) {
        // In a session of type 1 with the single security ABC, years 2014 to 2015 and principle 2,
        // BeregnTotalOvsAktie for person 1 gets "1|ABC|2014-2015/2|BeregnTotalOvsAktie|1". With
        // two securities the second part is "*2", and with none it is "*0" and the years part is
        // empty.
        std::string key = std::to_string(type_) + "|" +
                          (count_ == 1 ? first_ : "*" + std::to_string(count_)) + "|" + years_ + "|" + call;
        // The bar before each number keeps neighbours apart: 1 and 23 give "|1|23", 12 and 3 give
        // "|12|3".
        for (std::int32_t a : args)
            key += "|" + std::to_string(a);
        // Copies the object's raw bytes with an explicit length, so zero bytes inside are kept. T
        // must therefore be a flat record or number, as a pointer in it would be filed as an
        // address.
        Answers[key].assign(reinterpret_cast<const char*>(&out), sizeof out);
    }

    // Stays 0 until a session is opened.
    std::int32_t type_ = 0;
    // Goes into the key just while the count is one.
    std::string first_;
    int count_ = 0;
    std::string years_;
};

} // namespace kursvang::bench
