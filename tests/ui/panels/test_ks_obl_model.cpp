// The bond movement dialog's rules with a fake accrued-interest calculation
// that records its calls: settlement amounts, the sign of a sale, the value
// date, when the accrued interest is asked, the sale information and the
// checks before the close.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/ui/dialogs/ks_obl_model.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kursvang;

namespace {

// Drives the rules without any dialog: a customer with one bond and no movements, and a model
// whose two callbacks write to the lists here. The callbacks hold the address of this object, so
// it must stay where it was made; each test keeps it as a local variable.
struct World {
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> kunde;
    TObligation* bond = nullptr;
    TKSOblModel model;
    // One request for accrued interest: the nominal with the sign it was asked with, and the value
    // date as a day number.
    struct Call {
        double nominel, valoer;
    };
    std::vector<Call> calls;
    std::vector<TSalgsOplysningFlag> shown;

    World() {
        RegisterKundeClasses();
        kunde = MakeBusinessObj<TKunde>(nullptr);
        auto o = kunde->CreateObligation();
        o->Fondskode = "DK0009000001";
        o->Navn = "4% Stat 2020";
        bond = kunde->AddObligation(std::move(o));
        model.Kunde = kunde.get();
        // Notes the request before answering with a hundredth of the nominal, so 20000 gives 200.
        // Tests can thus check both whether it was asked and what came back.
        model.Handelsrente = [this](const TObligation&, double nominel, double valoer) {
            calls.push_back({nominel, valoer});
            return nominel / 100;
        };
        // Records the flags instead of opening the dialog for the sale prices.
        model.VisSalgsOplysninger = [this](TObligation&, const TSalgsOplysningFlag& f) {
            shown.push_back(f);
        };
    }
    // A new movement that belongs to the caller and is not yet in the bond. The bond hands it out
    // under a base type, so ownership is released and taken up again under the type the model
    // works with.
    std::unique_ptr<TBevagelseObligation> nyBev() {
        auto m = bond->CreateBevaegelse();
        return std::unique_ptr<TBevagelseObligation>(static_cast<TBevagelseObligation*>(m.release()));
    }
    // Files a finished movement and returns a pointer the bond owns. The sign of the nominal
    // chooses between sale and purchase. The value date drops the time of day before two days are
    // added: 1 March 2016 at 12:00 gives 3 March 2016 at midnight.
    TBevagelseObligation* filed(double dato, double nom, TPersonNavn person = pPerson1) {
        auto m = nyBev();
        m->Dato = dato;
        m->ValoerDato = DateOf(dato) + 2;
        m->NomBelob = nom;
        m->Kurs = 100;
        m->Person = person;
        m->PostType = nom < 0 ? ptSalg : ptKob;
        return static_cast<TBevagelseObligation*>(bond->AddBevaegelse(std::move(m)));
    }
    void load(const TBevagelseObligation& bev) { model.ObjToForm(bev, bond->Fondskode, 0); }
};

} // namespace

TEST(KSOblModel, AnAcceptedMovementIsFiledOnceIntoTheBondOfItsCode) {
    World w;
    TBevagelseObligation* first = w.filed(EncodeDate(2015, 3, 1), 1000);
    // Cleared so that the checks can tell the two outcomes apart: it stays false after a refused
    // filing and is true after a successful one.
    w.bond->BeregnAarlige = false;

    // An unknown code files nothing and keeps the new movement.
    std::unique_ptr<TBevagelseObligation> ny = w.nyBev();
    // Kept as a plain pointer because ny is emptied when the bond takes the movement over.
    TBevagelseObligation* made = ny.get();
    const TArkiveretOblBev none = ArkiverObligationBevaegelse(w.kunde.get(), "DK9999999999", made, ny);
    EXPECT_EQ(none.Obligation, nullptr);
    EXPECT_EQ(ny.get(), made);
    EXPECT_EQ(w.bond->CountBevaegelser(2), 1);
    EXPECT_FALSE(w.bond->BeregnAarlige);
    // A missing customer is answered like an unknown code, with no bond, and ny still holds the
    // movement for the next step.
    EXPECT_EQ(ArkiverObligationBevaegelse(nullptr, "DK0009000001", made, ny).Obligation, nullptr);

    // A new one goes into the bond.
    const TArkiveretOblBev filed = ArkiverObligationBevaegelse(w.kunde.get(), "DK0009000001", made, ny);
    // The bond now owns the same object that was handed in, not a copy, and ny is null.
    EXPECT_EQ(filed.Obligation, w.bond);
    EXPECT_EQ(filed.Bevaegelse, made);
    EXPECT_EQ(ny, nullptr);
    EXPECT_EQ(w.bond->CountBevaegelser(2), 2);
    EXPECT_TRUE(w.bond->BeregnAarlige);

    // An edited one stays where it is, once.
    const TArkiveretOblBev edited = ArkiverObligationBevaegelse(w.kunde.get(), "DK0009000001", first, ny);
    // The movement is already in the bond and ny is empty, so there is nothing to hand over; the
    // count stays at 2.
    EXPECT_EQ(edited.Bevaegelse, first);
    EXPECT_EQ(w.bond->CountBevaegelser(2), 2);
}

