// "Avance simulering" through the main window on the demo customers, with the
// program's own dialogs and the real calculation library, on a clock past the
// income year: the inputs are typed into the simulation dialog and the rows of
// the result are read from its table.
//
// Hand calculations (prices in percent of nominal; the dialog sells nominal):
// - 10001 Karen Holm, Kattegat: bought 100 at 150 and 50 at 180 (average 160),
//   80 sold at 250 in 2016, so 7.000 nominal are left at 160.
//   Price 300, step 300: row i sells 7.000 - 300 i and gains it x 1,40
//   (row 0: 70 x (300 - 160) = 9.800; row 19: 1.300 x 1,40 = 1.820).
//   Wanted gain 5.000, price step 10: row 0 sells the 7.000 at
//   160 + 5.000 / 7.000 x 100 = 231,43; row i sells at 231,43 + 10 i the nominal
//   5.000 / ((price - 160) / 100) (row 1: 5.000 / 0,8143 = 6.140); each gains 5.000.
// - 10002, the second person Inger Lund, Mols: 100 shares of 100 bought at 400,
//   split into 500 of 20, 200 sold at 90 (450 %): 6.000 nominal left at 400 %.
//   Price 500, step 300: row i sells 6.000 - 300 i and gains it x 1,00.
// - 10003 Fjordbyg ApS, Kattegat under mark-to-market: 100 of the 200 shares left,
//   valued at the 2016 year end at 240: 10.000 nominal at 240.
//   Price 300, step 500: row i sells 10.000 - 500 i and gains it x 0,60
//   (row 0: 6.000). Wanted gain 5.000, price step 10: row 0 at 240 + 50 = 290;
//   mark-to-market sells whole nominal amounts, so row 1 at 300 sells 8.333,33
//   of which the 8.333 whole units gain 4.999,80, shown as 5.000.
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/kunde.h"
#include "kursvang/test_support/files.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/dialogs/simula.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/views/tab_res.h"
#include "main_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>
#include <cmath>
#include <fstream>
#include <iterator>

using namespace kursvang;

