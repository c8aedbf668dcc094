// The listing-change and sale-information dialogs offscreen.
#include "../../foundation_qt/qt_test_env.h"
#include "bond_fixture.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/ob_yd_obl_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QtTest>
#include <algorithm>

using namespace kursvang;
using namespace kursvang::test;

// Drives the dialogs without a user. A test builds a customer, installs a scripted user interface
// for message boxes and a runner whose function plays the user, and then calls the function that
// opens the dialog. The runner's function works while that call is under way, so it has to be
// installed first, and what it reads from the dialog is copied to locals to be checked once the
// call has returned.
class AkDialogsTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    // The listing change's stored date and price show in their own edits, and what is typed goes back into
    // their own members: an emptied date as 0, a typed one as itself.
    void listingChangeShowsAndReadsItsDateAndPrice() {
        // The stored values are the same in both rounds; only what is typed differs. The two
        // prices differ from the stored 88.5, so a price that was never read back would show.
        const struct {
            double datoIndtastet; // 0: the date is emptied
            double kursIndtastet;
        } cases[] = {{0, 123.5}, {D(2015, 6, 30), 77.25}};
        for (const auto& c : cases) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            a->OvergangDato = D(2014, 3, 1);
            a->OvergangKurs = 88.5;
            QString shownDate;
            double shownKurs = 0;
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfAkNoter&>(d);
                dlg.show();
                shownDate = dlg.deDato->text();
                shownKurs = dlg.pbKurs->Value();
                // 0 cannot be typed as a date, so the first case empties the edit and expects
                // OvergangDato to come back as 0.
                if (c.datoIndtastet > 0)
                    dlg.deDato->SetDate(c.datoIndtastet);
                else
                    dlg.deDato->clear();
                dlg.pbKurs->SetValue(c.kursIndtastet);
                dlg.btnOK->click();
                return dlg.result();
            });
            QCOMPARE(RunAkNoter(nullptr, *a, "DK0000000001", "Alfa"), int(mrOk));
            // D(2014, 3, 1) is shown day first, with leading zeros.
            QCOMPARE(shownDate, QString("01-03-2014"));
            QCOMPARE(shownKurs, 88.5);
            QCOMPARE(a->OvergangDato, c.datoIndtastet);
            QCOMPARE(a->OvergangKurs, c.kursIndtastet);
        }
    }

    void salePriceOnlyForHoldingsFrom1993() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // The holding is the same in both rounds. Only the date handed to the dialog moves, by one
        // day: 19 May 1993 opens the price for entry, 20 May 1993 locks it.
        for (bool before : {true, false}) {
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa med et meget langt navn der ikke kan være der");
            Bev(*a, D(1990, 1, 5), 100);
            a->Kurs190593 = 50;
            bool enabled = false;
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfAkYdObl&>(d);
                dlg.show();
                enabled = dlg.pbDato190593->isEnabled();
                // The value is set in code even when the edit is disabled, so the second round
                // also proves that a locked price is not written back: the share keeps 50 and does
                // not get 75.
                dlg.pbDato190593->SetValue(75);
                dlg.btnOK->click();
                return dlg.result();
            });
            RunAkYdObl(nullptr, *a, before ? D(1993, 5, 19) : D(1993, 5, 20), false);
            QCOMPARE(enabled, before);
            QCOMPARE(a->Kurs190593, before ? 75.0 : 50.0);
        }
        // Measured with the application's own font, so the check does not depend on which fonts
        // the machine has. The width of the shortened text includes the dots.
        const QFontMetrics fm(QApplication::font());
        const QString cut = ShortenTextToWidth(QString(60, 'x'), fm, 120);
        QVERIFY(cut.endsWith("..."));
        QVERIFY(fm.horizontalAdvance(cut) <= 120);
    }

    // The sale information is worked out on a copy: accepted, the customer
    // gets the prices (and the code as the check trimmed it) as if typed into
    // its own security; cancelled, or refused by the security's check and
    // then left, the customer stays as it was, byte for byte.
    void saleInformationReachesTheCustomerOnlyWhenAccepted() {
        // The three ways run for a share and for a bond, six rounds in all, each with a fresh
        // customer and a fresh script.
        enum class Way { Accepted, Cancelled, RefusedThenLeft };
        for (const bool bond : {false, true}) {
            for (const Way way : {Way::Accepted, Way::Cancelled, Way::RefusedThenLeft}) {
                ScriptedUserInterface ui;
                ScopedUserInterface scoped(ui);
                const bool refused = way == Way::RefusedThenLeft;
                // A sale of more than was bought makes the security's check refuse it.
                const auto kunde = [&] {
                    auto k = NyKunde();
                    if (bond) {
                        // The space after the code is deliberate: the check trims it, which makes
                        // the trimming visible in the customer's bytes.
                        TObligation* o = NyObligation(*k, "DK0009000001 ", "Beta");
                        OblBev(*o, D(1990, 1, 5), 10000);
                        // 10000 bought less 20000 sold leaves -10000, which the check refuses;
                        // less 5000 leaves 5000, which it accepts. The share below does the same
                        // with 100 - 200 and 100 - 50.
                        OblBev(*o, D(1999, 1, 5), refused ? -20000 : -5000);
                    } else {
                        TAktie* a = NyAktie(*k, "DK0000000001 ", "Alfa");
                        Bev(*a, D(1990, 1, 5), 100);
                        Bev(*a, D(1999, 1, 5), refused ? -200 : -50);
                    }
                    return k;
                };
                // Both customers come from the same function and start with equal bytes. Only the
                // accepted way edits the expected one, so for the other two the comparison at the
                // end demands an untouched customer.
                auto k = kunde();
                auto expected = kunde();
                if (way == Way::Accepted) {
                    if (bond) {
                        TObligation& o = *expected->GetObligation(0);
                        o.Fondskode = "DK0009000001";
                        o.Kurs311297 = 101.5;
                    } else {
                        TAktie& a = *expected->GetAktie(0);
                        a.Fondskode = "DK0000000001";
                        a.Kurs190593 = 75;
                    }
                }
                const std::string before = KundeBytes(*k);
                ScopedDialogRunner runner([&](QDialog& d) {
                    auto& dlg = dynamic_cast<TfFrrDlg&>(d);
                    dlg.show();
                    // The casts are unchecked: they hold because the same flag decides further
                    // down which dialog is opened. Change both places together.
                    TPBNumEdit* price = bond ? static_cast<TfObYdObl&>(dlg).pbDato311297
                                             : static_cast<TfAkYdObl&>(dlg).pbDato190593;
                    price->SetValue(bond ? 101.5 : 75);
                    if (way == Way::Accepted) {
                        dlg.btnOK->click();
                    } else {
                        if (refused) {
                            dlg.btnOK->click();
                            // Refused, the typed price stands in the copy only.
                            [&] {
                                QVERIFY(dlg.isVisible());
                                QCOMPARE(KundeBytes(*k), before);
                            }();
                        }
                        // The answer has to be in place before the click, since a question raised
                        // by it is answered while the click is still being handled.
                        ui.Answer(mrNo);
                        dlg.btnCancel->click();
                    }
                    return dlg.result();
                });
                if (bond) {
                    TSalgsOplysningFlag flag;
                    flag.Kurs1997 = true;
                    // This call's result is not checked; for a bond the comparison of bytes below
                    // has to show whether the price arrived.
                    VisObligationSalgsOplysninger(nullptr, *k->GetObligation(0), flag);
                } else {
                    QCOMPARE(RunAkYdObl(nullptr, *k->GetAktie(0), D(1993, 5, 19), false),
                             int(way == Way::Accepted ? mrOk : mrCancel));
                }
                QCOMPARE(KundeBytes(*k), KundeBytes(*expected));
                // Only boxes with this word in their text are counted, so another question shown
                // on the way out does not disturb the number.
                const int refusals =
                    static_cast<int>(std::count_if(ui.shown.begin(), ui.shown.end(), [](const auto& box) {
                        return box.text.find("negativt") != std::string::npos;
                    }));
                QCOMPARE(refusals, refused ? 1 : 0);
            }
        }
    }
};

QTEST_MAIN(AkDialogsTest)
#include "test_ak_dialogs.moc"
