// The listing-change and sale-information dialogs offscreen.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "share_fixture.h"

#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

class AkDialogsTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void listingChangeWithAnEmptyDateStoresZero() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        a->OvergangDato = D(2014, 3, 1);
        QString shownDate;
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfAkNoter&>(d);
            dlg.show();
            shownDate = dlg.deDato->text();
            dlg.deDato->clear();
            dlg.pbKurs->SetValue(123.5);
            dlg.btnOK->click();
            return dlg.result();
        });
        QCOMPARE(RunAkNoter(nullptr, *a, "DK0000000001", "Alfa"), int(mrOk));
        QCOMPARE(shownDate, QString("01-03-2014"));
        QCOMPARE(a->OvergangDato, 0.0);
        QCOMPARE(a->OvergangKurs, 123.5);
    }

    void salePriceOnlyForHoldingsFrom1993() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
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
                dlg.pbDato190593->SetValue(75);
                dlg.btnOK->click();
                return dlg.result();
            });
            RunAkYdObl(nullptr, *a, before ? D(1993, 5, 19) : D(1993, 5, 20), false);
            QCOMPARE(enabled, before);
            QCOMPARE(a->Kurs190593, before ? 75.0 : 50.0);
        }
        const QFontMetrics fm(QApplication::font());
        const QString cut = ShortenTextToWidth(QString(60, 'x'), fm, 120);
        QVERIFY(cut.endsWith("..."));
        QVERIFY(fm.horizontalAdvance(cut) <= 120);
    }
};

QTEST_MAIN(AkDialogsTest)
#include "test_ak_dialogs.moc"
