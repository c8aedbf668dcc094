// The valuation and subgroup dialogs offscreen, run through their entry
// functions: the click rule on the buttons, OK and "Annuller", the subgroup
// table's lines, adding, the limit, deleting and writing back.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/model_context.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/dialogs/vaerdiansaettelse_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "share_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstdint>
#include <tuple>

using namespace kursvang;

namespace {

struct World {
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    std::unique_ptr<TKunde> kunde;
    World() {
        RegisterKundeClasses();
        kunde = tools::MakeDemoKunde(tools::DemoKind::Couple, {});
    }
    void undergruppe(std::int32_t nummer, const std::string& tekst) {
        auto u = kunde->CreateUndergruppe();
        u->Nummer = nummer;
        u->Tekst = tekst;
        kunde->AddUndergruppe(std::move(u));
    }
};

template <class Dlg>
ScopedDialogRunner runner(std::function<void(Dlg&)> work) {
    return ScopedDialogRunner([work](QDialog& d) {
        d.show();
        QApplication::processEvents();
        work(static_cast<Dlg&>(d));
        QApplication::processEvents();
        return d.result();
    });
}

} // namespace

class TestVaerdiansaettelseDlg : public QObject {
    Q_OBJECT
private slots:
    void valuationClickRuleAndOk() {
        World w;
        w.kunde->VurderPrincip = 1;
        w.kunde->VrdiAnskafsum = 1;
        w.kunde->AnskafsumPrincip = 0;
        auto r = runner<TfVrdiAns>([](TfVrdiAns& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Værdiansættelse, værdipapirer"));
            QVERIFY(d.rbVurderingFast->isChecked());
            QVERIFY(!d.rbPrincipFifo->isEnabled());
            d.rbVrdiansAnskaf->click();
            QVERIFY(d.rbPrincipFifo->isEnabled());
            d.rbPrincipGns->click();
            d.rbVurderingLavest->click();
            QVERIFY(!d.rbVrdiansAnskaf->isEnabled());
            QVERIFY(d.rbVrdiansAnskaf->isChecked()); // keeps its choice
            d.btnOK->click();
        });
        QVERIFY(RunVurderingsprincip(nullptr, *w.kunde));
        QCOMPARE(int(w.kunde->VurderPrincip), 0);
        QCOMPARE(int(w.kunde->VrdiAnskafsum), 0);
        QCOMPARE(int(w.kunde->AnskafsumPrincip), 1);
        QVERIFY(w.ui.shown.empty());
    }

    void valuationCancelChangesNothingAndAsksNothing() {
        World w;
        auto before = MakeBusinessObj<TKunde>(nullptr);
        before->Assign(*w.kunde, 1, 0, 0);
        auto r = runner<TfVrdiAns>([](TfVrdiAns& d) {
            d.rbVurderingLavest->click();
            d.rbPrincipGns->click();
            d.btnCancel->click();
        });
        QVERIFY(!RunVurderingsprincip(nullptr, *w.kunde));
        QVERIFY(w.kunde->IsEqual(before.get(), 1, 0, 0));
        QVERIFY(w.ui.shown.empty());
    }

    // The choice is worked out on a copy of the customer. Refused by the
    // customer's check and then left, the customer stays as it was, byte for
    // byte, also while the dialog stands open; accepted, it gets the choice
    // and the codes as the check trimmed them, as if they were set in place.
    void valuationReachesTheCustomerOnlyWhenAccepted() {
        for (const bool refused : {true, false}) {
            World w;
            TKunde& k = *w.kunde;
            auto a = k.CreateAktie();
            a->Fondskode = "DK0010244508 ";
            a->Navn = "Alfa";
            TAktie* share = k.AddAktie(std::move(a));
            if (refused)
                k.Person1().CprNr.clear();
            const std::string before = test::KundeBytes(k);
            const std::uint8_t vurder = k.VurderPrincip, princip = k.AnskafsumPrincip;
            const auto inPlace = [&](std::uint8_t v, std::uint8_t p, const std::string& kode) {
                k.VurderPrincip = v;
                k.AnskafsumPrincip = p;
                share->Fondskode = kode;
            };
            inPlace(0, 1, "DK0010244508");
            const std::string changed = test::KundeBytes(k);
            inPlace(vurder, princip, "DK0010244508 ");
            QCOMPARE(test::KundeBytes(k), before);
            auto r = runner<TfVrdiAns>([&](TfVrdiAns& d) {
                d.rbVurderingLavest->click();
                d.rbPrincipGns->click();
                d.btnOK->click();
                if (refused) {
                    QVERIFY(d.isVisible());
                    QCOMPARE(test::KundeBytes(k), before);
                    w.ui.Answer(mrNo); // the changes are not to be kept
                    d.btnCancel->click();
                }
                QVERIFY(!d.isVisible());
            });
            QCOMPARE(RunVurderingsprincip(nullptr, k), !refused);
            QCOMPARE(test::KundeBytes(k), refused ? before : changed);
            QCOMPARE(k.GetAktie(0), share);
            QCOMPARE(w.ui.shown.empty(), !refused);
        }
    }

