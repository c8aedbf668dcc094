// The valuation choice's click rule and write-back, and the subgroup rows:
// numbering, the limit of ten, deleting a subgroup in use, writing back
// sorted by name.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/ui/dialogs/vaerdiansaettelse_model.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

using namespace kursvang;

namespace {

// Members are built top down and destroyed bottom up, so the scripted interface and context exist
// before the scoped objects that refer to them, and the customer is destroyed first, while both
// are still in place. The classes are registered before the customer is made.
struct World {
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> kunde;
    World() {
        RegisterKundeClasses();
        kunde = MakeBusinessObj<TKunde>(nullptr);
    }
    void undergruppe(std::int32_t nummer, const std::string& tekst, bool udskriv = true) {
        auto u = kunde->CreateUndergruppe();
        u->Nummer = nummer;
        u->Tekst = tekst;
        u->Udskriv = udskriv;
        kunde->AddUndergruppe(std::move(u));
    }
    // Gives number and text in the customer's own order, so a comparison with Pairs checks sorting
    // and numbering at once.
    std::vector<std::pair<int, std::string>> undergrupper() const {
        std::vector<std::pair<int, std::string>> out;
        for (std::int32_t i = 0; i < kunde->CountUndergrupper(); ++i)
            out.emplace_back(kunde->GetUndergruppe(i)->Nummer, kunde->GetUndergruppe(i)->Tekst);
        return out;
    }
};

using Pairs = std::vector<std::pair<int, std::string>>;

} // namespace

TEST(VrdiAnsModel, ClickRule) {
    struct Case {
        bool fast, slutkurs;
        bool vrdiansEnabled, principEnabled;
    } cases[] = {
        {false, true, false, true}, // lowest value: the valuation pair is locked, keeping its choice
        {false, false, false, true},
        {true, true, true, false}, // fixed principle at year-end price: FIFO/GNS locked
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        TVrdiAnsModel m;
        m.VurderingFast = c.fast;
        m.VrdiansSlutkurs = c.slutkurs;
        // Klik works out the enabled flags from the two choices: VrdiansEnabled follows
        // VurderingFast, and PrincipEnabled is false only when both choices are true. For {true,
        // false} that gives true and true.
        m.Klik();
        EXPECT_EQ(m.VrdiansEnabled, c.vrdiansEnabled) << c.fast << c.slutkurs;
        EXPECT_EQ(m.PrincipEnabled, c.principEnabled) << c.fast << c.slutkurs;
        // Locking disables a pair without changing what is chosen in it.
        EXPECT_EQ(m.VrdiansSlutkurs, c.slutkurs);
    }
}

TEST(VrdiAnsModel, LoadsAndWritesTheThreeFields) {
    World w;
    w.kunde->VurderPrincip = 0;
    w.kunde->VrdiAnskafsum = 1;
    w.kunde->AnskafsumPrincip = 1;
    TVrdiAnsModel m;
    // Loading sets the enabled flags as well: VurderPrincip 0 gives VrdiansEnabled false without
    // the test calling Klik.
    m.ObjToForm(*w.kunde);
    EXPECT_FALSE(m.VurderingFast);
    EXPECT_TRUE(m.VrdiansSlutkurs);
    EXPECT_TRUE(m.PrincipGns);
    EXPECT_FALSE(m.VrdiansEnabled);
    // A locked choice is still written.
    m.VurderingFast = true;
    m.VrdiansSlutkurs = false;
    m.PrincipGns = false;
    // All three choices now differ from the loaded ones, so each field has to change: 0, 1, 1
    // becomes 1, 0, 0.
    m.FormToObj(*w.kunde);
    EXPECT_EQ(w.kunde->VurderPrincip, 1);
    EXPECT_EQ(w.kunde->VrdiAnskafsum, 0);
    EXPECT_EQ(w.kunde->AnskafsumPrincip, 0);
}

// A row carries its subgroup's number, text and print flag as stored (both flag values), and the rows go back
// into subgroups with the same fields.
TEST(UndergruppeModel, EachRowFieldLoadsAndGoesBack) {
    World w;
    // The texts are already in name order, so the rows, the written subgroups and want[] line up
    // by index both before and after Gem.
    w.undergruppe(4, "Aktiesparekonto", true);
    w.undergruppe(6, "Pension", false);
    TUndergruppeModel m;
    m.Indlaes(*w.kunde);
    ASSERT_EQ(m.Rows().size(), std::size_t(2));
    const std::tuple<int, std::string, bool> want[] = {{4, "Aktiesparekonto", true}, {6, "Pension", false}};
    for (std::size_t i = 0; i < 2; ++i) {
        const TTabDatUGrpOpl& r = *m.Rows()[i];
        EXPECT_EQ(std::tuple(r.Nummer, r.Tekst, r.Valgt), want[i]);
    }
    m.Gem(*w.kunde);
    ASSERT_EQ(w.kunde->CountUndergrupper(), 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        const TUndergruppeObj& u = *w.kunde->GetUndergruppe(i);
        EXPECT_EQ(std::tuple(u.Nummer, u.Tekst, u.Udskriv), want[i]);
    }
}

