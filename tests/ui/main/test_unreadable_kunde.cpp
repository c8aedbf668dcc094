// A file that is no customer file, opened in the program: through the open
// command (with and without a customer already open) and handed over on the
// command line. Each time the message is shown, no empty customer appears,
// and the file's bytes are the same after the program was closed, whether
// the closing question about saving was answered Yes or No. A folder where a
// customer file belongs is told as a folder: neither offered as a new
// customer nor saved onto.

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace kursvang {

namespace {

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(gen() & 0xFF);
    return bytes;
}

bool shown(const ScriptedUserInterface& ui, const std::string& part) {
    for (const auto& m : ui.shown)
        if (m.text.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

class UnreadableKundeTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    FixedClock fixedClock{42500.5};
    std::string randomFile;
    std::string openTarget;
    std::string saveTarget;
    std::string bytes;
    int saveDialogs = 0;

    MainWindowServices services() {
        MainWindowServices s = test::QuietStart();
        s.getFaqLink = [](const std::function<bool()>&) { return std::string(); };
        s.openFile = [this](const std::string&) { return openTarget; };
        s.saveFile = [this](const std::string&, const std::string&, const std::string&) {
            ++saveDialogs;
            return saveTarget;
        };
        s.showPrincipSkift = [](const std::vector<std::string>&) {};
        s.showSkatBem = [](const ProductNames&) {};
        return s;
    }

    // Closes the window as the user does: "Afslut programmet?" Yes, then
    // the answer about saving a changed customer.
    void closeAnswering(TfTreeMain& window, int saveAnswer) {
        ui.Answer(mrYes);
        ui.Answer(saveAnswer);
        QVERIFY(window.close());
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
        SetBrugerInitialer("TST");
        // Files are opened through the open dialog, not the customer list.
        const std::string ini = ProgramFolder() + "Indstillinger/Velkar.INI";
        std::filesystem::create_directories(ProgramFolder() + "Indstillinger");
        IniWriteBool(ini, "Kundeliste", "VaelgBrugKundeliste", false);
        IniWriteBool(ini, "Kundeliste", "BrugKundeliste", false);
        randomFile = world->data() + "/40001.6D1";
        bytes = randomBytes(37 * 1024, 11);
        std::ofstream(randomFile, std::ios::binary) << bytes;
    }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        SetAnSetupObj(nullptr);
        world.reset();
    }
    void init() {
        ui.shown.clear();
        ui.answers.clear();
        saveDialogs = 0;
        openTarget = randomFile;
        saveTarget.clear();
    }
    void cleanup() { QCOMPARE(readAll(randomFile), bytes); }

    void openCommand_data() {
        QTest::addColumn<bool>("customerOpen");
        QTest::addColumn<int>("saveAnswer");
        QTest::newRow("no customer, save Yes") << false << int(mrYes);
        QTest::newRow("no customer, save No") << false << int(mrNo);
        QTest::newRow("a customer open, save Yes") << true << int(mrYes);
        QTest::newRow("a customer open, save No") << true << int(mrNo);
    }
    void openCommand() {
        QFETCH(bool, customerOpen);
        QFETCH(int, saveAnswer);
        auto setup = test::FreshSetup();
        TfTreeMain window(*setup, services());
        const std::string open = world->data() + "/10001.6D1";
        if (customerOpen) {
            window.OpenKundeFil(open);
            QVERIFY(window.WorkingKunde() != nullptr);
            // A change, so that closing asks whether to save.
            window.WorkingKunde()->IndgVrdi = window.WorkingKunde()->IndgVrdi + 1;
        }
        window.Action(QStringLiteral("ActionOpen"))->trigger();
        QVERIFY2(shown(ui, "Filen " + randomFile +
                               " er ikke en kundefil. Kunden er ikke åbnet, og filen er ikke ændret."),
                 ui.shown.empty() ? "no message" : ui.shown.back().text.c_str());
        if (customerOpen) {
            // The customer open before stays, with its own file.
            QVERIFY(window.WorkingKunde() != nullptr);
            QCOMPARE(window.Session().FileName(), open);
        } else {
            QVERIFY(window.WorkingKunde() == nullptr);
            QVERIFY(!window.Session().IsOpen());
            QVERIFY(window.Session().FileName().empty());
            // A new customer saved at once asks for a name: it never takes the refused file's.
            window.Action(QStringLiteral("ActionNew"))->trigger();
            test::GiveMasterData(*window.WorkingKunde());
            window.Action(QStringLiteral("ActionSave"))->trigger();
            QCOMPARE(saveDialogs, 1);
            // The new customer as it was made, so that closing has nothing to save.
            window.WorkingKunde()->Assign(*window.Session().Reference(), 1, 0, 0);
        }
        closeAnswering(window, saveAnswer);
        SetAnSetupObj(nullptr);
    }

    void folderInTheFilesPlace() {
        const std::string folder = world->data() + "/40009.6D1";
        std::filesystem::create_directories(folder);
        openTarget = folder;
        auto setup = test::FreshSetup();
        TfTreeMain window(*setup, services());
        window.Action(QStringLiteral("ActionOpen"))->trigger();
        QVERIFY2(
            shown(ui, "Filen " + folder +
                          " er en mappe og ikke en kundefil. Kunden er ikke åbnet, og filen er ikke ændret."),
            ui.shown.empty() ? "no message" : ui.shown.back().text.c_str());
        QVERIFY(!shown(ui, "Kundenummer findes ikke"));
        QVERIFY(window.WorkingKunde() == nullptr);
        // A customer saved under the folder's name: the message names the folder, the customer stays as it
        // was.
        ui.shown.clear();
        window.OpenKundeFil(world->data() + "/10001.6D1");
        QVERIFY(window.WorkingKunde() != nullptr);
        saveTarget = folder;
        window.Action(QStringLiteral("mmiSaveAs"))->trigger();
        QVERIFY2(shown(ui, "Kunden kan ikke gemmes i " + folder + ": der står en mappe med det navn."),
                 ui.shown.empty() ? "no message" : ui.shown.back().text.c_str());
        QVERIFY(!shown(ui, "WriteAnlaegData fejlede"));
        QCOMPARE(window.Session().FileName(), world->data() + "/10001.6D1");
        QVERIFY(std::filesystem::is_directory(folder));
        closeAnswering(window, mrNo);
        SetAnSetupObj(nullptr);
        std::filesystem::remove(folder);
    }

    void handedOver() {
        auto setup = test::FreshSetup({"/K=" + randomFile, "/W=4", "/M=0", "/X=99999"});
        QVERIFY(setup->StartetViaSkat);
        TfTreeMain window(*setup, services());
        QVERIFY(shown(ui, "Filen " + randomFile +
                              " er ikke en kundefil. Kunden er ikke åbnet, og filen er ikke ændret."));
        QVERIFY(window.WorkingKunde() == nullptr);
        QVERIFY(!window.Session().IsOpen());
        closeAnswering(window, mrYes);
        SetAnSetupObj(nullptr);
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::UnreadableKundeTest)
#include "test_unreadable_kunde.moc"
