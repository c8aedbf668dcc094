// The start page, the File menu's recent files and the main window that owns
// them, headless.

#include "../main/main_test_support.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/start/app_start_dialog.h"
#include "kursvang/ui/start/file_history.h"
#include "kursvang/ui/start/overfoer_dialogs.h"
#include "temp_tree.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QtTest>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

// Drives the start dialog and the recent-files menu on their own, with in-memory list stores, and
// then inside a real TfTreeMain, where opening and closing customers must move both lists. Qt Test
// runs the private slots in the order they are declared. initTestCase builds the demo customers
// and installs the scripted user interface and the fixed clock that the later slots share. Where a
// store is handed over, the test keeps a raw pointer to it, to compare what was written with what
// is shown. The last slot instead works on stored registry keys, which it deletes first.
class StartWindowsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    // The whole part counts days from 30 December 1899 and the fraction is the time of day: 46369
    // is 13 December 2026, a Sunday, and .5 is noon. The date and time panels are checked against
    // this moment.
    FixedClock clock{46369.5};

    // Looks the rows up by object name, LastUsed1 to LastUsed5, and skips a number that has no
    // label, so the result can be shorter than five.
    static QStringList labelTexts(TfAppStartDialog* page) {
        QStringList out;
        for (int i = 1; i <= 5; ++i)
            if (auto* l = page->findChild<TActionLabel*>(QStringLiteral("LastUsed%1").arg(i)))
                out << l->text();
        return out;
    }
    // Lists the whole menu, fixed items included, so a test also sees where the recent files stand
    // among them.
    static QStringList recentItems(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&clock);
    }
    // The interface and the clock are members registered by address, so both are taken out again
    // before this object is destroyed.
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        SetAnSetupObj(nullptr);
        world.reset();
    }
    // Qt Test calls this before each test function, so a count of shown messages covers that
    // function alone.
    void init() { ui.shown.clear(); }

    void theComponentNeedsAWindowAndAnOwnerControl() {
        QVERIFY_THROWS_EXCEPTION(EAppStartDialogException, TAppStartDialog(nullptr));
        QMainWindow window;
        QWidget child(&window);
        try {
            TAppStartDialog bad(&child, std::make_unique<MemoryListStore>());
            QFAIL("a child control is no owner");
        } catch (const EAppStartDialogException& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("TAppStartDialog.Create: \"Owner\" must be of type TCustomForm."));
        }
        TAppStartDialog dlg(&window, std::make_unique<MemoryListStore>());
        // The main window is accepted as owner, but SetOwnerControl has not been called, and
        // without that control showing must throw.
        QVERIFY_THROWS_EXCEPTION(EAppStartDialogException, dlg.ShowDialog());
    }

    void thePageShowsItsPanelsDateBarAndLastUsedRows() {
        test::TempTree tree;
        auto store = std::make_unique<MemoryListStore>();
        // The dialog takes the store over below; this pointer is for reading what was written and
        // must not be used after dlg is gone.
        MemoryListStore* s = store.get();
        QMainWindow window;
        QStackedWidget stack(&window);
        window.setCentralWidget(&stack);
        TAppStartDialog dlg(&window, std::move(store));
        dlg.SetOwnerControl(&stack);
        dlg.SetFileCount(5);
        std::vector<std::string> files;
        for (int i = 1; i <= 7; ++i)
            files.push_back(tree.file("2016/1000" + std::to_string(i) + ".6D1"));
        // The newest entry comes first, so the files are added backwards: files[0] goes in last
        // and becomes FileName1. Seven are added against a count of five, and the third gets a
        // name that its label shows in place of the file name.
        for (int i = 6; i >= 0; --i)
            dlg.AddLastUsed(files[static_cast<std::size_t>(i)], i == 2 ? "Tredje kunde" : "");
        QCOMPARE(s->ints["FileCount"], 5);
        QCOMPARE(s->texts["FileName1"], files[0]);
        // The second file disappears after it was listed. Its row is left out when the page is
        // shown, and 10006.6D1 does not move up to fill the gap: four labels remain.
        fs::remove(files[1]);
        dlg.ShowDialog();
        QVERIFY(dlg.Showing());
        QVERIFY(dlg.Page()->Timer->isActive());
        TfAppStartDialog* page = dlg.Page();
        QCOMPARE(stack.currentWidget(), static_cast<QWidget*>(page));
        QCOMPARE(labelTexts(page), (QStringList{"10001.6D1", "Tredje kunde", "10004.6D1", "10005.6D1"}));
        auto* first = page->findChild<TActionLabel*>(QStringLiteral("LastUsed1"));
        QCOMPARE(first->toolTip(), QString::fromStdString(files[0]));
        QCOMPARE(first->y(), 207 + 48 + 7);
        // The panel below follows the number of rows shown: 262 for the first row, 4 * 20 for the
        // four rows and 21 more give 363.
        QCOMPARE(page->PnlCustom->y(), 207 + 48 + 7 + 4 * 20 + 21);
        QCOMPARE(page->PnlDate->text(), QStringLiteral(" Søndag den 13. december 2026"));
        QCOMPARE(page->PnlTime->text(), QStringLiteral("12.00.00 "));

        // A click reaches the handler with the label's file.
        std::string clicked;
        // The sender is ignored, since SelectedAction already names the clicked label when the
        // handler runs.
        dlg.ActionEvent = [&](QObject*) { clicked = dlg.SelectedAction()->FileObj->FileName; };
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(clicked, files[0]);
        dlg.ActionEvent = [&](QObject*) {
            clicked = std::to_string(static_cast<int>(dlg.SelectedAction()->Action));
        };
        QTest::mouseClick(page->LblCaption_OpenAction, Qt::LeftButton);
        QCOMPARE(clicked, std::string("1"));

        // A refused count changes nothing and says why.
        dlg.SetFileCount(6);
        // No message was recorded before this call, so the single one found belongs to the refused
        // 6, one above the upper limit.
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("\"FileCount\" must be a value between 0 and 5."));
        QCOMPARE(dlg.LastUsedObj().FileCount(), 5);

        // The folder filter, the captions and the visible panels.
        dlg.SetFolderFilter(tree.path("2017"));
        // The files lie in 2016 under the same root, yet a filter naming 2017 there keeps all four
        // rows, while a 2016 folder under another root keeps none. The folder above the last one
        // decides, not the last one itself.
        QCOMPARE(labelTexts(page).size(), 4);
        dlg.SetFolderFilter("/elsewhere/2016");
        QVERIFY(labelTexts(page).isEmpty());
        dlg.SetFolderFilter("");
        dlg.CaptionsObj().Set(TCaptionsObj::OpenAction, "  Åbn kunde ");
        // The caption is trimmed at both ends on its way to the label.
        QCOMPARE(page->LblCaption_OpenAction->text(), QStringLiteral("Åbn kunde"));
        dlg.SetVisibleObjects({});
        // isVisibleTo asks whether the panel would show if the page did; isVisible would also
        // depend on the window, which this test never shows itself.
        QVERIFY(!page->PnlOpen->isVisibleTo(page));
        QVERIFY(!page->PnlLastUsed->isVisibleTo(page));
        QCOMPARE(page->PnlCreateNew->y(), 15);

        // Removing does not write; the next save does.
        QVERIFY(dlg.RemoveLastUsed(files[0], ""));
        // The first call has already taken the entry out of the list, so a second one finds
        // nothing and returns false.
        QVERIFY(!dlg.RemoveLastUsed(files[0], ""));
        QCOMPARE(s->texts["FileName1"], files[0]);
        dlg.HideDialog();
        QVERIFY(!dlg.Page()->Timer->isActive());
    }

    void theDockedPageFollowsItsOwner() {
        QMainWindow window;
        window.setGeometry(100, 100, 500, 300);
        TAppStartDialog dlg(&window, std::make_unique<MemoryListStore>());
        dlg.SetOwnerControl(&window);
        dlg.SetDisplayStyle(TDisplayStyle::dstDockOnControlBorder);
        dlg.SetDialogHeight(-5);
        // A negative height is raised to 0 instead of being refused.
        QCOMPARE(dlg.DialogHeight(), 0);
        dlg.SetDialogHeight(200);
        window.show();
        dlg.ShowDialog();
        QVERIFY(dlg.Page()->ShpLeft->isVisibleTo(dlg.Page()));
        QVERIFY(dlg.Page()->isWindow());
        const QRect owner = window.frameGeometry();
        // QRect::bottom() is the last row inside the rectangle, so + 1 puts the page directly
        // below the frame, as wide as the frame and 200 high.
        QCOMPARE(dlg.Page()->geometry(), QRect(owner.left(), owner.bottom() + 1, owner.width(), 200));
        window.move(150, 120);
        // The page follows through events, so these must be delivered before its position is
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(dlg.Page()->x(), window.frameGeometry().left());
        dlg.HideDialog();
    }

    void theOwnStorageRecentFilesList() {
        test::TempTree tree;
        QMenu menu;
        menu.addAction(QStringLiteral("&Åbn"));
        QAction* exit = menu.addAction(QStringLiteral("&Afslut"));
        TFileHistory history(nullptr, "fTest");
        history.SetIniSectionName("Historik");
        auto store = std::make_unique<MemoryListStore>();
        MemoryListStore* s = store.get();
        history.SetStore(std::move(store));
        history.SetMenu(&menu);
        QCOMPARE(recentItems(&menu), (QStringList{"&Åbn", "&Afslut"})); // an empty list adds nothing
        history.SetBeforeMenu("Findes ikke");
        // A text that matches no menu item is not kept; the property stays empty.
        QCOMPARE(history.BeforeMenu(), std::string());
        history.SetBeforeMenu("afslut");
        // The match ignores case and the ampersand of "&Afslut", while the property returns the
        // text as it was given.
        QCOMPARE(history.BeforeMenu(), std::string("afslut"));
        const std::string a = tree.file("2016/A.6D1"), b = tree.file("2016/B.6D1");
        history.AddFile(a);
        history.AddFile(b);
        // The newest file stands first, in front of the item named by SetBeforeMenu, with a
        // separator between the files and that item. The menu shows the names in lower case; the
        // store keeps the full path unchanged.
        QCOMPARE(recentItems(&menu), (QStringList{"&Åbn", "&1  b.6d1", "&2  a.6d1", "-", "&Afslut"}));
        QCOMPARE(s->texts["File1"], b);
        int reported = 0;
        history.OnMenuClick = [&](int index) { reported = index; };
        menu.actions()[2]->trigger();
        // Action 2 of the menu is the second recent file, after "&Åbn" and the first one. The
        // reported index therefore counts from one, unlike Items(), which counts from zero.
        QCOMPARE(reported, 2);
        // Every entry filtered out: a lone separator before the exit item.
        history.SetFolderFilter("/other/2016");
        QCOMPARE(recentItems(&menu), (QStringList{"&Åbn", "-", "&Afslut"}));
        Q_UNUSED(exit);
    }

    void anOpenedCustomerWithPrincipleChangesShowsTheRealDialog() {
        auto setup = test::FreshSetup();
        // The default seam runs the principle-change dialog; a runner answers it.
        QStringList memo;
        // Every dialog run while this object lives is answered with mrOk; the memo is copied from
        // the principle-change dialog alone. The runner writes to memo by reference, so memo is
        // declared before it.
        ScopedDialogRunner runner([&](QDialog& dlg) {
            if (auto* p = qobject_cast<TfPrincipSkift*>(&dlg))
                memo = p->Memo1->toPlainText().split(QLatin1Char('\n'));
            return int(mrOk);
        });
        MainWindowServices s = test::QuietServices();
        // Clearing the quiet replacement brings the default back, and with it the real dialog.
        s.showPrincipSkift = {};
        TfTreeMain w(*setup, s);
        w.OpenKundeFil(world->data() + "/10003.6D1");
        QVERIFY(w.WorkingKunde());
        QVERIFY(!memo.isEmpty());
        QVERIFY(memo.first() == QStringLiteral("Aktier:") || memo.first().isEmpty());
        // Set before closing, so that CloseKunde does not stop to ask.
        w.SetCloseWithoutAsking(true);
        w.CloseKunde();
    }

    void theMainWindowKeepsPageAndMenuInStep() {
        // Entries left by an earlier run would add rows to page and menu, so the key goes before
        // the first window reads it.
        DeleteRegDBKey(0, GetRegDBPath("AppStartDialog"));
        const std::string k1 = world->data() + "/10001.6D1", k2 = world->data() + "/10002.6D1";
        {
            auto setup = test::FreshSetup();
            TfTreeMain w(*setup, test::QuietServices());
            QVERIFY(w.StartPanelShowing());
            QCOMPARE(w.FrontPanel(), w.StartPanel());
            QCOMPARE(w.StartDialog()->LastUsedObj().FileCount(), 5);
            w.OpenKundeFil(k1);
            QVERIFY(w.WorkingKunde());
            QVERIFY(!w.StartDialog()->Showing());
            w.CloseKunde();
            QVERIFY(w.StartDialog()->Showing());
            w.OpenKundeFil(k2);
            w.CloseKunde();
            QCOMPARE(labelTexts(w.StartDialog()->Page()), (QStringList{"10002.6D1", "10001.6D1"}));
            const QStringList menu = recentItems(w.Menu(QStringLiteral("mmiFile")));
            const int exit = menu.indexOf(QStringLiteral("&Afslut"));
            // The recent files are found by counting back from the exit item, so it needs at least
            // three items before it. A missing exit item gives -1 and fails here as well.
            QVERIFY2(exit >= 3, qPrintable(menu.join(QLatin1Char('|'))));
            QCOMPARE(menu[exit - 1], QStringLiteral("-"));
            // The customer list is in use: the items name the customer numbers.
            QCOMPARE(menu[exit - 3], QStringLiteral("&1   kundenr. 10002.6D1"));
            QCOMPARE(menu[exit - 2], QStringLiteral("&2   kundenr. 10001.6D1"));

            // A click on a last-used label opens its customer.
            auto* label = w.StartPanel()->findChild<TActionLabel*>(QStringLiteral("LastUsed2"));
            QVERIFY(label);
            QTest::mouseClick(label, Qt::LeftButton);
            QVERIFY(w.WorkingKunde());
            QCOMPARE(QString::fromStdString(w.WorkingKunde() ? w.Session().FileName() : std::string()),
                     QString::fromStdString(k1));
            w.SetCloseWithoutAsking(true);
            w.CloseKunde();
        }
        // The next start reads the same list into page and menu.
        auto setup = test::FreshSetup();
        TfTreeMain w(*setup, test::QuietServices());
        // Clicking the label opened k1 again, which moved it to the front instead of adding it
        // twice: 10002, 10001 became 10001, 10002.
        QCOMPARE(w.StartDialog()->LastUsedObj().Count(), 2);
        QCOMPARE(w.FileHistory()->List().Entries().size(), std::size_t(2));
        QCOMPARE(w.FileHistory()->Items(0), k1);
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::StartWindowsTest)
#include "test_start_windows.moc"
