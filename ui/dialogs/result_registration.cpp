/*
 * Connects three dialog keys to the code behind them, so a caller hands MainDialogs a DialogCall
 * and gets a DialogAnswer back. Result and IndVrdi are registered as functions that run their
 * dialog and fill the answer at once, while Simulation registers a factory that builds a
 * SeamDialog to be shown afterwards.
 */
#include "kursvang/ui/dialogs/result_registration.h"

#include "kursvang/model/kunde.h"
#include "kursvang/ui/dialogs/ind_vrdi.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/dialogs/simula.h"

namespace kursvang {

void RegisterResultDialogs(MainDialogs& dialogs, std::function<void()> ekstraKurser) {
    dialogs.RegisterSimple(dlg::Result, [](QWidget* owner, const DialogCall& call) {
        DialogAnswer answer;
        // Without an object no dialog is run and the default answer goes back, since the call
        // below dereferences the pointer.
        if (!call.Object)
            return answer;
        answer.ModalResult = RunResult(owner, *call.Object, static_cast<std::uint8_t>(call.Mode),
                                       static_cast<std::uint8_t>(call.Setup), call.Caption, call.Year,
                                       &answer.Genberegn, {}, call.Text);
        return answer;
    });
    dialogs.Register(dlg::Simulation,
                     [](QWidget* owner, const DialogCall& call) -> std::unique_ptr<SeamDialog> {
                         auto* liste = dynamic_cast<TBusinessObjList*>(call.Object);
                         // An object that is not a list falls back to the customer's own shares;
                         // with neither, the factory returns null.
                         if (!liste && call.Kunde)
                             liste = &call.Kunde->Aktier();
                         if (!liste)
                             return nullptr;
                         // The customer's selected person wins over call.Person, even when the
                         // list came from call.Object.
                         const std::uint8_t person =
                             call.Kunde ? call.Kunde->PersonValgt : static_cast<std::uint8_t>(call.Person);
                         return std::make_unique<SimulationDialog>(owner, *liste, person, call.Caption);
                     });
    // The callback is captured by value because the registered function outlives this call.
    dialogs.RegisterSimple(dlg::IndVrdi, [ekstraKurser](QWidget* owner, const DialogCall&) {
        DialogAnswer answer;
        answer.ModalResult = RunIndVrdi(owner, ekstraKurser);
        return answer;
    });
}

} // namespace kursvang
