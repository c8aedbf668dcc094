// The system windows headless: system information, about box, registry
// viewer, portal search and system settings.

#include "../on_next_modal.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/platform/registry.h"
#include "kursvang/services/system/about_form.h"
#include "kursvang/services/system/reg_db_form.h"
#include "kursvang/services/system/search_form.h"
#include "kursvang/services/system/sys_info_form.h"
#include "kursvang/services/system/system_setup_form.h"
#include "kursvang/services/system/system_windows.h"
#include "settings_test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace kursvang;
using namespace kursvang::services;
using platform::Registry;
using platform::RegRoot;
using platform::RegValue;

namespace {

using test::OnNextModal;

// Drives the system windows through their own widgets: filling grids, clicking buttons and reading
// back labels, stored settings and opened addresses. Forms are either built directly and
// inspected, or opened through the functions that run them as modal dialogs. For the modal ones a
// callback is registered with OnNextModal first, because the opening call doesn't return until the
// dialog is closed. Outside effects such as opening an address or asking for a folder are replaced
// by functions that record the request.
constexpr const char* kOwn = "Software\\Ostrim Zendrup\\Kursvang 2016";

} // namespace

// Qt Test runs init and cleanup around every test function, so each one starts with its own
// settings store and nothing carries over from the one before.
class SystemWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::SettingsEnv> env;

