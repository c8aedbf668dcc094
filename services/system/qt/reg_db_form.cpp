/*
 * Shows information from the registration database as a tree on the left and the values of the
 * chosen node on the right. ExecuteRegDBInfo has ShowTree build the items from a RegTree, and a
 * change of the current item runs showValues, which finds the node's object through an address
 * stored in the item. The objects are kept alive by objects_, so that list and the tree must be
 * replaced together. The divider's position is read at the first show and stored when the dialog
 * ends.
 */
#include "kursvang/services/system/reg_db_form.h"

#include "form_placement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace kursvang::services {

namespace {

constexpr int kObjRole = Qt::UserRole + 1;

// Adds the nodes below item depth first. Each object found goes into keep, since the tree item
// holds only its address as a number and cannot own it.
void AddChildren(QTreeWidgetItem* item, const RegTreeNode& node,
                 std::vector<std::shared_ptr<TRegDBObj>>& keep) {
    for (const auto& child : node.Children) {
        auto* childItem = new QTreeWidgetItem(item, {QString::fromStdString(child.Text)});
        if (child.Obj) {
            keep.push_back(child.Obj);
            childItem->setData(0, kObjRole,
                               QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(child.Obj.get())));
        }
        AddChildren(childItem, child, keep);
    }
}

} // namespace

TfRegDBInfo::TfRegDBInfo(QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName(QStringLiteral("fRegDBInfo"));
    setWindowTitle(QStringLiteral("Informationer fra registreringsdatabase"));
    DialogPos->SavePosition = false;
    auto* layout = new QVBoxLayout(this);
    Splitter = new QSplitter(Qt::Horizontal, this);
    TreePanel = new QStackedWidget(Splitter);
    EmptyLabel = new QLabel(QStringLiteral("Ingen tilgængelige informationer"), TreePanel);
    EmptyLabel->setAlignment(Qt::AlignCenter);
    Tree = new QTreeWidget(TreePanel);
    Tree->setHeaderHidden(true);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    TreePanel->addWidget(EmptyLabel);
    TreePanel->addWidget(Tree);
    ValueList = new QTreeWidget(Splitter);
    ValueList->setRootIsDecorated(false);
    ValueList->setHeaderLabels({QStringLiteral("Navn"), QStringLiteral("Værdi")});
    // Names and values take the width they need; a long value scrolls sideways.
    ValueList->header()->setStretchLastSection(false);
    ValueList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ValueList->header()->setMinimumSectionSize(100);
    ValueList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueList->setAlternatingRowColors(true);
    Splitter->addWidget(TreePanel);
    Splitter->addWidget(ValueList);
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CloseButton = new TQwBmpBtn(this, TBitBtnKind::bkClose);
    CloseButton->setText(QStringLiteral("&Luk"));
    CloseButton->setDefault(true);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { showValues(current); });
    resize(620, 400);
}

// Replaces the whole content. The items go before objects_ is cleared, so no item is left with the
// address of a released object.
void TfRegDBInfo::ShowTree(const RegTree& tree) {
    Tree->clear();
    ValueList->clear();
    objects_.clear();
    if (tree.Empty()) {
        TreePanel->setCurrentWidget(EmptyLabel);
        return;
    }
    TreePanel->setCurrentWidget(Tree);
    for (const auto& top : tree.TopNodes) {
        auto* item = new QTreeWidgetItem(Tree, {QString::fromStdString(top.Text)});
        // A top item gets no address of its own, so choosing it empties the value list.
        AddChildren(item, top, objects_);
        item->setExpanded(true);
    }
    QTreeWidgetItem* select = nullptr;
    // Selected is a path of indexes: {0, 2, 1} means the first top item, its third child, then
    // that child's second child. An index out of range gives null, which lasts to the end of the
    // loop, so nothing is selected.
    for (std::size_t i = 0; i < tree.Selected.size(); ++i) {
        const int index = tree.Selected[i];
        select = i == 0 ? Tree->topLevelItem(index) : (select ? select->child(index) : nullptr);
    }
    if (select) {
        Tree->setCurrentItem(select);
        Tree->scrollToItem(select);
    }
    showValues(Tree->currentItem());
}

void TfRegDBInfo::showValues(QTreeWidgetItem* item) {
    ValueList->clear();
    // Off while rows are added; otherwise each new row would be sorted in at once.
    ValueList->setSortingEnabled(false);
    if (!item)
        return;
    const auto* obj = reinterpret_cast<const TRegDBObj*>(item->data(0, kObjRole).value<quintptr>());
    if (!obj)
        return;
    for (const auto& v : obj->Values) {
        const QString name = QString::fromStdString(v.Name);
        const QString value = QString::fromStdString(v.Value);
        auto* row = new QTreeWidgetItem(ValueList, {name, value});
        const QString hint =
            QStringLiteral("Navn: ") + name + QLatin1Char('\n') + QStringLiteral("Værdi: ") + value;
        row->setToolTip(0, hint);
        row->setToolTip(1, hint);
    }
    if (SortByText) {
        ValueList->setSortingEnabled(true);
        ValueList->sortItems(0, Qt::AscendingOrder);
    }
}

void TfRegDBInfo::showEvent(QShowEvent* e) {
    TfOxBaseDialog::showEvent(e);
    // Only the first show restores the divider, so a later one does not undo the user's change.
    if (!splitterRestored_) {
        splitterRestored_ = true;
        const int pos = ReadRegDBSplitterPosition(width());
        // With a splitter 600 wide and pos 200 the sizes are 200 and 400; max keeps the second at
        // 1 or more when pos reaches past the edge.
        Splitter->setSizes({pos, std::max(1, Splitter->width() - pos)});
    }
    if (TreePanel->currentWidget() == Tree)
        Tree->setFocus();
}

void TfRegDBInfo::done(int result) {
    // An exception while storing is shown as a message and the dialog still closes.
    Guarded(this, [this] {
        const auto sizes = Splitter->sizes();
        if (!sizes.isEmpty())
            StoreRegDBSplitterPosition(sizes.front());
    });
    TfOxBaseDialog::done(result);
}

bool ExecuteRegDBInfo(TRegDBInfo& info, QWidget* owner, int position) {
    TfRegDBInfo form(owner);
    form.HelpContext = info.HelpContext;
    form.ShowTree(info.BuildTree());
    PlaceForm(&form, position, owner);
    return form.exec() == QDialog::Accepted;
}

} // namespace kursvang::services
