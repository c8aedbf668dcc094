// The calculation library's support windows and the test driver on a demo
// customer, headless.

#include "../main/main_test_support.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/dll_exceptions.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/ui/diagnostics/diag_views.h"
#include "kursvang/ui/diagnostics/dll_forms.h"
#include "kursvang/ui/diagnostics/dll_test.h"
#include "kursvang/ui/main/program_model_context.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

namespace kursvang {

// Runs the support windows, the tree views and the test driver against the real calculation
// library, partly with a customer loaded from the demo data. The scripted user interface and the
// fixed clock are installed globally for the whole run, so messages are recorded in ui.shown and
// the time stands still. Slots that need a setup object install a local one and must clear the
// global pointer before that object goes out of scope. The customer slots build the chain of
// customer, calculation and bridge themselves, then hand raw pointers to the driver or the window.
class DllWindowsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    // Noon on 13-12-2026, counted in days with the time as the fraction.
    FixedClock clock{46369.5};

    // Returns null when the customer could not be read, so callers must check the result. The
    // bonds are cleared on the loaded object only, which keeps bond calculations out of the tests.
    std::unique_ptr<TKunde> loadWithoutBonds(TAnSetupObj& setup, const std::string& name) {
        bool notFound = false;
        auto kunde = CustomerSession(setup).Read(world->data() + "/" + name, notFound, false, false);
        if (kunde)
            kunde->Obligationer().Clear();
        return kunde;
    }
    // An empty memo gives one empty line, not an empty list, because split returns the whole text
    // when it finds no separator.
    static QStringList lines(QPlainTextEdit* memo) { return memo->toPlainText().split(QLatin1Char('\n')); }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&clock);
    }
    void cleanupTestCase() {
        // The installed pointers refer to members of this object, so they are taken away before it
        // is destroyed.
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        // A failing QVERIFY returns from its slot at once and skips the reset at the end, so the
        // pointer is cleared here too.
        SetAnSetupObj(nullptr);
        world.reset();
    }

    void recordSizeWindowCaptionsItsErrors() {
        TfDllMemo memo;
        QCOMPARE(memo.ShowRecordSizes(), 0);
        QCOMPARE(memo.windowTitle(), QStringLiteral("Test af kommunikation mellem EXE og DLL"));
        QCOMPARE(lines(memo.Memo).size(), 43);
        TDekCheckSizeof fake{};
        GetExpectedRecordSizes(fake);
        fake[37] = 84;
        // The given table takes the place of the library's sizes, and the return value is the
        // number of differing records.
        QCOMPARE(memo.ShowRecordSizes(fake), 1);
        QCOMPARE(memo.windowTitle(),
                 QStringLiteral("Test af kommunikation mellem EXE og DLL (ERRORS: 1 stk. - markeret med *)"));
        // One differing line has a star at each end. The star in the caption belongs to the window
        // title and is not counted, and nothing is left from the first call.
        QCOMPARE(memo.Memo->toPlainText().count(QLatin1Char('*')), 2);
    }

    void textWindowsShowFilesAndAMissingLogShowsNothing() {
        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("LOG2.TXT")).toStdString();
        TfDllMemo memo;
        memo.LoadFile(file); // created empty
        QVERIFY(std::filesystem::exists(file));
        QVERIFY(memo.Memo->toPlainText().isEmpty());
        memo.ShowText("én linje");
        QCOMPARE(memo.Memo->toPlainText(), QStringLiteral("én linje"));
        TfXMLMemo xml;
        xml.LoadFile(dir.filePath(QStringLiteral("DLLDATALOG.XML")).toStdString());
        QVERIFY(xml.Memo1->toPlainText().isEmpty());
        // Here the two windows differ: the plain memo creates a missing file, while the XML memo
        // leaves it missing and shows nothing.
        QVERIFY(!std::filesystem::exists(dir.filePath(QStringLiteral("DLLDATALOG.XML")).toStdString()));
    }

    void theViewsFillTheTreeTheyAreGiven() {
        QTemporaryDir dir;
        QTreeWidget tree;
        // Put there so that the count of 1 below proves the old content is removed before the new
        // nodes are added. The tree owns the item.
        new QTreeWidgetItem(&tree, {QStringLiteral("fra før")});
        TASData2SkObj block;
        block.P1.Felt214 = 10;
        FillDiagTree(&tree, {OverfoerselSkNode(block)});
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 16);
        QCOMPARE(tree.topLevelItem(0)->child(1)->text(0).left(12), QStringLiteral("214:  10,00 "));
        // A file that cannot be read is reported and leaves the tree usable.
        const std::string mangler = dir.filePath(QStringLiteral("mangler.6D1")).toStdString();
        RegisterKundeClasses();
        auto kunde = MakeBusinessObj<TKunde>(nullptr);
        // The path comes from a callback and the file was never created. OverfoerselNodes would
        // throw, but this function turns the failure into a message for the user.
        ShowOverfoerselFelter(&tree, *kunde, [&] { return mangler; }, {});
        QCOMPARE(ui.shown.back().text,
                 std::string(
                     "Der er sket en fejl! Prøv at gemme filen før du ønsker at få vist Skat og PR felter."));
    }

    void test25OnACustomerWithoutBonds() {
        // Arguments and run parameters are global, so they are reset to keep settings from
        // elsewhere out of the run.
        SetProgramArguments({});
        RTParams = RTParamRec{};
        TAnSetupObj setup;
        SetAnSetupObj(&setup);
        auto kunde = loadWithoutBonds(setup, "10001.6D1");
        QVERIFY(kunde);
        // Without a share the count of BeregnStatusAktie lines below would be compared with 0 and
        // prove nothing.
        QVERIFY(kunde->CountAktier(true) > 0);
        KalkyleLibrary library;
        TXMLLog log;
        // Declared after the customer, the library and the log it is given, so it is destroyed
        // before them.
        const auto beregning = NyBeregning(*kunde, library, log);
        TCallDll& bridge = Bro(*beregning);
        std::vector<std::string> out;
        TDllTest test;
        test.Memo = [&](const std::string& l) { out.push_back(l); };
        test.Kunde = kunde.get();
        test.Bridge = &bridge;
        // The run calculates for both persons, so the selected one is remembered here and must be
        // the same afterwards.
        const std::uint8_t person = kunde->PersonValgt;
        test.RunTest(25);
        QCOMPARE(kunde->PersonValgt, person);
        QVERIFY(out.size() >= 5);
        // Counts the lines that contain the name anywhere, so a longer name with this one inside
        // it would count too.
        auto named = [&](const std::string& name) {
            return std::count_if(out.begin(), out.end(),
                                 [&](const std::string& l) { return l.find(name) != std::string::npos; });
        };
        QCOMPARE(named("BeregnAarlAktie"), 1);
        QCOMPARE(named("Obligation"), 0);
        QCOMPARE(named("BeregnOverfoerPRSkat"), 1);
        QCOMPARE(named("DllModtag_VersionsNummer"), 1);
        // Each share once per person for the starred tests of both persons.
        QCOMPARE(named("BeregnStatusAktie"), 2 * kunde->CountAktier(true));
        // The run ends with the total and an empty line. trimmed removes the spaces in front of
        // the total.
        QVERIFY(QString::fromStdString(out[out.size() - 2])
                    .trimmed()
                    .startsWith(QStringLiteral("(Total calctime: ")));
        QCOMPARE(out.back(), std::string());
        // Both OK and ERROR lines are accepted. The check is on the form of the output, not on
        // whether each calculation succeeded.
        for (const std::string& l : out)
            if (l.rfind("OK", 0) != 0 && l.rfind("ERROR", 0) != 0)
                QVERIFY2(l.empty() || l.find("Total calctime") != std::string::npos, l.c_str());
        SetAnSetupObj(nullptr);
    }

    void testWindowRunsTheCheckedTests() {
        SetProgramArguments({});
        RTParams = RTParamRec{};
        TAnSetupObj setup;
        SetAnSetupObj(&setup);
        auto kunde = loadWithoutBonds(setup, "10001.6D1");
        QVERIFY(kunde);
        KalkyleLibrary library;
        TXMLLog log;
        const auto beregning = NyBeregning(*kunde, library, log);
        TCallDll& bridge = Bro(*beregning);
        TfTest dlg(kunde.get(), &bridge);
        QCOMPARE(dlg.Pages->currentIndex(), 0);
        QVERIFY(dlg.cbBeregnOverfoerPRSkat->isChecked());
        dlg.cbAktie->click();
        for (QCheckBox* b : dlg.AktieTests)
            QVERIFY(b->isChecked());
        // The first click checks every test, also those for bonds, and the second clears them all.
        // That leaves a known empty state from which a single test is chosen.
        dlg.cbAlle->click();
        QVERIFY(dlg.cbObligation->isChecked());
        QVERIFY(dlg.ObligationTests.back()->isChecked());
        dlg.cbAlle->click();
        QVERIFY(!dlg.AktieTests.front()->isChecked());
        dlg.AktieTests[1]->setChecked(true); // BeregnAarlAktie
        dlg.eAntal->setText(QStringLiteral("2"));
        // The click returns only when both runs are done, so the page, the counter and the button
        // can be checked straight away.
        dlg.Button2->click();
        QCOMPARE(dlg.Pages->currentIndex(), 1);
        QCOMPARE(dlg.Labelx->text(), QStringLiteral("2 af 2"));
        QVERIFY(dlg.Button2->isEnabled());
        const QStringList memo = lines(dlg.Memo1);
        QVERIFY(memo[0].startsWith(QStringLiteral("      Testfil: ")));
        QVERIFY(memo.contains(
            QStringLiteral("---AKTIE kald----------------------------------------------------------------")));
        // With no bond test checked, the heading of the bond section is left out as well.
        QVERIFY(!memo.join(QLatin1Char('\n')).contains(QStringLiteral("OBLIGATION")));
        QCOMPARE(memo.filter(QStringLiteral("BeregnAarlAktie")).size(),
                 1); // "Overskriv" cleared the first run
        SetAnSetupObj(nullptr);
    }

    // The common calculation-error message appends the open file and the message to the program's list.
    void calculationErrorsReachTheErrorList() {
        SetProgramArguments({});
        RTParams = RTParamRec{};
        TAnSetupObj setup;
        SetAnSetupObj(&setup);
        CustomerSession session(setup);
        // Sets only the name. No file is read, since the error list needs nothing but the path.
        session.SetFileName("/data/2016/10001.6D1");
        ProgramModelContext context;
        context.Follow(&session);
        ScopedModelContext installed(context);
        // The logger is one shared instance, so it is emptied before the test and again at the
        // end.
        TErrLogger::Instance().Clear();
        ShowBeregningFejl(BeregnAvanceAktieDllException("DllBeregnAvanceAktie:std::bad_alloc"));
        setup.KursOpdateringKoerer = true;
        // The context reads the flag through the global setup object. Once that pointer is
        // cleared, the answer further down is false although setup still holds true.
        QVERIFY(CurrentModelContext().PriceUpdateRunning());
        SetAnSetupObj(nullptr);
        // Without a session there is no open file.
        context.Follow(nullptr);
        ShowBeregningFejl(std::runtime_error("uden fil"));
        // Each entry is the open file, a colon and the message. With no session the file part is
        // empty and the entry starts with the colon.
        QCOMPARE(TErrLogger::Instance().Lines(),
                 (std::vector<std::string>{"/data/2016/10001.6D1: DllBeregnAvanceAktie:std::bad_alloc",
                                           ": uden fil"}));
        QVERIFY(!CurrentModelContext().PriceUpdateRunning());
        QVERIFY(ui.shown.back().text.rfind("Der er opstået en utilsigtet fejl ved følgende beregningsrutine:",
                                           0) == 0);
        TErrLogger::Instance().Clear();
    }
};

} // namespace kursvang

// Creates the application object that widgets need before the slots run. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(kursvang::DllWindowsTest)
#include "test_dll_windows.moc"
