// The price update and the help link as the main window runs them, with the
// servers and the deadlines from the settings: whatever the price server
// does, the update ends within its deadlines, the running flag is cleared,
// "&Opdater ultimo kurser" is enabled again and the price files are as they
// were. The help link is fetched on a worker: a slow server never holds the
// window, neither while it is made nor while it closes.

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/update/price_update.h"
#include "kursvang/tools/price_files.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "loopback_http_server.h"
#include "served_price_set.h"
#include "settings_test_env.h"
#include "update_test_support.h"

#include <QElapsedTimer>
#include <QtTest>
#include <map>

namespace kursvang {

namespace {

namespace fs = std::filesystem;
using test::LoopbackAnswer;
using test::LoopbackHttpServer;
using Files = std::map<std::string, std::string>;

const std::string& kRemote = test::kPriceRemotePath;

} // namespace

class UpdateInWindowTest : public QObject {
    Q_OBJECT
private:
    ScriptedUserInterface ui;

    std::unique_ptr<TAnSetupObj> makeSetup() {
        SetProgramArguments({});
        RTParams = RTParamRec{};
        auto setup = std::make_unique<TAnSetupObj>();
        SetAnSetupObj(setup.get());
        return setup;
    }

    static MainWindowServices services() {
        MainWindowServices s;
        s.askInitials = [](QWidget*) { return int(mrOk); };
        s.runUpdateCheck = [](bool, QWidget*) {};
        return s;
    }

private slots:
    void initTestCase() { SetUserInterface(&ui); }
    void cleanupTestCase() { SetUserInterface(nullptr); }

