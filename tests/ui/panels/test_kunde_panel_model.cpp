// The customer panel's rules without a window: filling and writing back, the
// taxpayer kind, the civil status, the ages, the CVR number, the start date
// and its period question, the checks before anything is written, and the
// read-only panel of a sibling start.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/ui/panels/kunde_panel_model.h"

#include <gtest/gtest.h>

using namespace kursvang;

namespace {

// ObjToForm binds the model to the customer, and Commit then writes to it without being given it
// again, so load() comes before any commit. The customer is declared before the model and so
// outlives it, and the callbacks capture this, so a World stays where it was built.
struct World {
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> kunde;
    TKundePanelModel model;
    // Each request for a change of person lands here, counted from 0, so 0 stands for person 1.
    std::vector<int> personer;
    bool standAlone = true;

    // Gives a married couple with both CPR numbers set. The period is not set here; the tests find
    // it as the calendar year 2016, and the taxpayer as a person, 1.
    World() {
        RegisterKundeClasses();
        kunde = MakeBusinessObj<TKunde>(nullptr);
        kunde->KundeNr = "10002";
        kunde->CivilTilstand = 0;
        kunde->Person1().CprNr = "1207581231";
        kunde->Person1().Navn = "Jens Lund";
        kunde->Person2().CprNr = "2209601238";
        kunde->Person2().Navn = "Inger Lund";
        kunde->Adr1 = "Havnegade 4";
        kunde->PostNr = 800;
        kunde->By = "Høje Taastrup";
        kunde->Email = "jens@eksempel.dk";
        model.Host.SelectPerson = [this](int p) { personer.push_back(p); };
        model.Host.StandAlone = [this] { return standAlone; };
    }
    // The customer owns the share and the share its movement, so the returned pointer is good only
    // while the customer keeps the share. The movement is what ties the share to a person:
    // resetting person 2 removes a share whose only movement is that person's.
    TAktie* aktie(const std::string& isin, TPersonNavn person = pPerson1) {
        auto a = kunde->CreateAktie();
        a->Fondskode = isin;
        a->Navn = "Aktie " + isin;
        TAktie* added = kunde->AddAktie(std::move(a));
        auto m = added->CreateBevaegelse();
        m->Dato = EncodeDate(2016, 3, 1);
        m->Person = person;
        added->AddBevaegelse(std::move(m));
        return added;
    }
    void load() { model.ObjToForm(*kunde); }
    std::unique_ptr<TKunde> copy() const {
        auto c = MakeBusinessObj<TKunde>(nullptr);
        c->Assign(*kunde, 1, 0, 0);
        return c;
    }
};

} // namespace

TEST(KundePanelModel, CustomerSurvivesFormAndBackUnchanged) {
    World w;
    w.load();
    EXPECT_EQ(w.model.Form.Startdato, "01-01-2016");
    EXPECT_EQ(w.model.Form.Slutdato, "31-12-2016");
    EXPECT_EQ(w.model.Form.PostNr, "0800");
    EXPECT_EQ(w.model.Form.CprPerson2, "2209601238");
    EXPECT_TRUE(w.model.Form.SendMailEnabled);
    EXPECT_EQ(w.model.Form.Person1Caption, " Person 1 ");
    // The copy is taken after load(), which itself may rewrite the customer's CVR number, so only
    // a change made by the commit can make the two differ.
    const auto before = w.copy();
    TKundeFelt felt;
    ASSERT_TRUE(w.model.Commit(false, felt));
    EXPECT_TRUE(w.kunde->IsEqual(before.get(), 1, 0, 0));
    EXPECT_FALSE(w.model.PeriodeAendret);
    EXPECT_TRUE(w.ui.shown.empty());
}

TEST(KundePanelModel, EmptyCvrNumberShowsAndKeepsEightZeros) {
    for (const char* cvr : {"", "0"}) {
        World w;
        w.kunde->CVRNr = cvr;
        w.load();
        EXPECT_EQ(w.model.Form.CvrNr, "00000000");
        EXPECT_EQ(w.kunde->CVRNr, "00000000");
    }
}

