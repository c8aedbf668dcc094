// What the main window and the windows its commands open show, in the
// program's own wiring and by real clicks: the report choice offers a
// second person only where there is one, and the person chosen there is the
// one the main window shows afterwards; an empty share or bond table shows
// no chosen line; the subgroups' heading is no chosen line either and heads
// the rows' numbers as such; the yearly information's heading runs on after
// its last caption; the paper
// counts in the tree follow the system settings; a check for a newer version
// with no server says so; and the customer list keeps the chosen customer
// when it is sorted.

#include "../../services/on_next_modal.h"
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/services/system/system_setup_form.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/ui/dialogs/vaerdiansaettelse_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/report_choice/print_valg.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_model.h"
#include "main_test_support.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>

namespace kursvang {

namespace {

void clickNode(TfTreeMain& w, QTreeWidgetItem* node) {
    QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {}, w.TreeView->visualItemRect(node).center());
    QApplication::processEvents();
}

// The share of a widget's pixels in the rectangle that show the selection's colour.
double highlighted(QWidget& w, const QRect& rect) {
    const QImage picture = w.grab().toImage();
    const QColor active = w.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = w.palette().color(QPalette::Inactive, QPalette::Highlight);
    const QRect r = rect.intersected(picture.rect());
    int hits = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            hits += c == active || c == inactive;
        }
    return r.isEmpty() ? 0 : double(hits) / (r.width() * r.height());
}

// The rectangle of a table's line in its viewport.
QRect lineRect(TOvcTableEx& table, int row) {
    QRect r;
    for (int col = 0; col < table.model()->columnCount(); ++col)
        r = r.united(table.visualRect(table.model()->index(TTableModel::ModelRow(row), col)));
    return r;
}

} // namespace

class MainWindowDetailsTest : public QObject, public test::MainWindowCases {
    Q_OBJECT
private slots:
    void initTestCase() { StartCases(); }
    void cleanupTestCase() { EndCases(); }
    void init() { StartCase(); }
    void cleanup() { EndCase(); }

    // "Udskriften skal gælde for 'Person 2'" is offered where the customer has
    // a second person; for a single person it cannot be chosen.
    void theReportChoiceOffersPerson2OnlyForTwoPersons_data() {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a single person") << "10001" << false;
        QTest::newRow("a married couple") << "10002" << true;
    }
    void theReportChoiceOffersPerson2OnlyForTwoPersons() {
        QFETCH(QString, kunde);
        QFETCH(bool, offered);
        TfTreeMain& w = open(kunde.toStdString());
        bool enabled = !offered, chosen = !offered;
        test::OnNextModal([&](QWidget* modal) {
            auto* print = qobject_cast<TfPrint*>(modal);
            QVERIFY(print);
            enabled = print->rbPerson2->isEnabled();
            // On its round button: the widget is wider than its text.
            QTest::mouseClick(print->rbPerson2, Qt::LeftButton, {},
                              QPoint(6, print->rbPerson2->height() / 2));
            chosen = print->rbPerson2->isChecked();
            print->reject();
        });
        w.Action(QStringLiteral("ActionPrint"))->trigger();
        QCOMPARE(enabled, offered);
        QCOMPARE(chosen, offered);
    }

