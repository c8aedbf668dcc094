#include "kursvang/ui/panels/aarlig_opl_dock.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/tab_eao.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace kursvang {

namespace {

// The node the tree is changing to. The main window activates its panel while
// the tree still shows the old node, so the panel learns the new one from the
// tree's changing event, which this wraps once the window has set it.
struct NodeVagt {
    QTreeWidgetItem* naeste = nullptr;
    bool installeret = false;

    void installer(TfTreeMain* main) {
        if (installeret || !main->TreeView->OnChanging)
            return;
        installeret = true;
        auto original = std::move(main->TreeView->OnChanging);
        main->TreeView->OnChanging = [this, original](TTreeView* tree, QTreeWidgetItem* node, bool& allow) {
            naeste = node;
            try {
                original(tree, node, allow);
            } catch (...) {
                naeste = nullptr;
                throw;
            }
            naeste = nullptr;
        };
    }
};

} // namespace

TfTreePnl* MakeAarligOplPanel(QWidget* owner) {
    auto* panel = new TfTabEAO(owner);
    auto* main = qobject_cast<TfTreeMain*>(owner);
    if (!main)
        return panel;
    auto vagt = std::make_shared<NodeVagt>();
    panel->Forbered = [main, vagt](TfTabEAO& p) {
        TKunde* kunde = main->WorkingKunde();
        QTreeWidgetItem* node = vagt->naeste ? vagt->naeste : main->TreeView->currentItem();
        if (!kunde || !node || (node != main->NodeAktieAarlig && node != main->NodeOblAarlig))
            return false;
        const bool aktier = node == main->NodeAktieAarlig;
        p.Layout = aktier ? TfTabEAO::LayoutAktier : TfTabEAO::LayoutObligationer;
        p.Beskatning = kunde->Beskatning;
        p.BusinessObj = aktier ? &kunde->Aktier() : &kunde->Obligationer();
        return true;
    };
    QPointer<TfTreeMain> mainPtr(main);
    QTimer::singleShot(0, panel, [mainPtr, vagt] {
        if (mainPtr)
            vagt->installer(mainPtr);
    });
    // Should the panel have been activated before the node was known, it shows
    // its layout once the new node is the current one.
    QObject::connect(
        main->TreeView, &QTreeWidget::currentItemChanged, panel,
        [main, panel, vagt] {
            vagt->installer(main);
            if (main->CurrentPanel != panel || panel->Built())
                return;
            try {
                panel->ActivatePanel();
            } catch (const std::exception& e) {
                ShowMessage(e.what(), MsgDlgType::Error, mbOK);
            }
        },
        Qt::QueuedConnection);
    return panel;
}

} // namespace kursvang
