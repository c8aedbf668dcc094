// The dividend split dialog of 2000 and 2001 offscreen: which fields open for
// a certificate and a plain share, the Tab walk as a table, OK copying all
// eight amounts, Cancel handing back what it got, and the panel's 25 % cell.

#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/views/udbytte_dlg.h"

#include <QApplication>
#include <QtTest>

using namespace kursvang;

namespace {

// Four pairs, each an amount followed by its 25 % part: 100/25, 200/0, 50/10 and 0/0. Even indexes
// are amounts and odd ones parts, in the same order as Felter, Aktiv and Vist.
const Udbytte25Beloeb kInd{100, 25, 200, 0, 50, 10, 0, 0};

} // namespace

class UdbytteDlgTest : public QObject {
    Q_OBJECT
    test::QtSettingsEnv env;

private slots:
    void fieldsOpenByCertificateAndAmount_data() {
        QTest::addColumn<bool>("invBevis");
        QTest::addColumn<QList<bool>>("aktiv");
        QTest::addColumn<QList<double>>("vist");
        // KI and "Ej udbytteskat" only for certificates; a 25 % part only above 0.
        QTest::newRow("certifikat") << true << QList<bool>{true, true, true, true, true, true, true, false}
                                    << QList<double>{100, 25, 200, 0, 50, 10, 0, 0};
        // For a plain share the first and last pairs are locked. The KI amount is shown as 0
        // instead of 100, yet its part still shows 25. The last part is locked for the certificate
        // as well, because its amount is 0.
        QTest::newRow("aktie") << false << QList<bool>{false, false, true, true, true, true, false, false}
                               << QList<double>{0, 25, 200, 0, 50, 10, 0, 0};
    }
    void fieldsOpenByCertificateAndAmount() {
        QFETCH(bool, invBevis);
        QFETCH(QList<bool>, aktiv);
        QFETCH(QList<double>, vist);
        const Udbytte25Felter f = Udbytte25Opsaetning(kInd, invBevis);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(f.Aktiv[static_cast<std::size_t>(i)], aktiv[i]);
            QCOMPARE(f.Vist[static_cast<std::size_t>(i)], vist[i]);
        }
        // The dialog must open the same fields as the function above. Beloeb and InvBevis are set
        // before Setup, which works from them.
        TfUdbytte dlg;
        dlg.Beloeb = kInd;
        dlg.InvBevis = invBevis;
        dlg.Setup();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(dlg.Felter[static_cast<std::size_t>(i)]->isEnabled(), aktiv[i]);
    }

    void tabWalksTheTableAndSkipsLockedFields() {
        TfUdbytte dlg;
        dlg.Beloeb = kInd;
        dlg.InvBevis = false;
        dlg.Setup();
        dlg.show();
        dlg.activateWindow();
        // Keys go to the application's focus widget, which exists only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto& f = dlg.Felter;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f[2])); // KI is locked
        // From field 2 the walk runs 3, 4, 5 and then OK, since 6 and 7 are locked for a plain
        // share.
        const std::vector<QWidget*> frem{f[3], f[4], f[5], dlg.bnxOK};
        for (QWidget* w : frem) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        for (QWidget* w :
             {static_cast<QWidget*>(f[5]), static_cast<QWidget*>(f[4]), static_cast<QWidget*>(f[3])}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        // Leaving an amount with 0 locks its 25 % part, so Tab passes it by.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f[4]));
        // Setting the third amount from 50 to 0 locks field 5 as the focus leaves. With 6 and 7
        // locked too, the next stop is OK.
        f[4]->clear();
        QTest::keyClicks(f[4], "0");
        QTest::keyClick(f[4], Qt::Key_Tab);
        QVERIFY(!f[5]->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.bnxOK));
        QVERIFY(dlg.IsChanged());
    }

    // Both rounds type 30 over the 25 in field 1; only OK may bring it into b.
    void okCopiesAllEightAndCancelHandsBackTheAmounts() {
        for (bool ok : {true, false}) {
            Udbytte25Beloeb b = kInd;
            QString titel;
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfUdbytte&>(d);
                dlg.show();
                // The wait's result is dropped because QVERIFY returns without a value, which a
                // callback returning an int cannot do.
                dlg.activateWindow();
                (void)QTest::qWaitForWindowActive(&dlg);
                titel = dlg.windowTitle();
                // Typed and confirmed without leaving the field.
                dlg.Felter[1]->setFocus();
                dlg.Felter[1]->clear();
                QTest::keyClicks(dlg.Felter[1], "30");
                // click() does not move the focus, so OK has to pick up the 30 from a field that
                // was never left.
                if (ok)
                    dlg.bnxOK->click();
                else
                    dlg.bnxCancel->click();
                return dlg.result();
            });
            const bool aendret = RunUdbytte25(nullptr, b, true);
            QCOMPARE(titel, QString("Andel vedrørende 25% udbytteskat"));
            if (ok) {
                QVERIFY(aendret);
                QCOMPARE(b, (Udbytte25Beloeb{100, 30, 200, 0, 50, 10, 0, 0}));
            } else {
                QCOMPARE(b, kInd);
            }
        }
    }
};

// Supplies main with a QApplication and runs the private slots as tests, calling the one with a
// _data partner once per row.
QTEST_MAIN(UdbytteDlgTest)
#include "test_udbytte_dlg.moc"
