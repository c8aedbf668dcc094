/*
 * Builds a TfTabEAO whose Forbered callback asks the owner, as a PanelHost, for customer and node
 * at each call, so neither is remembered here.
 */
#include "kursvang/ui/panels/aarlig_opl_dock.h"

#include "kursvang/model/kunde.h"
#include "kursvang/ui/panels/panel_host.h"
#include "kursvang/ui/views/tab_eao.h"

namespace kursvang {

TfTreePnl* MakeAarligOplPanel(QWidget* owner) {
    auto* panel = new TfTabEAO(owner);
    PanelHost* host = dynamic_cast<PanelHost*>(owner);
    if (!host)
        return panel;
    // Captures the bare host pointer, so the owner must outlive the callback. A false answer
    // leaves the panel's fields untouched.
    panel->Forbered = [host](TfTabEAO& p) {
        TKunde* kunde = host->WorkingKunde();
        const PanelNodeKind node = host->ShownNode();
        if (!kunde || node == PanelNodeKind::Andet)
            return false;
        const bool aktier = node == PanelNodeKind::AktieAarlig;
        p.Layout = aktier ? TfTabEAO::LayoutAktier : TfTabEAO::LayoutObligationer;
        p.Beskatning = kunde->Beskatning;
        p.BusinessObj = aktier ? &kunde->Aktier() : &kunde->Obligationer();
        return true;
    };
    return panel;
}

} // namespace kursvang
