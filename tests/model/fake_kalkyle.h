/*
 * Each override turns its call into one text through rec, which first checks whether that call
 * must raise and only then logs it. The same text is then a key: calls that hand in a record store
 * its raw bytes under it in handedIn, while counts, amounts and read-backs look up their answers
 * under it in maps the test fills beforehand. A few results are plain structs that take no key.
 * The two sides are not connected, so a record handed in comes back from a read-back only if the
 * test has scripted it there too.
 */
#pragma once
// A stand-in for the calculation library that records every call (name and the arguments that identify it)
// and answers from a script. It lets the tests check the exact call sequence of each bridge operation and
// make any one call fail.

#include "kursvang/model/kalkyle_api.h"

#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace kursvang::test {

// No call order is enforced and nothing is reset by CreateGlobals or FreeGlobals. A test that runs
// several operations on one object must clear calls and handedIn itself between them.
class FakeKalkyle : public IKalkyle {
public:
    // In the order made. A call that raises is missing here, because rec throws before it appends,
    // so right after a failure the last entry is the last call that succeeded.
    std::vector<std::string> calls;

    // Answers: counts by call name and argument text ("CountAarligOplAkt(0)"), falling back to the name
    // alone.
    std::map<std::string, std::int32_t> counts;
    // Read by ModtagNyeStykvaerdier and BeregnObligationBevHandelsrente, with the same step from
    // full text to bare name as counts.
    std::map<std::string, double> values;
    // Records handed back by the read-backs, by call text.
    std::map<std::string, TDekAarligOplAktieRec> aarligAktie;
    // The record maps have no fallback to the bare name. A key must carry its arguments, as in
    // "ModtagTAarligOplObligationRec(0,1)"; otherwise the read-back gives a record of zero bytes.
    std::map<std::string, TDekAarligOplOblRec> aarligObl;
    std::map<std::string, TDekSalgLinie> salgsLinier;
    std::map<std::string, TDekGraenseRec> graenser;
    std::map<std::string, TDekGranseVardiRec> graenseVaerdier;
    // From here to generelSkat the answers have no key: the matching call copies out the same
    // struct whatever its arguments are.
    TDekSalgsLinieSummer summer{};
    TDekAktieAvanceUdskrift aktieSkat{};
    TDekObligationAvanceUdskrift oblSkat{};
    TDekStatusAktieOutput statusAktie{};
    TDekSimAvanceOutput sim{};
    TDekGenerelSkat generelSkat{};

    // The call (by its text, or by name when the text has no match) that raises, and what it raises.
    std::string failOn;
    // Has an effect only when failOn matches a call: true raises std::invalid_argument, false
    // std::bad_alloc.
    bool failWithDateError = false;

    // Records handed in, kept as raw bytes by call text.
    std::map<std::string, std::string> handedIn;

    // Joins the log so that a whole run can be compared with one string. Testing s for emptiness
    // is enough to place the separators, since a logged text holds at least the call's name and
    // its parentheses.
    std::string sequence(const char* sep = "\n") const {
        std::string s;
        for (const auto& c : calls) {
            if (!s.empty())
                s += sep;
            s += c;
        }
        return s;
    }

