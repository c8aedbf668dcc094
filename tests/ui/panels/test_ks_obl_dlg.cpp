// The bond movement dialog offscreen through its entry: a sale filed with
// its sign, "&Ny" filing one movement and reopening empty, a failed close
// that files nothing, a single bad date refused with the focus on it, and an
// existing movement changed only when the change is accepted.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/model_context.h"
#include "kursvang/ui/dialogs/ks_obl_dlg.h"
#include "kursvang/ui/dialogs/ob_yd_obl_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "share_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <string>
#include <vector>

using namespace kursvang;
using kursvang::test::KundeBytes;

namespace {

struct World {
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> kunde;
    TObligation* bond = nullptr;
    // The classes are registered before the first business object is made. The customer ends up
    // with one bond holding one purchase of 20000 nominal, so the tests below count from 1
    // movement, and a later sale of 10000 still leaves a positive holding.
    World() {
        RegisterKundeClasses();
        kunde = MakeBusinessObj<TKunde>(nullptr);
        kunde->Person1().CprNr = "0101701234";
        kunde->Person1().Navn = "Anne Hansen";
        kunde->CivilTilstand = 1;
        auto o = kunde->CreateObligation();
        o->Fondskode = "DK0009000001";
        o->Navn = "4% Stat 2020";
        o->RenteSats = 4;
        o->Termin = EncodeDate(1900, 1, 1);
        bond = kunde->AddObligation(std::move(o));
        auto m = bond->CreateBevaegelse();
        // Only a typed view of the object m owns. The fields are filled before m is moved into the
        // bond.
        auto* b = static_cast<TBevagelseObligation*>(m.get());
        b->Dato = EncodeDate(2016, 2, 1);
        b->ValoerDato = EncodeDate(2016, 2, 3);
        b->NomBelob = 20000;
        b->Kurs = 100;
        b->PostType = ptKob;
        bond->AddBevaegelse(std::move(m));
    }
};

// Types a movement into the shown dialog.
void fill(TfKSObl& d, int type, double nominel, const QString& handel, const QString& valoer) {
    // Replaces the accrued-interest calculation with nominal / 1000, so 5000 gives 5, and does so
    // before any field is set, so that a recalculation started by the fields uses the fixed
    // formula.
    d.Model.Handelsrente = [](const TObligation&, double nom, double) { return nom / 1000; };
    // The type is the index in the combo box, where 1 is a sale. The nominal is typed without a
    // sign in both cases.
    d.cbBevType->setCurrentIndex(type);
    d.pbNominel->SetValue(nominel);
    d.pbKurs->SetValue(99);
    // The dates go in as text, not as date values, so a test can also type one that does not
    // exist, such as 31-02-2016.
    d.deHandelsDato->setText(handel);
    d.deValoerDato->setText(valoer);
}

// Stands in for the modal run of each dialog the entry opens: it shows the dialog, lets the test
// work on it, makes sure it is closed and hands back its result. The counter sits behind a shared
// pointer because the lambda is stored as a copyable function, and copies must go on counting
// together. The cast holds only while the dialogs opened are bond movement dialogs.
ScopedDialogRunner runner(std::function<void(TfKSObl&, int round)> work) {
    auto round = std::make_shared<int>(0);
    return ScopedDialogRunner([work, round](QDialog& d) {
        d.show();
        QApplication::processEvents();
        // The first dialog gets round 0, and a dialog reopened by the same entry gets round 1.
        work(static_cast<TfKSObl&>(d), (*round)++);
        QApplication::processEvents();
        // A failed QCOMPARE or QVERIFY returns from the work lambda only, which can leave the
        // dialog open. Cancelling here lets the entry finish in that case too, and serves the
        // tests that stop after a refusal.
        if (d.isVisible())
            static_cast<TfKSObl&>(d).btnCancel->click();
        return d.result();
    });
}

} // namespace