    void priceServerFaults_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a body of 400 MB") << "oversized";
        QTest::newRow("2 bytes a second") << "trickle";
        QTest::newRow("404") << "404";
        QTest::newRow("500") << "500";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("garbage of the announced size") << "garbage";
    }
    void priceServerFaults() {
        QFETCH(QString, fault);
        test::SettingsEnv env;
        const fs::path folder = env.root / "program" / "XMLStamdata";
        tools::PriceDatabase installed = tools::MakeSyntheticPrices(8, 4, 5);
        tools::WritePriceDatabase(installed, folder.string());
        const Files before = test::PriceFolderFiles(folder);

        const test::ServedPriceSet newer(9, 8, 8, 4);
        LoopbackHttpServer server;
        newer.Serve(server);
        const std::string& data = newer.remote.at("aktiedata.txt");
        if (fault == "oversized")
            server.Answer(kRemote + "aktiedata.txt", {.body = data, .filler = 400ull << 20});
        else if (fault == "trickle")
            server.Answer(kRemote + "aktiedata.txt",
                          {.body = data, .trickle = std::chrono::milliseconds(1000)});
        else if (fault == "404")
            server.Answer(kRemote + "aktiedata.txt", {.status = 404});
        else if (fault == "500")
            server.Answer(kRemote + "aktiedata.txt", {.status = 500});
        else if (fault == "truncated")
            server.Answer(kRemote + "aktiedata.txt", {.body = data, .cutAfter = data.size() / 3});
        else
            server.Answer(kRemote + "aktiedata.txt", {.body = std::string(data.size(), '\x7f')});

        // The server and short deadlines, as a user (or an administrator) sets them.
        auto setup = makeSetup();
        const std::string key = GetRegDBPath("Server");
        WriteStrToRegDB(0, key, "KursServer", server.BaseUrl());
        WriteIntToRegDB(0, key, "DownloadMinSekunder", 2);
        WriteIntToRegDB(0, key, "KursopdateringMaxSekunder", 4);

        QElapsedTimer timer;
        timer.start();
        {
            TfTreeMain window(*setup, services());
            QAction* menuItem = window.Action(QStringLiteral("mmiOpdaterstamdatamfl"));
            QVERIFY(menuItem != nullptr);
            QVERIFY(setup->KursOpdateringKoerer);
            QVERIFY(!menuItem->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(!setup->KursOpdateringKoerer, 60000);
            QVERIFY(menuItem->isEnabled());
        }
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(test::PriceFolderFiles(ActivePriceSetFolder(folder.string())), before);
        QCOMPARE(test::PriceFolderFiles(folder), before);
        SetAnSetupObj(nullptr);
    }

    // Without a price server the program's start loads the prices on disk without a word; "Opdater ultimo
    // kurser" chosen by the user is a failed update, told in the status line as every other, with its
    // reason in Danish in the price log.
    void anUpdateAskedForWithoutAServerSaysSo() {
        test::SettingsEnv env;
        const fs::path folder = env.root / "program" / "XMLStamdata";
        tools::WritePriceDatabase(tools::MakeSyntheticPrices(8, 4, 5), folder.string());
        const Files before = test::PriceFolderFiles(folder);
        auto setup = makeSetup();
        DeleteRegDBValue(0, GetRegDBPath("Server"), "KursServer");
        const std::string log = GetRegDBPath("KursDataLog");
        {
            TfTreeMain window(*setup, services());
            QAction* menuItem = window.Action(QStringLiteral("mmiOpdaterstamdatamfl"));
            QVERIFY(menuItem != nullptr);
            QTRY_VERIFY_WITH_TIMEOUT(!setup->KursOpdateringKoerer, 60000);
            QCOMPARE(window.StatusText(), QString::fromStdString(KursStatusText(12)));
            QCOMPARE(ReadStrFromRegDB(0, log, "01", ""), std::string());
            menuItem->trigger();
            QVERIFY(setup->KursOpdateringKoerer);
            QTRY_VERIFY_WITH_TIMEOUT(!setup->KursOpdateringKoerer, 60000);
            QCOMPARE(window.StatusText(), QString::fromStdString(KursStatusText(1)));
            QVERIFY(menuItem->isEnabled());
        }
        // Each line of the price log ends with its time.
        const std::string fejl = ReadStrFromRegDB(0, log, "02", "");
        QVERIFY2(
            fejl.rfind("Fejl i TOpstartThread.Execute; Der er ikke angivet nogen kursserver, så kurserne "
                       "kunne ikke hentes",
                       0) == 0,
            fejl.c_str());
        QVERIFY(ReadStrFromRegDB(0, log, "01", "").rfind(KursStatusText(1), 0) == 0);
        QCOMPARE(test::PriceFolderFiles(folder), before);
        SetAnSetupObj(nullptr);
    }

    void helpLinkOnAWorker() {
        test::SettingsEnv env;
        LoopbackHttpServer server;
        const std::string info = "<Info><Program Id=\"OstrimVaerdipapir2016\" Version=\"" +
                                 GetVersionNumber() +
                                 "\"><Faqlink>https://hjaelp.example/faq</Faqlink></Program></Info>";
        server.Answer("/vaerdipapir/info.xml", {.body = info, .delay = std::chrono::milliseconds(3000)});
        auto setup = makeSetup();
        WriteStrToRegDB(0, GetRegDBPath("Server"), "KursServer", server.BaseUrl());
        MainWindowServices s = services();
        s.startPriceUpdate = [](QObject*) {};
        {
            QElapsedTimer made;
            made.start();
            TfTreeMain window(*setup, s);
            QVERIFY2(made.elapsed() < 2500, qPrintable(QString::number(made.elapsed())));
            QVERIFY(window.FaqLink().empty());
            QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(window.FaqLink()),
                                      QStringLiteral("https://hjaelp.example/faq"), 60000);
            QCOMPARE(window.Action(QStringLiteral("mmiHelpFAQ"))->toolTip(),
                     QStringLiteral("https://hjaelp.example/faq"));
        }
        // A window closed while the server still holds the link goes at once.
        server.Answer("/vaerdipapir/info.xml", {.body = info, .delay = std::chrono::milliseconds(30000)});
        QElapsedTimer closing;
        {
            TfTreeMain window(*setup, s);
            QTRY_COMPARE_WITH_TIMEOUT(server.Requests("/vaerdipapir/info.xml"), 2, 60000);
            closing.start();
        }
        QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
        SetAnSetupObj(nullptr);
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::UpdateInWindowTest)
#include "test_update_in_window.moc"