TEST(KSOblModel, SettlementAmountOfAPurchaseAndASale) {
    World w;
    auto bev = w.nyBev();
    w.load(*bev);
    TKSOblForm& f = w.model.Form;
    f.Nominel = 100000;
    // A currency rate and an index of 100 both count as a factor of 1, which leaves nominal, price
    // and costs to decide the amount.
    f.ValutaKurs = 100;
    f.Kurs = 98.5;
    f.Indeks = 100;
    f.Omk = 50;
    w.model.SubTotal();
    // 100000 at 98.5 is 98500, and the buyer pays the costs of 50 on top. No value date is set, so
    // no accrued interest comes in.
    EXPECT_DOUBLE_EQ(f.Afregning, 98550.00);
    f.BevType = kBevTypeSalg;
    w.model.BevTypeChange();
    // The seller has the costs taken off instead: 98500 - 50.
    EXPECT_DOUBLE_EQ(f.Afregning, 98450.00);
    EXPECT_TRUE(f.NomBelobKnap);
    // An index of 0 leaves the amount.
    f.Indeks = 0;
    // At a price of 50 a fresh calculation would give 49950 for this sale, so the old 98450 shows
    // that none was made.
    f.Kurs = 50;
    w.model.SubTotal();
    EXPECT_DOUBLE_EQ(f.Afregning, 98450.00);
}

TEST(KSOblModel, SaleIsStoredNegativeAndReloadsAsSale) {
    World w;
    auto bev = w.nyBev();
    w.load(*bev);
    w.model.Form.BevType = kBevTypeSalg;
    w.model.Form.Nominel = 10000;
    w.model.Form.HandelsDato = "01-03-2016";
    w.model.Form.Tid = "10:30";
    w.model.FormToObj(*bev);
    EXPECT_DOUBLE_EQ(bev->NomBelob, -10000);
    EXPECT_EQ(bev->PostType, ptSalg);
    // 10:30 is 10.5 hours, stored as the fraction 10.5 / 24 on top of the whole day.
    EXPECT_DOUBLE_EQ(bev->Dato, EncodeDate(2016, 3, 1) + 10.5 / 24);
    // A second model starts with an empty form, so what it shows can only come from the stored
    // movement: the -10000 comes back as 10000 with the type set to sale.
    TKSOblModel again;
    again.Kunde = w.kunde.get();
    again.ObjToForm(*bev, w.bond->Fondskode, 0);
    EXPECT_DOUBLE_EQ(again.Form.Nominel, 10000);
    EXPECT_EQ(again.Form.BevType, kBevTypeSalg);
    EXPECT_EQ(again.Form.Tid, "10:30");
}

