// The combo boxes of securities and of currencies.

#include "kursvang/model/aktie.h"
#include "kursvang/model/valuta.h"
#include "kursvang/tools/price_files.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kursvang;

namespace {

// Checks that the combo boxes find a security or currency by the data behind each item, not by the
// item's visible text. Four shares made here serve the filling tests: their codes and names are
// matched against typed text, and their currencies are merged with those of a price file written
// to a temporary directory. The last test selects in a hand-filled editable combo and needs
// neither.
std::unique_ptr<TAktie> Share(const char* code, const char* name, const char* currency) {
    auto a = MakeBusinessObj<TAktie>(nullptr);
    a->Fondskode = code;
    a->Navn = name;
    a->Valuta().SetValutaKode(currency);
    return a;
}

} // namespace

class SecurityCombosTest : public QObject {
    Q_OBJECT

    std::vector<std::unique_ptr<TAktie>> owned;
    // Holds plain pointers into owned, which must keep the shares alive for as long as the list is
    // used.
    std::vector<const TVaerdiPapir*> list;

private slots:
    void initTestCase() {
        owned.push_back(Share("DK0010244508", "  Østjysk Vindkraft ", "DKK"));
        owned.push_back(Share("US0378331005", "Æblegården", "USD"));
        owned.push_back(Share("US5949181045", "Vinduesfabrikken", "USD"));
        owned.push_back(Share("DE0007164600", "Sydtysk Software", "EUR"));
        for (const auto& a : owned)
            list.push_back(a.get());
    }

    // Qt Test runs securityCombos once for each row. The rows cover lower case, a leading blank
    // and a name stored with blanks around it; -1 means that nothing gets selected.
    void securityCombos_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selected");
        QTest::newRow("code") << "us0378331005" << 1;
        QTest::newRow("name") << " æblegården" << 1;
        QTest::newRow("trimmed name") << "Østjysk Vindkraft" << 0;
        QTest::newRow("no match") << "XX" << -1;
    }
    void securityCombos() {
        QFETCH(QString, typed);
        QFETCH(int, selected);
        QComboBox codes, names;
        FillVaerdiPapirCombos(codes, names, list, typed);
        QCOMPARE(codes.count(), 4);
        QCOMPARE(names.itemText(0), QString("Østjysk Vindkraft"));
        // Both combos keep the order of the list, so one index names the same security in each.
        QCOMPARE(codes.currentIndex(), selected);
        QCOMPARE(names.currentIndex(), selected);
        if (selected >= 0)
            QCOMPARE(SecurityOfItem(codes, selected), list[static_cast<std::size_t>(selected)]);
    }

    void currencyComboListsEachCurrencyOnce() {
        QTemporaryDir dir;
        tools::PriceDatabase db;
        db.Valutaer = {{"EUR", "Euro", {}}};
        db.Valutaer[0].Kurser[0] = 745;
        tools::WritePriceDatabase(db, dir.path().toStdString());
        TAutoKurser prices(dir.path().toStdString());
        QVERIFY(prices.LoadPrices());
        QComboBox combo;
        FillAutoKursCombo(combo, list, prices);
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        // The price file's currency comes first, with its name. The shares bring DKK, USD, USD and
        // EUR: the second USD and the EUR already listed add nothing.
        QCOMPARE(texts, (QStringList{"EUR    (Euro)", "DKK", "USD"}));
        // USD is known from a share alone, so its entry has no record number in the price file and
        // carries -1.
        QCOMPARE(EntryOfItem(combo, 2).RecNo, -1);
        QCOMPARE(EntryOfItem(combo, 2).Code, std::string("USD"));
        QCOMPARE(EntryOfItem(combo, 0).Code, std::string("EUR"));
    }

    void selectByEntryCodeOrName() {
        QComboBox combo;
        // An editable combo can show a text that differs from the selected item, which the checks
        // below rely on.
        combo.setEditable(true);
        combo.addItem("DK1    (Alfa)", QVariant::fromValue(TPosPapir{1, "DK1", "Alfa"}));
        combo.addItem("DK2    (Beta)", QVariant::fromValue(TPosPapir{2, "DK2", "Beta"}));
        SelectKodeInCombo("DK2", combo);
        QCOMPARE(combo.currentIndex(), 1);
        // The edit field shows the bare code, not the item text "DK2    (Beta)".
        QCOMPARE(combo.currentText(), QString("DK2"));
        SelectNavnInCombo("Alfa", combo);
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.currentText(), QString("Alfa"));
        // A code no item has shows as typed.
        SelectKodeInCombo("XS9", combo);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.currentText(), QString("XS9"));
    }
};

QTEST_MAIN(SecurityCombosTest)
#include "test_security_combos.moc"
