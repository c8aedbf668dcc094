// The customer-list windows joined to the set-up object and the main window,
// headless: the set-up services the lists reach, the entry a save writes into
// the local list, and the running-number command's rule.

#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/setup_services.h"
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/pdf_pages.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/ui/main/engine_printers.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <map>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// The customer-list windows, scripted: which list has entries, what a
// rebuild finds, and what the user chooses in each list shown.
struct ScriptedListe : KundeListeService {
    // Keyed by the list's mode, 1 for the local list and 2 for the archive. A mode that was not
    // set reads as false through operator[], so a list counts as empty until a rebuild or the test
    // itself says otherwise.
    std::map<int, bool> hasEntries;
    // What a rebuild of each mode brings to light. RebuildKundeListe copies the value into
    // hasEntries, so the next show of the same mode sees the outcome of the rebuild.
    std::map<int, bool> rebuildFinds;
    // Makes the rebuild throw before hasEntries is touched, so the list stays as empty as it was.
    bool rebuildFails = false;
    // Return code and file for each show of a list that has entries, taken from the front.
    std::deque<std::pair<int, std::string>> choices;
    // The shows and rebuilds in the order they came, such as "vis 1" and "genopbyg 1"; the tests
    // join them with commas and compare the whole sequence.
    QStringList calls;

    // An empty list sets the flag and returns 0, so 0 alone does not mean that a customer was
    // chosen: the caller has to look at the flag as well. A list with entries but no choice left
    // in the queue returns -1 and leaves the file name untouched.
    int ShowKundeListe(int mode, std::string& chosen, bool& empty) override {
        calls << QStringLiteral("vis %1").arg(mode);
        empty = !hasEntries[mode];
        // This return comes before the queue is touched, so a choice is spent on a list that has
        // entries. With the archive rebuilt, "vis 1" and the first "vis 2" are empty, and the
        // second "vis 2" gets the choice.
        if (empty || choices.empty())
            return empty ? 0 : -1;
        auto [code, file] = choices.front();
        choices.pop_front();
        chosen = file;
        return code;
    }
    bool RebuildKundeListe(int mode) override {
        calls << QStringLiteral("genopbyg %1").arg(mode);
        if (rebuildFails)
            throw Exception("Kundelisten kunne ikke skrives.");
        // Reading a mode that the test did not list inserts false, which means that the rebuild
        // found nothing.
        hasEntries[mode] = rebuildFinds[mode];
        return hasEntries[mode];
    }
    bool UpdateKundeListe(const std::string&, std::string&) override { return true; }
};

// The main window's part in the loop: the data-folder dialog.
struct FolderHost : SetupHost {
    int folderDialogs = 0;
    void CloseKunde() override {}
    void NewKunde(const std::string&) override {}
    void SelectPerson(bool) override {}
    std::string AskSaveFileName(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    // Says yes without setting a folder, so the customer folder is still empty afterwards; the
    // count shows that the question is nevertheless put once and not repeated.
    bool EditDataPlaceringer() override {
        ++folderDialogs;
        return true;
    }
};

} // namespace

