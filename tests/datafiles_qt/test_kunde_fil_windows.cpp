// The open dialog with preview, the earlier-years dialog and the
// running-number dialogs, headless.

#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/datafiles/setup_services.h"
#include "kursvang/datafiles_qt/loebe_nr_dlg.h"
#include "kursvang/datafiles_qt/open_preview_dialog.h"
#include "kursvang/datafiles_qt/snapshots.h"
#include "kursvang/datafiles_qt/tidligere_filer_dlg.h"
#include "qt_kundeliste_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <fstream>

namespace kursvang {

using qt_support::Area;

namespace {

// A customer file with master data whose period starts on 1 January of `year`.
bool CustomerFile(const std::string& path, int civil, int year, const std::string& kommentar = {}) {
    // The year digit in `path` is not derived from `year`, so callers keep the two in step, as in
    // 12345.5D2 with 2015. A year of 0 stores 0 as the start day without a date conversion.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TPrvdStamdataObj block;
    block.SetNavn("Hans Hansen");
    block.SetNavn2("Grethe Hansen");
    SetStamdataByte(block.Record, stamdata::kCivilStatus, static_cast<std::uint8_t>(civil));
    SetStamdataU16(block.Record, stamdata::kStartDag1, year == 0 ? 0 : DMYToDayNo(1, 1, year));
    if (!SavePrvdStamdata(path, block)) {
        return false;
    }
    if (!kommentar.empty()) {
        TPrvdLbnrKommentarObj k;
        k.Kommentar.SetValue(kommentar);
        return SavePrvdLbnrKommentar(path, k);
    }
    return true;
}

// Clicks a button of the modal dialog that opens next.
void ClickInNextModal(const char* buttonText) {
    // Call this before Execute(), which blocks until its dialog closes: the zero timer fires
    // inside the dialog's own event loop. The text must match exactly, including an & if the
    // button has one, and the pointer must stay valid until then, as the literals passed here do.
    QTimer::singleShot(0, [buttonText] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        for (QPushButton* b : modal->findChildren<QPushButton*>()) {
            if (b->text() == buttonText) {
                b->click();
                return;
            }
        }
    });
}

} // namespace

