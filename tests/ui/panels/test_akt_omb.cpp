// The tax-free share exchange: the conversion of movements, yearly prices and
// limit prices (which follow the movement prices) worked out on a copy and
// applied in one step, the refusal of values that are not above 0, and the
// dialog offscreen: No changes nothing, and a refused close or a cancel
// leaves the customer as it was, byte for byte.

#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/granser.h"
#include "kursvang/ui/dialogs/akt_omb.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "share_fixture.h"

#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// The share and its limit prices are entered under this one code, which is what ties the limits to
// the share.
const char* kIsin = "DK0010244508";

// A customer with one share, on which the expected numbers below rest. Person 1 holds 60 + 40 =
// 100 and person 2 holds 10. The order of the members matters: the share is created in the
// customer, so k has to be initialised before a, and a is only a pointer into k.
struct Kunde {
    std::unique_ptr<TKunde> k = NyKunde();
    TAktie* a = NyAktie(*k, kIsin, "Alfa");
    Kunde() {
        Bev(*a, D(2014, 1, 5), 60, pPerson1, aktAktie, 200);
        Bev(*a, D(2015, 1, 5), 40, pPerson1, aktAktie, 300);
        Bev(*a, D(2015, 2, 5), 10, pPerson2, aktAktie, 300);
        auto* split = Bev(*a, D(2015, 3, 5), 0, pPerson1, aktFondsAktieTildelt);
        // Bev books a number of 0 as a purchase, so the type is changed afterwards. The price of 7
        // is there to show whether a conversion touches the split.
        split->PostType = ptAktiesplit;
        split->Kurs = 7;
        auto r = a->CreateAarligOpl();
        r->Aar = 2015;
        r->Kurs = 310;
        a->AddAarligOpl(std::move(r));
        TAktieGranserPerson& gp = k->AktieGranserPerson();
        // One set of limits for each person: 150 at index 0 and 151 at index 1, so a mix-up
        // between the two would show.
        for (int p = 0; p < 2; ++p) {
            TAktieGranserAll& all = gp.AddAktieGraenseAll(gp.CreateAktieGraenseAll());
            auto& g = all.AddAktieGranser(all.CreateAktieGranser());
            g.Fondskode = kIsin;
            g.AddGranseObj(g.CreateGranseObj()).GraenseKurs = 150 + p;
        }
    }
    // The index is the order in which the constructor adds the movements, which is also their date
    // order: 0 and 1 are person 1's, 2 is person 2's and 3 is the split.
    TBevagelseAktie* bev(int i) { return static_cast<TBevagelseAktie*>(a->GetBevaegelse(i)); }
    double graense(int p) {
        return k->AktieGranserPerson().GetAktieGraenseAll(p).GetAktieGranser(0).GetGranseObj(0).GraenseKurs;
    }
};

// Runs the dialog: sets the new holding and unit size and presses OK, then
// (after a refused close) Annuller.
int KoerDialog(TAktie& a, double nyBeh, double nyStr, bool annullerBagefter = false) {
    ScopedDialogRunner runner([&](QDialog& d) {
        auto& dlg = dynamic_cast<TfAktOmb&>(d);
        dlg.show();
        dlg.pbNyAktiebeh->SetValue(nyBeh);
        dlg.pbNyNuvaerendeStr->SetValue(nyStr);
        dlg.btnOK->click();
        // An accepted OK has already hidden the dialog; clicking Annuller then could spoil its
        // result, so it is pressed only while the dialog still stands open.
        if (annullerBagefter && dlg.isVisible())
            dlg.btnCancel->click();
        return dlg.result();
    });
    // 1 says that the dialog was closed with OK, not that anything was converted: answering No to
    // its question gives 1 as well.
    return RunAktieOmbytning(nullptr, a) ? 1 : 0;
}

} // namespace

