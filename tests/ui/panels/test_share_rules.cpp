// The share table's lines and the movement dialog's rules, without a window.
#include "kursvang/foundation/business_obj.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/ui/dialogs/aktie_bev_model.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"
#include "kursvang/ui/dialogs/tab_status_skift.h"
#include "kursvang/ui/panels/aktie_lines.h"
#include "share_fixture.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

// Checks the rules behind the share panel on plain data. The AktieLines tests turn a customer's
// shares into table lines for one person and ask whether lines kept from earlier still hold. The
// dialog tests convert between entered fields and a movement, check the input and file the
// accepted movement in the share its code names. The last tests run the master-data rules on
// control structures holding just Enabled, Checked and Text, and normalise the status-change rows.
// Test data come from the shared fixture, and expected texts use Danish number and date formats.
TEST(AktieLines, NoSharesGivesHeaderAndBlank) {
    auto k = NyKunde();
    EXPECT_EQ(
        AktieLinesText(BuildAktieLines(k->Aktier(), pPerson1, false, false)),
        "header 0 | ISIN-kode | Navn | Styk | Noteret | Hoved- aktionær | Investerings- bevis |  |  | \n"
        "blank 0 |  |  |  |  |  |  |  |  | \n");
}

// Person 1 gets only Alfa, with 100 + 10 + 5 - 40 = 75 on the share line. The running sum is kept
// per share type: the sale takes the ordinary shares from 100 to 60, while the two kinds of
// subscription right stay at 10 and 5.
TEST(AktieLines, OnlyThePersonsSharesAndMovementsWithSumsPerType) {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
    TAktie* b = NyAktie(*k, "DK0000000002", "Beta");
    Bev(*a, D(2015, 1, 5, 10, 30), 100);
    Bev(*a, D(2015, 2, 1), 10, pPerson1, aktTegningsRetTildelt);
    Bev(*a, D(2015, 3, 1), 5, pPerson1, aktTegnTilkoebt);
    // The price has more decimals than the table shows, so the expected text 123,45679 also fixes
    // the rounding to five.
    Bev(*a, D(2015, 4, 1), -40, pPerson1, aktAktie, 123.456789);
    Bev(*a, D(2015, 4, 2), 7, pPerson2);
    Bev(*b, D(2015, 6, 1), 1000, pPerson2);
    // The flag is the remembered unfolding for this person. It appears as the plus in share 0+ and
    // does not decide which lines are built.
    a->SetPersonFlag(pPerson1, 0, true);
    EXPECT_EQ(
        AktieLinesText(BuildAktieLines(k->Aktier(), pPerson1, false, false)),
        "header 0 | ISIN-kode | Navn | Styk | Noteret | Hoved- aktionær | Investerings- bevis |  |  | \n"
        "share 0+ | DK0000000001 | Alfa | 75,00 | Ja | Nej | Nej |  |  | \n"
        "mvhead 1 | ISIN-kode | Dato | Styk | Stykstr. | Kurs | Omkostninger | Aktietype | Styk sum | \n"
        "move 1 | DK0000000001 | 05-01-2015, kl. 10:30 | 100,00 | 100,00 | 100,00000 | 0,00 | Aktie | 100,00 "
        "| \n"
        "move 1 | DK0000000001 | 01-02-2015, kl. 00:00 | 10,00 | 100,00 | 100,00000 | 0,00 | "
        "Tegningsret, tildelt | 10,00 | \n"
        "move 1 | DK0000000001 | 01-03-2015, kl. 00:00 | 5,00 | 100,00 | 100,00000 | 0,00 | "
        "Tegningsret, tilkøbt | 5,00 | \n"
        "move 1 | DK0000000001 | 01-04-2015, kl. 00:00 | -40,00 | 100,00 | 123,45679 | 0,00 | Aktie | 60,00 "
        "| \n");
    // Person 2 sees only the shares and movements of person 2.
    const auto lines = BuildAktieLines(k->Aktier(), pPerson2, false, false);
    // Header, then share, movement header and movement for each of two shares: 1 + 3 + 3. The size
    // is asserted first because the checks below index into the vector.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3].Cells[2], "7,00");
    EXPECT_EQ(lines[4].Cells[0], "DK0000000002");
    EXPECT_EQ(lines[4].Cells[2], "1.000,00");
}