// Every field of a movement, each with a value of its own, shows in its own form field and goes back
// into its own member.
TEST(KSOblModel, EachFieldLoadsIntoAndStoresFromItsOwnFormField) {
    World w;
    auto bev = w.nyBev();
    bev->Person = pPerson2;
    bev->BilagNr = "B17";
    bev->Valuta().SetValutaKode("SEK");
    bev->Valuta().SetValutaKurs(71.5);
    bev->Dato = EncodeDate(2016, 3, 1) + 10.5 / 24;
    bev->ValoerDato = EncodeDate(2016, 3, 4);
    // Negative and with the type of a sale, so that the two agree. The form shows 1234 and keeps
    // the sign in the type.
    bev->NomBelob = -1234;
    bev->PostType = ptSalg;
    bev->Indeks = 103.5;
    bev->Kurs = 98.25;
    bev->TransOmk = 45.5;
    bev->LaasHandelsRente = true;
    bev->HandelsRente = 12.75;
    w.model.EditMode = true;
    w.load(*bev);
    const TKSOblForm& f = w.model.Form;
    // The form counts persons from 0, so the second person is 1.
    EXPECT_EQ(f.Person, 1);
    EXPECT_EQ(f.BilagNr, "B17");
    EXPECT_EQ(f.ValutaKode, "SEK");
    EXPECT_EQ(f.ValutaKurs, 71.5);
    EXPECT_EQ(f.HandelsDato, "01-03-2016");
    EXPECT_EQ(f.Tid, "10:30");
    EXPECT_EQ(f.ValoerDato, "04-03-2016");
    EXPECT_EQ(f.Nominel, 1234);
    EXPECT_EQ(f.BevType, kBevTypeSalg);
    EXPECT_EQ(f.Indeks, 103.5);
    EXPECT_EQ(f.Kurs, 98.25);
    EXPECT_EQ(f.Omk, 45.5);
    EXPECT_TRUE(f.LaasHandelsrente);
    EXPECT_EQ(f.Handelsrente, 12.75);

    // Stored into a fresh movement, not the one that was loaded, so a field that is not written
    // cannot pass by still holding its old value.
    auto back = w.nyBev();
    w.model.FormToObj(*back);
    EXPECT_EQ(back->Person, pPerson2);
    EXPECT_EQ(back->BilagNr, "B17");
    EXPECT_EQ(back->Valuta().GetValutaKode(), "SEK");
    EXPECT_EQ(back->Valuta().GetValutaKurs(), 71.5);
    // The time has been through the text "10:30" on the way, so the fraction of the day is
    // compared with the tolerance for rounding.
    EXPECT_DOUBLE_EQ(back->Dato, bev->Dato);
    EXPECT_EQ(back->ValoerDato, bev->ValoerDato);
    EXPECT_EQ(back->NomBelob, -1234);
    EXPECT_EQ(back->PostType, ptSalg);
    EXPECT_EQ(back->Indeks, 103.5);
    EXPECT_EQ(back->Kurs, 98.25);
    EXPECT_EQ(back->TransOmk, 45.5);
    EXPECT_TRUE(back->LaasHandelsRente);
    EXPECT_EQ(back->HandelsRente, 12.75);
}

TEST(KSOblModel, ValueDateFollowsTheTradeDateOnlyWhileEmpty) {
    World w;
    auto bev = w.nyBev();
    w.load(*bev);
    w.model.Form.HandelsDato = "01-03-2016";
    // The value date is empty after loading, so the first change of the trade date fills it with
    // the same day.
    w.model.HandelsDatoChange();
    EXPECT_EQ(w.model.Form.ValoerDato, "01-03-2016");
    w.model.Form.HandelsDato = "05-03-2016";
    // Now there is a value date, and it stays at 1 March although the trade date moves to 5 March.
    // A value date typed by the user is kept in the same way.
    w.model.HandelsDatoChange();
    EXPECT_EQ(w.model.Form.ValoerDato, "01-03-2016");
}