private slots:
    void init() {
        // Replacing the environment comes before setting the title, so the title applies to the
        // new store.
        env = std::make_unique<test::SettingsEnv>();
        SetApplicationTitle("Kursvang 2016");
    }
    void cleanup() { env.reset(); }

    void sysInfoFillsBothPages() {
        TfSysInfo form;
        // The program facts come from the running machine, while the two volumes are made up and
        // give fixed disk rows. The second volume has no figure for free space.
        form.Fill(
            CollectSysInfoFacts("/opt/system", 96),
            {{"/", "ext4", "/dev/sda1", true, 2048ull * 1048576}, {"/mnt/n", "nfs", "srv:/x", true, {}}});
        QCOMPARE(form.Notebook->count(), 2);
        QCOMPARE(form.Notebook->tabText(0), QStringLiteral("&Program/system"));
        QCOMPARE(form.Notebook->tabText(1), QStringLiteral("&Disk status"));
        QCOMPARE(form.ProgramGrid->rowCount(), 15);
        QCOMPARE(form.ProgramGrid->item(7, 0)->text(), QStringLiteral("System bibliotek"));
        // Column 0 holds the label and column 1 the value. This value is the folder handed to
        // CollectSysInfoFacts above.
        QCOMPARE(form.ProgramGrid->item(7, 1)->text(), QStringLiteral("/opt/system"));
        // The real size and date of the test program vary, so only the fixed part of the text is
        // checked.
        QVERIFY(form.ProgramGrid->item(0, 1)->text().contains(QStringLiteral(" bytes,  ")));
        QCOMPARE(form.DiskGrid->rowCount(), 2);
        QCOMPARE(form.DiskGrid->horizontalHeaderItem(2)->text(), QStringLiteral("Fri plads"));
        // 2048 * 1048576 bytes are shown as 2048 whole megabytes.
        QCOMPARE(form.DiskGrid->item(0, 2)->text(), QStringLiteral("2048 MB"));
        QCOMPARE(form.DiskGrid->item(1, 3)->text(), QStringLiteral("Ja"));
        QCOMPARE(form.minimumWidth(), 578);
        QCOMPARE(form.height(), 365);
    }

    void sysInfoExecuteShowsAndRestoresTheCursor() {
        bool seen = false;
        // Must be set up before ShowSysInfo, which blocks until the dialog closes. The callback
        // therefore has to end with the click on Close, or the test would hang.
        OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TfSysInfo*>(w);
            seen = form && form->ProgramGrid->rowCount() == 15 && form->DiskGrid->rowCount() >= 0;
            QTest::mouseClick(form->CloseButton, Qt::LeftButton);
        });
        ShowSysInfo(nullptr, "/opt/system");
        // Set inside the callback, so this also fails when no dialog of the right type appeared.
        QVERIFY(seen);
        // Qt keeps override cursors on a stack. A null here means that each one set during the
        // call was also restored.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void aboutBox() {
        TAboutInfo info;
        info.ProgramName = "Kursvang 2016";
        info.Version = "1.20";
        info.FirstYear = 1999;
        info.LastYear = 2016;
        // Names a picture that is never created, so the form has to manage without it.
        info.PictureFile = (env->root / "findes-ikke.png").string();
        {
            TfAbout form(info);
            QCOMPARE(form.windowTitle(), QStringLiteral("Om Kursvang 2016..."));
            QCOMPARE(form.VersionLabel->text(), QStringLiteral("Version 1.20"));
            QCOMPARE(form.CopyrightLabel->text(), QStringLiteral("Copyright © 1999-2016 Ostrim Zendrup"));
            // No OnSystemInfo handler is set, so there is nothing for the button to call. isHidden
            // is asked because the form isn't shown yet, and isVisible would be false for any
            // child.
            QVERIFY(form.SysInfoButton->isHidden());
            QCOMPARE(form.Image->pixmap().toImage(), AboutPicture(""));
            QCOMPARE(form.HelpContext, 54101);
            QStringList opened;
            // Collects the addresses, so the clicks below start neither a mail program nor a
            // browser.
            form.OpenAddress = [&](const QString& a) { opened << a; };
            form.show();
            QTest::mouseClick(form.EmailLabel, Qt::LeftButton);
            QTest::mouseClick(form.WebLabel, Qt::LeftButton);
            QCOMPARE(opened, (QStringList{QStringLiteral("mailto:support@ostrim-zendrup.dk"),
                                          QStringLiteral("http://www.ostrim-zendrup.dk")}));
        }
        int calls = 0;
        // The handler is set before the second form is built, and that form then shows the button.
        info.OnSystemInfo = [&] { ++calls; };
        TfAbout form(info);
        form.show();
        QVERIFY(form.SysInfoButton->isVisible());
        QTest::mouseClick(form.SysInfoButton, Qt::LeftButton);
        QCOMPARE(calls, 1);
    }

    void aboutPictureFromFile() {
        // The picture is written to the test's own folder, which makes this the case where the
        // file does exist.
        const QString file = QString::fromStdString((env->root / "bild.png").string());
        QImage own(40, 20, QImage::Format_RGB32);
        own.fill(Qt::red);
        QVERIFY(own.save(file));
        const QImage shown = AboutPicture(file.toStdString());
        QCOMPARE(shown.size(), QSize(40, 20));
        // The point (30, 5) lies in the upper right quarter of the 40 by 20 picture, which keeps
        // its own colour.
        QCOMPARE(shown.pixelColor(30, 5), QColor(Qt::red));
        QVERIFY(shown.pixelColor(5, 15) != QColor(Qt::red)); // the lower left quarter is filled
    }

    void registryViewerEmpty() {
        TRegDBInfo info;
        AddMainWindowRegDBKeys(info);
        TfRegDBInfo form;
        form.ShowTree(info.BuildTree());
        // With no nodes to show, the panel turns to the label in place of an empty tree. The cast
        // is there because QCOMPARE wants both sides to have the same type.
        QCOMPARE(form.TreePanel->currentWidget(), static_cast<QWidget*>(form.EmptyLabel));
        QCOMPARE(form.EmptyLabel->text(), QStringLiteral("Ingen tilgængelige informationer"));
    }

    void registryViewerShowsValuesAndStoresSplitter() {
        Registry::write(RegRoot::CurrentUser, kOwn, "KursDataLog", RegValue::ofText("ok"));
        Registry::write(RegRoot::CurrentUser, kOwn, "Bin", RegValue::ofBinary({'A', 0, 'B'}));
        TRegDBInfo info;
        AddMainWindowRegDBKeys(info);
        TfRegDBInfo form;
        form.ShowTree(info.BuildTree());
        QCOMPARE(form.TreePanel->currentWidget(), static_cast<QWidget*>(form.Tree));
        QCOMPARE(form.Tree->topLevelItemCount(), 1);
        // The first child of the only top node. The tree owns the item, so the pointer is good
        // only while the tree keeps its content.
        QTreeWidgetItem* own = form.Tree->topLevelItem(0)->child(0);
        QCOMPARE(own->text(0), QStringLiteral("Kursvang 2016"));
        // The value list follows the current item; selecting the key is what fills it.
        form.Tree->setCurrentItem(own);
        QCOMPARE(form.ValueList->topLevelItemCount(), 2);
        // Bin comes first although it was written last, so the list does not follow the order of
        // writing.
        QCOMPARE(form.ValueList->topLevelItem(0)->text(0), QStringLiteral("Bin"));
        QCOMPARE(form.ValueList->topLevelItem(0)->text(1), QStringLiteral("AB"));
        QCOMPARE(form.ValueList->topLevelItem(1)->toolTip(0), QStringLiteral("Navn: KursDataLog\nVærdi: ok"));
        form.show();
        // Nothing stored: the splitter stands at about half the form's width.
        QVERIFY(std::abs(form.Splitter->sizes().front() - form.width() / 2) <= 12);
        form.Splitter->setSizes({150, 300});
        // Read back because a splitter shares out the space it really has, and the sizes may
        // differ from the 150 and 300 asked for.
        const int stored = form.Splitter->sizes().front();
        QTest::mouseClick(form.CloseButton, Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Closing the form stores the position. The default of -1 can't equal a real size, so a
        // missing value would fail.
        QCOMPARE(ReadIntFromRegDB(0, std::string(kOwn) + "\\RegDBInfo", "SplitterPosition", -1), stored);
    }

    void portalSearchDialogAndAddress() {
        // No portal server is stored yet. The search is then unavailable, and running it returns
        // false without a dialog, which is why no callback is registered here.
        QVERIFY(!PortalSearchAvailable());
        QVERIFY(!RunPortalSearch(nullptr, false, [](const std::string&) { QFAIL("opened"); }));
        WriteStrToRegDB(0, std::string(kOwn) + "\\Server", "PortalServer", "portal.test");
        // The setting is looked up at each call, so storing a server takes effect at once.
        QVERIFY(PortalSearchAvailable());
        OnNextModal([](QWidget* w) {
            auto* form = qobject_cast<TfSearchOstrim*>(w);
            QCOMPARE(form->windowTitle(), QStringLiteral("Søg faglig information ..."));
            QCOMPARE(form->Soegeord->text(), QStringLiteral("Indtast søgeord"));
            // Entering the field clears its prompt text. The focus change has to be processed
            // before the field is read.
            form->Soegeord->setFocus();
            QApplication::processEvents();
            QCOMPARE(form->Soegeord->text(), QString());
            // The outer spaces are trimmed and the rest is percent-encoded: & becomes %26, =
            // becomes %3D, the inner space %20, # becomes %23, and æ the two UTF-8 bytes %C3%A6.
            form->Soegeord->setText(QStringLiteral("  a&b=c #æ "));
            // The list counts from 0 and the address from 1, so index 4 is sent as perspective05.
            form->Perspective->setCurrentIndex(4);
            // The box excludes external sources while the address says whether to include them, so
            // a tick is sent as False.
            form->EkskluderEksterne->setChecked(true);
            QTest::mouseClick(form->OkButton, Qt::LeftButton);
        });
        std::vector<std::string> opened;
        QVERIFY(RunPortalSearch(nullptr, true, [&](const std::string& a) { opened.push_back(a); }));
        QCOMPARE(opened.size(), std::size_t(1));
        // Tests the start of the address only, since the version number at the end is left open.
        QVERIFY(
            opened[0].rfind("http://portal.test/Soegeresultat.aspx?searchaction=search"
                            "&searchvalue=a%26b%3Dc%20%23%C3%A6&searchfilter=perspective05&extSource=False"
                            "&programId=4&aargang=2016&ver=",
                            0) == 0);
        OnNextModal([](QWidget* w) {
            QTest::mouseClick(qobject_cast<TfSearchOstrim*>(w)->CancelButton, Qt::LeftButton);
        });
        QVERIFY(!RunPortalSearch(nullptr, false, [&](const std::string& a) { opened.push_back(a); }));
        // Still the one address from before: Cancel returns false and opens nothing.
        QCOMPARE(opened.size(), std::size_t(1));
    }

    void systemSetupSwitchesToOrdinaryDialogs() {
        // Stored before Load. With the last-used folder off and no other folder option set, the
        // switch below has to select the standard folder; with it on, rbStandard would stay
        // unselected.
        WriteBoolToRegDB(0, std::string(kOwn) + "\\DefaultSetting", "UseSidstAnvendteFilplac", false);
        SystemSetupModel model;
        model.Load();
        TfSystemSetup form(model);
        form.show();
        QCOMPARE(form.HelpContext, 51300);
        QVERIFY(form.rbKundeliste->isChecked());
        QVERIFY(form.pnDataSti->isHidden());
        QVERIFY(form.cbTastNummer->isVisible());
        // The widths are checked as lower bounds, here and after the switch, so the form may be
        // wider than the model's 480 and 620.
        QVERIFY(form.width() >= 480);
        const int narrow = form.width();
        // On the indicator: a radio button answers clicks on its indicator and text only.
        QTest::mouseClick(form.rbFilDialoger, Qt::LeftButton, {},
                          QPoint(6, form.rbFilDialoger->height() / 2));
        QVERIFY(form.width() >= 620);
        QVERIFY(form.width() > narrow);
        QVERIFY(form.pnDataSti->isVisible());
        QVERIFY(form.cbTastNummer->isHidden());
        QVERIFY(form.rbStandard->isChecked());
        QVERIFY(form.cbDataSti->isEnabled());
        QVERIFY(form.bnGennemse->isEnabled());
        form.rbSidstAnvendte->setChecked(true);
        // The folder field belongs to the standard folder option and is closed as soon as another
        // option is chosen.
        QVERIFY(!form.cbDataSti->isEnabled());
        QCOMPARE(form.acDiskFree->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F10));
    }

    void systemSetupLockedChoice() {
        // Written before Load, as the lock is read from there into the model and the form takes it
        // from the model.
        test::SettingsEnv::write(env->root / "program/Indstillinger/Velkar.INI",
                                 "[Kundeliste]\r\nVaelgBrugKundeliste=0\r\nBrugKundeliste=0\r\n");
        SystemSetupModel model;
        model.Load();
        TfSystemSetup form(model);
        QVERIFY(!form.rbKundeliste->isEnabled());
        QVERIFY(!form.rbFilDialoger->isEnabled());
        // Neither button can be used, but the pair still shows the choice made in the INI file.
        QVERIFY(form.rbFilDialoger->isChecked());
    }

    void systemSetupCancelStoresNothingOkStores() {
        const auto store = Registry::rootFile(RegRoot::CurrentUser);
        OnNextModal([](QWidget* w) {
            auto* form = qobject_cast<TfSystemSetup*>(w);
            // Changes a setting first, so that Cancel has something to throw away.
            form->cbHuskTabel->setChecked(false);
            QTest::mouseClick(form->bnFortryd, Qt::LeftButton);
        });
        QVERIFY(!ShowSystemSetup(nullptr, {}));
        // The store's file may not exist at all after Cancel, and that counts as nothing stored.
        // The key is looked up only when there is a file.
        QVERIFY(!std::filesystem::exists(store) ||
                !Registry::keyExists(RegRoot::CurrentUser, std::string(kOwn) + "\\DefaultSetting"));
        int dialogs = 0;
        OnNextModal([](QWidget* w) {
            auto* form = qobject_cast<TfSystemSetup*>(w);
            form->cbHuskTabel->setChecked(false);
            QTest::mouseClick(form->bnOK, Qt::LeftButton);
        });
        const std::string data = (env->root / "data").string();
        // The first function gives the data folder and the second counts the calls for the folder
        // dialog. There is no year folder below data, so OK asks for that dialog once.
        QVERIFY(ShowSystemSetup(nullptr, {[data] { return data; }, [&](QWidget*) { ++dialogs; }}));
        QCOMPARE(dialogs, 1);
        // The default is true, so only a false that was really stored passes.
        QVERIFY(!ReadBoolFromRegDB(0, std::string(kOwn) + "\\DefaultSetting", "HuskTabel", true));
    }

    void systemSetupBrowseFillsTheField() {
        SystemSetupModel model;
        model.Load();
        model.ChooseKundeliste(false);
        TfSystemSetup form(model);
        std::string asked;
        // Stands in for the folder dialog. The string carries the start folder in and the chosen
        // folder out, and true means that the user accepted.
        form.AskFolder = [&](std::string& folder) {
            asked = folder;
            folder = "/srv/kunder";
            return true;
        };
        form.rbFilDialoger->setChecked(true);
        // The standard folder must be chosen before the click, because a disabled button takes no
        // mouse clicks.
        form.rbStandard->setChecked(true);
        QTest::mouseClick(form.bnGennemse, Qt::LeftButton);
        QCOMPARE(form.cbDataSti->currentText(), QStringLiteral("/srv/kunder"));
        // The dialog was offered a folder to start in.
        QVERIFY(!asked.empty());
    }
};

QTEST_MAIN(SystemWindowsTest)
#include "test_system_windows.moc"