TEST(AktieLines, CorrectionsOnTheCustomerButNotOnOneShare) {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK1", "Alfa");
    TAktie* b = NyAktie(*k, "DK2", "Beta");
    // Number 100 with corrected number 110 is the one difference in the customer, and it makes
    // Alfa the share with corrections.
    Bev(*a, D(2015, 1, 5), 100)->AntalKorr = 110;
    Bev(*b, D(2015, 1, 5), 50);
    // The third argument turns on the corrected column for the customer. It is inserted at index 3
    // and pushes the running sum from index 7 to 8.
    const auto lines = BuildAktieLines(k->Aktier(), pPerson1, true, false);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].Cells[3], "Styk, korr.");
    EXPECT_EQ(lines[1].Cells[3], "110,00");
    EXPECT_EQ(lines[2].Cells[3], "Styk, korr.");
    EXPECT_EQ(lines[3].Cells[3], "110,00");
    // The sum counts the corrected 110 and not the entered 100.
    EXPECT_EQ(lines[3].Cells[8], "110,00");
    // The share without corrections leaves the column empty.
    EXPECT_EQ(lines[4].Cells[3], "");
    EXPECT_EQ(lines[5].Cells[3], "");
    EXPECT_EQ(lines[6].Cells[3], "");
    EXPECT_EQ(lines[6].Cells[2], "50,00");
}

// An automatic movement gets its own kind only when the fourth argument says company; with false
// the same data give an ordinary movement. Index 4 follows header, share, movement header and
// purchase.
TEST(AktieLines, CompanyAutomaticStatusChangeHasItsOwnKind) {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK1", "Alfa");
    Bev(*a, D(2015, 1, 5), 100);
    Bev(*a, D(2015, 6, 1), -100)->AutoSkift = true;
    EXPECT_EQ(BuildAktieLines(k->Aktier(), pPerson1, false, true)[4].Kind, TAktieLineKind::AutoMovement);
    EXPECT_EQ(BuildAktieLines(k->Aktier(), pPerson1, false, false)[4].Kind, TAktieLineKind::Movement);
    EXPECT_STREQ(LineDefNameOf(TAktieLineKind::AutoMovement), "LINE2_C");
}

