// The main window's commands: the enable rule as a table, the menu tree in
// three states against golden dumps, keys and F1 offscreen, and the command
// flows with scripted dialogs, calculations and answers.

#include "../../services/on_next_modal.h"
#include "../panels/share_fixture.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/services/update/price_update.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/menu_state.h"
#include "kursvang/ui/main/overfoer_tidligere.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/prices/vis_kursdata.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/start/data_plac.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "main_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// Every dialog the commands reach, scripted: each show is recorded and answered from a queue.
struct ScriptedDialogs {
    // One show of a dialog: the call it was made with, and how often the same dialog object had
    // been shown before, 0 for the first time.
    struct Shown {
        DialogCall call;
        int show = 0;
    };
    // In the order of the shows and across all dialogs, so a test can check the course of a
    // command as well as the single calls.
    std::vector<Shown> shown;
    // One queue for each dialog name. Answers for different dialogs can therefore be queued in any
    // order, but those for one dialog are used in the order they were added.
    std::map<std::string, std::deque<DialogAnswer>> answers;
    // Dialogs left to the program's own registration.
    std::set<std::string> real;

    // Adds to the end of the dialog's queue. Most tests need the modal result alone; the
    // recalculation flag matters to the result dialog, the ISIN and the text to the simulation and
    // the input question.
    void Answer(const std::string& dialog, int modalResult, bool genberegn = false,
                const std::string& isin = {}, const std::string& text = {}) {
        DialogAnswer a;
        a.ModalResult = modalResult;
        a.Genberegn = genberegn;
        a.Isin = isin;
        a.Text = text;
        answers[dialog].push_back(a);
    }
    // A name in "real" is passed over, so the registration that the services already carry stays
    // in force. The set is read here and not when a dialog is shown, so it has to be filled before
    // open() is called.
    void RegisterAll(MainDialogs& dialogs) {
        for (const char* name : {dlg::Print,           dlg::ExcelExport,  dlg::PrintHeader,
                                 dlg::PrintFooter,     dlg::PrinterSetup, dlg::Result,
                                 dlg::Simulation,      dlg::IndVrdi,      dlg::Vurderingsprincip,
                                 dlg::Undergrupper,    dlg::Kursdata,     dlg::SkatBem,
                                 dlg::AktietypeNotice, dlg::SystemSetup,  dlg::DataFolders,
                                 dlg::RegistryViewer,  dlg::PortalSearch, dlg::SystemInfo,
                                 dlg::About,           dlg::DllMemo,      dlg::XmlMemo,
                                 dlg::DllTest,         dlg::Diagnostics,  dlg::InputQuery,
                                 dlg::OpenUrl,         dlg::Overfoer})
            if (!real.contains(name))
                Register(dialogs, name);
    }
    void Register(MainDialogs& dialogs, const std::string& name) {
        // The factory runs for each dialog the window makes, the inner function for each show of
        // it. Both hold the address of this object, which stays valid because init() assigns a new
        // value into the same member instead of replacing it.
        dialogs.Register(name, [this](QWidget*, const DialogCall& call) -> std::unique_ptr<SeamDialog> {
            // The count belongs to one dialog object: a dialog shown three times records 0, 1 and
            // 2, while a newly made one starts at 0 again. This is how the simulation test can
            // tell reuse from a new dialog.
            auto shows = std::make_shared<int>(0);
            return std::make_unique<FunctionDialog>([this, call, shows] {
                shown.push_back({call, (*shows)++});
                auto& queue = answers[call.Dialog];
                // Without a queued answer the dialog returns a default one, so a test needs to
                // queue an answer just where the command's further course depends on it.
                if (queue.empty())
                    return DialogAnswer{};
                DialogAnswer a = queue.front();
                queue.pop_front();
                return a;
            });
        });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& s : shown)
            out.push_back(s.call.Dialog);
        return out;
    }
    // The comparison gives 0 or 1 and is added as a number, so shows of other dialogs leave the
    // count as it is.
    int Count(const std::string& dialog) const {
        int n = 0;
        for (const auto& s : shown)
            n += s.call.Dialog == dialog;
        return n;
    }
};

// The calculations, scripted.
struct ScriptedCalc {
    // The results of the limit control, one for each call. 0 lets the command go on; 1 leads it to
    // the table of entry values. An empty queue gives 0, so tests that do not concern limits need
    // not fill it.
    std::deque<int> granse;
    bool throwAktie = false;
    bool throwObligation = false;
    // Counted before the exception is thrown, so a calculation that fails still counts as one that
    // was started.
    int aktieRuns = 0, obligationRuns = 0;
    // The share's index for each simulated calculation, in the order they were run.
    std::vector<int> simIndexes;
    // Puts the scripted functions in place of the calculations. They keep the address of this
    // object, and a test may go on filling the queue and setting the flags after the window has
    // been opened.
    void Install(SessionCalculations& calc) {
        calc.GranseKontrol = [this](TKunde&) {
            if (granse.empty())
                return 0;
            const int g = granse.front();
            granse.pop_front();
            return g;
        };
        calc.AvanceAktie = [this](TKunde&) {
            ++aktieRuns;
            if (throwAktie)
                throw Exception("BeregnAktieAvanceDllException: ingen forbindelse");
        };
        calc.AvanceObligation = [this](TKunde&) {
            ++obligationRuns;
            if (throwObligation)
                throw Exception("BeregnAvanceObligationDllException: ingen forbindelse");
        };
        calc.SimAvance = [this](TKunde&, int index) { simIndexes.push_back(index); };
    }
};

