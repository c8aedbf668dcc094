// The customer list window, headless: columns per mode, sorting by every
// header, the stored sort order, the first-letter search, marks, choosing a
// customer and printing.

#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/datafiles_qt/kunde_valg_dialogs.h"
#include "kursvang/datafiles_qt/kundeliste_printer.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/settings.h"
#include "qt_kundeliste_support.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace kursvang {

using qt_support::Area;

// Takes the place of a real printer and keeps the lines of the latest print, as each call replaces
// the former ones.
class RecordingPrinter : public KundelistePrinter {
public:
    void PrintLines(const std::vector<std::string>& l) override { lines = l; }
    std::vector<std::string> lines;
};

// The windows are mostly driven without being shown: the tests click headers, trigger actions and
// read the grid back through Cell() and Column(). In Setup(), mode 1 opens the local list and mode
// 2 the archive.
class KundeValgTest : public QObject {
    Q_OBJECT

    static QString Cell(const TfKundeValg& w, int row, int column) {
        // item() gives null for an unfilled cell or a row outside the grid, such as a currentRow()
        // of -1. It then reads as empty text, so a compare fails without a crash.
        const QTableWidgetItem* item = w.sgKundeListe->item(row, column);
        return item != nullptr ? item->text() : QString();
    }
    static QString Column(const TfKundeValg& w, int column) {
        QStringList cells;
        for (int r = 0; r < w.sgKundeListe->rowCount(); ++r) {
            cells << Cell(w, r, column);
        }
        return cells.join(",");
    }
    // Four local customers: K1 bent (5 Jan), K2 Anders (2 Jan), K3 Birthe (20 Jan), K4 Carl (1 Jan).
    static void FourCustomers(const Area& a) {
        // All four get the initials AB from Customer(), which makes them ties when sorted by
        // Oprettet. A failed check returns from this helper only; the calling test goes on but is
        // marked as failed.
        const std::string list = a.Lokal("KUNDELST.LST");
        QVERIFY(Area::Customer(a.Lokal("2016/K1.6D1"), list, "K1", "bent", 5));
        QVERIFY(Area::Customer(a.Lokal("2016/K2.6D1"), list, "K2", "Anders", 2));
        QVERIFY(Area::Customer(a.Lokal("2016/K3.6D1"), list, "K3", "Birthe", 20));
        QVERIFY(Area::Customer(a.Lokal("2016/K4.6D1"), list, "K4", "Carl", 1));
    }

private slots:
    void columnsPerMode() {
        Area a;
        FourCustomers(a);
        QVERIFY(Area::Customer(a.Arkiv("2016/K9.6D1"), a.Arkiv("ARKIVLST.LST"), "K9", "Arkiveret", 3, "BBB"));
        TfKundeValg local(nullptr, a.Folders());
        local.Setup(1, 2016, "6");
        QCOMPARE(local.windowTitle(), QString("Kundeliste"));
        QCOMPARE(local.sgKundeListe->columnCount(), 7);
        QCOMPARE(local.sgKundeListe->rowCount(), 4);
        QCOMPARE(local.bnHead[1]->text(), QString("Kunde"));
        QCOMPARE(local.bnHead[6]->text(), QString("Dato"));
        // isHidden() is asked and not isVisible(), since a window that was never shown has no
        // visible widgets. The menu actions below carry their own flag, so isVisible() works for
        // them.
        QVERIFY(local.bnHead[7]->isHidden());
        // Widths 66 (date) and 10 (mark), widened alike when the font is larger than the classic one.
        QVERIFY(local.sgKundeListe->columnWidth(4) >= 66);
        // 10 / 66 is about 0.15, under a fifth, and widening both alike keeps that ratio.
        QVERIFY(local.sgKundeListe->columnWidth(0) < local.sgKundeListe->columnWidth(4) / 5);
        // Holds whether the list opens by number or by name: K1 was created on 5 January, and K2,
        // Anders, on 2 January.
        QCOMPARE(Cell(local, 0, 4), QString("%1-01-2016").arg(Cell(local, 0, 1) == "K1" ? "05" : "02"));
        QVERIFY(!local.miGotoLokal->isVisible());
        QVERIFY(local.miArkiver->isVisible());

        TfKundeValg arkiv(nullptr, a.Folders());
        arkiv.Setup(2, 2016, "6");
        QCOMPARE(arkiv.windowTitle(), QString("A R K I V Kundeliste"));
        QCOMPARE(arkiv.sgKundeListe->columnCount(), 5);
        QStringList captions;
        for (int i = 1; i < 5; ++i) {
            captions << arkiv.bnHead[static_cast<std::size_t>(i)]->text();
        }
        QCOMPARE(captions, QStringList({"Kunde", "Navn", "Optaget", "Dato"}));
        // Column 4 holds a day with a time here, 16 characters, against 10 for the day alone in
        // the local list.
        QVERIFY(arkiv.sgKundeListe->columnWidth(4) > local.sgKundeListe->columnWidth(4));
        QCOMPARE(arkiv.OKBtn->text(), QString("&Luk"));
        QVERIFY(arkiv.CancelBtn->isHidden());
        QCOMPARE(Cell(arkiv, 0, 3), QString("BBB"));
        QCOMPARE(Cell(arkiv, 0, 4), QString("31-01-2016 12:00")); // 42400.5
        QVERIFY(!arkiv.miArkiver->isVisible());
        QVERIFY(arkiv.miFrigiv->isVisible());
        QCOMPARE(arkiv.HelpContext(), 53211);
    }

