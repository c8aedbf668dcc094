// The status-change table offscreen.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/tab_status_skift.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "share_fixture.h"

#include <QPushButton>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Price and rate are the same for every change, so tests using this helper tell changes apart by
// date and type only.
void addChange(TAktie& a, double dato, int type) {
    auto s = a.CreateStatusSkift();
    s->Dato = dato;
    s->Kurs = 50;
    s->ValKurs = 100;
    s->SkiftType = type;
    a.AddStatusSkift(std::move(s));
}

// Table line `row` shows Rows()[row - 1], and column 3 carries the type as text: typeText(d, 1)
// belongs to Rows().at(0).
std::string typeText(TfTabStatusSkift& d, int row) {
    return d.Manager->GetCellText(d.Manager->Line(row).Cell(3));
}

} // namespace

class TabStatusSkiftTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void noChangesGiveOneRowTypedFromTheShare() {
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        TfTabStatusSkift d;
        d.Edit(a, 0, 0);
        // CurrentType is set between Edit and InitDialog, since the rows have their types once
        // InitDialog has run; with 1 here the single row comes out as type 1.
        d.CurrentType = 1;
        d.InitDialog();
        QCOMPARE(d.Rows().size(), std::size_t(1));
        QCOMPARE(typeText(d, 1), StatusSkiftTypeTekst(1));
        QVERIFY(!d.btnOK->isDefault());
    }

    void addingDeletingAndStoring() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        // Both changes are stored as type 0 and the later one is added first, so the expected rows
        // differ from the stored ones in order as well as in type.
        addChange(*a, D(2016, 3, 1), 0);
        addChange(*a, D(2015, 3, 1), 0);
        TfTabStatusSkift d;
        d.Edit(a, 0, 0);
        d.CurrentType = 0;
        d.InitDialog();
        d.show();
        // Reverse order comes out sorted and alternating.
        QCOMPARE(d.Rows().at(0).Dato, D(2015, 3, 1));
        QCOMPARE(typeText(d, 1), StatusSkiftTypeTekst(0));
        QCOMPARE(typeText(d, 2), StatusSkiftTypeTekst(1));
        d.bnOpretNy->click();
        QCOMPARE(d.Rows().size(), std::size_t(3));
        // The new row has no date yet, and this text stands in the type column in place of a type.
        QCOMPARE(typeText(d, 3), std::string("Udfyldes automatisk når skift af aktietype accepteres"));
        // Not while a row is incomplete.
        d.bnOpretNy->click();
        QCOMPARE(d.Rows().size(), std::size_t(3));
        QCOMPARE(
            QString::fromStdString(ui.shown.back().text),
            QString(
                "Du kan ikke indsætte nye skift af aktietype da et eller flere af de eksisterende ikke er "
                "udfyldt"));
        // Deleting the first re-alternates the rest.
        d.Table->SetActiveCell(1, 0);
        // The answer is queued before the click, because the question is asked and answered while
        // bnDelete->click() runs.
        ui.Answer(mrYes);
        d.bnDelete->click();
        QCOMPARE(d.Rows().size(), std::size_t(2));
        QCOMPARE(d.Rows().at(0).Dato, D(2016, 3, 1));
        // The 2016 change moves up to the first row and has type 1 there, so the first row is not
        // tied to the type 0 it had before the deletion.
        QCOMPARE(d.Rows().at(0).Type, 1);
        d.btnOK->click();
        QCOMPARE(d.result(), int(mrOk));
        QCOMPARE(a->CountStatusSkift(), 1); // the undated row is not stored
        QCOMPARE(a->GetStatusSkift(0)->Dato, D(2016, 3, 1));
    }

    // A change's date, price, currency rate and type load into its row and go back into their own
    // members.
    void eachFieldLoadsIntoItsRowAndGoesBack() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        // Built by hand instead of with addChange, so that price and rate take values of their own
        // and a swap between the two would show.
        auto s = a->CreateStatusSkift();
        s->Dato = D(2015, 3, 1);
        s->Kurs = 61.5;
        s->ValKurs = 72.25;
        s->SkiftType = 1;
        a->AddStatusSkift(std::move(s));
        TfTabStatusSkift d;
        d.Edit(a, 0, 0);
        d.CurrentType = 1;
        d.InitDialog();
        d.show();
        const TStatusSkiftRaekke& r = d.Rows().at(0);
        QCOMPARE(r.Dato, D(2015, 3, 1));
        QCOMPARE(r.Kurs, 61.5);
        QCOMPARE(r.ValKurs, 72.25);
        QCOMPARE(r.Type, 1);
        d.btnOK->click();
        QCOMPARE(a->CountStatusSkift(), 1);
        // Fetched from the share again after OK, so the check does not depend on whether storing
        // reuses the old object or puts a new one in its place.
        const TStatusSkifte& back = *a->GetStatusSkift(0);
        QCOMPARE(back.Dato, D(2015, 3, 1));
        QCOMPARE(back.Kurs, 61.5);
        QCOMPARE(back.ValKurs, 72.25);
        QCOMPARE(back.SkiftType, 1);
    }

    void cancelLeavesTheShareUntouched() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        addChange(*a, D(2015, 3, 1), 0);
        TfTabStatusSkift d;
        d.Edit(a, 0, 0);
        d.InitDialog();
        d.show();
        d.Table->SetActiveCell(1, 0);
        // Yes lets the deletion go through in the dialog's rows, which gives Cancel something to
        // discard; the share's own list must still count one change.
        ui.Answer(mrYes);
        d.bnDelete->click();
        d.btnCancel->click();
        QCOMPARE(a->CountStatusSkift(), 1);
    }
};

QTEST_MAIN(TabStatusSkiftTest)
#include "test_tab_status_skift.moc"
