// The share master-data dialog offscreen, run through its entry.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "share_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Plays the user for the dialogs opened while it lives. A test sets act, calls TfAktie::EditAktie
// and then checks the return value, the share and the messages. The lambda holds this object's
// address, so a Runner must stay where it was created.
struct Runner {
    // Looked up when the dialog opens, not when the Runner is built, so tests can assign it
    // afterwards. Left empty, the dialog is just shown and closed.
    std::function<void(TfAktie&)> act;
    int priceTables = 0;
    // Declared last so that it is destroyed first: the hook is gone before act and the counter it
    // uses.
    ScopedDialogRunner scope{[this](QDialog& d) {
        // The year-end price table opens from within the share dialog, so this lambda is entered a
        // second time while act is still running. The inner dialog is accepted with OK as it
        // stands, and counted.
        if (auto* prices = dynamic_cast<TfTabModiLager*>(&d)) {
            ++priceTables;
            prices->show();
            prices->btnOK->click();
            return prices->result();
        }
        // A cast to a reference throws on another kind of dialog, so an unexpected one fails the
        // test instead of being passed over.
        auto& dlg = dynamic_cast<TfAktie&>(d);
        dlg.show();
        // Typed keys and focus changes need an active window. The result of the wait is dropped on
        // purpose: if activation fails, the checks in the test show it.
        dlg.activateWindow();
        (void)QTest::qWaitForWindowActive(&dlg);
        if (act)
            act(dlg);
        // act may return with the dialog still open, for example when a check in it fails or the
        // test presses neither button. Closing it here lets the entry return.
        if (dlg.isVisible())
            dlg.close();
        return dlg.result();
    }};
};

// Replaces the whole text with key presses instead of setting it, so the dialog reacts as it does
// to a user. The focus stays in the box, and moving on to another box is what leaves this one.
void typeIn(QComboBox* c, const QString& text) {
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
}

// Builds a limit from the inside out: the row goes into the person and the person into the
// customer's list. Each move hands over ownership, so the local pointers are empty afterwards and
// the code must be set before the first of them.
void addLimit(TKunde& k, const std::string& code) {
    TAktieGranserPerson& g = k.AktieGranserPerson();
    auto person = g.CreateAktieGraenseAll();
    auto row = person->CreateAktieGranser();
    row->Fondskode = code;
    person->AddAktieGranser(std::move(row));
    g.AddAktieGraenseAll(std::move(person));
}

// Reads the first row of the first person without checking that they exist, so it must come after
// addLimit.
std::string limitCode(TKunde& k) {
    return k.AktieGranserPerson().GetAktieGraenseAll(0).GetAktieGranser(0).Fondskode;
}

} // namespace

