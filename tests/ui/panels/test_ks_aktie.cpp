// The share movement dialog offscreen, run through its entry with a scripted runner.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/ks_aktie.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "share_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <vector>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Each showing of the dialog runs the next step; the runner answers the result.
struct Steps {
    // More steps may be added between two runs of an entry: next keeps its place, so a step pushed
    // after the first run is the one the following showing takes.
    std::vector<std::function<void(TfKSAktie&)>> steps;
    // One title for each showing, also for a showing that has no step left.
    std::vector<QString> captions;
    std::size_t next = 0;
    // The lambda holds this, so a Steps object must stay where it was made. The runner is declared
    // last, which makes it the first member destroyed: it is gone before the vectors it uses.
    ScopedDialogRunner scope{[this](QDialog& d) {
        auto& dlg = dynamic_cast<TfKSAktie&>(d);
        dlg.show();
        // Focus and typed keys depend on an active window, and several steps compare
        // QApplication::focusWidget(). The outcome of the wait is dropped, so a window that does
        // not become active delays the step but does not stop it.
        dlg.activateWindow();
        (void)QTest::qWaitForWindowActive(&dlg);
        captions.push_back(dlg.windowTitle());
        // next is raised before the step's body runs, so a showing started from inside a step
        // would take the following step and not repeat the same one.
        if (next < steps.size())
            steps[next++](dlg);
        // A failed QVERIFY returns early from the step and leaves the dialog up; closing it here
        // lets the entry finish. A dialog the step has already ended is left alone and keeps its
        // result.
        if (dlg.isVisible())
            dlg.close();
        return dlg.result();
    }};
};

// The old text is selected first, so the keys replace it and do not add to it. Taking the focus
// also makes the previously edited field go through its leaving, while the field typed last stays
// in the middle of its edit until something else takes the focus.
void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Dates are typed as day, month and year without separators: "05012015" is 5 January 2015. The
// time is fixed at 10:00, so two purchases in one test need different days. The price comes last
// and still has the focus on return.
void fillPurchase(TfKSAktie& d, const QString& date, const QString& antal) {
    type(d.dePDato, date);
    type(d.pbTime, "10:00");
    type(d.pbAntal, antal);
    type(d.pbKurs, "150");
}

// A customer holding Alfa: 100 bought on 5 January 2015 at 10:00 (the customer, the share, the purchase).
struct AlfaKoebt {
    // The order of the members matters: each is built from the one before it, and the tests unpack
    // them by position. The customer is the owner, so the two plain pointers are good only as long
    // as it lives.
    std::unique_ptr<TKunde> kunde = NyKunde();
    TAktie* aktie = NyAktie(*kunde, "DK0000000001", "Alfa");
    TBevagelseAktie* koeb = Bev(*aktie, D(2015, 1, 5, 10, 0), 100);
};

// A customer holding Alfa: 100 bought on 5 January of the year given (at 10:00), 50 of them sold on 1 March
// 2015.
std::unique_ptr<TKunde> alfaKoebtOgHalvtSolgt(int koebAar) {
    // The purchase is the movement at index 0 and the sale the one at index 1, which is where the
    // callers fetch it. A sale is a negative number of shares: 100 and -50 leave a holding of 50.
    auto k = NyKunde();
    TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
    Bev(*a, D(koebAar, 1, 5, 10, 0), 100);
    Bev(*a, D(2015, 3, 1), -50);
    return k;
}

} // namespace

// The slots go through the dialog's static functions, as a caller would. A QVERIFY that fails
// inside a step leaves only that step: the slot is marked as failed but goes on with its own
// checks, so later failures may just follow from the first.
class KSAktieTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void newPurchaseByEnterAndByClickGiveTheSame() {
        for (bool enter : {true, false}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            Steps s;
            s.steps.push_back([enter](TfKSAktie& d) {
                QVERIFY(d.bNy->isEnabled());
                fillPurchase(d, "05012015", "10");
                // Return arrives while the price field still has the focus, so the dialog must
                // take over a price that is not yet left. A click on OK moves the focus first.
                // Both ways must give the same movement.
                if (enter)
                    QTest::keyClick(d.pbKurs, Qt::Key_Return); // the price is still being edited
                else
                    QTest::mouseClick(d.btnOK, Qt::LeftButton);
            });
            // A null movement asks the entry for a new one; on success the pointer is set to the
            // movement that was filed.
            TBevagelseAktie* m = nullptr;
            QVERIFY(TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
            QVERIFY(m);
            QCOMPARE(a->CountBevaegelser(2), 1);
            QCOMPARE(m->Antal, 10.0);
            QCOMPARE(m->Kurs, 150.0);
            // The nominal amount is not typed: 10 shares give 1000, that is 100 a share, and the
            // price of 150 has no part in it.
            QCOMPARE(m->NomBelob, 1000.0);
            QCOMPARE(m->Dato, D(2015, 1, 5, 10, 0));
            QCOMPARE(s.captions.at(0), QString("Aktier - køb og salg m.v. (indsæt bevægelse)"));
        }
    }

