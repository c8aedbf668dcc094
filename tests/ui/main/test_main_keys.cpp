// The keys every user presses, in the main window as the program builds it,
// its panels and the dialogs its commands open, by real key events: Escape
// in a panel leaves the panel shown; a dialog opens in its first field, so
// what is typed goes there and Return accepts it; the update schedule's arrow
// keys move the choice; and the help menu's notices say something true and
// close on Escape.

#include "../../services/on_next_modal.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/dialogs/ak_dialogs.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/msg_dlg.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/tab_papir_ks.h"
#include "kursvang/ui/start/overfoer_dialogs.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_model.h"
#include "main_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace kursvang {

namespace {

// Clicks a node of the tree as the user does.
void clickNode(TfTreeMain& w, QTreeWidgetItem* node) {
    QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {}, w.TreeView->visualItemRect(node).center());
    QApplication::processEvents();
}

// Clicks a cell of a table as the user does.
void clickCell(TOvcTableEx& table, int row, int col) {
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(table.model()->index(TTableModel::ModelRow(row), col)).center());
    QApplication::processEvents();
}

// Puts the focus into the panel as the user does: a click in its table, else in its first field.
void clickIntoPanel(QWidget& panel) {
    if (auto* table = panel.findChild<TOvcTableEx*>(); table && table->isVisible()) {
        clickCell(*table, 1, 1);
        return;
    }
    for (QLineEdit* field : panel.findChildren<QLineEdit*>())
        if (field->isVisible() && field->isEnabled()) {
            QTest::mouseClick(field, Qt::LeftButton);
            return;
        }
}

// The window active, as the window manager makes the window clicked in (a
// busy window shown and hidden on the way leaves none active offscreen).
bool activate(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Keys go to the control that has the window's focus, where the keyboard
// reaches once the window manager has made the window active.
void pressIn(QWidget& window, int key) {
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key(key));
    QApplication::processEvents();
}
void typeInto(QWidget& window, const QString& text) {
    QTest::keyClicks(window.focusWidget() ? window.focusWidget() : &window, text);
    QApplication::processEvents();
}

} // namespace

class MainKeysTest : public QObject, public test::MainWindowCases {
    Q_OBJECT
private slots:
    void initTestCase() { StartCases(); }
    void cleanupTestCase() { EndCases(); }
    void init() { StartCase(); }
    void cleanup() { EndCase(); }

    // Escape in a panel goes to the main window, which keeps showing the panel;
    // the panel was not to be had back but by choosing another node.
    void escapeInAPanelLeavesItShown_data() {
        QTest::addColumn<QString>("node");
        for (const char* node : {"kunde", "aktie-ks", "aktie-aarlig", "obligation-ks", "obligation-aarlig"})
            QTest::newRow(node) << QString::fromLatin1(node);
    }
    void escapeInAPanelLeavesItShown() {
        QFETCH(QString, node);
        TfTreeMain& w = open("10002");
        const CustomerTree& tree = w.Tree();
        QTreeWidgetItem* item = node == "kunde"           ? tree.NodeKunde()
                                : node == "aktie-ks"      ? tree.NodeAktieKS()
                                : node == "aktie-aarlig"  ? tree.NodeAktieAarlig()
                                : node == "obligation-ks" ? tree.NodeOblKS()
                                                          : tree.NodeOblAarlig();
        clickNode(w, item);
        QWidget* panel = w.CurrentPanel;
        QVERIFY(panel && w.FrontPanel() == panel);
        QVERIFY(activate(w));
        clickIntoPanel(*panel);
        QVERIFY2(panel->isAncestorOf(w.focusWidget()), "the click put no focus into the panel");
        pressIn(w, Qt::Key_Escape);
        QCOMPARE(w.FrontPanel(), panel);
        QVERIFY(panel->isVisible());
        QVERIFY(w.isVisible());
    }

