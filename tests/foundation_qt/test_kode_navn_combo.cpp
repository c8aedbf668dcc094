// Selecting a price-database entry in a combo box by its code or its name.
#include "kursvang/foundation_qt/kode_navn_combo.h"

#include <QComboBox>
#include <QtTest>

using namespace kursvang;

// Checks both the selected index and the text left in the box, since a miss must clear the first
// and still show the second.
class KodeNavnComboTest : public QObject {
    Q_OBJECT

private:
    // Items as the code lists show them, with two entries sharing a code.
    static void fill(QComboBox& combo) {
        // The label joins code and name, but both are also passed on their own, and the lookups go
        // by those. The order matters: the index column below counts these items from 0, so a new
        // item in between shifts the expected numbers.
        AddKodeNavnItem(&combo, "DK0010244508    (Østjysk Vindkraft A/S)", "DK0010244508",
                        "Østjysk Vindkraft A/S");
        AddKodeNavnItem(&combo, "DK0060534915    (Novo Nordisk B)", "DK0060534915", "Novo Nordisk B");
        AddKodeNavnItem(&combo, "DK0099999999    (Først)", "DK0099999999", "Først");
        AddKodeNavnItem(&combo, "DK0099999999    (Sidst)", "DK0099999999", "Sidst");
        AddKodeNavnItem(&combo, "EUR", "EUR", "");
    }

private slots:
    // Qt Test pairs this table with the test of the same name without "_data"; QFETCH must use the
    // same column names and types.
    void selectsByCodeOrNameAndShowsIt_data() {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code") << true << QString("DK0060534915") << 1 << QString("DK0060534915");
        // Items 2 and 3 share this code, and the lower index wins.
        QTest::newRow("first of two with one code")
            << true << QString("DK0099999999") << 2 << QString("DK0099999999");
        QTest::newRow("code without a name") << true << QString("EUR") << 4 << QString("EUR");
        QTest::newRow("unknown code shown as typed")
            << true << QString("XX0000000001") << -1 << QString("XX0000000001");
        QTest::newRow("code compared exactly")
            << true << QString("dk0060534915") << -1 << QString("dk0060534915");
        QTest::newRow("the shown text is no code")
            << true << QString("EUR    (Euro)") << -1 << QString("EUR    (Euro)");
        QTest::newRow("name") << false << QString("Østjysk Vindkraft A/S") << 0
                              << QString("Østjysk Vindkraft A/S");
        // Item 3 can be reached only by its name, as its code stops at item 2.
        QTest::newRow("second of a shared code by name")
            << false << QString("Sidst") << 3 << QString("Sidst");
        QTest::newRow("unknown name shown as typed")
            << false << QString("Ny aktie") << -1 << QString("Ny aktie");
        QTest::newRow("a code is no name")
            << false << QString("DK0060534915") << -1 << QString("DK0060534915");
    }

    void selectsByCodeOrNameAndShowsIt() {
        QFETCH(bool, byCode);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, shown);
        QComboBox combo;
        // Without this, a box with index -1 has an empty current text, and the rows for unknown
        // entries could not show what was typed.
        combo.setEditable(true);
        fill(combo);
        combo.setCurrentIndex(1); // a selection from before must not survive a miss
        if (byCode)
            SelectKodeInCombo(text, &combo);
        else
            SelectNavnInCombo(text, &combo);
        QCOMPARE(combo.currentIndex(), index);
        // For the first row the text is "DK0060534915" alone, not the item's label with the name
        // in brackets.
        QCOMPARE(combo.currentText(), shown);
    }

    void aListOnlyBoxSelectsWithoutText() {
        QComboBox combo;
        fill(combo);
        // Qt selects item 0 by itself when a list-only box gets its first item, so index 1 shows
        // that the call made the selection.
        SelectNavnInCombo("Novo Nordisk B", &combo);
        QCOMPARE(combo.currentIndex(), 1);
        SelectKodeInCombo("XX0000000001", &combo);
        QCOMPARE(combo.currentIndex(), -1);
    }
};

QTEST_MAIN(KodeNavnComboTest)
#include "test_kode_navn_combo.moc"
