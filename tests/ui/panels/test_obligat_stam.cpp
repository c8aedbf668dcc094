// The bond master-data dialog offscreen, run through its entry; and the §19
// from-date and currency exits it shares with the share master-data dialog.
#include "../../foundation_qt/qt_test_env.h"
#include "bond_fixture.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/ks_obl_dlg.h"
#include "kursvang/ui/dialogs/obligat_stam.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Stands in for the modal run of a dialog. While a Runner lives, the entry under test, such as
// EditObligation, hands its dialog to the lambda below, which shows it, lets act work on it and
// returns the result. The lambda captures this, so a Runner has to stay where it was built, and
// act is set before the entry is called.
template <class Dlg>
struct Runner {
    std::function<void(Dlg&)> act;
    ScopedDialogRunner scope{[this](QDialog& d) {
        // The cast is to a reference, so a dialog of another kind throws std::bad_cast instead of
        // going on with the wrong type.
        auto& dlg = dynamic_cast<Dlg&>(d);
        dlg.show();
        // Focus changes and typed keys reach the fields only in an active window, and the exits
        // under test run on a change of focus.
        dlg.activateWindow();
        (void)QTest::qWaitForWindowActive(&dlg);
        if (act)
            act(dlg);
        // A failed check in act returns from the lambda with the dialog still open. It is closed
        // here, so that the entry can return.
        if (dlg.isVisible())
            dlg.close();
        return dlg.result();
    }};
};

// Opens the dialog of `p`'s kind with `edit` and checks that the listing and the persons' principles show
// as `p` holds them (a principle by its realisation button), then reads the form into `back`, which must
// then hold them too.
template <class Dlg, class Papir>
void visOgLaesFaelles(const Papir& p, Papir& back, const std::function<void()>& edit) {
    Runner<Dlg> r;
    r.act = [&](Dlg& d) {
        QCOMPARE(d.cbNoteret->isChecked(), p.Noteret);
        QCOMPARE(d.rbP1Realisationsprincip->isChecked(), p.BeregningsPrincipP1 == 0);
        QCOMPARE(d.rbP2Realisationsprincip->isChecked(), p.BeregningsPrincipP2 == 0);
        // Reads the controls straight into the other security, without OK and its checks. The
        // cancel then ends the dialog, and p is only compared.
        d.FormToObj(&back);
        d.btnCancel->click();
    };
    edit();
    QCOMPARE(back.Noteret, p.Noteret);
    QCOMPARE(back.BeregningsPrincipP1, p.BeregningsPrincipP1);
    QCOMPARE(back.BeregningsPrincipP2, p.BeregningsPrincipP2);
}

// Real key events go through the field's own key handling, such as upper case for a currency,
// which setting the text would pass by. Selecting all first makes the keys replace the old text.
void typeIn(QComboBox* c, const QString& text) {
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
}

void typeIn(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Enters the field, puts the text in and leaves it for `next`.
void enterAndLeave(QLineEdit* e, const QString& text, QWidget* next) {
    // The exit handler runs when the focus leaves, so the field has it before the text goes in,
    // and next has to be a control that can take it.
    e->setFocus();
    e->setText(text);
    next->setFocus();
}

// Replaces the hook that recomputes accrued interest with a counter, so the real computation does
// not run while this lives. The destructor puts the old hook back; left in place, the lambda would
// count into an object that is gone. Build it before the dialog is opened.
struct Recomputed {
    Recomputed() {
        saved = TfObligat::RecomputeHandelsrenter();
        TfObligat::RecomputeHandelsrenter() = [this](TObligation&) { ++count; };
    }
    ~Recomputed() { TfObligat::RecomputeHandelsrenter() = saved; }
    int count = 0;
    std::function<void(TObligation&)> saved;
};

// A new bond's fields as the user fills them in: "5% Ny obligation", 5,5 %, quarterly, term 1 July.
void fillNewBond(TfObligat& d, const QString& code) {
    typeIn(d.cbIsinkode, code);
    typeIn(d.cbNavn, "5% Ny obligation");
    d.pbRentesats->setFocus();
    d.pbRentesats->SetValue(5.5);
    d.cbTilskrivning->setCurrentIndex(2);
    // Typed without a separator, day first. It comes last, so the focus is in the term date
    // afterwards, where the test of Enter sends its key.
    typeIn(d.pbTerminsdato, "0107");
}

// The customer's period is the calendar year 2016, which the §19 question and the proposed switch
// year depend on. In the layout test, civil status 1 locks person 2's controls.
std::unique_ptr<TKunde> kunde2016(std::uint8_t civil = 0) {
    auto k = NyKunde(civil);
    k->StartDato = D(2016, 1, 1);
    k->SlutDato = D(2016, 12, 31);
    return k;
}

} // namespace

class ObligatStamTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void newBondByEnterAndByClick() {
        for (bool enter : {true, false}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = kunde2016();
            auto fresh = k->CreateObligation();
            Runner<TfObligat> r;
            r.act = [enter](TfObligat& d) {
                QCOMPARE(d.windowTitle(), QString("Obligationer - køb og salg m.v. (indsæt)"));
                fillNewBond(d, "dk0000000007");
                if (enter)
                    QTest::keyClick(d.pbTerminsdato, Qt::Key_Return);
                else
                    QTest::mouseClick(d.btnOK, Qt::LeftButton);
            };
            std::string existing;
            QVERIFY(TfObligat::EditObligation(nullptr, *fresh, k->Obligationer(), existing));
            QCOMPARE(fresh->Fondskode, std::string("DK0000000007"));
            QCOMPARE(fresh->Navn, std::string("5% Ny obligation"));
            QCOMPARE(fresh->RenteSats, 5.5);
            QCOMPARE(fresh->Tilskriv, tsKvartal);
            // The term date is a day and a month; the year is fixed at 1900. So 0107 is stored as
            // 1 July 1900.
            QCOMPARE(fresh->Termin, EncodeDate(1900, 7, 1));
            QCOMPARE(fresh->VaerdipapirType, std::uint8_t(2));
            QVERIFY(existing.empty());
        }
    }

    // A company's new bond shows its only principle at once (no business bond: mark-to-market), and OK
    // stores it.
    void aCompanysNewBondShowsItsPrincipleAtOnce() {
        auto k = kunde2016();
        k->Beskatning = 2;
        auto fresh = k->CreateObligation();
        Runner<TfObligat> r;
        // Set to the opposite of what is expected, so the checks below fail too if act never runs.
        bool lager = false, real = true;
        r.act = [&](TfObligat& d) {
            lager = d.rbP1Lagerprincip->isChecked();
            real = d.rbP1Realisationsprincip->isChecked();
            fillNewBond(d, "dk0000000001");
            QTest::mouseClick(d.btnOK, Qt::LeftButton);
        };
        std::string existing;
        QVERIFY(TfObligat::EditObligation(nullptr, *fresh, k->Obligationer(), existing));
        QVERIFY(lager);
        QVERIFY(!real);
        QCOMPARE(int(fresh->BeregningsPrincipP1), 1);
    }

    // The dialog edits a copy: a cancelled edit and one whose checks refused it leave the
    // customer as it was, byte for byte; an accepted one is applied once.
    void onlyAnAcceptedEditReachesTheCustomer_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled") << "cancelled";
        QTest::newRow("refused") << "refused";
        QTest::newRow("accepted") << "accepted";
    }
    void onlyAnAcceptedEditReachesTheCustomer() {
        QFETCH(QString, how);
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // Two customers built alike have equal bytes, so the accepted case can compare with a
        // fresh one that has just the new name. That also catches a change in a field the test
        // does not name.
        auto build = [] {
            auto k = kunde2016();
            OblBev(*NyObligation(*k, "DK0000000001", "Alfa"), D(2015, 1, 5), 1000);
            NyObligation(*k, "DK0000000002", "Beta");
            return k;
        };
        auto k = build();
        TObligation* o = k->GetObligation(0);
        const std::string before = KundeBytes(*k);
        Recomputed recomputed;
        Runner<TfObligat> r;
        r.act = [&](TfObligat& d) {
            typeIn(d.cbNavn, "4% Alfa 2030");
            if (how == "accepted") {
                d.btnOK->click();
                return;
            }
            if (how == "refused") {
                typeIn(d.pbTerminsdato, "2902"); // 1900 had no 29 February
                d.btnOK->click();
                QVERIFY(d.isVisible());
            }
            // The answer waits for the question that cancelling an edited form can raise; it is
            // queued first because the question is asked inside the click. No lets the edit go.
            ui.Answer(mrNo);
            d.btnCancel->click();
        };
        std::string existing;
        QCOMPARE(TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing), how == "accepted");
        if (how == "accepted") {
            auto expected = build();
            expected->GetObligation(0)->Navn = "4% Alfa 2030";
            QCOMPARE(KundeBytes(*k), KundeBytes(*expected));
        } else {
            QCOMPARE(KundeBytes(*k), before);
        }
        // A new name does not touch the interest, so even the accepted edit leaves the count at 0.
        QCOMPARE(recomputed.count, 0);
        if (how == "refused")
            QCOMPARE(QString::fromStdString(ui.shown.at(0).text), QString("Ugyldig dato i terminsdato."));
    }

    void aBadTermDateIsRefusedWithItsFocus() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = kunde2016();
        TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*o, D(2015, 1, 5), 1000);
        Recomputed recomputed;
        Runner<TfObligat> r;
        r.act = [&](TfObligat& d) {
            QCOMPARE(d.windowTitle(), QString("Obligationer - køb og salg m.v. (rediger)"));
            QCOMPARE(d.pbTerminsdato->text(), QString("15-06"));
            typeIn(d.pbTerminsdato, "2902"); // 1900 had no 29 February
            d.btnOK->click();
            // A refusal keeps the dialog open, with a message and the focus on the field, so the
            // user can correct it and press OK again. The second try, 2802, is stored as 28
            // February 1900.
            QVERIFY(d.isVisible());
            QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("Ugyldig dato i terminsdato."));
            QCOMPARE(ui.shown.back().helpContext, 14555);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.pbTerminsdato));
            typeIn(d.pbTerminsdato, "2802");
            d.btnOK->click();
        };
        std::string existing;
        QVERIFY(TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing));
        QCOMPARE(o->Termin, EncodeDate(1900, 2, 28));
        QCOMPARE(recomputed.count, 1); // a new term date changes the accrued interest
    }

    void aRateChangeRecomputesTheAccruedInterestOnce() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = kunde2016();
        TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*o, D(2015, 1, 5), 1000);
        // Both runs use the same bond, so the order matters: the unchanged one comes first and
        // leaves the rate at 4, which the second run also finds before it sets 4.25. A Recomputed
        // in each run starts the count at 0.
        for (bool change : {false, true}) {
            Recomputed recomputed;
            Runner<TfObligat> r;
            r.act = [change](TfObligat& d) {
                // A certificate for a moment: the stored terms stay and come back.
                d.cbInvBevis->click();
                QVERIFY(!d.pbRentesats->isEnabled());
                QVERIFY(!d.pbTerminsdato->isEnabled());
                d.cbInvBevis->click();
                QCOMPARE(d.pbRentesats->Value(), 4.0);
                QCOMPARE(d.cbTilskrivning->currentText(), QString("Årlig"));
                QCOMPARE(d.pbTerminsdato->text(), QString("15-06"));
                if (change) {
                    d.pbRentesats->setFocus();
                    d.pbRentesats->SetValue(4.25);
                }
                d.btnOK->click();
            };
            std::string existing;
            // OK on a form that changed nothing returns false, as a cancel does, so the caller
            // sees true only for a real change.
            QCOMPARE(TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing), change);
            QCOMPARE(recomputed.count, change ? 1 : 0);
            QCOMPARE(o->RenteSats, change ? 4.25 : 4.0);
            QCOMPARE(o->Termin, EncodeDate(1900, 6, 15));
        }
    }

    void anExistingCodeIsHandedBack() {
        // Yes hands the code of the bond already in the list to the caller through existing; no
        // leaves it empty. In both cases the entry returns false and the new bond still has no
        // code.
        for (int answer : {int(mrYes), int(mrNo)}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = kunde2016();
            NyObligation(*k, "DK0000000001", "Alfa");
            auto fresh = k->CreateObligation();
            Runner<TfObligat> r;
            r.act = [&](TfObligat& d) {
                ui.Answer(answer);
                typeIn(d.cbIsinkode, "DK0000000001");
                // Tab takes the focus out of the code field, and that exit looks for the duplicate
                // and asks, without waiting for OK.
                QTest::keyClick(d.cbIsinkode, Qt::Key_Tab);
            };
            std::string existing;
            QVERIFY(!TfObligat::EditObligation(nullptr, *fresh, k->Obligationer(), existing));
            QVERIFY(QString::fromStdString(ui.shown.at(0).text)
                        .startsWith("Du prøver at oprette et papir hvis isinkode/navn (DK0000000001/Alfa)"));
            QCOMPARE(existing, answer == mrYes ? std::string("DK0000000001") : std::string());
            QVERIFY(fresh->Fondskode.empty());
        }
    }

    void personAndCompanyLayouts() {
        // In turn: a person with a plain bond, a person with ErhvFLaan set, an unmarried person,
        // and a company with ErhvFLaan set. The last one shows that the company rule wins: the
        // flag is set, but its box is hidden.
        struct Case {
            std::uint8_t beskatning;
            bool erhvFLaan;
            std::uint8_t civil;
        } cases[] = {{1, false, 0}, {1, true, 0}, {1, false, 1}, {2, true, 0}};
        for (const auto& c : cases) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = kunde2016(c.civil);
            k->Beskatning = c.beskatning;
            TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
            o->ErhvFLaan = c.erhvFLaan;
            OblBev(*o, D(2015, 1, 5), 1000);
            Runner<TfObligat> r;
            r.act = [&](TfObligat& d) {
                const bool selskab = c.beskatning == 2;
                QCOMPARE(d.cbErhvFLaan->isVisibleTo(&d), !selskab && c.erhvFLaan);
                QCOMPARE(d.cbOpfMinRente->isVisibleTo(&d), !selskab);
                QCOMPARE(d.cbIndbTilSkatP1->isVisibleTo(&d), !selskab);
                QCOMPARE(d.rbP2Lagerprincip->isVisibleTo(&d), !selskab);
                QCOMPARE(d.labPerson1->text(), selskab ? QString("Selskab") : QString("Person 1"));
                // A listed bond: realisation for a person, mark-to-market for a company.
                QCOMPARE(d.rbP1Realisationsprincip->isEnabled(), !selskab);
                QCOMPARE(d.rbP1Lagerprincip->isEnabled(), selskab);
                QCOMPARE(d.rbP2Realisationsprincip->isEnabled(), !selskab && c.civil != 1);
                d.btnCancel->click();
            };
            std::string existing;
            QVERIFY(!TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing));
        }
    }

    void theSwitchToMarkToMarketTellsAndProposes2016() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = kunde2016();
        TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*o, D(2015, 1, 5), 1000);
        Runner<TfObligat> r;
        r.act = [&](TfObligat& d) {
            QVERIFY(d.cbBerprincipSkiftP1->isEnabled());
            // The click gives a notice and fills in the year of the customer's period, 2016. After
            // OK that year is what is stored, while the principle itself stays 0, realisation: the
            // switch is held as a year and not as a new principle.
            d.cbBerprincipSkiftP1->click();
            QVERIFY(QString::fromStdString(ui.shown.back().text)
                        .endsWith("(dog ikke hvis der er tale om vederlagsnæring)."));
            QCOMPARE(d.pbBerprincipSkiftP1->text(), QString("2016"));
            d.btnOK->click();
        };
        std::string existing;
        QVERIFY(TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing));
        QCOMPARE(o->IndkomstAarP1, 2016);
        QCOMPARE(o->BeregningsPrincipP1, std::uint8_t(0));
    }

    // Each flag the form shows as it is appears in its own box and goes back into its own member: the
    // flags are set by the bits of each flag's number (from 1), so any two differ in one of the runs. A
    // listed bond that is no certificate: the form clears the reporting boxes of an unlisted bond and
    // the minimum-interest box of a certificate.
    void eachFlagShowsInItsOwnBoxAndGoesBack() {
        // Pairs each member with its box by pointers to members, so a new flag needs one line
        // here. Up to 15 flags fit in the four runs.
        const std::pair<bool TObligation::*, QCheckBox * TfObligat::*> flags[] = {
            {&TObligation::IndbTilSkatP1, &TfObligat::cbIndbTilSkatP1},
            {&TObligation::IndbTilSkatP2, &TfObligat::cbIndbTilSkatP2},
            {&TObligation::OpfMinRente, &TfObligat::cbOpfMinRente},
            {&TObligation::ErhvFLaan, &TfObligat::cbErhvFLaan},
            {&TObligation::NaeringP1, &TfObligat::cbNaeringP1},
            {&TObligation::NaeringP2, &TfObligat::cbNaeringP2},
            {&TObligation::BorsNot, &TfObligat::cbPlaceriDepot},
            {&TObligation::VPRegistreret, &TfObligat::cbVPRegistret},
        };
        // Four runs are enough, since the numbers 1 to 8 fit in four bits. The count starts at 1
        // because a flag numbered 0 would be false in every run.
        for (unsigned bit = 0; bit < 4; ++bit) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = kunde2016();
            TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
            OblBev(*o, D(2015, 1, 5), 1000);
            o->Noteret = true;
            o->InvBevis = false;
            // In the run for bit 0 the flags 1, 3, 5 and 7 are set, in the run for bit 1 the flags
            // 2, 3, 6 and 7. So IndbTilSkatP1, number 1, and IndbTilSkatP2, number 2, already
            // differ in the first run, and swapped boxes would show.
            for (std::size_t i = 0; i < std::size(flags); ++i)
                o->*flags[i].first = (((i + 1) >> bit) & 1U) != 0;
            auto back = k->CreateObligation();
            back->Fondskode = o->Fondskode;
            // Every flag in the table starts as the opposite, so one that the form does not write
            // back is found.
            for (const auto& [flag, box] : flags)
                back.get()->*flag = !(o->*flag);
            Runner<TfObligat> r;
            r.act = [&](TfObligat& d) {
                for (const auto& [flag, box] : flags)
                    QCOMPARE((d.*box)->isChecked(), o->*flag);
                d.FormToObj(back.get());
                d.btnCancel->click();
            };
            std::string existing;
            TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing);
            for (const auto& [flag, box] : flags)
                QCOMPARE(back.get()->*flag, o->*flag);
        }
    }

    // The listing and each person's principle, which both kinds of security keep alike, show in their own
    // controls and go back into their own members, for a share and for a bond. A share that is not §19 is on
    // realisation only (the rules clear its mark-to-market buttons), and with neither button checked a
    // principle stays: so the persons' principles differ, in turn, and are read back into a security that
    // holds the opposite listing and mark-to-market for both.
    void listingAndPrinciplesShowInTheirOwnControlsAndGoBack() {
        for (const bool bond : {false, true})
            for (const std::uint8_t p1 : {0, 1}) {
                ScriptedUserInterface ui;
                ScopedUserInterface scoped(ui);
                auto k = kunde2016();
                // With p1 = 0 the security is listed, person 1 on realisation and person 2 on
                // mark-to-market; with p1 = 1 all three are the other way round. The two persons
                // never agree, so mixed-up controls cannot pass.
                const auto saet = [p1](TVaerdiPapir& p, TVaerdiPapir& back) {
                    p.Noteret = p1 == 0;
                    p.BeregningsPrincipP1 = p1;
                    p.BeregningsPrincipP2 = 1 - p1;
                    back.Fondskode = p.Fondskode;
                    back.Noteret = !p.Noteret;
                    back.BeregningsPrincipP1 = back.BeregningsPrincipP2 = 1;
                };
                std::string existing;
                if (bond) {
                    TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
                    OblBev(*o, D(2015, 1, 5), 1000);
                    auto back = k->CreateObligation();
                    saet(*o, *back);
                    visOgLaesFaelles<TfObligat>(*o, *back, [&] {
                        TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing);
                    });
                } else {
                    TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
                    Bev(*a, D(2015, 1, 5), 100);
                    auto back = k->CreateAktie();
                    saet(*a, *back);
                    visOgLaesFaelles<TfAktie>(
                        *a, *back, [&] { TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing); });
                }
            }
    }

    void pgf19FromDateOfABond() {
        for (int answer : {int(mrOk), int(mrCancel)}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = kunde2016();
            TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
            // An unlisted certificate with both persons on mark-to-market is shown as §19 by the
            // form. Its end date is not set here; the dialog shows it as a year less a day,
            // 30-06-2016.
            o->InvBevis = true;
            o->Noteret = false;
            o->BeregningsPrincipP1 = o->BeregningsPrincipP2 = 1;
            o->FraDato = D(2015, 7, 1);
            OblBev(*o, D(2015, 1, 5), 1000);
            Runner<TfObligat> r;
            r.act = [&](TfObligat& d) {
                QVERIFY(d.cbPgf19->isChecked());
                QCOMPARE(d.deFra->text(), QString("01-07-2015"));
                QCOMPARE(d.deTil->text(), QString("30-06-2016"));
                QVERIFY(d.rbP1Lagerprincip->isChecked());
                ui.Answer(answer);
                // The new year runs from 01-01-2016 to 31-12-2016, the same as the customer's
                // period, and that coincidence raises the question on leaving the field. Ok keeps
                // the date and moves the end with it; cancel puts both back.
                enterAndLeave(d.deFra, "01-01-2016", d.cbValuta);
                QCOMPARE(
                    QString::fromStdString(ui.shown.back().text),
                    QString("§19-selskabets/-foreningens indkomstår er sammenfaldende med skatteyderens "
                            "indkomstår,\r\nhvorfor ultimokurser tages fra de årlige oplysninger og dermed "
                            "ikke skal angives her."));
                QCOMPARE(d.deFra->text(), answer == mrOk ? QString("01-01-2016") : QString("01-07-2015"));
                QCOMPARE(d.deTil->text(), answer == mrOk ? QString("31-12-2016") : QString("30-06-2016"));
                // OK is pressed in both runs. After the cancelled question the form is as it was
                // opened, so the entry has nothing to apply and returns false.
                d.btnOK->click();
            };
            std::string existing;
            QCOMPARE(TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing), answer == mrOk);
            QCOMPARE(o->FraDato, answer == mrOk ? D(2016, 1, 1) : D(2015, 7, 1));
        }
    }

    void pgf19FromDateOfAShareAsksTheSame() {
        for (int answer : {int(mrOk), int(mrCancel)}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = kunde2016();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            Bev(*a, D(2015, 1, 5), 100);
            a->Noteret = false;
            // A share is marked as §19 by its own flag, where the bond gets there as an unlisted
            // certificate; from there the question is the same.
            a->Pgf19Aktie = true;
            a->BeregningsPrincipP1 = a->BeregningsPrincipP2 = 1;
            a->FraDato = D(2015, 7, 1);
            Runner<TfAktie> r;
            r.act = [&](TfAktie& d) {
                ui.Answer(answer);
                enterAndLeave(d.deFra, "01-01-2016", d.cbValuta);
                QVERIFY(QString::fromStdString(ui.shown.back().text)
                            .startsWith("§19-selskabets/-foreningens indkomstår er sammenfaldende"));
                QCOMPARE(d.deFra->text(), answer == mrOk ? QString("01-01-2016") : QString("01-07-2015"));
                // A date that is not new asks nothing.
                const std::size_t asked = ui.shown.size();
                enterAndLeave(d.deFra, d.deFra->text(), d.cbValuta);
                QCOMPARE(ui.shown.size(), asked);
                d.btnOK->click();
            };
            std::string existing;
            QCOMPARE(TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing), answer == mrOk);
            QCOMPARE(a->FraDato, answer == mrOk ? D(2016, 1, 1) : D(2015, 7, 1));
            // The test stores no end date on this share, so it stays 0 unless the edit is applied;
            // then it goes in with the from-date.
            QCOMPARE(a->TilDato, answer == mrOk ? D(2016, 12, 31) : 0.0);
        }
    }

    void theCurrencyShowsItsCodeOnLeaving() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = kunde2016();
        TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*o, D(2015, 1, 5), 1000);
        TAktie* a = NyAktie(*k, "DK0000000002", "Beta");
        Bev(*a, D(2015, 1, 5), 100);
        // Shared by both dialogs. A list entry holds code and name, and leaving the field cuts it
        // to the code. The entry is added here, so the check does not rest on what the list
        // already has, and it is found as the last one.
        auto check = [](QComboBox* valuta, QWidget* next) {
            valuta->addItem("EUR    (Euro)", QVariant::fromValue(TPosPapir{3, "EUR", "Euro"}));
            valuta->setFocus();
            valuta->setCurrentIndex(valuta->count() - 1);
            QCOMPARE(valuta->currentText(), QString("EUR    (Euro)"));
            next->setFocus();
            QCOMPARE(valuta->currentText(), QString("EUR"));
            // Typed keys: upper case, no digits.
            valuta->setFocus();
            valuta->lineEdit()->selectAll();
            // Four keys give three characters: the digit is dropped and the rest becomes USD. The
            // focus is not moved on from the field before OK is clicked, and the code has to be
            // stored all the same.
            QTest::keyClicks(valuta->lineEdit(), "u1sd");
            QCOMPARE(valuta->currentText(), QString("USD"));
        };
        Runner<TfObligat> rb;
        rb.act = [&](TfObligat& d) {
            check(d.cbValuta, d.cbNavn);
            d.btnOK->click();
        };
        std::string existing;
        QVERIFY(TfObligat::EditObligation(nullptr, *o, k->Obligationer(), existing));
        QCOMPARE(o->GetValutaKode(), std::string("USD"));
        Runner<TfAktie> ra;
        ra.act = [&](TfAktie& d) {
            check(d.cbValuta, d.cbNavn);
            d.btnOK->click();
        };
        QVERIFY(TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing));
        QCOMPARE(a->GetValutaKode(), std::string("USD"));
    }

    void aNewMovementStartsWithTheChosenPerson() {
        for (std::uint8_t valgt : {0, 1}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = kunde2016();
            k->PersonValgt = valgt;
            TObligation* o = NyObligation(*k, "DK0000000001", "Alfa");
            // Starts at -1, which matches neither person, so the check fails if the dialog never
            // opens.
            int shownPerson = -1;
            Runner<TfKSObl> r;
            r.act = [&](TfKSObl& d) {
                shownPerson = d.cbPerson->currentIndex();
                d.btnCancel->click();
            };
            // A null movement asks the dialog for a new one, where the selected person is the
            // default: PersonValgt 0 gives row 0, person 1, and 1 gives row 1.
            TBevagelseObligation* bev = nullptr;
            QVERIFY(!TfKSObl::EditBevaegelse(bev, k->Obligationer(), *o));
            QCOMPARE(shownPerson, int(valgt));
        }
    }
};

QTEST_MAIN(ObligatStamTest)
#include "test_obligat_stam.moc"