// The panel shown again keeps its table when the kept lines are the lines the customer gives now. Whatever
// changed, that answer may only be yes when a rebuild would show the same texts with lines pointing at the
// same objects, and it must be no for every change a line shows.
TEST(AktieLines, KeptLinesAreKnownUnchangedOnlyWhenTheyAre) {
    // One customer with pointers to the objects the cases change. They stay valid when a World is
    // returned by value, because moving the unique_ptr does not move the customer it owns.
    struct World {
        std::unique_ptr<TKunde> k = NyKunde(2);
        TAktie* a = nullptr;
        TAktie* b = nullptr;
        TBevagelseAktie* first = nullptr;
        TBevagelseAktie* last = nullptr;
        TBevagelseAktie* other = nullptr;
        std::unique_ptr<TBusinessObj> replaced; // alive, so that no new object takes its address
    };
    const auto make = [] {
        World w;
        w.a = NyAktie(*w.k, "DK0000000001", "Alfa");
        w.b = NyAktie(*w.k, "DK0000000002", "Beta");
        w.first = Bev(*w.a, D(2015, 1, 5), 100);
        Bev(*w.a, D(2015, 2, 1), 10, pPerson1, aktTegningsRetTildelt);
        w.last = Bev(*w.a, D(2015, 4, 1), -40, pPerson1, aktAktie, 123.456789);
        w.other = Bev(*w.a, D(2015, 4, 2), 7, pPerson2);
        Bev(*w.b, D(2015, 6, 1), 1000, pPerson2);
        return w;
    };
    // Writes out the kind, the movement's address and the cells. Two equal results therefore mean
    // the same texts and also lines that point at the same movements.
    const auto texts = [](const std::vector<TAktieLine>& lines) {
        std::string out;
        for (const auto& l : lines) {
            out += std::to_string(int(l.Kind)) + ' ' +
                   std::to_string(reinterpret_cast<std::uintptr_t>(l.Movement));
            for (const auto& c : l.Cells)
                out += '|' + c;
            out += '\n';
        }
        return out;
    };
    // same is the expected answer. corrections applies both to the kept lines and to the later
    // question, while company applies only to the later one; the kept lines are built without it.
    struct Case {
        const char* change;
        bool same;
        bool corrections;
        bool company;
        std::function<void(World&)> apply;
    };
    // The cases expecting yes change nothing or something person 1 is not shown: the folding flag,
    // person 2's price, a movement of person 2. The corrected number must give no even with the
    // corrected column off, since it enters the running sum. A correction of person 2 matters once
    // that column is on, because it opens the column for the whole share.
    const std::vector<Case> cases = {
        {"nothing", true, false, false, [](World&) {}},
        {"nothing, with corrections", true, true, false, [](World&) {}},
        {"a share folded", true, false, false, [](World& w) { w.a->SetPersonFlag(pPerson1, 0, true); }},
        {"the other person's price", true, false, false, [](World& w) { w.other->Kurs = 50; }},
        {"the other person's share", true, false, false,
         [](World& w) { Bev(*w.b, D(2015, 7, 1), 5, pPerson2); }},
        {"a price", false, false, false, [](World& w) { w.first->Kurs = 101; }},
        {"a number", false, false, false, [](World& w) { w.first->Antal = 90; }},
        {"a corrected number, in the running sum", false, false, false,
         [](World& w) { w.first->AntalKorr = 90; }},
        {"a date", false, false, false, [](World& w) { w.first->Dato = D(2015, 1, 6); }},
        {"a time of day", false, false, false, [](World& w) { w.first->Dato = D(2015, 1, 5, 9, 15); }},
        {"a share type", false, false, false, [](World& w) { w.first->AktieType = aktTegnTilkoebt; }},
        {"costs", false, false, false, [](World& w) { w.first->TransOmk = 12.5; }},
        {"a denomination", false, false, false, [](World& w) { w.first->StykStr = 20; }},
        {"a name", false, false, false, [](World& w) { w.a->Navn = "Alfa Holding"; }},
        {"a code", false, false, false, [](World& w) { w.a->Fondskode = "DK0000000003"; }},
        {"listed", false, false, false, [](World& w) { w.a->Noteret = !w.a->Noteret; }},
        {"a certificate", false, false, false, [](World& w) { w.a->InvBevis = !w.a->InvBevis; }},
        {"the last movement's main shareholder", false, false, false,
         [](World& w) { w.last->HovedAktienar = asHovedAktienar; }},
        {"a movement added", false, false, false, [](World& w) { Bev(*w.a, D(2015, 5, 1), 1); }},
        {"a first movement of the person's in a share", false, false, false,
         [](World& w) { Bev(*w.b, D(2015, 5, 1), 1); }},
        {"a movement deleted", false, false, false, [](World& w) { w.a->DeleteBevaegelse(w.last); }},
        {"a movement replaced by an equal one", false, false, false,
         [](World& w) {
             // The new movement has the same values and would give the same texts, but the kept
             // line still points at the old object. The answer must be no, or the table would go
             // on working with a movement the share no longer holds.
             auto ny = w.a->CreateBevaegelse();
             ny->Assign(*w.first, 0, 0, 0);
             // SetItem hands back the movement it replaces. Keeping it alive stops the address
             // from being reused, which could make a stale pointer look current.
             w.replaced = w.a->Bevaegelser().SetItem(w.a->Bevaegelser().IndexOf(w.first), std::move(ny));
         }},
        {"the other person's correction shows the share's corrected column", false, true, false,
         [](World& w) { w.other->AntalKorr = 8; }},
        {"an automatic status change of a company", false, false, true,
         [](World& w) { w.last->AutoSkift = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh customer for each case, so that no change carries over into the next.
        World w = make();
        // Has to be built before apply, as it plays the part of the lines the panel already shows.
        const auto kept = BuildAktieLines(w.k->Aktier(), pPerson1, c.corrections, false);
        c.apply(w);
        const bool same = AktieLinesShow(kept, w.k->Aktier(), pPerson1, c.corrections, c.company);
        const auto now = BuildAktieLines(w.k->Aktier(), pPerson1, c.corrections, c.company);
        EXPECT_EQ(same, c.same);
        // A yes means the table is kept, so it must also equal a rebuild. After a no the lines
        // would be rebuilt, and there is nothing to compare.
        if (same) {
            EXPECT_EQ(texts(kept), texts(now));
        }
        // Lines made now are always known as the lines the customer gives.
        EXPECT_TRUE(AktieLinesShow(now, w.k->Aktier(), pPerson1, c.corrections, c.company));
    }
    // The customer's corrections switched on or off change every header.
    World w = make();
    const auto kept = BuildAktieLines(w.k->Aktier(), pPerson1, false, false);
    EXPECT_FALSE(AktieLinesShow(kept, w.k->Aktier(), pPerson1, true, false));
    // An empty set of lines never fits, since even a customer without shares yields header and
    // blank line. The next check shows the counterpart, lines built from an empty list.
    EXPECT_FALSE(AktieLinesShow({}, w.k->Aktier(), pPerson1, false, false));
    EXPECT_TRUE(AktieLinesShow(BuildAktieLines(TBusinessObjList(), pPerson1, false, false),
                               TBusinessObjList(), pPerson1, false, false));
}

// ---- the movement dialog's rules ----------------------------------------------

TEST(AktieBevModel, ConversionByMovementType) {
    // The nominal amount follows the number and the exchange rate but not the price: 10 at price
    // 200 and rate 745.5 gives 10 x 100 x 7.455 = 7455, while the settlement is 10 x 200 x 7.455 =
    // 14910. Costs are added to a purchase and taken from a sale: 4 x 50 x 7.455 = 1491, less 10
    // is 1481. A split gives zero throughout, whatever number was entered.
    struct Case {
        const char* type;
        double antal, kurs, valutaKurs, omk;
        double wantAntal, wantNom, wantSettlement;
    } cases[] = {
        {"Køb", 10, 100, 100, 25, 10, 1000, 1025},   {"Salg", 10, 100, 100, 25, -10, -1000, 975},
        {"Køb", 10, 200, 745.5, 0, 10, 7455, 14910}, {"Salg", 4, 50, 745.5, 10, -4, -2982, 1481},
        {"Aktiesplit", 10, 100, 745.5, 25, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.valutaKurs));
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK1", "Alfa");
        // The movement is created by the share but still owned by m. It is never added, so the
        // conversion is tested on its own.
        auto m = a->CreateBevaegelse();
        auto& b = static_cast<TBevagelseAktie&>(*m);
        TAktieBevFelter f;
        f.BevType = c.type;
        f.Antal = c.antal;
        f.Kurs = c.kurs;
        f.ValutaKode = "USD";
        f.ValutaKurs = c.valutaKurs;
        f.Omkostninger = c.omk;
        f.DatoText = "05-01-2015";
        f.TimeText = "10:30";
        FelterTilBevaegelse(f, true, b);
        EXPECT_DOUBLE_EQ(b.Antal, c.wantAntal);
        EXPECT_DOUBLE_EQ(b.AntalKorr, c.wantAntal);
        EXPECT_DOUBLE_EQ(b.NomBelob, c.wantNom);
        EXPECT_DOUBLE_EQ(b.NomBelobB, c.wantNom);
        // Uses the PostType that the conversion has just set, so it can only come after
        // FelterTilBevaegelse. The number goes in as entered, without a sign.
        EXPECT_DOUBLE_EQ(Afregningsbeloeb(b.PostType, c.antal, c.valutaKurs, c.kurs, c.omk),
                         c.wantSettlement);
        // Dato carries the time of day, 10:30 here, while DatoB is the bare date.
        EXPECT_DOUBLE_EQ(b.Dato, D(2015, 1, 5, 10, 30));
        EXPECT_DOUBLE_EQ(b.DatoB, D(2015, 1, 5));
    }
}

// The size comes from the corrected number and the sign from the number: -10 with 12 gives -12,
// and 10 with -12 gives 12. With uden set the correction is ignored and the number itself, -10,
// comes back.
TEST(AktieBevModel, CorrectedNumberTakesTheSignOfTheNumber) {
    struct Case {
        double antal, korr;
        bool uden;
        double want;
    } cases[] = {
        {-10, 12, false, -12},  {10, -12, false, 12}, {10, 12, false, 12},
        {-10, -12, false, -12}, {-10, 12, true, -10},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KorrigeretAntal(c.antal, c.korr, c.uden), c.want) << c.antal << " " << c.korr;
}

TEST(AktieBevModel, TimeTexts) {
    // The last text has a leading space in place of a zero and still counts as a valid time.
    for (const char* ok : {"00:00", "23:59", "09:30", " 9:30"})
        EXPECT_TRUE(GyldigtKlokkeslaet(ok)) << ok;
    // 24:00 is refused, so the end of a day cannot be written that way. A missing colon, letters
    // and an empty text fail too.
    for (const char* bad : {"25:00", "24:00", "12:60", "1230", "ab:cd", ""})
        EXPECT_FALSE(GyldigtKlokkeslaet(bad)) << bad;
}

TEST(AktieBevModel, OwnChecks) {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK1", "Alfa");
    Bev(*a, D(2015, 1, 5, 10, 30), 100);
    Bev(*a, D(2015, 2, 5, 9, 0), 50);
    TAktieBevFelter f;
    f.DatoText = "05-01-2015";
    f.TimeText = "10:30";
    // A new movement at an existing moment.
    auto fejl = CheckBevaegelse(f, a, true, true);
    // The result is dereferenced below, so the test has to stop here if there is no error.
    ASSERT_TRUE(fejl);
    EXPECT_EQ(fejl->Tekst, "Den aktuelle bevægelse har samme dato (05-01-2015) og klokkeslæt (10:30) som en "
                           "allerede eksisterende bevægelse, du skal derfor redigere klokkeslæt.");
    EXPECT_EQ(fejl->Felt, TAktieBevFelt::Tid);
    EXPECT_EQ(fejl->HelpContext, 14555);
    // Editing that movement without moving it.
    EXPECT_FALSE(CheckBevaegelse(f, a, false, false));
    // Editing the other movement onto this moment.
    EXPECT_TRUE(CheckBevaegelse(f, a, false, true));
    // Person 2 has no movement there.
    f.Person = 1;
    EXPECT_FALSE(CheckBevaegelse(f, a, true, true));
    // An invalid time is reported as such, also for person 2, who has no movement to collide with.
    f.TimeText = "25:00";
    fejl = CheckBevaegelse(f, a, true, true);
    ASSERT_TRUE(fejl);
    EXPECT_EQ(fejl->Tekst, "Klokkeslæt er ugyldigt");
    // The time is made valid first; otherwise its message could be the one returned instead of the
    // one about the exchange rate.
    f.TimeText = "10:00";
    f.ValutaKurs = 0;
    fejl = CheckBevaegelse(f, a, true, true);
    ASSERT_TRUE(fejl);
    EXPECT_EQ(fejl->Tekst, "Valutakurs skal angives.");
    // This error offers Cancel beside OK, so a caller has two answers to tell apart.
    EXPECT_EQ(fejl->Knapper, mbOK | mbCancel);
}

// The reverse of the conversion above: the stored -10 becomes the number 10, and the sign survives
// only as the type Salg. Saving the fields has to put it back from that type.
TEST(AktieBevModel, LoadShowsTheNumberWithoutSign) {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK1", "Alfa");
    TBevagelseAktie* b = Bev(*a, D(2015, 1, 5, 10, 30), -10);
    const TAktieBevFelter f = FelterFraBevaegelse(*b, 0);
    EXPECT_EQ(f.Antal, 10);
    EXPECT_EQ(f.BevType, "Salg");
    EXPECT_EQ(f.DatoText, "05-01-2015");
    EXPECT_EQ(f.TimeText, "10:30");
    EXPECT_EQ(FeltOfValideringsKode(13303), TAktieBevFelt::Antal);
    // A code that belongs to no field on the dialog gives Ingen, so the lookup has an answer for
    // it as well.
    EXPECT_EQ(FeltOfValideringsKode(13202), TAktieBevFelt::Ingen);
}

// ---- the master-data rules ------------------------------------------------------

namespace {

// Sets up the ticks as they are before the rules run. real is applied to both persons, and Lager
// is its opposite, so exactly one principle is ticked for each. The Enabled states are left at
// their defaults for OpdaterAktiePrincipper to settle.
TAktieStamKontroller loaded(bool listed, bool pgf19, bool naeringP1, bool real) {
    TAktieStamKontroller k;
    k.Noteret.Checked = listed;
    k.Pgf19.Checked = pgf19;
    k.NaeringP1.Checked = naeringP1;
    k.RealP1.Checked = real;
    k.LagerP1.Checked = !real;
    k.RealP2.Checked = real;
    k.LagerP2.Checked = !real;
    return k;
}

} // namespace

TEST(AktieBevModel, AnAcceptedMovementIsFiledOnceIntoTheShareOfItsCode) {
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
    TAktie* b = NyAktie(*k, "DK0000000002", "Beta");
    TBevagelseAktie* first = Bev(*a, D(2015, 3, 1), 100);
    // Both flags are cleared so that a later true can only come from the filing, and shows which
    // share was marked for yearly calculation.
    a->BeregnAarlige = false;
    b->BeregnAarlige = false;

    // An unknown code files nothing and keeps the new movement.
    const std::string before = KundeBytes(*k);
    // Ownership lies in fresh, while made remembers the address. That lets the checks tell whether
    // the same object was kept by the caller or moved into a share.
    std::unique_ptr<TBevagelse> fresh = a->CreateBevaegelse();
    TBevagelse* made = fresh.get();
    const TArkiveretAktieBev none = ArkiverAktieBevaegelse(k.get(), "DK9999999999", nullptr, fresh);
    EXPECT_EQ(none.Aktie, nullptr);
    EXPECT_EQ(none.Bevaegelse, nullptr);
    // When no share has the code, the caller still owns the movement and can file it later.
    // Emptying fresh here would lose what the user entered.
    EXPECT_EQ(fresh.get(), made);
    EXPECT_EQ(KundeBytes(*k), before);
    // Without a customer the result is empty as well, and fresh must keep its movement because the
    // next steps go on using it.
    EXPECT_EQ(ArkiverAktieBevaegelse(nullptr, "DK0000000001", nullptr, fresh).Aktie, nullptr);

    // A new one goes into the share its code names, in date order.
    auto* ny = static_cast<TBevagelseAktie*>(made);
    ny->Dato = D(2015, 1, 5);
    ny->Antal = ny->AntalKorr = 10;
    ny->StykStr = 100;
    // A null second movement means the one in fresh is new. On success the share takes it over and
    // fresh ends up null, while the raw pointers still point at the same object.
    const TArkiveretAktieBev filed = ArkiverAktieBevaegelse(k.get(), "DK0000000002", nullptr, fresh);
    EXPECT_EQ(filed.Aktie, b);
    EXPECT_EQ(filed.Bevaegelse, made);
    EXPECT_EQ(fresh, nullptr);
    EXPECT_EQ(a->CountBevaegelser(2), 1);
    EXPECT_EQ(b->CountBevaegelser(2), 1);
    EXPECT_TRUE(b->BeregnAarlige);
    EXPECT_FALSE(a->BeregnAarlige);

    // An edited one stays where it is, once.
    first->Dato = D(2014, 12, 1);
    // Here the movement is already in the share and fresh is empty. The count must stay at 1,
    // since adding it again would list it twice, but the share is still marked for calculation.
    const TArkiveretAktieBev edited = ArkiverAktieBevaegelse(k.get(), "DK0000000001", first, fresh);
    EXPECT_EQ(edited.Aktie, a);
    EXPECT_EQ(edited.Bevaegelse, first);
    EXPECT_EQ(a->CountBevaegelser(2), 1);
    EXPECT_TRUE(a->BeregnAarlige);
}

// In these rows exactly one principle is allowed for person 1, and it must be both enabled and
// ticked. A §19 share ends on Lager, listed or not, and the others on Real. The §19 date panel
// opens only for the unlisted one. Among the civil values used, 1 is the one that closes the
// controls of person 2.
TEST(AktieStamRules, PersonPrinciples) {
    struct Case {
        const char* name;
        bool listed, pgf19, naering;
        std::uint8_t civil;
        bool wantLager1, wantReal1, wantSkift1Enabled, wantP2Enabled, wantPgf19Panel, wantIndb1;
    } cases[] = {
        {"listed plain share", true, false, false, 0, false, true, false, true, false, true},
        {"unlisted §19 share", false, true, false, 0, true, false, false, true, true, false},
        {"listed §19: no panel", true, true, false, 2, true, false, false, true, false, true},
        {"business share", true, false, true, 0, false, true, true, true, false, true},
        {"unmarried: no person 2", true, false, false, 1, false, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A §19 share starts with Lager ticked and the others with Real.
        TAktieStamKontroller k = loaded(c.listed, c.pgf19, c.naering, !c.pgf19);
        bool modified = false;
        OpdaterAktiePrincipper(k, {false, c.civil, 0}, true, modified);
        EXPECT_EQ(k.LagerP1.Enabled, c.wantLager1);
        EXPECT_EQ(k.LagerP1.Checked, c.wantLager1);
        EXPECT_EQ(k.RealP1.Enabled, c.wantReal1);
        EXPECT_EQ(k.RealP1.Checked, c.wantReal1);
        EXPECT_EQ(k.SkiftP1.Enabled, c.wantSkift1Enabled);
        // Only one of the two has to be open, because which one depends on the principle.
        EXPECT_EQ(k.RealP2.Enabled || k.LagerP2.Enabled, c.wantP2Enabled);
        EXPECT_EQ(k.Pgf19Panel.Fra.Enabled, c.wantPgf19Panel);
        EXPECT_EQ(k.IndbP1.Enabled, c.wantIndb1);
        // §19 and business shares exclude each other.
        if (c.pgf19) {
            EXPECT_FALSE(k.NaeringP1.Enabled);
        }
        if (c.naering) {
            EXPECT_FALSE(k.Pgf19.Enabled);
        }
    }
}

// Of the four combinations only the share that is neither listed nor a certificate may use Real,
// while Lager is open in all four. Real is ticked at the start, so where it is closed the rules
// must still end with exactly one tick. Person 2 stays closed for a company, although the civil
// value 0 opens it for persons above.
TEST(AktieStamRules, CompanyRealisationOnlyForPlainUnlistedShares) {
    for (bool listed : {false, true})
        for (bool inv : {false, true}) {
            TAktieStamKontroller k = loaded(listed, false, false, true);
            k.InvBevis.Checked = inv;
            bool modified = false;
            OpdaterAktiePrincipper(k, {true, 0, 0}, true, modified);
            EXPECT_EQ(k.RealP1.Enabled, !listed && !inv) << listed << inv;
            EXPECT_TRUE(k.LagerP1.Enabled);
            EXPECT_NE(k.RealP1.Checked, k.LagerP1.Checked);
            EXPECT_FALSE(k.RealP2.Enabled || k.LagerP2.Enabled);
        }
}

TEST(AktieStamRules, Pgf19DatesAndSwitchYear) {
    TAktieStamKontroller k = loaded(false, true, false, false);
    bool modified = false;
    OpdaterAktiePrincipper(k, {false, 0, D(2015, 7, 1)}, false, modified);
    EXPECT_EQ(k.Pgf19Panel.Fra.Text, "01-07-2015");
    // The period is one year less a day: from 01-07-2015 to 30-06-2016. The end follows from the
    // start, which is why its field cannot be edited.
    EXPECT_EQ(k.Pgf19Panel.Til.Text, "30-06-2016");
    EXPECT_FALSE(k.Pgf19Panel.Til.Enabled);
    // Filling in the panel on loading is not a change by the user and must not mark the share as
    // modified.
    EXPECT_FALSE(modified);
    // Checking "Noteret" empties the panel and marks the change.
    k.Noteret.Checked = true;
    OpdaterAktiePrincipper(k, {false, 0, D(2015, 7, 1)}, true, modified);
    EXPECT_TRUE(k.Pgf19Panel.Fra.Text.empty());
    EXPECT_TRUE(modified);
    // Without a from-date the panel proposes the income year.
    TAktieStamKontroller fresh = loaded(false, true, false, false);
    OpdaterAktiePrincipper(fresh, {false, 0, 0}, false, modified);
    EXPECT_EQ(fresh.Pgf19Panel.Fra.Text, "01-01-2016");
    EXPECT_EQ(fresh.Pgf19Panel.Til.Text, "31-12-2016");
    TCtl label;
    TTextCtl year{true, "2016"};
    // Closing the control also clears its text, so the year 2016 cannot remain behind in a
    // disabled field.
    SetSkiftControls(false, label, year);
    EXPECT_FALSE(year.Enabled);
    EXPECT_TRUE(year.Text.empty());
    EXPECT_TRUE(HasTwoPersons(1, 2));
    EXPECT_FALSE(HasTwoPersons(2, 0));
    EXPECT_FALSE(HasTwoPersons(1, 1));
}

// ---- the status-change rows -----------------------------------------------------

TEST(StatusSkiftRaekker, SortedAlternatingWithAnUndecidedLastRow) {
    std::vector<TStatusSkiftRaekke> rows = {
        {D(2016, 3, 1), 10, 100, 1}, {0, 0, 100, 0}, {D(2015, 3, 1), 12, 100, 0}};
    // Sorting puts 2015 before 2016, but the row without a date goes last although its date value
    // 0 is the smallest. Its type changes from 0 to -1, meaning not decided yet.
    NormaliserStatusSkiftRaekker(rows, 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Dato, D(2015, 3, 1));
    EXPECT_EQ(rows[0].Type, 0);
    EXPECT_EQ(rows[1].Dato, D(2016, 3, 1));
    EXPECT_EQ(rows[1].Type, 1);
    EXPECT_EQ(rows[2].Type, -1);
    EXPECT_EQ(StatusSkiftTypeTekst(-1), "Udfyldes automatisk når skift af aktietype accepteres");
    // The undated last row is enough for the set to count as not filled in.
    EXPECT_FALSE(StatusSkiftRaekkerUdfyldte(rows));
    // One empty row follows the share's current type.
    std::vector<TStatusSkiftRaekke> empty(1);
    NormaliserStatusSkiftRaekker(empty, 1);
    EXPECT_EQ(empty[0].Type, 1);
    // The same vector is used again, now holding type 1 from the call before. The type must follow
    // the argument and not what the row already had.
    NormaliserStatusSkiftRaekker(empty, 0);
    EXPECT_EQ(empty[0].Type, 0);
}
