// The main window's views drawn into PNG files.

#include "kursvang/ui/main/snapshot_views.h"

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/setup_obj.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/main/users.h"
#include "kursvang/ui/start/last_used.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <iostream>

namespace kursvang {

namespace {

bool save(QWidget& widget, const std::string& pngFile) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().save(QString::fromStdString(pngFile), "PNG");
}

// The window with one of its menus open: the menu is a window of its own, so
// it is drawn onto the window's picture where it stands.
bool saveWithMenu(TfTreeMain& window, const QString& menuName, const std::string& pngFile) {
    window.show();
    QApplication::processEvents();
    QMenu* menu = window.Menu(menuName);
    if (!menu)
        return false;
    QMenuBar* bar = window.menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    bar->setActiveAction(menu->menuAction());
    QApplication::processEvents();
    const QPoint inWindow = bar->mapTo(&window, title.bottomLeft());
    menu->popup(window.mapToGlobal(inWindow));
    QApplication::processEvents();
    QPixmap picture = window.grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(inWindow, menu->grab());
    }
    menu->close();
    return picture.save(QString::fromStdString(pngFile), "PNG");
}

} // namespace

std::vector<std::string> MainSnapshotViews() {
    return {"main-window", "start-panel", "initials", "main-window-beregning"};
}

int RenderMainSnapshot(const std::string& view, const std::string& pngFile) {
    QuietUserInterface quiet;
    ScopedUserInterface scoped(quiet);
    SetProgramArguments(std::vector<std::string>{});
    TAnSetupObj setup;
    SetAnSetupObj(&setup);
    bool ok = false;
    if (view == "initials") {
        TfStartValg dlg(setup.GetSystemSti());
        ok = save(dlg, pngFile);
    } else if (view == "main-window" || view == "start-panel" || view == "main-window-beregning") {
        MainWindowServices services;
        services.startPriceUpdate = [](QObject*) {};
        // A picture asks nobody.
        services.askInitials = [](QWidget*) { return int(mrOk); };
        setup.Initialer = "TST";
        if (view == "start-panel") {
            // Three demo customers as the last-used files of earlier runs.
            RegistryListStore store(ProgramSectionKey("AppStartDialog"));
            store.WriteInt("FileCount", 5);
            int n = 1;
            for (const char* name : {"10003.6D1", "10002.6D1", "10001.6D1"}) {
                store.WriteStr("FileName" + std::to_string(n), setup.GetKundeSti() + "/" + name);
                store.WriteStr("FileDesc" + std::to_string(n++), "");
            }
        }
        TfTreeMain window(setup, services);
        if (view != "start-panel") {
            window.OpenKundeFil(setup.GetKundeSti() + "/10002.6D1");
            if (!window.WorkingKunde()) {
                std::cerr << "kunden 10002 kunne ikke åbnes i " << setup.GetKundeSti() << "\n";
                SetAnSetupObj(nullptr);
                return 1;
            }
        }
        if (view == "main-window-beregning")
            ok = saveWithMenu(window, QStringLiteral("mmiBeregning"), pngFile);
        else
            ok = save(window, pngFile);
        window.CloseWithoutAsking = true;
        window.CloseKunde();
    } else {
        std::cerr << "ukendt visning: " << view << "\n";
        SetAnSetupObj(nullptr);
        return 2;
    }
    SetAnSetupObj(nullptr);
    if (!ok) {
        std::cerr << "kunne ikke skrive " << pngFile << "\n";
        return 1;
    }
    return 0;
}

} // namespace kursvang