    void noArchiveHidesTheArchiveItems() {
        Area a;
        KundelisteFolders f = a.Folders();
        // Clearing the root alone is enough to hide the items, although arkivAarSti keeps its
        // path.
        f.arkivRod.clear();
        TfKundeValg w(nullptr, f);
        w.Setup(1, 2016, "6");
        QVERIFY(!w.miGotoArkiv->isVisible());
        QVERIFY(!w.miArkiver->isVisible());
        QVERIFY(!w.miStreg->isVisible());
    }

    void sortingByEachHeader_data() {
        // QtTest pairs this slot with the test by the _data ending. `column` is the header's
        // index, where 0 is the mark column, and `ascending` lists the customer numbers from top
        // to bottom.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("ascending");
        QTest::newRow("Kunde") << 1 << "K1,K2,K3,K4";
        QTest::newRow("Navn") << 2 << "K2,K1,K3,K4";     // case ignored: Anders, bent, Birthe, Carl
        QTest::newRow("Oprettet") << 3 << "K4,K3,K2,K1"; // equal initials: descending numbers
        QTest::newRow("Dato") << 4 << "K4,K2,K1,K3";
    }
    void sortingByEachHeader() {
        QFETCH(int, column);
        QFETCH(QString, ascending);
        Area a;
        FourCustomers(a);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        if (w.Sort().kind == w.Kinds()[static_cast<std::size_t>(column - 1)]) {
            w.HeaderClicked(column); // the default key starts ascending: leave it first
        }
        w.HeaderClicked(column);
        QVERIFY(!w.Sort().descending);
        QCOMPARE(w.bnHead[static_cast<std::size_t>(column)]->arrowType(), Qt::DownArrow);
        QCOMPARE(Column(w, 1), ascending);
        w.HeaderClicked(column);
        QVERIFY(w.Sort().descending);
        QCOMPARE(w.bnHead[static_cast<std::size_t>(column)]->arrowType(), Qt::UpArrow);
        // Descending is the exact mirror, ties included: Oprettet goes from K4,K3,K2,K1 to
        // K1,K2,K3,K4.
        QStringList reversed = ascending.split(",");
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(Column(w, 1), reversed.join(","));
    }

    void storedSortOrderOpensTheWindowSorted() {
        Area a;
        FourCustomers(a);
        {
            // The inner block destroys the first window before the second is built, so the sort
            // order has to travel through the stored settings.
            TfKundeValg w(nullptr, a.Folders());
            w.Setup(1, 2016, "6");
            w.HeaderClicked(4); // creation day, ascending
            w.HeaderClicked(4); // descending
            w.reject();
        }
        QCOMPARE(ReadIntSetting(0, ApplicationTitle(), 1, "Kundeliste", "SortKey", "", "KundeListe", "Valgt",
                                false, 0),
                 105);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        QCOMPARE(Column(w, 1), QString("K3,K1,K2,K4")); // newest first
        QCOMPARE(w.bnHead[4]->arrowType(), Qt::UpArrow);
    }

