// The windows of the update check and the glue the main window calls, headless.

#include "../on_next_modal.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/services/update/update_forms.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/services/update/version_kontrol.h"
#include "loopback_http_server.h"
#include "settings_test_env.h"
#include "update_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kursvang;

namespace {

using test::OnNextModal;

// Joins the texts of every label below the window, however deeply nested, one per line. A test can
// then search for a message without knowing which label carries it.
QString LabelTexts(QWidget* window) {
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts.join('\n');
}

// Reports every load as successful without reading anything, so the controller tests exercise the
// run and its messages with no price files on disk.
class AcceptingDatabase final : public PriceDatabase {
public:
    bool LoadFrom(const std::string&) override { return true; }
    std::string LastError() const override { return {}; }
};

} // namespace

// Qt Test runs each private slot as a test function of its own. A test that writes settings
// creates its SettingsEnv first, and a test that opens a blocking dialog registers the handler
// that answers it beforehand.
class UpdateWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void scheduleDialogShowsTheSixSchedulesAndReadsTheChoiceBack() {
        TfrmUpdateVelkar dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Indstillinger for opdateringskontrol"));
        QCOMPARE(dialog.rgHyppighed->title(), QStringLiteral("Hyppighed"));
        dialog.setData(2);
        const auto radios = dialog.Buttons->buttons();
        QCOMPARE(radios.size(), 6);
        // text() keeps the ampersand that marks the shortcut letter, so the expected string must
        // carry it too.
        QCOMPARE(radios[4]->text(), QStringLiteral("Hver &måned"));
        QCOMPARE(dialog.SelectedSchedule(), 2);
        radios[5]->setChecked(true);
        QCOMPARE(dialog.SelectedSchedule(), 5);
        dialog.setData(0); // filled again, not twice
        QCOMPARE(dialog.Buttons->buttons().size(), 6);
        QCOMPARE(dialog.SelectedSchedule(), 0);
    }

    void theScheduleDialogGivesTheChoiceOrNothingWhenCancelled() {
        // The handler has to be in place before ShowScheduleDialog is called: that call returns
        // only once the dialog has ended, and the click that ends it comes from the handler.
        OnNextModal([](QWidget* w) {
            auto* dialog = qobject_cast<TfrmUpdateVelkar*>(w);
            QVERIFY(dialog != nullptr);
            dialog->Buttons->button(4)->setChecked(true);
            dialog->bnOk->click();
        });
        QCOMPARE(ShowScheduleDialog(nullptr, 1), std::optional<int>(4));
        OnNextModal([](QWidget* w) {
            auto* dialog = qobject_cast<TfrmUpdateVelkar*>(w);
            QVERIFY(dialog != nullptr);
            // Button 4 is marked here as well, so the empty result below proves that cancelling
            // discards a choice already made, not merely that nothing was chosen.
            dialog->Buttons->button(4)->setChecked(true);
            dialog->bnAnnuller->click();
        });
        QCOMPARE(ShowScheduleDialog(nullptr, 1), std::nullopt);
    }

    void cancellingTheSettingsStoresTheScheduleShown() {
        test::SettingsEnv env;
        WriteIntToRegDB(0, GetRegDBPath("VersionKontrol"), "Schedule", 3);
        // Differs from the stored 3, so the comparison below fails if the handler never ran.
        int shown = -1;
        OnNextModal([&shown](QWidget* w) {
            auto* dialog = qobject_cast<TfrmUpdateVelkar*>(w);
            shown = dialog->SelectedSchedule();
            // Moves the mark from the stored 3 to 1 before cancelling; the setting must still read
            // 3 afterwards. The fallback of -1 in that read keeps a missing value from passing as
            // 3.
            dialog->Buttons->button(1)->setChecked(true);
            dialog->bnAnnuller->click();
        });
        RunScheduleSettings(nullptr);
        QCOMPARE(shown, 3);
        QCOMPARE(ReadIntFromRegDB(0, GetRegDBPath("VersionKontrol"), "Schedule", -1), 3);
    }

    void newerVersionNoticeTexts() {
        test::SettingsEnv env;
        TVisVersionsInfo info;
        QCOMPARE(info.windowTitle(), QStringLiteral("Programopdatering"));
        // The arguments are the newer version, the program name and the running version, in that
        // order. The newer version brings its own parentheses, which is why Label2 shows them
        // nested.
        info.SetVersionText("1.21 (build 1.1)", "Kursvang 2016", "1.20");
        QCOMPARE(info.Label1->text(),
                 QStringLiteral("Denne benyttede version af Kursvang 2016 er version 1.20."));
        QCOMPARE(info.Label2->text(),
                 QStringLiteral("Der findes en nyere version (1.21 (build 1.1)) som kan hentes på Ostrim "
                                "Zendrup's hjemmeside."));
        QVERIFY(info.Label2->font().bold());
        QCOMPARE(info.Label3->text(),
                 QStringLiteral("Kontakt evt. din IT-ansvarlige for at få Kursvang 2016 opdateret."));
        // Written after the notice was built and filled once, so the changed ending of Label2
        // shows that SetVersionText looks the home page up on each call.
        WriteStrToRegDB(0, GetRegDBPath("Server"), "Hjemmeside", "https://example.invalid");
        info.SetVersionText("1.21 (build 1.1)", "Kursvang 2016", "1.20");
        QVERIFY(info.Label2->text().endsWith(QStringLiteral("hjemmeside: https://example.invalid.")));
    }

    void previewsRender() {
        test::SettingsEnv env;
        for (const auto& preview : {MakeScheduleDialogPreview(), MakeNewerVersionPreview()}) {
            const QPixmap image = preview->grab();
            QVERIFY(!image.isNull());
            QVERIFY(image.width() >= 200 && image.height() >= 100);
            // Without this environment variable nothing is written to disk. With it, each picture
            // is named after the widget's object name, so the previews need different names or one
            // overwrites the other. The result of the save does not affect the test.
            if (const char* out = std::getenv("KURSVANG_PREVIEW_DIR")) {
                image.save(QString::fromUtf8(out) + "/" + preview->objectName() + ".png");
            }
        }
    }

    void failureNoticeCutsTheCauseAtItsFirstNul() {
        TVisFejlInfo fejl;
        QCOMPARE(fejl.windowTitle(), QStringLiteral("Opdateringskontrol"));
        QCOMPARE(fejl.Aarsag->text(), QStringLiteral("Fejlårsag:"));
        // The explicit length of 22 keeps the bytes after the NUL: 17 characters, the NUL itself
        // and the 4 of "rest". Without it the string would end at the NUL before SetFejlTekst saw
        // it, and the cut would go untested.
        fejl.SetFejlTekst(std::string("Cannot open URL x\0rest", 22));
        QCOMPARE(fejl.Fejl->text(), QStringLiteral("Cannot open URL x"));
        QCOMPARE(fejl.Fejl->size(), QSize(400, 48));
    }

    void aForcedCheckOfTheLatestVersionSaysSo() {
        test::SettingsEnv env;
        test::LoopbackHttpServer server;
        // The server offers exactly the running version, so the check finds nothing newer.
        const std::string running = GetVersionText();
        server.Answer("/VersionXml.xml",
                      {.body = "<V><Program Id=\"OstrimVaerdipapir2016\" Version=\"" + running + "\"/></V>"});
        WriteStrToRegDB(0, GetRegDBPath("Server"), "VersionServer", server.BaseUrl());
        QString shown;
        OnNextModal([&shown](QWidget* w) {
            // The texts are copied out before the window closes, because RunUpdateCheck has
            // finished with the window by the time they are compared.
            shown = LabelTexts(w);
            w->close();
        });
        RunUpdateCheck(nullptr, true);
        QVERIFY2(
            shown.contains(QString::fromStdString(LatestVersionText("Kursvang 2016", GetVersionNumber()))),
            qPrintable(shown));
        QCOMPARE(server.Requests("/VersionXml.xml"), 1);
    }

    void aNewerVersionShowsTheNoticeAndAFailureTheMessage() {
        test::SettingsEnv env;
        test::LoopbackHttpServer server;
        server.Answer(
            "/VersionXml.xml",
            {.body = "<V><Program Id=\"OstrimVaerdipapir2016\" Version=\"999.0 (build 1.1)\"/></V>"});
        WriteStrToRegDB(0, GetRegDBPath("Server"), "VersionServer", server.BaseUrl());
        QString title;
        OnNextModal([&title](QWidget* w) {
            title = w->windowTitle();
            w->close();
        });
        RunUpdateCheck(nullptr, false);
        QCOMPARE(title, QStringLiteral("Programopdatering"));

        // Replaces the earlier answer for the same path, so the next check fails.
        server.Answer("/VersionXml.xml", {.status = 404});
        QString shown;
        OnNextModal([&shown](QWidget* w) {
            shown = LabelTexts(w);
            w->close();
        });
        RunUpdateCheck(nullptr, true);
        QVERIFY2(shown.contains(QStringLiteral("Det var ikke muligt at udføre en programopdateringen,")),
                 qPrintable(shown));
    }

    void thePriceUpdateReachesTheMainThreadInOrder() {
        test::SettingsEnv env;
        // Declared before the controller, which is given its address, and therefore destroyed
        // after it.
        AcceptingDatabase database;
        PriceUpdateController controller(nullptr, &database);
        QSignalSpy spy(&controller, &PriceUpdateController::Message);
        PriceUpdateSettings settings;
        settings.downloadKurser = false;
        settings.folder = (env.root / "program" / "XMLStamdata").string();
        QVERIFY(controller.Start(settings));
        // The emptiness test must come first, as last() may not be called on an empty list. A
        // first value of 4 marks the end of a run.
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && spy.last().at(0).toInt() == 4, 60000);
        QList<QPair<int, int>> posts;
        for (const auto& args : spy) {
            posts.append({args.at(0).toInt(), args.at(1).toInt()});
        }
        // Comparing whole lists catches a missing, extra or misplaced message, not just a wrong
        // value.
        const QList<QPair<int, int>> expected = {{2, 11}, {3, 95}, {2, 12}, {3, 100}, {4, 0}};
        QCOMPARE(posts, expected);
        QVERIFY(!controller.Running());
        QVERIFY(controller.Start(settings)); // a second run once the first has ended
        // Each run posts the five messages above, so two runs give 10.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 10, 60000);
    }

    void closingStopsARunningUpdate() {
        test::SettingsEnv env;
        test::LoopbackHttpServer server;
        server.Answer("/vaerdipapir/kursopdatering3/Version.xml", {.noAnswer = true});
        AcceptingDatabase database;
        auto controller = std::make_unique<PriceUpdateController>(nullptr, &database);
        QSignalSpy spy(controller.get(), &PriceUpdateController::Message);
        PriceUpdateSettings settings;
        settings.serverBase = server.BaseUrl();
        settings.folder = (env.root / "program" / "XMLStamdata").string();
        QVERIFY(controller->Start(settings));
        // Start returns before the request is made. Waiting for it ensures that the controller is
        // destroyed while the run is stalled on the server.
        QTRY_COMPARE_WITH_TIMEOUT(server.Requests("/vaerdipapir/kursopdatering3/Version.xml"), 1, 60000);
        QVERIFY(!controller->Start(settings)); // one run at a time
        QElapsedTimer timer;
        timer.start();
        // Destroys the controller in the middle of the run, so the timer measures how long its
        // destructor takes. The spy outlives it and keeps the messages recorded so far.
        controller.reset();
        QVERIFY(timer.elapsed() < 5000);
        // Lets events still queued be delivered before the messages are counted.
        QCoreApplication::processEvents();
        QVERIFY(spy.size() <= 1); // at most the status posted before the stall, never the done message
    }
};

// Creates the application object that widgets need before any test runs. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(UpdateWindowsTest)
#include "test_update_windows.moc"
