// Customer files named in any case, as the programs and users that made them
// named them: every road to a customer's file (its number typed, a hand-over by
// the sibling program, the take-over and the transfer from an earlier year)
// finds it whatever the case of its name, and every road that makes a new
// customer file names it by one rule (the number in upper case), so that no
// road makes a second file of the same customer.

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/kunde_nr_dialogs.h"
#include "kursvang/ui/main/overfoer_tidligere.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QLineEdit>
#include <QtTest>
#include <filesystem>
#include <set>

namespace kursvang {

namespace fs = std::filesystem;

class KundeFilNavneTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;

    std::string data() const { return world->data(); }
    std::string earlier() const { return world->root + "/demo/data/2015"; }
    // The customer files of a folder: the names whose extension is a year digit, "D" and a running number.
    static std::set<std::string> kundeFiler(const std::string& folder) {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string ext = e.path().extension().string();
            if (ext.size() == 4 && (ext[2] == 'D' || ext[2] == 'd'))
                names.insert(e.path().filename().string());
        }
        return names;
    }
    // A customer's file under `name` in `folder`: a copy of the demo's single person.
    void put(const std::string& folder, const std::string& name) {
        fs::create_directories(folder);
        fs::copy_file(data() + "/10001.6D1", folder + "/" + name, fs::copy_options::overwrite_existing);
    }
    bool shown(const std::string& start) const {
        for (const auto& m : ui.shown)
            if (m.text.rfind(start, 0) == 0)
                return true;
        return false;
    }
    // The main window whose number dialog answers as the dialog does for `typed`.
    static MainWindowServices typing(const std::string& typed) {
        MainWindowServices s = test::QuietServices();
        s.askKundeNr = [typed](const std::string& yearDigit) {
            return TastNrFileName(typed, yearDigit.at(0));
        };
        return s;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetBrugerInitialer("TST");
    }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        world.reset();
    }
    void init() {
        ui.shown.clear();
        ui.answers.clear();
    }
    void cleanup() {
        for (const std::string& folder : {data(), earlier()})
            for (const std::string& name : kundeFiler(folder))
                if (name.rfind("10", 0) != 0)
                    fs::remove(folder + "/" + name);
        fs::remove_all(earlier());
        SetAnSetupObj(nullptr);
    }

    // A file saved as "ab2c.6D1" opens by its number typed as "ab2c" (which the number dialog gives in upper
    // case), and is the file the window works on: no question whether to create the customer, no second file.
    void aTypedNumberFindsItsFileWhateverTheCase_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("typed");
        QTest::newRow("lower-case file") << "ab2c.6D1"
                                         << "ab2c";
        QTest::newRow("mixed case, typed in upper case") << "Ab2c.6d1"
                                                         << "AB2C";
        QTest::newRow("Danish letters") << "øster7.6D1"
                                        << "Øster7";
    }
    void aTypedNumberFindsItsFileWhateverTheCase() {
        QFETCH(QString, file);
        QFETCH(QString, typed);
        put(data(), file.toStdString());
        const auto before = kundeFiler(data());
        auto setup = test::FreshSetup();
        TfTreeMain w(*setup, typing(typed.toStdString()));
        w.OpenKundeFil({});
        QVERIFY2(w.WorkingKunde(), ui.shown.empty() ? "" : ui.shown.back().text.c_str());
        QVERIFY(ui.shown.empty());
        QCOMPARE(QString::fromStdString(w.Session().FileName()), QString::fromStdString(data() + "/") + file);
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Kursvang 2016    Fil: ") + file));
        QVERIFY(fs::exists(data() + "/" + fs::path(file.toStdString()).stem().string() + ".LCK"));
        w.CloseKunde();
        QCOMPARE(kundeFiler(data()), before);
    }

    // The sibling program hands over the file in a case other than its name's.
    void aHandedOverFileIsFoundWhateverTheCase() {
        put(data(), "ab2c.6D1");
        auto setup = test::FreshSetup({"/K=" + data() + "/AB2C.6D1", "/W=4", "/M=0", "/X=99999"});
        QVERIFY(setup->StartetViaSkat);
        TfTreeMain w(*setup, test::QuietServices());
        QVERIFY(w.WorkingKunde());
        QCOMPARE(w.Session().FileName(), data() + "/ab2c.6D1");
        QCOMPARE(kundeFiler(data()),
                 (std::set<std::string>{"10001.6D1", "10002.6D1", "10003.6D1", "ab2c.6D1"}));
        w.CloseKunde();
    }

    // A number without a file this year takes over last year's file of that number, named in any case; the
    // new file is named by the rule.
    void lastYearsFileIsTakenOverWhateverTheCase() {
        put(earlier(), "ab2c.5D1");
        auto setup = test::FreshSetup();
        TfTreeMain w(*setup, typing("ab2c"));
        w.OpenKundeFil({});
        QVERIFY2(w.WorkingKunde(), ui.shown.empty() ? "" : ui.shown.back().text.c_str());
        QVERIFY(!shown("Kundenummer findes ikke"));
        QCOMPARE(w.Session().FileName(), data() + "/AB2C.6D1");
        QVERIFY(kundeFiler(data()).contains("AB2C.6D1"));
        w.CloseKunde();
    }

    // "Overfør data fra tidligere år" finds last year's file of the open customer whatever the case of its
    // name.
    void theTransferFindsLastYearsFileWhateverTheCase() {
        put(data(), "ab2c.6D1");
        put(earlier(), "AB2C.5d1");
        auto setup = test::FreshSetup();
        TfTreeMain w(*setup, test::QuietServices());
        w.OpenKundeFil(data() + "/ab2c.6D1");
        QVERIFY(w.WorkingKunde());
        ui.Answer(mrYes);
        QVERIFY(OverfoerFraTidligereAar(w, *setup, {}));
        QCOMPARE(ui.shown.back().text,
                 std::string("Anlægsdata fra tidligere år er overført (fra kunden: AB2C.5d1)"));
        QCOMPARE(w.Session().FileName(), data() + "/ab2c.6D1");
        w.CloseKunde();
    }

    // Every road that makes a customer file names it by the rule, and one that would make a second file of a
    // number that has one in another case does not.
    void newCustomerFilesFollowOneRule_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("made");
        QTest::newRow("saved under a typed number") << "gem"
                                                    << ""
                                                    << "AB2C.6D1";
        QTest::newRow("created from the number dialog") << "opret"
                                                        << ""
                                                        << "AB2C.6D1";
        QTest::newRow("saved as a number that has a file in another case") << "gem som"
                                                                           << "ab2c.6D1"
                                                                           << "";
    }
    void newCustomerFilesFollowOneRule() {
        QFETCH(QString, road);
        QFETCH(QString, existing);
        QFETCH(QString, made);
        if (!existing.isEmpty())
            put(data(), existing.toStdString());
        const auto before = kundeFiler(data());
        auto setup = test::FreshSetup();
        MainWindowServices s = typing("ab2c");
        // The new-number dialog as the user fills it in; for a save as, as it would be answered had its own
        // check let a number through.
        s.askNytKundeNr = [road](const std::string& yearDigit, const std::string& folder) {
            TfNytKundeNr dialog(nullptr, yearDigit, folder);
            dialog.NytKundeNr->setText(QStringLiteral("ab2c"));
            return road == "gem som" || dialog.Validate() ? dialog.GetFileName() : std::string();
        };
        TfTreeMain w(*setup, s);
        if (road == "gem") {
            w.NewKunde({});
            test::GiveMasterData(*w.WorkingKunde());
            QVERIFY(w.SaveKundeFil(true, false));
        } else if (road == "opret") {
            ui.Answer(mrYes);
            w.OpenKundeFil({});
            QVERIFY(shown("Kundenummer findes ikke. Ønsker du at oprette kunden?"));
        } else {
            w.OpenKundeFil(data() + "/10001.6D1");
            QVERIFY(!w.SaveKundeFil(true, true));
            QCOMPARE(ui.shown.back().text,
                     "Kataloget " + data() +
                         " indeholder allerede filen ab2c.6D1. Indtast et andet kundenummer "
                         "for at gemme.");
        }
        auto after = before;
        if (!made.isEmpty()) {
            after.insert(made.toStdString());
            QCOMPARE(w.Session().FileName(), data() + "/" + made.toStdString());
        }
        QCOMPARE(kundeFiler(data()), after);
        w.CloseKunde();
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::KundeFilNavneTest)
#include "test_kunde_fil_navne.moc"