TEST(KSOblModel, WhenTheAccruedInterestIsAsked) {
    World w;
    auto bev = w.nyBev();
    bev->NomBelob = 5000;
    bev->ValoerDato = EncodeDate(2016, 3, 3);
    bev->HandelsRente = 7;
    w.load(*bev);
    EXPECT_TRUE(w.calls.empty()); // never while loading
    // The stored interest is shown as it is; the fake would have given 50 for a nominal of 5000.
    EXPECT_EQ(w.model.Form.Handelsrente, 7);

    w.model.Form.Nominel = 20000;
    w.model.SubTotal();
    // Asserted, not just expected, because the next lines read the element.
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(w.calls[0].nominel, 20000);
    EXPECT_DOUBLE_EQ(w.calls[0].valoer, EncodeDate(2016, 3, 3));
    EXPECT_EQ(w.model.Form.Handelsrente, 200);
    EXPECT_TRUE(w.model.Modified);
    w.model.Form.BevType = kBevTypeSalg;
    w.model.BevTypeChange();
    ASSERT_EQ(w.calls.size(), 2u);
    // The form still shows 20000. The sign is put on for the request, so the interest of a sale is
    // asked with a negative nominal.
    EXPECT_DOUBLE_EQ(w.calls[1].nominel, -20000);

    // Locked: the typed value stays.
    w.model.LaasKlik(true);
    w.model.Form.Handelsrente = 123;
    w.model.Form.Kurs = 99;
    // A changed price would otherwise lead to a new request, but while the lock is on neither the
    // list nor the typed 123 may change.
    w.model.SubTotal();
    EXPECT_EQ(w.calls.size(), 2u);
    EXPECT_EQ(w.model.Form.Handelsrente, 123);
    // Unlocking recomputes at once.
    w.model.LaasKlik(false);
    EXPECT_EQ(w.calls.size(), 3u);

    // No call for nominal 0, an empty value date or a bad time.
    struct Case {
        double nominel;
        const char* valoer;
        const char* tid;
    } none[] = {{0, "03-03-2016", "00:00"}, {1000, "", "00:00"}, {1000, "03-03-2016", "25:99"}};
    // Each row breaks one condition and keeps the others in order. The count stays at the 3
    // requests made so far through the whole loop.
    for (const Case& c : none) {
        w.model.Form.Nominel = c.nominel;
        w.model.Form.ValoerDato = c.valoer;
        w.model.Form.Tid = c.tid;
        w.model.SubTotal();
        EXPECT_EQ(w.calls.size(), 3u) << c.nominel << " " << c.valoer << " " << c.tid;
    }
}

TEST(KSOblModel, LockStaysFromThePreviousMovement) {
    World w;
    auto locked = w.nyBev();
    locked->LaasHandelsRente = true;
    w.load(*locked);
    EXPECT_TRUE(w.model.Form.LaasHandelsrente);
    // Loaded into the same model without a lock of its own. Loading it does not take the lock off,
    // so the choice carries over from one new movement to the next.
    auto next = w.nyBev();
    w.load(*next);
    EXPECT_TRUE(w.model.Form.LaasHandelsrente);
}

TEST(KSOblModel, SaleInformationFlags) {
    // The rows sit on both sides of each limit. With taxation 1, a first date of 31 December 1997
    // asks for the 1997 price and 1 January 1998 does not; 16 June 1992 asks for the 1992 price as
    // well, but only with the loan mark on the bond. With taxation 2, 27 December 1990 asks for
    // the 1990 price alone and the day after for none.
    struct Case {
        int beskatning;
        bool laan;
        double first;
        bool k1997, k1992, k1990;
    } cases[] = {
        {1, false, EncodeDate(1998, 1, 1), false, false, false},
        {1, false, EncodeDate(1997, 12, 31), true, false, false},
        {1, true, EncodeDate(1992, 6, 17), true, false, false},
        {1, true, EncodeDate(1992, 6, 16), true, true, false},
        {1, false, EncodeDate(1992, 6, 16), true, false, false},
        {2, true, EncodeDate(1990, 12, 28), false, false, false},
        {2, true, EncodeDate(1990, 12, 27), false, false, true},
    };
    for (const Case& c : cases) {
        World w;
        w.kunde->Beskatning = static_cast<std::uint8_t>(c.beskatning);
        w.bond->ErhvFLaan = c.laan;
        // The new movement has no trade date yet, so the date of this filed one decides the flags.
        w.filed(c.first, 1000);
        auto bev = w.nyBev();
        w.load(*bev);
        const TSalgsOplysningFlag f = w.model.SalgsOplysningFlag();
        EXPECT_EQ(f.Kurs1997, c.k1997) << DateToDanishText(c.first) << " " << c.beskatning;
        EXPECT_EQ(f.Kurs1992, c.k1992) << DateToDanishText(c.first) << " " << c.beskatning;
        EXPECT_EQ(f.Kurs1990, c.k1990) << DateToDanishText(c.first) << " " << c.beskatning;
    }
}

