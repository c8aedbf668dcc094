// The calculation the securities and the customer ask of (Beregning), against the real calculation library
// on the report fixture's married couple: every method gives the same answer twice. The methods that answer
// with figures leave the customer's saved bytes as they were; the ones that still write into the customer
// write the same the second time.

#include "kursvang/model/beregning.h"
#include "kursvang/tools/report_fixture.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace kursvang;
using namespace kursvang::testing;
namespace fixture = kursvang::tools::report_fixture;

namespace {

class BeregningPaaPar : public ::testing::Test {
protected:
    void SetUp() override {
        testSettingsDir();
        SetCalcBridge(&bridge);
        kunde = tools::MakeReportFixtureCouple();
        bridge.SetKunde(kunde.get());
        ASSERT_NE(kunde->GetBeregning(), nullptr);
    }
    void TearDown() override {
        bridge.SetKunde(nullptr);
        SetCalcBridge(nullptr);
    }

    Beregning& beregning() { return *kunde->GetBeregning(); }
    std::vector<std::uint8_t> gemt() const {
        return bytesWritten([&](TStrmDskObj& s) { kunde->Save(s); });
    }
    const TAktie& fjordbank() const { return *kunde->FindAktie(fixture::kFjordbank); }
    const TObligation& realkredit() const { return *kunde->FindObligation(fixture::kRealkredit); }

    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    KalkyleLibrary lib;
    TXMLLog log;
    TCallDll bridge{lib, log};
    std::unique_ptr<TKunde> kunde;
};

std::vector<double> tal(const TDekStatusAktieOutput& s) {
    return {s.Nominel, s.KursVaerdi, s.AnskSum};
}

std::vector<double> tal(const TDekStatusOblOutput& s) {
    return {s.Nominel, s.KursVaerdi, s.AnskSum};
}

std::vector<double> tal(const TDekOvsKursOvsNomNoteOutput& o) {
    return {o.OvsNomPrimo,    o.OvsNomTilgang, o.OvsNomAfgang,  o.OvsNomUltimo,   o.OvsKursPrimo,
            o.OvsKursTilgang, o.OvsKursAfgang, o.OvsKursUltimo, o.OvsKursKursReg, o.NotePrimo,
            o.NoteTilgang,    o.NoteAfgang,    o.NoteUltimo,    o.NoteKursReg};
}

// The note's date of purchase is text; the figures around it carry the note.
std::vector<double> tal(const TDekRegnskabNoteVPOutput& n) {
    return {n.AnsPrimo,   n.AnsTilgang, n.AnsAfgang,    n.AnsUltimo,  n.VaerdiUnder3Aar, n.VaerdiOver3Aar,
            n.OpsPrimo,   n.OpsTilgang, n.OpsAfgang,    n.OpsUltimo,  n.NedsPrimo,       n.NedsTilgang,
            n.NedsAfgang, n.NedsUltimo, n.VaerdiUltimo, n.VaerdiPrimo};
}

std::vector<double> tal(const TDekTotalOvsOutput& t) {
    return {t.NominelPrimo,
            t.NominelTilgang,
            t.NominelAfgang,
            t.NominelUltimo,
            t.KursPrimo,
            t.KursTilgang,
            t.KursAfgang,
            t.KursUltimo,
            t.KursRegPrimo,
            t.KursRegTilgang,
            t.KursRegAfgang,
            t.KursKursGns,
            t.KursRealiseret,
            t.KursUrealiseret,
            t.AnskGnsPrimo,
            t.AnskGnsTilgang,
            t.AnskGnsAfgang,
            t.AnskGnsUltimo,
            t.AnskGnsGns,
            t.AnskGnsRealiseret,
            t.AnskGnsUrealiseret,
            t.AnskLifoPrimo,
            t.AnskLifoTilgang,
            t.AnskLifoAfgang,
            t.AnskLifoUltimo,
            t.AnskLifoGnsKurs,
            t.AnskLifoRealiseret,
            t.AnskLifoUrealiseret,
            t.AnskSum20090525Ultimo2009};
}

// The tax fields of both persons, then the rows with their values at the year's end. The library's records
// are packed: their figures are copied, never bound by reference.
std::vector<double> tal(const OverfoerselResultat& r) {
    const TDekGenerelSkat& g = r.GenerelSkat;
    std::vector<double> v;
    for (const TPersonDouble& f :
         {g.Felt214, g.Felt233, g.Felt239, g.Felt247, g.Felt310, g.Felt312, g.Felt316, g.Felt327, g.Felt328,
          g.Felt330, g.Felt501, g.Felt502, g.Felt505, g.Felt532, g.Felt624}) {
        v.insert(v.end(), {f.P1, f.P2});
    }
    for (const TDekAktRec& a : r.Aktier) {
        v.insert(v.end(), {a.NomVaerdiUltimo, a.KursVaerdiUltimo});
    }
    for (const TDekOblRec& o : r.Obligationer) {
        v.insert(v.end(), {o.NomVaerdiUltimo, o.KursVaerdiUltimo});
    }
    v.push_back(static_cast<double>(r.AktieInvBeviser.size() + r.OblInvBeviser.size()));
    return v;
}

} // namespace