// The menu tree: caption, key, visible, enabled, one line per item, indented by depth.
void dumpMenu(const QMenu* menu, int depth, QString& out) {
    for (QAction* a : menu->actions()) {
        // The recent files depend on what other tests opened before.
        if (a->objectName().isEmpty() && !a->isSeparator() && !a->menu())
            continue;
        // Separators have no object name either, but the check above lets them through, so a lost
        // or extra line in a menu shows up in the dump.
        if (a->isSeparator()) {
            out += QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("---\n");
            continue;
        }
        out += QString(depth * 2, QLatin1Char(' ')) + a->text() + QLatin1Char('|') +
               a->shortcut().toString() + QLatin1Char('|') +
               (a->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden")) + QLatin1Char('|') +
               (a->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")) + QLatin1Char('\n');
        // The item of a sub-menu gets its own line first, and its entries follow two blanks
        // further in.
        if (a->menu())
            dumpMenu(a->menu(), depth + 1, out);
    }
}

// The titles of the menu bar stand at the margin with their two states and no key; the entries
// start at depth 1. The result is compared as a whole, so the order of the items counts as well.
QString dumpMenus(TfTreeMain& w) {
    QString out;
    for (QAction* a : w.menuBar()->actions()) {
        out += a->text() + QLatin1Char('|') +
               (a->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden")) + QLatin1Char('|') +
               (a->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")) + QLatin1Char('\n');
        if (a->menu())
            dumpMenu(a->menu(), 1, out);
    }
    return out;
}

// Read in binary so that line ends and single-byte letters come back unchanged. A file that cannot
// be opened gives an empty string and no error, which EarlierYears makes use of when there are no
// settings yet.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the facts from words that are handled from left to right. "kunde" sets a whole group at
// once, so the words that take something back have to come after it: "kunde noaktier" ends without
// shares, "noaktier kunde" would end with them.
MenuFacts factsFrom(const QString& spec) {
    MenuFacts f;
    for (const char* t : {dlg::Print, dlg::ExcelExport, dlg::Result, dlg::Simulation, dlg::IndVrdi,
                          dlg::Kursdata, dlg::Undergrupper, dlg::DllMemo, dlg::DllTest, dlg::Diagnostics,
                          dlg::XmlMemo, dlg::InputQuery, dlg::OpenUrl, dlg::Vurderingsprincip})
        f.Targets.insert(t);
    for (const QString& word : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("kunde")) {
            f.KundeOpen = true;
            f.HasKundeFilNavn = true;
            // The value 0 is the married couple, 1 the unmarried customer; the table expects the
            // second person's button to be on for the first and off for the second.
            f.CivilTilstand = 0;
            f.HasAktier = f.HasObligationer = f.PersonHasAktier = f.PersonHasObligationer = true;
            f.AktiePanelActions = f.OblPanelActions = true;
            f.ExcelInstalled = true;
        } else if (word == QLatin1String("nofile")) {
            f.HasKundeFilNavn = false;
        } else if (word == QLatin1String("unmarried")) {
            f.CivilTilstand = 1;
        } else if (word == QLatin1String("sibling")) {
            f.StandAlone = false;
        } else if (word == QLatin1String("test")) {
            f.TestMode = true;
        } else if (word == QLatin1String("logfile")) {
            f.LogFileMode = true;
        } else if (word == QLatin1String("price")) {
            f.PriceUpdateRunning = true;
        } else if (word == QLatin1String("noaktier")) {
            f.HasAktier = f.PersonHasAktier = false;
        } else if (word == QLatin1String("kundeliste")) {
            f.KundelisteUsed = true;
        } else if (word.startsWith(QLatin1String("node="))) {
            static const QMap<QString, MenuNode> nodes{{QStringLiteral("Kunde"), MenuNode::Kunde},
                                                       {QStringLiteral("Aktie"), MenuNode::Aktie},
                                                       {QStringLiteral("AktieKS"), MenuNode::AktieKS},
                                                       {QStringLiteral("AktieAarlig"), MenuNode::AktieAarlig},
                                                       {QStringLiteral("Obligation"), MenuNode::Obligation},
                                                       {QStringLiteral("OblKS"), MenuNode::OblKS},
                                                       {QStringLiteral("OblAarlig"), MenuNode::OblAarlig}};
            // A name that is not in the table gives MenuNode::None, the same as no node at all, so
            // a misspelt node shows up as a failed row and not as an error here.
            f.Node = nodes.value(word.mid(5), MenuNode::None);
        } else if (word.startsWith(QLatin1String("-"))) {
            // Every dialog counts as present at the start, and "-Result" takes that one out, as if
            // the window had no result dialog registered.
            f.Targets.erase(word.mid(1).toStdString());
        }
    }
    return f;
}

// Copies of the demo customer 10001's file as earlier years' files below the demo data folder, with the
// customer list in use or not; the settings and the year folders are as before when it ends.
struct EarlierYears {
    EarlierYears(const std::string& root, const std::string& data2016, bool liste, const QStringList& copies)
        : ini(ProgramFolder() + "Indstillinger/Velkar.INI")
        , iniBefore(readAll(ini))
        , dataRoot(root + "/demo/data/") {
        // The folder has to exist before the two settings are written into the file below it.
        fs::create_directories(ProgramFolder() + "Indstillinger");
        IniWriteBool(ini, "Kundeliste", "VaelgBrugKundeliste", false);
        IniWriteBool(ini, "Kundeliste", "BrugKundeliste", liste);
        for (const char* year : {"2013", "2014", "2015"})
            fs::create_directories(dataRoot + year);
        // The content is customer 10001's in every copy, whatever the copy is called.
        // "2015/10002.5D1" is thus found as an earlier year of 10002 but holds another person,
        // which lets the tests see where the data came from.
        for (const QString& copy : copies)
            fs::copy_file(data2016 + "/10001.6D1", dataRoot + copy.toStdString(),
                          fs::copy_options::overwrite_existing);
    }
    // The INI file gets back the bytes read before the constructor changed it. Truncating matters:
    // a shorter old content would otherwise leave the end of the new one behind.
    ~EarlierYears() {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << iniBefore;
        for (const char* year : {"2013", "2014", "2015"})
            fs::remove_all(dataRoot + year);
    }
    // A copy would have a destructor of its own, which would remove the year folders and put back
    // the settings while the first object still needs them.
    EarlierYears(const EarlierYears&) = delete;
    EarlierYears& operator=(const EarlierYears&) = delete;
    // The order of the declarations is the order of initialisation: the path comes first, because
    // the second member is read from the file it names.
    std::string ini, iniBefore, dataRoot;
};

} // namespace

// A customer panel that counts its commits and may refuse them.
class CountingPanel : public TfTreePnl {
public:
    using TfTreePnl::TfTreePnl;
    // Every request is counted, a refused one too, so a test can tell a command that asked and was
    // refused from one that did not ask.
    bool CommitPanel(bool, bool) override {
        ++commits;
        return accept;
    }
    void ActivatePanel() override {}
    int commits = 0;
    bool accept = true;
};

// A test usually queues its answers, opens a window with open(), triggers menu actions by name and
// then compares the recorded dialogs, boxes and calculations. cleanup() closes the window, and
// init() gives the next test empty scripts.
class MainCommandsTest : public QObject {
    Q_OBJECT
private:
    // Set by the factory in open() when the window makes its customer panel, and to be used just
    // as long as that window is there.
    CountingPanel* kundePanel = nullptr;
    // What the save question answers. The services ask for it at the time of the question, so a
    // test may set it after the window is open.
    std::string saveAnswer;
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    // A day after the demo customers' last movements (13-01-2017): no movement lies after "today".
    FixedClock fixedClock{42748.5};
    ScriptedDialogs dialogs;
    ScriptedCalc calc;
    // The calculation library behind the window, as the program has it.
    bool realCalculations = false;
    // Declared before the window and so destroyed after it: the window is built on a reference to
    // the set-up object.
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;

    // Builds the window with scripted panel, files, dialogs and calculations. An earlier window
    // has to be closed first, since the set-up object it refers to is replaced at once. An empty
    // customer number opens the window without a customer.
    TfTreeMain& open(const std::vector<std::string>& args = {}, const std::string& kunde = "10002") {
        setup = test::FreshSetup(args);
        MainWindowServices s = test::QuietStart();
        // The counting panel takes the place of the program's customer panel; what the real one
        // shows is tested with a window that is opened without this function.
        s.makeKundePanel = [this](QWidget* owner) -> TfTreePnl* {
            auto* panel = new CountingPanel(owner);
            kundePanel = panel;
            return panel;
        };
        s.openFile = [](const std::string&) { return std::string(); };
        s.saveFile = [this](const std::string&, const std::string&, const std::string&) {
            return saveAnswer;
        };
        dialogs.RegisterAll(s.commands.Dialogs);
        // Without this call the calculations of the program stay in place; a test that wants them
        // sets realCalculations before it opens the window.
        if (!realCalculations)
            calc.Install(s.calculations);
        window = test::OpenMainWindow(*setup, std::move(s),
                                      kunde.empty() ? std::string() : world->data() + "/" + kunde + ".6D1");
        // Stops the whole run: with no customer behind the window every later check would fail for
        // a reason that has nothing to do with it.
        if (!kunde.empty() && !window->WorkingKunde())
            qFatal("kunden %s kunne ikke åbnes", kunde.c_str());
        // Boxes shown while the window was opening are dropped, so the tests count those of the
        // command alone.
        ui.shown.clear();
        return *window;
    }

    // Compares beginnings: rfind with position 0 can match nowhere but at the start, so a text can
    // be recognised by its first words where file names or details follow.
    bool shownText(const std::string& start) const {
        for (const auto& m : ui.shown)
            if (m.text.rfind(start, 0) == 0)
                return true;
        return false;
    }

    // Adds limits for both persons: two shares each (one date) in slot 0, one share in slot 1.
    static void addLimits(TKunde& kunde, int sharesPerson2) {
        // The demo customer has limits of its own; they are cleared so that the slots hold just
        // what the test put there.
        TAktieGranserPerson& granser = kunde.AktieGranserPerson();
        granser.Clear();
        for (int person = 0; person < 2; ++person) {
            TAktieGranserAll& all = granser.AddAktieGraenseAll(granser.CreateAktieGraenseAll());
            // The shares are the customer's first ones, so a customer needs at least as many as
            // the larger number. With 0 for the second person, slot 1 has a date but no share.
            const int shares = person == 0 ? 2 : sharesPerson2;
            for (int i = 0; i < shares; ++i) {
                auto row = all.CreateAktieGranser();
                row->Fondskode = kunde.GetAktie(i)->Fondskode;
                all.AddAktieGranser(std::move(row));
            }
            // Each slot gets its date whether or not it has shares, so the two differ in the
            // shares alone.
            all.AddGranseDato(all.CreateGranseDato());
        }
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
        SetBrugerInitialer("TST");
    }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }
    void init() {
        ui.shown.clear();
        ui.answers.clear();
        // A new value in the same object, so pointers to the member stay good. No window refers to
        // the old scripts any longer, since cleanup() has closed it.
        dialogs = ScriptedDialogs{};
        calc = ScriptedCalc{};
        realCalculations = false;
        saveAnswer.clear();
    }
    // Runs after each test function, also after one that ended at a failed check, so the next
    // open() does not meet an old window.
    void cleanup() { test::CloseMainWindow(window, setup); }

    // ---- the enable rule ----
    void enableTable_data() {
        // A row names the items it is about and leaves the rest alone. "ActionSave=01" is an item
        // that is seen but greyed out, "10" one that could run but is hidden, "00" one that is
        // neither.
        QTest::addColumn<QString>("facts");
        QTest::addColumn<QString>("expected"); // name=EV: E enabled (1/0), V visible (1/0)
        QTest::newRow("no customer")
            << ""
            << "ActionNew=11 ActionSave=01 ActionClose=01 ActionPrint=01 ActionPerson1=01 "
               "ActionCalculate=01 ActionPlus=01 mmiRediger=01 mmiBeregning=01 "
               "mmiDatahndtering=01 mmiSaveAs=01 mmiUnderGrp=01 mmiOpdaterstamdatamfl=11 "
               "mmiOpdaterSeparator=11 mmiStamogkursdata=11 mmiOstrimInternMenu=10 "
               "mmiLoebeNr=01 mmiHlpSkat=10 mmiSkatBem=00 Definerprintfod1=01";
        QTest::newRow("customer")
            << "kunde node=Kunde"
            << "ActionSave=11 ActionClose=11 ActionPrint=11 ActionPerson1=11 ActionPerson2=11 "
               "mmiRediger=11 mmiBeregning=11 mmiLoebeNr=11 mmiAutomatiskprincipskifte=11 "
               "ActionCalculate=01 ActionExcel=01 ActionPlus=01 mmiNytPapir=01 "
               "mmiAvanceaktier1=11 mmiAvanceSimulering=11 mmiHlpSkat=10";
        // The running number needs a file to be stored in, so it is off, while saving is on:
        // saving is what gives the customer its file.
        QTest::newRow("new customer not saved") << "kunde nofile node=Kunde"
                                                << "mmiLoebeNr=01 ActionSave=11";
        QTest::newRow("unmarried") << "kunde unmarried node=Kunde"
                                   << "ActionPerson1=11 ActionPerson2=01";
        // A window that is not stand-alone hides the items for opening, saving and closing a
        // customer. Most of them stay enabled in the rule, so it is the visibility that takes them
        // away from the user.
        QTest::newRow("sibling start")
            << "kunde sibling node=Kunde"
            << "ActionNew=10 ActionOpen=10 ActionClose=10 ActionSave=10 mmiSaveAs=10 mmiRetKunde1=10 "
               "mmiSystemopstning=00 mmiLoebeNr=10 ActionExit=11";
        QTest::newRow("/test")
            << "kunde test node=Kunde"
            << "mmiOstrimInternMenu=11 mmiResetFil=10 mmiVisFil=10 mmiKunde2Xml=11 mmiTest=11 "
               "mmiSkatPrTest=11 mmiDllLogGem=11";
        QTest::newRow("/test without customer")
            << "test"
            << "mmiOstrimInternMenu=11 mmiKunde2Xml=01 mmiTestAlle=01 mmiDllFreeGlobals=11";
        // The items for the log file need both switches: with the test switch alone they are
        // enabled but hidden, as the earlier row shows.
        QTest::newRow("/test with /logfile") << "kunde test logfile node=Kunde"
                                             << "mmiResetFil=11 mmiVisFil=11";
        QTest::newRow("node Aktie")
            << "kunde node=Aktie"
            << "ActionCalculate=01 ActionExcel=11 ActionPlus=11 ActionMinus=11 mmiNytPapir=11 "
               "mmiNyBevaegelse=11 mmiBevRediger=11 mmiBevSlet=11";
        // Without shares a new one can still be added, but there is nothing to which a movement
        // could belong, so the movement items go off.
        QTest::newRow("node Aktie KS without shares")
            << "kunde noaktier node=AktieKS"
            << "mmiNytPapir=11 mmiNyBevaegelse=01 mmiBevRediger=01 mmiBevSlet=01";
        // The movement items act on the tables, not on the yearly information.
        QTest::newRow("node Aktie Aarlig")
            << "kunde node=AktieAarlig"
            << "ActionCalculate=11 ActionExcel=11 ActionPlus=11 mmiNytPapir=01 "
               "mmiNyBevaegelse=01 mmiBevRediger=01 mmiBevSlet=01";
        QTest::newRow("node Obligation") << "kunde node=Obligation"
                                         << "ActionCalculate=01 mmiNytPapir=11";
        QTest::newRow("node Obl KS") << "kunde node=OblKS"
                                     << "ActionCalculate=01 ActionPlus=11 mmiBevSlet=11";
        QTest::newRow("node Obl Aarlig")
            << "kunde node=OblAarlig"
            << "ActionCalculate=11 mmiNytPapir=01 mmiNyBevaegelse=01 mmiBevRediger=01 mmiBevSlet=01";
        QTest::newRow("node Kunde") << "kunde node=Kunde"
                                    << "ActionCalculate=01 ActionExcel=01 ActionPlus=01 ActionMinus=01";
        QTest::newRow("price update running") << "kunde node=Kunde price"
                                              << "mmiOpdaterstamdatamfl=01";
        QTest::newRow("customer list in use") << "kundeliste"
                                              << "mmiStihenvisninger=01";
        // The gains, the entry values and the simulation all depend on the result dialog, so
        // taking out that one name switches off all four.
        QTest::newRow("result dialog missing")
            << "kunde node=Kunde -Result"
            << "mmiAvanceaktier1=01 mmiAvanceObl=01 mmiAktieEkstrakurser=01 mmiAvanceSimulering=01";
        QTest::newRow("print and export missing") << "kunde node=Aktie -Print -ExcelExport"
                                                  << "ActionPrint=01 ActionExcel=01";
    }
    void enableTable() {
        QFETCH(QString, facts);
        QFETCH(QString, expected);
        // The rule is a function of the facts alone, so the table needs no window.
        const auto states = MenuStates(factsFrom(facts));
        for (const QString& item : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString name = item.section(QLatin1Char('='), 0, 0);
            const QString ev = item.section(QLatin1Char('='), 1, 1);
            const auto it = states.find(name.toStdString());
            QVERIFY2(it != states.end(), qPrintable(name));
            // The actual states are put into the form of the row, such as "ActionSave=11", so a
            // failure prints the item's name together with both values.
            QCOMPARE(
                QStringLiteral("%1=%2%3").arg(name).arg(int(it->second.Enabled)).arg(int(it->second.Visible)),
                item);
        }
    }

    // Looks from the window's side: an action or menu that is added with a name but without an
    // entry in the rule makes this fail, with the name in the message.
    void everyItemOfTheWindowIsRuled() {
        TfTreeMain& w = open({}, "");
        const auto states = MenuStates(w.CurrentMenuFacts());
        // The docked panels' own pop-ups and buttons are the panels' business.
        auto onPanel = [](const QObject* o) {
            // Climbs from the object through its parents; one docked panel anywhere above it is
            // enough.
            for (; o; o = o->parent())
                if (qobject_cast<const TfTreePnl*>(o))
                    return true;
            return false;
        };
        for (QAction* a : w.findChildren<QAction*>()) {
            // Actions without a name cannot be looked up. Those that open a sub-menu are left to
            // the second loop, which asks for the menu under its own name.
            if (a->objectName().isEmpty() || a->isSeparator() || a->menu() || onPanel(a))
                continue;
            QVERIFY2(states.count(a->objectName().toStdString()), qPrintable(a->objectName()));
        }
        for (QMenu* m : w.findChildren<QMenu*>())
            if (!m->objectName().isEmpty() && !onPanel(m))
                QVERIFY2(states.count(m->objectName().toStdString()), qPrintable(m->objectName()));
    }

    // Goes through four nodes of one window, so the items have to go off again as well as on: the
    // share panel switches the edit items on, the yearly information after it takes them away but
    // keeps the calculation, and the customer node has neither.
    void panelsWithoutEditActionsLeaveTheEditItemsOff() {
        TfTreeMain& w = open();
        // The bond and share panels offer the edit actions; the yearly-information panel does not.
        SelectTreeNode(w.Tree().NodeOblKS(), w.TreeView, 1);
        QVERIFY(w.Action(QStringLiteral("mmiNytPapir"))->isEnabled());
        QVERIFY(w.Action(QStringLiteral("ActionPlus"))->isEnabled());
        SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
        QVERIFY(w.Action(QStringLiteral("mmiNytPapir"))->isEnabled());
        SelectTreeNode(w.Tree().NodeAktieAarlig(), w.TreeView, 1);
        QVERIFY(!w.Action(QStringLiteral("mmiNytPapir"))->isEnabled());
        QVERIFY(w.Action(QStringLiteral("ActionCalculate"))->isEnabled());
        SelectTreeNode(w.Tree().NodeKunde(), w.TreeView, 1);
        QVERIFY(!w.Action(QStringLiteral("ActionCalculate"))->isEnabled());
        QVERIFY(!w.Action(QStringLiteral("ActionPlus"))->isEnabled());
    }

    // ---- the menu tree against golden dumps ----
    void menuTreeInThreeStates_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("no customer") << "start";
        QTest::newRow("customer") << "kunde";
        QTest::newRow("test, yearly information") << "test";
    }
    void menuTreeInThreeStates() {
        QFETCH(QString, state);
        // Each state starts without last-used files of earlier cases.
        DeleteRegDBKey(0, GetRegDBPath("AppStartDialog"));
        // Three different windows: none open, the married couple, and customer 10001 in test mode.
        // The dump covers the items that just one of these states shows or enables.
        if (state == QLatin1String("start"))
            open({}, "");
        else if (state == QLatin1String("kunde"))
            open({}, "10002");
        else
            open({"/test"}, "10001");
        // In test mode the yearly information is selected as well, so that the dump shows the
        // calculation switched on.
        if (state == QLatin1String("test"))
            SelectTreeNode(window->Tree().NodeAktieAarlig(), window->TreeView, 1);
        const QString dump = dumpMenus(*window);
        const QString golden =
            QStringLiteral(KURSVANG_SOURCE_DIR "/tests/ui/main/golden/menu_%1.txt").arg(state);
        // With this variable set the dump is written over the stored file first, and the
        // comparison below then reads that same file back. Such a run renews the expected text and
        // proves nothing about the menus.
        if (qEnvironmentVariableIsSet("KURSVANG_UPDATE_GOLDEN")) {
            QFile f(golden);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dump.toUtf8());
        }
        QFile f(golden);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(golden));
        QCOMPARE(dump, QString::fromUtf8(f.readAll()));
    }

    // ---- keys and help offscreen ----
    void ctrlBOpensTheFooterDefinition() {
        TfTreeMain& w = open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // Shortcuts are matched against the active window, so the keys are not sent before the
        // window has become active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(dialogs.Names(), std::vector<std::string>{dlg::PrintFooter});
        // The call carries the file with the texts; footer and header go through the same kind of
        // call and differ in dialog name, caption and file.
        QCOMPARE(dialogs.shown[0].call.Text, ProgramFolder() + "PrnFood.dat");
        QCOMPARE(dialogs.shown[0].call.Caption, std::string("Definition af bundtekster"));
        QCOMPARE(dialogs.shown[0].call.HelpContext, 4550);
        QVERIFY(w.Action(QStringLiteral("mmiAvanceaktier1"))->shortcut().isEmpty());
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
        // The record keeps the footer's call too, so the header's is taken from the end.
        QCOMPARE(dialogs.shown.back().call.Dialog, std::string(dlg::PrintHeader));
        QCOMPARE(dialogs.shown.back().call.Text, ProgramFolder() + "PrnHead.dat");
    }

    void f1OnAHighlightedItemShowsItsHelp_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("context");
        // The numbers are the help contexts expected for the highlighted entry. The rows cover an
        // entry, a sub-menu's own line, an entry one level further down, an action shared with the
        // tool bar's names, and an entry without a number of its own.
        QTest::newRow("item") << "mmiBeregning"
                              << "mmiAvanceObl" << 1019;
        QTest::newRow("sub-menu") << "mmiBeregning"
                                  << "mmiAvanceAktier" << 1018;
        QTest::newRow("item in a sub-menu") << "mmiAvanceAktier"
                                            << "mmiIndgangsvrdierkurser1" << 1459;
        QTest::newRow("action") << "mmiFile"
                                << "ActionOpen" << 1058;
        QTest::newRow("item without its own context") << "mmiHelp"
                                                      << "Kontaktsupport1" << 1029;
    }
    void f1OnAHighlightedItemShowsItsHelp() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(int, context);
        TfTreeMain& w = open();
        int shownContext = 0;
        InstallF1Help();
        // The handler writes into a local variable by reference, so it is taken away again before
        // the function ends.
        SetHelpHandler([&](int c) { shownContext = c; });
        QMenu* m = w.Menu(menu);
        QAction* a = w.Action(item);
        // Some names belong to a menu and not to an action. What is highlighted for those is the
        // line that opens the menu, which Qt keeps as the menu's own action.
        if (!a)
            a = w.Menu(item)->menuAction();
        // popup() returns at once, where exec() would wait for the user; the test has to go on and
        // send the key itself.
        m->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        // F1 is to explain the highlighted entry, and this highlights it without a mouse or arrow
        // keys.
        m->setActiveAction(a);
        QTest::keyClick(m, Qt::Key_F1);
        m->close();
        SetHelpHandler({});
        QCOMPARE(shownContext, context);
    }

    void resetScreenSizesDeletesExactlyTheDialogPositions_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(mrYes);
        QTest::newRow("No") << int(mrNo);
    }
    void resetScreenSizesDeletesExactlyTheDialogPositions() {
        QFETCH(int, answer);
        TfTreeMain& w = open({}, "");
        const std::string pos = GetRegDBPath("DialogPos");
        // One size of a dialog below the key that is to go, and one value outside it. Yes has to
        // delete the first and keep the second; No has to keep both.
        WriteIntToRegDB(0, pos + "\\fKunde", "FormWidth", 500);
        WriteIntToRegDB(0, GetRegDBPath("DefaultSetting"), "ResetTest", 7);
        ui.Answer(answer);
        w.Action(QStringLiteral("mmiResetStorrelser"))->trigger();
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text,
                 std::string("Ønsker du at alle skærmbilleder ændre størrelse til standard?"));
        // One comparison for both rows: the key is still there exactly when the answer was No.
        QCOMPARE(RegDBKeyExists(0, pos), answer == mrNo);
        QVERIFY(RegDBValueExists(0, GetRegDBPath("DefaultSetting"), "ResetTest"));
    }

    void windowSizeIsKeptUnlessTooSmall_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("expected");
        // The limits of the rule: a width of 300 is too small and 301 is enough, a height of 49 is
        // too small and 50 is enough. One dimension that is too small makes both fall back to 830
        // by 675.
        QTest::newRow("kept") << 901 << 702 << QSize(901, 702);
        QTest::newRow("height 49") << 900 << 49 << QSize(830, 675);
        QTest::newRow("width 300") << 300 << 700 << QSize(830, 675);
        QTest::newRow("width 301, height 50") << 301 << 50 << QSize(301, 50);
    }
    void windowSizeIsKeptUnlessTooSmall() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, expected);
        QCOMPARE(TfTreeMain::StartSize(QSize(width, height)), expected);
    }

    // The first window has to be closed entirely before the second is made, because the size is
    // handed over through the registry and not in memory. The direct call of cleanup() does that,
    // and the runner calls it again for the second window.
    void windowSizeIsStoredAndRestored() {
        {
            TfTreeMain& w = open({}, "");
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.resize(900, 700);
            w.hide();
            cleanup();
        }
        TfTreeMain& w = open({}, "");
        QCOMPARE(w.size(), QSize(900, 700));
        // Removes the stored size, so windows of later tests start from the standard size.
        DeleteRegDBKey(0, GetRegDBPath("DialogPos"));
    }

    // ---- a panel that refuses to commit ----
    void aRefusingPanelStopsTheCommand_data() {
        // How often the panel is asked: once for the calculations, which stop at the refusal, and
        // twice for printing, where the refresh of the tree asks again.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("commits"); // the print command still refreshes the tree
        QTest::newRow("print") << "ActionPrint" << 2;
        QTest::newRow("share gains") << "mmiAvanceaktier1" << 1;
        QTest::newRow("bond gains") << "mmiAvanceObl" << 1;
        QTest::newRow("simulation") << "mmiAvanceSimulering" << 1;
        QTest::newRow("entry values") << "mmiAktieEkstrakurser" << 1;
    }
    void aRefusingPanelStopsTheCommand() {
        QFETCH(QString, item);
        QFETCH(int, commits);
        TfTreeMain& w = open();
        // The commands ask the current panel, so the counting panel has to be that one or the
        // refusal would not be tried at all.
        QCOMPARE(w.CurrentPanel, static_cast<TfTreePnl*>(kundePanel));
        kundePanel->accept = false;
        // The opening of the window may already have asked the panel, so the count starts anew
        // just before the command.
        kundePanel->commits = 0;
        w.Action(item)->trigger();
        QCOMPARE(kundePanel->commits, commits);
        // The refusal leaves no trace: no dialog, no box and no calculation, neither for shares
        // nor for bonds.
        QVERIFY(dialogs.shown.empty());
        QVERIFY(ui.shown.empty());
        QCOMPARE(calc.aktieRuns + calc.obligationRuns, 0);
        // The panel accepts again before cleanup() closes the window.
        kundePanel->accept = true;
    }

    // ---- share gains ----
    void shareGainsWithoutSaleShowOnlyTheMessage() {
        TfTreeMain& w = open();
        std::string none = "XX0000000000";
        // A code that no share has, so the call that keeps one share leaves none.
        w.WorkingKunde()->DeleteAktierExcept(none);
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QVERIFY(shownText("Der findes ingen aktier med salg for den valgte person."));
        QCOMPARE(dialogs.Count(dlg::Result), 0);
        // The check for a sale comes before the calculation, so neither the calculation nor its
        // result dialog is reached.
        QCOMPARE(calc.aktieRuns, 0);
        // The tree refresh showed the customer panel again.
        QCOMPARE(w.CurrentPanel, w.KundePanel());
    }

    void shareGainsFlow_data() {
        QTest::addColumn<QList<int>>("granse");
        QTest::addColumn<int>("tableAnswer");
        QTest::addColumn<bool>("limits");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("flereKurser");
        // The first column is what the limit control answers, call by call. {1, 0} asks for entry
        // values once and is then content, {1, 1} is still not content after the table, and {1} is
        // asked no second time because the table was cancelled.
        QTest::newRow("no limit exceeded") << QList<int>{0} << 0 << false << true << false;
        QTest::newRow("entry values, then computed")
            << QList<int>{1, 0} << int(mrOk) << true << true << false;
        QTest::newRow("entry values, still missing")
            << QList<int>{1, 1} << int(mrOk) << true << false << true;
        QTest::newRow("entry values cancelled") << QList<int>{1} << int(mrCancel) << true << false << false;
    }
    void shareGainsFlow() {
        QFETCH(QList<int>, granse);
        QFETCH(int, tableAnswer);
        QFETCH(bool, limits);
        QFETCH(bool, result);
        QFETCH(bool, flereKurser);
        TfTreeMain& w = open();
        // The table needs limits to show; in the row where the control is content at once they
        // would play no part.
        if (limits)
            addLimits(*w.WorkingKunde(), 2);
        for (int g : granse)
            calc.granse.push_back(g);
        if (limits)
            dialogs.Answer(dlg::Result, tableAnswer);
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        // The table of entry values and the overview of gains go through the same dialog, so the
        // name can be expected twice, once or not at all. The caption and the set-up number tell
        // them apart: 3 is the table, 0 the overview of shares.
        std::vector<std::string> expected;
        if (limits)
            expected.push_back(dlg::Result);
        if (result)
            expected.push_back(dlg::Result);
        QCOMPARE(dialogs.Names(), expected);
        if (limits) {
            QCOMPARE(dialogs.shown[0].call.Caption,
                     std::string("Aktier - indgangsværdier (kurser) (skal udfyldes først!)"));
            QCOMPARE(dialogs.shown[0].call.Setup, 3);
        }
        if (result) {
            const DialogCall& call = dialogs.shown.back().call;
            QCOMPARE(call.Caption, std::string("Avanceoversigt for aktier i året 2016"));
            QCOMPARE(call.Setup, 0);
            // The overview is handed the customer's own collection of shares, the same object and
            // no copy of it.
            QCOMPARE(call.Object, static_cast<TBusinessObj*>(&w.WorkingKunde()->Aktier()));
        }
        QCOMPARE(shownText("Flere kurser mangler at blive udfyldt."), flereKurser);
        QCOMPARE(calc.aktieRuns, result ? 1 : 0);
        // All the queued answers were used, so the control was asked again after the table had
        // been closed with OK.
        QVERIFY(calc.granse.empty());
    }

    // An unlisted §19 share whose price of the modified principle is not typed is computed at a price of 0:
    // the command says so and names the price before it shows the result.
    void shareGainsNameTheMissingPricesOfTheModifiedPrinciple() {
        TfTreeMain& w = open();
        tools::bygning::AktieStam stam{"DK0060000019", "Limfjorden Invest A/S"};
        // The share has to be unlisted and under the modified principle for a price to be asked
        // for; the lines below give it the income year from 1 September 2015 to 31 August 2016 and
        // a purchase on its first day.
        stam.noteret = false;
        TAktie& aktie = *tools::bygning::NyAktie(*w.WorkingKunde(), stam);
        aktie.Pgf19Aktie = true;
        aktie.BeregningsPrincipP1 = 1; // mark-to-market
        aktie.FraDato = EncodeDate(2015, 9, 1);
        aktie.TilDato = EncodeDate(2016, 8, 31);
        tools::bygning::AktieBevaegelse(aktie, pPerson1, EncodeDate(2015, 9, 1), 100, 1000);
        // Creates the price entries after the period and the purchase are set. Their price is left
        // untyped, which is what the message is about.
        aktie.CreateModificeredeKurser();
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QVERIFY(shownText("Kurser til modificeret lagerprincip mangler at blive udfyldt"));
        QVERIFY(ui.shown.back().text.find("beregnes avancen med kursen 0 på disse datoer") !=
                std::string::npos);
        // The message names the share by code and name and the date of the price: 31-08-2016, the
        // end of the share's period above.
        QVERIFY(ui.shown.back().text.find("DK0060000019 Limfjorden Invest A/S: 31-08-2016") !=
                std::string::npos);
        // The message is a warning and no stop: the result is shown all the same.
        QCOMPARE(dialogs.Count(dlg::Result), 1);
    }

    void shareGainsBridgeFailureShowsTheCommonMessageAndNoResult() {
        TfTreeMain& w = open();
        calc.throwAktie = true;
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QVERIFY(shownText("Der er opstået en utilsigtet fejl"));
        QCOMPARE(dialogs.Count(dlg::Result), 0);
        // The window has to take commands again after the failure, and not stay locked as during a
        // calculation.
        QVERIFY(w.isEnabled());
    }

    // A bond bought and partly sold by person 1.
    static void addBondSale(TKunde& kunde) {
        // Builds the bond first and adds its movements through the pointer that AddObligation
        // returns, since the unique_ptr is moved away in that call.
        auto o = kunde.CreateObligation();
        o->Fondskode = "DK0009999999";
        o->Navn = "Obligation 9999";
        o->Termin = EncodeDate(2012, 6, 30);
        TObligation* bond = kunde.AddObligation(std::move(o));
        // The sign decides the rest of the movement: 1000 becomes a purchase on 1 March 2012, -400
        // a sale on 1 September 2012, which leaves 600. The sale lies before the income year 2016
        // and still counts as a bond with a sale.
        for (double nom : {1000.0, -400.0}) {
            auto mv = bond->CreateBevaegelse();
            // The movement is made by the bond and handed out as its base type; the cast gives
            // access to the fields that bond movements have. The pointer is used before the object
            // is moved into the bond at the end of the loop.
            auto* b = static_cast<TBevagelseObligation*>(mv.get());
            b->Dato = EncodeDate(2012, nom > 0 ? 3 : 9, 1);
            b->ValoerDato = b->Dato;
            b->NomBelob = nom;
            b->Kurs = 101;
            b->Person = pPerson1;
            b->PostType = nom > 0 ? ptKob : ptSalg;
            bond->AddBevaegelse(std::move(mv));
        }
    }

    void bondGains_data() {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<bool>("failure");
        QTest::newRow("no bond sale") << false << false;
        QTest::newRow("computed") << true << false;
        QTest::newRow("calculation error") << true << true;
    }
    // Shares and bonds part ways after a failure: for bonds the overview is shown even when the
    // calculation has thrown, together with the common message.
    void bondGains() {
        QFETCH(bool, sale);
        QFETCH(bool, failure);
        TfTreeMain& w = open();
        // The demo couple's own bonds have sales; the case without one keeps no bond of theirs.
        w.WorkingKunde()->DeleteObligationerExcept("XX0000000000");
        if (sale)
            addBondSale(*w.WorkingKunde());
        calc.throwObligation = failure;
        w.Action(QStringLiteral("mmiAvanceObl"))->trigger();
        QCOMPARE(shownText("Der findes ingen obligationer med salg for den valgte person."), !sale);
        QCOMPARE(shownText("Der er opstået en utilsigtet fejl"), failure);
        // The scripted calculation counts itself before it throws, so the failing row has one run
        // as well.
        QCOMPARE(calc.obligationRuns, sale ? 1 : 0);
        // The overview follows also after a calculation error.
        QCOMPARE(dialogs.Count(dlg::Result), sale ? 1 : 0);
        if (sale) {
            QCOMPARE(dialogs.shown[0].call.Caption,
                     std::string("Avanceoversigt for obligationer i året 2016"));
            QCOMPARE(dialogs.shown[0].call.Setup, 1);
            QCOMPARE(dialogs.shown[0].call.Object,
                     static_cast<TBusinessObj*>(&w.WorkingKunde()->Obligationer()));
        }
    }

    // ---- the simulation loop ----
    void simulationLoop() {
        TfTreeMain& w = open();
        TKunde& k = *w.WorkingKunde();
        // The second share is simulated first and the first one afterwards, so the recorded
        // indexes 1 and 0 show that the choice, and not the order of the shares, decides.
        const std::string isin = k.GetAktie(1)->Fondskode;
        // The course the answers lay down: Retry shows the simulation again without a calculation,
        // OK calculates the second share, the recalculation flag leads back from its result to the
        // simulation, and the last result without the flag ends the loop.
        dialogs.Answer(dlg::Simulation, mrRetry);
        dialogs.Answer(dlg::Simulation, mrOk, false, isin, isin + ": Aktie");
        dialogs.Answer(dlg::Result, mrOk, true); // Genberegn: back to the simulation
        dialogs.Answer(dlg::Simulation, mrOk, false, k.GetAktie(0)->Fondskode, "x");
        dialogs.Answer(dlg::Result, mrOk, false);
        w.Action(QStringLiteral("mmiAvanceSimulering"))->trigger();
        QCOMPARE(dialogs.Names(), (std::vector<std::string>{dlg::Simulation, dlg::Simulation, dlg::Result,
                                                            dlg::Simulation, dlg::Result}));
        // One simulation dialog shown again and again.
        QCOMPARE(dialogs.shown[3].show, 2);
        // The first show has the general caption; the result's caption is made from the text that
        // the simulation dialog gave back along with the code.
        QCOMPARE(dialogs.shown[0].call.Caption, std::string("Simulation efter avance"));
        QCOMPARE(dialogs.shown[2].call.Caption, "Avancesimulation - " + isin + ": Aktie");
        QCOMPARE(dialogs.shown[2].call.Setup, 2);
        QCOMPARE(dialogs.shown[2].call.Object, static_cast<TBusinessObj*>(&k.SimAvance()));
        // Three of the five shows are of the simulation, but just two led to a calculation: Retry
        // gave none.
        QCOMPARE(calc.simIndexes, (std::vector<int>{1, 0}));
    }

    void simulationFollowsFlereKurserAnsweredWithCancel() {
        TfTreeMain& w = open();
        addLimits(*w.WorkingKunde(), 2);
        // The control is not content before the table and still not after it, so the box about
        // missing prices comes.
        calc.granse = {1, 1};
        dialogs.Answer(dlg::Result, mrOk);
        ui.Answer(mrCancel);
        w.Action(QStringLiteral("mmiAvanceSimulering"))->trigger();
        QVERIFY(shownText("Flere kurser mangler at blive udfyldt."));
        // In the simulation the box has a Cancel button beside OK. Cancel does not end the
        // command: the simulation dialog still follows, as the list of names below shows.
        QCOMPARE(ui.shown.back().buttons, MsgDlgButtons(mbOK | mbCancel));
        QCOMPARE(dialogs.Names(), (std::vector<std::string>{dlg::Result, dlg::Simulation}));
        QCOMPARE(dialogs.shown[0].call.Caption,
                 std::string("Aktier - indgangsværdier (kurser) (skal udfyldes først!)"));
    }

    // Cancel in the first dialog has to end the command before a share is calculated.
    void simulationCancelledEndsTheLoop() {
        TfTreeMain& w = open();
        dialogs.Answer(dlg::Simulation, mrCancel);
        w.Action(QStringLiteral("mmiAvanceSimulering"))->trigger();
        QCOMPARE(dialogs.Names(), std::vector<std::string>{dlg::Simulation});
        QVERIFY(calc.simIndexes.empty());
    }

    // ---- entry values ----
    // Entry values concern a person with a listed share bought before 2006, one share as well as
    // many: with the demo's share of 2013 alone the menu says they are not relevant, with its
    // share of 2004 alone it goes on to the limit control.
    void entryValuesNeedAListedShareFrom2005OrBefore_data() {
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("message");
        // The number is the share's place in the demo customer's list: the one at 0 was bought in
        // 2013, the one at 1 in 2004.
        QTest::newRow("one share bought in 2013") << 0 << true;
        QTest::newRow("one share bought in 2004") << 1 << false;
    }
    void entryValuesNeedAListedShareFrom2005OrBefore() {
        QFETCH(int, kept);
        QFETCH(bool, message);
        TfTreeMain& w = open();
        TKunde& k = *w.WorkingKunde();
        // One share is left, and its purchase date alone decides between the message and the limit
        // control.
        k.DeleteAktierExcept(k.GetAktie(kept)->Fondskode);
        w.Action(QStringLiteral("mmiAktieEkstrakurser"))->trigger();
        QCOMPARE(
            shownText("Indgangsværdier er ikke relevante for den valgte person, idet antallet af aktier (før "
                      "31/12 2005) er 0 eller 1 (for lavt)."),
            message);
        // Past the message the command shows the table, or says that the control gave it no limits.
        const bool wentOn = dialogs.Count(dlg::Result) > 0 ||
                            shownText("Der er ikke beregnet ekstra kurser for den valgte person.");
        // The command has two ways of going on, so either of them counts; the message about
        // relevance excludes both.
        QCOMPARE(wentOn, !message);
    }

    void entryValuesUseThePersonsLimits_data() {
        QTest::addColumn<int>("civil");
        QTest::addColumn<int>("person");
        QTest::addColumn<int>("index");
        // Who shares limits with whom: a married couple has one common set in slot 0, whichever
        // person is selected, while a cohabiting couple has one set each, so its second person
        // uses slot 1.
        QTest::newRow("married, person 1") << 0 << 0 << 0;
        QTest::newRow("married, person 2") << 0 << 1 << 0;
        QTest::newRow("cohabiting, person 1") << 2 << 0 << 0;
        QTest::newRow("cohabiting, person 2") << 2 << 1 << 1;
    }
    void entryValuesUseThePersonsLimits() {
        QFETCH(int, civil);
        QFETCH(int, person);
        QFETCH(int, index);
        TfTreeMain& w = open();
        TKunde& k = *w.WorkingKunde();
        k.CivilTilstand = static_cast<std::uint8_t>(civil);
        // Entry values concern a person with a listed share from before 2006; the demo's second
        // person's share is from 2015.
        TAktie& anden = *k.GetAktie(0);
        // The second person gets a purchase of 10 in March 2005, early enough to pass the check on
        // dates. Without it the rows for person 2 would end at the message and not reach the
        // limits.
        auto mv = anden.CreateBevaegelse();
        auto* b = static_cast<TBevagelseAktie*>(mv.get());
        b->Dato = EncodeDate(2005, 3, 1);
        b->Person = pPerson2;
        b->Antal = b->AntalKorr = 10;
        b->NomBelob = 1000;
        b->Kurs = 100;
        b->PostType = ptKob;
        anden.AddBevaegelse(std::move(mv));
        // Both slots are filled, so a command that took the wrong one would still show a table;
        // the comparison of the object below is what finds that out.
        addLimits(k, 2);
        w.SelectPerson(person == 1);
        dialogs.Answer(dlg::Result, mrOk);
        w.Action(QStringLiteral("mmiAktieEkstrakurser"))->trigger();
        QCOMPARE(dialogs.Names(), std::vector<std::string>{dlg::Result});
        const DialogCall& call = dialogs.shown[0].call;
        QCOMPARE(call.Caption, std::string("Aktier - indgangsværdier (kurser)"));
        // The address tells which slot was shown, since both slots hold the same first two shares.
        QCOMPARE(call.Object, static_cast<TBusinessObj*>(&k.AktieGranserPerson().GetAktieGraenseAll(index)));
        QCOMPARE(call.Year, 2016);
    }

    // Where the selected person's limits cover no share, entry values are no
    // concern of the menu (modes 1, 2), but the share gains whose limit is
    // exceeded (mode 0) still show the table; limits of a single share are
    // asked for in every mode, as those of several are.
    void entryValuesAreCheckedByTheirMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shares");
        QTest::addColumn<bool>("table");
        // With no share in the person's limits the mode decides: 0 shows the table nevertheless, 1
        // and 2 say that it is not relevant. With one share modes 1 and 2 show it too.
        QTest::newRow("0, share gains, no share") << 0 << 0 << true;
        QTest::newRow("1, simulation, no share") << 1 << 0 << false;
        QTest::newRow("2, entry values, no share") << 2 << 0 << false;
        QTest::newRow("1, simulation, one share") << 1 << 1 << true;
        QTest::newRow("2, entry values, one share") << 2 << 1 << true;
    }
    void entryValuesAreCheckedByTheirMode() {
        QFETCH(int, mode);
        QFETCH(int, shares);
        QFETCH(bool, table);
        TfTreeMain& w = open();
        TKunde& k = *w.WorkingKunde();
        // A cohabiting couple, so the second person looks at slot 1, which is the one that
        // addLimits fills with the number of shares from the row.
        k.CivilTilstand = 2;
        addLimits(k, shares);
        w.SelectPerson(true);
        std::int32_t result = mrNone;
        // The return value says whether the table was shown; the dialog count and the message
        // below have to agree with it.
        QCOMPARE(w.ShowIndgangsvaerdier("Indgangsværdier", static_cast<std::uint8_t>(mode), result, true),
                 table);
        QCOMPARE(dialogs.Count(dlg::Result), table ? 1 : 0);
        QCOMPARE(shownText("Indgangsværdier er ikke relevante for den valgte person."), !table);
    }

    // The entry values through the menu and the program's own result dialog:
    // what is typed reaches the customer on OK only; while the dialog is open
    // and after Annuller the customer's bytes are as before.
    void entryValuesReachTheCustomerOnlyOnOk_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Annuller") << false;
        QTest::newRow("OK") << true;
    }
    void entryValuesReachTheCustomerOnlyOnOk() {
        QFETCH(bool, ok);
        // The program's own dialogs are wanted here, and the set has to be filled before open()
        // registers the scripted ones.
        dialogs.real = {dlg::Result, dlg::Simulation, dlg::IndVrdi};
        TfTreeMain& w = open();
        TKunde& k = *w.WorkingKunde();
        addLimits(k, 2);
        // The demo couple is married, so the limits in slot 0 are the ones the command shows.
        TAktieGranserAll& all = k.AktieGranserPerson().GetAktieGraenseAll(0);
        // Two limit dates in the demo's holding period, a price for each.
        all.GetGranseDatoer(0).GraenseDato = EncodeDate(2016, 6, 30);
        // The slot came with one date from addLimits; this is the second, so each share gets two
        // prices below, 110 for June and 120 for September.
        all.AddGranseDato(all.CreateGranseDato()).GraenseDato = EncodeDate(2016, 9, 30);
        for (std::int32_t i = 0; i < all.CountAktieGranser(); ++i)
            for (double kurs : {110.0, 120.0})
                all.GetAktieGranser(i).AddGranseObj(all.GetAktieGranser(i).CreateGranseObj()).GraenseKurs =
                    kurs;
        // Taken after the limits are in place, so a later difference comes from the dialog and not
        // from the preparation.
        const std::string foer = test::KundeBytes(k);
        std::string mensAaben;
        int raekke = -1, kolonne = -1;
        // Runs in place of the modal loop: it gets the finished dialog, works it as a user would
        // and returns the result that the command sees. A dialog of another type makes the cast
        // throw, so it cannot pass unnoticed.
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfResult&>(d);
            dlg.show();
            auto* tabel = dlg.findChild<TOvcTableEx*>();
            if (!tabel || !tabel->TabMan())
                return int(mrAbort);
            TTableManager& m = *tabel->TabMan();
            // Looks for the first cell that can be typed in. The prices start at row 1 and column
            // 3, so row 1 is share 0 and column 3 is the price of the first date; the check after
            // the dialog uses the same offsets.
            for (int r = 1; r < m.LineCount() && raekke < 0; ++r)
                for (int c = 3; c < m.ColCount() && raekke < 0; ++c)
                    if (m.Line(r).Cell(c).Enabled) {
                        raekke = r;
                        kolonne = c;
                    }
            // The typed price has to be stored in the table, or the comparisons that follow would
            // hold without anything having been entered.
            if (raekke < 0 || m.CommitText(raekke, kolonne, "77") != TEditOutcome::Stored)
                return int(mrAbort);
            // Taken between the typing and the button, while the dialog is still open: the price
            // is in the table but must not have reached the customer.
            mensAaben = test::KundeBytes(k);
            (ok ? dlg.btnOK : dlg.btnCancel)->click();
            return dlg.result();
        });
        w.Action(QStringLiteral("mmiAktieEkstrakurser"))->trigger();
        // Fails when the dialog did not come up or had no cell for typing, since the row then
        // keeps its starting value of -1.
        QVERIFY(raekke > 0);
        QVERIFY(mensAaben == foer);
        if (!ok) {
            QVERIFY(test::KundeBytes(k) == foer);
            return;
        }
        // OK wrote the typed price, and nothing else.
        TGranseObj& vaerdi = all.GetAktieGranser(raekke - 1).GetGranseObj(kolonne - 3);
        QCOMPARE(vaerdi.GraenseKurs, 77.0);
        // Puts the old price back by hand, 110 in column 3 and 120 in the other. If the bytes then
        // equal those from before, the typed price was the single thing that OK changed.
        vaerdi.SetVaerdi(kolonne == 3 ? 110.0 : 120.0);
        QVERIFY(test::KundeBytes(k) == foer);
    }

    void entryValuesWithoutLimitsWarn() {
        TfTreeMain& w = open();
        // The demo couple's limits are taken away.
        w.WorkingKunde()->AktieGranserPerson().Clear();
        w.Action(QStringLiteral("mmiAktieEkstrakurser"))->trigger();
        QVERIFY(shownText("Der er ikke beregnet ekstra kurser for den valgte person."));
        // The missing limits are reported before a table is opened, so there is no empty one.
        QCOMPARE(dialogs.Count(dlg::Result), 0);
    }

    // The sales lines of every share and person: ISIN, person, sale date, gain, income type.
    static std::vector<std::tuple<std::string, int, double, double, std::int32_t>>
    gainLines(const TKunde& k) {
        // Goes through shares, then persons, then lines, in a fixed order, so two results can be
        // compared as whole vectors and a line that changed places would count as a difference.
        std::vector<std::tuple<std::string, int, double, double, std::int32_t>> out;
        for (std::int32_t i = 0; i < k.CountAktier(true); ++i)
            for (int p = 0; p < 2; ++p) {
                const TNySalgPerson& salg = *k.GetAktie(i)->GetNySalgPerson(p);
                for (std::int32_t l = 0; l < salg.CountAvanceObj(); ++l) {
                    const TAvanceObj& a = salg.GetAvanceObj(l);
                    out.emplace_back(k.GetAktie(i)->Fondskode, p, a.KursDato, a.Avance, a.Beskatning);
                }
            }
        return out;
    }

    // A married couple whose second person holds two listed shares bought before
    // 2006 and sells one in 2016: the couple's limits ask for entry prices; once
    // they are keyed into the entry-values window, the limit control is complete
    // and the share gains come out, the same as the session and the converter
    // give. The simulation goes through the same control without a word.
    void marriedSecondPersonsGainsAfterTheEntryValues() {
        // This test needs the real limit control and gains, so the scripted ones are kept out; as
        // with the set of real dialogs below, it has to be decided before open().
        realCalculations = true;
        dialogs.real = {dlg::Result, dlg::Simulation, dlg::IndVrdi};
        TfTreeMain& w = open();
        TKunde& k = *w.WorkingKunde();
        {
            using namespace tools::bygning;
            // Bought by the second person in 2003, 100 in number, of which 40 are sold on 1 June
            // 2016: the sale that the gains are about.
            TAktie& vejle = *NyAktie(k, {"DK0040000011", "Vejle Tekstil A/S"});
            AktieBevaegelse(vejle, pPerson2, EncodeDate(2003, 3, 10), 100, 120);
            AktieBevaegelse(vejle, pPerson2, EncodeDate(2016, 6, 1), -40, 180);
            // The second old share, bought in 2004 and not sold. With two shares from before 2006
            // the couple's limits come into play.
            TAktie& ribe = *NyAktie(k, {"DK0040000029", "Ribe Mølle A/S"});
            AktieBevaegelse(ribe, pPerson2, EncodeDate(2004, 9, 1), 50, 300);
            // Yearly information from each purchase up to 2016, with a value that rises evenly:
            // the first share goes from 120 in 2003 to 185 in 2016, the second, which starts a
            // year later, from 300 to 420.
            for (int aar = 2003; aar <= 2016; ++aar) {
                AktieOpl(vejle, pPerson2, aar, 120 + 5 * (aar - 2003));
                if (aar >= 2004)
                    AktieOpl(ribe, pPerson2, aar, 300 + 10 * (aar - 2004));
            }
        }
        w.SelectPerson(true);
        int tabeller = 0, oversigter = 0, simulationer = 0, indtastet = 0;
        // Sorts the dialogs as they come: one that is no result dialog is taken for the simulation
        // and cancelled, a title that begins with "Avanceoversigt" is the overview, and a
        // remaining one is the table of entry values, which is filled in.
        ScopedDialogRunner runner([&](QDialog& d) {
            auto* dlg = dynamic_cast<TfResult*>(&d);
            if (!dlg) {
                ++simulationer;
                return int(mrCancel);
            }
            dlg->show();
            if (dlg->windowTitle().startsWith(QStringLiteral("Avanceoversigt"))) {
                ++oversigter;
            } else {
                ++tabeller;
                auto* tabel = dlg->findChild<TOvcTableEx*>();
                if (!tabel || !tabel->TabMan())
                    return int(mrAbort);
                // Every price the user can key in.
                TTableManager& m = *tabel->TabMan();
                // Each cell that accepts input gets 150, and the stored ones are counted, so the
                // test can tell a filled table from one in which nothing could be typed.
                for (int r = 1; r < m.LineCount(); ++r)
                    for (int c = 3; c < m.ColCount(); ++c)
                        if (m.Line(r).Cell(c).Enabled && m.CommitText(r, c, "150") == TEditOutcome::Stored)
                            ++indtastet;
            }
            dlg->btnOK->click();
            return dlg->result();
        });
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        // One table is enough: the second pass of the limit control accepts the typed prices and
        // does not ask again.
        QCOMPARE(tabeller, 1);
        QVERIFY(indtastet > 0);
        QVERIFY2(!shownText("Flere kurser mangler at blive udfyldt."), "the keyed-in prices are enough");
        QCOMPARE(oversigter, 1);
        // A copy of the lines as the window left them, since the next step calculates anew on the
        // same customer.
        const auto vindue = gainLines(k);
        QVERIFY(std::any_of(vindue.begin(), vindue.end(), [](const auto& l) {
            // Index 1 is the second person, who sold the first share; without such a line the
            // comparisons below could agree on nothing at all.
            return std::get<0>(l) == "DK0040000011" && std::get<1>(l) == 1;
        }));

        // The session's own calculation gives the same lines.
        QVERIFY(w.Session().BeregnAvanceAktier());
        QVERIFY(gainLines(k) == vindue);
        // The converter's figures: each share's realised gain of the year per person.
        OverfoerselTal tal;
        BeregnOverfoerselTal(k, tal);
        QVERIFY(!tal.fejl);
        int raekker = 0;
        for (std::int32_t i = 0; i < tal.pr.AktieCount(); ++i) {
            const TAPAktieObj& r = tal.pr.GetAktieObj(i);
            // A row of the transfer belongs to one person: a share of 100 for person 1 means the
            // first, any other value is taken as the second.
            const int person = r.AndelPerson1 == 100 ? 0 : 1;
            double avance = 0;
            // Adds up the gain lines of the same share and person with the income type 20, since a
            // row of the transfer holds one figure where the window may have several lines.
            for (const auto& [isin, p, dato, beloeb, art] : vindue)
                if (isin == r.GetFondsKode() && p == person && art == 20)
                    avance += beloeb;
            QCOMPARE(r.RealGevinstTabUltimo, avance);
            raekker += avance != 0;
        }
        // At least two rows have a gain other than zero, so the equality above was not just 0
        // against 0.
        QVERIFY(raekker >= 2);

        // The simulation asks nothing more.
        ui.shown.clear();
        w.Action(QStringLiteral("mmiAvanceSimulering"))->trigger();
        // The count of tables is still 1 from the share gains: the simulation finds the prices
        // already entered and goes straight to its own dialog.
        QCOMPARE(tabeller, 1);
        QCOMPARE(simulationer, 1);
        QVERIFY(!shownText("Flere kurser mangler at blive udfyldt."));
    }

    // ---- fold flags ----
    void foldFlagsFollowTheNode_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("slot");
        // The first number is a place in the test's array of nodes. Kind 1 is shares, 2 bonds and
        // 0 neither; slot 0 covers the node itself and its KS node, slot 1 the yearly information.
        QTest::newRow("Aktie") << 1 << 1 << 0;
        QTest::newRow("Aktie KS") << 2 << 1 << 0;
        QTest::newRow("Aktie Aarlig") << 3 << 1 << 1;
        QTest::newRow("Obligation") << 4 << 2 << 0;
        QTest::newRow("Obl KS") << 5 << 2 << 0;
        QTest::newRow("Obl Aarlig") << 6 << 2 << 1;
        QTest::newRow("Kunde") << 0 << 0 << 0;
    }
    void foldFlagsFollowTheNode() {
        QFETCH(int, node);
        QFETCH(int, kind);
        QFETCH(int, slot);
        TfTreeMain& w = open();
        TKunde& k = *w.WorkingKunde();
        QTreeWidgetItem* nodes[] = {w.Tree().NodeKunde(),      w.Tree().NodeAktie(),
                                    w.Tree().NodeAktieKS(),    w.Tree().NodeAktieAarlig(),
                                    w.Tree().NodeObligation(), w.Tree().NodeOblKS(),
                                    w.Tree().NodeOblAarlig()};
        SelectTreeNode(nodes[node], w.TreeView, 1);
        // Reads the flag of the first share for the selected person. Every row looks at the share,
        // so those for bonds and the customer check that folding there leaves shares alone.
        auto flag = [&](int s) {
            return k.CountAktier(true) > 0 &&
                   static_cast<TVaerdiPapir*>(k.Aktier().GetItem(0))->GetPersonFlag(k.PersonValgtNavn(), s);
        };
        w.FoldAll(true);
        // Both slots are read after each folding: the one that belongs to the node has to be set
        // and the other one left as it was.
        QCOMPARE(flag(0), kind == 1 && slot == 0);
        QCOMPARE(flag(1), kind == 1 && slot == 1);
        // Unfolding clears what was set; in the rows where nothing was set it must not set
        // anything either.
        w.FoldAll(false);
        QVERIFY(!flag(0) && !flag(1));
    }

    // ---- "Slet alle aktier pånær én" ----
    void deleteAllSharesButOne_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("deletes");
        QTest::newRow("Cancel") << int(mrCancel) << "" << false;
        QTest::newRow("unknown code") << int(mrOk) << "DK9999999999" << false;
        QTest::newRow("empty code") << int(mrOk) << "" << false;
        // "first" is replaced in the test by the code of the customer's first share, which is
        // known once the customer is open.
        QTest::newRow("the customer's code") << int(mrOk) << "first" << true;
    }
    void deleteAllSharesButOne() {
        QFETCH(int, answer);
        QFETCH(QString, code);
        QFETCH(bool, deletes);
        TfTreeMain& w = open({"/test"});
        TKunde& k = *w.WorkingKunde();
        const int before = k.CountAktier(true);
        QVERIFY(before > 1);
        const std::string keep =
            code == QLatin1String("first") ? k.GetAktie(0)->Fondskode : code.toStdString();
        // The typed code comes back in the text of the answer, not in its ISIN field.
        dialogs.Answer(dlg::InputQuery, answer, false, {}, keep);
        w.Action(QStringLiteral("mmiSletAktierPaanaerEn"))->trigger();
        QCOMPARE(dialogs.shown[0].call.Caption, std::string("Abc"));
        QCOMPARE(dialogs.shown[0].call.Text,
                 std::string("Hvilken ISIN-kode vil du beholde? Alle andre slettes?"));
        // After a code the customer has, one share is left. An unknown or empty code keeps all of
        // them, where deleting without a match would have emptied the customer.
        QCOMPARE(k.CountAktier(true), deletes ? 1 : before);
        // The message belongs to a typed code that does not fit; Cancel ends without a word.
        QCOMPARE(shownText("Kunden har ingen aktie med ISIN-koden"), answer == mrOk && !deletes);
    }

    // ---- support, help and test items ----
    void diagnosticTreeIsSavedIntoLog2() {
        TfTreeMain& w = open({"/test"}, "");
        // Two levels and a letter outside ASCII, to show what the file keeps of them.
        auto* top = new QTreeWidgetItem(w.DiagnosticTree(), {QStringLiteral("Skat")});
        new QTreeWidgetItem(top, {QStringLiteral("Ændring 1")});
        new QTreeWidgetItem(w.DiagnosticTree(), {QStringLiteral("Slut")});
        w.Action(QStringLiteral("SaveToFile1"))->trigger();
        // One line for each item, parents before their children and without indentation, closed by
        // CR and LF. The letter Æ is the single byte C6 and not the two bytes of UTF-8.
        QCOMPARE(readAll(GetUserFilePath("LOG2.TXT")), std::string("Skat\r\n\xC6ndring 1\r\nSlut\r\n"));
        fs::remove(GetUserFilePath("LOG2.TXT"));
    }

    void resetLogEmptiesLogTxt() {
        // Both switches are given because the item is hidden without the log file's switch.
        TfTreeMain& w = open({"/test", "/logfile"}, "");
        const std::string log = GetUserFilePath("LOG.TXT");
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the command runs.
        std::ofstream(log) << "gammel";
        QVERIFY(w.Action(QStringLiteral("mmiResetFil"))->isVisible());
        w.Action(QStringLiteral("mmiResetFil"))->trigger();
        QVERIFY(fs::exists(log));
        // The file is emptied and not deleted: it exists and has the length 0.
        QCOMPARE(fs::file_size(log), std::uintmax_t(0));
        fs::remove(log);
    }

    void helpLinksOpenOnlyWebAndMailAddresses_data() {
        QTest::addColumn<QString>("faq");
        QTest::addColumn<QString>("opened");
        QTest::newRow("help link") << "https://hjaelp.example/faq"
                                   << "https://hjaelp.example/faq";
        QTest::newRow("no help link") << ""
                                      << "https://www.ostrim-zendrup.dk";
        QTest::newRow("a program, not a link") << "file:///bin/sh"
                                               << "https://www.ostrim-zendrup.dk";
    }
    // A link of another kind than web or mail is treated like an empty one: the command opens the
    // program's home page instead. The support item is checked along with it and has to give a
    // mail address.
    void helpLinksOpenOnlyWebAndMailAddresses() {
        QFETCH(QString, faq);
        QFETCH(QString, opened);
        TfTreeMain& w = open({}, "");
        w.SetFaqLink(faq.toStdString());
        w.Action(QStringLiteral("mmiHelpFAQ"))->trigger();
        QCOMPARE(dialogs.shown.at(0).call.Text, opened.toStdString());
        w.Action(QStringLiteral("Kontaktsupport1"))->trigger();
        QVERIFY(dialogs.shown.at(1).call.Text.rfind("mailto:", 0) == 0);
    }

    // "Hjælp › FAQ" with the program's own opener, where no program can open the link: a Danish message
    // names the link, whether the desktop has no xdg-open and no browser or its xdg-open finds nothing to
    // open it with; an xdg-open that opens the link gets it, and nothing is shown.
    void faqThatNoProgramCanOpenSaysSo_data() {
        QTest::addColumn<int>("xdgOpenExit"); // -1: no xdg-open on the path
        QTest::addColumn<bool>("told");
        QTest::newRow("no xdg-open, no browser") << -1 << true;
        QTest::newRow("xdg-open finds no program") << 3 << true;
        QTest::newRow("xdg-open opens the link") << 0 << false;
    }
    void faqThatNoProgramCanOpenSaysSo() {
        QFETCH(int, xdgOpenExit);
        QFETCH(bool, told);
        test_support::TempDir bin("kv-faq");
        const std::string opened = bin.File("opened");
        // With -1 no script is written, so the folder stays empty and the opener is not found at
        // all.
        if (xdgOpenExit >= 0) {
            const std::string script = bin.File("xdg-open");
            // The script writes the argument it was given into a file and ends with the code of
            // the row. It names its shell by the full path, so the shortened search path does not
            // keep it from starting.
            std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << "'\nexit "
                                  << xdgOpenExit << "\n";
            fs::permissions(script, fs::perms::owner_all);
        }
        // Only the folder above is searched for an opener or a browser.
        struct Environment {
            // Reads both variables before they are changed and puts them back on every way out. A
            // browser variable that was not set is left unset and not replaced by an empty one.
            QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER");
            ~Environment() {
                qputenv("PATH", path);
                if (!browser.isEmpty())
                    qputenv("BROWSER", browser);
            }
        } environment;
        qputenv("PATH", QByteArray::fromStdString(bin.Path().string()));
        qunsetenv("BROWSER");
        // The program's own opener is registered while the window is built, and the set is needed
        // no longer than that.
        dialogs.real = {dlg::OpenUrl};
        TfTreeMain& w = open({}, "");
        dialogs.real.clear();
        w.SetFaqLink("https://hjaelp.example/faq");
        w.Action(QStringLiteral("mmiHelpFAQ"))->trigger();
        // The opener has ended (and gone) once its answer is in.
        QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess*>().isEmpty(), 60000);
        // A missing opener and one that ends with 3 come to the same message; the exit code 0
        // gives none.
        QCOMPARE(shownText("Adressen kunne ikke åbnes"), told);
        if (told) {
            QVERIFY(ui.shown.back().type == MsgDlgType::Warning);
            QVERIFY(ui.shown.back().text.find("https://hjaelp.example/faq") != std::string::npos);
        }
        // Where there was a script, it has to have received the link unchanged, also in the row in
        // which it then reports a failure.
        if (xdgOpenExit >= 0)
            QCOMPARE(test_support::ReadWholeFile(opened), std::string("https://hjaelp.example/faq"));
    }

    void commandsReachTheirDialogs_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::newRow("valuation") << "mmiVurderingsprincip" << dlg::Vurderingsprincip
                                   << "Værdiansættelse, værdipapirer";
        QTest::newRow("subgroups") << "mmiUnderGrp" << dlg::Undergrupper << "Redigering af undergrupper";
        QTest::newRow("price viewer") << "mmiStamogkursdata" << dlg::Kursdata << "";
        QTest::newRow("entry-value explanation") << "mmiIndgangsvrdierkurser1" << dlg::IndVrdi << "";
        QTest::newRow("share types") << "Hjlptilaktietyper1" << dlg::AktietypeNotice << "";
        QTest::newRow("transfer") << "mmiOverfoer" << dlg::Overfoer << "";
        QTest::newRow("printer") << "mmiPrinterSetup" << dlg::PrinterSetup << "";
        QTest::newRow("system information") << "mmiSysteminformation" << dlg::SystemInfo << "";
        QTest::newRow("about") << "mmiAbout" << dlg::About << "Kursvang 2016";
        QTest::newRow("registry") << "mmiVisregistreringsdatabase" << dlg::RegistryViewer << "";
        QTest::newRow("portal search") << "ActionOstrimSoeg" << dlg::PortalSearch << "Indtast søgeord";
        QTest::newRow("print") << "ActionPrint" << dlg::Print << "";
    }
    // An empty caption in the row means that the command passes none and leaves the title to the
    // dialog. The record has to hold exactly one show, so a command that opened a second dialog
    // would fail.
    void commandsReachTheirDialogs() {
        QFETCH(QString, item);
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        TfTreeMain& w = open();
        QAction* a = w.Action(item);
        // trigger() on a disabled action does nothing, so this tells a greyed item from a command
        // that reached no dialog.
        QVERIFY(a->isEnabled());
        a->trigger();
        QCOMPARE(dialogs.Names(), std::vector<std::string>{dialog.toStdString()});
        QCOMPARE(QString::fromStdString(dialogs.shown[0].call.Caption), caption);
    }

    void comparisonLogGoesIntoTheChosenXmlFile() {
        TfTreeMain& w = open({"/test"});
        // Chosen without an extension; the command adds ".xml" before it passes the name on.
        saveAnswer = world->root + "/vp/sammenligning";
        w.Action(QStringLiteral("mmiKunde2SammenligningsXml"))->trigger();
        QCOMPARE(dialogs.Names(), std::vector<std::string>{dlg::DllTest});
        QCOMPARE(dialogs.shown[0].call.Mode, 1);
        QCOMPARE(dialogs.shown[0].call.Text, world->root + "/vp/sammenligning.xml");
        // The command also sets the start of the period for the gains, the first day of the income
        // year 2016.
        QCOMPARE(w.WorkingKunde()->AvanceFraDato, EncodeDate(2016, 1, 1));
        // The folder of the chosen file is remembered without the file's name.
        QCOMPARE(ReadAppStr(0, "DefaultSetting", "XmlLogDir", ""), world->root + "/vp");
    }

    // The command takes the panel through a commit and a new display. The node has to stay
    // selected and the same panel current, or the user would be thrown back to another page.
    void recalculationRebuildsTheYearlyStatementsOfItsNode() {
        TfTreeMain& w = open();
        SelectTreeNode(w.Tree().NodeAktieAarlig(), w.TreeView, 1);
        QVERIFY(w.Action(QStringLiteral("ActionCalculate"))->isEnabled());
        w.Action(QStringLiteral("ActionCalculate"))->trigger();
        // The panel was committed and shown again; the node is still the yearly information.
        QCOMPARE(w.GetSelectedNode(), w.Tree().NodeAktieAarlig());
        QCOMPARE(w.CurrentPanel, w.AarligOpl());
        QVERIFY(!shownText("Der er opstået en utilsigtet fejl"));
    }

    void personSwitchFollowsTheMenusAndTheCustomer() {
        TfTreeMain& w = open();
        w.Action(QStringLiteral("ActionPerson2"))->trigger();
        QCOMPARE(int(w.WorkingKunde()->PersonValgt), 1);
        QVERIFY(w.Action(QStringLiteral("ActionPerson2"))->isChecked());
        QVERIFY(!w.Action(QStringLiteral("ActionPerson1"))->isChecked());
        // The buttons, the menu and the customer hold the choice of person each in their own way;
        // this asks the buttons' side for the index it has settled on.
        QCOMPARE(int(w.SyncPersonButtons()), 1);
        w.Action(QStringLiteral("ActionPerson1"))->trigger();
        QCOMPARE(int(w.WorkingKunde()->PersonValgt), 0);
    }

    void anUnexpectedFailureIsShownAndTheWindowStaysUsable() {
        TfTreeMain& w = open();
        // Registers over the scripted dialog after the window is open, so the failure comes from
        // inside a running command.
        w.Dialogs().RegisterSimple(dlg::Kursdata, [](QWidget*, const DialogCall&) -> DialogAnswer {
            // The text is 28 characters long: 16 of message, a zero character, and 11 of inner
            // detail. An exception's what() ends at the zero, so the box has to show the first 16
            // alone.
            throw std::runtime_error(std::string("Kursdata mangler\0intern stak", 28));
        });
        w.Action(QStringLiteral("mmiStamogkursdata"))->trigger();
        QVERIFY(!ui.shown.empty());
        QCOMPARE(ui.shown.back().text, std::string("Kursdata mangler"));
        // The next command runs as usual.
        w.Action(QStringLiteral("mmiAbout"))->trigger();
        // The dialog that threw was not a scripted one and left no record, so the next command's
        // dialog is the single entry.
        QCOMPARE(dialogs.Names(), std::vector<std::string>{dlg::About});
    }

    void everyCommandComesWithItsDialog() {
        // Built without open(), so none of the scripted dialogs are registered and an item is
        // enabled just where the window itself brings a dialog for it.
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietStart(), world->data() + "/10002.6D1");
        QVERIFY(window->WorkingKunde());
        // The report choice, the gains results and the simulation come with the window.
        for (const char* name : {"ActionPrint", "mmiAvanceaktier1", "mmiAvanceObl", "mmiAvanceSimulering"})
            QVERIFY2(window->Action(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(window->Action(QStringLiteral("ActionSave"))->isEnabled());
        QVERIFY(window->Action(QStringLiteral("mmiHelpFAQ"))->isEnabled());
        // The system windows, the header and footer definitions, valuation, subgroups, the share-type help
        // and the price viewer come with the window.
        // The test window, the diagnostic views and the transfer from an earlier year come with it too.
        for (const char* name :
             {"Definerprinthoved1", "Definerprintfod1", "mmiVurderingsprincip", "mmiUnderGrp",
              "Hjlptilaktietyper1", "mmiAbout", "mmiSysteminformation", "mmiVisregistreringsdatabase",
              "mmiPrinterSetup", "mmiSystemopstning", "mmiStamogkursdata", "mmiRecordsize", "mmiDllLogVis",
              "mmiOverfoer", "mmiSkatPrTest", "mmiTestAlle", "mmiSeAktieGraenser", "mmiSeAktieAvance",
              "mmiKunde2SammenligningsXml"})
            QVERIFY2(window->Action(QString::fromLatin1(name))->isEnabled(), name);
    }

    // A window in test mode with the program's own dialogs on the married couple.
    TKunde* openWithOwnDialogs() {
        setup = test::FreshSetup({"/test"});
        MainWindowServices s = test::QuietStart();
        // The save question is the one part still scripted, since it would otherwise wait for a
        // user; the answer is read at the time of the question.
        s.saveFile = [this](const std::string&, const std::string&, const std::string&) {
            return saveAnswer;
        };
        window = test::OpenMainWindow(*setup, std::move(s), world->data() + "/10002.6D1");
        return window->WorkingKunde();
    }

    // The window's own views fill its diagnostic tree on the empty panel; "SaveToFile" writes what they show.
    void theDiagnosticViewsFillTheWindowsTree() {
        TKunde* kunde = openWithOwnDialogs();
        QVERIFY(kunde);
        QTreeWidget* tree = window->DiagnosticTree();
        // The texts of the top level alone; each view fills the same tree anew, so the list is
        // also proof that the earlier content is gone.
        auto topTexts = [tree] {
            QStringList texts;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                texts << tree->topLevelItem(i)->text(0);
            return texts;
        };

        window->Action(QStringLiteral("mmiSeAktieGraenser"))->trigger();
        QCOMPARE(topTexts(), QStringList{QStringLiteral("Indholdet af Kunde.AktieGranserPerson")});
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        // The tree has to be on the visible panel. A window that was not shown has no visible
        // children to judge by, so it passes.
        QVERIFY(tree->isVisibleTo(window.get()) || !window->isVisible());

        // The demo customer's sales lie in its income year 2016.
        window->Action(QStringLiteral("mmiSeAktieAvance"))->trigger();
        const QStringList gains = topTexts();
        // Two top items for each share, one for each person, in the order of the shares: the first
        // is share 1 with person 1, the last is the last share with person 2.
        QCOMPARE(gains.size(), 2 * kunde->CountAktier(true));
        QCOMPARE(gains.first(), QStringLiteral("AktieAvance aktie 1 (person 1)"));
        QCOMPARE(gains.last(),
                 QStringLiteral("AktieAvance aktie %1 (person 2)").arg(kunde->CountAktier(true)));
        int lines = 0;
        // Counts the gain lines while it checks their beginning, because the check itself would
        // pass on a tree without a single line.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c, ++lines)
                QVERIFY(tree->topLevelItem(i)->child(c)->text(0).startsWith(QStringLiteral("Beskatning: ")));
        QVERIFY2(lines > 0, "the demo customer's sales give gain lines");
        QVERIFY(tree->topLevelItem(0)->child(0)->text(0).contains(QStringLiteral("NomBeholdning31122005: ")));
        QVERIFY(!shownText("Der er opstået en utilsigtet fejl"));

        window->Action(QStringLiteral("SaveToFile1"))->trigger();
        const std::string saved = readAll(GetUserFilePath("LOG2.TXT"));
        // Saving writes the view that is on display, so the file begins with the first gain item
        // and not with the limits shown before it.
        QVERIFY(saved.rfind("AktieAvance aktie 1 (person 1)\r\n", 0) == 0);
        fs::remove(GetUserFilePath("LOG2.TXT"));

        // "Skat/Pr test" saves the customer first and shows the blocks of the saved file.
        window->Action(QStringLiteral("mmiSkatPrTest"))->trigger();
        QVERIFY(!shownText("Der er sket en fejl!"));
        QCOMPARE(topTexts(),
                 (QStringList{QStringLiteral("Felter til Velkar:Skat (dll: _BeregnOverfoerPRSkat)"),
                              QStringLiteral("Aktier"), QStringLiteral("Obligationer"),
                              QStringLiteral("Investeringsbeviser")}));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
    }

    // "Kunde2SammenligningsXML" runs every test with the log switched on and saves the log as chosen.
    void theComparisonRunSavesItsLog() {
        QVERIFY(openWithOwnDialogs());
        // Given without an extension again; this time the run really writes the file, which is
        // then read under the name with ".xml".
        saveAnswer = world->root + "/sammenligning";
        window->Action(QStringLiteral("mmiKunde2SammenligningsXml"))->trigger();
        const std::string log = readAll(world->root + "/sammenligning.xml");
        // One name from the gains calculation and one from the transfer show that the log took in
        // the different calculations and not just the first.
        QVERIFY(log.find("BeregnAvanceAktie") != std::string::npos);
        QVERIFY(log.find("BeregnOverfoerPRSkat") != std::string::npos);
        fs::remove(world->root + "/sammenligning.xml");
    }

    // The transfer from an earlier year: the question, the search of the year folders (with the customer
    // list) or the user's choice of file, the messages, and the customer that replaces the open one while
    // the open file keeps its name and master data.
    void transferFromAnEarlierYear_data() {
        QTest::addColumn<bool>("liste");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("copies"); // copies of 10001.6D1 below the demo data folder
        QTest::addColumn<QString>("chosen");     // without the list; "" cancels
        QTest::addColumn<bool>("transferred");
        QTest::addColumn<QStringList>("messages"); // the beginnings of the messages after the question
        // Left open at the end: some rows add the file name and a bracket, the others compare the
        // beginning alone.
        const QString done = QStringLiteral("Anlægsdata fra tidligere år er overført (fra kunden: ");
        const QString missing = QStringLiteral("Kundefilen eksisterer ikke i et tidligere år");
        const QString old = QStringLiteral("Den kundefil du har valgt eksisterer ikke i indeværende år.\r\n"
                                           "Der bliver overført stamdata fra 2013.");
        QTest::newRow("no") << false << int(mrNo) << QStringList{} << "" << false << QStringList{};
        QTest::newRow("choice cancelled")
            << false << int(mrYes) << QStringList{} << "" << false << QStringList{};
        QTest::newRow("chosen file missing")
            << false << int(mrYes) << QStringList{} << "2015/99999.5D1" << false << QStringList{missing};
        // The first character of the extension is the last digit of the year, so "10001.5D1" is a
        // file of 2015 and "10001.3D1" one of 2013.
        QTest::newRow("chosen last year") << false << int(mrYes) << QStringList{"2015/10001.5D1"}
                                          << "2015/10001.5D1" << true << QStringList{done + "10001.5D1)"};
        // A file from before 2014 gives two messages, first the one about the master data from
        // 2013 and then the one that the transfer is done.
        QTest::newRow("chosen before 2014") << false << int(mrYes) << QStringList{"2013/10001.3D1"}
                                            << "2013/10001.3D1" << true << QStringList{old, done};
        // With the customer list there is no choice of file: the program looks for the open
        // customer 10002 in the year folders, so the copy carries that number.
        QTest::newRow("list, last year") << true << int(mrYes) << QStringList{"2015/10002.5D1"} << "" << true
                                         << QStringList{done + "10002.5D1)"};
        QTest::newRow("list, none earlier")
            << true << int(mrYes) << QStringList{} << "" << false << QStringList{missing};
        QTest::newRow("list, before 2014")
            << true << int(mrYes) << QStringList{"2013/10002.3D1"} << "" << true << QStringList{old, done};
    }
    void transferFromAnEarlierYear() {
        QFETCH(bool, liste);
        QFETCH(int, answer);
        QFETCH(QStringList, copies);
        QFETCH(QString, chosen);
        QFETCH(bool, transferred);
        QFETCH(QStringList, messages);
        const EarlierYears earlier(world->root, world->data(), liste, copies);
        const std::string& dataRoot = earlier.dataRoot;
        // Makes sure that the settings written above are the ones the program reads; otherwise the
        // rows with the list would test the way without it.
        QCOMPARE(IsKundelisteUsed(), liste);

        TfTreeMain& w = open();
        const std::string openFile = w.Session().FileName();
        const int aktierBefore = w.WorkingKunde()->CountAktier(true);
        const std::string navnBefore = w.WorkingKunde()->Person1().Navn;
        ui.Answer(answer);
        int choices = 0;
        std::string handedIn;
        // Takes the place of the file dialog: it counts its calls, keeps the name it was given and
        // answers with the row's file, or with an empty name for Cancel.
        const bool result = OverfoerFraTidligereAar(w, *setup, [&](const std::string& file) {
            ++choices;
            handedIn = file;
            return chosen.isEmpty() ? std::string() : dataRoot + chosen.toStdString();
        });
        QCOMPARE(result, transferred);
        // The user is asked for a file once, and just after a yes without the customer list; with
        // the list, or after a no, the dialog must not appear.
        QCOMPARE(choices, !liste && answer == mrYes ? 1 : 0);
        if (choices)
            QCOMPARE(handedIn, openFile);
        QVERIFY(ui.shown.at(0).text.rfind("Ønsker du at overføre data fra tidligere år?", 0) == 0);
        // The question and the messages of the row, and nothing besides: an unexpected extra box
        // fails here before the texts are compared.
        QCOMPARE(int(ui.shown.size()), 1 + messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(ui.shown[std::size_t(i) + 1].text.rfind(messages[i].toStdString(), 0) == 0,
                     ui.shown[std::size_t(i) + 1].text.c_str());
        // The open file keeps its name and its own master data, whatever happened.
        QCOMPARE(w.Session().FileName(), openFile);
        QCOMPARE(w.WorkingKunde()->Person1().Navn, navnBefore);
        bool notFound = false;
        // The 2016 file of 10001 has the same content as the copies, so its number of shares is
        // what a transfer has to bring, whatever year the copy stood for.
        auto sourceKunde = w.Session().Read(world->data() + "/10001.6D1", notFound, false, false);
        QVERIFY(sourceKunde);
        // The two customers have to have different names, or the unchanged name above would say
        // nothing about where it came from.
        QVERIFY(sourceKunde->Person1().Navn != navnBefore);
        QCOMPARE(w.WorkingKunde()->CountAktier(true),
                 transferred ? sourceKunde->CountAktier(true) : aktierBefore);
    }

    // After the transfer the panel and the caption show the people of the open file (a married couple),
    // not those of the earlier year's file (a single person's): the window as the program builds it.
    void aTransferShowsTheOpenFilesPeople() {
        const EarlierYears earlier(world->root, world->data(), true, {"2015/10002.5D1"});
        setup = test::FreshSetup();
        // The program's own panel is needed to see names and numbers on the screen, so the
        // counting panel of open() is not used.
        window = test::OpenMainWindow(*setup, test::QuietServices(), world->data() + "/10002.6D1");
        QVERIFY(window->WorkingKunde());
        auto* panel = window->findChild<TfKunde*>();
        QVERIFY(panel);
        // Everything on display that tells who the customer is, gathered in one list so that
        // before and after can be compared in one step.
        const auto shown = [&] {
            return QStringList{panel->pbPerson1Navn->text(),
                               panel->exCPRPerson1->CprText(),
                               panel->pbPerson2Navn->text(),
                               panel->exCPRPerson2->CprText(),
                               panel->rbGift->isChecked() ? QStringLiteral("gift")
                                                          : QStringLiteral("ikke gift"),
                               window->windowTitle()};
        };
        const QStringList before = shown();
        // The caption ends with the first person's name in brackets, so a caption taken over from
        // the earlier file would be noticed.
        QVERIFY(before[5].endsWith(QStringLiteral(" (%1)").arg(before[0])));
        bool notFound = false;
        const auto earlierKunde =
            window->Session().Read(earlier.dataRoot + "2015/10002.5D1", notFound, false, false);
        QVERIFY(earlierKunde);
        // The earlier file holds another person under the open customer's number; without that
        // difference the comparison at the end could not fail.
        QVERIFY(QString::fromStdString(earlierKunde->Person1().Navn) != before[0]);

        // Two boxes come in turn: yes to the question of the transfer, OK to the message that it
        // is done.
        ui.Answer(mrYes);
        ui.Answer(mrOk);
        window->Action(QStringLiteral("mmiOverfoer"))->trigger();
        QVERIFY(shownText("Anlægsdata fra tidligere år er overført (fra kunden: 10002.5D1)"));
        // The holdings have come over, so the people that stay the same below are not the result
        // of a transfer that did nothing.
        QCOMPARE(window->WorkingKunde()->CountAktier(true), earlierKunde->CountAktier(true));
        QCOMPARE(shown(), before);
        // The file still holds what was open before: leaving asks whether to keep the transfer.
        QVERIFY(window->IsKundeModified());
    }

    // "Stam- og kursdata" on the program's own price database: a share typed by its code, the same share
    // and a bond chosen from the lists of names (entries longer than the field takes) show their monthly
    // prices and their graph.
    void thePriceViewerShowsThePricesOfSharesAndBonds() {
        // Has to be in the set before open(), which would otherwise register a scripted price
        // viewer in its place.
        dialogs.real.insert(dlg::Kursdata);
        TfTreeMain& w = open();
        // The program's database, read as the price update reads it when there is no server: the set below
        // the program folder, which is not where the database itself points.
        TAutoKurser prices;
        QVERIFY(AutoKurserDatabase(prices).LoadFrom(ActivePriceSetFolder(ProgramFolder() + "XMLStamdata")));
        setup->SetPrisDatabase(&prices);
        const TAutoKurser* db = w.PrisDatabase();
        QVERIFY(db == &prices);
        // The share with the longest name, and a bond, each with a price at the end of 2016.
        std::string aktie, obligation;
        // The length of the longest name so far. A longer name with a price above 0 for December
        // 2016 replaces the share; an equally long one does not.
        std::size_t aktieNavn = 0;
        double aktieKurs = 0, oblKurs = 0;
        for (const TPosPapir& p : db->AktieIndex())
            if (double k = 0; db->GetAktieKurs(p.Code, 201612, k) && k > 0 && p.Navn.size() > aktieNavn)
                aktie = p.Code, aktieKurs = k, aktieNavn = p.Navn.size();
        // For the bond the first with a price is enough, which the empty code tells.
        for (const TPosPapir& p : db->ObligationIndex())
            if (double k = 0; obligation.empty() && db->GetObligationKurs(p.Code, 201612, k) && k > 0)
                obligation = p.Code, oblKurs = k;
        QVERIFY(!aktie.empty() && !obligation.empty());

        QStringList memos;
        std::vector<std::size_t> points;
        // The command does not return before the viewer is closed, so the steps inside it are
        // handed over beforehand and run once the modal window is up.
        test::OnNextModal([&](QWidget* modal) {
            auto* v = qobject_cast<TfVisKursdata*>(modal);
            // Another window is closed at once so that the test does not hang; the number of memos
            // below then shows that the viewer was not reached.
            if (!v) {
                modal->close();
                return;
            }
            // Keeps text and number of points after each choice, to be compared when the dialog is
            // closed: a check that fails in here would leave the inner function alone and not the
            // test.
            auto take = [&] {
                memos << v->Memo1->toPlainText();
                points.push_back(v->Chart->Points().size());
            };
            // Finds the entry by the code in brackets at its end, since the name before it may be
            // long. The text shown after the choice has to be the whole entry, although it is
            // longer than what may be typed.
            auto choose = [](QComboBox* box, const std::string& code) {
                const int i = box->findText(QStringLiteral("(%1)").arg(QString::fromStdString(code)),
                                            Qt::MatchEndsWith);
                QVERIFY(i >= 0);
                QVERIFY(box->itemText(i).size() > 30); // longer than a typed name may be
                box->setCurrentIndex(i);
                QCOMPARE(box->currentText(), box->itemText(i));
            };
            v->cbAktieIsin->setFocus();
            // Sent key by key to the edit field, so the viewer reacts to typing as it does for a
            // user.
            QTest::keyClicks(v->cbAktieIsin->lineEdit(), QString::fromStdString(aktie));
            take();
            choose(v->cbAktieNavn, aktie);
            take();
            choose(v->cbOblNavn, obligation);
            take();
            v->reject();
        });
        w.Action(QStringLiteral("mmiStamogkursdata"))->trigger();
        // One memo each for the typed code, the share by name and the bond; fewer mean that the
        // viewer did not open or stopped on the way.
        QCOMPARE(memos.size(), 3);
        const QString aktieLine =
            QStringLiteral("\n2016.12   %1\n").arg(QString::fromStdString(ShortestDecimal(aktieKurs)));
        QVERIFY2(memos[0].contains(QStringLiteral("\nKurser:\n")) && memos[0].contains(aktieLine),
                 qPrintable(memos[0]));
        // The same share has to give the same text, whether its code was typed or its name was
        // chosen.
        QCOMPARE(memos[1], memos[0]);
        QVERIFY2(memos[2].contains(
                     QStringLiteral("\n2016.12   %1").arg(QString::fromStdString(ShortestDecimal(oblKurs)))),
                 qPrintable(memos[2]));
        // Checked for all three displays: a graph needs at least two points.
        for (std::size_t n : points)
            QVERIFY(n > 1);
    }

    // "Stihenvisninger" shows the system folder as it is spelt, whatever its length: on a file system
    // that tells cases apart another spelling names another folder.
    void theDataFoldersShowTheSystemFolderAsItIs() {
        dialogs.real.insert(dlg::DataFolders);
        TfTreeMain& w = open({}, "");
        // A path with capitals, blanks and a Danish letter, so a change of case, a cut or a wrong
        // conversion of the text would show in the comparison.
        const std::string system = world->root + "/Fælles Programdata/Kursvang System";
        // Set after the window is open and before the command, so the dialog has to read the
        // folder when it is shown.
        setup->Paths().SystemSti = system;
        QString shown;
        // Reads the field and closes the window. A dialog of another type is closed as well, and
        // the text then stays empty and fails the comparison.
        test::OnNextModal([&](QWidget* modal) {
            if (auto* d = qobject_cast<TfDataPlac*>(modal))
                shown = d->edSys->text();
            modal->close();
        });
        w.Action(QStringLiteral("mmiStihenvisninger"))->trigger();
        QCOMPARE(shown, QString::fromStdString(system));
    }
};

} // namespace kursvang

// Each of the two test sources has its own main and makes a program of its own, with a
// QApplication for the windows and the slots above run in their order of declaration.
QTEST_MAIN(kursvang::MainCommandsTest)
#include "test_main_commands.moc"