TEST(UndergruppeModel, NumberingReusesTheSmallestFreeNumber) {
    World w;
    TUndergruppeModel m;
    m.Indlaes(*w.kunde);
    EXPECT_TRUE(m.Rows().empty());
    for (int i = 0; i < 3; ++i)
        m.Tilfoej()->Tekst = "Gruppe " + std::to_string(i + 1);
    w.ui.Answer(mrYes);
    // The rows are numbered 1, 2 and 3; removing the middle one frees number 2, which the next row
    // takes instead of 4.
    ASSERT_TRUE(m.Slet(*w.kunde, m.Rows()[1].get()));
    EXPECT_EQ(m.Tilfoej()->Nummer, 2);
    ASSERT_EQ(m.Rows().size(), 3u);
    // Nothing reaches the customer before Gem.
    EXPECT_EQ(w.kunde->CountUndergrupper(), 0);
}

TEST(UndergruppeModel, EleventhIsRefused) {
    World w;
    TUndergruppeModel m;
    // No Indlaes is needed first: a new model starts without rows and accepts ten.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(m.Tilfoej(), nullptr);
    EXPECT_EQ(m.Tilfoej(), nullptr);
    EXPECT_EQ(m.Rows().size(), 10u);
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text, "Der kan maksimalt oprettes 10 undergrupper.");
    EXPECT_EQ(w.ui.shown[0].type, MsgDlgType::Error);
}

TEST(UndergruppeModel, SubgroupInUseIsRefusedNamingTheFirstShareBeforeBonds) {
    World w;
    w.undergruppe(1, "Pension");
    // The bond is added before the share, so a message naming the share shows that shares come
    // first whatever the order of adding.
    auto o = w.kunde->CreateObligation();
    o->Fondskode = "DK0009000001";
    o->Undergruppe = 1;
    w.kunde->AddObligation(std::move(o));
    auto a = w.kunde->CreateAktie();
    a->Fondskode = "DK0010244508";
    a->Undergruppe = 1;
    w.kunde->AddAktie(std::move(a));
    TUndergruppeModel m;
    m.Indlaes(*w.kunde);
    w.ui.Answer(mrYes);
    EXPECT_FALSE(m.Slet(*w.kunde, m.Rows()[0].get()));
    // shown[0] is the question about deleting and shown[1] the refusal: a Yes does not override
    // the check for use.
    ASSERT_EQ(w.ui.shown.size(), 2u);
    EXPECT_EQ(w.ui.shown[1].text,
              "Den valgte undergruppe kan ikke slettes, da den bliver benyttet af aktien med ISIN-koden: "
              "DK0010244508.");
    EXPECT_EQ(m.Rows().size(), 1u);
    // No to the question keeps the row without looking further.
    w.ui.Answer(mrNo);
    EXPECT_FALSE(m.Slet(*w.kunde, m.Rows()[0].get()));
    // Only the question was added this time, taking the count from 2 to 3.
    EXPECT_EQ(w.ui.shown.size(), 3u);
}

TEST(UndergruppeModel, GemSortsByNameKeepsNumbersAndFlags) {
    World w;
    w.undergruppe(1, "Pension", false);
    w.undergruppe(2, "Frie midler");
    TUndergruppeModel m;
    m.Indlaes(*w.kunde);
    // Rows come in the list's order, by name: "Frie midler" (2), "Pension" (1).
    ASSERT_EQ(m.Rows()[1]->Nummer, 1);
    m.Rows()[1]->Tekst = "  Børneopsparing ";
    TTabDatUGrpOpl* ny = m.Tilfoej(); // number 3, left without a name
    ASSERT_NE(ny, nullptr);
    m.Gem(*w.kunde);
    // The empty name sorts first, then B before F. The spaces around the typed name are trimmed,
    // and numbers travel with their rows instead of being given anew.
    EXPECT_EQ(w.undergrupper(), (Pairs{{3, ""}, {1, "Børneopsparing"}, {2, "Frie midler"}}));
    // Number 1 was loaded with the flag off and keeps it through the rename and the sorting.
    EXPECT_FALSE(w.kunde->GetUndergruppe(1)->Udskriv);
}