TEST(KundePanelModel, CompanyTaxpayerOnACustomerWithSharesAsksFirst) {
    World w;
    w.aktie("DK0010244508");
    w.load();
    const auto before = w.copy();
    // Refused, the form goes back to Person and the customer is unchanged. Answers are queued
    // ahead because the question is asked inside the call.
    w.ui.Answer(mrNo);
    w.model.BeskatningChange("Selskab");
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(
        w.ui.shown[0].text,
        "At ændre skatteyder kan få betydning for beregningsprincippet, og dermed papires stamdata,\r\nbåde "
        "vedr. aktier og obligationer. Ønskre du at ændre skatteyderen?");
    EXPECT_EQ(w.model.Form.Beskatning, "Person");
    EXPECT_TRUE(w.kunde->IsEqual(before.get(), 1, 0, 0));

    // With person 2 selected, the company shows person 1, its only person.
    w.kunde->PersonValgt = 1;
    w.ui.Answer(mrYes);
    w.model.BeskatningChange("Selskab");
    // After a yes the customer itself has the new kind at once. Without securities nothing is
    // asked, and the customer keeps 1 until the commit.
    EXPECT_EQ(w.kunde->Beskatning, 2);
    EXPECT_EQ(w.model.Form.Person1Caption, " Selskab ");
    EXPECT_TRUE(w.model.Form.CvrVisible);
    EXPECT_FALSE(w.model.Form.CivilEnabled);
    EXPECT_FALSE(w.model.Form.Person2Enabled);
    EXPECT_TRUE(w.model.Form.CprPerson2.empty());
    EXPECT_EQ(w.personer, std::vector<int>{0});
}

// A company with person 1 selected asks for no change of person: the change shows the panel again, which
// applies the taxation again, and would ask again without end.
TEST(KundePanelModel, CompanyWithPerson1SelectedAsksForNoChangeOfPerson) {
    World w;
    w.kunde->Beskatning = 2;
    w.kunde->PersonValgt = 0;
    w.load();
    EXPECT_EQ(w.model.Form.Person1Caption, " Selskab ");
    EXPECT_TRUE(w.personer.empty());
}

// A company's commit empties a CPR number of person 1, but one stored as unknown stays as the file has it,
// so that a commit that changed nothing writes the file's bytes again.
TEST(KundePanelModel, CompanyCommitEmptiesOnlyARealCprNumber) {
    const struct {
        const char* gemt;
        const char* efter;
    } cases[] = {{"0101000000", "0101000000"}, {"", ""}, {"1207581231", ""}};
    // The form's CPR field ends up empty in all three cases, so what is written depends on the
    // stored value and not on the field: the unknown number and the empty one stay, the real one
    // goes.
    for (const auto& c : cases) {
        World w;
        w.kunde->Beskatning = 2;
        w.kunde->Person1().CprNr = c.gemt;
        w.load();
        TKundeFelt felt;
        ASSERT_TRUE(w.model.Commit(true, felt)) << c.gemt;
        EXPECT_EQ(w.kunde->Person1().CprNr, c.efter) << c.gemt;
        EXPECT_TRUE(w.model.Form.CprPerson1.empty()) << c.gemt;
    }
}

TEST(KundePanelModel, CompanyTaxpayerWithoutSecuritiesChangesAtOnceAndBackAgain) {
    World w;
    w.load();
    w.model.BeskatningChange("Selskab");
    EXPECT_TRUE(w.ui.shown.empty());
    EXPECT_EQ(w.kunde->Beskatning, 1); // follows at the commit
    // Nothing was committed in between, so the customer still holds person 2, and going back can
    // show the person again.
    w.model.BeskatningChange("Person");
    EXPECT_EQ(w.model.Form.CprPerson2, "2209601238");
    EXPECT_EQ(w.model.Form.NavnPerson2, "Inger Lund");
    EXPECT_TRUE(w.model.Form.Person2Enabled);
}

TEST(KundePanelModel, UnmarriedWithPerson2Cancel) {
    World w;
    w.load();
    w.ui.Answer(mrCancel);
    // The form takes the new status first, as a click on the button leaves it, and CivilClick then
    // reacts to it. Cancel puts the status back to 0, married.
    w.model.Form.CivilTilstand = 1;
    w.model.CivilClick();
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text,
              "Du har valgt ugift og person 2 vil derfor blive låst. Ønsker du at nulstille personens data?");
    EXPECT_EQ(w.model.Form.CivilTilstand, 0);
    EXPECT_TRUE(w.model.Form.Person2Enabled);
    EXPECT_EQ(w.model.Form.NavnPerson2, "Inger Lund");
}