    // Each of the three choices shows in its own pair of buttons and goes back into its own field of the
    // customer. The fields are set by the bits of each one's number (from 1), so any two differ in one of
    // the runs; the dialog then turns every choice round, past the click rule.
    void eachChoiceShowsInItsOwnButtonsAndGoesBack() {
        using Knap = QRadioButton* TfVrdiAns::*;
        const std::tuple<std::uint8_t TKunde::*, Knap, Knap> felter[] = {
            {&TKunde::VurderPrincip, &TfVrdiAns::rbVurderingFast, &TfVrdiAns::rbVurderingLavest},
            {&TKunde::VrdiAnskafsum, &TfVrdiAns::rbVrdiansSlutkurs, &TfVrdiAns::rbVrdiansAnskaf},
            {&TKunde::AnskafsumPrincip, &TfVrdiAns::rbPrincipGns, &TfVrdiAns::rbPrincipFifo},
        };
        for (unsigned bit = 0; bit < 2; ++bit) {
            World w;
            const auto sat = [bit](std::size_t i) { return (((i + 1) >> bit) & 1U) != 0; };
            for (std::size_t i = 0; i < std::size(felter); ++i)
                w.kunde.get()->*std::get<0>(felter[i]) = sat(i) ? 1 : 0;
            auto r = runner<TfVrdiAns>([&](TfVrdiAns& d) {
                for (std::size_t i = 0; i < std::size(felter); ++i) {
                    const auto& [felt, ja, nej] = felter[i];
                    QCOMPARE((d.*ja)->isChecked(), sat(i));
                    QCOMPARE((d.*nej)->isChecked(), !sat(i));
                    ((d.*(sat(i) ? nej : ja)))->setChecked(true);
                }
                d.btnOK->click();
            });
            QVERIFY(RunVurderingsprincip(nullptr, *w.kunde));
            for (std::size_t i = 0; i < std::size(felter); ++i)
                QCOMPARE(int(w.kunde.get()->*std::get<0>(felter[i])), sat(i) ? 0 : 1);
        }
    }

    void subgroupsWithoutRowsShowCaptionsAndAnEmptyLine() {
        World w;
        auto r = runner<TfTabUGrp>([](TfTabUGrp& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Redigering af undergrupper"));
            QCOMPARE(d.TabMan.LineCount(), 2);
            QCOMPARE(d.TabMan.GetCellText(d.TabMan.GetCell(0, 0)), std::string("Antal"));
            QCOMPARE(d.TabMan.GetCellText(d.TabMan.GetCell(0, 1)), std::string("Tekst"));
            QCOMPARE(d.TabMan.Line(1).LineDef->Name, std::string("LINE_C"));
            QVERIFY(!d.bnDelete->isEnabled());
            QVERIFY(!d.btnOK->isDefault());
            d.btnCancel->click();
        });
        QVERIFY(!RunUndergrupper(nullptr, *w.kunde));
    }

