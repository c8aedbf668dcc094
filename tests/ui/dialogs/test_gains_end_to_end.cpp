// The gains result and the simulation through the real calculation library,
// on the demo couple.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_gains.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/dialogs/simula.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/views/tab_res.h"

#include <QComboBox>
#include <QtTest>

using namespace kursvang;

class GainsEndToEndTest : public QObject {
    Q_OBJECT

private:
    // The order of these members matters: each scoped member takes the object declared just before
    // it, so that object must be built first and is destroyed last. The library and the log are
    // shared by both tests.
    test::QtSettingsEnv env;
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    KalkyleLibrary lib;
    TXMLLog log;

private slots:
    void theShareGainsInTheDialogAreTheModelsFigures() {
        auto k = tools::MakeDemoCoupleWithSales2016();
        // Kept in a variable so that it lives through the later StartetBeregning calls, and
        // declared after the customer so that it goes first.
        const auto beregning = NyBeregning(*k, lib, log);
        // The library calculates the selected person's gains.
        for (std::uint8_t person : {0, 1}) {
            // The person must be chosen before the calculation, because its result is then put
            // into the customer, and the dialog shows the figures of that person.
            k->PersonValgt = person;
            k->AnvendAvanceAktier(k->StartetBeregning().AvanceAktier(k->GetBeregningsRamme(), false));
            // The model's sale lines of the person, in share order.
            std::vector<std::vector<std::string>> expected;
            for (std::int32_t i = 0; i < k->Aktier().Count(); ++i) {
                auto& a = *static_cast<TAktie*>(k->Aktier().GetItem(i));
                const TNySalgPerson& s = *a.GetNySalgPerson(person);
                for (std::int32_t j = 0; j < s.CountAvanceObj(); ++j) {
                    const TAvanceObj& l = s.GetAvanceObj(j);
                    // Other kinds are parcel lines, which the table leaves out, so they must not
                    // be expected either.
                    if (l.Beskatning == 20)
                        expected.push_back({a.Fondskode, FormatReal(0, 0, true, l.SalgsSum),
                                            FormatReal(0, 0, true, l.Avance)});
                }
            }
            // Without this two empty lists would compare equal and the test would prove nothing.
            QVERIFY(!expected.empty());
            std::vector<std::vector<std::string>> shown;
            // The lambda runs when RunResult opens its dialog, in place of a user. The cast to a
            // reference throws if a dialog of another type turns up.
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfResult&>(d);
                dlg.show();
                TTableManager& m = dlg.ResultPanel()->Manager();
                // Row 0 holds the headings. Columns 0, 2 and 6 are the ISIN, the sale sum and the
                // gain, the same three texts as in expected.
                for (int r = 1; r < m.LineCount(); ++r)
                    shown.push_back({m.GetCellText(m.GetCell(r, 0)), m.GetCellText(m.GetCell(r, 2)),
                                     m.GetCellText(m.GetCell(r, 6))});
                dlg.btnOK->click();
                return dlg.result();
            });
            QCOMPARE(RunResult(nullptr, k->Aktier(), 1, TfResult::AktieAvance,
                               "Avanceoversigt for aktier i året 2016", 2016),
                     int(mrOk));
            QCOMPARE(shown, expected);
        }
    }

    void aSimulationOfOneShareShowsTheLibrarysRows() {
        auto k = tools::MakeDemoCoupleWithSales2016();
        k->PersonValgt = 0;
        const auto beregning = NyBeregning(*k, lib, log);
        // The dialog refuses a sale date that is not after today. With the clock fixed at 1 June
        // 2016 the date 3 October 2016 stays valid whenever the test is run.
        const FixedClock clock(EncodeDate(2016, 6, 1));
        const ScopedClock scopedClock(clock);
        SimulationDialog sim(nullptr, k->Aktier(), 0, "Simulation efter avance");
        DialogAnswer chosen;
        {
            // The runner lives only in this block, so the one for the simulation dialog is gone
            // before the one for the result dialog is set up.
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfSimula&>(d);
                dlg.show();
                dlg.pbKursSalg->SetValue(250);
                dlg.deSimDato->SetDate(EncodeDate(2016, 10, 3));
                dlg.pbNominelInterval->SetValue(500);
                dlg.btnOK->click();
                return dlg.result();
            });
            chosen = sim.Show();
        }
        QCOMPARE(chosen.ModalResult, int(mrOk));
        // The dialog answers with an ISIN, while the calculation wants the position in the share
        // list. A negative index means not found and must not be passed on.
        const std::int32_t index = TKunde::IndexOfFondskode(k->Aktier(), chosen.Isin);
        QVERIFY(index >= 0);
        k->AnvendSimAvance(k->StartetBeregning().SimAvance(index, k->GetBeregningsRamme()));
        const TSimAvance& result = k->SimAvance();
        // Also guards the reading of row 1 and of element 0 further down.
        QVERIFY(result.CountSingSimAvance() > 0);
        int lines = 0;
        std::string firstGain;
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfResult&>(d);
            dlg.show();
            TTableManager& m = dlg.ResultPanel()->Manager();
            // The heading line is not a result row.
            lines = m.LineCount() - 1;
            firstGain = m.GetCellText(m.GetCell(1, 2));
            dlg.btnOK->click();
            return dlg.result();
        });
        // Starts as true, so the false checked below must have been written by RunResult.
        bool genberegn = true;
        RunResult(nullptr, k->SimAvance(), 1, TfResult::Simulation, "Avancesimulation - " + chosen.Text, 2016,
                  &genberegn);
        QVERIFY(!genberegn);
        QCOMPARE(lines, int(result.CountSingSimAvance()));
        QCOMPARE(firstGain, FormatReal(0, 0, true, result.GetSingSimAvance(0).Avance));
    }
};

QTEST_MAIN(GainsEndToEndTest)
#include "test_gains_end_to_end.moc"