// Tests the exchange at two levels. AktieOmbytning is used directly to check the arithmetic and
// the steps of converting, undoing and applying, and the dialog is then run with scripted answers
// to check when those steps reach the customer. Comparing the customer's bytes catches changes in
// fields that no single check names.
class AktOmbTest : public QObject {
    Q_OBJECT
    test::QtSettingsEnv env;

private slots:
    // 100 shares become 50, so the factor is 2: prices are multiplied by it and numbers divided by
    // it. The price 200 becomes 400, the number 60 becomes 30, the yearly price 310 becomes 620
    // and the limit 151 becomes 302.
    void hundredForFiftyDoublesPricesAndLimits() {
        Kunde f;
        const std::string before = KundeBytes(*f.k);
        const OmbytningsTal start = OmbytningsUdgangspunkt(*f.a, pPerson1);
        QCOMPARE(start.NuvBeh, 100.0); // person 1's corrected numbers
        QCOMPARE(start.NuvStr, 100.0);
        OmbytningsTal t = start;
        t.NyBeh = 50;
        AktieOmbytning omb(*f.a);
        omb.Udfoer(t);
        // Were the second call to convert again, the price would be 800 and the number 15.
        omb.Udfoer(t); // once only
        // Fetches the movement anew at each call, so the same helper serves before and after the
        // undo.
        const auto kopi = [&omb](int i) {
            return static_cast<TBevagelseAktie*>(omb.Kopi().GetBevaegelse(i));
        };
        QCOMPARE(kopi(0)->Kurs, 400.0);
        QCOMPARE(kopi(0)->Antal, 30.0);
        QCOMPARE(kopi(0)->AntalKorr, 30.0);
        // The starting point was taken for person 1, yet person 2's 10 shares are halved too,
        // because the exchange concerns the share itself.
        QCOMPARE(kopi(2)->Antal, 5.0); // every person's movements
        QCOMPARE(kopi(3)->Kurs, 7.0);  // a share split keeps its values
        QCOMPARE(omb.Kopi().GetAarligOpl(0)->Kurs, 620.0);
        // Worked out on the copy, the exchange has not touched the customer.
        QCOMPARE(KundeBytes(*f.k), before);
        // After an undo the conversion can be done again, as the next Udfoer shows; the block
        // against a second run holds only while the copy is converted.
        omb.Fortryd();
        QCOMPARE(kopi(0)->Kurs, 200.0);
        QCOMPARE(kopi(0)->Antal, 60.0);
        QCOMPARE(omb.Kopi().GetAarligOpl(0)->Kurs, 310.0);

        omb.Udfoer(t);
        // The customer is passed along with the share because the limit prices hang on the
        // customer. They change here and not in Udfoer.
        omb.Anvend(*f.a, f.k.get());
        QCOMPARE(f.bev(0)->Kurs, 400.0);
        QCOMPARE(f.bev(0)->Antal, 30.0);
        QCOMPARE(f.bev(0)->AntalKorr, 30.0);
        QCOMPARE(f.bev(2)->Antal, 5.0);
        QCOMPARE(f.bev(3)->Kurs, 7.0);
        QCOMPARE(f.a->GetAarligOpl(0)->Kurs, 620.0);
        QCOMPARE(f.graense(0), 300.0);
        QCOMPARE(f.graense(1), 302.0);
    }

    void unitSizeAloneChangesOnlyUnitSizes() {
        Kunde f;
        OmbytningsTal t = OmbytningsUdgangspunkt(*f.a, pPerson1);
        // The holding stays at 100 for 100, so the factor is 1 and prices, numbers and limits keep
        // their values. The split's unit size does follow, although its price is left alone in an
        // exchange.
        t.NyStr = 50;
        AktieOmbytning omb(*f.a);
        omb.Udfoer(t);
        omb.Anvend(*f.a, f.k.get());
        QCOMPARE(f.bev(0)->Kurs, 200.0);
        QCOMPARE(f.bev(0)->Antal, 60.0);
        QCOMPARE(f.bev(0)->StykStr, 50.0);
        QCOMPARE(f.bev(3)->StykStr, 50.0);
        QCOMPARE(f.graense(0), 150.0);
    }

