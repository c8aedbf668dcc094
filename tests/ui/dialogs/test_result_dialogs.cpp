// The gains result dialog with the results panel, the entry-value
// explanation and the gain simulation dialog, offscreen.
#include "../../foundation_qt/qt_test_env.h"
#include "../panels/share_fixture.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/granser.h"
#include "kursvang/ui/dialogs/ind_vrdi.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/dialogs/result_registration.h"
#include "kursvang/ui/dialogs/simula.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/views/tab_res.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Adds one sale line for a person, counted from 0. The purchase sum is derived so that sale less
// purchase equals the gain: 14000 with a gain of 10000 gives 4000. The line is moved into the
// person's sales object, so it must not be used after the last call.
void SalgsLinje(TAktie& a, int person, double salgsSum, double avance) {
    TNySalgPerson& salg = *a.GetNySalgPerson(person);
    auto l = salg.CreateAvanceObj();
    l->Beskatning = 20;
    l->SalgsSum = salgsSum;
    l->AnskfSum = salgsSum - avance;
    l->Avance = avance;
    salg.AddAvanceObj(std::move(l));
}

// An entry-value panel with one field: what OK copies into the first limit value.
class FakeIndgangsPanel : public TfTreePnl {
public:
    // Both inner widgets get a Qt parent, so they are freed with the panel and the raw pointers
    // below own nothing.
    FakeIndgangsPanel() {
        auto* layout = new QVBoxLayout(this);
        flade = new QWidget(this);
        layout->addWidget(flade);
        auto* inner = new QVBoxLayout(flade);
        felt = new QLineEdit(flade);
        inner->addWidget(felt);
    }
    // Stands for the panel's own validation: setting accept to false makes the dialog's OK be
    // refused.
    bool CommitPanel(bool, bool) override {
        ++commits;
        return accept;
    }
    // The part of the panel that the dialog is handed through the Flade hook, rather than the
    // panel itself.
    QWidget* flade;
    QLineEdit* felt;
    int commits = 0;
    bool accept = true;
};

// The fake entry-value panel as the result dialog is given it.
struct FakeIndgang {
    // With medGem false the Gem hook stays an empty function, which is how a caller without a way
    // to store the prices looks to RunResult.
    explicit FakeIndgang(bool medGem) {
        // Records the year it is asked for and keeps a plain pointer to the new panel, while
        // ownership goes to the caller. The pointer is therefore good only as long as the caller
        // keeps that panel.
        p.Lav = [this](int aar) -> std::unique_ptr<TfTreePnl> {
            this->aar = aar;
            auto panel = std::make_unique<FakeIndgangsPanel>();
            sidste = panel.get();
            return panel;
        };
        // The static_cast holds because Lav above creates no other kind of panel.
        p.Flade = [](TfTreePnl& panel) -> QWidget* { return static_cast<FakeIndgangsPanel&>(panel).flade; };
        if (medGem)
            p.Gem = [](TfTreePnl& panel, TAktieGranserAll& g) {
                g.GetAktieGranser(0).GetGranseObj(0).SetVaerdi(
                    static_cast<FakeIndgangsPanel&>(panel).felt->text().toDouble());
            };
    }
    // Lav holds this, so a copy would still write the year and the panel pointer into the object
    // it was copied from.
    FakeIndgang(const FakeIndgang&) = delete;
    FakeIndgang& operator=(const FakeIndgang&) = delete;
    IndgangsvaerdiPanel p;
    // The panel from the latest Lav call; null until the first one.
    FakeIndgangsPanel* sidste = nullptr;
    int aar = 0;
};

// Builds the limits from the inside out: one value in one person's list in one set, each moved
// into its owner once filled. The returned reference points to the set held by the customer, so
// the customer has to outlive it. Every call adds a further set.
TAktieGranserAll& Granser(TKunde& k, double vaerdi) {
    auto all = k.AktieGranserPerson().CreateAktieGraenseAll();
    auto pr = all->CreateAktieGranser();
    auto v = pr->CreateGranseObj();
    v->SetVaerdi(vaerdi);
    pr->AddGranseObj(std::move(v));
    all->AddAktieGranser(std::move(pr));
    return k.AktieGranserPerson().AddAktieGraenseAll(std::move(all));
}

// The index of a button in the dialog's bottom row.
int Plads(TfResult& dlg, QWidget* button) {
    // Gives -1 for a widget that is not in the row, so comparing two positions also fails when the
    // button expected last is missing.
    return dlg.pnlBottom->layout()->indexOf(button);
}

} // namespace

class ResultDialogsTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void theButtonsPerKind() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        NyAktie(*k, "DK0000000001", "Alfa");
        {
            // Each kind gets its own dialog in its own block, opened in the same order: Edit hands
            // over the object, Setup chooses the kind and reports whether that worked, and show
            // comes last, since isVisible() is false for children of a hidden window.
            TfResult dlg;
            dlg.Edit(&k->Aktier(), 1, 0);
            QVERIFY(dlg.Setup(TfResult::AktieAvance));
            dlg.show();
            QCOMPARE(dlg.btnOK->text(), QString("&Luk"));
            QVERIFY(!dlg.btnCancel->isVisible());
            QVERIFY(dlg.btnHelp->isVisible());
            QVERIFY(!dlg.pnNy->isVisible());
            QCOMPARE(dlg.HelpContext, 1018);
            QCOMPARE(dlg.size(), QSize(775, 425));
        }
        {
            TfResult dlg;
            dlg.Edit(&k->SimAvance(), 1, 0);
            QVERIFY(dlg.Setup(TfResult::Simulation));
            dlg.show();
            QCOMPARE(dlg.btnOK->text(), QString("&Luk"));
            QCOMPARE(dlg.btnCancel->text(), QString("&Genberegn"));
            QVERIFY(dlg.btnCancel->isVisible());
            QVERIFY(Plads(dlg, dlg.btnCancel) > Plads(dlg, dlg.btnHelp));
            QCOMPARE(dlg.HelpContext, 1022);
            // The cancel button doubles as the recalculate button here. The result is still
            // mrCancel, so a caller has to look at Genberegn to tell a recalculation from a plain
            // close.
            dlg.btnCancel->click();
            QVERIFY(dlg.Genberegn);
            QCOMPARE(dlg.result(), int(mrCancel));
            // The panel was given back and freed on close.
            QVERIFY(dlg.ResultPanel() == nullptr);
        }
        {
            FakeIndgang fake(true);
            TfResult dlg;
            // The hooks and the income year are in place before Setup, so that Lav can be asked
            // for a panel for 2016.
            dlg.Indgang = fake.p;
            dlg.IndkomstAar = 2016;
            dlg.Edit(&Granser(*k, 10), 1, 0);
            QVERIFY(dlg.Setup(TfResult::Indgangsvaerdier));
            dlg.show();
            QCOMPARE(fake.aar, 2016);
            QCOMPARE(dlg.btnOK->text(), QString("&Ok"));
            QCOMPARE(dlg.btnCancel->text(), QString("&Annuller"));
            QVERIFY(dlg.btnCancel->isVisible());
            QVERIFY(dlg.btnHelp->isVisible());
            QCOMPARE(dlg.HelpContext, 1459);
        }
    }

    void theShareGainsOfTheSelectedPersonFillTheTable() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde(0);
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        NyAktie(*k, "DK0000000002", "Beta");
        SalgsLinje(*a, 0, 14000, 10000);
        SalgsLinje(*a, 1, 9000, 1000);
        // Persons count from 0, so this picks the second one. Alfa has a line for both persons,
        // and the sums 9.000 and 1.000 below belong to this one, not the 14.000 of the first.
        k->PersonValgt = 1;
        TfResult dlg;
        dlg.Edit(&k->Aktier(), 1, 0);
        QVERIFY(dlg.Setup(TfResult::AktieAvance));
        TTableManager& m = dlg.ResultPanel()->Manager();
        QCOMPARE(m.ColCount(), 7);
        // The header and Alfa's line. Beta has no sale and so takes no line in the table.
        QCOMPARE(m.LineCount(), 2);
        QCOMPARE(m.GetCellText(m.GetCell(0, 6)), std::string("Avance"));
        // Amounts are shown as whole numbers with a point between the thousands, so 9000 reads
        // 9.000.
        QCOMPARE(m.GetCellText(m.GetCell(1, 2)), std::string("9.000"));
        QCOMPARE(m.GetCellText(m.GetCell(1, 6)), std::string("1.000"));
    }

    void theViewsColumnsAndLines() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        struct Case {
            std::uint8_t kind;
            TBusinessObj* object;
            int cols;
            std::string lastHeading;
        };
        for (const Case& c : {Case{TfTabRes::VisAktier, &k->Aktier(), 7, "Avance"},
                              Case{TfTabRes::VisObligationer, &k->Obligationer(), 5, "Avance"},
                              Case{TfTabRes::VisSimulation, &k->SimAvance(), 3, "Avance"}}) {
            // A bare panel without the dialog around it. Object and Kind are both set before
            // ActivatePanel, which builds the table from them.
            TfTabRes panel;
            panel.Edit(c.object, 1, 0);
            panel.Kind = c.kind;
            panel.ActivatePanel();
            QVERIFY(panel.Built());
            TTableManager& m = panel.Manager();
            QCOMPARE(m.ColCount(), c.cols);
            QCOMPARE(m.GetCellText(m.GetCell(0, c.cols - 1)), c.lastHeading);
            // The header and one empty line.
            QCOMPARE(m.LineCount(), 2);
            // Even the empty line uses the ordinary body line definition, so it has the same
            // columns as a filled one.
            QCOMPARE(m.Line(1).LineDef->Name, std::string("LINE_B"));
            // The name column stretches in the gains views; all columns share the simulation view.
            for (int col = 0; col < c.cols; ++col)
                QCOMPARE(m.ColProperty(col).Fixed, c.kind != TfTabRes::VisSimulation && col != 1);
        }
        // A panel without its object raises, so the dialog reports the failure.
        TfTabRes panel;
        // Neither Edit nor Kind has been called or set on this panel, so there is nothing to build
        // from.
        QVERIFY_THROWS_EXCEPTION(std::exception, panel.ActivatePanel());
    }

    void resizingRedistributesTheStretchingColumn() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TfResult dlg;
        dlg.Edit(&k->Aktier(), 1, 0);
        QVERIFY(dlg.Setup(TfResult::AktieAvance));
        dlg.show();
        // The starting widths are read below, so the window has to be up and laid out first;
        // otherwise they could change for reasons other than the resize.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        TTableManager& m = dlg.ResultPanel()->Manager();
        QCOMPARE(m.LineCount(), 2); // the header and one empty line
        const int navn = m.ColProperty(1).ActualWidth;
        const int isin = m.ColProperty(0).ActualWidth;
        dlg.resize(dlg.width() + 200, dlg.height());
        // The new size reaches the table through the event loop, so the check polls until the name
        // column has taken all of the 200 extra pixels. The long limit costs time only when the
        // check fails.
        QTRY_COMPARE_WITH_TIMEOUT(m.ColProperty(1).ActualWidth, navn + 200, 60000);
        QCOMPARE(m.ColProperty(0).ActualWidth, isin);
    }

    void escapeInTheTableClosesTheDialog() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TfResult dlg;
        dlg.Edit(&k->Aktier(), 1, 0);
        QVERIFY(dlg.Setup(TfResult::AktieAvance));
        dlg.show();
        TOvcTableEx* table = dlg.ResultPanel()->Table();
        table->setFocus();
        // The key goes to the table, not to the dialog, so this covers the way from the focused
        // table out to the dialog.
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(mrCancel));
        // Escape and the recalculate button both end with mrCancel; the flag staying false is what
        // keeps them apart.
        QVERIFY(!dlg.Genberegn);
    }

    void aPanelThatFailsToBuildIsReportedAndTheDialogIsNotShown() {
        auto k = NyKunde();
        // Both refusals below must leave this at 0. The runner answers mrOk, so a dialog that was
        // shown after all would also break the comparisons with mrCancel.
        int shown = 0;
        ScopedDialogRunner runner([&](QDialog&) {
            ++shown;
            return int(mrOk);
        });
        {
            // The simulation view of a share list: the panel cannot be built.
            ScriptedUserInterface ui;
            // Each block has its own scripted interface, so the one expected message is counted
            // from zero.
            ScopedUserInterface scoped(ui);
            QCOMPARE(RunResult(nullptr, k->Aktier(), 1, TfResult::Simulation, "x", 2016), int(mrCancel));
            QCOMPARE(ui.shown.size(), std::size_t(1));
        }
        {
            // Entry values without a way to store them are not offered.
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            FakeIndgang udenGem(false);
            QCOMPARE(RunResult(nullptr, Granser(*k, 1), 1, TfResult::Indgangsvaerdier, "x", 2016, nullptr,
                               udenGem.p),
                     int(mrCancel));
            QCOMPARE(ui.shown.size(), std::size_t(1));
        }
        QCOMPARE(shown, 0);
    }

    void entryValuesOkStoresTheTypedPricesAndCancelNothing() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        FakeIndgang fake(true);
        auto k = NyKunde();
        TAktieGranserAll& g = Granser(*k, 10);
        // Taken after Granser() has added its limits, so that later differences can come only from
        // the dialog.
        const std::string foer = KundeBytes(*k);
        // Annuller; an OK the panel refuses, then Annuller; OK.
        for (auto [refuse, ok] : {std::pair{false, false}, {true, false}, {false, true}}) {
            // Set only in the round with a refused OK, where it tells that the dialog stayed open
            // and the customer was untouched. In the other rounds it stays false, so it can be
            // compared with refuse every time.
            bool aaben = false;
            ScopedDialogRunner runner([&](QDialog& d) {
                // A cast to a reference throws if some other dialog is shown, instead of giving
                // null.
                auto& dlg = dynamic_cast<TfResult&>(d);
                dlg.show();
                // sidste is the panel made for this round, as each RunResult asks Lav for a new
                // one. The text is typed in every round, so the cancelled rounds have something to
                // discard.
                fake.sidste->felt->setText("123.5");
                if (refuse) {
                    // Affects this round's panel alone; the next one starts out accepting again.
                    fake.sidste->accept = false;
                    dlg.btnOK->click();
                    aaben = dlg.isVisible() && KundeBytes(*k) == foer;
                }
                (ok ? dlg.btnOK : dlg.btnCancel)->click();
                return dlg.result();
            });
            const int r = RunResult(nullptr, g, 1, TfResult::Indgangsvaerdier,
                                    "Aktier - indgangsværdier (kurser)", 2016, nullptr, fake.p);
            QCOMPARE(r, ok ? int(mrOk) : int(mrCancel));
            QCOMPARE(aaben, refuse);
            // The round that stores has to be the last one: after it the value is 123.5, and
            // neither the 10 nor the saved bytes would match in a later round.
            QCOMPARE(g.GetAktieGranser(0).GetGranseObj(0).GraenseKurs, ok ? 123.5 : 10.0);
            if (!ok)
                QVERIFY(KundeBytes(*k) == foer);
        }
    }

    void theEntryValueExplanationLeadsToTheEntryValueCommand() {
        int runs = 0;
        TfIndVrdi dlg([&] { ++runs; });
        QCOMPARE(dlg.windowTitle(), QString("Indgangsværdier"));
        // Read-only but enabled: a disabled field cannot be scrolled to its last paragraphs.
        QVERIFY(dlg.RichEdit1->isReadOnly() && dlg.RichEdit1->isEnabled());
        QCOMPARE(dlg.RichEdit1->toPlainText().split('\n').size(), 9);
        QVERIFY(
            dlg.RichEdit1->toPlainText().endsWith("(Husk! Der må ikke vælges nyt princip næste indkomstår)"));
        QVERIFY(!dlg.btnHelp->isVisible());
        // The signal is raised directly, which has the same effect as a click on the link without
        // having to find its place in the label.
        emit dlg.labVurderingsprincip->linkActivated("#");
        QCOMPARE(runs, 1);
    }

    // ---- simulation -------------------------------------------------------------

    void aRefusedOkShowsTheDialogAgainWithTheFirstShareAndTheTypedValues() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // Fixes today as 1 June 2016. The first step types that same day and is refused, as the
        // sale date must lie later; 1 September passes.
        const FixedClock clock(D(2016, 6, 1, 10, 0));
        const ScopedClock scopedClock(clock);
        auto k = NyKunde(0);
        NyAktie(*k, "DK0000000009", "Kun person 2");
        // Held by person 2 only. The share comes first in the list, so the choice for person 1 has
        // to skip it and start at Alfa.
        Bev(*k->GetAktie(0), D(2014, 1, 2), 10, pPerson2);
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2014, 1, 2), 50);
        TAktie* b = NyAktie(*k, "DK0000000002", "Beta");
        Bev(*b, D(2014, 1, 2), 40);
        // One object is kept for all three showings, and it is what carries the typed values from
        // a refused dialog to the next one. A new SimulationDialog would start afresh.
        SimulationDialog sim(nullptr, k->Aktier(), 0, "Simulation efter avance");

        // One step per Show(), run in order. The checks sit in functions returning void because
        // QCOMPARE leaves its function with a plain return on failure, which the runner lambda
        // below, returning int, would not allow.
        std::vector<std::function<void(TfSimula&)>> steps{
            [&](TfSimula& d) {
                // Only person 1's shares are offered.
                QCOMPARE(d.cbFondskode->count(), 2);
                QCOMPARE(d.cbNavn->itemText(1), QString("Beta"));
                d.cbNavn->setCurrentIndex(1);
                // QComboBox sends activated only for a choice by the user, not for
                // setCurrentIndex, so it is raised by hand. The dialog answers it by bringing the
                // other box and AktieTekst into line.
                emit d.cbNavn->activated(1);
                QCOMPARE(d.cbFondskode->currentText(), QString("DK0000000002"));
                QCOMPARE(d.AktieTekst, std::string("DK0000000002: Beta"));
                d.pbKursSalg->SetValue(275);
                d.deSimDato->setText("01-06-2016"); // today
                d.pbNominelInterval->SetValue(700);
                d.btnOK->click();
            },
            [&](TfSimula& d) {
                // The typed price, date and nominal interval are kept; the first share is chosen again.
                QCOMPARE(d.cbFondskode->currentIndex(), 0);
                QCOMPARE(d.AktieTekst, std::string("DK0000000001: Alfa"));
                QCOMPARE(d.pbKursSalg->Value(), 275.0);
                QCOMPARE(d.deSimDato->text(), QString("01-06-2016"));
                QCOMPARE(d.pbNominelInterval->Value(), 700.0);
                d.cbNavn->setCurrentIndex(1);
                emit d.cbNavn->activated(1);
                d.deSimDato->setText("01-09-2016");
                d.pbNominelInterval->SetValue(1000);
                // The order matters: the price interval is disabled while the expected price is
                // chosen, as the next step checks, and click() does nothing on a disabled button.
                d.rbOnsketAvan->click();
                d.rbKursInterval->click();
                d.pbKursInterval->SetValue(5);
                d.btnOK->click(); // no wanted gain
            },
            [&](TfSimula& d) {
                // After the refusal the share, the kind of calculation and the interval kind are
                // back at their starting choices, and the 5 typed as price interval is gone. The
                // date is kept.
                QCOMPARE(d.cbFondskode->currentIndex(), 0);
                QVERIFY(d.rbForventetKurs->isChecked());
                QVERIFY(d.rbNominelInterval->isChecked());
                QVERIFY(!d.rbKursInterval->isEnabled());
                QCOMPARE(d.pbKursInterval->Value(), 0.0);
                QCOMPARE(d.deSimDato->text(), QString("01-09-2016"));
                QVERIFY(d.ValgtAktie == nullptr);
                d.pbKursSalg->SetValue(310.5);
                d.pbNominelInterval->SetValue(2000);
                d.btnOK->click();
            },
        };
        // Counts the showings. at() throws if a fourth dialog turns up, instead of reading past
        // the end.
        std::size_t step = 0;
        ScopedDialogRunner runner([&](QDialog& dlg) {
            auto& d = dynamic_cast<TfSimula&>(dlg);
            d.show();
            steps.at(step++)(d);
            return d.result();
        });
        // A refused OK ends this Show() with mrRetry after one message, and the caller has to call
        // Show() again to get the next dialog.
        QCOMPARE(sim.Show().ModalResult, int(mrRetry));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("Forventet salgsdato skal ligge efter dags dato."));
        QCOMPARE(sim.Show().ModalResult, int(mrRetry));
        QCOMPARE(ui.shown.size(), std::size_t(2));
        QCOMPARE(ui.shown[1].text, std::string("Ønsket avance skal udfyldes med en værdi > 0."));
        DialogAnswer second = sim.Show();
        QCOMPARE(second.ModalResult, int(mrOk));
        QCOMPARE(second.Isin, std::string("DK0000000001"));
        QCOMPARE(second.Text, std::string("DK0000000001: Alfa"));
        // The values land on Alfa, the share chosen at the start of the last dialog, although Beta
        // was picked in both earlier ones.
        QCOMPARE(a->KursSalg, 310.5);
        QCOMPARE(a->Avance, 0.0);
        QCOMPARE(a->SimDato, D(2016, 9, 1));
        // The 5 from the second dialog was never accepted. The last OK used the nominal interval,
        // so only that one carries a value.
        QCOMPARE(a->KursInterval, 0.0);
        QCOMPARE(a->NominelInterval, 2000.0);
    }

    void withoutAnOfferedShareOkIsRefusedAndAnnullerCloses() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde(0);
        Bev(*NyAktie(*k, "DK0000000009", "Kun person 2"), D(2014, 1, 2), 10, pPerson2);
        SimulationDialog sim(nullptr, k->Aktier(), 0, "Simulation efter avance");
        // Captured by reference, so the same runner presses OK in the first showing and Annuller
        // in the second.
        bool ok = true;
        // Starts at -1 so that the 0 expected below can come only from a dialog that was really
        // shown.
        int offered = -1;
        ScopedDialogRunner runner([&](QDialog& dlg) {
            auto& d = dynamic_cast<TfSimula&>(dlg);
            d.show();
            offered = d.cbFondskode->count();
            // Price, date and nominal interval are filled in, so that the missing share is what
            // stands in the way of OK.
            d.pbKursSalg->SetValue(100);
            d.deSimDato->setText("01-09-2030");
            d.pbNominelInterval->SetValue(100);
            (ok ? d.btnOK : d.btnCancel)->click();
            return d.result();
        });
        QCOMPARE(sim.Show().ModalResult, int(mrRetry));
        QCOMPARE(offered, 0);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        ok = false;
        QCOMPARE(sim.Show().ModalResult, int(mrCancel));
        // Still the one message from the refused OK: Annuller closes without a new one.
        QCOMPARE(ui.shown.size(), std::size_t(1));
    }

    void afterARefusedOkTheCloseBoxClosesWithCancel() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde(0);
        Bev(*NyAktie(*k, "DK0000000001", "Alfa"), D(2014, 1, 2), 50);
        SimulationDialog sim(nullptr, k->Aktier(), 0, "Simulation efter avance");
        // The starting values differ from the expected 12 and 0, so the checks at the end fail
        // unless the runner has read the field.
        int digits = 0, decimals = -1;
        bool refuse = true;
        ScopedDialogRunner runner([&](QDialog& dlg) {
            auto& d = dynamic_cast<TfSimula&>(dlg);
            d.show();
            // Read while the dialog is open, because it is no longer at hand once Show() has
            // returned.
            digits = d.pbAvance->Digits();
            decimals = d.pbAvance->Decimals();
            if (refuse)
                d.btnOK->click(); // no expected price
            else
                d.close();
            return d.result();
        });
        QCOMPARE(sim.Show().ModalResult, int(mrRetry));
        refuse = false;
        // The mrRetry of the refused OK must not linger: closing the next dialog has to give
        // mrCancel, or a caller that repeats on mrRetry would open it again.
        QCOMPARE(sim.Show().ModalResult, int(mrCancel));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        // The wanted gain is whole kroner of up to twelve digits.
        QCOMPARE(digits, 12);
        QCOMPARE(decimals, 0);
    }

    void theRegisteredDialogsAnswerTheCommands() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        MainDialogs dialogs;
        int ekstra = 0;
        // The callback is what the link in the entry-value explanation runs in the end; ekstra
        // counts it.
        RegisterResultDialogs(dialogs, [&] { ++ekstra; });
        QVERIFY(dialogs.Has(dlg::Result));
        QVERIFY(dialogs.Has(dlg::Simulation));
        QVERIFY(dialogs.Has(dlg::IndVrdi));
        auto k = NyKunde();
        // One runner serves both commands and tells the dialogs apart by type. A dialog of any
        // other type is answered with mrCancel, so it would show up as a failed check further
        // down.
        ScopedDialogRunner runner([&](QDialog& d) {
            d.show();
            if (auto* r = dynamic_cast<TfResult*>(&d)) {
                r->btnCancel->click(); // "&Genberegn"
                return r->result();
            }
            if (auto* i = dynamic_cast<TfIndVrdi*>(&d)) {
                emit i->labVurderingsprincip->linkActivated("#");
                i->btnOK->click();
                return i->result();
            }
            return int(mrCancel);
        });
        DialogCall call;
        call.Dialog = dlg::Result;
        call.Kunde = k.get();
        call.Object = &k->SimAvance();
        call.Mode = 1;
        // The number has to select the simulation view, which fits the SimAvance object and is the
        // kind whose btnCancel asks for a recalculation.
        call.Setup = 2;
        call.Caption = "Avancesimulation - x";
        const DialogAnswer a = dialogs.Run(nullptr, call);
        // The flag set on the dialog has to reach the answer, since the dialog itself is out of
        // the caller's reach after Run.
        QVERIFY(a.Genberegn);
        DialogCall iv;
        iv.Dialog = dlg::IndVrdi;
        iv.Kunde = k.get();
        // The answer is not needed here; what counts is that the link reached the callback given
        // at registration, once.
        dialogs.Run(nullptr, iv);
        QCOMPARE(ekstra, 1);
    }
};

QTEST_MAIN(ResultDialogsTest)
#include "test_result_dialogs.moc"
