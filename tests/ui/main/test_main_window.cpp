// The set-up object and the main window headless: start modes, the
// installation check, and a customer file opened, saved, saved as and closed
// with its lock file.

#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/stamdata_record.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/services/crash/crash_record.h"
#include "kursvang/ui/main/main_block.h"
#include "kursvang/ui/main/snapshot_views.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QMenu>
#include <QProgressBar>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// The file is opened in binary mode, so two readings can be compared byte for byte. A file that
// cannot be opened yields an empty string and no error.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The customer panel of the program, noting each commit made while its customer was no longer the open one
// (that customer is gone then): such a commit is not passed on.
class WatchedKundePanel : public TfKunde {
public:
    using TfKunde::TfKunde;
    // Tells which customer is open at the moment of the commit. It is set after construction; as
    // long as it is empty, commits go straight to the base class.
    std::function<TKunde*()> open;
    int staleCommits = 0;
    // Only the two pointers are compared, and the panel's customer is never read through, because
    // it may already have been destroyed. The true returned for a stale commit lets the caller go
    // on as after a successful one, so the test finds the mistake by the count and not by a crash.
    bool CommitPanel(bool silent, bool focusOnError) override {
        if (Model.Kunde && open && Model.Kunde != open()) {
            ++staleCommits;
            return true;
        }
        return TfKunde::CommitPanel(silent, focusOnError);
    }
};

} // namespace

// The tests share one demo world on disk, one scripted user interface and one fixed clock, so a
// test that changes a file, a setting or the clock has to put it back. Each test builds its own
// set-up object and declares it before the window or session made from it, so that the object is
// destroyed after its users. Answers are queued with ui.Answer before the step that asks, and the
// messages shown are read from ui.shown afterwards.
class MainWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    // Tests that move the clock to 16 January 2017 set it back to this same value; the two places
    // must agree.
    FixedClock fixedClock{42500.5};
    // The bytes of 10003.6D1 as read before any test has run. Opening and saving change that file,
    // so the test that needs a first opening writes these bytes back first.
    std::string companyAsWritten;

    // "Afslut" on a run the sibling program started, with a change the file shows: the one question is
    // "Afslut programmet?", the customer is saved and the transfer remarks (counted in `remarks`) show.
    void closeHandedOverRunSaving(TfTreeMain& w, const std::string& file, const int& remarks) {
        // The new address makes the customer differ from its file, so a save has to change the
        // bytes. A check that fails in this helper returns only from the helper: the caller
        // carries on and still restores or removes the file.
        w.WorkingKunde()->Adr2 = "Bagbygningen";
        const std::string before = readAll(file);
        ui.shown.clear();
        // One answer is enough, since the only question expected is whether to end the program. A
        // question about saving would make the count below 2.
        ui.Answer(mrYes);
        QVERIFY(w.close());
        QCOMPARE(int(ui.shown.size()), 1);
        QCOMPARE(ui.shown[0].text, std::string("Afslut programmet?"));
        QCOMPARE(remarks, 1);
        QVERIFY(readAll(file) != before);
    }