    void firstLetterSearchMovesToTheNextMatch() {
        Area a;
        FourCustomers(a);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        w.HeaderClicked(2); // by name: Anders, bent, Birthe, Carl
        // Had the window opened sorted by name, the click above would have turned the order round.
        if (w.Sort().descending) {
            w.HeaderClicked(2);
        }
        // The keys typed into the window as it opens reach the grid.
        w.show();
        // focusWidget() can be null until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget* keys = QApplication::focusWidget();
        QCOMPARE(keys, static_cast<QWidget*>(w.sgKundeListe));
        // Rows 0 to 3 are Anders, bent, Birthe and Carl. The first B goes to bent, the second
        // moves on to Birthe, and case plays no part.
        QTest::keyClick(keys, Qt::Key_B);
        QCOMPARE(w.sgKundeListe->currentRow(), 1);
        QTest::keyClick(keys, Qt::Key_B);
        QCOMPARE(w.sgKundeListe->currentRow(), 2);
        QTest::keyClick(keys, Qt::Key_C);
        QCOMPARE(w.sgKundeListe->currentRow(), 3);
        // Sorted by a day, Carl stays chosen wherever he comes, and letters do not search.
        const QString carl = w.sgKundeListe->item(3, 2)->text();
        // Ascending days put Carl, created on 1 January, on row 0: the selection follows the
        // customer and not the row number. If letters still searched, A would lead to Anders on
        // row 1.
        w.HeaderClicked(4);
        const int row = w.sgKundeListe->currentRow();
        QCOMPARE(w.sgKundeListe->item(row, 2)->text(), carl);
        QTest::keyClick(w.sgKundeListe, Qt::Key_A);
        QCOMPARE(w.sgKundeListe->currentRow(), row);
    }

    void searchDialogFindsByNameAndNumber() {
        Area a;
        FourCustomers(a);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        TfSeek seek(&w);
        // The blanks around the text are dropped and the match may lie inside the name, so rthe
        // finds Birthe.
        seek.eSearchStr->setText(" rthe ");
        QVERIFY(seek.Search(true));
        QCOMPARE(Cell(w, w.sgKundeListe->currentRow(), 2), QString("Birthe"));
        seek.rbKundenr->setChecked(true);
        seek.eSearchStr->setText("k4");
        QVERIFY(seek.Search(true));
        QCOMPARE(Cell(w, w.sgKundeListe->currentRow(), 1), QString("K4"));
    }

    // "Opdater" reads the list again and fills the grid anew: the current
    // cell stays where it was, on the last row when the list got shorter,
    // and the columns keep their widths.
    void updateKeepsTheCurrentCellAndTheColumns() {
        Area a;
        FourCustomers(a);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        const int width = w.sgKundeListe->columnWidth(2);
        w.sgKundeListe->setCurrentCell(2, 3);
        w.miOpdater->trigger();
        QCOMPARE(w.sgKundeListe->rowCount(), 4);
        QCOMPARE(w.sgKundeListe->currentRow(), 2);
        QCOMPARE(w.sgKundeListe->currentColumn(), 3);
        QCOMPARE(w.sgKundeListe->columnWidth(2), width);
        QCOMPARE(Column(w, 1), QString("K1,K2,K3,K4"));
        w.sgKundeListe->setCurrentCell(3, 2);
        TPrvdKundeListObj io;
        // Changes the list file without telling the window, so the update has something new to
        // read.
        QVERIFY(io.DeleteEntry(a.Lokal("KUNDELST.LST"), "K4"));
        QVERIFY(io.DeleteEntry(a.Lokal("KUNDELST.LST"), "K3"));
        w.miOpdater->trigger();
        QCOMPARE(Column(w, 1), QString("K1,K2"));
        // Row 3 is gone with two rows left, so the current row becomes 2 - 1 = 1; column 2 is
        // kept.
        QCOMPARE(w.sgKundeListe->currentRow(), 1);
        QCOMPARE(w.sgKundeListe->currentColumn(), 2);
    }

    void marksToggleAndCollectInRowOrder() {
        Area a;
        FourCustomers(a);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        // The marks are set out of order, and row 3 is toggled twice, which cancels it. That
        // leaves rows 0 and 2, whose numbers are read from the grid so that the opening sort order
        // does not matter.
        w.ToggleMark(2);
        w.ToggleMark(0);
        w.ToggleMark(3);
        w.ToggleMark(3);
        QCOMPARE(Cell(w, 0, 0), QString("X"));
        QCOMPARE(w.MarkedKundeNr(),
                 (std::vector<std::string>{Cell(w, 0, 1).toStdString(), Cell(w, 2, 1).toStdString()}));
        w.miAfmarker->trigger();
        QVERIFY(w.MarkedKundeNr().empty());
    }