    void addRenameDeleteAndOkWritesSortedByName() {
        World w;
        w.undergruppe(1, "Pension");
        w.undergruppe(2, "Frie midler");
        w.undergruppe(3, "Børn");
        auto r = runner<TfTabUGrp>([&w](TfTabUGrp& d) {
            // Rows in the list's order (by name); the first column counts positions.
            QCOMPARE(d.TabMan.GetCellText(d.TabMan.GetCell(1, 0)), std::string("1"));
            QCOMPARE(d.TabMan.GetCellText(d.TabMan.GetCell(1, 1)), std::string("Børn"));
            QCOMPARE(d.Model.Rows()[0]->Nummer, 3);
            // Delete "Frie midler" (number 2), then add: the new row gets 2.
            d.Table->SetActiveCell(2, 1);
            w.ui.Answer(mrYes);
            d.bnDelete->click();
            QCOMPARE(d.Model.Rows().size(), std::size_t(2));
            d.bnOpretNy->click();
            QCOMPARE(d.Model.Rows().back()->Nummer, 2);
            QCOMPARE(d.TabMan.GetActiveRow(), 3);
            QCOMPARE(d.TabMan.GetActiveCol(), 1);
            d.Model.Rows().back()->Tekst = "Aktiesparekonto";
            d.btnOK->click();
        });
        QVERIFY(RunUndergrupper(nullptr, *w.kunde));
        QCOMPARE(w.kunde->CountUndergrupper(), 3);
        QCOMPARE(w.kunde->GetUndergruppe(0)->Tekst, std::string("Aktiesparekonto"));
        QCOMPARE(w.kunde->GetUndergruppe(0)->Nummer, 2);
        QCOMPARE(w.kunde->GetUndergruppe(1)->Nummer, 3);
        QCOMPARE(w.kunde->GetUndergruppe(2)->Nummer, 1);
    }

    // The table edits rows apart from the customer: after deleting and adding
    // (the new row takes the free number), "Annuller" leaves the customer's
    // bytes as they were, and OK gives exactly a customer holding the rows,
    // trimmed, as its subgroups.
    void subgroupsReachTheCustomerOnlyOnOk() {
        for (const bool ok : {false, true}) {
            World w;
            w.undergruppe(1, "Pension");
            w.undergruppe(2, "Frie midler");
            const std::string foer = test::KundeBytes(*w.kunde);
            World forventet;
            forventet.undergruppe(1, "Pension");
            forventet.undergruppe(2, "Aktiesparekonto");
            forventet.kunde->GetUndergruppe(0)->Udskriv = false; // a new row is not chosen for print
            auto r = runner<TfTabUGrp>([&w, ok](TfTabUGrp& d) {
                d.Table->SetActiveCell(1, 1); // "Frie midler"
                w.ui.Answer(mrYes);
                d.bnDelete->click();
                d.bnOpretNy->click();
                d.Model.Rows()[1]->Tekst = " Aktiesparekonto ";
                (ok ? d.btnOK : d.btnCancel)->click();
            });
            QCOMPARE(RunUndergrupper(nullptr, *w.kunde), ok);
            QCOMPARE(test::KundeBytes(*w.kunde), ok ? test::KundeBytes(*forventet.kunde) : foer);
        }
    }

    void eleventhRefusedAndCancelKeepsTheSubgroups() {
        World w;
        w.undergruppe(1, "Pension");
        auto r = runner<TfTabUGrp>([&w](TfTabUGrp& d) {
            for (int i = 0; i < 9; ++i)
                d.bnOpretNy->click();
            QVERIFY(w.ui.shown.empty());
            d.bnOpretNy->click();
            QCOMPARE(w.ui.shown.size(), std::size_t(1));
            QCOMPARE(w.ui.shown[0].text, std::string("Der kan maksimalt oprettes 10 undergrupper."));
            QCOMPARE(d.Model.Rows().size(), std::size_t(10));
            d.btnCancel->click();
        });
        QVERIFY(!RunUndergrupper(nullptr, *w.kunde));
        QCOMPARE(w.kunde->CountUndergrupper(), 1);
        QCOMPARE(w.kunde->GetUndergruppe(0)->Tekst, std::string("Pension"));
    }
};

QTEST_MAIN(TestVaerdiansaettelseDlg)
#include "test_vaerdiansaettelse_dlg.moc"
