// The modified mark-to-market price table offscreen.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "share_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// The share takes over the object, and the returned pointer stays usable after the dialog closes,
// so a test can read from it what OK or Cancel left behind. The rate is set to 100; a test that
// needs another value overwrites it.
TModificeretLagerprincipKurser* Entry(TAktie& a, double dato, double kurs) {
    auto e = a.CreateModificeretKurs();
    e->Dato = dato;
    e->Kurs = kurs;
    e->ValKurs = 100;
    return a.AddModificeretKurs(std::move(e));
}

// Opens the table on the share's modified prices, shown and active.
void openOn(TfTabModiLager& d, TAktie& a) {
    d.Edit(&a.ModificeredeKurser(), 1, 0);
    d.Indlaes();
    d.show();
    // typeInCell finds the cell editor through the application's focus widget, which is null while
    // no window of the program is active, so the dialog is activated and waited for here.
    d.activateWindow();
    (void)QTest::qWaitForWindowActive(&d);
}

// Types into row `row`, column `col` and leaves the editor open.
void typeInCell(TfTabModiLager& d, int row, int col, const QString& text) {
    d.Table->SetActiveCell(row, col);
    d.Table->edit(d.Table->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

} // namespace

class TabModiLagerTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void emptyListShowsOneEmptyLine() {
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        TfTabModiLager d;
        d.Edit(&a->ModificeredeKurser(), 1, 0);
        d.Indlaes();
        d.show();
        QCOMPARE(d.Manager->LineCount(), 2);
        QCOMPARE(d.Manager->Line(1).LineDef->Name, std::string("LINE_B"));
        QVERIFY(!d.btnOK->isDefault());
        d.btnOK->click();
        QCOMPARE(d.result(), int(mrOk));
        // The empty line is only for display: OK must not turn it into a price on the share.
        QCOMPARE(a->CountModificeredeKurser(), 0);
    }

    void okKeepsTheValueInTheEditorAndCancelKeepsNothing() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        for (bool ok : {true, false}) {
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
            Entry(*a, D(2014, 6, 30), 10);
            TModificeretLagerprincipKurser* second = Entry(*a, D(2015, 6, 30), 20);
            Entry(*a, D(2016, 6, 30), 30);
            TfTabModiLager d;
            openOn(d, *a);
            QCOMPARE(d.Manager->GetCellText(d.Manager->Line(2).Cell(0)), std::string("30-06-2015"));
            // The editor is still open when the button is clicked, so OK has to take the text from
            // it: "123,45" with a decimal comma becomes 123.45, while Cancel leaves 20.
            typeInCell(d, 2, 1, "123,45");
            if (ok)
                d.btnOK->click();
            else
                d.btnCancel->click();
            QVERIFY(!d.isVisible());
            QCOMPARE(second->Kurs, ok ? 123.45 : 20.0);
        }
    }

    // A price's date, price and currency rate show in their own cells; a price and a rate typed into their
    // cells go back into their own members, and the date stays the price's.
    void eachFieldShowsInItsOwnCellAndGoesBack() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        TModificeretLagerprincipKurser* e = Entry(*a, D(2015, 6, 30), 61.5);
        // Replaces the 100 from Entry, so that price and rate are distinct and a mix-up of their
        // columns would fail.
        e->ValKurs = 72.25;
        TfTabModiLager d;
        openOn(d, *a);
        TLine& line = d.Manager->Line(1);
        QCOMPARE(d.Manager->GetCellText(line.Cell(0)), std::string("30-06-2015"));
        QCOMPARE(d.Manager->GetCellText(line.Cell(1)), std::string("61,50"));
        QCOMPARE(d.Manager->GetCellText(line.Cell(2)), std::string("72,25"));
        typeInCell(d, 1, 1, "58,5");
        // Starting this edit leaves the price cell with its editor open, so 58.5 must be stored on
        // the way; the rate is then still in its editor when OK is clicked.
        typeInCell(d, 1, 2, "74,75");
        d.btnOK->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(e->Dato, D(2015, 6, 30));
        QCOMPARE(e->Kurs, 58.5);
        QCOMPARE(e->ValKurs, 74.75);
    }
};

QTEST_MAIN(TabModiLagerTest)
#include "test_tab_modi_lager.moc"