private slots:
    // The company's bytes are read right after the world is made, before a test can open or save
    // the file. The user interface and the clock are handed over as pointers to members of this
    // object, which is why cleanupTestCase takes them back.
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        companyAsWritten = readAll(world->data() + "/10003.6D1");
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
        SetBrugerInitialer("TST");
    }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }
    // Both lists are emptied before each test. An answer left over from an earlier test would
    // otherwise be taken by the first question of the next one. ui.logged is not emptied here; a
    // test that reads it clears it itself.
    void init() {
        ui.shown.clear();
        ui.answers.clear();
    }
    void cleanup() {
        // No test leaves an error box behind it.
        for (const auto& m : ui.shown)
            QVERIFY2(m.text != "BusinessObj er ikke assigned", m.text.c_str());
    }

    // ---- start modes ----
    void startModes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("existing");
        // 0 means that no question is expected, and then no answer is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("viaSkat");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("converter");
        QTest::newRow("no switches") << QString() << false << 0 << false << false << 0 << false;
        QTest::newRow("/W=4 existing file") << "4" << true << 0 << true << false << 0 << false;
        QTest::newRow("/W=4 missing, No") << "4" << false << int(mrNo) << false << false << 1 << false;
        // With Yes the user goes back to the sibling program, so the set-up object asks for a
        // stop. The start still does not count as handed over, because the customer file is
        // missing.
        QTest::newRow("/W=4 missing, Yes") << "4" << false << int(mrYes) << false << true << 1 << false;
        // The same existing file as in the /W=4 row, but another start code: only code 4 of the
        // two makes the start a handed-over one.
        QTest::newRow("/W=3 existing file") << "3" << true << 0 << false << false << 0 << false;
        // The converter asks with its own product names.
        QTest::newRow("converter, /W=4 missing, No")
            << "4" << false << int(mrNo) << false << false << 1 << true;
    }
    void startModes() {
        QFETCH(QString, code);
        QFETCH(bool, existing);
        QFETCH(int, answer);
        QFETCH(bool, viaSkat);
        QFETCH(bool, stop);
        QFETCH(int, questions);
        QFETCH(bool, converter);
        std::vector<std::string> args;
        // Without a start code no file is passed either, so the first row is a start with an empty
        // command line. 10001.6D1 exists in the demo data and 77777.6D1 does not.
        if (!code.isEmpty()) {
            args.push_back("/K=" + world->data() + (existing ? "/10001.6D1" : "/77777.6D1"));
            args.push_back("/W=" + code.toStdString());
        }
        // The answer has to be queued before the set-up object is built, because the question
        // about the missing file is asked while that object reads the command line.
        if (answer)
            ui.Answer(answer);
        auto setup = test::FreshSetup(args, converter ? ConverterSetupOptions() : SetupOptions{});
        QCOMPARE(setup->StartetViaSkat, viaSkat);
        QCOMPARE(setup->StandAlone, !viaSkat);
        QCOMPARE(setup->Stop, stop);
        QCOMPARE(int(ui.shown.size()), questions);
        if (questions)
            QCOMPARE(ui.shown[0].text,
                     "Kunden 77777.6D1 eksisterer ikke i dit datakatalog (" + world->data() +
                         "/). Vil du vende tilbage til " + (converter ? "Ostrim:Skat" : "Brimmel Skat") +
                         "? (Hvis ikke startes " + (converter ? "Ostrim:Dazeviruri" : "Dazeviruri") +
                         " som 'stand alone' version).");
        // The folder of a handed-over customer is kept without a slash at its end. The message
        // about a missing file, by contrast, shows the data folder with one.
        if (viaSkat)
            QCOMPARE(setup->GetKundeSti(), world->data());
        // A stand-alone start always passes the start-mode check.
        if (!viaSkat)
            QVERIFY(setup->CheckStartMode());
        // The program's own title again for the tests after this one.
        if (converter)
            SetApplicationTitle(SetupOptions{}.title);
    }

    // The start counts as handed over, because the code is 4 and the file exists, but the range
    // 9900 to 9910 given with /M and /X does not hold the program's version. Building the set-up
    // object does not report this: it is CheckStartMode that returns false and shows the one
    // message.
    void versionOutsideTheRangeEnds() {
        auto setup = test::FreshSetup({"/K=" + world->data() + "/10001.6D1", "/W=4", "/M=9900", "/X=9910"});
        QVERIFY(setup->StartetViaSkat);
        QVERIFY(!setup->CheckStartMode());
        QCOMPARE(int(ui.shown.size()), 1);
        // A result of 0 from find means that the message begins with these words; the rest of the
        // text is left open.
        QVERIFY(ui.shown[0].text.find("Anlægskartotekmodulet har forkert versionsnummer") == 0);
    }

    void installationCheckNamesEachMissingFile_data() {
        QTest::addColumn<int>("index");
        // Each row is an index into the list from RequiredInstallationFiles, so a change in the
        // number or order of the required files has to be followed here.
        for (int i = 0; i < 4; ++i)
            QTest::newRow(std::to_string(i).c_str()) << i;
    }
    void installationCheckNamesEachMissingFile() {
        QFETCH(int, index);
        const auto files = RequiredInstallationFiles(world->program(), world->system());
        // The fourth is the program's help file, which the build puts in the program folder.
        QCOMPARE(files[3], world->program() + "/" + kHelpFileName);
        // The complete installation passes first and must show nothing: the two messages counted
        // further down both have to come from the second check.
        QVERIFY(CheckInstallation(world->program(), world->system()));
        const std::string moved = files[index] + ".away";
        fs::rename(files[index], moved);
        const bool ok = CheckInstallation(world->program(), world->system());
        // The file is moved back before the result is looked at. A failing QVERIFY returns at once
        // and would otherwise leave the installation incomplete for the tests after this one.
        fs::rename(moved, files[index]);
        QVERIFY(!ok);
        QCOMPARE(int(ui.shown.size()), 2);
        // The list names only the file that was moved, with a carriage return before and after it.
        // The second message then says that the program ends.
        QCOMPARE(ui.shown[0].text, "Følgende nødvendige fil(er) kunne ikke findes: \r" + files[index] + "\r");
        QCOMPARE(ui.shown[1].text,
                 std::string("Programinstallationen er ikke komplet. Programmet afbrydes."));
    }

    void splashRule_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("splash");
        QTest::newRow("none") << QStringList() << true;
        // The switch counts at any position, here as the second argument.
        QTest::newRow("/test anywhere") << QStringList{"/K=x", "/test"} << false;
        QTest::newRow("/TEST is another word") << QStringList{"/TEST"} << true;
        // This switch counts only as the first argument; the next row has the same two arguments
        // in the other order and keeps the splash.
        QTest::newRow("/0 first") << QStringList{"/0", "/K=x"} << false;
        QTest::newRow("/0 later") << QStringList{"/K=x", "/0"} << true;
    }
    void splashRule() {
        QFETCH(QStringList, args);
        QFETCH(bool, splash);
        std::vector<std::string> a;
        for (const QString& s : args)
            a.push_back(s.toStdString());
        QCOMPARE(SplashWanted(a), splash);
    }

    void converterSwitches_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<bool>("xml");
        QTest::newRow("/O= two letters") << QStringList{"/O=AB"} << false << "AB" << false;
        // Initials that are too long are dropped and not cut: "ABCD" gives an empty text, not
        // "AB".
        QTest::newRow("/O= four letters") << QStringList{"/O=ABCD"} << false << "" << false;
        QTest::newRow("/o= lower case") << QStringList{"/o=AB"} << false << "" << false;
        QTest::newRow("/Q") << QStringList{"/Q"} << true << "" << false;
        // The argument only has to begin with the switch; what follows it is ignored.
        QTest::newRow("/Q=anything") << QStringList{"/Q=1"} << true << "" << false;
        // The letters "/Q" stand in the middle of the argument here. A switch is recognised only
        // at the start of one, so a folder named Q does not make the converter quiet.
        QTest::newRow("a path with /Q in it") << QStringList{"/K=/data/Q/x.6D1"} << false << "" << false;
        QTest::newRow("/xml") << QStringList{"/xml"} << false << "" << true;
        QTest::newRow("/XML") << QStringList{"/XML"} << false << "" << false;
    }
    void converterSwitches() {
        QFETCH(QStringList, args);
        QFETCH(bool, quiet);
        QFETCH(QString, initials);
        QFETCH(bool, xml);
        std::vector<std::string> a;
        for (const QString& s : args)
            a.push_back(s.toStdString());
        const ConverterSwitches sw = ReadConverterSwitches(a);
        QCOMPARE(sw.quiet, quiet);
        QCOMPARE(QString::fromStdString(sw.initials), initials);
        QCOMPARE(sw.xmlLog, xml);
    }

    // ---- the main window ----
    void startsOnTheStartPanel() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        QVERIFY(w.StartPanelShowing());
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(w.FrontPanel(), static_cast<QWidget*>(w.StartPanel()));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kursvang 2016"));
        QCOMPARE(w.size(), QSize(830, 675));
        // With no customer open there is nothing to save, while a new customer can be made at
        // once.
        QVERIFY(!w.Action(QStringLiteral("ActionSave"))->isEnabled());
        QVERIFY(w.Action(QStringLiteral("ActionNew"))->isEnabled());
        QVERIFY(!w.Menu(QStringLiteral("mmiOstrimInternMenu"))->menuAction()->isVisible());
    }

    // A crash file whose path loops cannot be checked: the start notes it in
    // the log and goes on, with nothing shown.
    void aCrashFileThatCannotBeCheckedStopsNothing() {
        {
            // The first start makes the per-user folder the crash file lies in.
            auto setup = test::FreshSetup({});
            TfTreeMain first(*setup, test::QuietServices());
        }
        const std::string path = crash::CrashFilePath();
        fs::create_directories(fs::path(path).parent_path());
        // Making a symbolic link fails if the name is already taken, so a file from an earlier run
        // is removed first.
        fs::remove(path);
        // The link points at itself. Following it ends in an error and not in "does not exist", so
        // the check of the crash file gets neither a yes nor a no. That is the case the start has
        // to survive.
        QCOMPARE(::symlink(path.c_str(), path.c_str()), 0);
        // The log is emptied after the first start, so that the line looked for can only come from
        // the second.
        ui.logged.clear();
        {
            auto setup = test::FreshSetup({});
            TfTreeMain w(*setup, test::QuietServices());
            QVERIFY(w.StartPanelShowing());
        }
        // The link is removed before the checks on the messages, so a failure there does not leave
        // it for the next start.
        fs::remove(path);
        QVERIFY(ui.shown.empty());
        const std::string noted = "Fejlfilen " + path + " kunne ikke kontrolleres";
        // Some line has to begin with the noted text; the rest of that line is not compared.
        QVERIFY2(std::any_of(ui.logged.begin(), ui.logged.end(),
                             [&](const std::string& line) { return line.find(noted) == 0; }),
                 noted.c_str());
    }

    void noKeyIsRegisteredTwice() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        // Maps each shortcut to the object name of the action that has it. The same key met again
        // is accepted only when the name is the same too.
        QHash<QString, QString> owner;
        for (QAction* a : w.findChildren<QAction*>()) {
            // Actions without a shortcut would all share the empty key and be reported as
            // duplicates.
            if (a->shortcut().isEmpty())
                continue;
            // With no format given, toString uses Qt's portable form, so names such as "Ctrl+B"
            // are the same on every platform and in every language.
            const QString key = a->shortcut().toString();
            QVERIFY2(!owner.contains(key) || owner[key] == a->objectName(),
                     qPrintable(key + " twice: " + owner.value(key) + ", " + a->objectName()));
            owner.insert(key, a->objectName());
        }
        QCOMPARE(owner.value(QStringLiteral("Ctrl+B")), QStringLiteral("Definerprintfod1"));
        // Ctrl+S belongs to ActionMinus, and saving is on Ctrl+G. These checks also catch an
        // action that has lost its key, which the loop above would not notice.
        QCOMPARE(owner.value(QStringLiteral("Ctrl+S")), QStringLiteral("ActionMinus"));
        QCOMPARE(owner.value(QStringLiteral("Ctrl+G")), QStringLiteral("ActionSave"));
    }

    void lockFollowsTheOpenCustomerAcrossSaveAndSaveAs() {
        auto setup = test::FreshSetup({});
        MainWindowServices s = test::QuietServices();
        // Stands in for the dialog that asks for a new customer number, so "save as" always goes
        // to 10009.
        s.askNytKundeNr = [](const std::string&, const std::string&) { return std::string("10009.6D1"); };
        TfTreeMain w(*setup, s);
        const std::string file = world->data() + "/10001.6D1";
        const std::string lock = world->data() + "/10001.LCK";
        // A lock file left by an earlier test would make the checks after the opening meaningless.
        QVERIFY(!fs::exists(lock));
        w.OpenKundeFil(file);
        QVERIFY(w.WorkingKunde() != nullptr);
        QCOMPARE(w.Session().FileName(), file);
        QVERIFY(fs::exists(lock));
        // The file's existence alone does not tell who holds the lock; this asks whether the
        // program itself does.
        QVERIFY(HoldsKundeLock(lock));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kursvang 2016    Fil: 10001.6D1 (Karen Holm)"));

        // An unchanged save writes the same file again, and keeps the lock.
        QVERIFY(w.SaveKundeFil(true, false));
        // The baseline is taken after the first save, not before it, so the test asks only that
        // two saves in a row give the same bytes.
        const std::string first = readAll(file);
        QVERIFY(w.SaveKundeFil(true, false));
        QCOMPARE(readAll(file), first);
        QVERIFY(fs::exists(lock));

        // Save as moves the lock to the new number.
        QVERIFY(w.SaveKundeFil(true, true));
        // The session now names 10009.6D1 and the lock has moved with it: 10009.LCK exists and
        // 10001.LCK is gone. The customer stays open all the while.
        const std::string newFile = world->data() + "/10009.6D1";
        QCOMPARE(w.Session().FileName(), newFile);
        QVERIFY(fs::exists(newFile));
        QVERIFY(fs::exists(world->data() + "/10009.LCK"));
        QVERIFY(!fs::exists(lock));

        w.CloseKunde();
        QVERIFY(!fs::exists(world->data() + "/10009.LCK"));
        // The count covers all locks held, so it also shows that the lock of the old number was
        // given up inside the program and not just deleted on disk.
        QCOMPARE(HeldKundeLockCount(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Kursvang 2016"));
        // The new file is removed so that the number 10009 is free again and the shared data
        // folder is as before.
        fs::remove(newFile);
    }

    void saveAsOntoAnExistingNumberIsRefused() {
        auto setup = test::FreshSetup({});
        MainWindowServices s = test::QuietServices();
        // This number already belongs to another demo customer, which is what the save has to
        // notice before it writes.
        s.askNytKundeNr = [](const std::string&, const std::string&) { return std::string("10002.6D1"); };
        TfTreeMain w(*setup, s);
        w.OpenKundeFil(world->data() + "/10001.6D1");
        const std::string other = readAll(world->data() + "/10002.6D1");
        QVERIFY(!w.SaveKundeFil(true, true));
        QCOMPARE(ui.shown.back().text,
                 "Kataloget " + world->data() +
                     " indeholder allerede filen 10002.6D1. Indtast et andet kundenummer for "
                     "at gemme.");
        QCOMPARE(readAll(world->data() + "/10002.6D1"), other);
        // After the refusal the session still names its own file, so a later plain save goes to
        // 10001.6D1 and not to the other customer.
        QCOMPARE(w.Session().FileName(), world->data() + "/10001.6D1");
        w.CloseKunde();
    }

    void aLockedCustomerIsNotOpened() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        const std::string lock = world->data() + "/10002.LCK";
        // The test takes the lock itself before the window tries. It is held by the same process,
        // and the opening is refused all the same.
        QVERIFY(LockKundeFil("10002", lock, false));
        w.OpenKundeFil(world->data() + "/10002.6D1");
        QVERIFY(w.WorkingKunde() == nullptr);
        // The window never got hold of this lock, so the test has to release what it took.
        UnlockKundeFil(lock);
    }

    void changedCustomerAsksBeforeClosing_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(mrYes) << false << true;
        QTest::newRow("No") << int(mrNo) << false << false;
        QTest::newRow("Cancel") << int(mrCancel) << true << false;
    }
    void changedCustomerAsksBeforeClosing() {
        QFETCH(int, answer);
        QFETCH(bool, stillOpen);
        QFETCH(bool, saved);
        const std::string file = world->data() + "/10003.6D1";
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        w.OpenKundeFil(file);
        QVERIFY(w.WorkingKunde());
        // The bytes are read after the opening, because the first opening of this customer writes
        // its file by itself. Read earlier, that write would look like a save in the rows "No" and
        // "Cancel".
        const std::string before = readAll(file);
        w.WorkingKunde()->Adr2 = "Bagbygningen";
        QVERIFY(w.IsKundeModified());
        ui.Answer(answer);
        // The question is asked inside this call. With Yes the customer is saved and closed, with
        // No it is closed unsaved, and with Cancel both the customer and its lock stay.
        w.Action(QStringLiteral("ActionClose"))->trigger();
        QCOMPARE(ui.shown.back().text, std::string("Data er ændrede. Skal ændringerne gemmes?"));
        QCOMPARE(w.WorkingKunde() != nullptr, stillOpen);
        QCOMPARE(readAll(file) != before, saved);
        QCOMPARE(fs::exists(world->data() + "/10003.LCK"), stillOpen);
        if (stillOpen)
            w.CloseKunde();
        // Only the row "Yes" has changed the file. The old bytes are put back, since the same
        // customer is used by the next rows and by other tests.
        if (saved) {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << before;
        }
    }

    // The program ends a run the sibling program started by handing the customer back:
    // no question about saving, the customer saved, then the transfer remarks.
    void closingAHandedOverRunSavesTheCustomerAndShowsTheRemarks() {
        const std::string file = world->data() + "/10003.6D1";
        // Read before the window is built, because the window opens the handed-over customer
        // itself and may write the file in doing so. The test puts these bytes back at the end.
        const std::string before = readAll(file);
        // The customer's movements of the year lie before today: it passes its checks.
        fixedClock.Set(EncodeDate(2017, 1, 16));
        // The clock is set back in a destructor, so it also happens when a failing check leaves
        // the test early. A clock left in 2017 would change the ground for the tests after this
        // one.
        struct ClockBack {
            FixedClock& clock;
            ~ClockBack() { clock.Set(42500.5); }
        } clockBack{fixedClock};
        auto setup = test::FreshSetup({"/K=" + file, "/W=4", "/M=0", "/X=99999"});
        QVERIFY(setup->StartetViaSkat);
        int remarks = 0;
        MainWindowServices s = test::QuietServices();
        // The count is kept by reference, so it is declared before the window and outlives it. It
        // takes the place of the window with the transfer remarks.
        s.showSkatBem = [&remarks](const ProductNames&) { ++remarks; };
        // No call to open a file follows: the constructor itself opens the customer named by /K.
        TfTreeMain w(*setup, s);
        QVERIFY(w.WorkingKunde());
        closeHandedOverRunSaving(w, file, remarks);
        // The stream is a temporary and is closed at the end of this statement, so the bytes are
        // on disk before the next test reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        SetAnSetupObj(nullptr);
    }

    // The project's version-675 couple (married; person 2's number stored as 0, read back as "0101000000")
    // handed over as the sibling program hands it (start code 4, not quiet): the master data are that
    // program's, the number counts as given, the gains get past the customer's check and "Afslut" ends the
    // run, saving. Opened stand-alone, where the number can be typed, the same couple is asked for it.
    void theHandedOverCoupleWithoutPerson2sNumberIsComputedAndClosed() {
        const std::string file = world->data() + "/12345.6D1";
        // The fixture is copied under a number of its own and may replace a copy left by an
        // earlier failed run. The first part of the test saves into this copy, and the second part
        // opens what was saved.
        fs::copy_file(std::string(KURSVANG_FIXTURES_DIR) + "/datafiles/kundefil_v675.6D1", file,
                      fs::copy_options::overwrite_existing);
        const char* const cprMangler = "CPR-nr. for person2 skal angives.";
        const std::string ingenSalg = "Der findes ingen aktier med salg for den valgte person. Derfor kan "
                                      "avanceberegningen ikke udføres.";
        {
            auto setup = test::FreshSetup({"/K=" + file, "/W=4", "/M=0", "/X=99999"});
            QVERIFY(setup->StartetViaSkat && !setup->Quiet());
            int remarks = 0;
            MainWindowServices s = test::QuietServices();
            s.showSkatBem = [&remarks](const ProductNames&) { ++remarks; };
            TfTreeMain w(*setup, s);
            QVERIFY(w.WorkingKunde());
            QCOMPARE(w.WorkingKunde()->CivilTilstand, std::uint8_t(0));
            QCOMPARE(w.WorkingKunde()->Person2().CprNr, std::string("0101000000"));
            // Messages from the opening are dropped, so the count of 1 below covers only the gains
            // calculation.
            ui.shown.clear();
            w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
            QCOMPARE(int(ui.shown.size()), 1);
            // This message tells how far the calculation came. It got past the check of the
            // customer's numbers and stopped only because no shares had been sold; a stop at the
            // check would show the text about person 2's number instead.
            QCOMPARE(ui.shown[0].text, ingenSalg);
            closeHandedOverRunSaving(w, file, remarks);
            SetAnSetupObj(nullptr);
        }
        {
            // A fresh set-up object without switches makes this a stand-alone run on the same
            // file. The only difference that matters is the way the program was started.
            auto setup = test::FreshSetup({});
            TfTreeMain w(*setup, test::QuietServices());
            w.OpenKundeFil(file);
            QVERIFY(w.WorkingKunde());
            ui.shown.clear();
            w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
            QCOMPARE(int(ui.shown.size()), 1);
            // The same menu item now stops at the customer's check, one step earlier than in the
            // handed-over run.
            QCOMPARE(ui.shown[0].text, std::string(cprMangler));
            // The customer is to be closed without a question and without a save, since the copy
            // is deleted straight afterwards.
            w.SetCloseWithoutAsking(true);
            w.CloseKunde();
            SetAnSetupObj(nullptr);
        }
        fs::remove(file);
    }

    // A handed-over customer whose own master data fail the close check cannot be mended in that run (the
    // customer panel is read-only): after the check's message "Afslut" asks whether to end without the save;
    // "Nej" keeps the run, "Ja" ends it with the file as it was handed over, and the transfer remarks show as
    // after any close. A security's failure, which the user can mend there, keeps the run without asking.
    void aHandedOverCustomerWhoseOwnDataFailCanBeLeftUnsaved() {
        const std::string file = world->data() + "/10001.6D1";
        const std::string before = readAll(file);
        const char* const question = "Kundens stamdata kan ikke rettes her. Afslut uden at gemme?";
        // The customer's movements of the year lie before today: only what each case spoils fails.
        fixedClock.Set(EncodeDate(2017, 1, 16));
        struct ClockBack {
            FixedClock& clock;
            ~ClockBack() { clock.Set(42500.5); }
        } clockBack{fixedClock};
        struct Case {
            const char* name;
            // Changes the open customer in memory only. The file keeps its bytes, so the test can
            // tell whether a close has written anything.
            std::function<void(TKunde&)> spoil;
            std::string message;
            // True when the program is expected to offer an end without saving, which adds a third
            // message to the two every case shows.
            bool asks;
        };
        const Case cases[] = {
            {"a period the sibling program handed over",
             [](TKunde& k) { k.StartDato = EncodeDate(2014, 1, 1); },
             "Under regnskabsmæssige oplysninger må startdatoen ikke ligge før 1. februar 2015.", true},
            {"an invalid CPR number", [](TKunde& k) { k.Person1().CprNr = "3213701234"; },
             "Ugyldig værdi for CprNr", true},
            {"a share without its code",
             [](TKunde& k) { static_cast<TVaerdiPapir*>(k.Aktier().GetItem(0))->Fondskode = ""; }, "", false},
        };
        for (const Case& c : cases) {
            auto setup = test::FreshSetup({"/K=" + file, "/W=4", "/M=0", "/X=99999"});
            int remarks = 0;
            MainWindowServices s = test::QuietServices();
            s.showSkatBem = [&remarks](const ProductNames&) { ++remarks; };
            TfTreeMain w(*setup, s);
            QVERIFY2(w.WorkingKunde(), c.name);
            c.spoil(*w.WorkingKunde());
            // The order matters. After No the run goes on, so the same window can be closed a
            // second time with Yes; the other way round there would be no open customer left for
            // the second round.
            for (const int answer : {int(mrNo), int(mrYes)}) {
                ui.shown.clear();
                // The answers are taken in the order of the messages: Yes to ending the program,
                // OK to the error, and then, only where it is asked, the answer about leaving
                // without a save.
                ui.Answer(mrYes);
                ui.Answer(mrOk);
                if (c.asks)
                    ui.Answer(answer);
                const bool closed = w.close();
                // Only a case that asks and is answered Yes ends the run. The share without its
                // code stays open in both rounds.
                QCOMPARE(closed, c.asks && answer == mrYes);
                QVERIFY2(ui.shown.size() == (c.asks ? 3u : 2u), c.name);
                QCOMPARE(ui.shown[0].text, std::string("Afslut programmet?"));
                QCOMPARE(ui.shown[1].type, MsgDlgType::Error);
                if (c.asks) {
                    QCOMPARE(ui.shown[1].text, c.message);
                    QCOMPARE(ui.shown[2].text, std::string(question));
                }
                // The count runs over both rounds of a case. Where the question is asked it is 0
                // after No and 1 after Yes; for the share it stays 0.
                QCOMPARE(remarks, closed ? 1 : 0);
                QVERIFY2(readAll(file) == before, c.name);
            }
            // The share's case leaves its customer open, and it has to be closed here without a
            // question so that its lock is gone before the next case opens the same file.
            if (w.WorkingKunde()) {
                w.SetCloseWithoutAsking(true);
                w.CloseKunde();
            }
            SetAnSetupObj(nullptr);
        }
    }

    void aFailedSaveKeepsTheCustomerAndTheQuestion() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        w.OpenKundeFil(world->data() + "/10001.6D1");
        w.WorkingKunde()->Adr2 = "Ændret";
        // A folder below a regular file cannot be created, also not by root.
        const std::string blocker = world->root + "/blocker";
        std::ofstream(blocker) << "x";
        // Only the name held by the session is changed. The customer was read from 10001.6D1, but
        // the next save goes below the blocking file and must fail.
        w.Session().SetFileName(blocker + "/sub/10001.6D1");
        ui.Answer(mrYes);
        w.Action(QStringLiteral("ActionClose"))->trigger();
        QVERIFY(w.WorkingKunde() != nullptr);
        // The customer still counts as changed after the failed save, which is why the second
        // close asks again instead of dropping the change in silence.
        QVERIFY(w.IsKundeModified());
        // The customer still has its name and its lock.
        QCOMPARE(w.Session().FileName(), blocker + "/sub/10001.6D1");
        // With No nothing has to be written, so the impossible file name no longer stands in the
        // way of closing.
        ui.Answer(mrNo);
        w.Action(QStringLiteral("ActionClose"))->trigger();
        QCOMPARE(ui.shown.back().text, std::string("Data er ændrede. Skal ændringerne gemmes?"));
        QVERIFY(w.WorkingKunde() == nullptr);
        fs::remove(blocker);
    }

    // Another customer opened while the customer panel shows: the panel is never written into the customer
    // that was open before.
    void openingAnotherCustomerLeavesTheOneBeforeAlone() {
        auto setup = test::FreshSetup({});
        // Declared before the services, because the panel's lookup refers to this variable and
        // reads it each time it is called, not when the panel is made.
        std::unique_ptr<TfTreeMain> w;
        WatchedKundePanel* panel = nullptr;
        MainWindowServices s = test::QuietServices();
        s.makeKundePanel = [&](QWidget* owner) -> TfTreePnl* {
            panel = new WatchedKundePanel(owner);
            BindKundePanel(panel, owner);
            // While the window is being built the variable is still empty, and the lookup then
            // answers null instead of following it.
            panel->open = [&w] { return w ? w->WorkingKunde() : nullptr; };
            return panel;
        };
        w = test::OpenMainWindow(*setup, std::move(s), world->data() + "/10001.6D1");
        QVERIFY(w->WorkingKunde());
        QCOMPARE(w->CurrentPanel, static_cast<TfTreePnl*>(panel));
        // The round ends at the customer it started from, so each step replaces an open customer
        // by a different one while the panel is showing.
        for (const char* next : {"10002", "10003", "10001"}) {
            w->OpenKundeFil(world->data() + "/" + next + ".6D1");
            QCOMPARE(w->Session().FileName(), world->data() + "/" + next + ".6D1");
            // The panel has to follow to the new customer. An old pointer here would mean that its
            // next commit goes to a customer that is gone.
            QCOMPARE(panel->Model.Kunde, w->WorkingKunde());
        }
        QCOMPARE(panel->staleCommits, 0);
        w->SetCloseWithoutAsking(true);
        w->CloseKunde();
    }

    void anEarlierYearsFileIsTakenOver() {
        // Only last year's file exists: master data and customer become this year's file.
        fs::create_directories(world->root + "/demo/data/2015");
        // The digit in the ending follows the year of the folder: 5D1 belongs to 2015 and 6D1 to
        // 2016. The number 10005 has no file for 2016, so the session has to look in the year
        // before.
        const std::string source = world->root + "/demo/data/2015/10005.5D1";
        // The earlier file is a copy of customer 10001, which is why the name Karen Holm is
        // expected after the takeover.
        fs::copy_file(world->data() + "/10001.6D1", source);
        const std::string sourceBytes = readAll(source);
        auto setup = test::FreshSetup({});
        CustomerSession session(*setup);
        QVERIFY(session.Open("10005.6D1"));
        const std::string target = world->data() + "/10005.6D1";
        QVERIFY(fs::exists(target));
        QCOMPARE(session.FileName(), target);
        for (const auto& m : ui.shown)
            QVERIFY2(m.text.find("eksisterer ikke i indeværende år") == std::string::npos, m.text.c_str());
        // The takeover only reads last year's file; the result is written under this year's name.
        QCOMPARE(readAll(source), sourceBytes);
        QVERIFY(session.Kunde());
        QCOMPARE(session.Kunde()->Person1().Navn, std::string("Karen Holm"));
        session.Close();
        fs::remove(target);
        fs::remove_all(world->root + "/demo/data/2015");
    }

    // An open by number that read last year's file but could not make this year's names no file: a new
    // customer saved next is never written into last year's file.
    void aTakeOverThatFailsNamesNoFile() {
        const std::string earlier = world->root + "/demo/data/2015";
        fs::create_directories(earlier);
        const std::string source = earlier + "/10005.5D1";
        fs::copy_file(world->data() + "/10001.6D1", source);
        const std::string sourceBytes = readAll(source);
        // This year's file cannot be written: a folder has its name.
        const std::string target = world->data() + "/10005.6D1";
        fs::create_directories(target);
        auto setup = test::FreshSetup({});
        MainWindowServices s = test::QuietServices();
        s.askKundeNr = [](const std::string&) { return std::string("10005.6D1"); };
        // An empty text stands for a dialog that was cancelled, so the new customer below gets no
        // number and the save has nowhere to go.
        s.askNytKundeNr = [](const std::string&, const std::string&) { return std::string(); };
        {
            TfTreeMain w(*setup, s);
            w.OpenKundeByNumber();
            QVERIFY(!w.WorkingKunde());
            // The failed opening must not leave last year's file as the session's name, since the
            // next plain save would use it.
            QCOMPARE(w.Session().FileName(), std::string());
            w.NewKunde({});
            QVERIFY(w.WorkingKunde());
            test::GiveMasterData(*w.WorkingKunde());
            // The save has no file name, asks for a number and gets none, so it returns false. Had
            // the name of the earlier file been kept, the save would have gone through and changed
            // the bytes compared next.
            QVERIFY(!w.SaveKundeFil(true, false));
            QCOMPARE(readAll(source), sourceBytes);
            w.SetCloseWithoutAsking(true);
            w.CloseKunde();
        }
        fs::remove_all(target);
        fs::remove_all(earlier);
        SetAnSetupObj(nullptr);
    }

    // Master data taken over from an earlier year show the status window,
    // which is hidden on every way out, before any question.
    void theStatusWindowShowsWhileMasterDataAreTakenOver_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("question");
        // An empty source means that no file is made for 2015, and "-" stands for a file whose
        // content is not a customer file. Any other value names the demo customer to copy.
        QTest::newRow("last year's file") << "10001.6D1" << QString();
        QTest::newRow("no file") << QString() << "Kundenummer findes ikke. Ønsker du at oprette kunden?";
        QTest::newRow("unreadable file")
            << "-"
            << "Der er fundet en datafil fra 2015, men der opstod en fejl ved læsning af filen. Ønsker du "
               "at oprette kunden igen i 2016?";
    }
    void theStatusWindowShowsWhileMasterDataAreTakenOver() {
        QFETCH(QString, source);
        QFETCH(QString, question);
        const std::string earlier = world->root + "/demo/data/2015";
        fs::create_directories(earlier);
        if (source == "-")
            std::ofstream(earlier + "/10005.5D1") << "ingen kundefil";
        else if (!source.isEmpty())
            fs::copy_file(world->data() + "/" + source.toStdString(), earlier + "/10005.5D1");
        // A small host without a window. It only records the status texts; the other requests do
        // nothing, and the one for a file name answers with an empty text.
        struct Host : SetupHost {
            std::vector<std::string>* events;
            void CloseKunde() override {}
            void NewKunde(const std::string&) override {}
            void SelectPerson(bool) override {}
            std::string AskSaveFileName(const std::string&, const std::string&, const std::string&) override {
                return {};
            }
            // An empty text is the request to hide the status window. It is recorded as "status "
            // with nothing after the space.
            void Status(const std::string& text) override { events->push_back("status " + text); }
        };
        std::vector<std::string> events;
        Host host;
        host.events = &events;
        // Messages go into the same list as the status texts, so the test can see which came first
        // and not only that both came.
        ui.onShow = [&](const ScriptedUserInterface::Shown& m) { events.push_back("box " + m.text); };
        ui.Answer(mrNo);
        auto setup = test::FreshSetup({});
        setup->SetHost(&host);
        CustomerSession session(*setup);
        session.Open("10005.6D1");
        // The hook and the host both use variables local to this test, so both are detached before
        // the test ends.
        ui.onShow = nullptr;
        setup->SetHost(nullptr);
        session.Close();
        fs::remove(world->data() + "/10005.6D1");
        fs::remove_all(earlier);
        // What the opening does with the file taken over (its calculations) comes after.
        std::vector<std::string> expected = {"status Henter stamdata fra andet indkomstår...", "status "};
        if (!question.isEmpty())
            expected.push_back("box " + question.toStdString());
        // Only the beginning of the list is compared. With two expected events and five recorded,
        // the first two are kept. With only one recorded the list stays at one and the comparison
        // fails; the smaller of the two sizes is used so that resize never adds empty entries.
        events.resize(std::min(events.size(), expected.size()));
        QCOMPARE(events, expected);
    }

    // The portal search is offered only with the portal's address set; without
    // it the item says where that is set.
    void portalSearchWithoutAnAddressSaysWhereToSetIt() {
        auto setup = test::FreshSetup({});
        {
            TfTreeMain w(*setup, test::QuietServices());
            QAction* a = w.Action(QStringLiteral("ActionOstrimSoeg"));
            QVERIFY(!a->isEnabled());
            QCOMPARE(a->toolTip(), QStringLiteral("Ostrim Søg kræver portalens adresse: indstillingen "
                                                  "\"PortalServer\" i sektionen \"Server\" under "
                                                  "Software\\Ostrim Zendrup\\Kursvang 2016\\Server"));
        }
        // The address is written between the two windows, and the second window is built with it
        // in place. The set-up object is the same for both.
        WriteStrToRegDB(0, GetRegDBPath("Server"), "PortalServer", "https://portal.test");
        {
            TfTreeMain w(*setup, test::QuietServices());
            QAction* a = w.Action(QStringLiteral("ActionOstrimSoeg"));
            QVERIFY(a->isEnabled());
            QCOMPARE(a->toolTip(), QStringLiteral("Gå til Ostrim Søg"));
        }
        // The value is taken away again, so that later tests find no address, as the first half of
        // this one does.
        DeleteRegDBValue(0, GetRegDBPath("Server"), "PortalServer");
        SetAnSetupObj(nullptr);
    }

    // The program's and the converter's names in the main window's texts: the
    // help items about the sibling program, the open dialog's product name and
    // the save dialog's filter.
    void theWindowsTextsUseTheProgramsOwnNames_data() {
        QTest::addColumn<bool>("converter");
        QTest::addColumn<QString>("skat");
        QTest::addColumn<QString>("product");
        QTest::newRow("program") << false << "Brimmel Skat"
                                 << "Dazeviruri";
        QTest::newRow("converter") << true << "Ostrim:Skat"
                                   << "Ostrim:Dazeviruri";
    }
    void theWindowsTextsUseTheProgramsOwnNames() {
        QFETCH(bool, converter);
        QFETCH(QString, skat);
        QFETCH(QString, product);
        // Files are opened through the open dialog, not the customer list.
        const std::string ini = ProgramFolder() + "Indstillinger/Velkar.INI";
        // The whole settings file is kept as bytes, which restores it exactly, whatever the two
        // writes below do to its layout.
        const std::string iniBefore = readAll(ini);
        IniWriteBool(ini, "Kundeliste", "VaelgBrugKundeliste", false);
        IniWriteBool(ini, "Kundeliste", "BrugKundeliste", false);
        // Puts the settings and the title back on every way out, also when a check fails. The
        // object is created before the set-up object and the window, so it is destroyed after them
        // and has the last word.
        struct Tidy {
            std::string ini, before;
            ~Tidy() {
                std::ofstream(ini, std::ios::binary | std::ios::trunc) << before;
                SetApplicationTitle(SetupOptions{}.title);
                SetAnSetupObj(nullptr);
            }
        } tidy{ini, iniBefore};
        auto setup = test::FreshSetup({}, converter ? ConverterSetupOptions() : SetupOptions{});
        std::string openProduct, saveFilter;
        MainWindowServices s = test::QuietServices();
        s.openFile = [&](const std::string&) {
            // The product name is not handed to the dialog but read from a program-wide value, so
            // it has to be picked up while the dialog would be open. The empty file name returned
            // afterwards means that nothing is opened.
            openProduct = VelkarPreviewProgramName();
            return std::string();
        };
        s.saveFile = [&](const std::string&, const std::string&, const std::string& filter) {
            saveFilter = filter;
            return std::string();
        };
        TfTreeMain w(*setup, s);
        QCOMPARE(w.Action(QStringLiteral("mmiHlpSkat"))->text(), "Overførsel af &data til " + skat + " 2016");
        QCOMPARE(w.Action(QStringLiteral("mmiSkatBem"))->text(),
                 "&Begrænsninger vedr. overførsler til " + skat + " 2016");
        const std::string p = product.toStdString();
        w.Action(QStringLiteral("ActionOpen"))->trigger();
        QCOMPARE(openProduct, p);
        w.OpenKundeFil(world->data() + "/10001.6D1");
        QVERIFY(w.WorkingKunde());
        w.Action(QStringLiteral("mmiSaveAs"))->trigger();
        // The filter holds three pairs of a text and a pattern, separated by bars. From first to
        // last they widen from one file type to all running numbers and then to all years; only
        // the product name in the texts differs between the program and the converter.
        QCOMPARE(saveFilter, p + " kundefil (*.6D1)|*.6D1|" + p +
                                 " kundefil (alle løbenumre) (*.6D*)|*.6D*|" + p +
                                 " kundefil (alle år & løbenumre) (*.*D*)|*.*D*");
    }

    // The main window, the set-up object's host, shows the status window
    // while master data are taken over, and hides it again.
    void theMainWindowShowsTheStatusWindowWhileTakingOver() {
        const std::string earlier = world->root + "/demo/data/2015";
        fs::create_directories(earlier);
        fs::copy_file(world->data() + "/10001.6D1", earlier + "/10005.5D1");
        struct ShownPopups : QObject {
            QStringList texts;
            // Installed on the application, the filter sees the events of every window. It returns
            // false, so it only watches and each event still reaches its receiver.
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Show)
                    if (auto* popup = qobject_cast<TfPopup*>(o))
                        texts << popup->Label1->text();
                return false;
            }
        } shown;
        auto setup = test::FreshSetup({});
        {
            TfTreeMain w(*setup, test::QuietServices());
            // The filter is set after the window has been built, so only status windows shown
            // during the opening are noted.
            qApp->installEventFilter(&shown);
            QVERIFY(w.OpenKunde("10005.6D1"));
            qApp->removeEventFilter(&shown);
            // The status window must exist, which shows that it was used, and be hidden again. The
            // busy cursor has to be gone as well.
            QVERIFY(w.StatusWindow() && !w.StatusWindow()->isVisible());
            QVERIFY(!QApplication::overrideCursor());
            w.CloseKunde();
        }
        fs::remove(world->data() + "/10005.6D1");
        fs::remove_all(earlier);
        SetAnSetupObj(nullptr);
        // The list is compared as a whole: the window is shown once with this text, and no second
        // one follows.
        QCOMPARE(shown.texts, QStringList{QStringLiteral("Henter stamdata fra andet indkomstår...")});
    }

    // A customer file of an older program (below 680) is converted and written
    // back once in the current layout; a current file opened after it is not.
    void anOlderProgramsFileIsWrittenBackAndTheNextFileIsNot() {
        const std::string old = world->data() + "/12345.6D1";
        fs::copy_file(std::string(KURSVANG_FIXTURES_DIR) + "/datafiles/kundefil_v675.6D1", old);
        QCOMPARE(ExamineAnlaegBlock(old).version, 675);
        const std::string current = world->data() + "/10001.6D1";
        const std::string currentBytes = readAll(current);
        {
            auto setup = test::FreshSetup({});
            CustomerSession session(*setup);
            QVERIFY(session.Open(old));
            // No save is called before this line: the opening itself has already written the file,
            // going from version 675 to 716.
            QCOMPARE(ExamineAnlaegBlock(old).version, 716);
            QVERIFY(session.Kunde());
            QCOMPARE(session.Kunde()->Email, std::string("anne@hansen.dk"));
        }
        {
            // The second opening gets its own set-up object and session, and the comparison below
            // shows that the conversion of the first file does not carry over to it.
            auto setup = test::FreshSetup({});
            CustomerSession session(*setup);
            QVERIFY(session.Open(current));
        }
        QCOMPARE(readAll(current), currentBytes);
        fs::remove(old);
    }

    // The demo's customers were made by a user on the day the demo was
    // written: their list shows a creator and a creation day, not 01-01-1900.
    void theDemoCustomersHaveACreatorAndACreationDay() {
        for (const std::string& file :
             {world->data() + "/10001.6D1", world->data() + "/10002.6D1", world->data() + "/10003.6D1",
              world->root + "/demo/arkiv/2016/20001.6D1"}) {
            auto stamdata = LoadPrvdStamdata(file);
            QVERIFY2(stamdata, file.c_str());
            QCOMPARE(stamdata->GetOprOpr(), std::string("DEM"));
            const std::uint16_t created = StamdataU16(stamdata->Record, stamdata::kOprDato);
            // The demo is written on the real day (before this test's fixed clock).
            QVERIFY2(created > DMYToDayNo(1, 1, 2016) && created != 65535, file.c_str());
        }
    }

    void aMissingRunningNumberIsNeverTakenOver() {
        auto setup = test::FreshSetup({});
        // The customer exists as 10001.6D1 but not with running number 3. The session refuses it
        // and offers neither a takeover nor a new customer, and no file is made under the missing
        // name.
        QVERIFY(!CustomerSession(*setup).Open("10001.6D3"));
        QCOMPARE(ui.shown.back().text,
                 std::string("Kundenummer findes ikke med dette løbenummer i dette indkomstår "
                             "(2016). Du bør genopbygge kundelisten."));
        QVERIFY(!fs::exists(world->data() + "/10001.6D3"));
    }

    void snapshotsOfTheMainViews() {
        QTemporaryDir out;
        for (const std::string& view : MainSnapshotViews()) {
            const std::string png = out.path().toStdString() + "/" + view + ".png";
            // 0 is the result of a snapshot that succeeded; the picture is then loaded again to
            // show that the file holds a real image.
            QCOMPARE(RenderMainSnapshot(view, png), 0);
            QImage image(QString::fromStdString(png));
            QVERIFY(!image.isNull());
            QVERIFY(image.width() > 200);
        }
        // Drawing the views must leave no lock on this customer, or the tests that come later
        // could not open it.
        QVERIFY(!fs::exists(world->data() + "/10002.LCK"));
    }

    // Every demo customer, and a customer the program saved, opens, has each of its panels looked at and
    // closes without the question whether to save and without a write. Only the company's first opening
    // writes its file: its automatic principle change is made and saved at once. The change is shown at that
    // opening and at every later one (which changes and writes nothing), until the window's "Vis ikke denne
    // meddelelse" turns it off.
    void anUntouchedCustomerClosesWithoutTheQuestion() {
        auto setup = test::FreshSetup({});
        // One entry for each time the window about the principle change would have been shown,
        // holding its lines.
        std::vector<std::vector<std::string>> principSkift;
        MainWindowServices s = test::QuietServices();
        s.showPrincipSkift = [&principSkift](const std::vector<std::string>& lines) {
            principSkift.push_back(lines);
        };
        s.askNytKundeNr = [](const std::string&, const std::string&) { return std::string("10008.6D1"); };
        TfTreeMain w(*setup, s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The company as the demo wrote it (other tests save it).
        const std::string company = world->data() + "/10003.6D1";
        // Earlier tests may have opened the company already, and then its change would be made and
        // saved. With the first bytes back, the next opening is the first one again.
        std::ofstream(company, std::ios::binary | std::ios::trunc) << companyAsWritten;
        // Makes the customer the program itself has saved; the stubbed number dialog files it as
        // 10008.
        w.NewKunde({});
        test::GiveMasterData(*w.WorkingKunde());
        QVERIFY(w.SaveKundeFil(true, false));
        w.CloseKunde();
        // The order of the rows is part of the test. The company comes three times: the first
        // opening shows the change and writes the file, the second only shows it, and the last,
        // with the window turned off, does neither.
        const struct {
            const char* file;
            bool shown;
            bool written;
            bool turnedOff; // the window's box checked before the opening
        } openings[] = {{"10001.6D1", false, false, false}, {"10002.6D1", false, false, false},
                        {"10003.6D1", true, true, false},   {"10003.6D1", true, false, false},
                        {"10008.6D1", false, false, false}, {"10003.6D1", false, false, true}};
        for (const auto& o : openings) {
            const std::string file = world->data() + "/" + o.file;
            const std::string before = readAll(file);
            const std::size_t shownBefore = principSkift.size();
            if (o.turnedOff)
                WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "VisPrincipskifteDialog", false);
            ui.shown.clear();
            w.OpenKundeFil(file);
            QVERIFY2(w.WorkingKunde(), o.file);
            // The count is cumulative over all openings. It is 0 after the first two rows, 1 after
            // the third, 2 after the fourth, and stays at 2 for the last two.
            QCOMPARE(principSkift.size(), shownBefore + (o.shown ? 1 : 0));
            if (o.shown)
                QCOMPARE(principSkift.back().front(), std::string("Aktier:"));
            QCOMPARE(readAll(file) != before, o.written);
            // Selecting each node brings up its panel. Looking at a panel must not mark the
            // customer as changed, or the close below would ask whether to save.
            for (QTreeWidgetItem* node :
                 {w.Tree().NodeAktie(), w.Tree().NodeAktieKS(), w.Tree().NodeAktieAarlig(),
                  w.Tree().NodeObligation(), w.Tree().NodeOblKS(), w.Tree().NodeOblAarlig(),
                  w.Tree().NodeKunde()})
                SelectTreeNode(node, w.TreeView, 1);
            // The file is read again here because the opening may have written it. The comparison
            // after the close then covers the close alone.
            const std::string opened = readAll(file);
            w.Action(QStringLiteral("ActionClose"))->trigger();
            QVERIFY2(ui.shown.empty(),
                     (std::string(o.file) + ": " + (ui.shown.empty() ? "" : ui.shown.front().text)).c_str());
            QVERIFY(!w.WorkingKunde());
            QVERIFY2(readAll(file) == opened, o.file);
        }
        // Without the stored value the window about the principle change is shown again, as it was
        // before this test.
        DeleteRegDBValue(0, GetRegDBPath("DefaultSetting"), "VisPrincipskifteDialog");
        std::ofstream(company, std::ios::binary | std::ios::trunc) << companyAsWritten;
        fs::remove(world->data() + "/10008.6D1");
    }

    void newCustomerShowsNyUntilSaved() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        w.NewKunde({});
        QVERIFY(w.WorkingKunde());
        QCOMPARE(w.windowTitle(), QStringLiteral("Kursvang 2016 [NY]"));
        w.CloseKunde();
    }

    void statusMessages() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        // sendEvent delivers the message before it returns, so the text can be checked on the next
        // line without waiting.
        QCoreApplication::sendEvent(&w, new TPostedMessage(kMsgUpdate, 2, 11));
        QCOMPARE(w.StatusText(), QStringLiteral("Opretter index til kursdata"));
        // The same message sent twice must not count as a change of text the second time.
        const int changes = w.StatusTextChanges();
        QCoreApplication::sendEvent(&w, new TPostedMessage(kMsgUpdate, 2, 11));
        QCOMPARE(w.StatusTextChanges(), changes);
        // The last number decides the text: 11 sets the one about the index, and 13 clears the
        // line.
        QCoreApplication::sendEvent(&w, new TPostedMessage(kMsgUpdate, 2, 13));
        QCOMPARE(w.StatusText(), QString());
        // With 3 as the first number the second is the position of the progress bar.
        QCoreApplication::sendEvent(&w, new TPostedMessage(kMsgUpdate, 3, 42));
        QCOMPARE(w.ProgressBar->value(), 42);
        // While a price update runs its menu item is off, so a second one cannot be started from
        // there. The message with 4 ends the run: it clears the flag in the set-up object and
        // turns the item on again.
        w.SetKursOpdateringKoerer(true);
        QVERIFY(!w.Action(QStringLiteral("mmiOpdaterstamdatamfl"))->isEnabled());
        QCoreApplication::sendEvent(&w, new TPostedMessage(kMsgUpdate, 4, 0));
        QVERIFY(!setup->KursOpdateringKoerer);
        QVERIFY(w.Action(QStringLiteral("mmiOpdaterstamdatamfl"))->isEnabled());
    }

    void ownPriceUpdateRunsToItsEndAndReenablesItsItem() {
        auto setup = test::FreshSetup({});
        MainWindowServices s = test::QuietServices();
        // With no service in its place the window runs its own price update, which the other tests
        // replace.
        s.startPriceUpdate = nullptr;
        TfTreeMain w(*setup, s);
        QAction* item = w.Action(QStringLiteral("mmiOpdaterstamdatamfl"));
        // Without a price server the run reloads the local prices and ends.
        QTRY_VERIFY_WITH_TIMEOUT(!setup->KursOpdateringKoerer, 60000);
        QVERIFY(item->isEnabled());
        item->trigger();
        // The flag and the item change during the trigger itself, without a wait; only the end of
        // the run comes later through the event loop.
        QVERIFY(setup->KursOpdateringKoerer);
        QVERIFY(!item->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!setup->KursOpdateringKoerer, 60000);
        QVERIFY(item->isEnabled());
    }

    void crashReportAndUpdateSettingsAreEnabled() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        QVERIFY(w.CrashBrowser() != nullptr);
        QVERIFY(w.Action(QStringLiteral("mmiFejlrapportMenu"))->isEnabled());
        QVERIFY(w.Action(QStringLiteral("Versionstjekopstning1"))->isEnabled());
        QVERIFY(w.Action(QStringLiteral("Tjekversion1"))->isEnabled());
    }

    void progressRoundsHalvesToEven() {
        auto setup = test::FreshSetup({});
        TfTreeMain w(*setup, test::QuietServices());
        // 42.5 lies halfway between 42 and 44's neighbour 43 and goes to the even 42, where
        // ordinary rounding would give 43. The second value, 43.5, goes up to 44, which shows that
        // the decimals are not just cut off.
        w.SetProgress(42.5);
        QCOMPARE(w.ProgressBar->value(), 42);
        w.SetProgress(43.5);
        QCOMPARE(w.ProgressBar->value(), 44);
    }

    void cancellingTheInitialsClosesWithoutTheQuestion() {
        auto setup = test::FreshSetup({});
        MainWindowServices s = test::QuietServices();
        // Stands in for the user cancelling the dialog that asks for initials.
        s.askInitials = [](QWidget*) { return int(mrCancel); };
        TfTreeMain w(*setup, s);
        w.show();
        // The window closes itself some time after it is shown, so the test lets the event loop
        // run until it is hidden, for at most a minute.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 60000);
        for (const auto& shown : ui.shown)
            QVERIFY(shown.text != "Afslut programmet?");
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::MainWindowTest)
#include "test_main_window.moc"
