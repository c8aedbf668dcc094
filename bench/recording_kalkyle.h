/*
 * Stands in for the calculation library: each call is first stored in Calls as a function that
 * takes an IKalkyle, then passed on to the library held inside, whose results go back to the
 * caller unchanged. A benchmark runs the work once with this object and afterwards runs the stored
 * functions, in order, on a library of its own. The stored functions own copies of their inputs
 * and throw their results away, so they depend neither on the caller's memory nor on this object.
 * Replaying them on this same object would append to Calls while it is being walked.
 */
#pragma once
// A calculation library that keeps every call the bridge makes as a replay of
// the same call on the same records, for benchmark floors that make exactly
// the calculation calls the work made.

#include "kursvang/model/kalkyle_api.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kursvang::bench {

// The calculation library behind the bridge, with every call kept as a replay
// of the same call on the same records: the reference of the bridge benchmark
// is the library alone, doing exactly what the bridge asked of it.
class RecordingKalkyle final : public IKalkyle {
public:
    using Call = std::function<void(IKalkyle&)>;
    // Kept in the order the calls were made, and a replay has to keep that order: calculations
    // such as BeregnAktieAvance are given only numbers, so the records they work on must have come
    // from earlier calls. The list grows with each call and nothing here empties it, so an owner
    // who wants to record a second run separately must clear it first.
    std::vector<Call> Calls;