TEST_F(BeregningPaaPar, FiguresComeBackTheSameAndLeaveTheCustomerAsItWas) {
    struct Tilfaelde {
        const char* navn;
        std::function<std::vector<double>()> regn;
    };
    const std::vector<Tilfaelde> tilfaelde = {
        {"StatusAktie", [&] { return tal(beregning().StatusAktie(fjordbank())); }},
        {"OvsOgNoteAktie", [&] { return tal(beregning().OvsOgNoteAktie(fjordbank())); }},
        {"StatusObligation", [&] { return tal(beregning().StatusObligation(realkredit())); }},
        {"OvsOgNoteObligation", [&] { return tal(beregning().OvsOgNoteObligation(realkredit())); }},
        {"NoteRegnskabAktie", [&] { return tal(beregning().NoteRegnskabAktie(fjordbank())); }},
        {"NoteRegnskabObligation", [&] { return tal(beregning().NoteRegnskabObligation(realkredit())); }},
        {"TotalOvsAktie", [&] { return tal(beregning().TotalOvsAktie(fjordbank())); }},
        {"TotalOvsObligation", [&] { return tal(beregning().TotalOvsObligation(realkredit())); }},
        {"Handelsrente",
         [&] {
             const TObligation& o = realkredit();
             return std::vector<double>{beregning().Handelsrente(o.Tilskriv, tools::FixtureDato(2016, 10, 3),
                                                                 o.Termin, o.RenteSats, 40000)};
         }},
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.navn);
        const auto foer = gemt();
        const std::vector<double> foerste = t.regn();
        const std::vector<double> anden = t.regn();
        EXPECT_EQ(foerste, anden);
        // Person 1 holds both papers through the year, so every answer has a figure in it.
        EXPECT_NE(foerste, std::vector<double>(foerste.size(), 0.0));
        EXPECT_EQ(gemt(), foer);
    }
}

TEST_F(BeregningPaaPar, OperationsOnTheCustomerWriteTheSameTheSecondTime) {
    struct Tilfaelde {
        const char* navn;
        std::function<void()> regn;
    };
    // The transfer figures are an answer too, but the limit control before them completes the limits.
    std::vector<std::vector<double>> overfoersler;
    const std::vector<Tilfaelde> tilfaelde = {
        {"Overfoersel", [&] { overfoersler.push_back(tal(beregning().Overfoersel())); }},
        {"AarligOplAktier", [&] { beregning().AarligOplAktier(""); }},
        {"AarligOplObligationer", [&] { beregning().AarligOplObligationer(""); }},
        {"NyeStykvaerdier", [&] { beregning().NyeStykvaerdier(fixture::kFjordbank); }},
        {"AvanceAktier", [&] { beregning().AvanceAktier(true); }},
        {"AvanceObligationer", [&] { beregning().AvanceObligationer(true, true); }},
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.navn);
        t.regn();
        const auto efterFoerste = gemt();
        t.regn();
        EXPECT_EQ(gemt(), efterFoerste);
    }
    ASSERT_EQ(overfoersler.size(), 2u);
    EXPECT_EQ(overfoersler[0], overfoersler[1]);
    EXPECT_NE(overfoersler[0], std::vector<double>(overfoersler[0].size(), 0.0));
}

TEST_F(BeregningPaaPar, ACustomerBoundToNoCalculationHasNone) {
    bridge.SetKunde(nullptr);
    EXPECT_EQ(kunde->GetBeregning(), nullptr);
    // A share asks its customer's calculation, and says so when there is none.
    double sum = 0;
    EXPECT_THROW(fjordbank().CalcSum(kunde.get(), 1, 0, 0, sum), Exception);
    bridge.SetKunde(kunde.get());
    EXPECT_EQ(kunde->GetBeregning(), static_cast<Beregning*>(&bridge));
}