// Each test makes its own files, but what InitVelkarPreview() sets is shared by the dialogs and
// outlives them, so tests that prepare a filter or show a preview set it themselves.
class KundeFilWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void openDialogNeedsInitialisation() {
        // Clears what an earlier InitVelkarPreview() may have left, so that PrepareFilter() meets
        // the uninitialised state whatever ran before.
        ResetVelkarPreview();
        TVpOpenPreviewDialog dlg;
        QVERIFY_THROWS_EXCEPTION(EVelkarPreviewNotInitialized, dlg.PrepareFilter());
        InitVelkarPreview("Dazeviruri", 2016);
        // With 2016 as the program year, index 2 gives 2016 and index 1 gives 2015, hence the
        // digits 6 and 5 in the patterns. Under the mask 0x0F the any-year pattern *.*D* is
        // offered as well; under 0x02 below it is not.
        dlg.SetAarIndex(2);
        dlg.SetFilterAar(0x0F);
        dlg.PrepareFilter();
        QCOMPARE(dlg.nameFilters(), QStringList({"Dazeviruri 2016 kundefil (*.6D*)",
                                                 "Dazeviruri kundefil (*.*D*)", "Alle filer (*)"}));
        // Files written as .6d1 must match *.6D* too, so the case flag has to be off; the next
        // test checks this on real files.
        QVERIFY(!(dlg.filter() & QDir::CaseSensitive));
        dlg.SetAarIndex(1);
        dlg.SetFilterAar(0x02);
        dlg.PrepareFilter();
        QCOMPARE(dlg.nameFilters(), QStringList({"Dazeviruri 2015 kundefil (*.5D*)", "Alle filer (*)"}));
    }

    void nameFiltersIgnoreCase() {
        Area a;
        QVERIFY(CustomerFile(a.Lokal("2016/abc.6d1"), 1, 2016));
        std::ofstream(a.Lokal("2016/notes.txt")) << "x";
        InitVelkarPreview("Dazeviruri", 2016);
        TVpOpenPreviewDialog dlg;
        dlg.SetAarIndex(2);
        dlg.SetFilterAar(0x04);
        dlg.PrepareFilter();
        dlg.SetInitialDir(QString::fromStdString(a.Lokal("2016")));
        auto* model = dlg.findChild<QFileSystemModel*>();
        QVERIFY(model != nullptr);
        const QModelIndex folder = model->index(QString::fromStdString(a.Lokal("2016")));
        // A name filter can leave a file out of the model or keep it disabled, so a missing row
        // and a disabled one both count as not shown.
        auto shown = [&](const QString& name) {
            for (int r = 0; r < model->rowCount(folder); ++r) {
                const QModelIndex i = model->index(r, 0, folder);
                if (i.data().toString() == name) {
                    return (model->flags(i) & Qt::ItemIsEnabled) != 0;
                }
            }
            return false;
        };
        // QFileSystemModel reads the folder in the background, so the row can take a while to
        // arrive. Waiting for the match first also means that the check on notes.txt looks at a
        // loaded folder.
        QTRY_VERIFY_WITH_TIMEOUT(shown("abc.6d1"), 60000);
        QVERIFY(!shown("notes.txt"));
    }

    void previewPaneShowsTheCustomer() {
        Area a;
        QVERIFY(CustomerFile(a.Lokal("2016/12345.6D3"), 1, 2016, "Kopi"));
        InitVelkarPreview("Dazeviruri", 2016);
        TVpOpenPreviewDialog dlg;
        dlg.SetInitialDir(QString::fromStdString(a.Lokal("2016")));
        dlg.Preview(QString::fromStdString(a.Lokal("2016/12345.6D3")));
        const QString text = dlg.PreviewPane()->toPlainText();
        QVERIFY(text.startsWith("Dazeviruri 2016 kundefil"));
        // The 3 comes from the extension .6D3; CustomerFile() stores no running number.
        QVERIFY(text.contains("Løbenummer:\t3"));
        QVERIFY(text.contains("Kommentar:\nKopi"));
        QVERIFY(text.contains("Person 2"));
        // This file is never written here; the pane must drop the customer shown before and not
        // keep the old text.
        dlg.Preview(QString::fromStdString(a.Lokal("KUNDELST.LST")));
        QVERIFY(dlg.PreviewPane()->toPlainText().isEmpty());
        // The plain dialog shows no preview.
        TVelkarOpenPreviewDialog plain;
        plain.Preview(QString::fromStdString(a.Lokal("2016/12345.6D3")));
        QVERIFY(plain.PreviewPane()->toPlainText().isEmpty());
    }

    void earlierYearsOkFollowsTheChecks() {
        Area a;
        QVERIFY(CustomerFile(a.Lokal("2016/12345.6D2"), 1, 2016));
        QVERIFY(CustomerFile(a.Lokal("2016/12345.5D2"), 1, 2015));
        TfTidligereFiler form;
        form.SetCheck(&TTidligereFiler::CheckFil);
        form.SetAar(2016);
        // The labels count back from the year: 2016 - 1 = 2015 and 2016 - 2 = 2014. No path has
        // been set yet, and OK is still on.
        QCOMPARE(form.lblFraSidste->text(), QString("2015"));
        QCOMPARE(form.lblFraForrige->text(), QString("2014"));
        QVERIFY(form.QwOk1->isEnabled());
        form.SetSidste(QString::fromStdString(a.Lokal("2016/12345.6D2"))); // wrong year digit
        QVERIFY(!form.QwOk1->isEnabled());
        form.SetSidste(QString::fromStdString(a.Lokal("2016/12345.5D2")));
        QVERIFY(form.QwOk1->isEnabled());
        // The 2015 file that passes as last year fails here, where 2014 is wanted. Emptying the
        // field turns OK on again, so one bad path blocks the dialog and an empty one does not.
        form.SetForrige(QString::fromStdString(a.Lokal("2016/12345.5D2")));
        QVERIFY(!form.QwOk1->isEnabled());
        form.SetForrige("");
        QVERIFY(form.QwOk1->isEnabled());
        InitVelkarPreview("Dazeviruri", 2016);
        form.PrepareBrowse(0);
        form.Dialog()->PrepareFilter();
        QCOMPARE(form.Dialog()->nameFilters().front(), QString("Dazeviruri 2014 kundefil (*.4D*)"));
        QCOMPARE(form.Dialog()->nameFilters().size(), 2);
    }

    void earlierYearsExecuteWritesOnOkOnly() {
        Area a;
        QVERIFY(CustomerFile(a.Lokal("2016/12345.6D2"), 1, 2016));
        QVERIFY(CustomerFile(a.Lokal("2016/12345.5D2"), 1, 2015));
        TTidligereFiler dialog;
        // No click is queued here: a missing customer file must make Execute() return false
        // without opening a dialog, or the test would hang.
        QVERIFY(!dialog.Execute(a.Lokal("2016/none.6D2"), 2016));
        ClickInNextModal("Annuller");
        QVERIFY(!dialog.Execute(a.Lokal("2016/12345.6D2"), 2016));
        QCOMPARE(LoadPrvdOverfoersel(a.Lokal("2016/12345.6D2")), nullptr);
        ClickInNextModal("OK");
        QVERIFY(dialog.Execute(a.Lokal("2016/12345.6D2"), 2016));
        auto block = LoadPrvdOverfoersel(a.Lokal("2016/12345.6D2"));
        QVERIFY(block != nullptr);
        // The test never enters this path: the dialog proposes it, the same name with the digit 6
        // turned into 5. There is no 12345.4D2, so the other year stays empty.
        QCOMPARE(QString::fromStdString(block->SidsteAar.GetValue()),
                 QString::fromStdString(a.Lokal("2016/12345.5D2")));
        QCOMPARE(QString::fromStdString(block->ForrigeAar.GetValue()), QString());
    }

    void runningNumberDialogs() {
        Area a;
        QVERIFY(CustomerFile(a.Lokal("2016/12345.6D1"), 1, 2016));
        LoebeNrModel model;
        model.Setup(a.Lokal("2016"), "12345.6D1");
        model.LoadAll();
        TfLbNrValg dlg(model);
        QCOMPARE(dlg.windowTitle(), QString("Løbenummer for kundenr. 12345"));
        QCOMPARE(dlg.lbLbNr->count(), 1);
        // Delete is off while number 1 stands alone, comes on with number 2 selected and goes off
        // again once 2 is deleted.
        QVERIFY(!dlg.btnDelete->isEnabled());
        TfLbNrNew nyt;
        // Read while only number 1 is in use: eight numbers are free and 2 is proposed.
        // NewNumber() below then takes that 2.
        nyt.Setup(model.FreeNumbers(), model.ProposedNumber());
        QCOMPARE(nyt.cbxLbNr->count(), 8);
        QCOMPARE(nyt.Chosen(), 2);
        QVERIFY(dlg.NewNumber(2, "Kopi"));
        QCOMPARE(dlg.lbLbNr->count(), 2);
        QCOMPARE(dlg.Selected(), 2);
        QCOMPARE(dlg.lbLbNr->currentItem()->text(), QString(" 2 Kopi"));
        QVERIFY(dlg.btnDelete->isEnabled());
        QVERIFY(dlg.EditComment("Ny tekst"));
        QCOMPARE(dlg.lbLbNr->currentItem()->text(), QString(" 2 Ny tekst"));
        QVERIFY(dlg.DeleteSelected());
        QCOMPARE(dlg.lbLbNr->count(), 1);
        QCOMPARE(dlg.Selected(), 1);
        QVERIFY(!dlg.btnDelete->isEnabled());
        QVERIFY(!std::filesystem::exists(a.Lokal("2016/12345.6D2")));
    }

    void runningNumberExecuteReturnsTheChosenName() {
        Area a;
        QVERIFY(CustomerFile(a.Lokal("2016/12345.6D1"), 1, 2016));
        QVERIFY(CustomerFile(a.Lokal("2016/12345.6D3"), 1, 2016, "Tre"));
        TLbNrDlg dlg;
        dlg.SetSti(a.Lokal("2016"));
        // The name passed in picks the row: OK without touching the list gives number 3 back and
        // not number 1.
        dlg.SetFileName("12345.6D3");
        ClickInNextModal("OK");
        QVERIFY(dlg.Execute());
        QCOMPARE(QString::fromStdString(dlg.FileName()), QString("12345.6D3"));
        ClickInNextModal("Annuller");
        QVERIFY(!dlg.Execute());
    }

    void snapshotsOfADemoFolder() {
        Area a;
        const std::string data = a.root + "/data";
        QVERIFY(CustomerFile(data + "/2016/10002.6D1", 1, 2016));
        QVERIFY(CustomerFile(data + "/2016/10002.6D2", 1, 2016, "Kopi"));
        // Unlike CustomerFile(), this also writes a list entry, so 10003 stands in KUNDELST.LST
        // while 10002 exists only as files.
        QVERIFY(Area::Customer(data + "/2016/10003.6D1", data + "/KUNDELST.LST", "10003", "Firma", 4));
        std::filesystem::create_directories(a.root + "/arkiv/2016");
        for (const QImage& image :
             {RenderKundelisteSnapshot(a.root, false), RenderKundelisteSnapshot(a.root, true),
              RenderOpenDialogSnapshot(a.root), RenderLoebeNrSnapshot(a.root)}) {
            QVERIFY(!image.isNull());
            QVERIFY(image.width() > 100 && image.height() > 100);
        }
    }
};

} // namespace kursvang

// The test class is declared in this .cpp, so its moc output has to be included after it, or the
// meta-object code would be missing at link time.
QTEST_MAIN(kursvang::KundeFilWindowsTest)
#include "test_kunde_fil_windows.moc"