TEST(KSOblModel, SaleInformationOpensTheDialogOrSaysNothingIsNeeded) {
    World w;
    w.filed(EncodeDate(2010, 1, 4), 1000);
    auto bev = w.nyBev();
    w.load(*bev);
    // The argument tells whether to speak up when no price is needed: false stays silent, true
    // shows the message.
    w.model.SalgsOplysninger(false);
    EXPECT_TRUE(w.ui.shown.empty());
    w.model.SalgsOplysninger(true);
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text, "Ingen af de eksisterende bevægelser kræver ekstra oplysninger.");
    // A trade date before the first movement is the reference.
    w.model.Form.HandelsDato = "15-05-1997";
    // 15 May 1997 comes before the filed movement of 2010, so the earlier date counts and the 1997
    // price is asked for, this time through the callback.
    w.model.SalgsOplysninger(false);
    ASSERT_EQ(w.shown.size(), 1u);
    EXPECT_TRUE(w.shown[0].Kurs1997);
}

TEST(KSOblModel, EachBadDateIsRefusedWithItsOwnField) {
    // The third row has two bad dates and must name the trade date, as that one is checked first
    // and the check stops there. Empty dates pass here.
    struct Case {
        const char* handel;
        const char* valoer;
        TKSOblFelt felt;
    } cases[] = {
        {"32-01-2016", "01-02-2016", TKSOblFelt::HandelsDato},
        {"01-02-2016", "31-02-2016", TKSOblFelt::ValoerDato},
        {"32-01-2016", "31-02-2016", TKSOblFelt::HandelsDato},
        {"01-02-2016", "03-02-2016", TKSOblFelt::Ingen},
        {"", "", TKSOblFelt::Ingen},
    };
    for (const Case& c : cases) {
        World w;
        auto bev = w.nyBev();
        w.load(*bev);
        w.model.Form.HandelsDato = c.handel;
        w.model.Form.ValoerDato = c.valoer;
        EXPECT_EQ(w.model.CheckOk(*bev, false), c.felt) << c.handel << " " << c.valoer;
        // One message for a refusal, also when both dates are bad, and none when the check passes.
        EXPECT_EQ(w.ui.shown.size(), c.felt == TKSOblFelt::Ingen ? 0u : 1u);
    }
}

TEST(KSOblModel, OwnChecks) {
    World w;
    // Filed for the first person at 12:00, half a day after midnight. The clash of date and time
    // further down is built on this movement.
    TBevagelseObligation* existing = w.filed(EncodeDate(2016, 3, 1) + 0.5, 1000);
    auto bev = w.nyBev();
    w.load(*bev);
    w.model.Form.Isin = "";
    EXPECT_EQ(w.model.CheckOk(*bev, false), TKSOblFelt::Isin);
    EXPECT_EQ(w.ui.shown.back().text,
              "Der er indtastet en tom ISIN-kode. Denne skal angives for at komme videre.");
    // A code that names none of the customer's bonds could be filed nowhere.
    w.model.Form.Isin = "XX0000000001";
    EXPECT_EQ(w.model.CheckOk(*bev, false), TKSOblFelt::Isin);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the message.
    EXPECT_EQ(
        w.ui.shown.back().text.rfind("ISIN-koden XX0000000001 findes ikke blandt kundens obligationer", 0),
        0u);
    w.model.Form.Isin = "DK0009000001";
    w.model.Form.Tid = "24:61";
    // From here on the checks of the movement are called directly, without those of the code and
    // the dates that come with the OK button. Each fault is put right before the next is tried,
    // because the first one found ends the check.
    EXPECT_EQ(w.model.CheckBevaegelse(*bev), TKSOblFelt::Tid);
    EXPECT_EQ(w.ui.shown.back().text, "Klokkeslæt er ugyldigt");
    w.model.Form.Tid = "12:00";
    w.model.Form.ValutaKurs = 0;
    EXPECT_EQ(w.model.CheckBevaegelse(*bev), TKSOblFelt::ValutaKurs);
    w.model.Form.ValutaKurs = 100;
    // The same date and time as another movement of the owner.
    w.model.Form.HandelsDato = "01-03-2016";
    // 01-03-2016 with 12:00 is the same moment as the filed movement, and the form still has the
    // first person. The field returned is the time, since that is what the user is told to edit.
    EXPECT_EQ(w.model.CheckBevaegelse(*bev), TKSOblFelt::Tid);
    EXPECT_EQ(w.ui.shown.back().text,
              "Den aktuelle bevægelse har samme dato (01-03-2016) og klokkeslæt (12:00) som en allerede "
              "eksisterende bevægelse, du skal derfor redigere klokkeslæt.");
    // Another owner, or another time, passes; so does editing without a change.
    w.model.Form.Person = 1;
    EXPECT_EQ(w.model.CheckBevaegelse(*bev), TKSOblFelt::Ingen);
    w.model.Form.Person = 0;
    // One minute is enough to tell two movements of the same owner apart.
    w.model.Form.Tid = "12:01";
    EXPECT_EQ(w.model.CheckBevaegelse(*bev), TKSOblFelt::Ingen);
    // A separate model in edit mode, loaded with the filed movement. That movement has the same
    // date and time as itself, so it must be left out of the comparison, or an unchanged edit
    // could not be accepted.
    TKSOblModel edit;
    edit.Kunde = w.kunde.get();
    edit.EditMode = true;
    edit.ObjToForm(*existing, "DK0009000001", 0);
    EXPECT_EQ(edit.CheckBevaegelse(*existing), TKSOblFelt::Ingen);
    // "&Ny" skips the dialog's own checks.
    w.model.Form.Tid = "12:00";
    // The form is back at the clash from before, which the check would refuse. With true as the
    // second argument it passes, and the number of messages does not grow.
    const std::size_t before = w.ui.shown.size();
    EXPECT_EQ(w.model.CheckOk(*bev, true), TKSOblFelt::Ingen);
    EXPECT_EQ(w.ui.shown.size(), before);
}