// Each slot is run as a test of its own and builds its own customer. The runner has to be in place
// before the entry is called, since the dialog is worked on inside that call; what reached the
// customer is checked after the entry has returned.
class TestKSOblDlg : public QObject {
    Q_OBJECT
private slots:
    void saleIsFiledWithItsSign() {
        World w;
        auto r = runner([](TfKSObl& d, int) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Obligationer - køb og salg m.v. (indsæt bevægelse)"));
            QCOMPARE(d.cbIsinkode->currentText(), QStringLiteral("DK0009000001"));
            QVERIFY(!d.panelPerson->isEnabled()); // unmarried
            // Index 1 with a positive 10000. The trade date lies after the purchase of 20000, so
            // the holding goes from 20000 to 10000 and the sale passes.
            fill(d, 1, 10000, QStringLiteral("01-03-2016"), QStringLiteral("03-03-2016"));
            d.btnOK->click();
        });
        // A null pointer on the way in asks for a new movement; after an accepted dialog it points
        // to the one that was filed.
        TBevagelseObligation* bev = nullptr;
        QVERIFY(TfKSObl::EditBevaegelse(bev, w.kunde->Obligationer(), *w.bond));
        QVERIFY(bev);
        QCOMPARE(w.bond->CountBevaegelser(2), 2);
        // Typed as 10000 and stored as -10000, since the sign of the nominal follows the type
        // chosen.
        QCOMPARE(bev->NomBelob, -10000.0);
        QCOMPARE(bev->PostType, ptSalg);
        QCOMPARE(bev->ValoerDato, EncodeDate(2016, 3, 3));
    }

    void newEntryFilesAndReopensEmpty() {
        World w;
        QStringList captions;
        // Called once for each dialog the entry opens: round 0 fills and files, round 1 finds the
        // empty form and cancels.
        auto r = runner([&captions](TfKSObl& d, int round) {
            captions << d.windowTitle();
            if (round == 0) {
                fill(d, 0, 5000, QStringLiteral("01-03-2016"), QStringLiteral("03-03-2016"));
                d.bNy->click();
            } else {
                QCOMPARE(d.pbNominel->Value(), 0.0);
                QVERIFY(d.deHandelsDato->IsEmpty());
                d.btnCancel->click();
            }
        });
        TBevagelseObligation* bev = nullptr;
        // True although the last dialog was cancelled, because the first round filed a movement.
        QVERIFY(TfKSObl::EditBevaegelse(bev, w.kunde->Obligationer(), *w.bond));
        QCOMPARE(captions.size(), 2);
        QCOMPARE(captions[1], QStringLiteral("Obligationer - køb og salg m.v. (indsæt bevægelse)"));
        // The purchase from the start plus the one from round 0; the cancelled round adds none.
        QCOMPARE(w.bond->CountBevaegelser(2), 2);
        QVERIFY(bev == nullptr); // the second, empty one was not filed
        QVERIFY(w.ui.shown.empty());
    }

    void failedCloseFilesNothingAndKeepsNoNewEntryFlag() {
        World w;
        auto r = runner([&w](TfKSObl& d, int) {
            // A nominal of 0 is what makes the close fail; both dates are good.
            fill(d, 0, 0, QStringLiteral("01-03-2016"), QStringLiteral("03-03-2016"));
            d.bNy->click();
            QVERIFY(d.isVisible());
            // Both the model and the dialog hold this flag, and a refused close must take both
            // down again, so that the cancel further on ends the entry as a plain cancel.
            QVERIFY(!d.Model.NewEntry);
            QVERIFY(!d.NewEntry);
            QCOMPARE(w.ui.shown.back().text, std::string("Beløb skal angives."));
            d.btnCancel->click();
        });
        TBevagelseObligation* bev = nullptr;
        // False here, unlike after a filed first round: nothing was accepted before the cancel.
        QVERIFY(!TfKSObl::EditBevaegelse(bev, w.kunde->Obligationer(), *w.bond));
        QCOMPARE(w.bond->CountBevaegelser(2), 1);
        QVERIFY(bev == nullptr);
    }

    void singleBadValueDateIsRefusedWithTheFocusOnIt() {
        World w;
        auto r = runner([&w](TfKSObl& d, int) {
            // Qt reports a focus widget only for the active window, so without this the focus
            // check below would find none.
            QApplication::setActiveWindow(&d);
            // February has no 31st, while the trade date is good, so the focus can only be meant
            // for the value date.
            fill(d, 0, 5000, QStringLiteral("01-03-2016"), QStringLiteral("31-02-2016"));
            d.btnOK->click();
            QVERIFY(d.isVisible());
            QCOMPARE(w.ui.shown.back().text, std::string("Datoen er ugyldig"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.deValoerDato));
        });
        TBevagelseObligation* bev = nullptr;
        // The result is not looked at. The dialog is still open when the work ends, the runner
        // cancels it, and the count shows that nothing was filed.
        TfKSObl::EditBevaegelse(bev, w.kunde->Obligationer(), *w.bond);
        QCOMPARE(w.bond->CountBevaegelser(2), 1);
    }

    // A code typed that names none of the customer's bonds: OK refuses it
    // while it is shown, its exit clears it, and nothing is filed; the right
    // code, typed in lower case, is upper-cased, brings its bond's currency
    // and files the movement under it.
    void anUnknownCodeIsRefusedAndTheRightOneFiles() {
        World w;
        // Set before the dialog opens, so that the currency field has something to pick up from
        // the bond once its code is recognised.
        w.bond->Valuta().SetValutaKode("EUR");
        std::vector<std::string> seen;
        auto r = runner([&](TfKSObl& d, int round) {
            QApplication::setActiveWindow(&d);
            // Only the first dialog is worked on. One opened after it would be left as it is and
            // cancelled by the runner.
            if (round > 0)
                return;
            fill(d, 0, 5000, QStringLiteral("01-03-2016"), QStringLiteral("03-03-2016"));
            // The mouse goes to the inner line edit, but the focus is checked on the combo box,
            // because an editable combo box is the focus proxy of its line edit.
            QLineEdit* code = d.cbIsinkode->lineEdit();
            QTest::mouseClick(code, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cbIsinkode));
            // Selecting the old code first makes the typed one replace it instead of being added
            // to it.
            code->selectAll();
            QTest::keyClicks(d.cbIsinkode, QStringLiteral("xx0000000001"));
            QCOMPARE(code->text(), QStringLiteral("XX0000000001"));
            // A real mouse click, unlike click(), can move the focus off the code field, so the
            // exit of the field takes part as well. Exactly one message must come from the two
            // together.
            QTest::mouseClick(d.btnOK, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(w.ui.shown.size(), std::size_t(1));
            seen.push_back(w.ui.shown[0].text);
            QCOMPARE(code->text(), QString());
            // Lets pending events run before the focus is checked to be back on the code.
            QTest::qWait(10);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cbIsinkode));
            QTest::keyClicks(d.cbIsinkode, QStringLiteral("dk0009000001"));
            // Tab leaves the field, and after that the currency and the name of the bond must be
            // filled in.
            QTest::keyClick(d.cbIsinkode, Qt::Key_Tab);
            QCOMPARE(d.pbValuta->text(), QStringLiteral("EUR"));
            QCOMPARE(d.cbIsinnavn->currentText(), QStringLiteral("4% Stat 2020"));
            QVERIFY(d.pbValKurs->isEnabled());
            QTest::mouseClick(d.pbValKurs, Qt::LeftButton);
            d.pbValKurs->selectAll();
            // Typed with a decimal comma, which is stored as 745.5.
            QTest::keyClicks(d.pbValKurs, QStringLiteral("745,5"));
            QTest::mouseClick(d.btnOK, Qt::LeftButton);
            QVERIFY(!d.isVisible());
        });
        TBevagelseObligation* bev = nullptr;
        QVERIFY(TfKSObl::EditBevaegelse(bev, w.kunde->Obligationer(), *w.bond));
        // Guards the read of the first element below: had the work stopped before the message was
        // saved, the list would be empty.
        QCOMPARE(seen.size(), std::size_t(1));
        // Compares the start of the message only, so text after it is free to vary.
        QVERIFY2(seen[0].find("ISIN-koden XX0000000001 findes ikke blandt kundens obligationer") == 0,
                 seen[0].c_str());
        // Still the one message from the unknown code; the second OK raised none.
        QCOMPARE(w.ui.shown.size(), std::size_t(1));
        QVERIFY(bev);
        QCOMPARE(bev->Owner(), static_cast<TBusinessObj*>(w.bond));
        QCOMPARE(w.bond->CountBevaegelser(2), 2);
        QCOMPARE(bev->Valuta().GetValutaKode(), std::string("EUR"));
        QCOMPARE(bev->Valuta().GetValutaKurs(), 745.5);
    }

    // Leaving either date with no date in it for "Annuller" clears it
    // quietly; OK clicked from a bad date reports it once.
    void badDatesAreClearedOnTheWayOutAndReportedOnceOnOk() {
        // Four runs, each date field with cancel and with OK. The customer and the list of
        // messages are made anew in each, so the counts below start afresh.
        for (bool valoer : {false, true}) {
            for (bool ok : {false, true}) {
                World w;
                auto r = runner([&](TfKSObl& d, int) {
                    QApplication::setActiveWindow(&d);
                    fill(d, 0, 5000, QStringLiteral("01-03-2016"), QStringLiteral("03-03-2016"));
                    TDateEd* dato = valoer ? d.deValoerDato : d.deHandelsDato;
                    QTest::mouseClick(dato, Qt::LeftButton);
                    dato->selectAll();
                    // Eight digits without separators, a complete entry for 31 February 2016.
                    QTest::keyClicks(dato, QStringLiteral("31022016"));
                    if (!ok) {
                        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
                        QVERIFY(!d.isVisible());
                        return;
                    }
                    QTest::mouseClick(d.btnOK, Qt::LeftButton);
                    QVERIFY(d.isVisible());
                    QTest::qWait(10);
                    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dato));
                });
                TBevagelseObligation* bev = nullptr;
                TfKSObl::EditBevaegelse(bev, w.kunde->Obligationer(), *w.bond);
                QCOMPARE(w.bond->CountBevaegelser(2), 1);
                // One message with OK shows that leaving the field and the check at the close do
                // not both report the same date.
                QCOMPARE(int(w.ui.shown.size()), ok ? 1 : 0);
                if (ok)
                    QCOMPARE(w.ui.shown[0].text, std::string("Datoen er ugyldig"));
            }
        }
    }

    // An existing movement is edited apart from the customer: refused by its
    // checks or cancelled, the customer keeps its bytes; accepted, it equals
    // the customer with the movement changed in place.
    void aChangedMovementReachesTheCustomerOnlyWhenAccepted() {
        for (const char* how : {"refused", "cancelled", "accepted"}) {
            // A string rather than the bare pointer, so that the comparisons below compare the
            // text.
            const std::string way = how;
            // Made first, so that the dialog's world holds the current user interface.
            World expected;
            // The same two changes the dialog will make, written straight into a second, equal
            // customer. Its bytes are the expected result of the accepted run.
            auto& inPlace = static_cast<TBevagelseObligation&>(*expected.bond->GetBevaegelse(0));
            inPlace.Kurs = 101;
            inPlace.Indeks = 104;
            World w;
            TBevagelseObligation* original = static_cast<TBevagelseObligation*>(w.bond->GetBevaegelse(0));
            // Taken before the dialog opens, as the reference for the two runs that must leave the
            // customer untouched.
            const std::string before = KundeBytes(*w.kunde);
            auto r = runner([&](TfKSObl& d, int) {
                d.Model.Handelsrente = [](const TObligation&, double nom, double) { return nom / 1000; };
                // An existing movement cannot be moved to another bond from here, so the code is
                // closed to editing.
                QVERIFY(!d.panelIsinkode->isEnabled());
                d.pbKurs->SetValue(101);
                d.pbIndex->SetValue(104);
                if (way == "refused") {
                    // A sale as the only movement: the holding goes negative.
                    d.cbBevType->setCurrentIndex(1);
                    d.btnOK->click();
                    QVERIFY(d.isVisible());
                    QVERIFY(!w.ui.shown.empty());
                }
                if (way == "accepted") {
                    d.btnOK->click();
                    QVERIFY(!d.isVisible());
                    return;
                }
                // The answer has to be queued before the click, since a question raised by the
                // cancel must be answered while the click is still running.
                w.ui.Answer(mrNo);
                d.btnCancel->click();
            });
            TBevagelseObligation* bev = original;
            QCOMPARE(TfKSObl::EditBevaegelse(bev, w.kunde->Obligationer(), *w.bond), way == "accepted");
            // The pointer must be the same after an accepted change too: the customer's own
            // movement takes the new values and is not replaced by another object.
            QCOMPARE(bev, original);
            QCOMPARE(w.bond->CountBevaegelser(2), 1);
            QCOMPARE(KundeBytes(*w.kunde), way == "accepted" ? KundeBytes(*expected.kunde) : before);
        }
    }

    void saleInformationWithOneFlagWritesOnePrice() {
        World w;
        // Has its own runner because the shared one casts to the movement dialog, and this entry
        // opens a different class.
        ScopedDialogRunner r([](QDialog& dlg) -> int {
            auto& d = static_cast<TfObYdObl&>(dlg);
            d.show();
            QApplication::setActiveWindow(&d);
            QApplication::processEvents();
            // The check macros contain a plain return, which does not fit a lambda that returns
            // int. Inside a void lambda called on the spot they compile, and after a failure the
            // dialog is still filled and closed.
            [&d] {
                QCOMPARE(d.windowTitle(), QStringLiteral("Obligationer - yderligere oplysninger ved salg"));
                QVERIFY(!d.pbDato311297->isEnabled());
                QVERIFY(d.pbDato160692->isEnabled());
                QVERIFY(!d.pbDato311290->isEnabled());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.pbDato160692));
            }();
            // All three edits get the same price, the disabled ones too, so it is the flag alone
            // that decides which member of the bond is written.
            for (TPBNumEdit* e : {d.pbDato311297, d.pbDato160692, d.pbDato311290})
                e->SetValue(101.5);
            d.btnOK->click();
            return d.result();
        });
        TSalgsOplysningFlag flag;
        flag.Kurs1992 = true;
        VisObligationSalgsOplysninger(nullptr, *w.bond, flag);
        QCOMPARE(w.bond->Kurs160692, 101.5);
        QCOMPARE(w.bond->Kurs311297, 0.0);
        QCOMPARE(w.bond->Kurs311290, 0.0);
    }

    // Each of the three prices, with a value of its own, shows in its own edit, and a price typed into each
    // edit goes back into its own member of the bond when accepted.
    void eachSalePriceShowsInItsOwnEditAndGoesBack() {
        World w;
        w.bond->Kurs311297 = 97.25;
        w.bond->Kurs160692 = 92.5;
        w.bond->Kurs311290 = 90.75;
        ScopedDialogRunner r([](QDialog& dlg) -> int {
            auto& d = static_cast<TfObYdObl&>(dlg);
            d.show();
            QApplication::processEvents();
            [&d] {
                QCOMPARE(d.pbDato311297->Value(), 97.25);
                QCOMPARE(d.pbDato160692->Value(), 92.5);
                QCOMPARE(d.pbDato311290->Value(), 90.75);
            }();
            // Different from the loaded prices and from each other, so a price left unwritten or
            // written to the wrong member would show.
            d.pbDato311297->SetValue(101.5);
            d.pbDato160692->SetValue(102.5);
            d.pbDato311290->SetValue(103.5);
            d.btnOK->click();
            return d.result();
        });
        TSalgsOplysningFlag flag;
        // All three flags are needed, since a price without its flag is not written back.
        flag.Kurs1997 = flag.Kurs1992 = flag.Kurs1990 = true;
        VisObligationSalgsOplysninger(nullptr, *w.bond, flag);
        QCOMPARE(w.bond->Kurs311297, 101.5);
        QCOMPARE(w.bond->Kurs160692, 102.5);
        QCOMPARE(w.bond->Kurs311290, 103.5);
    }
};

// Makes the QApplication the widgets need and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestKSOblDlg)
#include "test_ks_obl_dlg.moc"