// EditAktie is the one way into the dialog in these tests. It returns whether the edit was
// accepted, writes to the share it was given, and uses its last argument to hand back the code of
// a share that exists already. A share from CreateAktie that is not yet in the customer's list is
// treated as new, one from NyAktie as an edit.
class AktieStamTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    // Return in the name box and a click on OK must give the same result, so both rounds share the
    // expectations.
    void newShareByEnterAndByClick() {
        for (bool enter : {true, false}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            auto fresh = k->CreateAktie();
            Runner r;
            r.act = [enter](TfAktie& d) {
                QCOMPARE(d.windowTitle(), QString("Aktier - køb og salg m.v. (indsæt)"));
                // Typed in small letters and expected in capitals, so the form changes the code on
                // the way to the share.
                typeIn(d.cbIsinkode, "dk0000000007");
                typeIn(d.cbNavn, "Ny aktie");
                if (enter)
                    QTest::keyClick(d.cbNavn, Qt::Key_Return);
                else
                    QTest::mouseClick(d.btnOK, Qt::LeftButton);
            };
            std::string existing;
            QVERIFY(TfAktie::EditAktie(nullptr, *fresh, k->Aktier(), existing));
            QCOMPARE(fresh->Fondskode, std::string("DK0000000007"));
            QCOMPARE(fresh->Navn, std::string("Ny aktie"));
            // The test enters nothing for this field, so the 1 comes from the dialog or from the
            // new share itself.
            QCOMPARE(fresh->VaerdipapirType, std::uint8_t(1));
            QVERIFY(existing.empty());
        }
    }

    void anExistingCodeIsHandedBack() {
        for (int answer : {int(mrYes), int(mrNo)}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            NyAktie(*k, "DK0000000001", "Alfa");
            auto fresh = k->CreateAktie();
            Runner r;
            r.act = [&](TfAktie& d) {
                // The question appears while Tab leaves the code box, so its answer has to be
                // ready before the key is pressed.
                ui.Answer(answer);
                typeIn(d.cbIsinkode, "DK0000000001");
                QTest::keyClick(d.cbIsinkode, Qt::Key_Tab);
            };
            std::string existing;
            // The result is false for both answers, since no new share comes out of it. The caller
            // tells them apart by existing.
            QVERIFY(!TfAktie::EditAktie(nullptr, *fresh, k->Aktier(), existing));
            QVERIFY(QString::fromStdString(ui.shown.at(0).text)
                        .startsWith("Du prøver at oprette et papir hvis isinkode/navn (DK0000000001/Alfa)"));
            // Yes hands back the code of the share that is already there, so the caller can go on
            // with it; No leaves the string empty. In neither case does the typed code reach the
            // new share.
            QCOMPARE(existing, answer == mrYes ? std::string("DK0000000001") : std::string());
            QVERIFY(fresh->Fondskode.empty());
        }
    }

    void aChangedCodeReachesTheLimitsOnlyOnOk() {
        for (bool ok : {false, true}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            Bev(*a, D(2015, 1, 5), 100);
            // Limits refer to a share by its code and not by pointer, so a changed code has to be
            // carried over to them or they lose their share.
            addLimit(*k, "DK0000000001");
            Runner r;
            r.act = [&](TfAktie& d) {
                QCOMPARE(d.windowTitle(), QString("Aktier - køb og salg m.v. (rediger)"));
                typeIn(d.cbIsinkode, "DK0000000002");
                if (ok) {
                    d.btnOK->click();
                } else {
                    // Leaving with an unsaved change raises a question. mrNo answers it so that
                    // the change is dropped.
                    ui.Answer(mrNo);
                    d.btnCancel->click();
                }
            };
            std::string existing;
            QCOMPARE(TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing), ok);
            QCOMPARE(a->Fondskode, ok ? std::string("DK0000000002") : std::string("DK0000000001"));
            // Share and limit must agree in both rounds: on DK0000000002 after OK and on
            // DK0000000001 after Annuller. A limit updated while typing would fail the second.
            QCOMPARE(limitCode(*k), a->Fondskode);
        }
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
        // Builds the same customer each time it is called, so a second one can serve as the
        // expected result. The other share shows whether the edit touches more than its own.
        auto build = [] {
            auto k = NyKunde();
            Bev(*NyAktie(*k, "DK0000000001", "Alfa"), D(2015, 1, 5), 100);
            NyAktie(*k, "DK0000000002", "Beta");
            return k;
        };
        auto k = build();
        TAktie* a = k->GetAktie(0);
        const std::string before = KundeBytes(*k);
        Runner r;
        r.act = [&](TfAktie& d) {
            typeIn(d.cbNavn, "Alfa Holding");
            if (how == "accepted") {
                d.btnOK->click();
                return;
            }
            // The refused round has no return: the dialog stays open after OK and goes on to
            // Annuller below, as a user would who gives up.
            if (how == "refused") {
                // A §19 company's income year before 2015 is refused by the share's checks.
                d.deFra->SetDate(D(2010, 1, 1));
                d.btnOK->click();
                // On failure this leaves just the lambda, and the Runner then closes the dialog.
                // The byte comparison after the call still runs.
                QVERIFY(d.isVisible());
            }
            ui.Answer(mrNo);
            d.btnCancel->click();
        };
        std::string existing;
        QCOMPARE(TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing), how == "accepted");
        if (how == "accepted") {
            // The expected customer is built anew with nothing but the name changed, so a field
            // altered in passing or an edit applied twice shows up as a difference in the bytes.
            auto expected = build();
            expected->GetAktie(0)->Navn = "Alfa Holding";
            QCOMPARE(KundeBytes(*k), KundeBytes(*expected));
        } else {
            QCOMPARE(KundeBytes(*k), before);
        }
        // The refusal is the first message, because the question on leaving is not raised until
        // Annuller is pressed.
        if (how == "refused")
            QCOMPARE(ui.shown.at(0).text,
                     std::string("§19-selskabets/-foreningens indkomstår skal vedrøre regnskabsåret 2016."));
    }

    void principlesFollowTheBoxes() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        // Unlisted, so that the form starts on the realisation principle with mark-to-market
        // closed, the state in which a click on a box has something to change.
        a->Noteret = false;
        Runner r;
        r.act = [](TfAktie& d) {
            QVERIFY(d.rbP1Realisationsprincip->isChecked());
            QVERIFY(!d.rbP1Lagerprincip->isEnabled());
            QVERIFY(!d.deFra->isEnabled());
            d.cbPgf19->click(); // §19: mark-to-market only, with the income year
            QVERIFY(d.rbP1Lagerprincip->isChecked());
            QVERIFY(!d.rbP1Realisationsprincip->isEnabled());
            // §19 and business share exclude each other: the business box is closed while §19 is
            // set.
            QVERIFY(!d.cbNaeringsaktieP1->isEnabled());
            QCOMPARE(d.deFra->text(), QString("01-01-2016"));
            QCOMPARE(d.deTil->text(), QString("31-12-2016"));
            // Takes §19 off again, which opens the business box that the next click needs.
            d.cbPgf19->click();
            d.cbNaeringsaktieP1->click(); // business share: the switch is offered
            QVERIFY(d.cbBerprincipSkiftP1->isEnabled());
            d.cbBerprincipSkiftP1->click();
            // The year is proposed by the form as soon as the switch is ticked. The test types
            // none and expects the same 2016 in the share after OK.
            QCOMPARE(d.pbBerprincipSkiftP1->text(), QString("2016"));
            d.btnOK->click();
        };
        std::string existing;
        QVERIFY(TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing));
        QVERIFY(a->NaeringP1);
        QCOMPARE(a->IndkomstAarP1, 2016);
        // 0 is the realisation principle and 1 mark-to-market. The switch chosen above is stored
        // as its year, while the principle itself stays at 0.
        QCOMPARE(a->BeregningsPrincipP1, std::uint8_t(0));
    }

    // Each flag the form shows as it is appears in its own box and goes back into its own member: the
    // flags are set by the bits of each flag's number (from 1), so any two differ in one of the runs. §19
    // shares no bit with the business flags, which the form clears on a §19 share.
    void eachFlagShowsInItsOwnBoxAndGoesBack() {
        // The order matters because the position gives the number. NaeringP1 is 2 (010) and
        // NaeringP2 is 4 (100), neither of which has a bit in common with Pgf19Aktie, 1 (001). A
        // new entry must keep that apart, and an eighth would need a fourth run.
        const std::pair<bool TAktie::*, QCheckBox * TfAktie::*> flags[] = {
            {&TAktie::Pgf19Aktie, &TfAktie::cbPgf19},
            {&TAktie::NaeringP1, &TfAktie::cbNaeringsaktieP1},
            {&TAktie::IndbTilSkatP1, &TfAktie::cbIndbTilSkatP1},
            {&TAktie::NaeringP2, &TfAktie::cbNaeringsaktieP2},
            {&TAktie::IndbTilSkatP2, &TfAktie::cbIndbTilSkatP2},
            {&TAktie::InvBevis, &TfAktie::cbInvBevis},
            {&TAktie::DanskDepot, &TfAktie::cbDanskDepot},
        };
        // Run 0 sets the flags numbered 1, 3, 5 and 7, run 1 those numbered 2, 3, 6 and 7, and run
        // 2 those numbered 4 to 7. Numbers 2 and 3, for instance, differ in run 0, so swapping
        // their boxes fails there.
        for (unsigned bit = 0; bit < 3; ++bit) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            Bev(*a, D(2015, 1, 5), 100);
            for (std::size_t i = 0; i < std::size(flags); ++i)
                a->*flags[i].first = (((i + 1) >> bit) & 1U) != 0;
            auto back = k->CreateAktie();
            back->Fondskode = a->Fondskode;
            // Starts each flag at the opposite of what is expected, so one that FormToObj forgets
            // to write stays wrong and is found.
            for (const auto& [flag, box] : flags)
                back.get()->*flag = !(a->*flag);
            Runner r;
            r.act = [&](TfAktie& d) {
                for (const auto& [flag, box] : flags)
                    QCOMPARE((d.*box)->isChecked(), a->*flag);
                // The form is written to a separate share and the dialog then cancelled, so the
                // edited share keeps its flags and can be the yardstick at the end.
                d.FormToObj(back.get());
                d.btnCancel->click();
            };
            std::string existing;
            TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing);
            for (const auto& [flag, box] : flags)
                QCOMPARE(back.get()->*flag, a->*flag);
        }
    }

    // A listed share turned unlisted while the dialog is open: the text of the
    // change comes with the date and price typed into the change's own dialog,
    // and the dialog grows at once to show it whole.
    void theListingChangeShowsWholeAtOnce() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        a->Noteret = true;
        QString text;
        int needed = 0, given = 0;
        bool inside = false;
        // A lambda of its own instead of Runner, because the change of listing opens a second
        // dialog that has to be filled in. That one comes up inside the click on the listed box.
        ScopedDialogRunner runner([&](QDialog& d) {
            if (auto* change = dynamic_cast<TfAkNoter*>(&d)) {
                change->show();
                QTest::mouseClick(change->deDato, Qt::LeftButton);
                // The digits are typed without separators and read as 30-09-2016.
                QTest::keyClicks(change->deDato, "30092016");
                QTest::mouseClick(change->pbKurs, Qt::LeftButton);
                // Selects the price already in the field, so the typed one replaces it.
                QTest::keyClick(change->pbKurs, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(change->pbKurs, "123,45");
                QTest::mouseClick(change->btnOK, Qt::LeftButton);
                return change->result();
            }
            auto& dlg = dynamic_cast<TfAktie&>(d);
            dlg.show();
            // Lets the pending layout finish, so the click below hits the box where it finally
            // stands.
            QApplication::processEvents();
            QTest::mouseClick(dlg.cbNoteret, Qt::LeftButton);
            // Read straight after the click with no events processed in between: the dialog must
            // already have grown when the inner one closes, not at some later layout.
            const QLabel* label = dlg.labNoteretStatus;
            text = label->text();
            // The pixel width the text takes in the label's own font, compared after the call with
            // the width the label has. A label that is too narrow would cut the text off.
            needed = label->fontMetrics().horizontalAdvance(text);
            given = label->contentsRect().width();
            // A wide enough label could still reach past the edge of the window, so its rectangle
            // is also moved into the dialog's coordinates and must lie inside.
            inside = dlg.rect().contains(QRect(label->mapTo(&dlg, QPoint(0, 0)), label->size()));
            QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
            return dlg.result();
        });
        std::string existing;
        QVERIFY(TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing));
        QCOMPARE(text,
                 QStringLiteral("(Er overgået fra noteret til unoteret d. 30-09-2016 til kurs 123,45)"));
        QVERIFY2(given >= needed, qPrintable(QStringLiteral("needs %1 px, has %2").arg(needed).arg(given)));
        QVERIFY(inside);
        QVERIFY(!a->Noteret);
        QCOMPARE(a->OvergangDato, D(2016, 9, 30));
    }

    void yearEndPricesOfAPgf19Share() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        a->Noteret = false;
        a->Pgf19Aktie = true;
        a->BeregningsPrincipP1 = 1;
        // The income year runs from 1 July 2015, so the form must work out its end as 30 June
        // 2016, one year later less a day.
        a->FraDato = D(2015, 7, 1);
        Runner r;
        r.act = [](TfAktie& d) {
            QCOMPARE(d.deTil->text(), QString("30-06-2016"));
            QVERIFY(d.bKurser->isEnabled());
            // Opens the price table within this click. The Runner accepts it, and the share dialog
            // carries on from here.
            d.bKurser->click();
            d.btnOK->click();
        };
        std::string existing;
        QVERIFY(TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing));
        QCOMPARE(r.priceTables, 1);
        QCOMPARE(a->CountModificeredeKurser(), 3); // 2014, 2015 and 2016
        // The test sets only the start of the income year, so this end date is the one the form
        // worked out, stored on OK.
        QCOMPARE(a->TilDato, D(2016, 6, 30));
    }

    void companyShareTypeFollowsTheLastStatusChange() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        // 2 makes the customer a company, which brings up the share type and hides fields meant
        // for persons.
        k->Beskatning = 2;
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        auto change = a->CreateStatusSkift();
        change->Dato = D(2015, 6, 1);
        change->Kurs = 10;
        // The type shown is expected to follow this status change: 0 reads as
        // Datter-/koncernselskabsaktie.
        change->SkiftType = 0;
        a->AddStatusSkift(std::move(change));
        Runner r;
        r.act = [](TfAktie& d) {
            // Asks for visibility relative to the dialog, so the answer does not depend on whether
            // the window itself is on the screen.
            QVERIFY(d.cbAktietype->isVisibleTo(&d));
            QCOMPARE(d.cbAktietype->currentText(), QString("Datter-/koncernselskabsaktie"));
            QVERIFY(d.bStatusskifte->isEnabled());
            QVERIFY(!d.cbIndbTilSkatP1->isVisibleTo(&d));
            QVERIFY(d.rbP1Lagerprincip->isEnabled());
            // Nothing was changed, so no answer to a question is prepared for leaving.
            d.btnCancel->click();
        };
        std::string existing;
        QVERIFY(!TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing));
    }

    // A company's principle column reads "Selskab" with no second person and
    // an unnamed business box; clicking realisation on an unlisted portfolio
    // share tells of the customer's unlisted portfolio shares on the
    // mark-to-market principle, when there are any.
    void aCompanyHasOneColumnAndIsToldOfItsMarkToMarketPortfolioShares() {
        // Each case differs from a neighbour in one condition for the notice: a company, a
        // portfolio share, and at least one unlisted portfolio share on mark-to-market, where the
        // edited share itself counts.
        struct Case {
            bool selskab;
            std::uint8_t principle; // of the share edited
            std::uint8_t other;     // of another unlisted portfolio share
            int type;               // the company share type
            bool notice;
        } cases[] = {
            {true, 1, 0, 0, true}, // the share itself counts until it is saved
            {true, 0, 1, 0, true},   {true, 0, 0, 0, false},
            {true, 0, 1, 1, false}, // a subsidiary or group share
            {false, 0, 1, 0, false},
        };
        const std::string notice =
            "Ved valg af realisationsprincippet skal dette princip også vælges for alle "
            "andre unoterede porteføljeaktier.";
        for (const Case& c : cases) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            k->Beskatning = c.selskab ? 2 : 1;
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            Bev(*a, D(2015, 1, 5), 100);
            a->Noteret = false;
            a->SelskabAktieType = static_cast<TSelskabAktieType>(c.type);
            a->BeregningsPrincipP1 = c.principle;
            TAktie* b = NyAktie(*k, "DK0000000002", "Beta");
            b->Noteret = false;
            b->BeregningsPrincipP1 = c.other;
            Runner r;
            r.act = [&](TfAktie& d) {
                QCOMPARE(d.labPerson1->text(), c.selskab ? QString("Selskab") : QString("Person 1"));
                QCOMPARE(d.labPerson2->isVisibleTo(&d), !c.selskab);
                QCOMPARE(d.cbNaeringsaktieP1->text(), c.selskab ? QString() : QString("for person 1"));
                // A click on a disabled button would do nothing, and the cases without a notice
                // would then pass for the wrong reason.
                QVERIFY(d.rbP1Realisationsprincip->isEnabled());
                // On the button's circle: a wide button takes clicks on its circle and text only.
                QTest::mouseClick(d.rbP1Realisationsprincip, Qt::LeftButton, {},
                                  QPoint(6, d.rbP1Realisationsprincip->height() / 2));
                // In four of the cases this button was already chosen before the click, and one of
                // those still expects the notice. It therefore hangs on the click and not on a
                // change of principle.
                QVERIFY(d.rbP1Realisationsprincip->isChecked());
                ui.Answer(mrNo);
                d.btnCancel->click();
            };
            std::string existing;
            TfAktie::EditAktie(nullptr, *a, k->Aktier(), existing);
            // Counts by the exact text, because the question raised on leaving with a change is
            // collected in the same list.
            const int shown =
                int(std::count_if(ui.shown.begin(), ui.shown.end(),
                                  [&](const ScriptedUserInterface::Shown& s) { return s.text == notice; }));
            QCOMPARE(shown, c.notice ? 1 : 0);
        }
    }

    void companyTypeChangeRewritesTheStatusChangesAlternately() {
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        for (int i = 0; i < 3; ++i) {
            auto s = a->CreateStatusSkift();
            s->Dato = D(2014 + i, 6, 1);
            // Gives the types 0, 1, 0 from the oldest to the newest, so neighbouring changes
            // always differ.
            s->SkiftType = i % 2;
            a->AddStatusSkift(std::move(s));
        }
        SetSidsteStatusSkift(*a, 1); // last is 0: rewritten 0, 1, 0 -> 1, 0, 1 from the back
        QCOMPARE(a->GetStatusSkift(2)->SkiftType, 1);
        QCOMPARE(a->GetStatusSkift(1)->SkiftType, 0);
        QCOMPARE(a->GetStatusSkift(0)->SkiftType, 1);
        // The last change is already 1. Were the types flipped on each call, the oldest would go
        // back to 0 here.
        SetSidsteStatusSkift(*a, 1); // already so: unchanged
        QCOMPARE(a->GetStatusSkift(0)->SkiftType, 1);
    }

    // A new share has no choice of its own to show: each person's buttons show the valid one at once, and
    // OK stores it (a company's listed share can only be on the mark-to-market principle).
    void aNewShareShowsAValidPrincipleAtOnce() {
        const struct {
            std::uint8_t beskatning;
            bool noteret;
            bool lager;
        } cases[] = {{2, true, true}, {2, false, false}, {1, true, false}};
        // A company's listed share must show mark-to-market; a company's unlisted share and a
        // person's listed one must show realisation.
        for (const auto& c : cases) {
            auto k = NyKunde();
            k->Beskatning = c.beskatning;
            auto fresh = k->CreateAktie();
            fresh->Noteret = c.noteret;
            Runner r;
            // Both start as the opposite of what is expected, so the test fails if the dialog
            // never opens and act does not run.
            bool lager = !c.lager, real = c.lager;
            r.act = [&](TfAktie& d) {
                // The buttons are read before anything is typed, since the valid principle has to
                // show from the start and not after the first edit.
                lager = d.rbP1Lagerprincip->isChecked();
                real = d.rbP1Realisationsprincip->isChecked();
                typeIn(d.cbIsinkode, "DK0000000001");
                typeIn(d.cbNavn, "Ny aktie");
                QTest::mouseClick(d.btnOK, Qt::LeftButton);
            };
            std::string existing;
            QVERIFY(TfAktie::EditAktie(nullptr, *fresh, k->Aktier(), existing));
            QCOMPARE(lager, c.lager);
            QCOMPARE(real, !c.lager);
            // OK stores the principle the buttons showed, 1 for mark-to-market and 0 for
            // realisation, although the user never touched them.
            QCOMPARE(int(fresh->BeregningsPrincipP1), c.lager ? 1 : 0);
        }
    }

    void cancelOnANewShareAsksNothing() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        auto fresh = k->CreateAktie();
        Runner r;
        r.act = [](TfAktie& d) {
            typeIn(d.cbNavn, "Noget");
            // A name has been typed, yet no answer is prepared: unlike an edit of an existing
            // share, a new one is dropped without a question, and the share stays empty.
            d.btnCancel->click();
        };
        std::string existing;
        QVERIFY(!TfAktie::EditAktie(nullptr, *fresh, k->Aktier(), existing));
        QVERIFY(ui.shown.empty());
        QVERIFY(fresh->Navn.empty());
    }
};

QTEST_MAIN(AktieStamTest)
#include "test_aktie_stam.moc"
