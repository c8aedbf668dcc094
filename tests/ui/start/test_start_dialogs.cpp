// The data-folder dialog and the hand-over dialogs, headless, on temporary
// folder trees and a private settings store.

#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/datafiles_qt/open_preview_dialog.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/start/data_plac.h"
#include "kursvang/ui/start/data_plac_rules.h"
#include "kursvang/ui/start/overfoer_dialogs.h"
#include "temp_tree.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

// Drives the data-folder dialog and the hand-over dialogs without a user: text goes into the
// fields, buttons are clicked in code, and the button state, the dialog result, the messages, the
// settings and the folders on disk are read back. The environment variables and the scripted user
// interface set in initTestCase have to be in place before a dialog is built. Messages are cleared
// before each test, but stored settings live on from one test to the next. A test that depends on
// a default therefore deletes its value first, and a remembered choice is checked by building a
// second dialog.
class StartDialogsTest : public QObject {
    Q_OBJECT
private:
    // Holds the settings and the home folder for the whole run; QTemporaryDir deletes the folder
    // when the test object is destroyed.
    QTemporaryDir settingsDir;
    // Registered by address in initTestCase, so it must stay alive until cleanupTestCase has taken
    // it out again.
    ScriptedUserInterface ui;

    static std::string common(const std::string& name) {
        return ReadStrFromRegDB(0, GetCommonSettingsKey("DataPlaceringer"), name, "<none>");
    }
    // Replaces the edit text as typing would. The callers look at btnOK on the next line, so the
    // dialog's check has to run within this call.
    static void typeInto(THistoryCombo* combo, const std::string& text) {
        combo->setEditText(QString::fromStdString(text));
    }

private slots:
    // The last argument 1 overwrites values inherited from the shell. Without these three settings
    // the tests could read and change the real user's configuration.
    void initTestCase() {
        ::setenv("XDG_CONFIG_HOME", (settingsDir.path() + "/config").toUtf8().constData(), 1);
        ::setenv("KURSVANG_WINDIR", (settingsDir.path() + "/windows").toUtf8().constData(), 1);
        ::setenv("HOME", settingsDir.path().toUtf8().constData(), 1);
        SetUserInterface(&ui);
        RegisterCustomerFileServices();
    }
    // QtTest calls this after the last test, while the ui member still exists, so no pointer to a
    // destroyed object stays registered.
    void cleanupTestCase() { SetUserInterface(nullptr); }
    // QtTest runs this before each test, so ui.shown.back() is a message from the running test and
    // not a leftover.
    void init() { ui.shown.clear(); }