TEST(KundePanelModel, UnmarriedWithPerson2YesClearsThePersonAndItsStoredCpr) {
    World w;
    // Two shares, one for each person: after the yes only person 1's is left. The count changes in
    // CivilClick itself, before the commit.
    w.aktie("DK0000000001", pPerson2);
    w.aktie("DK0000000002", pPerson1);
    w.load();
    w.ui.Answer(mrYes);
    w.model.Form.CivilTilstand = 1;
    w.model.CivilClick();
    EXPECT_TRUE(w.model.Form.CprPerson2.empty());
    EXPECT_TRUE(w.model.Form.NavnPerson2.empty());
    EXPECT_FALSE(w.model.Form.Person2Enabled);
    EXPECT_EQ(w.kunde->CountAktier(true), 1); // person 2's only share went with its movements
    TKundeFelt felt;
    ASSERT_TRUE(w.model.Commit(true, felt));
    // The reset also clears the stored number, which would otherwise travel on.
    EXPECT_EQ(w.kunde->Person2().CprNr, "");
    EXPECT_EQ(w.kunde->CivilTilstand, 1);
}

TEST(KundePanelModel, UnmarriedWithPerson2NoLocksButKeeps) {
    World w;
    w.aktie("DK0000000001", pPerson2);
    w.load();
    // No is the middle way: person 2 is locked and the selection goes to person 1, but the name
    // and the share stay.
    w.ui.Answer(mrNo);
    w.model.Form.CivilTilstand = 1;
    w.model.CivilClick();
    EXPECT_FALSE(w.model.Form.Person2Enabled);
    EXPECT_EQ(w.model.Form.NavnPerson2, "Inger Lund");
    EXPECT_EQ(w.kunde->CountAktier(true), 1);
    EXPECT_EQ(w.personer.back(), 0);
}

TEST(KundePanelModel, MarriedAllYearSurvivesTwoStatusChanges) {
    World w;
    w.kunde->GiftHeleAaret = 1;
    w.kunde->Person2().CprNr.clear();
    w.kunde->Person2().Navn.clear();
    w.load();
    EXPECT_TRUE(w.model.Form.GiftHeleAaret);
    for (int status : {2, 1, 0}) {
        w.model.Form.CivilTilstand = status;
        w.model.CivilClick();
    }
    EXPECT_TRUE(w.model.Form.GiftHeleAaretEnabled);
    EXPECT_TRUE(w.model.Form.GiftHeleAaret);
}

TEST(KundePanelModel, AgeFromTheCprNumber) {
    // The first six digits are day, month and year: 1 January 1950 gives 2016 - 1950 = 66. Day 32
    // of month 13 is no date and gives an empty text, as an empty number does.
    EXPECT_EQ(TKundePanelModel::AlderTekst("0101501234"), "Alder: 66 år");
    EXPECT_EQ(TKundePanelModel::AlderTekst("3213501234"), "");
    EXPECT_EQ(TKundePanelModel::AlderTekst(""), "");
}

TEST(KundePanelModel, CvrNumberOnLeavingTheField) {
    // Spaces are taken out before the check, and an empty or zero number becomes eight zeros
    // without a message. Text that is no number stays in the field for the user to correct, with
    // one message.
    struct Case {
        const char* typed;
        bool ok;
        const char* shown;
    } cases[] = {{" 12 34 56 78 ", true, "12345678"},
                 {"", true, "00000000"},
                 {"0000", true, "00000000"},
                 {"12AB", false, "12AB"}};
    for (const Case& c : cases) {
        World w;
        w.kunde->Beskatning = 2;
        w.load();
        w.model.Form.CvrNr = c.typed;
        EXPECT_EQ(w.model.CvrExit(), c.ok) << c.typed;
        EXPECT_EQ(w.model.Form.CvrNr, c.shown);
        EXPECT_EQ(w.ui.shown.size(), c.ok ? 0u : 1u);
    }
}

TEST(KundePanelModel, StartDateGivesTheEndDateAndTheMonthEndNotice) {
    World w;
    w.load();
    // The calls follow the focus: StartdatoEnter before the edit, StartdatoExit after it. The end
    // date becomes the day before the same date a year later, so 01-07-2016 gives 30-06-2017.
    w.model.StartdatoEnter();
    w.model.Form.Startdato = "01-07-2016";
    w.model.StartdatoExit();
    EXPECT_EQ(w.model.Form.Slutdato, "30-06-2017");
    EXPECT_TRUE(w.ui.shown.empty());

    w.model.StartdatoEnter();
    // A start inside a month gives an end inside a month, 14-03-2017, which a month-end rate does
    // not fit; hence the notice, which does not stop the change.
    w.model.Form.Startdato = "15-03-2016";
    w.model.StartdatoExit();
    EXPECT_EQ(w.model.Form.Slutdato, "14-03-2017");
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text, "Automatisk kursopdatering anvender kun månedens ultimokurs.");
    EXPECT_EQ(w.ui.shown[0].type, MsgDlgType::Confirmation);

    TKundeFelt felt;
    // Both dates are put in the form without the enter and exit calls, so this shows what the
    // commit does alone: it reads the dates and notes that they differ from the stored period.
    w.model.Form.Startdato = "01-07-2016";
    w.model.Form.Slutdato = "30-06-2017";
    ASSERT_TRUE(w.model.Commit(true, felt));
    EXPECT_TRUE(w.model.PeriodeAendret);
    EXPECT_EQ(w.kunde->StartDato, EncodeDate(2016, 7, 1));
    EXPECT_EQ(w.kunde->SlutDato, EncodeDate(2017, 6, 30));
}