    void valuesNotAboveZeroAreRefused() {
        Kunde f;
        const OmbytningsTal ok = OmbytningsUdgangspunkt(*f.a, pPerson1);
        const struct {
            double OmbytningsTal::*felt;
            OmbytningsFejl fejl;
        } cases[] = {{&OmbytningsTal::NuvBeh, OmbytningsFejl::NuvBeh},
                     {&OmbytningsTal::NuvStr, OmbytningsFejl::NuvStr},
                     {&OmbytningsTal::NyBeh, OmbytningsFejl::NyBeh},
                     {&OmbytningsTal::NyStr, OmbytningsFejl::NyStr}};
        // Only one field is 0 in each round and the other three stay valid, so the error returned
        // has to be the one for that field.
        for (const auto& c : cases) {
            OmbytningsTal t = ok;
            t.*c.felt = 0;
            QCOMPARE(int(KontrollerOmbytning(*f.a, pPerson1, t)), int(c.fejl));
            QVERIFY(!OmbytningsFejlTekst(c.fejl).empty());
        }
        QCOMPARE(int(KontrollerOmbytning(*f.a, pPerson1, ok)), int(OmbytningsFejl::Ingen));
        // This share is created but not added to the customer, and has no movements. The values
        // passed are valid, so only the lack of movements can be the reason for refusal.
        auto tom = f.k->CreateAktie();
        QCOMPARE(int(KontrollerOmbytning(*tom, pPerson1, ok)), int(OmbytningsFejl::IngenBevaegelser));

        // The dialog refuses a new holding of 0 before it asks or converts.
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // The refused OK leaves the dialog open, so it has to be cancelled afterwards. The single
        // box is the refusal; a question about converting would have made it two.
        QCOMPARE(KoerDialog(*f.a, 0, 100, true), 0);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, OmbytningsFejlTekst(OmbytningsFejl::NyBeh));
        QCOMPARE(f.bev(0)->Antal, 60.0);
    }

    void dialogNoChangesNothingYesConverts() {
        Kunde f;
        const std::string before = KundeBytes(*f.k);
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        ui.Answer(mrNo);
        // OK with the answer No closes the dialog normally, hence 1, with the customer's bytes
        // unchanged. That lets the same numbers be used again below with Yes.
        QCOMPARE(KoerDialog(*f.a, 50, 100), 1);
        QCOMPARE(KundeBytes(*f.k), before);
        ui.Answer(mrYes);
        QCOMPARE(KoerDialog(*f.a, 50, 100), 1);
        QCOMPARE(f.bev(0)->Kurs, 400.0);
        QCOMPARE(f.graense(0), 300.0);
        QCOMPARE(f.a->GetAarligOpl(0)->Kurs, 620.0);
    }

    // The dialog converts only its copy: a close check that refuses the
    // converted copy, and a cancel, leave the customer's bytes as they were.
    void aRefusedOrCancelledExchangeLeavesTheCustomerAsItWas() {
        for (const bool refused : {true, false}) {
            Kunde f;
            if (refused)
                f.a->FraDato = D(2010, 1, 1); // the share fails its close check
            // Taken after FraDato is set, since that change is part of the customer the dialog
            // starts from.
            const std::string before = KundeBytes(*f.k);
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            ui.Answer(mrYes);
            if (refused) {
                QCOMPARE(KoerDialog(*f.a, 50, 100, true), 0);
                // At least the question before converting and the message from the refused close.
                QVERIFY(ui.shown.size() >= 2);
            } else {
                // KoerDialog always presses OK, so the plain cancel needs a runner of its own. No
                // box may appear, although an answer lies ready.
                ScopedDialogRunner runner([](QDialog& d) {
                    auto& dlg = dynamic_cast<TfAktOmb&>(d);
                    dlg.show();
                    dlg.pbNyAktiebeh->SetValue(50);
                    dlg.btnCancel->click();
                    return dlg.result();
                });
                QVERIFY(!RunAktieOmbytning(nullptr, *f.a));
                QVERIFY(ui.shown.empty());
            }
            QCOMPARE(KundeBytes(*f.k), before);
            QCOMPARE(f.bev(0)->Kurs, 200.0);
            QCOMPARE(f.graense(1), 151.0);
        }
    }

    void nominalFieldsFollowTheEntries() {
        Kunde f;
        // Used directly, without a runner, so that the fields can be checked while it is open. It
        // is declared after the customer it edits and is therefore destroyed first.
        TfAktOmb dlg;
        dlg.Edit(f.a, 1, 0);
        dlg.show();
        // 100 shares of unit size 100.
        QCOMPARE(dlg.pbNuvaerendeNominel->Value(), 10000.0);
        dlg.pbNyAktiebeh->setFocus();
        // Selecting the old content makes the typed 25 replace it. Real key presses are sent so
        // that the nominal field is updated as it is for a user: 25 * 100 = 2500.
        dlg.pbNyAktiebeh->selectAll();
        QTest::keyClicks(dlg.pbNyAktiebeh, "25");
        QCOMPARE(dlg.pbNyNominel->Value(), 2500.0);
        QVERIFY(!dlg.pbNuvaerende->isEnabled());
        dlg.btnCancel->click();
    }
};

QTEST_MAIN(AktOmbTest)
#include "test_akt_omb.moc"
