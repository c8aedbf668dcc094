/*
 * Builds the fixed tree of a customer, with one branch for shares and one for bonds, and
 * translates its nodes into the menu's node kinds. Build stores the item pointers that the other
 * methods compare with or relabel. It must therefore run before Trace, which uses them unchecked,
 * while UpdateCaptions returns quietly if nothing is built. The widget owns the items; this class
 * only points at them.
 */
#include "kursvang/ui/main/customer_tree.h"

#include "kursvang/foundation/settings.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/model/kunde.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace kursvang {

// Clearing the view deletes its items, so pointers from an earlier Build die here and are replaced
// at once. Only the top node is unfolded, leaving the yearly and trading nodes hidden at first.
void CustomerTree::Build(QTreeWidget& view) {
    view.clear();
    kunde_ = new QTreeWidgetItem(&view, {QStringLiteral("Kunde")});
    aktie_ = new QTreeWidgetItem(kunde_, {QStringLiteral("Aktie")});
    aktieKS_ = new QTreeWidgetItem(aktie_, {QStringLiteral("Køb og salg")});
    aktieAarlig_ = new QTreeWidgetItem(aktie_, {QStringLiteral("Årlige oplysninger")});
    obligation_ = new QTreeWidgetItem(kunde_, {QStringLiteral("Obligation")});
    oblKS_ = new QTreeWidgetItem(obligation_, {QStringLiteral("Køb og salg")});
    oblAarlig_ = new QTreeWidgetItem(obligation_, {QStringLiteral("Årlige oplysninger")});
    kunde_->setExpanded(true);
}

// Parents come before their children, and Trace numbers its lines by this order.
std::array<QTreeWidgetItem*, 7> CustomerTree::Nodes() const {
    return {kunde_, aktie_, aktieKS_, aktieAarlig_, obligation_, oblKS_, oblAarlig_};
}

// Compares addresses, not texts, so captions with counts do not matter. Null and items of another
// tree give None.
MenuNode CustomerTree::KindOf(const QTreeWidgetItem* node) const {
    if (!node)
        return MenuNode::None;
    if (node == kunde_)
        return MenuNode::Kunde;
    if (node == aktie_)
        return MenuNode::Aktie;
    if (node == aktieKS_)
        return MenuNode::AktieKS;
    if (node == aktieAarlig_)
        return MenuNode::AktieAarlig;
    if (node == obligation_)
        return MenuNode::Obligation;
    if (node == oblKS_)
        return MenuNode::OblKS;
    if (node == oblAarlig_)
        return MenuNode::OblAarlig;
    return MenuNode::None;
}

QTreeWidgetItem* CustomerTree::Own(QTreeWidgetItem* node) const {
    return node && KindOf(node) != MenuNode::None ? node : nullptr;
}

void CustomerTree::UpdateCaptions(const TKunde* kunde) {
    if (!aktie_)
        return;
    if (ReadAppBool(0, "DefaultSetting", "VisPapirantal", true)) {
        // Without a customer, person 1 and zero counts are used, giving "Aktie (0)" and
        // "Obligation (0)".
        const TPersonNavn person = kunde ? kunde->PersonValgtNavn() : pPerson1;
        const int aktier = kunde ? kunde->CountAktierForPerson(person) : 0;
        const int obligationer = kunde ? kunde->CountObligationerForPerson(person) : 0;
        aktie_->setText(0, QStringLiteral("Aktie (%1)").arg(aktier));
        obligation_->setText(0, QStringLiteral("Obligation (%1)").arg(obligationer));
    } else {
        // The plain names are written back because an earlier call may have left counts in the
        // captions.
        aktie_->setText(0, QStringLiteral("Aktie"));
        obligation_->setText(0, QStringLiteral("Obligation"));
    }
}

void CustomerTree::Trace(const QTreeWidget& view) const {
    int index = 0;
    for (const QTreeWidgetItem* n : Nodes()) {
        // Item rectangles are relative to the viewport, not to the tree widget, so the viewport
        // does the mapping to screen coordinates.
        const QPoint centre = view.viewport()->mapToGlobal(view.visualItemRect(n).center());
        UiTrace(
            QStringLiteral("tree %1 %2 %3 %4").arg(index++).arg(centre.x()).arg(centre.y()).arg(n->text(0)));
    }
}

} // namespace kursvang
