// A customer of 500 shares with 200 movements each: saved and loaded through the customer record, beside a
// floor that writes and reads the same bytes; and the full share-gains operation through the bridge and the
// real calculation library.

#include "bench_support.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/model_factory.h"
#include "large_customer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace kursvang;

namespace {

const std::filesystem::path& dir() {
    static bench::TempFolder folder("customer");
    static const std::filesystem::path d = [] {
        std::filesystem::create_directories(folder.Path() / "config");
        ::setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
        return folder.Path();
    }();
    return d;
}

TKunde& customer() {
    static std::unique_ptr<TKunde> k = bench::MakeLargeCustomer();
    return *k;
}

struct Quiet {
    Quiet() { dir(); }
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
};

void BM_KundeSaveLoad(benchmark::State& state) {
    Quiet q;
    TKunde& k = customer();
    const auto path = (dir() / "kunde.dat").string();
    for (auto _ : state) {
        {
            TStrmDskObj w;
            w.BufferSize = 4096; // as the data files use it
            w.OpenWriteStrm(path);
            w.WriteHeaderStr("bench");
            k.Save(w);
            w.CloseStrm();
        }
        ScopedAnlaegFilVersion v(716);
        TModelStrmDskObj r;
        r.BufferSize = 4096;
        r.OpenReadStrm(path);
        r.ReadHeaderStr();
        auto loaded = r.ReadObj<TKunde>(12600);
        benchmark::DoNotOptimize(loaded.get());
        r.CloseStrm();
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
}
BENCHMARK(BM_KundeSaveLoad)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

// The floor: the same bytes written in blocks with the same sync and rename,
// and read back with plain reads into a reused buffer.
void BM_KundeSaveLoadFloor(benchmark::State& state) {
    Quiet q;
    const auto src = (dir() / "source.dat").string();
    {
        TStrmDskObj w;
        w.BufferSize = 4096;
        w.OpenWriteStrm(src);
        w.WriteHeaderStr("bench");
        customer().Save(w);
        w.CloseStrm();
    }
    const std::vector<char> bytes = bench::FileBytes(src);
    const auto path = (dir() / "floor.dat").string();
    std::vector<char> back;
    for (auto _ : state) {
        bench::WriteFileDurably(path, bytes.data(), bytes.size());
        bench::ReadFilePlain(path, back);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_KundeSaveLoadFloor)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

// The calculation library behind the bridge, with every call kept as a replay
// of the same call on the same records: the reference of the bridge benchmark
// is the library alone, doing exactly what the bridge asked of it.
class RecordingKalkyle final : public IKalkyle {
public:
    using Call = std::function<void(IKalkyle&)>;
    std::vector<Call> Calls;

    void CreateGlobals(std::int32_t type) override {
        record([type](IKalkyle& k) { k.CreateGlobals(type); });
        lib_.CreateGlobals(type);
    }
    void FreeGlobals(std::int32_t type) override {
        record([type](IKalkyle& k) { k.FreeGlobals(type); });
        lib_.FreeGlobals(type);
    }
    void PrepareOverFoerselTAktier(std::int32_t antal, std::int32_t beskatning, std::int32_t giftHeleAaret,
                                   const char* startDato, const char* slutDato,
                                   std::int32_t antalDecimaler) override {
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
            k.PrepareOverFoerselTObligation(antal, beskatning, startDato.c_str(), slutDato.c_str(),
                                            antalDecimaler);
        });
        lib_.PrepareOverFoerselTObligation(antal, beskatning, startDato, slutDato, antalDecimaler);
    }
    double ModtagVersionsNummer() override {
        record([](IKalkyle& k) { k.ModtagVersionsNummer(); });
        return lib_.ModtagVersionsNummer();
    }
    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& rec) override {
        record([row, rec = rec](IKalkyle& k) { k.OverFoerTAktieRec(row, rec); });
        lib_.OverFoerTAktieRec(row, rec);
    }
    void OverFoerTAktieStatusSkiftRec(std::int32_t nr, std::int32_t row,
                                      const TDekAktieStatusSkiftRec& rec) override {
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTAktieStatusSkiftRec(nr, row, rec); });
        lib_.OverFoerTAktieStatusSkiftRec(nr, row, rec);
    }
    void OverFoerTBevagelseAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekBevagelseAktieRec& rec) override {
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTBevagelseAktRec(nr, row, rec); });
        lib_.OverFoerTBevagelseAktRec(nr, row, rec);
    }
    void OverFoerTAarligOplAktRec(std::int32_t nr, std::int32_t row,
                                  const TDekAarligOplAktieRec& rec) override {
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
        record([person, antal](IKalkyle& k) { k.OverFoerTGraensePerson(person, antal); });
        lib_.OverFoerTGraensePerson(person, antal);
    }
    void OverFoerTGraenseRec(std::int32_t person, std::int32_t row, const TDekGraenseRec& rec) override {
        record([person, row, rec = rec](IKalkyle& k) { k.OverFoerTGraenseRec(person, row, rec); });
        lib_.OverFoerTGraenseRec(person, row, rec);
    }
    void OverFoerTGranseVardiRec(std::int32_t person, std::int32_t valueRow, std::int32_t row,
                                 const TDekGranseVardiRec& rec) override {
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
        record([nr, row, rec = rec](IKalkyle& k) { k.OverFoerTAarligOplObligationRec(nr, row, rec); });
        lib_.OverFoerTAarligOplObligationRec(nr, row, rec);
    }
    void OverFoerTOblModificeretLagerprincipKurser(std::int32_t nr, std::int32_t row,
                                                   const TDekLagerprincipKursRec& rec) override {
        record(
            [nr, row, rec = rec](IKalkyle& k) { k.OverFoerTOblModificeretLagerprincipKurser(nr, row, rec); });
        lib_.OverFoerTOblModificeretLagerprincipKurser(nr, row, rec);
    }
    void BeregnNyeStykvaerdier() override {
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
        record([civilstand, personValgt, fraAar, tilAar](IKalkyle& k) {
            k.BeregnAktieAvanceSelskab(civilstand, personValgt, fraAar, tilAar);
        });
        lib_.BeregnAktieAvanceSelskab(civilstand, personValgt, fraAar, tilAar);
    }
    std::int32_t BeregnGranseKontrol(std::int32_t civilstand) override {
        record([civilstand](IKalkyle& k) { k.BeregnGranseKontrol(civilstand); });
        return lib_.BeregnGranseKontrol(civilstand);
    }
    void BeregnSimAvance(std::int32_t row, TDekSimAvanceOutput& out, std::int32_t civilstand,
                         std::int32_t personValgt) override {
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
        record([startDato = std::string(startDato), valoerDato = std::string(valoerDato),
                termin = std::string(termin), tilskriv, renteSats, nomBelob](IKalkyle& k) {
            std::string t = termin;
            t.resize(64);
            k.BeregnObligationBevHandelsrente(startDato.c_str(), valoerDato.c_str(), t.data(), tilskriv,
                                              renteSats, nomBelob);
        });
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
        record([nr](IKalkyle& k) { k.ModtagNyeStykvaerdier(nr); });
        return lib_.ModtagNyeStykvaerdier(nr);
    }
    std::int32_t CountAarligOplAkt(std::int32_t row) override {
        record([row](IKalkyle& k) { k.CountAarligOplAkt(row); });
        return lib_.CountAarligOplAkt(row);
    }
    void ModtagTAarligOplAktieRec(TDekAarligOplAktieRec& out, std::int32_t row, std::int32_t nr) override {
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
        record([query = query](IKalkyle& k) { k.CountSalgsLinier(query); });
        return lib_.CountSalgsLinier(query);
    }
    void ModtagSalgsLinier(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) override {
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
        record([person, row, valueRow](IKalkyle& k) {
            TDekGranseVardiRec o{};
            k.ModtagTGranseVardiRec(o, person, row, valueRow);
        });
        lib_.ModtagTGranseVardiRec(out, person, row, valueRow);
    }