TEST(KSOblModel, FocusByValidationCode) {
    EXPECT_EQ(KSOblFeltOfValideringskode(13201), TKSOblFelt::HandelsDato);
    EXPECT_EQ(KSOblFeltOfValideringskode(13202), TKSOblFelt::Nominel);
    EXPECT_EQ(KSOblFeltOfValideringskode(13204), TKSOblFelt::BevType);
    EXPECT_EQ(KSOblFeltOfValideringskode(13402), TKSOblFelt::Kurs);
    EXPECT_EQ(KSOblFeltOfValideringskode(13403), TKSOblFelt::ValoerDato);
    EXPECT_EQ(KSOblFeltOfValideringskode(13404), TKSOblFelt::Indeks);
    // A code without a field of its own gives none, so the focus has no field to go to.
    EXPECT_EQ(KSOblFeltOfValideringskode(12612), TKSOblFelt::Ingen);
}

// The accrued interest asked of the bond through the real calculation library.
TEST(KSOblModel, AccruedInterestFromTheCalculationLibrary) {
    World w;
    KalkyleLibrary library;
    TXMLLog log;
    // The calculation is held in a variable for the whole test although it is not used by name,
    // and it is made after the library and the log it is given, so it is destroyed before them.
    const auto beregning = NyBeregning(*w.kunde, library, log);
    w.bond->RenteSats = 4;
    w.bond->Tilskriv = tsAarlig;
    w.bond->Termin = EncodeDate(1900, 1, 1);
    // A model of its own, because the one in World has the fake interest. Here the callback is
    // left as the model sets it up, which leads to the real calculation.
    TKSOblModel model;
    model.Kunde = w.kunde.get();
    auto bev = w.nyBev();
    model.ObjToForm(*bev, w.bond->Fondskode, 0);
    model.Form.Nominel = 100000;
    model.Form.Kurs = 100;
    // Halfway between two yearly payments on 1 January: 4 % of 100000 is 4000 a year, so about
    // 2000 has accrued.
    model.Form.ValoerDato = "01-07-2016";
    model.SubTotal();
    const double koeb = model.Form.Handelsrente;
    // Half a year of 4 % on 100.000, paid by the buyer.
    EXPECT_GT(std::fabs(koeb), 1900);
    // The range leaves room for the way days are counted, and the absolute value leaves the sign
    // open.
    EXPECT_LT(std::fabs(koeb), 2100);
    model.Form.BevType = kBevTypeSalg;
    model.BevTypeChange();
    // The same trade as a sale gives the same amount with the opposite sign, whatever sign the
    // purchase had.
    EXPECT_DOUBLE_EQ(model.Form.Handelsrente, -koeb);
}
