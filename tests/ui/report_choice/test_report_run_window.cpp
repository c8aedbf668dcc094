// One report run in "Valg af udskrifter", through the main window's own wiring on the demo customers: a
// report printed after a change the user makes while the window is open (the decimals, a finished price
// update) is the report a fresh window prints after that change; and printing, previewing or exporting any
// report marks no customer changed, and a save afterwards writes the bytes the file had.

#include "../main/main_test_support.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/section_report.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/price_files.h"
#include "kursvang/ui/main/main_seams.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/report_choice/print_valg.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

namespace kursvang {

namespace {

/// Every text of the body rows a report built into the window's builder, one row a line.
std::string BodyText(TfPrint& dlg) {
    std::string out;
    for (const auto& s : dlg.HiPrintNT().Body()) {
        const auto* section = dynamic_cast<const print::TSection*>(s.get());
        if (!section || section->TableHead)
            continue;
        for (const std::string& t : section->Texts)
            out += t + "|";
        out += "\n";
    }
    return out;
}

/// Every report of the report table.
std::vector<int> Reports() {
    return reports::ReportBuilderTable::Instance().Numbers();
}

} // namespace

class ReportRunWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;
    std::vector<std::string> failures;

    /// The main window as the program builds it, with its own dialogs, on the customer file (and on the
    /// price database given).
    TfTreeMain& open(const std::string& file, TAutoKurser* prices = nullptr) {
        setup = test::FreshSetup();
        if (prices)
            setup->SetPrisDatabase(prices);
        window = test::OpenMainWindow(*setup, test::QuietServices(), file);
        if (!window->WorkingKunde())
            qFatal("kunden kunne ikke åbnes");
        ui.shown.clear();
        return *window;
    }

    void close() { test::CloseMainWindow(window, setup); }