namespace {

// A share whose period ends on 31-12 and a limit date on 31-12-2016.
THeaderDatoObj& periodeFixture(World& w) {
    TAktie* a = w.aktie("DK0010244508");
    // This matches the customer's old period end, so a period that ends elsewhere leaves the share
    // without its yearly rate, and the question lists its code.
    a->TilDato = EncodeDate(2016, 12, 31);
    auto person = w.kunde->AktieGranserPerson().CreateAktieGraenseAll();
    TAktieGranserAll& all = w.kunde->AktieGranserPerson().AddAktieGraenseAll(std::move(person));
    auto dato = all.CreateGranseDato();
    dato->GraenseDato = EncodeDate(2016, 12, 31);
    return all.AddGranseDato(std::move(dato));
}

} // namespace

TEST(KundePanelModel, PeriodChangeAnsweredNoLeavesStartAndLimitDates) {
    World w;
    THeaderDatoObj& graense = periodeFixture(w);
    w.load();
    w.model.StartdatoEnter();
    w.model.Form.Startdato = "01-07-2016";
    // A no undoes the whole change: both form dates go back and the limit is not moved, so the
    // later commit writes the old period.
    w.ui.Answer(mrNo);
    w.model.StartdatoExit();
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(
        w.ui.shown[0].text,
        "Ændring af regnskabsperiode fra 01.01.2016-31.12.2016 til 01.07.2016-30.06.2017 medfører at\r\n"
        "nedenstående parpirs modificeret lagerkurser ændres.\r\n\r\nFølgende aktiers modificeret "
        "lagerkurser mangler, da de ikke længere tages fra de årlige oplysninger:\r\nDK0010244508, "
        "\r\n\r\nØnsker du alligevel at ændre regnskabsperioden?");
    EXPECT_EQ(w.model.Form.Startdato, "01-01-2016");
    EXPECT_EQ(w.model.Form.Slutdato, "31-12-2016");
    EXPECT_EQ(graense.GraenseDato, EncodeDate(2016, 12, 31));
    TKundeFelt felt;
    ASSERT_TRUE(w.model.Commit(true, felt));
    EXPECT_EQ(w.kunde->StartDato, EncodeDate(2016, 1, 1));
}

TEST(KundePanelModel, PeriodChangeAnsweredYesMovesLimitsAndEndDate) {
    World w;
    THeaderDatoObj& graense = periodeFixture(w);
    w.load();
    w.model.StartdatoEnter();
    w.model.Form.Startdato = "01-07-2016";
    w.ui.Answer(mrYes);
    w.model.StartdatoExit();
    EXPECT_EQ(w.model.Form.Slutdato, "30-06-2017");
    // The limit moves to the last day before the new period starts on 01-07-2016, already at the
    // exit and without a commit.
    EXPECT_EQ(graense.GraenseDato, EncodeDate(2016, 6, 30));
}

TEST(KundePanelModel, PeriodDatesWithoutListedCodesStillSetTheEndDate) {
    World w;
    TAktie* a = w.aktie("DK0010244508");
    // The share has a modified rate on the old end date but no TilDato set, so no code is listed.
    // With nothing to list there is no question, and the end date follows as usual.
    auto kurs = a->CreateModificeretKurs();
    kurs->Dato = EncodeDate(2016, 12, 31);
    kurs->Kurs = 100;
    a->AddModificeretKurs(std::move(kurs));
    w.load();
    w.model.StartdatoEnter();
    w.model.Form.Startdato = "01-07-2016";
    w.model.StartdatoExit();
    EXPECT_TRUE(w.ui.shown.empty());
    EXPECT_EQ(w.model.Form.Slutdato, "30-06-2017");
}

