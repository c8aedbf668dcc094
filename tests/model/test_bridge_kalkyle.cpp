// The bridge against the real calculation library: gains of a small customer.

#include "model2_fixtures.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

class RealBridge : public ::testing::Test {
protected:
    void SetUp() override {
        testSettingsDir();
        kunde = nyKunde();
        kunde->CivilTilstand = 1;
        beregning = NyBeregning(*kunde, lib, log);
    }
    TCallDll& bridge() { return Bro(*beregning); }

    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    KalkyleLibrary lib;
    TXMLLog log;
    std::unique_ptr<TKunde> kunde;
    std::unique_ptr<KundensBeregning> beregning;
};

} // namespace

TEST_F(RealBridge, VersionAndShareGainsOfASmallCustomer) {
    EXPECT_EQ(bridge().Modtag_VersionsNummer(), 6.4);
    TAktie* a = nyAktie(*kunde, "DK0010244508", "Novo");
    aktieBev(*a, D(2015, 3, 2), 100, pPerson1, 100);
    aktieBev(*a, D(2016, 5, 2), -40, pPerson1, 350);
    kunde->OpdaterAarligOplAktier();
    for (std::int32_t i = 0; i < a->CountAarligOpl(); ++i)
        a->GetAarligOpl(i)->SetKurs(300);
    const AvanceAktierResultat avance = bridge().AvanceAktier(kunde->GetBeregningsRamme(), true);
    ASSERT_TRUE(avance.skatFelter.has_value());
    kunde->AnvendAvanceAktier(avance);
    // 40 shares of unit size 100 sold at 350 % of the nominal 4,000: proceeds 14,000; bought at 100 %:
    // cost 4,000; gain 10,000, taxed as share income of a listed share (class 0). The sale's total line
    // (class 20) carries the sale date, the parcel line the purchase date.
    const TNySalgPerson* ns = a->GetNySalgPerson(0);
    ASSERT_EQ(ns->CountAvanceObj(), 2);
    const TAvanceObj& total = ns->GetAvanceObj(0);
    const TAvanceObj& parcel = ns->GetAvanceObj(1);
    EXPECT_EQ(total.Beskatning, 20);
    EXPECT_EQ(total.BevDato, D(2016, 5, 2));
    EXPECT_EQ(parcel.Beskatning, 0);
    EXPECT_EQ(parcel.BevDato, D(2015, 3, 2));
    for (const TAvanceObj* l : {&total, &parcel}) {
        EXPECT_EQ(l->NomSalg, 4000);
        EXPECT_EQ(l->SalgsSum, 14000);
        EXPECT_EQ(l->AnskfSum, 4000);
        EXPECT_EQ(l->Avance, 10000);
    }
    // Field 502 of the tax return: the share-income gain of person 1.
    // The library's records are packed: the figures are copied, never bound by reference.
    const TPersonDouble felt502 = avance.skatFelter->Felt502Udskrift;
    EXPECT_EQ(felt502.P1, 10000);
    EXPECT_EQ(felt502.P2, 0);
    EXPECT_EQ(a->GetNySalgPerson(1)->CountAvanceObj(), 0);
}
