/*
 * Drives the dialogs and the startup path check without a user. Answers come from a
 * ScriptedUserInterface queue or from a callback that stands in for running the path dialog. The
 * tests then read back widgets, settings and INI values to see what each answer led to. Settings
 * and files live in one environment shared by the whole run, so what one test writes is still
 * there for the next.
 */
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/startup_check.h"
#include "qt_test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace kursvang;

namespace {
// An in-house dialog whose answers the test sets.
class Dlg : public TfQwDlg {
public:
    // The test sets these two, and the dialog reads them through IsModified and CanSave when it is
    // asked to close.
    bool modified = false, canSave = true;
    int loads = 0, saves = 0;
    void LoadData() override { ++loads; }
    void SaveData() override { ++saves; }
    bool IsModified() override { return modified; }
    bool CanSave() override { return canSave; }
};
} // namespace

class FormsTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

    std::string common(const char* name) {
        return ReadStrFromRegDB(0, GetCommonSettingsKey("DataPlaceringer"), name, "<none>");
    }

private slots:
    // Qt Test runs this once before the other slots; the popup test needs the title as its window
    // title.
    void initTestCase() { SetApplicationTitle("Kursvang 2016"); }

    void qwDialogAsksAndSavesOnlyWhenItMay() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        Dlg dlg;
        QCOMPARE(dlg.bnxCancel->text(), QString("Annuller"));
        dlg.show();
        // Showing the dialog a second time must not load again, so loads stays at 1.
        dlg.show();
        QCOMPARE(dlg.loads, 1);
        dlg.modified = true;
        dlg.canSave = false;
        dlg.bnxOK->click();
        QVERIFY(dlg.isVisible()); // CanSave false keeps it open ...
        QVERIFY(!dlg.Accepted);   // ... and OK is forgotten
        dlg.canSave = true;
        // The answer is queued before the click, because the question is asked and answered inside
        // click(). Cancelling the question leaves the dialog open.
        ui.Answer(mrCancel);
        dlg.bnxCancel->click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("Gem ændringer?"));
        ui.Answer(mrYes);
        // Closing the window asks the same question as the Cancel button. Yes saves once and ends
        // with mrOk, as if OK had been pressed.
        dlg.close();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.saves, 1);
        QCOMPARE(dlg.result(), int(mrOk));
        Dlg discard;
        discard.show();
        discard.modified = true;
        ui.Answer(mrNo);
        // No closes the dialog without a call to SaveData.
        discard.bnxCancel->click();
        QVERIFY(!discard.isVisible());
        QCOMPARE(discard.saves, 0);
    }

    void popupWidensForLongTexts() {
        TfPopup popup;
        QCOMPARE(popup.windowTitle(), QString("Kursvang 2016"));
        popup.ShowText("Kort");
        // "Kort" is shorter than the title, so here the caption sets the least width.
        QVERIFY(popup.width() >= TextWidthInCaptionFont(popup.windowTitle()) + 8);
        QVERIFY(QApplication::overrideCursor());
        const QString text(QString(200, QChar('W')));
        popup.ShowText(text);
        const int textWidth = QFontMetrics(popup.Label1->font()).horizontalAdvance(text);
        QVERIFY(textWidth <= popup.width() - 60);
        // With the line above, this holds the popup to 60 to 69 pixels wider than its text: a text
        // of 2000 gives a popup of 2060 to 2069.
        QVERIFY(textWidth > popup.width() - 70);
        QCOMPARE(popup.Bevel1->width(), popup.width() - 16);
        popup.HideText();
        QVERIFY(!popup.isVisible());
        // Qt stacks override cursors. ShowText ran twice and HideText once, so a cursor pushed by
        // each call would leave one behind here.
        QVERIFY(!QApplication::overrideCursor());
    }

    void pathsDifferTable() {
        QDir().mkpath(QString::fromStdString(env.path("data/kunder")));
        QVERIFY(!PathsDiffer("", ""));
        QVERIFY(PathsDiffer("", "/x"));
        // A trailing slash or a detour through ".." still names the same folder, while a
        // difference in case, as in the last check, makes another path.
        QVERIFY(!PathsDiffer(env.path("data/kunder"), env.path("data/kunder/")));
        QVERIFY(!PathsDiffer(env.path("data/kunder"), env.path("data/../data/kunder")));
        QVERIFY(PathsDiffer("D:\\DATA", "C:\\DATA"));
        QVERIFY(!PathsDiffer("D:\\DATA\\", "D:\\DATA"));
        QVERIFY(PathsDiffer("/a/DATA", "/a/data"));
    }

    void checkDataPathsAppliesTheChosenAction() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        TGlobalRec rec;
        rec.DataSti = env.path("ny");
        rec.ArkivSti = "";
        QDir().mkpath(QString::fromStdString(rec.DataSti));
        int shown = 0;
        CheckDataPaths(rec, [&](TfRetStihenvisninger&) { return ++shown; }); // no QwDATA.INI: nothing
        QCOMPARE(shown, 0);
        const std::string qw = env.path("windows/QwDATA.INI");
        // From here the INI file names another folder than rec.DataSti, which is what brings the
        // dialog up.
        IniWriteString(qw, "QwPath", "QwSti", env.path("gammel"));

        // Cancel changes nothing.
        bool archiveShown = true, warningShown = true;
        CheckDataPaths(rec, [&](TfRetStihenvisninger& form) {
            ++shown;
            // A Qt child widget is visible only once its window is shown, so the form is shown
            // before the two are read. Both flags start as true, so a callback that never ran
            // would fail the test.
            form.show();
            archiveShown = form.ArchiveGroupVisible();
            warningShown = form.WarningVisible();
            return int(QDialog::Rejected);
        });
        QCOMPARE(shown, 1);
        QVERIFY(!archiveShown && !warningShown);
        QCOMPARE(common("DataSti"), std::string("<none>"));
        QVERIFY(!RegDBValueExists(0, GetCommonSettingsKey("DataPlaceringer"), "CheckStier"));

        // "Brug de gamle stihenvisninger": the current data path takes the old one.
        bool currentEditable = true;
        // The cancelled round left rec at "ny", so the paths still differ and the check asks
        // again.
        CheckDataPaths(rec, [&](TfRetStihenvisninger& form) {
            form.ChooseAction(TfRetStihenvisninger::BrugGamle);
            currentEditable = form.CurData->isEnabled();
            return int(QDialog::Accepted);
        });
        QVERIFY(!currentEditable);
        QCOMPARE(rec.DataSti, env.path("gammel"));
        QCOMPARE(common("DataSti"), env.path("gammel"));

        // "Brug de aktuelle stihenvisninger" writes the current path into QwDATA.INI,
        // and unchecking the box ends the check.
        rec.DataSti = env.path("ny");
        // The round before moved rec to "gammel"; setting it back to "ny" makes the paths differ
        // once more.
        CheckDataPaths(rec, [&](TfRetStihenvisninger& form) {
            form.ChooseAction(TfRetStihenvisninger::BrugAktuelle);
            form.CheckAgain->setChecked(false);
            return int(QDialog::Accepted);
        });
        QCOMPARE(IniReadString(qw, "QwPath", "QwSti", ""), env.path("ny"));
        QVERIFY(!IniValueExists(qw, "QwPath", "QwReadOnly"));
        QVERIFY(!ReadBoolSetting(0, "", 0, "DataPlaceringer", "CheckStier", "", "", "", false, true));
        // Puts the old path back so that the paths differ. That shown stays at 1 is then due to
        // the unchecked box and not to equal paths.
        IniWriteString(qw, "QwPath", "QwSti", env.path("gammel"));
        CheckDataPaths(rec, [&](TfRetStihenvisninger&) { return ++shown; });
        QCOMPARE(shown, 1);
    }

    void editingPathsEnablesAndValidates() {
        TfRetStihenvisninger form;
        // The third path becomes the current data path, which the last check of this test reads
        // back.
        form.SetPaths("", "", env.path("ny"), env.path("gammel"));
        form.ChooseAction(TfRetStihenvisninger::RetStier);
        QVERIFY(form.CurData->isEnabled() && form.OldData->isEnabled() && form.BrowseButtons[1]->isEnabled());
        form.CurData->setEditText(QString::fromStdString(env.path("ny/under")));
        form.ValidatePair(false, false);
        QVERIFY(form.OkButton->isEnabled());
        // Differs from the data path only by its trailing slash, so it must count as the same
        // folder and disable OK.
        form.CurArchive->setEditText(QString::fromStdString(env.path("ny/under/")));
        form.ValidatePair(false, true);
        QVERIFY(!form.OkButton->isEnabled()); // data and archive may not be one folder
        // Going back to this action drops the edit: the field shows "ny" again, not "ny/under".
        form.ChooseAction(TfRetStihenvisninger::ForetagIntet);
        QVERIFY(!form.CurData->isEnabled());
        QCOMPARE(form.CurData->currentText().toStdString(), env.path("ny"));
    }
};

// Creates the QApplication that the widgets need, then runs the private slots in the order they
// are declared.
QTEST_MAIN(FormsTest)
#include "test_forms.moc"
