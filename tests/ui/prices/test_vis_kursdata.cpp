// The price viewer's window on a generated price database, headless.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/prices/vis_kursdata.h"
#include "price_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace kursvang {

class VisKursdataTest : public QObject {
    Q_OBJECT
private:
    ScriptedUserInterface ui;
private slots:
    void initTestCase() { SetUserInterface(&ui); }
    void cleanupTestCase() { SetUserInterface(nullptr); }

    void typingPickingAndClearing() {
        test::PriceFixture f;
        TfVisKursdata dlg;
        dlg.Setup(*f.prices);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Oversigt over de downloadede kursdata"));
        QCOMPARE(dlg.cbAktieIsin->count(), 2);
        QCOMPARE(dlg.cbAktieIsin->toolTip(), QStringLiteral("(Antal: 2)"));
        QVERIFY(dlg.BeginId > 0 && dlg.EndId >= 201701);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));

        // The keys typed as the window opens go to the share code box. Eleven characters show nothing;
        // the twelfth shows the share.
        dlg.Memo1->setPlainText(QStringLiteral("gammelt"));
        QVERIFY(QApplication::focusWidget() == dlg.cbAktieIsin ||
                QApplication::focusWidget() == dlg.cbAktieIsin->lineEdit());
        QTest::keyClicks(dlg.cbAktieIsin->lineEdit(), QStringLiteral("dk000000001"));
        QCOMPARE(dlg.cbAktieIsin->currentText(), QStringLiteral("DK000000001"));
        QVERIFY(dlg.Memo1->toPlainText().isEmpty());
        QTest::keyClicks(dlg.cbAktieIsin->lineEdit(), QStringLiteral("5"));
        QVERIFY(dlg.Memo1->toPlainText().startsWith(QStringLiteral("Valuta: DKK\nNoteret\n")));
        QCOMPARE(dlg.Chart->Points().size(), std::size_t(2));

        // A currency clears the four security boxes.
        dlg.cbValuta->setCurrentIndex(0);
        QVERIFY(dlg.Memo1->toPlainText().startsWith(QStringLiteral("2017.01   743,6")));
        QVERIFY(dlg.cbAktieIsin->currentText().isEmpty());
        // A share code leaves the currency box.
        dlg.cbAktieIsin->setCurrentIndex(0);
        QVERIFY(!dlg.cbValuta->currentText().isEmpty());
        // A share name clears every other box.
        dlg.cbAktieNavn->setEditText(QStringLiteral("Kursvang Bank"));
        QVERIFY(dlg.Memo1->toPlainText().startsWith(QStringLiteral("Valuta: DKK")));
        QVERIFY(dlg.cbValuta->currentText().isEmpty());
        QVERIFY(dlg.cbAktieIsin->currentText().isEmpty());
        // "DKK" finds nothing.
        dlg.cbValuta->setEditText(QStringLiteral("DKK"));
        QVERIFY(dlg.Memo1->toPlainText().isEmpty());
        QVERIFY(dlg.Chart->Points().empty());
        dlg.close();
    }

    // Typing stops at the field's length (12 for a code, 30 for a name); an entry chosen from a list is
    // shown whole, however long, and may be shortened but not lengthened.
    void typingStopsAtTheFieldsLengthAChoiceStaysWhole() {
        test::PriceFixture f;
        TfVisKursdata dlg;
        dlg.Setup(*f.prices);
        QTest::keyClicks(dlg.cbAktieIsin->lineEdit(), QStringLiteral("dk00000000159"));
        QCOMPARE(dlg.cbAktieIsin->currentText(), QStringLiteral("DK0000000015"));
        QTest::keyClicks(dlg.cbAktieNavn->lineEdit(), QString(40, QLatin1Char('x')));
        QCOMPARE(dlg.cbAktieNavn->currentText(), QString(30, QLatin1Char('x')));

        QLineEdit* edit = dlg.cbOblIsin->lineEdit();
        const QString entry = QStringLiteral("DK0009000001    (Stat 4,25 2020)");
        dlg.cbOblIsin->setCurrentIndex(dlg.cbOblIsin->findText(entry));
        QCOMPARE(dlg.cbOblIsin->currentText(), entry);
        QVERIFY(dlg.Memo1->toPlainText().contains(QStringLiteral("Kurser:\n2016.08   101,5")));
        QTest::keyClicks(edit, QStringLiteral("z"));
        QCOMPARE(edit->text(), entry);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), entry.chopped(1).toUpper()); // the code box writes in capitals
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::VisKursdataTest)
#include "test_vis_kursdata.moc"
