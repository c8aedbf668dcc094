#include "kursvang/ui/panels/aarlig_opl_dock.h"

#include "kursvang/model/kunde.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/tab_eao.h"

namespace kursvang {

TfTreePnl* MakeAarligOplPanel(QWidget* owner) {
    auto* panel = new TfTabEAO(owner);
    auto* main = qobject_cast<TfTreeMain*>(owner);
    if (!main)
        return panel;
    panel->Forbered = [main](TfTabEAO& p) {
        TKunde* kunde = main->WorkingKunde();
        QTreeWidgetItem* node = main->PanelNode();
        if (!kunde || !node || (node != main->NodeAktieAarlig && node != main->NodeOblAarlig))
            return false;
        const bool aktier = node == main->NodeAktieAarlig;
        p.Layout = aktier ? TfTabEAO::LayoutAktier : TfTabEAO::LayoutObligationer;
        p.Beskatning = kunde->Beskatning;
        p.BusinessObj = aktier ? &kunde->Aktier() : &kunde->Obligationer();
        return true;
    };
    return panel;
}

} // namespace kursvang
