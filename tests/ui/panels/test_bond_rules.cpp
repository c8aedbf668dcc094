// The bond panel's lines and the bond master-data rules without a window,
// with the §19 from-date and currency exits both master-data dialogs share.
#include "bond_fixture.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/dialogs/obligat_stam_rules.h"
#include "kursvang/ui/panels/obl_lines.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

// ---- the bond table's lines -----------------------------------------------------

TEST(OblLines, NoBondsGivesHeaderAndBlank) {
    auto k = NyKunde();
    // An empty list still gives a line below the header, so the table has a row there; the panel
    // tests count on the same two lines.
    EXPECT_EQ(OblLinesText(BuildOblLines(k->Obligationer(), pPerson1)),
              "header 0 | ISIN-kode | Navn | Nominel beløb | Rentesats | Tilskrivning | Terminsdato | "
              "Investerings- bevis\n"
              "blank 0 |  |  |  |  |  |  | \n");
}

TEST(OblLines, RunningSumRoundsEachAmountHalfToEven) {
    // Each amount is rounded before it is added. In the first case 1000.5 gives 1000 and 2000.5
    // gives 2000, so the sum is 3000, where rounding the total of 3001 would show 3.001. In the
    // last, -2.5 gives -2 and 10.4 gives 10, so the sum is 8.
    struct Case {
        double a, b;
        const char* first;
        const char* second;
    } cases[] = {
        {1000.5, 2000.5, "1.000", "3.000"},
        {1001.5, 0.5, "1.002", "1.002"},
        {-2.5, 10.4, "-2", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        auto k = NyKunde();
        TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*o, D(2015, 1, 5), c.a);
        OblBev(*o, D(2015, 2, 5), c.b);
        const auto lines = BuildOblLines(k->Obligationer(), pPerson1);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[3].Cells[6], c.first);
        EXPECT_EQ(lines[4].Cells[6], c.second);
    }
    // The same rule on the helper itself: it takes the sum so far, which is already whole, and
    // rounds the new amount alone before adding it.
    EXPECT_EQ(AddNominelSum(0, 1000.5), 1000);
    EXPECT_EQ(AddNominelSum(1000, 2000.5), 3000);
}

TEST(OblLines, ThePanelsPersonsMovementsUnderTheCustomersPersonsSum) {
    auto k = NyKunde();
    TObligation* a = NyObligation(*k, "DK0000000001", "Alfa");
    a->InvBevis = true;
    a->Tilskriv = tsHalvAar;
    TObligation* b = NyObligation(*k, "DK0000000002", "Beta");
    OblBev(*a, D(2015, 1, 5, 10, 30), 100000);
    OblBev(*a, D(2015, 3, 1), -40000);
    // Person 2's purchase lies between person 1's two dates but must appear in neither the lines
    // nor the sums for person 1: 100000 - 40000 leaves 60000, not 67000. Beta, held by person 2
    // alone, gets no line there at all.
    OblBev(*a, D(2015, 2, 1), 7000, pPerson2);
    OblBev(*b, D(2015, 2, 1), 5000, pPerson2);
    a->GetBevaegelse(0)->TransOmk = 12.5;
    // Three decimals, to show that the line rounds to two: 680.555 is written as 680,56.
    a->GetBevaegelse(0)->HandelsRente = 680.555;
    a->SetPersonFlag(pPerson1, 0, true);
    // The bond lines sum for the person chosen on the customer, while the movement lines follow
    // the person passed to BuildOblLines. The two can differ, as the second half of the test
    // shows.
    k->PersonValgt = 0;
    EXPECT_EQ(
        OblLinesText(BuildOblLines(k->Obligationer(), pPerson1)),
        "header 0 | ISIN-kode | Navn | Nominel beløb | Rentesats | Tilskrivning | Terminsdato | "
        "Investerings- bevis\n"
        "bond 0+ | DK0000000001 | Alfa | 60.000 | 4,000 | Halvårlig | 15-06 | Ja\n"
        "mvhead 1 | ISIN-kode | Dato | Nominel beløb | Kurs | Omkostninger | Handelsrente | Nominel sum\n"
        "move 1 | DK0000000001 | 05-01-2015, kl. 10:30 | 100.000 | 100,00000 | 12,50 | 680,56 | 100.000\n"
        "move 1 | DK0000000001 | 01-03-2015, kl. 00:00 | -40.000 | 100,00000 | 0,00 | 0,00 | 60.000\n");
    // Person 2's movements; the bond lines still sum the customer's chosen person.
    const auto lines = BuildOblLines(k->Obligationer(), pPerson2);
    // For person 2 the lines are the table header, then bond, movement header and one movement for
    // Alfa, and the same three for Beta, which puts Beta's bond line at index 4.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].Cells[2], "60.000");
    EXPECT_EQ(lines[3].Cells[2], "7.000");
    EXPECT_EQ(lines[4].Kind, TOblLineKind::Bond);
    EXPECT_EQ(lines[4].Cells[5], "15-06");
    EXPECT_EQ(lines[4].Cells[6], "Nej");
    EXPECT_STREQ(OblLineDefNameOf(TOblLineKind::Movement), "LINE2_B");
    // A term date of zero means none, and is written as an empty text.
    EXPECT_EQ(TerminText(0), "");
}

