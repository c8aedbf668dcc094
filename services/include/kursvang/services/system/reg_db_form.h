#pragma once
// The registry viewer's window: the tree of keys on the left, the values of
// the selected key on the right, read-only.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/services/system/registry_tree.h"

class QLabel;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kursvang::services {

class TfRegDBInfo : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfRegDBInfo(QWidget* parent = nullptr);
    // Shows the tree (hidden, with the panel's text, when it is empty).
    void ShowTree(const RegTree& tree);
    QSplitter* Splitter;
    QStackedWidget* TreePanel;
    QLabel* EmptyLabel;
    QTreeWidget* Tree;
    QTreeWidget* ValueList;
    TQwBmpBtn* CloseButton;
    // Whether the value list sorts by its text.
    bool SortByText = true;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void showValues(QTreeWidgetItem* item);
    bool splitterRestored_ = false;
    std::vector<std::shared_ptr<TRegDBObj>> objects_;
};

// The viewer of the run: its key list is expanded on the first opening and
// kept, so later openings show the same keys. True when closed with "&Luk".
bool ExecuteRegDBInfo(TRegDBInfo& info, QWidget* owner, int position);

} // namespace kursvang::services
