#pragma once
// A private world for the main-window tests: every settings root, the
// program folder and the demo data in one temporary folder that goes away
// with the test; and the main window as the program builds it in that world.

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/main/setup_obj.h"
#include "kursvang/ui/main/tree_main.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::test {

struct DemoWorld {
    DemoWorld() {
        root = dir.path().toStdString();
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/demo/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root + "/demo/windows").c_str(), 1);
        ::setenv("KURSVANG_PROGRAM_DIR", (root + "/demo/program").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root + "/demo/machine").c_str(), 1);
        std::filesystem::create_directories(root + "/home");
        std::filesystem::create_directories(root + "/run");
        tools::WriteDemoFolder(root + "/demo", false);
        // The installation check's files that the generator's caller adds.
        std::ofstream(root + "/demo/program/libKalkyle.so") << "x";
    }
    std::string data() const { return root + "/demo/data/2016"; }
    std::string system() const { return root + "/demo/system"; }
    std::string program() const { return root + "/demo/program"; }
    QTemporaryDir dir;
    std::string root;
};

/// A fresh set-up object, made the active one, as the program makes it at start for
/// the command line `args`.
inline std::unique_ptr<TAnSetupObj> FreshSetup(const std::vector<std::string>& args = {}) {
    SetProgramArguments(args);
    ResetSwitchCaches();
    RTParams = RTParamRec{};
    auto setup = std::make_unique<TAnSetupObj>();
    SetAnSetupObj(setup.get());
    return setup;
}

/// `s` for a window that starts no price download and takes the user's initials as they are.
inline MainWindowServices QuietStart(MainWindowServices s = {}) {
    s.startPriceUpdate = [](QObject*) {};
    s.askInitials = [](QWidget*) { return int(mrOk); };
    return s;
}

/// As QuietStart, and the file dialogs answer "cancelled"; the principle-change and
/// transfer-remarks windows (modal windows of their own) are not shown.
inline MainWindowServices QuietServices() {
    MainWindowServices s = QuietStart();
    s.openFile = [](const std::string&) { return std::string(); };
    s.saveFile = [](const std::string&, const std::string&, const std::string&) { return std::string(); };
    s.showPrincipSkift = [](const std::vector<std::string>&) {};
    s.showSkatBem = [] {};
    return s;
}

/// The main window as the program builds it on `setup` and `s`, with no price update
/// running, showing the customer file `kundeFil` when one is given (the caller checks
/// that it opened).
inline std::unique_ptr<TfTreeMain> OpenMainWindow(TAnSetupObj& setup, MainWindowServices s,
                                                  const std::string& kundeFil = {}) {
    auto window = std::make_unique<TfTreeMain>(setup, std::move(s));
    window->SetKursOpdateringKoerer(false);
    if (!kundeFil.empty())
        window->OpenKundeFil(kundeFil);
    return window;
}

} // namespace kursvang::test