// ---- the master-data rules ------------------------------------------------------

namespace {

// Controls as they stand when a bond has been loaded. Realisation and mark-to-market are set as
// opposites, the same for both persons, and the terms match those in facts(), so a test has to
// change one of the two sides to tell typed values from stored ones.
TObligationStamKontroller loaded(bool listed, bool inv, bool pgf19, bool naeringP1, bool real) {
    TObligationStamKontroller k;
    k.Noteret.Checked = listed;
    k.InvBevis.Checked = inv;
    k.Pgf19.Checked = pgf19;
    k.NaeringP1.Checked = naeringP1;
    k.RealP1.Checked = k.RealP2.Checked = real;
    k.LagerP1.Checked = k.LagerP2.Checked = !real;
    k.Rente = {true, 4};
    k.Tilskriv = {true, "Årlig"};
    k.Termin = {true, "15-06"};
    return k;
}

// The stored side of the same bond. The term date carries a day and a month, with 1900 as a fixed
// year. In these tests a civil value of 1 leaves the second person out, as a company does.
TObligationStamFakta facts(bool selskab, std::uint8_t civil) {
    TObligationStamFakta f;
    f.Selskab = selskab;
    f.CivilTilstand = civil;
    f.RenteSats = 4;
    f.Tilskriv = tsAarlig;
    f.Termin = EncodeDate(1900, 6, 15);
    return f;
}

} // namespace