    // Person 2 chosen in the report choice makes person 2 the customer's selected person, also when the
    // window is cancelled: the main window then shows person 2 on the person commands (menu item checked,
    // tool button pressed, the other released), counts person 2's shares in the tree, and lists person 2's
    // share (Inger Lund's Mols) in the share panel, as its person switch does.
    void thePersonChosenInTheReportChoiceIsThePersonTheWindowShows() {
        TfTreeMain& w = open("10002");
        clickNode(w, w.Tree().NodeAktieKS());
        const auto pressed = [&w](const char* action) {
            for (QToolButton* b : w.findChildren<QToolButton*>())
                if (b->defaultAction() == w.Action(QString::fromLatin1(action)))
                    return b->isChecked();
            return false;
        };
        QVERIFY(pressed("ActionPerson1") && !pressed("ActionPerson2"));
        test::OnNextModal([&](QWidget* modal) {
            auto* print = qobject_cast<TfPrint*>(modal);
            QVERIFY(print);
            QTest::mouseClick(print->rbPerson2, Qt::LeftButton, {},
                              QPoint(6, print->rbPerson2->height() / 2));
            print->reject();
        });
        w.Action(QStringLiteral("ActionPrint"))->trigger();
        QCOMPARE(int(w.WorkingKunde()->PersonValgt), 1);
        QVERIFY(w.Action(QStringLiteral("ActionPerson2"))->isChecked());
        QVERIFY(!w.Action(QStringLiteral("ActionPerson1"))->isChecked());
        QVERIFY(pressed("ActionPerson2") && !pressed("ActionPerson1"));
        QCOMPARE(w.Tree().NodeAktie()->text(0), QStringLiteral("Aktie (1)"));
        QCOMPARE(w.CurrentPanel, w.AktieTabel());
        auto* table = w.CurrentPanel->findChild<TOvcTableEx*>();
        QVERIFY(table && table->TabMan());
        QStringList listed;
        for (int row = 1; row < table->TabMan()->LineCount(); ++row)
            listed << QString::fromStdString(table->TabMan()->ShownTexts(row, " ; "));
        QVERIFY2(listed.join('\n').contains(QStringLiteral("Mols Biotek A/S")),
                 qPrintable(listed.join('\n')));
        QVERIFY2(!listed.join('\n').contains(QStringLiteral("Kattegat")), qPrintable(listed.join('\n')));
        w.Action(QStringLiteral("ActionPerson1"))->trigger();
        QVERIFY(pressed("ActionPerson1") && !pressed("ActionPerson2"));
    }

    // A customer without shares or bonds: the table's one empty line (in the
    // heading's style) is not shown as a chosen line.
    void anEmptyTableShowsNoChosenLine_data() {
        QTest::addColumn<bool>("bonds");
        QTest::newRow("shares") << false;
        QTest::newRow("bonds") << true;
    }
    void anEmptyTableShowsNoChosenLine() {
        QFETCH(bool, bonds);
        TfTreeMain& w = open("10002");
        // Another customer's table was shown before the new one's.
        clickNode(w, bonds ? w.Tree().NodeOblKS() : w.Tree().NodeAktieKS());
        w.Action(QStringLiteral("ActionNew"))->trigger();
        QVERIFY(w.WorkingKunde());
        clickNode(w, bonds ? w.Tree().NodeOblKS() : w.Tree().NodeAktieKS());
        auto* table = w.CurrentPanel ? w.CurrentPanel->findChild<TOvcTableEx*>() : nullptr;
        QVERIFY(table && table->TabMan());
        QCOMPARE(table->TabMan()->LineCount(), 2);
        QCOMPARE(highlighted(*table->viewport(), lineRect(*table, 1)), 0.0);
    }

    // "Undergrupper": the heading line is no chosen line, and the column of
    // the rows' numbers is headed as one.
    void theSubgroupHeadingIsNotInTheSelectionColour() {
        TfTreeMain& w = open("10002");
        double heading = -1;
        QStringList captions;
        ScopedDialogRunner runner([&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            auto* table = d.findChild<TOvcTableEx*>();
            if (!table)
                return int(mrAbort);
            QHeaderView* head = table->horizontalHeader();
            heading = highlighted(*head, head->rect());
            for (int c = 0; c < head->count(); ++c)
                captions << head->model()->headerData(c, Qt::Horizontal).toString();
            return int(mrCancel);
        });
        w.Action(QStringLiteral("mmiUnderGrp"))->trigger();
        QCOMPARE(heading, 0.0);
        QCOMPARE(captions, (QStringList{"Antal", "Tekst"}));
    }

