// The main window's views drawn into PNG files.

#include "kursvang/ui/main/snapshot_views.h"

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/setup_obj.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/main/users.h"
#include "kursvang/ui/start/last_used.h"

#include <QApplication>
#include <QPixmap>
#include <iostream>

namespace kursvang {

namespace {

bool save(QWidget& widget, const std::string& pngFile) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().save(QString::fromStdString(pngFile), "PNG");
}

} // namespace

std::vector<std::string> MainSnapshotViews() {
    return {"main-window", "start-panel", "initials"};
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
    } else if (view == "main-window" || view == "start-panel") {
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
        if (view == "main-window") {
            window.OpenKundeFil(setup.GetKundeSti() + "/10002.6D1");
            if (!window.WorkingKunde()) {
                std::cerr << "kunden 10002 kunne ikke åbnes i " << setup.GetKundeSti() << "\n";
                SetAnSetupObj(nullptr);
                return 1;
            }
        }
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