    void okChoosesTheCustomerFileAndGotoItemsSetTheResult() {
        Area a;
        FourCustomers(a);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        w.sgKundeListe->setCurrentCell(0, 1);
        const QString nr = Cell(w, 0, 1);
        w.OKBtn->click();
        std::string name;
        // The result is 0 for a chosen customer, 2 for a switch to the archive and -1 after
        // Cancel.
        QCOMPARE(w.GetValgtKunde(name), 0);
        QCOMPARE(QString::fromStdString(name), nr + ".6D1");
        QCOMPARE(w.result(), int(QDialog::Accepted));

        TfKundeValg v(nullptr, a.Folders());
        v.Setup(1, 2016, "6");
        v.miGotoArkiv->trigger();
        QCOMPARE(v.GetValgtKunde(name), 2);
        // `name` still held the file from the first window, so this shows that the call clears it.
        QVERIFY(name.empty());
        v.CancelBtn->click();
        QCOMPARE(v.GetValgtKunde(name), -1);
    }

    void printingWaitsForAPrinter() {
        Area a;
        FourCustomers(a);
        {
            TfKundeValg w(nullptr, a.Folders());
            w.Setup(1, 2016, "6");
            QVERIFY(!w.mPrintList->isEnabled());
        }
        RecordingPrinter printer;
        SetKundelistePrinter(&printer);
        TfKundeValg w(nullptr, a.Folders());
        w.Setup(1, 2016, "6");
        QVERIFY(w.mPrintList->isEnabled());
        w.mPrintList->trigger();
        // The registered pointer refers to a local object, so it is taken back before that goes
        // away, and ahead of the compares below, as a failing one leaves the test at once.
        SetKundelistePrinter(nullptr);
        QCOMPARE(printer.lines.size(), std::size_t(7));
        QVERIFY(QString::fromStdString(printer.lines[0])
                    .startsWith("Udskrift af kundeliste fra Kursvang 2016. "));
    }

    void columnDialogListsTheMasksColumns() {
        // The dialog has its own column names, such as "Hentet af" where the archive header says
        // "Optaget". Opening it must leave the mask unchanged.
        TfKLCust dlg(kArkivMask);
        QStringList names;
        for (int i = 0; i < dlg.lbFields->count(); ++i) {
            names << dlg.lbFields->item(i)->text();
        }
        QCOMPARE(names, QStringList({"Kundenr.", "Navn", "Hentet af", "Hentet dato"}));
        QCOMPARE(dlg.Mask(), kArkivMask);
    }

    void deleteAndRunningNumberDialogs() {
        TfDeleteDlg d;
        d.Setup("2016", "Hans", false, false);
        QCOMPARE(d.windowTitle(), QString("Sletning af: Hans"));
        QCOMPARE(d.GetChoice(), 0);
        QVERIFY(d.radAllAar->text().contains("Velkar:Skat 2016 og Velkar:Dazeviruri 2016"));
        QVERIFY(!d.radLbNr->isEnabled());

        TfLoebLstDlg l;
        // Needed for the last checks: with single selection, selecting row 0 would clear row 1.
        l.SetMultiSelect(true);
        l.DeleteMode = true;
        // The text before # is the running number and the rest is the comment; the list shows them
        // as two padded columns.
        l.AddLoebeNr("1#Ingen kommentar");
        l.AddLoebeNr("2#kopi");
        QCOMPARE(l.ListBox1->item(1)->text(), QString("      2          kopi"));
        l.ListBox1->item(1)->setSelected(true);
        QCOMPARE(l.GetSelected(), std::string("2"));
        QVERIFY(l.CheckOk());
        l.ListBox1->item(0)->setSelected(true);
        l.ListBox1->item(1)->setSelected(true);
        // The numbers are joined without a separator and in list order, so "12" means 1 and 2,
        // although row 1 was selected first.
        QCOMPARE(l.GetSelected(), std::string("12"));
        QVERIFY(l.CheckOk());
    }
};

} // namespace kursvang

// Runs the private slots in the order they are declared; a _data slot just feeds rows to its test
// and does not run as one.
QTEST_MAIN(kursvang::KundeValgTest)
#include "test_kunde_valg.moc"
