#pragma once
// The main window's navigation tree of the open customer: its seven nodes
// (the customer; shares with their purchases and sales and their yearly
// information; bonds likewise), their captions with the selected person's
// counts, and what each node is for the menus and the panels.

#include "kursvang/ui/main/menu_state.h"

#include <array>

class QTreeWidget;
class QTreeWidgetItem;

namespace kursvang {

class TKunde;

class CustomerTree {
public:
    /// Makes the nodes in `view` (emptied first), the customer node unfolded.
    void Build(QTreeWidget& view);

    QTreeWidgetItem* NodeKunde() const { return kunde_; }
    QTreeWidgetItem* NodeAktie() const { return aktie_; }
    QTreeWidgetItem* NodeAktieKS() const { return aktieKS_; }
    QTreeWidgetItem* NodeAktieAarlig() const { return aktieAarlig_; }
    QTreeWidgetItem* NodeObligation() const { return obligation_; }
    QTreeWidgetItem* NodeOblKS() const { return oblKS_; }
    QTreeWidgetItem* NodeOblAarlig() const { return oblAarlig_; }
    /// The seven nodes in tree order (empty entries before Build).
    std::array<QTreeWidgetItem*, 7> Nodes() const;

    /// What `node` is (None for no node or one not of this tree).
    MenuNode KindOf(const QTreeWidgetItem* node) const;
    /// `node` when it is one of the tree's own, else nullptr.
    QTreeWidgetItem* Own(QTreeWidgetItem* node) const;
    /// The share and bond nodes name the selected person's count of each
    /// when the setting DefaultSetting/VisPapirantal is on (none without a customer: 0).
    void UpdateCaptions(const TKunde* kunde);
    /// Writes where each node lies on screen into the UI trace.
    void Trace(const QTreeWidget& view) const;

private:
    QTreeWidgetItem* kunde_ = nullptr;
    QTreeWidgetItem* aktie_ = nullptr;
    QTreeWidgetItem* aktieKS_ = nullptr;
    QTreeWidgetItem* aktieAarlig_ = nullptr;
    QTreeWidgetItem* obligation_ = nullptr;
    QTreeWidgetItem* oblKS_ = nullptr;
    QTreeWidgetItem* oblAarlig_ = nullptr;
};

} // namespace kursvang