    void newEntryLoopFilesTwo() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Steps s;
        s.steps.push_back([](TfKSAktie& d) {
            fillPurchase(d, "05012015", "10");
            // bNy files this movement and has the entry show the dialog once more, which runs the
            // second step.
            d.bNy->click();
        });
        s.steps.push_back([](TfKSAktie& d) {
            QCOMPARE(d.pbAntal->Value(), 0.0); // a fresh movement
            // The next day, because fillPurchase types the same time again and a second movement
            // at the same moment is refused.
            fillPurchase(d, "06012015", "5");
            d.btnOK->click();
        });
        TBevagelseAktie* m = nullptr;
        QVERIFY(TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
        QCOMPARE(a->CountBevaegelser(2), 2);
        QCOMPARE(s.captions.size(), std::size_t(2));
        QCOMPARE(s.captions.at(1), QString("Aktier - køb og salg m.v. (indsæt bevægelse)"));
        // After a series of new entries the pointer stands at the last one filed, the 5 shares and
        // not the 10.
        QCOMPARE(m->Antal, 5.0);
    }

    void cancelOnANewMovementFilesNothingAndAsksNothing() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Steps s;
        s.steps.push_back([](TfKSAktie& d) {
            fillPurchase(d, "05012015", "10");
            d.btnCancel->click();
        });
        TBevagelseAktie* m = nullptr;
        QVERIFY(!TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
        QCOMPARE(a->CountBevaegelser(2), 0);
        // Typed fields are dropped without a question here, unlike the cancelled edits of existing
        // movements, for which the tests lay an answer ready.
        QVERIFY(ui.shown.empty());
    }

    // A changed movement refused by its checks, or cancelled, leaves the customer as it was,
    // byte for byte.
    void aRefusedOrCancelledChangeLeavesTheCustomerAsItWas() {
        for (const bool refused : {true, false}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            AlfaKoebt alfa;
            auto& [k, a, m] = alfa;
            // Taken before the dialog opens. Comparing the whole customer as bytes also catches a
            // change in a member that no single check would have named.
            const std::string before = KundeBytes(*k);
            Steps s;
            s.steps.push_back([&](TfKSAktie& d) {
                type(d.pbAntal, "40");
                type(d.pbKurs, "175");
                if (refused) {
                    type(d.dePDato, "05012099");
                    d.btnOK->click();
                    QVERIFY(d.isVisible());
                }
                // Laid ready before the click, since a question about the changed fields comes up
                // inside it. After No the entry answers false.
                ui.Answer(mrNo);
                d.btnCancel->click();
            });
            QVERIFY(!TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
            QCOMPARE(KundeBytes(*k), before);
            if (refused)
                QVERIFY(!ui.shown.empty());
        }
    }

    // An accepted change reaches the customer as the movement changed in
    // place, sorted and carried on like any filed movement.
    void anAcceptedChangeEqualsTheMovementChangedInPlace() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // Called twice to get two equal customers: one is changed by hand as the expected result,
        // the other through the dialog.
        const auto kunde = [] { return alfaKoebtOgHalvtSolgt(2015); };
        auto expected = kunde();
        {
            TAktie& a = *expected->FindAktie("DK0000000001");
            auto& m = static_cast<TBevagelseAktie&>(*a.GetBevaegelse(1));
            // The dialog takes the number without a sign, and a sale stores it as negative: typing
            // 60 gives -60, and at 100 a share the nominal amount becomes -6000.
            m.Antal = m.AntalKorr = -60;
            m.NomBelob = m.NomBelobB = -6000;
            m.Kurs = m.KursB = 175;
            m.DatoB = D(2015, 3, 1);
            // Filing does more than set the fields. These three calls and settings are part of the
            // expected customer, so an edit that stored only the typed values is held against
            // them.
            a.SortBevaegelser();
            a.PropagateStykStr();
            a.BeregnAarlige = true;
        }
        auto k = kunde();
        TAktie* a = k->FindAktie("DK0000000001");
        TBevagelseAktie* m = static_cast<TBevagelseAktie*>(a->GetBevaegelse(1));
        Steps s;
        s.steps.push_back([](TfKSAktie& d) {
            type(d.pbAntal, "60");
            type(d.pbKurs, "175");
            d.btnOK->click();
        });
        // The entry takes the pointer by reference and may set it, so a copy is passed. That it
        // still equals m afterwards shows that the movement was changed in place and not replaced
        // by a new object.
        TBevagelseAktie* filed = m;
        QVERIFY(TfKSAktie::EditBevaegelse(nullptr, filed, k->Aktier(), *a));
        QCOMPARE(filed, m);
        QCOMPARE(KundeBytes(*k), KundeBytes(*expected));
        QVERIFY(ui.shown.empty());
    }