namespace {

struct Row {
    std::string nominel, kurs, avance;
    bool operator==(const Row&) const = default;
};

// Types a text into a field as a user does: a click into it, everything selected, the keys.
void typeInto(QWidget* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

class SimulationTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    // Past the income year, as on any machine now: 2 March 2026.
    FixedClock clock{EncodeDate(2026, 3, 2) + 0.5};
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&clock);
        SetBrugerInitialer("TST");
    }
    // Also after a failed check: the customer closes without a question and its lock goes.
    void cleanup() { test::CloseMainWindow(window, setup); }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }

    void theTypedSaleIsWhatTheRowsShow_data() {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<int>("person");
        QTest::addColumn<QString>("navn");    // typed into the name list
        QTest::addColumn<double>("kursSalg"); // 0: the wanted gain is typed instead
        QTest::addColumn<double>("avance");
        QTest::addColumn<double>("interval"); // nominal step with a price, price step with a gain
        QTest::addColumn<double>("beholdning");
        QTest::addColumn<double>("anskaffelse");    // percent of nominal left
        QTest::addColumn<QString>("foersteRaekke"); // row 0 as worked out above
        QTest::newRow("person, price")
            << "10001" << 0 << "Kattegat" << 300.0 << 0.0 << 300.0 << 7000.0 << 160.0 << "7.000|300,00|9.800";
        QTest::newRow("person, wanted gain")
            << "10001" << 0 << "Kattegat" << 0.0 << 5000.0 << 10.0 << 7000.0 << 160.0 << "7.000|231,43|5.000";
        QTest::newRow("couple's second person, price")
            << "10002" << 1 << "Mols" << 500.0 << 0.0 << 300.0 << 6000.0 << 400.0 << "6.000|500,00|6.000";
        QTest::newRow("company, price") << "10003" << 0 << "Kattegat" << 300.0 << 0.0 << 500.0 << 10000.0
                                        << 240.0 << "10.000|300,00|6.000";
        QTest::newRow("company, wanted gain") << "10003" << 0 << "Kattegat" << 0.0 << 5000.0 << 10.0
                                              << 10000.0 << 240.0 << "10.000|290,00|5.000";
    }

    void theTypedSaleIsWhatTheRowsShow() {
        QFETCH(QString, kunde);
        QFETCH(int, person);
        QFETCH(QString, navn);
        QFETCH(double, kursSalg);
        QFETCH(double, avance);
        QFETCH(double, interval);
        QFETCH(double, beholdning);
        QFETCH(double, anskaffelse);
        QFETCH(QString, foersteRaekke);
        ui.shown.clear();
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietServices(),
                                      world->data() + "/" + kunde.toStdString() + ".6D1");
        QVERIFY(window->WorkingKunde());
        if (person == 1)
            window->Action(QStringLiteral("ActionPerson2"))->trigger();

        std::vector<Row> rows;
        std::string caption;
        int simulations = 0;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            if (auto* sim = dynamic_cast<TfSimula*>(&d)) {
                ++simulations;
                sim->show();
                QTest::keyClicks(sim->cbNavn, navn);
                if (kursSalg > 0) {
                    typeInto(sim->pbKursSalg, QString::number(kursSalg));
                } else {
                    QTest::mouseClick(sim->rbOnsketAvan, Qt::LeftButton);
                    typeInto(sim->pbAvance, QString::number(avance));
                    QTest::mouseClick(sim->rbKursInterval, Qt::LeftButton);
                }
                // A year after "today": a day a user can type.
                typeInto(sim->deSimDato, QStringLiteral("02032027"));
                typeInto(kursSalg > 0 ? sim->pbNominelInterval : sim->pbKursInterval,
                         QString::number(interval));
                QTest::mouseClick(sim->btnOK, Qt::LeftButton);
                return sim->result();
            }
            auto& result = dynamic_cast<TfResult&>(d);
            result.show();
            caption = result.windowTitle().toStdString();
            TTableManager& m = result.ResultPanel()->Manager();
            for (int r = 1; r < m.LineCount(); ++r)
                rows.push_back({m.GetCellText(m.GetCell(r, 0)), m.GetCellText(m.GetCell(r, 1)),
                                m.GetCellText(m.GetCell(r, 2))});
            result.btnOK->click();
            return result.result();
        });
        window->Action(QStringLiteral("mmiAvanceSimulering"))->trigger();
        QString messages;
        for (const auto& s : ui.shown)
            messages += QString::fromStdString(s.text) + QLatin1Char('\n');
        QVERIFY2(ui.shown.empty(), qPrintable(messages));
        QCOMPARE(simulations, 1);
        QVERIFY2(caption.find(navn.toStdString()) != std::string::npos, caption.c_str());

        // The hand calculation of every row.
        auto tal = [](double v, int decimals = 0) { return FormatReal(0, decimals, true, v); };
        std::vector<Row> expected;
        for (int i = 0; i < 20; ++i) {
            if (kursSalg > 0) {
                const double x = beholdning - interval * i;
                expected.push_back({tal(x), tal(kursSalg, 2), tal(x * (kursSalg - anskaffelse) / 100)});
            } else {
                const double kurs = anskaffelse + avance / beholdning * 100 + interval * i;
                const double x = avance / ((kurs - anskaffelse) / 100);
                // Mark-to-market sells whole nominal amounts.
                const double solgt = kunde == "10003" ? std::trunc(x) : x;
                expected.push_back({tal(x), tal(kurs, 2), tal(solgt * (kurs - anskaffelse) / 100)});
            }
        }
        QVERIFY(!rows.empty());
        QCOMPARE(QString::fromStdString(rows[0].nominel + '|' + rows[0].kurs + '|' + rows[0].avance),
                 foersteRaekke);
        QCOMPARE(rows, expected);
    }

    // A nominal step too large for twenty rows of the holding is made smaller by the simulation (7.000 left:
    // 7.000 / 1.900 whole hundreds, 300): the result says which step its rows took.
    void theResultShowsTheNominalStepItTook_data() {
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("linje");
        QTest::newRow("kept") << 300.0 << "Nominelt interval: 300";
        QTest::newRow("made smaller")
            << 500.0
            << "Nominelt interval: 300 (angivet 500, men beholdningen rummer ikke 20 rækker med det)";
        QTest::newRow("made smaller, thousands")
            << 2500.0
            << "Nominelt interval: 300 (angivet 2.500, men beholdningen rummer ikke 20 rækker med det)";
    }
    void theResultShowsTheNominalStepItTook() {
        QFETCH(double, interval);
        QFETCH(QString, linje);
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietServices(), world->data() + "/10001.6D1");
        QVERIFY(window->WorkingKunde());
        QString shown;
        bool visible = false;
        double step = -1;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            if (auto* sim = dynamic_cast<TfSimula*>(&d)) {
                sim->show();
                QTest::keyClicks(sim->cbNavn, QStringLiteral("Kattegat"));
                typeInto(sim->pbKursSalg, QStringLiteral("300"));
                typeInto(sim->deSimDato, QStringLiteral("02032027"));
                typeInto(sim->pbNominelInterval, QString::number(interval));
                QTest::mouseClick(sim->btnOK, Qt::LeftButton);
                return sim->result();
            }
            auto& result = dynamic_cast<TfResult&>(d);
            result.show();
            const auto* note = result.findChild<QLabel*>(QStringLiteral("labNote"));
            shown = note ? note->text() : QString();
            visible = note && note->isVisible();
            TTableManager& m = result.ResultPanel()->Manager();
            const std::string first = m.GetCellText(m.GetCell(1, 0)), second = m.GetCellText(m.GetCell(2, 0));
            step = std::stod(RemoveChar(first, '.')) - std::stod(RemoveChar(second, '.'));
            result.btnOK->click();
            return result.result();
        });
        window->Action(QStringLiteral("mmiAvanceSimulering"))->trigger();
        QVERIFY(visible);
        QCOMPARE(shown, linje);
        QCOMPARE(step, 300.0);
    }

    // Asking for figures changes nothing: after the share gains, the bonds' gains overview or a simulation
    // of a customer as it was opened, for either person of the couple, closing asks nothing and writes
    // nothing. (The selected person is stored with the customer: the couple's file is saved with person 2
    // selected first, so that it opens as the user left it.)
    void figuresLeaveTheCustomerAsItWas_data() {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<int>("person");
        QTest::addColumn<QString>("command");
        for (const auto& [kunde, person] : {std::pair{"10001", 0}, {"10002", 0}, {"10002", 1}, {"10003", 0}})
            for (const char* command : {"mmiAvanceaktier1", "mmiAvanceObl", "mmiAvanceSimulering"})
                QTest::newRow(
                    (std::string(kunde) + " person " + std::to_string(person + 1) + " " + command).c_str())
                    << kunde << person << command;
    }
    void figuresLeaveTheCustomerAsItWas() {
        QFETCH(QString, kunde);
        QFETCH(int, person);
        QFETCH(QString, command);
        const std::string file = world->data() + "/" + kunde.toStdString() + ".6D1";
        const std::string kept = test_support::ReadWholeFile(file);
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietServices(), file);
        QVERIFY(window->WorkingKunde());
        if (person == 1) {
            window->Action(QStringLiteral("ActionPerson2"))->trigger();
            window->Action(QStringLiteral("ActionSave"))->trigger();
        }
        QCOMPARE(int(window->WorkingKunde()->PersonValgt), person);
        QVERIFY(!window->IsKundeModified());
        std::ifstream before(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()};
        int results = 0;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            if (auto* sim = dynamic_cast<TfSimula*>(&d)) {
                sim->show();
                typeInto(sim->pbKursSalg, QStringLiteral("300"));
                typeInto(sim->deSimDato, QStringLiteral("02032027"));
                typeInto(sim->pbNominelInterval, QStringLiteral("100"));
                QTest::mouseClick(sim->btnOK, Qt::LeftButton);
                return sim->result();
            }
            if (auto* result = dynamic_cast<TfResult*>(&d);
                result && result->Kind() != TfResult::Indgangsvaerdier) {
                ++results;
                result->show();
                result->btnOK->click();
                return result->result();
            }
            d.reject();
            return d.result();
        });
        window->Action(command)->trigger();
        QCOMPARE(results, 1);
        QVERIFY(!window->IsKundeModified());
        ui.shown.clear();
        window->Action(QStringLiteral("ActionClose"))->trigger();
        QVERIFY2(ui.shown.empty(), ui.shown.empty() ? "" : ui.shown.front().text.c_str());
        QVERIFY(!window->WorkingKunde());
        std::ifstream after(file, std::ios::binary);
        QVERIFY(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()) ==
                bytes);
        test_support::WriteWholeFile(file, kept);
    }
};

QTEST_MAIN(SimulationTest)
#include "test_simulation.moc"
