// One report run in "Valg af udskrifter", through the main window's own wiring on the demo customers: a
// report printed after a change the user makes while the window is open (the decimals, an entry value in the
// table the window's button leads to, a price update from the price server that finishes) is the report a
// fresh window prints after that change; and printing, previewing or exporting any report marks no customer
// changed, and a save afterwards writes the bytes the file had.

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
#include "kursvang/services/update/price_update.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_folder.h"
#include "kursvang/tools/par_over_graensen.h"
#include "kursvang/tools/price_files.h"
#include "kursvang/ui/dialogs/ind_vrdi.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/main_seams.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/report_choice/print_valg.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "loopback_http_server.h"
#include "served_price_set.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <cmath>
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

    /// The main window as the program builds it, with its own dialogs, on the customer file.
    TfTreeMain& open(const std::string& file) {
        setup = test::FreshSetup();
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

    /// Each report printed after a change equals the report a fresh window prints now, and some report
    /// printed other texts before it.
    void expectFresh(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        const std::vector<int> numbers = Reports();
        QCOMPARE(after.size(), numbers.size());
        bool changed = false;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            changed = changed || after[i] != before[i];
            QVERIFY2(
                after[i] == fresh(numbers[i]),
                qPrintable(QString("rapport %1:\n%2").arg(numbers[i]).arg(QString::fromStdString(after[i]))));
        }
        QVERIFY(changed);
    }

    /// Keys the entry price 700 into every open value cell of the couple's share bought in 2004, as its
    /// owner keys it in the table of entry values.
    void editEntryValue(TfResult& dlg) {
        auto* table = dlg.findChild<TOvcTableEx*>();
        TTableManager* m = table ? table->TabMan() : nullptr;
        for (int r = 0; m && r < m->LineCount(); ++r) {
            if (m->GetCellText(m->Line(r).Cell(0)) != tools::overgraensen::kVesthavn)
                continue;
            int keyed = 0;
            for (int c = 3; c < m->ColCount(); ++c)
                if (m->Line(r).Cell(c).Enabled && m->CommitText(r, c, "700") == TEditOutcome::Stored)
                    ++keyed;
            if (keyed == 0)
                failures.push_back("der kunne ikke tastes nogen indgangsværdi");
            return;
        }
        failures.push_back("indgangsværdierne blev ikke vist");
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
        DeleteRegDBValue(0, GetRegDBPath("Server"), "KursServer");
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
                QCOMPARE(dlg.RapportKoersel().AntalDecimaler(), decimals);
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

    // Entry values keyed while the window is open, through its button "Indgangsværdier (kurser)", the
    // explanation's link and the table of entry values as the program opens them: every report printed
    // afterwards is the report a fresh window prints with the values, and some report shows them. The
    // couple's share bought in 2004 is worth more than the limit of 2005 only at the price keyed, and its
    // gain is then taxed.
    void entryValuesKeyedWhileTheWindowIsOpenArePrinted() {
        const std::string file = world->data() + "/10005.6D1";
        tools::WriteDemoKundeFil(file, *tools::MakeParOverGraensen(false, false));
        open(file);
        const ScopedDialogRunner runner([this](QDialog& d) {
            d.show();
            if (auto* forklaring = dynamic_cast<TfIndVrdi*>(&d)) {
                emit forklaring->labVurderingsprincip->linkActivated(QStringLiteral("#"));
                forklaring->btnOK->click();
            } else if (auto* tabel = dynamic_cast<TfResult*>(&d)) {
                editEntryValue(*tabel);
                tabel->btnOK->click();
            } else {
                failures.push_back("uventet dialog " + d.objectName().toStdString());
                d.reject();
            }
            return d.result();
        });
        std::vector<std::string> before, after;
        inReportChoice([&](TfPrint& dlg) {
            for (int nr : Reports())
                before.push_back(printed(dlg, nr));
            dlg.findChild<QCheckBox*>(QStringLiteral("A_AvanceChk"))->click();
            auto* button = dlg.findChild<QPushButton*>(QStringLiteral("bAktieAvanceIndgangsvrdi"));
            QVERIFY(button && button->isEnabled());
            button->click();
            for (int nr : Reports())
                after.push_back(printed(dlg, nr));
        });
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        expectFresh(before, after);
    }

    // A price update from the price server (on this machine) that finishes while the window is open, run by
    // the program's own update from its start: the customer takes the new prices, and every report printed
    // afterwards is the report a fresh window prints with them.
    void aPriceUpdateFinishedWhileTheWindowIsOpenIsPrinted() {
        const std::string folder = world->program() + "/XMLStamdata";
        tools::PriceDatabase priser = tools::MakeSyntheticPrices(40, 12, 2016);
        tools::AddDemoPrices(priser);
        // The server holds a newer version in which every share costs a quarter more.
        for (tools::PriceSecurity& aktie : priser.Aktier)
            for (double& kurs : aktie.Kurser)
                kurs = std::round(kurs * 125) / 100;
        priser.CurrentVersion = 2;
        const test::ServedPriceSet served(priser);
        test::LoopbackHttpServer server;
        served.Serve(server);
        // The version is answered late: the update ends only once the window is open.
        server.Answer(test::kPriceRemotePath + "Version.xml",
                      {.body = served.remote.at("Version.xml"), .delay = std::chrono::milliseconds(4000)});
        TAutoKurser prices(folder);
        QVERIFY(prices.LoadPrices());
        // The window and its update end before the prices they reload go.
        const auto closeFirst = qScopeGuard([this] { close(); });
        setup = test::FreshSetup();
        WriteStrToRegDB(0, GetRegDBPath("Server"), "KursServer", server.BaseUrl());
        setup->SetPrisDatabase(&prices);
        MainWindowServices services = test::QuietServices();
        services.startPriceUpdate = nullptr;
        services.runUpdateCheck = [](bool, QWidget*) {};
        services.getFaqLink = [](const std::function<bool()>&) { return std::string(); };
        window = std::make_unique<TfTreeMain>(*setup, std::move(services));
        QVERIFY(setup->KursOpdateringKoerer);
        window->OpenKundeFil(world->data() + "/10001.6D1");
        TKunde* k = window->WorkingKunde();
        QVERIFY(k);
        TAktie& aktie = *k->GetAktie(0);
        TAarligOpl& statement = *aktie.GetAarligOpl(aktie.IndexOfAarligOpl(2016, pPerson1));
        QVERIFY(statement.UsedAutoKurs);
        const double old = statement.Kurs;

        std::vector<std::string> before, after;
        inReportChoice([&](TfPrint& dlg) {
            QVERIFY2(setup->KursOpdateringKoerer, "kursopdateringen sluttede, før vinduet var åbent");
            for (int nr : Reports())
                before.push_back(printed(dlg, nr));
            QTRY_VERIFY_WITH_TIMEOUT(!setup->KursOpdateringKoerer, 60000);
            for (int nr : Reports())
                after.push_back(printed(dlg, nr));
        });
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        QCOMPARE(window->StatusText(), QString::fromStdString(KursStatusText(ksKursdataKlar)));
        QCOMPARE(server.Requests(test::kPriceRemotePath + "aktiedata.txt"), 1);
        QVERIFY2(statement.Kurs != old, qPrintable(QString::number(old)));
        expectFresh(before, after);
    }

    // A notes report makes the principle chosen for it the customer's, and it stays: the report prints under
    // it, the customer counts as changed and is asked about at close, and the save carries the principle
    // into the file and the XML.
    void aNotesReportSetsTheCustomersPrinciple() {
        const std::string file = world->data() + "/10002.6D1";
        const std::string kept = test_support::ReadWholeFile(file);
        const auto restore = qScopeGuard([&] {
            close();
            test_support::WriteWholeFile(file, kept);
        });
        TfTreeMain& w = open(file);
        QCOMPARE(int(w.WorkingKunde()->RgnSkPrincip), 1);
        QVERIFY(!w.Session().IsModified());
        std::string text;
        inReportChoice([&](TfPrint& dlg) {
            dlg.ValgListe = reports::StandardValg(13, *w.WorkingKunde(), 0);
            dlg.ValgListe.Last().Princip = 2;
            dlg.BuildReport(13, nullptr);
            text = BodyText(dlg);
        });
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        QVERIFY2(text.find("Oversigten er baseret på: Anskaffelsessum efter gennemsnitsmetoden") !=
                     std::string::npos,
                 text.c_str());
        QCOMPARE(int(w.WorkingKunde()->RgnSkPrincip), 2);
        QVERIFY(w.Session().IsModified());
        ui.shown.clear();
        ui.Answer(mrYes);
        w.Action(QStringLiteral("ActionClose"))->trigger();
        QCOMPARE(ui.shown.back().text, std::string("Data er ændrede. Skal ændringerne gemmes?"));
        QVERIFY(!w.WorkingKunde());
        TfTreeMain& igen = open(file);
        QCOMPARE(int(igen.WorkingKunde()->RgnSkPrincip), 2);
        const std::string xml = test_support::ReadWholeFile(igen.Session().ExportXml());
        QVERIFY(xml.find("<Felt id=\"RgnSkPrincipId\">2</Felt>") != std::string::npos);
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