    // IKalkyle
    void CreateGlobals(std::int32_t type) override { rec("CreateGlobals", {type}); }
    void FreeGlobals(std::int32_t type) override { rec("FreeGlobals", {type}); }
    // The text puts the decimals before the dates, though they come last in the signature: antal
    // 2, beskatning 0, gift 1 and dec 3 give "PrepareOverFoerselTAktier(2,0,1,3," and then the two
    // dates. Neither date pointer may be null, as both are read as C strings.
    void PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning, std::int32_t gift,
                                   const char* s, const char* e, std::int32_t dec) override {
        rec("PrepareOverFoerselTAktier", {antal, beskatning, gift, dec}, std::string(s) + "," + e);
    }
    void PrepareOverFoerselTObligation(std::int32_t antal, std::int32_t beskatning, const char* s,
                                       const char* e, std::int32_t dec) override {
        rec("PrepareOverFoerselTObligation", {antal, beskatning, dec}, std::string(s) + "," + e);
    }
    // The answer is fixed and does not look in values; a script can only make this call raise.
    double ModtagVersionsNummer() override {
        rec("ModtagVersionsNummer", {});
        return 6.4;
    }
    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& r) override {
        // rec runs before keep, so a call that raises leaves no bytes behind. Row 0 with the code
        // DK0010244508 is kept under "OverFoerTAktieRec(0,DK0010244508)"; with an empty code the
        // key is just "OverFoerTAktieRec(0)".
        keep(rec("OverFoerTAktieRec", {row}, r.AktFond), r);
    }
    void OverFoerTAktieStatusSkiftRec(std::int32_t nr, std::int32_t row,
                                      const TDekAktieStatusSkiftRec& r) override {
        keep(rec("OverFoerTAktieStatusSkiftRec", {nr, row}), r);
    }
    void OverFoerTBevagelseAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekBevagelseAktieRec& r) override {
        keep(rec("OverFoerTBevagelseAktRec", {nr, row}), r);
    }
    void OverFoerTAarligOplAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekAarligOplAktieRec& r) override {
        // The record's year closes the text, so nr 0, row 1 and year 2016 give
        // "OverFoerTAarligOplAktRec(0,1,2016)" and the log alone shows which year went to which
        // row.
        keep(rec("OverFoerTAarligOplAktRec", {nr, row}, std::to_string(r.Aar)), r);
    }
    void OverFoerTAktieModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                     const TDekLagerprincipKursRec& r) override {
        keep(rec("OverFoerTAktieModificeretLagerprincipKurser", {nr, row}), r);
    }
    void OverFoerTGraensePerson(std::int32_t person, std::int32_t antal) override {
        rec("OverFoerTGraensePerson", {person, antal});
    }
    void OverFoerTGraenseRec(std::int32_t person, std::int32_t row, const TDekGraenseRec& r) override {
        keep(rec("OverFoerTGraenseRec", {person, row}, r.AktFond), r);
    }
    // The value row comes before the row here, but after it in ModtagTGranseVardiRec. Person 1,
    // row 0 and value row 2 are logged as (1,2,0) when handed in and as (1,0,2) when read back, so
    // a key cannot be carried over from one to the other.
    void OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                 const TDekGranseVardiRec& r) override {
        keep(rec("OverFoerTGranseVardiRec", {person, valueRow, row}), r);
    }
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& r) override {
        keep(rec("OverFoerTObligationRec", {row}, r.FondsKode), r);
    }
    void OverFoerTBevagelseObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekBevagelseOblRec& r) override {
        keep(rec("OverFoerTBevagelseObligationRec", {nr, row}), r);
    }
    void OverFoerTAarligOplObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekAarligOplOblRec& r) override {
        keep(rec("OverFoerTAarligOplObligationRec", {nr, row}, std::to_string(r.Aar)), r);
    }
    void OverFoerTOblModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                   const TDekLagerprincipKursRec& r) override {
        keep(rec("OverFoerTOblModificeretLagerprincipKurser", {nr, row}), r);
    }
    void BeregnNyeStykvaerdier() override { rec("BeregnNyeStykvaerdier", {}); }
    void BeregnAktieAvance(std::int32_t c, std::int32_t p, std::int32_t f, std::int32_t t) override {
        rec("BeregnAktieAvance", {c, p, f, t});
    }
    void BeregnAktieAvanceSelskab(std::int32_t c, std::int32_t p, std::int32_t f, std::int32_t t) override {
        rec("BeregnAktieAvanceSelskab", {c, p, f, t});
    }
    std::int32_t BeregnGranseKontrol(std::int32_t c) override {
        return count(rec("BeregnGranseKontrol", {c}));
    }
    void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t c,
                         std::int32_t p) override {
        rec("BeregnSimAvance", {row, c, p});
        out = sim;
    }
    void BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) override {
        rec("BeregnStatusAktie", {person});
        out = statusAktie;
    }
    // The output is left exactly as the caller passed it, as in the other calculations below whose
    // output parameter has no name. Such calls can be checked by their text, not by their figures.
    void BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                              TDekOvsKursOvsNomNoteOutput&) override {
        rec("BeregnOvsOgNoteAktie", {person, princip});
    }
    void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t a, std::int32_t b, std::int32_t c,
                                 TDekRegnskabNoteVPOutput&) override {
        rec("BeregnNoteRegnskabAktie", {person, a, b, c});
    }
    void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput&) override {
        rec("BeregnTotalOvsAktie", {person});
    }
    void BeregnAarlObligation() override { rec("BeregnAarlObligation", {}); }
    void BeregnAvanceObligation(std::int32_t f, std::int32_t t) override {
        rec("BeregnAvanceObligation", {f, t});
    }
    void BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput&) override {
        rec("BeregnStatusObligation", {person});
    }
    void BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                   TDekOvsKursOvsNomNoteOutput&) override {
        rec("BeregnOvsOgNoteObligation", {person, princip});
    }
    void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t a, std::int32_t b, std::int32_t c,
                                      TDekRegnskabNoteVPOutput&) override {
        rec("BeregnNoteRegnskabObligation", {person, a, b, c});
    }
    void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput&) override {
        rec("BeregnTotalOvsObligation", {person});
    }
    // The unnamed first argument is not part of the text, and termin is only read, never written.
    // The two amounts get the six decimals of std::to_string, so a key with a rate of 4 and a
    // nominal of 1000 must end in ",4.000000,1000.000000)"; keying values by the bare name avoids
    // this.
    double BeregnObligationBevHandelsrente(const char*, const char* valoer, char* termin,
                                           std::int32_t tilskriv, double rente, double nom) override {
        const std::string t =
            rec("BeregnObligationBevHandelsrente", {tilskriv},
                std::string(valoer) + "," + termin + "," + std::to_string(rente) + "," + std::to_string(nom));
        return value(t);
    }
    void BeregnOverfoerPRSkat(std::int32_t c, std::int32_t a, std::int32_t b, TDekGenerelSkat& out) override {
        rec("BeregnOverfoerPRSkat", {c, a, b});
        out = generelSkat;
    }
    std::int32_t CountOverforselAktiePR() override { return count(rec("CountOverforselAktiePR", {})); }
    std::int32_t CountOverforselAktieInvPR() override { return count(rec("CountOverforselAktieInvPR", {})); }
    std::int32_t CountOverforselOblPR() override { return count(rec("CountOverforselOblPR", {})); }
    std::int32_t CountOverforselOblInvPR() override { return count(rec("CountOverforselOblInvPR", {})); }
    void ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) override {
        rec("ModtagOverforselAktieRecPR", {row});
        std::memset(&out, 0, sizeof out);
        // Makes the records tell their rows apart: row 0 gives 1 and row 2 gives 3, and no row
        // from 0 up looks like an empty record. The other three transfer read-backs give zero
        // bytes only.
        out.NomVaerdiPrimo = row + 1;
    }
    void ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) override {
        rec("ModtagOverforselAktieInvRecPR", {row});
        std::memset(&out, 0, sizeof out);
    }
    void ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) override {
        rec("ModtagOverforselOblRecPR", {row});
        std::memset(&out, 0, sizeof out);
    }
    void ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) override {
        rec("ModtagOverforselOblInvRecPR", {row});
        std::memset(&out, 0, sizeof out);
    }
    double ModtagNyeStykvaerdier(std::int32_t nr) override {
        return value(rec("ModtagNyeStykvaerdier", {nr}));
    }
    std::int32_t CountAarligOplAkt(std::int32_t row) override {
        return count(rec("CountAarligOplAkt", {row}));
    }
    void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) override {
        out = pick(aarligAktie, rec("ModtagTAarligOplAktieRec", {row, nr}));
    }
    std::int32_t CountAarligOplObligation(std::int32_t row) override {
        return count(rec("CountAarligOplObligation", {row}));
    }
    void ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row, std::int32_t nr) override {
        out = pick(aarligObl, rec("ModtagTAarligOplObligationRec", {row, nr}));
    }
    std::int32_t CountSalgsLinier(const TDekCountSalgsLinier& q) override {
        return count(rec("CountSalgsLinier", {q.Person, q.SalgType}, q.ISINKode));
    }
    void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& q) override {
        out = pick(salgsLinier, rec("ModtagSalgsLinier", {q.Person, q.LinieNr, q.SalgType}, q.ISINKode));
    }
    void ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) override {
        rec("ModtagTDekSalgsLinieSummer", {person});
        out = summer;
    }
    void ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) override {
        rec("ModtagAktieAvanceSkatFelter", {});
        out = aktieSkat;
    }
    void ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) override {
        rec("ModtagObligationAvanceSkatFelter", {});
        out = oblSkat;
    }
    std::int32_t ModtagTGraensePerson(std::int32_t person) override {
        return count(rec("ModtagTGraensePerson", {person}));
    }
    void ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) override {
        out = pick(graenser, rec("ModtagTGraenseRec", {person, row}));
    }
    void ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                               std::int32_t valueRow) override {
        out = pick(graenseVaerdier, rec("ModtagTGranseVardiRec", {person, row, valueRow}));
    }