TEST(ObligationStamRules, PrinciplesAndBoxesAsATable) {
    struct Case {
        const char* name;
        bool selskab, listed, inv, pgf19, naering;
        std::uint8_t civil;
        // What must hold for person 1 unless the name says otherwise. A private listed bond offers
        // the switch of principle unless it is held in a business; for a company it is the
        // reverse. The §19 box opens for a certificate outside a business.
        bool wantLager1, wantReal1, wantPgf19Enabled, wantSkift1, wantP2, wantPanel, wantIndb1, wantOpf;
    } cases[] = {
        {"listed bond", false, true, false, false, false, 0, false, true, false, true, true, false, true,
         true},
        {"unlisted bond", false, false, false, false, false, 0, false, true, false, false, true, false, false,
         true},
        {"listed business bond", false, true, false, false, true, 0, false, true, false, false, true, false,
         true, true},
        {"certificate", false, true, true, false, false, 0, false, true, true, true, true, false, true,
         false},
        {"§19 certificate", false, false, true, true, false, 2, true, false, true, true, true, true, false,
         false},
        {"certificate, business: no §19", false, false, true, true, true, 0, false, true, false, true, true,
         false, false, false},
        {"unmarried: one person", false, true, false, false, false, 1, false, true, false, true, false, false,
         true, true},
        {"company bond", true, true, false, false, false, 0, true, false, false, false, false, false, false,
         true},
        {"company business bond", true, true, false, false, true, 0, false, true, false, true, false, false,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A §19 case is loaded on mark-to-market and the others on realisation, so some rows start
        // on a principle their facts do not permit. The company bond starts on realisation and
        // must be moved; the business certificate starts on mark-to-market and must be moved back.
        TObligationStamKontroller k = loaded(c.listed, c.inv, c.pgf19, c.naering, !c.pgf19);
        bool modified = false;
        OpdaterObligationPrincipper(k, facts(c.selskab, c.civil), true, modified);
        // The principle that is open must also be the one chosen, so Enabled and Checked are held
        // against the same expected value.
        EXPECT_EQ(k.LagerP1.Enabled, c.wantLager1);
        EXPECT_EQ(k.LagerP1.Checked, c.wantLager1);
        EXPECT_EQ(k.RealP1.Enabled, c.wantReal1);
        EXPECT_EQ(k.RealP1.Checked, c.wantReal1);
        EXPECT_EQ(k.Pgf19.Enabled, c.wantPgf19Enabled);
        EXPECT_EQ(k.SkiftP1.Enabled, c.wantSkift1);
        // Which of person 2's two principles is open depends on the case, so it is enough that one
        // of them is. With no second person both must be closed, and the label with them.
        EXPECT_EQ(k.RealP2.Enabled || k.LagerP2.Enabled, c.wantP2);
        EXPECT_EQ(k.Person2Label.Enabled, c.wantP2);
        EXPECT_EQ(k.Pgf19Panel.Fra.Enabled, c.wantPanel);
        if (!c.selskab) { // a company shows neither row
            EXPECT_EQ(k.IndbP1.Enabled, c.wantIndb1);
            EXPECT_EQ(k.OpfMinRente.Enabled, c.wantOpf);
        }
        // §19 and a business holding exclude each other: when §19 is still chosen after the rules
        // have run, the business box must be closed.
        if (k.Pgf19.Checked) {
            EXPECT_FALSE(k.NaeringP1.Enabled);
        }
    }
}

TEST(ObligationStamRules, BusinessHoldingCountsPerPerson) {
    TObligationStamKontroller k = loaded(true, false, false, false, true);
    k.NaeringP2.Checked = true;
    bool modified = false;
    OpdaterObligationPrincipper(k, facts(false, 0), true, modified);
    EXPECT_TRUE(k.SkiftP1.Enabled);  // person 1 holds it privately: the switch is offered
    EXPECT_FALSE(k.SkiftP2.Enabled); // person 2 holds it in a business
    EXPECT_TRUE(k.NaeringP2.Checked);
    // A certificate with a business holding of either person cannot be §19.
    k.InvBevis.Checked = true;
    // Set by hand although person 2's business box is checked. The rules must take the mark away
    // as well as close the box, or a choice that is no longer possible would be stored.
    k.Pgf19.Checked = true;
    OpdaterObligationPrincipper(k, facts(false, 0), true, modified);
    EXPECT_FALSE(k.Pgf19.Enabled);
    EXPECT_FALSE(k.Pgf19.Checked);
    // Without a second person the box goes.
    OpdaterObligationPrincipper(k, facts(false, 1), true, modified);
    EXPECT_FALSE(k.NaeringP2.Enabled);
    EXPECT_FALSE(k.NaeringP2.Checked);
}

TEST(ObligationStamRules, ACertificateKeepsTheStoredTermsAndTypedOnesStay) {
    TObligationStamKontroller k = loaded(true, false, false, false, true);
    k.Rente.Value = 5.5; // typed, not yet stored
    bool modified = false;
    OpdaterObligationPrincipper(k, facts(false, 0), true, modified);
    // A pass over the rules leaves typed terms alone while the fields stay open: 5.5 is kept, not
    // replaced by the stored 4.
    EXPECT_EQ(k.Rente.Value, 5.5);
    EXPECT_EQ(k.Termin.Text, "15-06");
    k.InvBevis.Checked = true;
    OpdaterObligationPrincipper(k, facts(false, 0), true, modified);
    EXPECT_FALSE(k.Rente.Enabled);
    // A certificate has no terms of its own in the dialog, so the fields are emptied as well as
    // closed; the typed 5.5 is gone from here on.
    EXPECT_EQ(k.Rente.Value, 0);
    EXPECT_EQ(k.Tilskriv.Text, "");
    EXPECT_EQ(k.Termin.Text, "");
    EXPECT_FALSE(k.TerminLabel.Enabled);
    // Unchecked again: the stored terms come back.
    k.InvBevis.Checked = false;
    TObligationStamFakta f = facts(false, 0);
    // Quarterly differs from the yearly text the controls began with, so finding "Kvartal"
    // afterwards proves that the terms are fetched from the stored facts and not remembered by the
    // controls. The rate likewise comes back as 4, not 5.5.
    f.Tilskriv = tsKvartal;
    OpdaterObligationPrincipper(k, f, true, modified);
    EXPECT_TRUE(k.Rente.Enabled);
    EXPECT_EQ(k.Rente.Value, 4);
    EXPECT_EQ(k.Tilskriv.Text, "Kvartal");
    EXPECT_EQ(k.Termin.Text, "15-06");
}

TEST(ObligationStamRules, LoadingChoosesNothingAndClicksMarkTheChange) {
    // A listed bond loaded on mark-to-market keeps it until a click.
    TObligationStamKontroller k = loaded(true, false, false, false, false);
    bool modified = false;
    // The false says that the dialog is loading. Boxes are opened and closed, but the stored
    // choice stands, even on a principle that is closed, and no change is reported. The same call
    // with true below acts as a click: it moves the choice to realisation and sets modified.
    OpdaterObligationPrincipper(k, facts(false, 0), false, modified);
    EXPECT_TRUE(k.LagerP1.Checked);
    EXPECT_FALSE(k.LagerP1.Enabled);
    EXPECT_FALSE(modified);
    OpdaterObligationPrincipper(k, facts(false, 0), true, modified);
    EXPECT_TRUE(k.RealP1.Checked);
    EXPECT_FALSE(k.LagerP1.Checked);
    EXPECT_TRUE(modified);
    // The earlier-realisation note shows where mark-to-market is open.
    TObligationStamKontroller cert = loaded(false, true, true, false, false);
    TObligationStamFakta f = facts(false, 0);
    f.TidligereRealisationP1 = true;
    f.TidligereRealisationP2 = true;
    OpdaterObligationPrincipper(cert, f, false, modified);
    EXPECT_TRUE(cert.TidligereRealVistP1);
    EXPECT_TRUE(cert.TidligereRealVistP2);
    // The same facts with earlier realisation, but a listed bond has mark-to-market closed, so the
    // note stays hidden.
    TObligationStamKontroller plain = loaded(true, false, false, false, true);
    OpdaterObligationPrincipper(plain, f, false, modified);
    EXPECT_FALSE(plain.TidligereRealVistP1);
}

TEST(ObligationStamRules, TermDates) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"15-06", true}, {"01-01", true}, {"31-12", true},  {"29-02", false}, {"31-04", false},
                 {"", false},     {"-", false},    {"00-05", false}, {"15-13", false}};
    // The text is day and month. The date is placed in 1900, which was not a leap year, and 29-02
    // is refused accordingly. A refused text gives a value that is not above zero, so callers can
    // test the sign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TerminsdatoAfTekst(c.text) > 0, c.valid);
        EXPECT_EQ(CheckTerminsdato(true, c.text), c.valid);
        EXPECT_TRUE(CheckTerminsdato(false, c.text)); // a certificate has none
    }
    EXPECT_EQ(TerminsdatoAfTekst("15-06"), EncodeDate(1900, 6, 15));
    // The order matters to whoever picks by position: yearly, half-yearly, quarterly.
    EXPECT_EQ(TilskrivValg(), (std::vector<std::string>{"Årlig", "Halvårlig", "Kvartal"}));
    EXPECT_NE(PrincipSkiftTekst(true), PrincipSkiftTekst(false));
    EXPECT_TRUE(PrincipSkiftTekst(false).starts_with(
        "Ved skift fra realisations- til lagerprincippet, skal dette skifte foretages for alle noterede"));
}