// Each test function makes its own set-up object, while the demo data, the scripted message boxes
// and the clock are shared by them all and installed once for the whole run.
class KundeListeValgTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    // Installed by address, as the clock below is. Both are members so that they live as long as
    // the tests that reach them through the global pointers.
    ScriptedUserInterface ui;
    FixedClock fixedClock{42500.5};

    // Recognises the recent files by their text, with the case respected. A fixed item of the File
    // menu with a lower-case "kunde" in its caption would be counted too and upset the numbers the
    // test expects.
    static QStringList recentMenuTexts(TfTreeMain& w) {
        QStringList texts;
        for (QAction* a : w.Menu(QStringLiteral("mmiFile"))->actions())
            if (a->text().contains(QStringLiteral("kunde")))
                texts << a->text();
        return texts;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
    }
    // The global pointers are cleared while the objects behind them still exist; the demo data
    // goes last.
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }
    // Boxes recorded by one test, and answers it did not use up, must not reach the next one.
    void init() {
        ui.shown.clear();
        ui.answers.clear();
    }

    void setupObjectAnswersTheListsWhileItLives() {
        // The address in force before the set-up object exists. It has to differ while the object
        // lives and be the same again after the inner block has destroyed it.
        SetupServices* before = &CurrentSetupServices();
        {
            auto setup = test::FreshSetup();
            setup->Initialer = "ABC";
            QVERIFY(&CurrentSetupServices() != before);
            QCOMPARE(CurrentSetupServices().Initialer(), std::string("ABC"));
            QCOMPARE(CurrentSetupServices().DataAarSti(), setup->GetKundeSti());
            // Without a window there is no list to remove from.
            QVERIFY(!CurrentSetupServices().RemoveLastUsed("x", ""));
        }
        QCOMPARE(&CurrentSetupServices(), before);
    }

    // There are two separate records of used files, the File menu's and the start panel's.
    // Removing from the first leaves the second alone, which is why RemoveLastUsed still finds the
    // file afterwards and answers true.
    void removalsReachTheRecentFilesAndTheStartPanel() {
        auto setup = test::FreshSetup();
        TfTreeMain w(*setup, test::QuietServices());
        const std::string file = world->data() + "/10001.6D1";
        w.OpenKundeFil(file);
        QVERIFY(w.WorkingKunde() != nullptr);
        w.CloseKunde();
        QCOMPARE(recentMenuTexts(w).size(), 1);
        QCOMPARE(w.StartDialog()->LastUsedObj().Count(), 1);

        // The list names the file without its folder, in any case.
        CurrentSetupServices().RemoveFromFileHistory("10001.6d1");
        QVERIFY(recentMenuTexts(w).isEmpty());
        // A file that was not opened is not in the start panel's list, so the answer is false and
        // the one entry stays.
        QVERIFY(!CurrentSetupServices().RemoveLastUsed(world->data() + "/10002.6D1", ""));
        QVERIFY(CurrentSetupServices().RemoveLastUsed(file, ""));
        QCOMPARE(w.StartDialog()->LastUsedObj().Count(), 0);
        // The count tells that the record is gone; this tells that the panel has also dropped the
        // row it showed for it.
        QVERIFY(w.StartPanel()->findChild<QWidget*>(QStringLiteral("LastUsed1")) == nullptr);
    }

    void aSavedCustomerIsWrittenIntoTheLocalList() {
        auto setup = test::FreshSetup();
        const std::string listFile = setup->GetDataSti() + "/" + kLokalListeNavn;
        // With the file gone beforehand, the entry found below can only come from
        // UpdateKundeListe. Removing a file that does not exist is no error here.
        fs::remove(listFile);
        TKundeValgListe liste(*setup);
        std::string error;
        QVERIFY2(liste.UpdateKundeListe(world->data() + "/10001.6D1", error), error.c_str());
        TPrvdKundeListObj list;
        QVERIFY(list.LoadFromFile(listFile));
        const int idx = list.IndexOfKundeId("10001");
        // Checked before EntryAt is called with the index, since QVERIFY leaves the function when
        // it fails.
        QVERIFY(idx >= 0);
        QCOMPARE(list.EntryAt(idx)->GetNavn(), std::string("Karen Holm"));
        QCOMPARE(int(list.EntryAt(idx)->Year), 2016);
        QCOMPARE(int(list.EntryAt(idx)->LoebeNr), 1);

        // A file that names no customer is no entry, and says so.
        error.clear();
        // The text of the earlier call was cleared first, so what stands in it now comes from this
        // failure.
        QVERIFY(!liste.UpdateKundeListe(world->data() + "/missing.6D1", error));
        QVERIFY(!error.empty());
    }

    // An empty list is rebuilt from the customer files before the user is
    // told it is empty; an empty local list offers the archive.
    void anEmptyListIsRebuiltBeforeItIsGivenUp_data() {
        QTest::addColumn<bool>("localFound");
        QTest::addColumn<bool>("archiveFound");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("answers"); // to the boxes in turn: y, n, o (OK)
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("opened");
        // The choice is made in the second "vis 1", after the rebuild has filled the list. No box
        // appears, so no answer is needed.
        QTest::newRow("the rebuilt local list") << true << false << true << false << ""
                                                << "vis 1,genopbyg 1,vis 1" << QStringList() << true;
        QTest::newRow("no customers, no archive")
            << false << false << false << false << "o"
            << "vis 1,genopbyg 1" << QStringList{"Kundelisten indeholder ingen kunder."} << false;
        QTest::newRow("no customers, archive declined")
            << false << false << true << false << "on"
            << "vis 1,genopbyg 1"
            << QStringList{"Kundelisten indeholder ingen kunder.", "Vil du gå til arkiv-kundelisten nu?"}
            << false;
        // The longest way to a customer: the local list is empty before and after its rebuild, OK
        // closes the message, yes goes to the archive, and that list too is rebuilt before its
        // second show yields the file.
        QTest::newRow("no customers, archive rebuilt")
            << false << true << true << false << "oy"
            << "vis 1,genopbyg 1,vis 2,genopbyg 2,vis 2"
            << QStringList{"Kundelisten indeholder ingen kunder.", "Vil du gå til arkiv-kundelisten nu?"}
            << true;
        QTest::newRow("no customers in the archive either")
            << false << false << true << false << "oyo"
            << "vis 1,genopbyg 1,vis 2,genopbyg 2"
            << QStringList{"Kundelisten indeholder ingen kunder.", "Vil du gå til arkiv-kundelisten nu?",
                           "Arkivkundelisten indeholder ingen kunder."}
            << false;
        // The list is set to be found, but the exception comes first, so neither a second show nor
        // the message about a list without customers follows.
        QTest::newRow("the rebuild fails")
            << true << false << false << true << "o"
            << "vis 1,genopbyg 1" << QStringList{"Der er opstået en fejl ifm. rebuild af kundelisten."}
            << false;
    }
    // Runs the session's own loop against the scripted lists and compares its return value, the
    // sequence of list calls and the message texts with the row.
    void anEmptyListIsRebuiltBeforeItIsGivenUp() {
        QFETCH(bool, localFound);
        QFETCH(bool, archiveFound);
        QFETCH(bool, archive);
        QFETCH(bool, fails);
        QFETCH(QString, answers);
        QFETCH(QString, calls);
        QFETCH(QStringList, messages);
        QFETCH(bool, opened);
        auto setup = test::FreshSetup();
        // Without an archive folder the user is not offered the archive list.
        if (!archive)
            setup->Paths().ArkivAarSti.clear();
        ScriptedListe liste;
        liste.rebuildFinds = {{1, localFound}, {2, archiveFound}};
        liste.rebuildFails = fails;
        // Queued in every row, also where no list gets as far as a choice; there it is simply left
        // over. The code 0 with a file name is what the session takes as a customer to open.
        liste.choices.push_back({0, world->data() + "/10001.6D1"});
        setup->SetKundeListe(&liste);
        for (QChar a : answers)
            ui.Answer(a == QLatin1Char('y') ? mrYes : a == QLatin1Char('n') ? mrNo : mrOk);
        // The customer chosen is opened as the program opens it, with its calculation.
        KalkyleLibrary library;
        TXMLLog log;
        KalkyleForbindelse kalkyle(library, log);
        CustomerSession session(*setup);
        session.SetKalkyle(&kalkyle);
        QCOMPARE(session.OpenFromList(), opened);
        QCOMPARE(liste.calls.join(QLatin1Char(',')), calls);
        QStringList shown;
        for (const auto& m : ui.shown)
            shown << QString::fromStdString(m.text);
        QCOMPARE(shown, messages);
        // The set-up object was declared before the scripted lists and so outlives them; the
        // pointer is taken back before they are destroyed.
        setup->SetKundeListe(nullptr);
        session.Close();
    }

    // The dialog for the folders comes first, and the loop then carries on with the local list as
    // usual. Clearing the archive folder makes it end after the rebuild that finds nothing.
    void withoutACustomerFolderTheFoldersAreAskedForFirst() {
        auto setup = test::FreshSetup();
        FolderHost host;
        setup->SetHost(&host);
        setup->SetKundeSti("");
        ScriptedListe liste;
        setup->SetKundeListe(&liste);
        setup->Paths().ArkivAarSti.clear();
        QVERIFY(!CustomerSession(*setup).OpenFromList());
        QCOMPARE(host.folderDialogs, 1);
        QCOMPARE(liste.calls.join(QLatin1Char(',')), QStringLiteral("vis 1,genopbyg 1"));
        setup->SetKundeListe(nullptr);
        setup->SetHost(nullptr);
    }

    // The program's own list: a list file that is missing is empty, and its
    // rebuild finds the customer files of the folder.
    void theProgramsListIsRebuiltFromTheCustomerFiles() {
        auto setup = test::FreshSetup();
        fs::remove(setup->GetDataSti() + "/" + kLokalListeNavn);
        // The program's own list keeps the contract that ScriptedListe imitates: a return value of
        // 0 with the flag set for an empty list, and true from a rebuild that found customers.
        TKundeValgListe liste(*setup);
        std::string chosen;
        bool empty = false;
        QCOMPARE(liste.ShowKundeListe(1, chosen, empty), 0);
        QVERIFY(empty);
        QVERIFY(liste.RebuildKundeListe(1));
        QVERIFY(fs::exists(setup->GetDataSti() + "/" + kLokalListeNavn));
    }

    // The list printed from its window on the PDF printer, which prints to the very edge of the sheet:
    // the words lie inside the margins of the reports, the first one at the left margin itself.
    void thePrintedListKeepsTheReportsMargins() {
        auto setup = test::FreshSetup();
        // The window prints what the list file holds, so the list is built from the customer files
        // first.
        QVERIFY(TKundeValgListe(*setup).RebuildKundeListe(1));
        InstallPrinting();
        print::TQwPrinter& printer = print::QwPrinter();
        const auto& printers = printer.Printers();
        const auto pdfPrinter =
            std::find_if(printers.begin(), printers.end(), [](const print::PrinterEntry& e) {
                return e.Device.Device == print::kPdfFilePrinterName;
            });
        // Has to hold before the index is computed from the iterator: with end() the position
        // would be one past the last printer.
        QVERIFY(pdfPrinter != printers.end());
        printer.SetPrinterIndex(static_cast<int>(pdfPrinter - printers.begin()));
        test_support::TempDir dir("kv-kundeliste-udskrift");
        const std::string pdf = dir.File("kundeliste.pdf");
        print::SetPdfFileQuestion([&pdf] { return std::optional<std::string>(pdf); });
        // Takes the question back on every way out, also when a check fails halfway. The lambda
        // refers to the local path, and this object is destroyed before that string is.
        struct Restore {
            ~Restore() { print::SetPdfFileQuestion(nullptr); }
        } restore;

        TfKundeValg window(nullptr, KundeListeFolders(*setup));
        window.Setup(1, 2016, setup->AarCiffer);
        QVERIFY(window.mPrintList->isEnabled());
        window.mPrintList->trigger();

        const test_support::PdfPage page = test_support::ReadPdfPage(pdf);
        // Guards the loop below, which would pass without checking anything on a page with no
        // words.
        QVERIFY2(page.words.size() > 10, pdf.c_str());
        QCOMPARE(page.words.front().text, std::string("Udskrift"));
        // PDF positions are in points, 72 to the inch, and the report margins are in centimetres:
        // one centimetre is 72 / 2.54, about 28.35 points, so a margin of 2 cm would start at
        // about 56.7.
        constexpr double cm = 72 / 2.54;
        QVERIFY(std::abs(page.words.front().xMin - reports::kRapportMargenVenstre * cm) < 1);
        for (const test_support::PdfWord& w : page.words) {
            // Half a point of slack allows for rounding in the positions read back from the file;
            // the first word above gets one point, but in both directions.
            QVERIFY2(w.xMin >= reports::kRapportMargenVenstre * cm - 0.5, w.text.c_str());
            QVERIFY2(w.xMax <= page.width - reports::kRapportMargenHoejre * cm + 0.5, w.text.c_str());
            QVERIFY2(w.yMin >= reports::kRapportMargenTop * cm - 0.5, w.text.c_str());
        }
        // Every customer of the list is printed.
        const std::string text = test_support::PdfText(pdf);
        for (const char* nr : {"10001", "10002", "10003"})
            QVERIFY2(text.find(nr) != std::string::npos, text.c_str());
    }

    // The command follows the open customer: off at the start, on with a file, off again after
    // closing. At the end the signal is emitted directly, because trigger() on a disabled action
    // does nothing and the handler's own check would not be reached.
    void runningNumberNeedsASavedUnchangedCustomer() {
        auto setup = test::FreshSetup();
        TfTreeMain w(*setup, test::QuietServices());
        QAction* loebeNr = w.Action(QStringLiteral("mmiLoebeNr"));
        QVERIFY(loebeNr != nullptr);
        QVERIFY(!loebeNr->isEnabled());
        w.OpenKundeFil(world->data() + "/10001.6D1");
        QVERIFY(loebeNr->isEnabled());
        w.CloseKunde();
        QVERIFY(!loebeNr->isEnabled());

        // Without an open customer the command only says why.
        emit loebeNr->triggered();
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("Kunden skal gemmes, før du kan oprette nye løbenumre."));
    }
};

} // namespace kursvang

// Supplies main with a QApplication, which the windows need, and runs the private slots. The moc
// output is included below because the class with Q_OBJECT is declared in this source file itself.
QTEST_MAIN(kursvang::KundeListeValgTest)
#include "test_kunde_liste_valg.moc"