    void CreateGlobals(std::int32_t type) override {
        // Recording comes before the real call, here and in the methods below. The inputs are thus
        // copied as they were on entry, and the entry exists even if the library call throws.
        record([type](IKalkyle& k) { k.CreateGlobals(type); });
        lib_.CreateGlobals(type);
    }
    void FreeGlobals(std::int32_t type) override {
        // Kept like any other call, so that a replay of the whole list also frees what it created,
        // with the same type values and at the same point in the sequence.
        record([type](IKalkyle& k) { k.FreeGlobals(type); });
        lib_.FreeGlobals(type);
    }
    void PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning, std::int32_t giftHeleAaret,
                                   const char* startDato, const char* slutDato,
                                   std::int32_t antalDecimaler) override {
        // The dates arrive as pointers that need not be valid at replay time, so the closure holds
        // them as strings. Both must be non-null and zero-terminated, since std::string is built
        // from them. The real call below still gets the caller's own pointers.
        record([antal, beskatning, giftHeleAaret, startDato = std::string(startDato),
                slutDato = std::string(slutDato), antalDecimaler](IKalkyle& k) {
            k.PrepareOverFoerselTAktier(antal, beskatning, giftHeleAaret, startDato.c_str(), slutDato.c_str(),
                                        antalDecimaler);
        });
        lib_.PrepareOverFoerselTAktier(antal, beskatning, giftHeleAaret, startDato, slutDato, antalDecimaler);
    }
    void PrepareOverFoerselTObligation(std::int32_t antal, std::int32_t beskatning, const char* startDato,
                                       const char* slutDato, std::int32_t antalDecimaler) override {
        record([antal, beskatning, startDato = std::string(startDato), slutDato = std::string(slutDato),
                antalDecimaler](IKalkyle& k) {
            // c_str() points into the strings held by the closure, which live as long as the entry
            // in Calls, so the same entry can be run any number of times.
            k.PrepareOverFoerselTObligation(antal, beskatning, startDato.c_str(), slutDato.c_str(),
                                            antalDecimaler);
        });
        lib_.PrepareOverFoerselTObligation(antal, beskatning, startDato, slutDato, antalDecimaler);
    }
    double ModtagVersionsNummer() override {
        // Stored although it has no input and its number is dropped in the replay, because the
        // replay is meant to cost the same calls as the work.
        record([](IKalkyle& k) { k.ModtagVersionsNummer(); });
        return lib_.ModtagVersionsNummer();
    }
    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) override {
        // The capture rec = rec copies the record, so later changes to the caller's record do not
        // reach the replay. Written this way the copy is not const; a plain capture of the const
        // reference would give a const member, and the closure would then copy the record whenever
        // it is moved.
        record([row, rec = rec](IKalkyle& k) { k.OverFoerTAktieRec(row, rec); });
        lib_.OverFoerTAktieRec(row, rec);
    }
    void OverFoerTAktieStatusSkiftRec(std::int32_t nr, std::int32_t row,
                                      const TDekAktieStatusSkiftRec& rec) override {
        // nr and row have the same type, so swapping them would still compile. They are captured
        // by name and have to be passed in the order of the interface, both in the replay and in
        // the real call.
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTAktieStatusSkiftRec(nr, row, rec); });
        lib_.OverFoerTAktieStatusSkiftRec(nr, row, rec);
    }
    void OverFoerTBevagelseAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekBevagelseAktieRec& rec) override {
        // Each call stores its own record, so the memory held by Calls grows with the number of
        // movements passed on.
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTBevagelseAktRec(nr, row, rec); });
        lib_.OverFoerTBevagelseAktRec(nr, row, rec);
    }
    void OverFoerTAarligOplAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekAarligOplAktieRec& rec) override {
        // Here nr comes before row; ModtagTAarligOplAktieRec, which fetches such a record, takes
        // row before nr.
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTAarligOplAktRec(nr, row, rec); });
        lib_.OverFoerTAarligOplAktRec(nr, row, rec);
    }
    void OverFoerTAktieModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                     const TDekLagerprincipKursRec& rec) override {
        record([nr, row, rec = rec](IKalkyle& k) {
            k.OverFoerTAktieModificeretLagerprincipKurser(nr, row, rec);
        });
        lib_.OverFoerTAktieModificeretLagerprincipKurser(nr, row, rec);
    }
    void OverFoerTGraensePerson(std::int32_t person, std::int32_t antal) override {
        // Two plain numbers need no special care: they are captured by value.
        record([person, antal](IKalkyle& k) { k.OverFoerTGraensePerson(person, antal); });
        lib_.OverFoerTGraensePerson(person, antal);
    }
    void OverFoerTGraenseRec(std::int32_t person, std::int32_t row, const TDekGraenseRec& rec) override {
        record([person, row, rec = rec](IKalkyle& k) { k.OverFoerTGraenseRec(person, row, rec); });
        lib_.OverFoerTGraenseRec(person, row, rec);
    }
    void OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                 const TDekGranseVardiRec& rec) override {
        // The order is valueRow, then row. ModtagTGranseVardiRec takes row, then valueRow, so the
        // two argument lists cannot be copied from one method to the other.
        record([person, valueRow, row, rec = rec](IKalkyle& k) {
            k.OverFoerTGranseVardiRec(person, valueRow, row, rec);
        });
        lib_.OverFoerTGranseVardiRec(person, valueRow, row, rec);
    }
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& rec) override {
        record([row, rec = rec](IKalkyle& k) { k.OverFoerTObligationRec(row, rec); });
        lib_.OverFoerTObligationRec(row, rec);
    }
    void OverFoerTBevagelseObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekBevagelseOblRec& rec) override {
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTBevagelseObligationRec(nr, row, rec); });
        lib_.OverFoerTBevagelseObligationRec(nr, row, rec);
    }
    void OverFoerTAarligOplObligationRec(std::int32_t nr, std::int32_t row,
                                         const TDekAarligOplOblRec& rec) override {
        // As with the share records, nr comes before row here and after it in
        // ModtagTAarligOplObligationRec.
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTAarligOplObligationRec(nr, row, rec); });
        lib_.OverFoerTAarligOplObligationRec(nr, row, rec);
    }
    void OverFoerTOblModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                   const TDekLagerprincipKursRec& rec) override {
        // The record type is the one used for shares in
        // OverFoerTAktieModificeretLagerprincipKurser, so the compiler would not notice if the
        // replay named that method instead.
        record(
            [nr, row, rec = rec](IKalkyle& k) { k.OverFoerTOblModificeretLagerprincipKurser(nr, row, rec); });
        lib_.OverFoerTOblModificeretLagerprincipKurser(nr, row, rec);
    }
    void BeregnNyeStykvaerdier() override {
        // Nothing is captured, so what this does in a replay depends wholly on the calls replayed
        // before it.
        record([](IKalkyle& k) { k.BeregnNyeStykvaerdier(); });
        lib_.BeregnNyeStykvaerdier();
    }
    void BeregnAktieAvance(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                           std::int32_t tilAar) override {
        record([civilstand, personValgt, fraAar, tilAar](IKalkyle& k) {
            k.BeregnAktieAvance(civilstand, personValgt, fraAar, tilAar);
        });
        lib_.BeregnAktieAvance(civilstand, personValgt, fraAar, tilAar);
    }
    void BeregnAktieAvanceSelskab(std::int32_t civilstand, std::int32_t personValgt, std::int32_t fraAar,
                                  std::int32_t tilAar) override {
        // Takes the same four numbers as BeregnAktieAvance. The replay and the call on lib_ must
        // name the same method, or the floor would measure other work than was done.
        record([civilstand, personValgt, fraAar, tilAar](IKalkyle& k) {
            k.BeregnAktieAvanceSelskab(civilstand, personValgt, fraAar, tilAar);
        });
        lib_.BeregnAktieAvanceSelskab(civilstand, personValgt, fraAar, tilAar);
    }
    std::int32_t BeregnGranseKontrol(std::int32_t civilstand) override {
        // The replay drops the result; the caller gets the one from lib_, so the real library is
        // asked once per call.
        record([civilstand](IKalkyle& k) { k.BeregnGranseKontrol(civilstand); });
        return lib_.BeregnGranseKontrol(civilstand);
    }
    void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t civilstand,
                         std::int32_t personValgt) override {
        // out is deliberately left out of the capture, as a reference to it could dangle by the
        // time of the replay. Each run makes its own value-initialised output, lets the library
        // fill it and discards it. Clearing that struct is part of what a replay costs. The other
        // methods with an output parameter are recorded in the same way.
        record([row, civilstand, personValgt](IKalkyle& k) {
            TDekSimAvanceOutput o{};
            k.BeregnSimAvance(row, o, civilstand, personValgt);
        });
        lib_.BeregnSimAvance(row, out, civilstand, personValgt);
    }
    void BeregnStatusAktie(std::int32_t person, TDekStatusAktieOutput& out) override {
        record([person](IKalkyle& k) {
            TDekStatusAktieOutput o{};
            k.BeregnStatusAktie(person, o);
        });
        lib_.BeregnStatusAktie(person, out);
    }
    void BeregnOvsOgNoteAktie(std::int32_t person, std::int32_t princip,
                              TDekOvsKursOvsNomNoteOutput& out) override {
        record([person, princip](IKalkyle& k) {
            TDekOvsKursOvsNomNoteOutput o{};
            k.BeregnOvsOgNoteAktie(person, princip, o);
        });
        lib_.BeregnOvsOgNoteAktie(person, princip, out);
    }
    void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t vurderPrincip, std::int32_t vrdiAnskafsum,
                                 std::int32_t anskafsumPrincip, TDekRegnskabNoteVPOutput& out) override {
        // Four numbers of one type in a row: a call with 1, 2, 0, 3 must be replayed as 1, 2, 0,
        // 3, and a changed order would compile just as well.
        record([person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip](IKalkyle& k) {
            TDekRegnskabNoteVPOutput o{};
            k.BeregnNoteRegnskabAktie(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, o);
        });
        lib_.BeregnNoteRegnskabAktie(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
    }
    void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) override {
        record([person](IKalkyle& k) {
            TDekTotalOvsOutput o{};
            k.BeregnTotalOvsAktie(person, o);
        });
        lib_.BeregnTotalOvsAktie(person, out);
    }
    void BeregnAarlObligation() override {
        record([](IKalkyle& k) { k.BeregnAarlObligation(); });
        lib_.BeregnAarlObligation();
    }
    void BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar) override {
        // The two years are kept as given; nothing here checks that fraAar is not after tilAar.
        record([fraAar, tilAar](IKalkyle& k) { k.BeregnAvanceObligation(fraAar, tilAar); });
        lib_.BeregnAvanceObligation(fraAar, tilAar);
    }
    void BeregnStatusObligation(std::int32_t person, TDekStatusOblOutput& out) override {
        record([person](IKalkyle& k) {
            TDekStatusOblOutput o{};
            k.BeregnStatusObligation(person, o);
        });
        lib_.BeregnStatusObligation(person, out);
    }
    void BeregnOvsOgNoteObligation(std::int32_t person, std::int32_t princip,
                                   TDekOvsKursOvsNomNoteOutput& out) override {
        // The output type is shared with BeregnOvsOgNoteAktie, so only the method name tells the
        // share and the bond call apart.
        record([person, princip](IKalkyle& k) {
            TDekOvsKursOvsNomNoteOutput o{};
            k.BeregnOvsOgNoteObligation(person, princip, o);
        });
        lib_.BeregnOvsOgNoteObligation(person, princip, out);
    }
    void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t vurderPrincip,
                                      std::int32_t vrdiAnskafsum, std::int32_t anskafsumPrincip,
                                      TDekRegnskabNoteVPOutput& out) override {
        record([person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip](IKalkyle& k) {
            TDekRegnskabNoteVPOutput o{};
            k.BeregnNoteRegnskabObligation(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, o);
        });
        lib_.BeregnNoteRegnskabObligation(person, vurderPrincip, vrdiAnskafsum, anskafsumPrincip, out);
    }
    void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) override {
        record([person](IKalkyle& k) {
            TDekTotalOvsOutput o{};
            k.BeregnTotalOvsObligation(person, o);
        });
        lib_.BeregnTotalOvsObligation(person, out);
    }
    double BeregnObligationBevHandelsrente(const char* startDato, const char* valoerDato, char* termin,
                                           std::int32_t tilskriv, double renteSats,
                                           double nomBelob) override {
        // termin is a writable buffer that the library may change, so its text is copied before
        // the real call; copied afterwards, the replay could start from another text than the work
        // did. All three texts must be non-null and zero-terminated.
        record([startDato = std::string(startDato), valoerDato = std::string(valoerDato),
                termin = std::string(termin), tilskriv, renteSats, nomBelob](IKalkyle& k) {
            // The closure's strings are const and the library wants a writable buffer, so each run
            // works on a fresh copy and starts from the same text as the run before.
            std::string t = termin;
            // Gives the library 64 characters to write in, whatever the length of the text: one of
            // 10 characters is followed by 54 zero bytes, which also end it as a C string.
            t.resize(64);
            k.BeregnObligationBevHandelsrente(startDato.c_str(), valoerDato.c_str(), t.data(), tilskriv,
                                              renteSats, nomBelob);
        });
        // The real call writes into the caller's own buffer, which must have room for what the
        // library puts there.
        return lib_.BeregnObligationBevHandelsrente(startDato, valoerDato, termin, tilskriv, renteSats,
                                                    nomBelob);
    }
    void BeregnOverfoerPRSkat(std::int32_t civilstand, std::int32_t indgVrdi, std::int32_t indeksering,
                              TDekGenerelSkat& out) override {
        record([civilstand, indgVrdi, indeksering](IKalkyle& k) {
            TDekGenerelSkat o{};
            k.BeregnOverfoerPRSkat(civilstand, indgVrdi, indeksering, o);
        });
        lib_.BeregnOverfoerPRSkat(civilstand, indgVrdi, indeksering, out);
    }
    std::int32_t CountOverforselAktiePR() override {
        // The count is not used in the replay. Fetches made after it have entries of their own, so
        // a replay makes as many as the work made, even if its library would count differently.
        record([](IKalkyle& k) { k.CountOverforselAktiePR(); });
        return lib_.CountOverforselAktiePR();
    }
    std::int32_t CountOverforselAktieInvPR() override {
        record([](IKalkyle& k) { k.CountOverforselAktieInvPR(); });
        return lib_.CountOverforselAktieInvPR();
    }
    std::int32_t CountOverforselOblPR() override {
        record([](IKalkyle& k) { k.CountOverforselOblPR(); });
        return lib_.CountOverforselOblPR();
    }
    std::int32_t CountOverforselOblInvPR() override {
        record([](IKalkyle& k) { k.CountOverforselOblInvPR(); });
        return lib_.CountOverforselOblInvPR();
    }
    void ModtagOverforselAktieRecPR(TDekAktRec& out, std::int32_t row) override {
        // Only row is an input. Fetching rows 0, 1 and 2 leaves three entries, each with its own
        // row number, and not one entry with a loop.
        record([row](IKalkyle& k) {
            TDekAktRec o{};
            k.ModtagOverforselAktieRecPR(o, row);
        });
        lib_.ModtagOverforselAktieRecPR(out, row);
    }
    void ModtagOverforselAktieInvRecPR(TDekInvRec& out, std::int32_t row) override {
        record([row](IKalkyle& k) {
            TDekInvRec o{};
            k.ModtagOverforselAktieInvRecPR(o, row);
        });
        lib_.ModtagOverforselAktieInvRecPR(out, row);
    }
    void ModtagOverforselOblRecPR(TDekOblRec& out, std::int32_t row) override {
        record([row](IKalkyle& k) {
            TDekOblRec o{};
            k.ModtagOverforselOblRecPR(o, row);
        });
        lib_.ModtagOverforselOblRecPR(out, row);
    }
    void ModtagOverforselOblInvRecPR(TDekInvRec& out, std::int32_t row) override {
        record([row](IKalkyle& k) {
            TDekInvRec o{};
            k.ModtagOverforselOblInvRecPR(o, row);
        });
        lib_.ModtagOverforselOblInvRecPR(out, row);
    }
    double ModtagNyeStykvaerdier(std::int32_t nr) override {
        // The value is returned from lib_; in the replay the call is made and its number ignored.
        record([nr](IKalkyle& k) { k.ModtagNyeStykvaerdier(nr); });
        return lib_.ModtagNyeStykvaerdier(nr);
    }
    std::int32_t CountAarligOplAkt(std::int32_t row) override {
        record([row](IKalkyle& k) { k.CountAarligOplAkt(row); });
        return lib_.CountAarligOplAkt(row);
    }
    void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) override {
        // Takes row before nr, the reverse of OverFoerTAarligOplAktRec; the capture list follows
        // the order of this method.
        record([row, nr](IKalkyle& k) {
            TDekAarligOplAktieRec o{};
            k.ModtagTAarligOplAktieRec(o, row, nr);
        });
        lib_.ModtagTAarligOplAktieRec(out, row, nr);
    }
    std::int32_t CountAarligOplObligation(std::int32_t row) override {
        record([row](IKalkyle& k) { k.CountAarligOplObligation(row); });
        return lib_.CountAarligOplObligation(row);
    }
    void ModtagTAarligOplObligationRec(TDekAarligOplOblRec& out, std::int32_t row, std::int32_t nr) override {
        record([row, nr](IKalkyle& k) {
            TDekAarligOplOblRec o{};
            k.ModtagTAarligOplObligationRec(o, row, nr);
        });
        lib_.ModtagTAarligOplObligationRec(out, row, nr);
    }
    std::int32_t CountSalgsLinier(const TDekCountSalgsLinier& query) override {
        // The query is an input passed by reference, so it is copied into the closure like the
        // records above.
        record([query = query](IKalkyle& k) { k.CountSalgsLinier(query); });
        return lib_.CountSalgsLinier(query);
    }
    void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) override {
        // Both kinds of struct meet here: the query is copied as input, while the output is made
        // anew in each run.
        record([query = query](IKalkyle& k) {
            TDekSalgLinie o{};
            k.ModtagSalgsLinier(o, query);
        });
        lib_.ModtagSalgsLinier(out, query);
    }
    void ModtagTDekSalgsLinieSummer(TDekSalgsLinieSummer& out, std::int32_t person) override {
        record([person](IKalkyle& k) {
            TDekSalgsLinieSummer o{};
            k.ModtagTDekSalgsLinieSummer(o, person);
        });
        lib_.ModtagTDekSalgsLinieSummer(out, person);
    }
    void ModtagAktieAvanceSkatFelter(TDekAktieAvanceUdskrift& out) override {
        // With no input to keep, the closure is empty and std::function can normally store it
        // without allocating memory.
        record([](IKalkyle& k) {
            TDekAktieAvanceUdskrift o{};
            k.ModtagAktieAvanceSkatFelter(o);
        });
        lib_.ModtagAktieAvanceSkatFelter(out);
    }
    void ModtagObligationAvanceSkatFelter(TDekObligationAvanceUdskrift& out) override {
        record([](IKalkyle& k) {
            TDekObligationAvanceUdskrift o{};
            k.ModtagObligationAvanceSkatFelter(o);
        });
        lib_.ModtagObligationAvanceSkatFelter(out);
    }
    std::int32_t ModtagTGraensePerson(std::int32_t person) override {
        // Returns a number for the person, where OverFoerTGraensePerson passes one in; the replay
        // drops it.
        record([person](IKalkyle& k) { k.ModtagTGraensePerson(person); });
        return lib_.ModtagTGraensePerson(person);
    }
    void ModtagTGraenseRec(TDekGraenseRec& out, std::int32_t person, std::int32_t row) override {
        record([person, row](IKalkyle& k) {
            TDekGraenseRec o{};
            k.ModtagTGraenseRec(o, person, row);
        });
        lib_.ModtagTGraenseRec(out, person, row);
    }
    void ModtagTGranseVardiRec(TDekGranseVardiRec& out, std::int32_t person, std::int32_t row,
                               std::int32_t valueRow) override {
        // Row comes before valueRow here, the reverse of OverFoerTGranseVardiRec.
        record([person, row, valueRow](IKalkyle& k) {
            TDekGranseVardiRec o{};
            k.ModtagTGranseVardiRec(o, person, row, valueRow);
        });
        lib_.ModtagTGranseVardiRec(out, person, row, valueRow);
    }

private:
    // Takes the closure by value and moves it into the list, so the strings and records in it are
    // not copied a second time. std::function needs a copyable closure, so a move-only capture
    // such as a unique_ptr would not compile.
    void record(Call c) { Calls.push_back(std::move(c)); }
    // Owned by value and used for the real calls only. The stored functions do not refer to it, so
    // a copy of Calls can still be replayed after this object is gone.
    KalkyleLibrary lib_;
};

} // namespace kursvang::bench