    // "Årlige oplysninger" of shares and of bonds: the heading's last caption, "Navn", runs on over the
    // captionless sections after it, as each security's name runs on over its years' columns: no line
    // parts them, where one parts "ISIN-kode" from what follows.
    void theYearlyHeadingRunsOnAfterItsLastCaption_data() {
        QTest::addColumn<bool>("bonds");
        QTest::newRow("aktier") << false;
        QTest::newRow("obligationer") << true;
    }
    void theYearlyHeadingRunsOnAfterItsLastCaption() {
        QFETCH(bool, bonds);
        TfTreeMain& w = open("10002");
        clickNode(w, bonds ? w.Tree().NodeOblAarlig() : w.Tree().NodeAktieAarlig());
        auto* table = w.CurrentPanel ? w.CurrentPanel->findChild<TOvcTableEx*>() : nullptr;
        QVERIFY(table);
        QHeaderView* head = table->horizontalHeader();
        int navn = -1, last = -1;
        for (int v = 0; v < head->count(); ++v) {
            const int c = head->logicalIndex(v);
            if (head->isSectionHidden(c))
                continue;
            if (head->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Navn"))
                navn = c;
            last = c;
        }
        QVERIFY(navn > 0 && last != navn);
        const QImage picture = head->grab().toImage();
        const QRgb line = head->palette().color(QPalette::Dark).rgb();
        const auto parting = [&](int x) {
            return picture.pixel(x, 1) == line && picture.pixel(x, picture.height() / 2) == line;
        };
        const int left = head->sectionViewportPosition(navn);
        QVERIFY(parting(left - 1));
        const int right =
            std::min(head->sectionViewportPosition(last) + head->sectionSize(last) - 1, picture.width() - 1);
        QList<int> lines;
        for (int x = left; x < right; ++x)
            if (parting(x))
                lines << x;
        QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("lines at x = %1 of %2..%3")
                                                 .arg(lines.isEmpty() ? 0 : lines.first())
                                                 .arg(left)
                                                 .arg(right)));
    }

    // Unticking "Vis antallet af papirer ..." in "Systemopsætning" takes the
    // counts off the tree's nodes at once.
    void thePaperCountSettingReachesTheTree() {
        TfTreeMain& w = open();
        QCOMPARE(w.Tree().NodeAktie()->text(0), QStringLiteral("Aktie (0)"));
        test::OnNextModal([](QWidget* modal) {
            auto* form = qobject_cast<services::TfSystemSetup*>(modal);
            QVERIFY(form);
            QTest::mouseClick(form->cbVisPapirantal, Qt::LeftButton);
            QTest::mouseClick(form->bnOK, Qt::LeftButton);
        });
        w.Action(QStringLiteral("mmiSystemopstning"))->trigger();
        QCOMPARE(w.Tree().NodeAktie()->text(0), QStringLiteral("Aktie"));
        QCOMPARE(w.Tree().NodeObligation()->text(0), QStringLiteral("Obligation"));
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "VisPapirantal", true);
    }

    // "Programopdatering" with no program-version server set says just that.
    void theUpdateCheckWithoutAServerSaysSo() {
        TfTreeMain& w = open();
        QString text;
        test::OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            text = box->text();
            box->buttons().front()->click();
        });
        w.Action(QStringLiteral("Tjekversion1"))->trigger();
        QTRY_VERIFY(!text.isEmpty());
        QCOMPARE(text, QString::fromStdString(NoVersionServerText("Kursvang 2016")));
    }

    // Sorting the customer list by a heading keeps the customer chosen, and OK opens that one.
    void theCustomerListKeepsTheChosenCustomerWhenSorted() {
        setup = test::FreshSetup();
        TKundeValgListe liste(*setup);
        QString chosenAfterSort;
        test::OnNextModal([&](QWidget* modal) {
            auto* list = qobject_cast<TfKundeValg*>(modal);
            QVERIFY(list);
            QTableWidget& grid = *list->sgKundeListe;
            int row = -1;
            for (int r = 0; r < grid.rowCount(); ++r)
                if (grid.item(r, 1) && grid.item(r, 1)->text() == QStringLiteral("10001"))
                    row = r;
            QVERIFY(row >= 0);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualItemRect(grid.item(row, 1)).center());
            // By name: "Fjordbyg ApS", "Jens ...", "Karen Holm".
            QTest::mouseClick(list->bnHead[2], Qt::LeftButton);
            chosenAfterSort = grid.item(grid.currentRow(), 1)->text();
            QTest::mouseClick(list->OKBtn, Qt::LeftButton);
        });
        std::string chosen;
        bool empty = true;
        QCOMPARE(liste.ShowKundeListe(1, chosen, empty), 0);
        QCOMPARE(chosenAfterSort, QStringLiteral("10001"));
        QVERIFY2(chosen.size() > 9 && chosen.substr(chosen.size() - 9) == "10001.6D1", chosen.c_str());
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::MainWindowDetailsTest)
#include "test_main_window_details.moc"