    // The sale information asked while an existing sale is edited reaches
    // the customer's share when it is accepted, whatever the edit of the sale
    // comes to; an accepted edit of the sale then applies as well.
    void saleInformationFromAnEditedSaleIsKeptWhateverTheSaleComesTo() {
        for (const bool saleAccepted : {true, false}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            const auto kunde = [] { return alfaKoebtOgHalvtSolgt(1990); };
            auto expected = kunde();
            {
                TAktie& a = *expected->FindAktie("DK0000000001");
                // Set outside the condition: this price is expected on the share both when the
                // sale is accepted and when it is cancelled.
                a.Kurs190593 = 75;
                if (saleAccepted) {
                    auto& m = static_cast<TBevagelseAktie&>(*a.GetBevaegelse(1));
                    m.Kurs = m.KursB = 175;
                    // Only the price is typed in this case, so the nominal amount is the sale's
                    // own and is merely carried over to the second member.
                    m.NomBelobB = m.NomBelob;
                    m.DatoB = D(2015, 3, 1);
                    a.SortBevaegelser();
                    a.PropagateStykStr();
                    a.BeregnAarlige = true;
                }
            }
            auto k = kunde();
            TAktie* a = k->FindAktie("DK0000000001");
            TBevagelseAktie* sale = static_cast<TBevagelseAktie*>(a->GetBevaegelse(1));
            // Steps cannot serve here, as it casts each dialog to TfKSAktie. The pointer cast
            // gives null for another kind of dialog, so the sale information is picked out first;
            // the reference cast below would throw on it.
            ScopedDialogRunner runner([&](QDialog& d) -> int {
                if (auto* info = dynamic_cast<TfAkYdObl*>(&d)) {
                    info->show();
                    info->pbDato190593->SetValue(75);
                    info->btnOK->click();
                    return info->result();
                }
                auto& dlg = dynamic_cast<TfKSAktie&>(d);
                dlg.show();
                type(dlg.pbKurs, "175");
                // This brings up the sale information while the sale is still being edited: the
                // runner is entered again and returns from the inner dialog before the next line
                // runs.
                dlg.bNomBelob->click();
                if (saleAccepted) {
                    dlg.btnOK->click();
                } else {
                    ui.Answer(mrNo);
                    dlg.btnCancel->click();
                }
                return dlg.result();
            });
            TBevagelseAktie* m = sale;
            QCOMPARE(TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a), saleAccepted);
            QCOMPARE(KundeBytes(*k), KundeBytes(*expected));
        }
    }

    // A change refused for its date may go back to the movement's own date:
    // the checks see the movement as the refused change left it, so the old
    // moment is free, as it is for the customer.
    void aRefusedDateMayReturnToTheMovementsOwnDate() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        AlfaKoebt alfa;
        auto& [k, a, koeb] = alfa;
        TBevagelseAktie* sale = Bev(*a, D(2015, 3, 1), -50);
        Steps s;
        s.steps.push_back([&](TfKSAktie& d) {
            // Moved to 1 January, the sale of 50 would come before the purchase of 5 January, and
            // the holding would stand at 0 - 50 = -50 in between.
            type(d.dePDato, "01012015"); // before the purchase: the holding goes negative
            d.btnOK->click();
            QVERIFY(d.isVisible());
            QVERIFY(
                QString::fromStdString(ui.shown.back().text).startsWith("Denne bevægelse er ikke tilladt"));
            // A refused OK must not have touched the filed movement, although the dialog still
            // shows the new date.
            QCOMPARE(sale->Dato, D(2015, 3, 1));
            type(d.dePDato, "01032015");
            // A real change along with the old date, so the second OK has something to store: 100
            // - 60 leaves 40, which is allowed.
            type(d.pbAntal, "60");
            d.btnOK->click();
        });
        TBevagelseAktie* m = sale;
        QVERIFY(TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
        // The one message is the refusal from the first OK; the second OK passes without any.
        QCOMPARE(int(ui.shown.size()), 1);
        QCOMPARE(sale->Dato, D(2015, 3, 1));
        QCOMPARE(sale->Antal, -60.0);
        QCOMPARE(a->CountBevaegelser(2), 2);
    }

    // OK clicked, or its mnemonic pressed, while the date field holds no
    // date: leaving the field reports it, and OK does not report it again.
    void aBadDateIsReportedOnceWhenOkTakesTheFocus() {
        for (bool mnemonic : {false, true}) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            Steps s;
            s.steps.push_back([&](TfKSAktie& d) {
                fillPurchase(d, "01012015", "10");
                // 31 February does not exist. The field keeps the focus after the typing, so the
                // report comes only when OK takes the focus from it.
                type(d.dePDato, "31022016");
                if (mnemonic) {
                    // Alt+O reaches the button through the keyboard, a different way out of the
                    // field than the mouse click, with the same single report expected.
                    QTest::keyClick(d.dePDato, Qt::Key_O, Qt::AltModifier);
                    QTest::qWait(300); // the button's delayed click
                } else {
                    QTest::mouseClick(d.btnOK, Qt::LeftButton);
                }
                QVERIFY(d.isVisible());
                // Runs the event loop briefly, so that a return of the focus put off to a queued
                // event has happened before it is checked.
                QTest::qWait(10);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.dePDato));
                d.btnCancel->click();
            });
            TBevagelseAktie* m = nullptr;
            QVERIFY(!TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
            // Counted after the cancel as well, so neither a second report nor a question at the
            // cancel may have been added.
            QCOMPARE(int(ui.shown.size()), 1);
            QCOMPARE(ui.shown[0].text, std::string("Datoen er ugyldig"));
        }
    }

    void aRefusedNewEntryIsNotFiledLater() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Steps s;
        s.steps.push_back([&](TfKSAktie& d) {
            fillPurchase(d, "05012015", "0"); // no number: the validation refuses it
            d.bNy->click();
            QVERIFY(d.isVisible());
            // The refusal has to take back the wish for a further entry. If the flag stayed set,
            // the closing below could still be taken for the end of an accepted movement.
            QVERIFY(!d.NewEntry);
            ui.Answer(mrNo);
            d.close();
        });
        TBevagelseAktie* m = nullptr;
        QVERIFY(!TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
        QCOMPARE(a->CountBevaegelser(2), 0);
    }

    void sameMomentRefusedAndEditingInPlaceAllowed() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        AlfaKoebt alfa;
        auto& [k, a, first] = alfa;
        Steps s;
        s.steps.push_back([&](TfKSAktie& d) {
            // The same moment as the purchase Alfa already has, 5 January 2015 at 10:00.
            fillPurchase(d, "05012015", "10");
            d.btnOK->click();
            QVERIFY(d.isVisible());
            QVERIFY(QString::fromStdString(ui.shown.back().text)
                        .startsWith("Den aktuelle bevægelse har samme dato"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.pbTime));
            d.btnCancel->click();
        });
        TBevagelseAktie* m = nullptr;
        QVERIFY(!TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
        // Editing the existing one without moving it.
        s.steps.push_back([](TfKSAktie& d) {
            // An existing movement cannot be turned into another kind, nor can a series of new
            // entries start from it, so both controls are off.
            QVERIFY(!d.panelIsinkode->isEnabled());
            QVERIFY(!d.bNy->isEnabled());
            // Date and time stay as they are, so the check for an equal moment must leave the
            // edited movement itself out of account.
            type(d.pbKurs, "200");
            d.btnOK->click();
        });
        m = first;
        QVERIFY(TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a));
        QCOMPARE(first->Kurs, 200.0);
        QCOMPARE(s.captions.back(), QString("Aktier - køb og salg m.v. (rediger bevægelse)"));
        QCOMPARE(a->CountBevaegelser(2), 1);
    }

    // The voucher, unit size, price and costs of a purchase, each with a value of its own, show in their own
    // fields and go back into their own members.
    void eachPlainFieldShowsInItsOwnControlAndGoesBack() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        AlfaKoebt alfa;
        auto& [k, a, m] = alfa;
        // Four different values, set directly on the movement before the dialog opens: two
        // controls or members that were swapped would show up as a wrong value.
        m->BilagNr = "B17";
        m->StykStr = 250;
        m->Kurs = 123.5;
        m->TransOmk = 45.25;
        // A second movement that is not added to the share. It only receives what the form writes
        // back, so the way back is tested apart from the movement shown.
        auto back = a->CreateBevaegelse();
        auto& b = static_cast<TBevagelseAktie&>(*back);
        Steps s;
        s.steps.push_back([&](TfKSAktie& d) {
            QCOMPARE(d.pbBilagsnr->text(), QString("B17"));
            QCOMPARE(d.exStykStr->Value(), 250.0);
            QCOMPARE(d.pbKurs->Value(), 123.5);
            QCOMPARE(d.pbOmkostninger->Value(), 45.25);
            // Called directly, without OK, so the values reach b although the dialog is then
            // cancelled and the entry answers false.
            d.FormToObj(&b);
            d.btnCancel->click();
        });
        TBevagelseAktie* edited = m;
        QVERIFY(!TfKSAktie::EditBevaegelse(nullptr, edited, k->Aktier(), *a));
        // Shows that the step really ran; without it the comparisons below would be about a
        // movement nobody had filled in.
        QCOMPARE(s.next, std::size_t(1));
        QCOMPARE(b.BilagNr, std::string("B17"));
        QCOMPARE(b.StykStr, 250.0);
        QCOMPARE(b.Kurs, 123.5);
        QCOMPARE(b.TransOmk, 45.25);
    }

    void splitClearsTheAmountsAndDkkRateIsFixed() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        AlfaKoebt alfa;
        auto& [k, a, koeb] = alfa;
        Steps s;
        s.steps.push_back([](TfKSAktie& d) {
            QVERIFY(!d.pbValKurs->isEnabled());
            fillPurchase(d, "05022015", "10");
            d.cbBevType->setCurrentText("Aktiesplit");
            // Setting the text from code does not emit activated, which Qt keeps for a choice by
            // the user, so it is emitted by hand. The 2 must be the index of "Aktiesplit" in the
            // box.
            emit d.cbBevType->activated(2);
            QCOMPARE(d.cbAktietype->currentText(), QString("Fondsaktie, tildelt"));
            QVERIFY(!d.panelAktietype->isEnabled());
            // The 10 typed above is gone after the change of type; the empty field is then stored
            // as 0 shares.
            QVERIFY(d.pbAntal->text().isEmpty());
            d.btnOK->click();
        });
        TBevagelseAktie* m = nullptr;
        TfKSAktie::EditBevaegelse(nullptr, m, k->Aktier(), *a);
        QVERIFY(m);
        QCOMPARE(m->Antal, 0.0);
        QCOMPARE(m->NomBelob, 0.0);
        QCOMPARE(m->PostType, ptAktiesplit);
    }

    void notice() {
        int shown = 0;
        ScopedDialogRunner runner([&](QDialog& d) {
            ++shown;
            // The controls are found by object name. findChild gives null for an unknown name, so
            // renaming them in the dialog breaks this test.
            d.findChild<QCheckBox*>("DontTell")->click();
            d.findChild<QPushButton*>("OK")->click();
            return d.result();
        });
        TfKSAktie::ShowAktietypeNotice(false);
        // The first call shows the notice and ticks the box, so this one shows nothing and the
        // count stays at 1. That needs the tick to be unset when the slot begins.
        TfKSAktie::ShowAktietypeNotice(false);
        QCOMPARE(shown, 1);
        TfKSAktie::ShowAktietypeNotice(true); // "Hjælp til aktietyper" shows it again
        QCOMPARE(shown, 2);
    }
};

QTEST_MAIN(KSAktieTest)
#include "test_ks_aktie.moc"