    // ---- data folders: rules ----
    void serverNameTyping_data() {
        // The caret is the number of characters before it. In \\server\share the name takes
        // positions 2 to 7 and the next backslash is at 8, so caret 8 still touches the name and
        // caret 9 is past it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("typing");
        QTest::newRow("in the server name") << "\\\\server\\share" << 5 << true;
        QTest::newRow("just before the backslash") << "\\\\server\\share" << 8 << true;
        QTest::newRow("after the backslash") << "\\\\server\\share" << 9 << false;
        QTest::newRow("in the share") << "\\\\server\\share" << 11 << false;
        // Without a backslash after the name the answer is false, even with the caret inside the
        // name.
        QTest::newRow("nothing after the server") << "\\\\server" << 5 << false;
        QTest::newRow("caret in the backslashes") << "\\\\server\\share" << 2 << false;
        QTest::newRow("too short") << "\\\\a" << 3 << false;
        QTest::newRow("a Linux path") << "/mnt/server/share" << 5 << false;
    }
    void serverNameTyping() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, typing);
        QCOMPARE(IsTypingUncServer(text.toStdString(), caret), typing);
    }

    void yearFolderMessages() {
        test::TempTree t;
        const std::string data = t.dir("data"), arkiv = t.dir("arkiv");
        // Neither path has a year folder yet, and a missing one is no objection; a false result
        // means there is nothing to report.
        QVERIFY(!CheckYearFolders("P", data, arkiv, "2016"));
        // The three messages are provoked in turn: the current year's folder, another year under
        // the data path, then the archive. Each offending folder is removed before the next is
        // made, so that the earlier message can't come back in place of the expected one.
        t.dir("data/2016/sub");
        const auto first = CheckYearFolders("Velkar:Dazeviruri", data, "", "2016");
        QVERIFY(first);
        QCOMPARE(
            QString::fromStdString(*first),
            QString::fromStdString("Velkar:Dazeviruri 2016 kundefiler læses i mappen " + data +
                                   "/2016.\n\r\n\r"
                                   "Denne mappe må kun indeholde filer. Mappen indeholder i øjeblikket også "
                                   "undermapper.\n\rKontrollér derfor indholdet af din datasti."));
        fs::remove_all(t.path("data/2016/sub"));
        t.dir("data/2015/old");
        const auto second = CheckYearFolders("P", data, "", "2016");
        QVERIFY(second);
        QVERIFY(second->find("\n\rAndre årganges kundefiler læses i tilsvarende årstalsmappper under " +
                             data + ".\n\r\n\rDisse mapper må kun indeholde filer.") != std::string::npos);
        fs::remove_all(t.path("data/2015/old"));
        t.dir("arkiv/2014/x");
        const auto third = CheckYearFolders("P", data, arkiv, "2016");
        QVERIFY(third);
        QCOMPARE(
            QString::fromStdString(*third),
            QStringLiteral("Mapperne under arkivstien må kun indeholde filer.\n\rMindst en af mapperne "
                           "indeholder i øjeblikket også undermapper.\n\rKontrollér derfor indholdet af din "
                           "arkivsti."));
        // A non-numeric folder may hold what it likes; an empty archive is not checked.
        t.dir("data/Andet/x");
        // An archive path of blanks counts as empty. The offending arkiv/2014/x is still on disk,
        // but it lies outside the data path.
        QVERIFY(!CheckYearFolders("P", data, "  ", "2016"));
        // A closing slash does not hide the folder name, and a single letter makes the name
        // non-numeric.
        QVERIFY(EndsInNumericFolder("/data/2016/"));
        QVERIFY(!EndsInNumericFolder("/data/2016a"));
    }

    // ---- data folders: the dialog ----
    void okFollowsTheFolderChecks() {
        test::TempTree t;
        const std::string data = t.dir("kunder"), arkiv = t.dir("arkiv");
        TfDataPlac dlg;
        TGlobalRec rec;
        rec.SystemSti = "/srv/Kursvang/Fælles systemdata for alle brugere";
        dlg.Setup(rec, "20161", "P");
        QVERIFY(!dlg.btnOK->isEnabled()); // an empty data folder never passes
        QCOMPARE(dlg.edSys->text(), QStringLiteral("/srv/Kursvang/Fælles systemdata for alle brugere"));
        typeInto(dlg.coData, data);
        QVERIFY(dlg.btnOK->isEnabled());
        // The closing slash makes no difference: this is the data folder again, and the archive
        // may not be the same folder.
        typeInto(dlg.coArkiv, data + "/");
        QVERIFY(!dlg.btnOK->isEnabled());
        typeInto(dlg.coArkiv, t.root() + "/KUNDER");
        QVERIFY(!dlg.btnOK->isEnabled()); // equal in upper case
        typeInto(dlg.coArkiv, arkiv);
        QVERIFY(dlg.btnOK->isEnabled());
        // The archive is optional, so clearing the field leaves OK enabled.
        typeInto(dlg.coArkiv, "");
        QVERIFY(dlg.btnOK->isEnabled());
        // A server name being typed disables OK without probing.
        dlg.coArkiv->setEditText(QStringLiteral("\\\\srv\\share"));
        // Position 3 lies inside srv, which takes positions 2 to 4 and is followed by a backslash.
        // Moving the caret does not change the text, so the check is called by hand on the next
        // line.
        dlg.coArkiv->lineEdit()->setCursorPosition(3);
        dlg.CheckArkivPath();
        QVERIFY(!dlg.btnOK->isEnabled());
        QVERIFY(!fs::exists(t.path("kunder/2016"))); // the probe leaves nothing behind
    }

    void okRefusesNumericFoldersAndCreatesTheYearFolders() {
        test::TempTree t;
        const std::string data = t.dir("kunder"), arkiv = t.dir("arkiv");
        TfDataPlac dlg;
        dlg.Setup(TGlobalRec{}, "2016", "P");
        // The folder really exists, so the button is enabled and the click reaches the test of the
        // name; clicking a disabled button does nothing.
        typeInto(dlg.coData, t.dir("2016"));
        dlg.btnOK->click();
        // The result is still 0, so the refusal did not accept the dialog, and the same dialog can
        // be corrected and used further on.
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(ui.shown.back().text,
                 std::string("Datastien må ikke slutte med en mappe med et numerisk navn"));
        // The data path has to be valid again before the archive's message can come up.
        typeInto(dlg.coData, data);
        typeInto(dlg.coArkiv, t.dir("a/2015"));
        dlg.btnOK->click();
        QCOMPARE(ui.shown.back().text,
                 std::string("Arkivstien må ikke slutte med en mappe med et numerisk navn"));
        typeInto(dlg.coArkiv, arkiv);
        dlg.btnOK->click();
        QCOMPARE(dlg.result(), int(mrOk));
        // Accepting the dialog creates the year folder under both paths; before the click there
        // was only the empty parent folder.
        QVERIFY(fs::is_directory(data + "/2016"));
        QVERIFY(fs::is_directory(arkiv + "/2016"));

        TGlobalRec rec;
        // By the time this returns, the paths are both in the record and in the common settings.
        dlg.StorePaths(rec);
        QCOMPARE(rec.DataSti, data);
        QCOMPARE(rec.DataAarSti, data + "/2016");
        QCOMPARE(rec.ArkivAarSti, arkiv + "/2016");
        QCOMPARE(common("DataSti"), data);
        QCOMPARE(common("ArkivSti"), arkiv);

        // An empty archive: no archive folders, empty archive paths.
        TfDataPlac second;
        second.Setup(TGlobalRec{}, "2016", "P");
        // The year folder already exists from the first dialog, which does not hinder OK. The
        // closing slash must be gone from the stored path.
        typeInto(second.coData, data + "/");
        typeInto(second.coArkiv, "  ");
        second.btnOK->click();
        QCOMPARE(second.result(), int(mrOk));
        // rec still holds the archive paths of the first dialog, so the empty strings below show
        // that they are overwritten and not just left alone.
        second.StorePaths(rec);
        QCOMPARE(rec.DataSti, data);
        QCOMPARE(rec.ArkivSti, std::string());
        QCOMPARE(rec.ArkivAarSti, std::string());
        QCOMPARE(common("ArkivSti"), std::string());
    }

    void aFailedCreationKeepsTheDialogOpen() {
        test::TempTree t;
        const std::string data = t.dir("kunder");
        TfDataPlac dlg;
        dlg.Setup(TGlobalRec{}, "2016", "P");
        typeInto(dlg.coData, data);
        // A file where the year folder must go.
        t.file("kunder/2016");
        // The file was created after the last change of text, so the button is still enabled and
        // the click gets as far as creating the folder. That fails because a file already has the
        // name.
        dlg.btnOK->click();
        QCOMPARE(dlg.result(), 0);
        QVERIFY(!dlg.LastError.empty());
        QCOMPARE(ui.shown.back().text, "Mappen " + data + "/2016 kunne ikke oprettes.");
    }

    void browsingStartsInTheDocumentsFolderAndTakesTheChoice() {
        test::TempTree t;
        const std::string chosen = t.dir("valgt");
        TfDataPlac dlg;
        dlg.Setup(TGlobalRec{}, "2016", "P");
        // The folder chooser is modal: answer it as soon as it shows.
        QString start;
        // Has to be queued before Hent1BtnClick, which does not return until the chooser closes.
        // The timer fires inside the chooser's own event loop.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TDirForm*>(QApplication::activeModalWidget());
            QVERIFY(form);
            // Read before SetFolder replaces it, as this is the proposed starting folder.
            start = form->Folder();
            form->SetFolder(QString::fromStdString(chosen));
            form->OkClicked();
        });
        dlg.Hent1BtnClick();
        QVERIFY(!start.isEmpty());
        QCOMPARE(dlg.coData->currentText(), QString::fromStdString(chosen));
        QVERIFY(dlg.btnOK->isEnabled());
    }

    // ---- hand-over dialogs ----
    void skatBemRemembersItsBox() {
        // Removes a value an earlier run of the dialog may have stored, so that the box shows its
        // default.
        DeleteRegDBValue(0, GetRegDBPath("DefaultSetting"), "AfslutningsinfoVedOpstartViaSkat");
        {
            TfSkatBem dlg;
            QVERIFY(!dlg.chkVisIkke->isChecked());
            // The dialog is never shown, so isVisible would be false for all its buttons.
            // isVisibleTo tells whether the button would appear together with the dialog.
            QVERIFY(!dlg.btnCancel->isVisibleTo(&dlg));
            QCOMPARE(dlg.HelpContext, 53210);
            dlg.chkVisIkke->setChecked(true);
            dlg.btnOK->click();
            QVERIFY(dlg.VisIkke);
        }
        // The fallback is the opposite of the expected value, so a value that was never written
        // fails the test. The last check of this test does the same with true.
        QVERIFY(ReadAppBool(0, "DefaultSetting", "AfslutningsinfoVedOpstartViaSkat", false));
        TfSkatBem again;
        QVERIFY(again.chkVisIkke->isChecked());
        again.chkVisIkke->setChecked(false);
        again.btnOK->click();
        QVERIFY(!ReadAppBool(0, "DefaultSetting", "AfslutningsinfoVedOpstartViaSkat", true));
    }

    // The remarks name this program and the sibling program as the program calls them.
    void skatBemUsesTheProgramsNames() {
        // The names are handed in through the constructor and must turn up both in a label and in
        // the text of the remarks.
        const TfSkatBem dlg(nullptr, {.skat = "Ostrim:Skat", .product = "Ostrim:Dazeviruri"});
        QStringList labels;
        for (const QLabel* label : dlg.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains(
            QStringLiteral("Følgende forhold bør bemærkes i relation til overførslen af data "
                           "fra Ostrim:Dazeviruri til Ostrim:Skat og PR (regnskabsmodulet):")));
        QVERIFY(dlg.RichEdit1->toPlainText().endsWith(QStringLiteral("håndteres/indtastes i Ostrim:Skat.")));
        QVERIFY(!dlg.RichEdit1->toPlainText().contains(QStringLiteral("Brimmel")));
    }

    // The box says "do not show" while the setting says "show": a ticked box is stored as false
    // and an unticked one as true. Reading must turn the value round again, which the second
    // dialog checks.
    void principSkiftStoresItsBoxInverted() {
        DeleteRegDBValue(0, GetRegDBPath("DefaultSetting"), "VisPrincipskifteDialog");
        {
            TfPrincipSkift dlg;
            QVERIFY(!dlg.chkVisIkke->isChecked());
            // An empty first line must be kept as a line of its own, hence the line break at the
            // start of the expected text.
            dlg.TilfoejLinje("");
            dlg.TilfoejLinje("Obligationer:");
            dlg.TilfoejLinje("DK0000000001 Obligation");
            QCOMPARE(dlg.Memo1->toPlainText(), QStringLiteral("\nObligationer:\nDK0000000001 Obligation"));
            dlg.chkVisIkke->setChecked(true);
            dlg.btnOK->click();
        }
        QVERIFY(!ReadAppBool(0, "DefaultSetting", "VisPrincipskifteDialog", true));
        TfPrincipSkift again;
        QVERIFY(again.chkVisIkke->isChecked());
        again.chkVisIkke->setChecked(false);
        again.btnOK->click();
        QVERIFY(ReadAppBool(0, "DefaultSetting", "VisPrincipskifteDialog", true));
    }

    void overfoerDataProposesTheLastFileAndFollowsTheText() {
        test::TempTree t;
        // Builds the path without creating the file.
        const std::string current = t.path("2016/10001.6D1");
        const std::string earlier = t.file("2015/10001.5D1");
        {
            // Without the block: an empty field and OK disabled.
            TfOverfoerData dlg;
            dlg.CurrentFile = t.file("2016/other.6D1");
            // CurrentFile is set after construction, so the proposal can't be looked up before the
            // dialog is shown.
            dlg.show();
            QVERIFY(dlg.eFil->text().isEmpty());
            QVERIFY(!dlg.btnOK->isEnabled());
        }
        fs::create_directories(t.path("2016"));
        TPrvdOverfoerselObj block;
        // The block saved for the current file carries last year's file name, and that is where
        // the proposal comes from.
        block.SidsteAar.SetValue(earlier);
        QVERIFY(SavePrvdOverfoersel(current, block));
        TfOverfoerData dlg;
        dlg.CurrentFile = current;
        dlg.show();
        QCOMPARE(dlg.eFil->text(), QString::fromStdString(earlier));
        QVERIFY(dlg.btnOK->isEnabled());
        fs::remove(earlier);
        // Deleting the file does not touch the field, and setting the same text again sends no
        // change signal. Clearing first makes the dialog check the file anew.
        dlg.eFil->clear();
        dlg.eFil->setText(QString::fromStdString(earlier));
        QVERIFY(!dlg.btnOK->isEnabled());
        const std::string other = t.file("2015/10002.5D1");
        int aarIndex = 0;
        // Stands in for running the open dialog modally; returning true means the user accepted.
        // The locals are captured by reference, so the click must come while they still exist.
        dlg.RunOpenDialog = [&](TVelkarOpenPreviewDialog& open) {
            aarIndex = open.AarIndex();
            open.SetFileName(QString::fromStdString(other));
            return true;
        };
        dlg.btnHentTidligere->click();
        QCOMPARE(aarIndex, 1);
        QCOMPARE(dlg.eFil->text(), QString::fromStdString(other));
        QVERIFY(dlg.btnOK->isEnabled());
        dlg.btnOK->click();
        QCOMPARE(dlg.ChosenFile, other);
        QCOMPARE(dlg.result(), int(mrOk));
    }
};

} // namespace kursvang

// Creates the QApplication that widgets need and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(kursvang::StartDialogsTest)
#include "test_start_dialogs.moc"