private:
    void record(Call c) { Calls.push_back(std::move(c)); }
    KalkyleLibrary lib_;
};

// Both persons' gains, as the customer window computes them for a couple.
void BeregnBeggePersoner(TCallDll& bridge, TKunde& k) {
    for (std::uint8_t p = 0; p < 2; ++p) {
        k.SetPersonValgt(p);
        bridge.BeregnAvanceAktie(true);
    }
    k.SetPersonValgt(0);
}

// The sales lines the library computed for the customer (both persons).
std::size_t CountSalesLines(const TKunde& k) {
    std::size_t lines = 0;
    for (std::int32_t i = 0; i < k.Aktier().Count(); ++i) {
        const auto* aktie = static_cast<const TAktie*>(k.Aktier().GetItem(i));
        for (int p = 0; p < 2; ++p) {
            if (const TNySalgPerson* ns = aktie->GetNySalgPerson(p)) {
                lines += static_cast<std::size_t>(ns->CountAvanceObj());
            }
        }
    }
    return lines;
}

// The whole share-gains operation of both persons through the bridge: hand-in,
// gains, every sales line read back and put into the customer.
void BM_BeregnAvanceAktie(benchmark::State& state) {
    Quiet q;
    KalkyleLibrary lib;
    TXMLLog log;
    TCallDll bridge(lib, log);
    SetCalcBridge(&bridge);
    TKunde& k = customer();
    bridge.SetKunde(&k);
    bridge.BeregnGranseKontrol();
    for (auto _ : state) {
        BeregnBeggePersoner(bridge, k);
    }
    const std::size_t lines = CountSalesLines(k);
    if (lines == 0) {
        state.SkipWithError("the customer makes no sale");
    }
    state.counters["salgslinier"] = static_cast<double>(lines);
    SetCalcBridge(nullptr);
}
BENCHMARK(BM_BeregnAvanceAktie)->Unit(benchmark::kMillisecond)->MinTime(bench::kMinSeconds)->UseRealTime();

// The reference: the library alone, given the calls the bridge made for both
// persons (same records, same computations, same read-backs).
void BM_BeregnAvanceAktieLibraryAlone(benchmark::State& state) {
    Quiet q;
    RecordingKalkyle recorder;
    {
        TXMLLog log;
        TCallDll bridge(recorder, log);
        SetCalcBridge(&bridge);
        TKunde& k = customer();
        bridge.SetKunde(&k);
        bridge.BeregnGranseKontrol();
        recorder.Calls.clear();
        BeregnBeggePersoner(bridge, k);
        SetCalcBridge(nullptr);
    }
    KalkyleLibrary lib;
    for (auto _ : state) {
        for (const auto& call : recorder.Calls) {
            call(lib);
        }
    }
    state.counters["kald"] = static_cast<double>(recorder.Calls.size());
}
BENCHMARK(BM_BeregnAvanceAktieLibraryAlone)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::kMinSeconds)
    ->UseRealTime();

} // namespace