TEST(KundePanelModel, BadFieldIsRefusedWithNothingWritten) {
    struct Case {
        const char* beskatning;
        const char* postNr;
        const char* cvr;
        const char* startdato;
        TKundeFelt felt;
        const char* message;
    } cases[] = {
        {"Person", "80a0", "", "01-01-2016", TKundeFelt::PostNr, "Postnummeret skal være et tal."},
        {"Selskab", "8000", "12AB", "01-01-2016", TKundeFelt::CvrNr, "CVR-nummeret skal være et tal."},
        {"Person", "8000", "", "32-01-2016", TKundeFelt::Startdato, "Startdatoen er ugyldig."},
    };
    for (const Case& c : cases) {
        World w;
        w.load();
        const auto before = w.copy();
        // A good change next to the bad field. If the commit wrote before it had checked
        // everything, this address would be in the customer and the comparison below would fail.
        w.model.Form.Adr[0] = "Ny vej 1";
        w.model.Form.Beskatning = c.beskatning;
        w.model.Form.PostNr = c.postNr;
        w.model.Form.CvrNr = c.cvr;
        w.model.Form.Startdato = c.startdato;
        TKundeFelt felt;
        EXPECT_FALSE(w.model.Commit(false, felt));
        EXPECT_EQ(felt, c.felt);
        ASSERT_EQ(w.ui.shown.size(), 1u);
        EXPECT_EQ(w.ui.shown[0].text, c.message);
        EXPECT_TRUE(w.kunde->IsEqual(before.get(), 1, 0, 0)) << c.message;
    }
}

TEST(KundePanelModel, ValidationFailureNamesTheFieldToFocus) {
    EXPECT_EQ(FeltOfValideringskode(12612), TKundeFelt::Startdato);
    // The end of the period follows from its start, whose field takes what the user types.
    EXPECT_EQ(FeltOfValideringskode(12613), TKundeFelt::Startdato);
    EXPECT_EQ(FeltOfValideringskode(12701), TKundeFelt::NavnPerson1);
    EXPECT_EQ(FeltOfValideringskode(12702), TKundeFelt::CprPerson1);
    EXPECT_EQ(FeltOfValideringskode(12703), TKundeFelt::NavnPerson2);
    EXPECT_EQ(FeltOfValideringskode(12704), TKundeFelt::CprPerson2);
    EXPECT_EQ(FeltOfValideringskode(12601), TKundeFelt::Ingen);
    World w;
    w.load();
    w.model.Form.Startdato = "01-01-2014";
    w.model.Form.Slutdato = "31-12-2014";
    TKundeFelt felt;
    EXPECT_FALSE(w.model.Commit(false, felt));
    EXPECT_EQ(felt, TKundeFelt::Startdato);
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].type, MsgDlgType::Error);
}

TEST(KundePanelModel, EmptiedPerson2CprKeepsTheStoredNumber) {
    World w;
    w.load();
    // Emptying the field by hand is not the same as the reset in CivilClick: the stored number
    // stays, where the reset clears it.
    w.model.Form.CprPerson2.clear();
    TKundeFelt felt;
    ASSERT_TRUE(w.model.Commit(true, felt));
    EXPECT_EQ(w.kunde->Person2().CprNr, "2209601238");
}

TEST(KundePanelModel, SiblingStartCommitsNothing) {
    World w;
    w.standAlone = false;
    w.load();
    const auto before = w.copy();
    w.model.Form.NavnPerson1 = "Ændret";
    // A standalone panel refuses a post number that is not a number. Here the commit returns true
    // all the same, so the caller can go on and the customer is left alone.
    w.model.Form.PostNr = "xx";
    TKundeFelt felt;
    EXPECT_TRUE(w.model.Commit(false, felt));
    EXPECT_TRUE(w.kunde->IsEqual(before.get(), 1, 0, 0));
}

TEST(KundePanelModel, CompanyCommitWritesCvrAndClearsPerson1Cpr) {
    World w;
    w.kunde->Beskatning = 2;
    w.kunde->CivilTilstand = 1;
    w.load();
    w.model.Form.CvrNr = "87654321";
    TKundeFelt felt;
    ASSERT_TRUE(w.model.Commit(true, felt));
    EXPECT_EQ(w.kunde->CVRNr, "87654321");
    EXPECT_EQ(w.kunde->Person1().CprNr, "");
}

TEST(KundePanelModel, CommitKeepsWhatOtherWindowsChangedMeanwhile) {
    World w;
    w.load();
    // Changed after loading, so the form still holds the old values. The commit writes the address
    // line the user changed in the form and leaves these two, which it would otherwise undo.
    w.kunde->Adr2 = "Bagbygningen";
    w.kunde->Tlf = "12345678";
    w.model.Form.Adr[0] = "Ny vej 1";
    TKundeFelt felt;
    ASSERT_TRUE(w.model.Commit(true, felt));
    EXPECT_EQ(w.kunde->Adr1, "Ny vej 1");
    EXPECT_EQ(w.kunde->Adr2, "Bagbygningen");
    EXPECT_EQ(w.kunde->Tlf, "12345678");
}
