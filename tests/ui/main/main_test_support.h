#pragma once
// The main-window tests' private world (demo_world.h) and the main window as
// the program builds it in that world.

#include "demo_world.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QTest>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::test {

/// A fresh set-up object, made the active one, as the program makes it at start for
/// the command line `args`.
inline std::unique_ptr<TAnSetupObj> FreshSetup(const std::vector<std::string>& args = {},
                                               SetupOptions options = {}) {
    SetProgramArguments(args);
    ResetSwitchCaches();
    RTParams = RTParamRec{};
    auto setup = std::make_unique<TAnSetupObj>(std::move(options));
    SetAnSetupObj(setup.get());
    return setup;
}

/// Gives a new customer what a save asks for: a single person with a name and a CPR number.
inline void GiveMasterData(TKunde& kunde, const std::string& navn = "Ny Kunde") {
    kunde.CivilTilstand = 1;
    kunde.Person1().Navn = navn;
    kunde.Person1().CprNr = "0304651234";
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
    s.showSkatBem = [](const ProductNames&) {};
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

/// Ends a test's program: the open customer closes without a question (its
/// lock goes with it, also after a failed check), then the window and the
/// set-up object go.
inline void CloseMainWindow(std::unique_ptr<TfTreeMain>& window, std::unique_ptr<TAnSetupObj>& setup) {
    if (window) {
        window->SetCloseWithoutAsking(true);
        window->CloseKunde();
    }
    window.reset();
    SetAnSetupObj(nullptr);
    setup.reset();
}

/// Shows the window and waits until it is active, so focus moves between the
/// fields as on a desktop; a window that never gets there ends the test program.
inline void ShowActive(TfTreeMain& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 60000))
        qFatal("hovedvinduet blev ikke vist");
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, 60000))
        qFatal("hovedvinduet blev ikke aktivt");
}

/// What a main-window test class keeps between its cases: the demo world, the
/// scripted user and the window on a fresh set-up. The class derives from it
/// beside QObject and calls the steps from its initTestCase, cleanupTestCase,
/// init and cleanup slots.
struct MainWindowCases {
    std::unique_ptr<DemoWorld> world;
    ScriptedUserInterface ui;
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;

    void StartCases() {
        world = std::make_unique<DemoWorld>();
        SetUserInterface(&ui);
    }
    void EndCases() {
        SetUserInterface(nullptr);
        world.reset();
    }
    void StartCase() {
        ui.shown.clear();
        ui.answers.clear();
    }
    void EndCase() { CloseMainWindow(window, setup); }

    /// How many of the messages shown begin with `start`.
    int ShownStarting(const std::string& start) const {
        int n = 0;
        for (const auto& m : ui.shown)
            n += m.text.rfind(start, 0) == 0;
        return n;
    }

    /// The main window shown and active, with the demo customer `kunde` open when one is named.
    TfTreeMain& open(const std::string& kunde = {}) {
        setup = FreshSetup();
        window = OpenMainWindow(*setup, QuietStart(),
                                kunde.empty() ? std::string() : world->data() + "/" + kunde + ".6D1");
        window->show();
        window->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
        return *window;
    }
};

} // namespace kursvang::test