// ---- the §19 from-date and the currency -----------------------------------------

TEST(Pgf19FraExit, NoticesAndTheToDate) {
    // The day that a from-date may coincide with. The cases that enter 01-01-2016 meet the first
    // notice because of it; the other dates do not.
    const double start = D(2016, 1, 1);
    struct Case {
        const char* name;
        const char* entry;
        const char* fra;
        double stored;
        bool prices;
        int answer; // to the first notice
        std::vector<std::string> notices;
        // The to-date is the day before the from-date one year on: 01-07-2015 gives 30-06-2016.
        // Closing the first notice restores the text from entry and its to-date. A text that is no
        // date stays as typed and has an empty to-date.
        const char* wantFra;
        const char* wantTil;
        bool wantSetTil;
    } cases[] = {
        {"unchanged text", "01-07-2015", "01-07-2015", 0, true, mrOk, {}, "01-07-2015", "30-06-2016", false},
        {"same day and month as stored",
         "01-07-2014",
         "01-07-2015",
         D(2014, 7, 1),
         true,
         mrOk,
         {},
         "01-07-2015",
         "30-06-2016",
         false},
        {"a new month start",
         "",
         "01-07-2015",
         0,
         true,
         mrOk,
         {kUltimoKursTekst},
         "01-07-2015",
         "30-06-2016",
         true},
        {"without a price database", "", "01-07-2015", 0, false, mrOk, {}, "01-07-2015", "30-06-2016", true},
        {"a month end", "", "31-07-2015", 0, true, mrOk, {}, "31-07-2015", "30-07-2016", true},
        {"the start day, OK",
         "01-07-2015",
         "01-01-2016",
         D(2015, 7, 1),
         true,
         mrOk,
         {kPgf19SammenfaldTekst, kUltimoKursTekst},
         "01-01-2016",
         "31-12-2016",
         true},
        {"the start day, closed",
         "01-07-2015",
         "01-01-2016",
         D(2015, 7, 1),
         true,
         mrCancel,
         {kPgf19SammenfaldTekst},
         "01-07-2015",
         "30-06-2016",
         false},
        {"no date", "01-07-2015", "", D(2015, 7, 1), true, mrOk, {}, "", "", false},
        {"not a date", "01-07-2015", "45-07-2015", D(2015, 7, 1), true, mrOk, {}, "45-07-2015", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown;
        const TPgf19FraExitResult r =
            Pgf19FraExit({c.entry, c.fra, c.stored, start, c.prices}, [&](const std::string& text) {
                shown.push_back(text);
                // The text is recorded before the answer is chosen, so a size of 1 means the first
                // notice. A second one is answered with OK, which lets one field in the table
                // steer the whole exchange.
                return shown.size() == 1 ? c.answer : int(mrOk);
            });
        EXPECT_EQ(shown, c.notices);
        EXPECT_EQ(r.FraText, c.wantFra);
        EXPECT_EQ(r.TilText, c.wantTil);
        EXPECT_EQ(r.SetTilDato, c.wantSetTil);
        // The date is read just where the result says it is to be set; in the other cases the text
        // alone is checked.
        if (c.wantSetTil) {
            EXPECT_EQ(FormatDateTimeStr("dd/mm/yyyy", r.TilDato), c.wantTil);
        }
    }
}

TEST(ValutaCombo, ExitAndTyping) {
    // Leaving the box replaces a chosen list text by its code. A text that differs from the list
    // text is kept as typed, whether it is an unknown code like XYZ or a list text cut short.
    EXPECT_EQ(ValutaExitTekst("EUR    (Euro)", "EUR    (Euro)", "EUR"), "EUR");
    EXPECT_EQ(ValutaExitTekst("EUR", "EUR", "EUR"), "EUR");
    EXPECT_EQ(ValutaExitTekst("XYZ", "", ""), "XYZ");
    EXPECT_EQ(ValutaExitTekst("EUR    (Eu", "EUR    (Euro)", "EUR"), "EUR    (Eu");
    // While typing, letters are raised to capitals and the digit is dropped, so "eu1r" becomes
    // EUR.
    EXPECT_EQ(ValutaTastetTekst("eu1r"), "EUR");
    EXPECT_EQ(ValutaTastetTekst("dkk"), "DKK");
}