private:
    // Builds name(args,extra) without spaces. The extra text follows a comma only if a number came
    // before it, and an empty one adds nothing, so a call without arguments becomes
    // "BeregnAarlObligation()". Changing this format breaks the scripted keys and the expected
    // sequences alike.
    std::string rec(const char* name, std::initializer_list<std::int32_t> args,
                    const std::string& extra = {}) {
        std::string text = name;
        text += "(";
        bool first = true;
        for (auto a : args) {
            if (!first)
                text += ",";
            text += std::to_string(a);
            first = false;
        }
        if (!extra.empty())
            text += (first ? "" : ",") + extra;
        text += ")";
        // A full text makes one particular call fail, a bare name the first call of that name
        // whatever its arguments. failOn is not cleared by the throw, so a repeated call raises
        // again until the test resets it.
        if (!failOn.empty() && (failOn == text || failOn == name)) {
            if (failWithDateError)
                throw std::invalid_argument("ugyldig dato");
            throw std::bad_alloc();
        }
        calls.push_back(text);
        return text;
    }
    template <class R>
    void keep(const std::string& text, const R& r) {
        // A second record under the same text replaces the first, while calls keeps both entries.
        // The copy spans the whole struct, so a test can copy the bytes back into an R to read its
        // fields.
        handedIn[text] = std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }
    std::int32_t count(const std::string& text) const {
        if (auto it = counts.find(text); it != counts.end())
            return it->second;
        // Cuts the text at the first parenthesis: "CountAarligOplAkt(3)" without an entry of its
        // own falls back to "CountAarligOplAkt". With both present the full text wins, so one row
        // can differ from a general answer.
        if (auto it = counts.find(text.substr(0, text.find('('))); it != counts.end())
            return it->second;
        return 0;
    }
    double value(const std::string& text) const {
        if (auto it = values.find(text); it != values.end())
            return it->second;
        if (auto it = values.find(text.substr(0, text.find('('))); it != values.end())
            return it->second;
        return 0;
    }
    template <class R>
    static R pick(const std::map<std::string, R>& m, const std::string& text) {
        if (auto it = m.find(text); it != m.end())
            return it->second;
        // Without a script the record is cleared byte by byte, so the caller gets zeros and not
        // indeterminate values. R must therefore be a plain struct that may be overwritten with
        // memset.
        R r;
        std::memset(&r, 0, sizeof r);
        return r;
    }
};

} // namespace kursvang::test
