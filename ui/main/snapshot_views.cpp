// The main window's views drawn into PNG files.

#include "kursvang/ui/main/snapshot_views.h"

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/main/users.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/start/last_used.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <iostream>

namespace kursvang {

namespace {

// Handling one round of events can post new ones, as when a shown window is laid out and then
// painted. Three rounds let these follow, and the fixed number keeps a window that posts without
// end from holding the program here.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Opens the menu path ("mmiRediger" or "mmiRediger/mmiAktier") the way a
// click on the menu bar and on the submenu's entry opens it. False when a
// menu of the path does not exist.
bool openMenus(TfTreeMain& window, const QString& path, std::vector<QWidget*>& opened) {
    // Null means that the next name is a title on the menu bar; after that, each name is an entry
    // of the menu opened before it.
    QMenu* parent = nullptr;
    for (const QString& name : path.split(QLatin1Char('/'))) {
        QMenu* menu = window.Menu(name);
        // Menus opened before the missing one stay open and stay in opened, so the caller has to
        // close them in this case too.
        if (!menu)
            return false;
        QPoint at;
        if (!parent) {
            QMenuBar* bar = window.menuBar();
            const QRect title = bar->actionGeometry(menu->menuAction());
            bar->setActiveAction(menu->menuAction());
            settle();
            at = bar->mapToGlobal(title.bottomLeft());
        } else {
            const QRect entry = parent->actionGeometry(menu->menuAction());
            parent->setActiveAction(menu->menuAction());
            at = parent->mapToGlobal(entry.topRight());
        }
        // popup returns at once, where exec would wait for a choice and the picture would never be
        // taken.
        menu->popup(at);
        settle();
        opened.push_back(menu);
        parent = menu;
    }
    return true;
}

// The tree node of a "node:" view.
QTreeWidgetItem* nodeOf(const TfTreeMain& window, const std::string& name) {
    const std::pair<const char*, QTreeWidgetItem*> nodes[] = {
        {"kunde", window.Tree().NodeKunde()},
        {"aktie", window.Tree().NodeAktie()},
        {"aktie-ks", window.Tree().NodeAktieKS()},
        {"aktie-aarlig", window.Tree().NodeAktieAarlig()},
        {"obligation", window.Tree().NodeObligation()},
        {"obligation-ks", window.Tree().NodeOblKS()},
        {"obligation-aarlig", window.Tree().NodeOblAarlig()}};
    for (const auto& [key, item] : nodes)
        if (name == key)
            return item;
    // An unknown name and a known one whose node is absent from the tree both end as null, and the
    // caller reports them alike.
    return nullptr;
}

} // namespace

// Only the fixed names are listed. ShowMainSnapshot also takes names built with "node:", "menu:"
// and "test-menu:".
std::vector<std::string> MainSnapshotViews() {
    return {"main-window", "start-panel", "initials", "main-window-beregning"};
}

// The picture is taken inside the callback, since the window is gone once ShowMainSnapshot
// returns. The result is 0 when the file is written, 1 when the view can't be opened or the file
// not saved, and 2 for an unknown view.
int RenderMainSnapshot(const std::string& view, const std::string& pngFile) {
    bool saved = false;
    const int code = ShowMainSnapshot(view, [&](QWidget& window, const std::vector<QWidget*>& menus) {
        // grab draws only the window and its children. Open menus are windows of their own and are
        // painted in afterwards.
        QPixmap picture = window.grab();
        {
            // The inner block ends the painter before the picture is saved. A menu's screen
            // position is turned into window coordinates: with the window's contents at 100,50 and
            // the menu at 120,80 it is drawn at 20,30. What reaches beyond the window is cut off.
            QPainter painter(&picture);
            for (QWidget* menu : menus)
                painter.drawPixmap(window.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
        }
        saved = picture.save(QString::fromStdString(pngFile), "PNG");
    });
    if (code != 0)
        return code;
    if (!saved) {
        std::cerr << "kunne ikke skrive " << pngFile << "\n";
        return 1;
    }
    return 0;
}

int ShowMainSnapshot(const std::string& view, const MainSnapshotLook& look) {
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    // The test menu exists in test mode only.
    const bool testMode = view.rfind("test-menu:", 0) == 0;
    SetProgramArguments(testMode ? std::vector<std::string>{"/test"} : std::vector<std::string>{});
    // Answers about switches may be cached from earlier arguments, so the caches are cleared after
    // each change of them.
    ResetSwitchCaches();
    // The destructor puts normal mode back on every way out, including the early returns. It is
    // declared before setup and the window, so it runs after both are destroyed.
    struct NormalMode {
        ~NormalMode() {
            SetProgramArguments(std::vector<std::string>{});
            ResetSwitchCaches();
        }
    } normalAfterwards;
    TAnSetupObj setup;
    // The global pointer leads to a local object, so each return below must first set it back to
    // null.
    SetAnSetupObj(&setup);
    const bool menu = testMode || view.rfind("menu:", 0) == 0;
    const bool node = view.rfind("node:", 0) == 0;
    int code = 0;
    if (view == "initials") {
        TfStartValg dlg(setup.GetSystemSti());
        dlg.show();
        settle();
        look(dlg, {});
    } else if (menu || node || view == "main-window" || view == "start-panel" ||
               view == "main-window-beregning") {
        MainWindowServices services;
        services.startPriceUpdate = [](QObject*) {};
        // A picture asks nobody.
        services.askInitials = [](QWidget*) { return int(mrOk); };
        setup.Initialer = "TST";
        if (view == "start-panel") {
            // Three demo customers as the last-used files of earlier runs.
            RegistryListStore store(ProgramSectionKey("AppStartDialog"));
            store.WriteInt("FileCount", 5);
            // n goes up only in the FileDesc line, so FileName1 and FileDesc1 describe the same
            // file.
            int n = 1;
            for (const char* name : {"10003.6D1", "10002.6D1", "10001.6D1"}) {
                store.WriteStr("FileName" + std::to_string(n), setup.GetKundeSti() + "/" + name);
                store.WriteStr("FileDesc" + std::to_string(n++), "");
            }
        }
        TfTreeMain window(setup, services);
        if (view != "start-panel") {
            window.OpenKundeFil(setup.GetKundeSti() + "/10002.6D1");
            // Whether the file was opened is read from the working customer; without one there
            // would be nothing to show.
            if (!window.WorkingKunde()) {
                std::cerr << "kunden 10002 kunne ikke åbnes i " << setup.GetKundeSti() << "\n";
                SetAnSetupObj(nullptr);
                return 1;
            }
        }
        window.show();
        settle();
        if (node) {
            QTreeWidgetItem* chosen = nodeOf(window, view.substr(5));
            if (!chosen) {
                std::cerr << "hovedvinduet har ingen knude " << view.substr(5) << "\n";
                SetAnSetupObj(nullptr);
                return 1;
            }
            // The events of the node change are handled before ActionPlus is asked whether it is
            // enabled.
            window.TreeView->setCurrentItem(chosen);
            settle();
            // Every security unfolded, as "Udfold alle" leaves them.
            if (QAction* unfold = window.Action(QStringLiteral("ActionPlus")); unfold && unfold->isEnabled())
                unfold->trigger();
            settle();
        }
        std::vector<QWidget*> menus;
        // Everything after the first colon is the path: "menu:mmiRediger/mmiAktier" opens two
        // menus, one inside the other. An empty path opens none, and look then gets an empty list.
        const QString path = menu ? QString::fromStdString(view.substr(view.find(':') + 1))
                             : view == "main-window-beregning" ? QStringLiteral("mmiBeregning")
                                                               : QString();
        if (!path.isEmpty() && !openMenus(window, path, menus)) {
            std::cerr << "hovedvinduet har ingen menu " << path.toStdString() << "\n";
            code = 1;
        } else {
            look(window, menus);
        }
        // The innermost menu is closed first, before the one it was opened from.
        for (auto it = menus.rbegin(); it != menus.rend(); ++it)
            (*it)->close();
        // This must come before CloseKunde, so that closing asks no question.
        window.SetCloseWithoutAsking(true);
        window.CloseKunde();
    } else {
        std::cerr << "ukendt visning: " << view << "\n";
        code = 2;
    }
    SetAnSetupObj(nullptr);
    return code;
}

} // namespace kursvang
