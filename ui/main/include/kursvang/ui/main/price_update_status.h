#pragma once
// The main window's price update: it starts the download and reload of the
// program's prices (the window's own run, or the one the program hands in)
// and shows how it goes: the status bar's text and progress, the item that
// starts it ("Opdater ultimo kurser") disabled while it runs, the fetched
// prices put into the open customer at its end and the status bar hidden
// ten seconds later.

#include <functional>
#include <memory>

class QAction;
class QObject;
class QTimer;

namespace kursvang {

class TAnSetupObj;
class TfMyTreeAnc;
class PriceDatabase;
class PriceUpdateController;

class PriceUpdateStatus {
public:
    struct Wiring {
        /// The window whose status bar shows the run; it receives the handed-in run's messages.
        TfMyTreeAnc* window = nullptr;
        /// The program's set-up: its price database and the flag that an update runs.
        TAnSetupObj* setup = nullptr;
        /// The item that starts an update (none before the menus are built).
        std::function<QAction*()> item;
        /// Puts the fetched prices into the open customer.
        std::function<void()> applyPrices;
        /// The program's run in place of the window's own; it posts message 1025 to the window.
        std::function<void(QObject* receiver)> start;
    };

    explicit PriceUpdateStatus(Wiring wiring);
    /// A run of the window's own ends first: it reloads the prices the window's set-up holds.
    ~PriceUpdateStatus();
    PriceUpdateStatus(const PriceUpdateStatus&) = delete;
    PriceUpdateStatus& operator=(const PriceUpdateStatus&) = delete;

    /// Starts an update; `asked` when the user asked for it (a missing server is then told).
    void Start(bool asked = false);
    /// Records whether an update runs: the set-up's flag, and the item enabled only while none does.
    void SetRunning(bool running);
    /// A message of the run: 2 a status code, 3 the progress, 4 the end. Other kinds are not the run's.
    void Show(long kind, long value);

private:
    Wiring wiring_;
    std::unique_ptr<PriceDatabase> database_;
    std::unique_ptr<PriceUpdateController> controller_;
    QTimer* hideTimer_ = nullptr;
};

} // namespace kursvang