    /// Runs `act` in "Valg af udskrifter" once the print command shows it, then closes it.
    void inReportChoice(std::function<void(TfPrint&)> act) {
        auto* timer = new QTimer;
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, started, act] {
            auto* dlg = qobject_cast<TfPrint*>(QApplication::activeModalWidget());
            if (dlg && dlg->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*dlg);
                dlg->reject();
                return;
            }
            if (started->elapsed() > 60000) {
                timer->stop();
                timer->deleteLater();
                failures.push_back("Valg af udskrifter blev ikke vist");
            }
        });
        timer->start();
        window->Action(QStringLiteral("ActionPrint"))->trigger();
    }

    /// Report `nr` for person 1, chosen as the window chooses it with its first values, built by the
    /// window as its print builds it.
    std::string printed(TfPrint& dlg, int nr) {
        dlg.ValgListe = reports::StandardValg(nr, *window->WorkingKunde(), 0);
        dlg.BuildReport(nr, nullptr);
        return BodyText(dlg);
    }

    /// The report as a fresh window prints it now.
    std::string fresh(int nr) {
        std::string text;
        inReportChoice([&](TfPrint& dlg) { text = printed(dlg, nr); });
        return text;
    }

    static void chooseDecimals(TfPrint& dlg, int decimals) {
        dlg.cbDec->setFocus();
        while (dlg.cbDec->currentIndex() < decimals)
            QTest::keyClick(dlg.cbDec, Qt::Key_Down);
        while (dlg.cbDec->currentIndex() > decimals)
            QTest::keyClick(dlg.cbDec, Qt::Key_Up);
        QCOMPARE(dlg.cbDec->currentIndex(), decimals);
    }

    std::string joinedFailures() const {
        std::string all;
        for (const std::string& f : failures)
            all += f + "; ";
        return all;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetBrugerInitialer("DEM");
    }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        world.reset();
    }
    void init() {
        failures.clear();
        DeleteRegDBKey(0, GetRegDBPath("Printvalg"));
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "HuskValgteUdskrifter", false);
        WriteIntToRegDB(0, GetRegDBPath("Print"), "AntalDecimaler", 0);
    }
    void cleanup() {
        close();
        WriteIntToRegDB(0, GetRegDBPath("Print"), "AntalDecimaler", 0);
    }

    // The decimals chosen while the window is open: every report printed after 0, 2 and 5 decimals is the
    // report a fresh window prints with them.
    void everyReportAfterADecimalsChangeIsTheFreshWindowsReport() {
        open(world->data() + "/10001.6D1");
        for (int decimals : {2, 5}) {
            std::vector<std::string> inOpen;
            inReportChoice([&](TfPrint& dlg) {
                for (int nr : Reports())
                    (void)printed(dlg, nr);
                chooseDecimals(dlg, decimals);
                // The window's run rounds to the decimals chosen.
                QCOMPARE(dlg.Koersel().AntalDecimaler(), decimals);
                for (int nr : Reports())
                    inOpen.push_back(printed(dlg, nr));
            });
            QVERIFY2(failures.empty(), joinedFailures().c_str());
            QCOMPARE(ReadAppInt(0, "Print", "AntalDecimaler", 0), decimals);
            const std::vector<int> numbers = Reports();
            for (std::size_t i = 0; i < numbers.size(); ++i)
                QVERIFY2(inOpen[i] == fresh(numbers[i]),
                         qPrintable(QString("rapport %1 med %2 decimaler:\n%3")
                                        .arg(numbers[i])
                                        .arg(decimals)
                                        .arg(QString::fromStdString(inOpen[i]))));
            // The status of the shares shows the market values with the decimals chosen.
            QVERIFY2(inOpen[1].find("," + std::string(static_cast<std::size_t>(decimals), '0') + "|") !=
                         std::string::npos,
                     inOpen[1].c_str());
            WriteIntToRegDB(0, GetRegDBPath("Print"), "AntalDecimaler", 0);
        }
    }

    // A price update that finishes while the window is open writes its prices into the customer: the reports
    // printed afterwards are those a fresh window prints with the new prices.
    void aPriceUpdateFinishedWhileTheWindowIsOpenIsPrinted() {
        const test_support::TempDir folder("kv-run-prices");
        TAutoKurser prices(folder.Path().string());
        TfTreeMain& w = open(world->data() + "/10001.6D1", &prices);
        TKunde& k = *w.WorkingKunde();
        TAktie& aktie = *k.GetAktie(0);
        TAarligOpl& statement = *aktie.GetAarligOpl(aktie.IndexOfAarligOpl(2016, pPerson1));
        statement.UsedAutoKurs = true;
        auto writePrices = [&](double kurs) {
            tools::PriceDatabase db;
            tools::PriceSecurity share;
            share.Isin = aktie.Fondskode;
            share.Navn = "Aktie";
            share.Kurser.fill(kurs);
            db.Aktier.push_back(share);
            tools::WritePriceDatabase(db, folder.Path().string());
        };
        writePrices(321.5);
        QVERIFY(prices.LoadPrices());
        k.HentAutoKurser();
        QCOMPARE(statement.Kurs, 321.5);

        std::vector<std::string> before, after;
        inReportChoice([&](TfPrint& dlg) {
            for (int nr : Reports())
                before.push_back(printed(dlg, nr));
            // The update writes the new files and reloads them, then tells the main window it is done.
            writePrices(400);
            QVERIFY(prices.LoadPrices());
            QCoreApplication::sendEvent(&w, new TPostedMessage(kMsgUpdate, 4, 0));
            for (int nr : Reports())
                after.push_back(printed(dlg, nr));
        });
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        QCOMPARE(statement.Kurs, 400.0);
        const std::vector<int> numbers = Reports();
        bool changed = false;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            changed = changed || after[i] != before[i];
            QVERIFY2(
                after[i] == fresh(numbers[i]),
                qPrintable(QString("rapport %1:\n%2").arg(numbers[i]).arg(QString::fromStdString(after[i]))));
        }
        QVERIFY(changed);
        close();
    }

    // Every report of every demo customer printed, previewed and exported from the window: the customer is
    // not marked changed, and a save writes the bytes the file had. The files are saved once first under a
    // fixed clock, so that a save's own stamps are the ones the file holds.
    void printingChangesNoCustomer() {
        const FixedClock clock(NowDateTime());
        const ScopedClock pinned(clock);
        for (const char* nummer : {"10001", "10002", "10003"}) {
            const std::string file = world->data() + "/" + nummer + ".6D1";
            QVERIFY2(QFile::exists(QString::fromStdString(file)), file.c_str());
            const std::string kept = test_support::ReadWholeFile(file);
            open(file);
            QVERIFY(window->Session().SaveTo(file) == CustomerSession::SaveResult::Saved);
            close();
            const std::string before = test_support::ReadWholeFile(file);

            TfTreeMain& w = open(file);
            QVERIFY(!w.Session().IsModified());
            inReportChoice([&](TfPrint& dlg) {
                for (int nr : Reports()) {
                    (void)printed(dlg, nr);
                    auto excel = reports::OpenSpreadsheet();
                    dlg.BuildReport(nr, excel.get());
                }
            });
            QVERIFY2(failures.empty(), joinedFailures().c_str());
            QVERIFY2(!w.Session().IsModified(), nummer);
            QVERIFY(w.Session().SaveTo(file) == CustomerSession::SaveResult::Saved);
            QVERIFY2(test_support::ReadWholeFile(file) == before, nummer);
            close();
            test_support::WriteWholeFile(file, kept);
        }
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::ReportRunWindowTest)
#include "test_report_run_window.moc"
