// The main window's price update and what its status bar shows of it.

#include "kursvang/ui/main/price_update_status.h"

#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/services/update/price_update.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/ui/main/tree_anc.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QAction>
#include <QTimer>

namespace kursvang {

PriceUpdateStatus::PriceUpdateStatus(Wiring wiring)
    : wiring_(std::move(wiring)) {
    TfMyTreeAnc* window = wiring_.window;
    // Without a price database database_ stays empty and the controller is given a null pointer.
    // Otherwise it gets a plain pointer, so database_ must live as long as the controller uses it.
    if (TAutoKurser* prices = wiring_.setup->PrisDatabase())
        database_ = std::make_unique<AutoKurserDatabase>(*prices);
    controller_ = std::make_unique<PriceUpdateController>(nullptr, database_.get());
    QObject::connect(controller_.get(), &PriceUpdateController::Message, window, [this](int kind, int value) {
        // An exception must not escape from a slot into Qt's event loop, so a failure while the
        // prices are applied ends as a message.
        try {
            Show(kind, value);
        } catch (const std::exception& e) {
            ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        }
    });
    hideTimer_ = new QTimer(window);
    hideTimer_->setInterval(10000);
    // The timer stops itself at its first timeout, so each start hides the status bar once, ten
    // seconds later.
    QObject::connect(hideTimer_, &QTimer::timeout, window, [window, timer = hideTimer_] {
        window->HideStatusBar();
        timer->stop();
    });
}

PriceUpdateStatus::~PriceUpdateStatus() = default;

void PriceUpdateStatus::Start(bool asked) {
    wiring_.window->ShowStatusBar();
    SetRunning(true);
    // A start function in the wiring replaces the controller entirely; asked is then not used.
    if (wiring_.start) {
        wiring_.start(wiring_.window);
        return;
    }
    PriceUpdateSettings settings = PriceUpdateSettings::FromProgramSettings();
    settings.serverAsked = asked;
    controller_->Start(std::move(settings));
}

void PriceUpdateStatus::SetRunning(bool running) {
    // ProgramModelContext::PriceUpdateRunning reads this flag. The menu item is disabled
    // meanwhile, so that it can't start a second update.
    wiring_.setup->KursOpdateringKoerer = running;
    if (QAction* item = wiring_.item ? wiring_.item() : nullptr)
        item->setEnabled(!running);
}

void PriceUpdateStatus::Show(long kind, long value) {
    TfMyTreeAnc& window = *wiring_.window;
    switch (kind) {
    case kPostStatus:
        window.ShowStatusBar();
        window.HideProgress();
        window.SetStatusText(QString::fromStdString(KursStatusText(static_cast<int>(value))));
        break;
    case kPostProgress:
        window.ShowProgress();
        window.SetProgress(static_cast<double>(value));
        break;
    case kPostDone:
        // The running state is cleared before the prices are applied, so the menu item comes back
        // even if applyPrices throws.
        SetRunning(false);
        if (wiring_.applyPrices)
            wiring_.applyPrices();
        hideTimer_->start();
        break;
    default:
        break;
    }
}

} // namespace kursvang