    // "Aktier - noteringsskift" opens in its date field: the date and the price
    // typed at once reach the share, and Return is its OK (not its help).
    void theListingChangeTakesWhatIsTypedAtOnce() {
        TfTreeMain& w = open("10002");
        clickNode(w, w.Tree().NodeAktieKS());
        auto* panel = dynamic_cast<TfTabPapirKS*>(w.CurrentPanel);
        QVERIFY(panel && panel->Table && panel->Manager);
        // The first listed share and its own line.
        TKunde& k = *w.WorkingKunde();
        TAktie* aktie = nullptr;
        for (std::int32_t i = 0; i < k.CountAktier(true) && !aktie; ++i)
            if (k.GetAktie(i)->Noteret)
                aktie = k.GetAktie(i);
        QVERIFY(aktie);
        TTableManager& m = *panel->Manager;
        int row = -1;
        for (int r = 1; r < m.LineCount() && row < 0; ++r)
            if (m.Line(r).Level == 0 && m.GetCellText(m.Line(r).Cell(0)) == aktie->Fondskode)
                row = r;
        QVERIFY(row > 0);
        QVERIFY(activate(w));
        clickCell(*panel->Table, row, 1);
        int noteringsskift = 0;
        ScopedDialogRunner runner([&](QDialog& d) {
            d.show();
            activate(d);
            if (auto* skift = dynamic_cast<TfAkNoter*>(&d)) {
                ++noteringsskift;
                typeInto(*skift, QStringLiteral("30092016"));
                pressIn(*skift, Qt::Key_Tab);
                typeInto(*skift, QStringLiteral("123,45"));
                pressIn(*skift, Qt::Key_Return);
                return skift->result();
            }
            auto& stam = dynamic_cast<TfAktie&>(d);
            QTest::mouseClick(stam.cbNoteret, Qt::LeftButton);
            QTest::mouseClick(stam.btnOK, Qt::LeftButton);
            return stam.result();
        });
        // Return on the share's line edits its master data.
        pressIn(w, Qt::Key_Return);
        QCOMPARE(noteringsskift, 1);
        QVERIFY(!aktie->Noteret);
        QCOMPARE(aktie->OvergangDato, EncodeDate(2016, 9, 30));
        QCOMPARE(aktie->OvergangKurs, 123.45);
        QVERIFY2(ui.shown.empty(), ui.shown.empty() ? "" : ui.shown.front().text.c_str());
    }

    // "Indstillinger for programopdatering" opens on the chosen schedule, where
    // the arrow keys move the choice and Return keeps it.
    void theScheduleMovesWithTheArrowKeys() {
        TfTreeMain& w = open("10001");
        const std::string key = GetRegDBPath("VersionKontrol");
        WriteIntToRegDB(0, key, "Schedule", 2);
        test::OnNextModal([](QWidget* dialog) {
            activate(*dialog);
            pressIn(*dialog, Qt::Key_Down);
            pressIn(*dialog, Qt::Key_Return);
        });
        w.Action(QStringLiteral("Versionstjekopstning1"))->trigger();
        QCOMPARE(ReadIntFromRegDB(0, key, "Schedule", -1), 3);
    }

    // "Hjælp til aktietyper" from the menu, with no share type chosen, names the
    // types that need care; its button reads as the notice's "Ok", and Escape
    // closes it (answering nothing, storing nothing).
    void theShareTypeHelpFromTheMenu() {
        TfTreeMain& w = open("10001");
        QString text, ok;
        bool shownAtClose = true;
        ScopedDialogRunner runner([&](QDialog& d) {
            d.show();
            activate(d);
            text = d.findChild<QLabel*>(QStringLiteral("Message"))->text();
            ok = d.findChild<QPushButton*>(QStringLiteral("OK"))->text();
            pressIn(d, Qt::Key_Escape);
            shownAtClose = d.isVisible();
            return d.result();
        });
        w.Action(QStringLiteral("Hjlptilaktietyper1"))->trigger();
        QVERIFY2(
            text.startsWith(QStringLiteral("Aktietyperne for tegningsretter og fondsaktier kræver særlige "
                                           "hensyn")),
            qPrintable(text));
        QCOMPARE(ok, QStringLiteral("Ok"));
        QVERIFY(!shownAtClose);
        QVERIFY(!RegDBValueExists(0, TDontTellMsgDlg::StoreKey(), "TegningsretterFondsaktier"));
    }

    // "Automatisk principskifte" from the help menu: on a customer whose
    // securities changed nothing, the window says so instead of standing over
    // an empty list; on one with changes, the list is there.
    void thePrincipleChangeFromTheMenu_data() {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<bool>("changes");
        QTest::newRow("a single person, no change") << "10001" << false;
        QTest::newRow("the company, its changes") << "10003" << true;
    }
    void thePrincipleChangeFromTheMenu() {
        QFETCH(QString, kunde);
        QFETCH(bool, changes);
        QString heading, memo;
        bool memoShown = false;
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& skift = dynamic_cast<TfPrincipSkift&>(d);
            skift.show();
            heading = skift.labOverskrift->text();
            memo = skift.Memo1->toPlainText();
            memoShown = skift.Memo1->isVisible();
            QTest::keyClick(&skift, Qt::Key_Return);
            return skift.result();
        });
        TfTreeMain& w = open(kunde.toStdString());
        heading.clear();
        w.Action(QStringLiteral("mmiAutomatiskprincipskifte"))->trigger();
        if (changes) {
            QVERIFY(heading.startsWith(QStringLiteral("Det bør bemærkes at følgende papirer")));
            QVERIFY(memoShown);
            QVERIFY(!memo.isEmpty());
        } else {
            QCOMPARE(heading,
                     QStringLiteral(
                         "Ingen af kundens papirer har automatisk ændret princip grundet regelændringer."));
            QVERIFY(!memoShown);
        }
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::MainKeysTest)
#include "test_main_keys.moc"
