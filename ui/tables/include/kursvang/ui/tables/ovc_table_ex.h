#pragma once
// The grid every table form uses: a QTableView driven by a table manager.
//
// It is the manager's TTablePort: the manager's redraw switch suspends its
// updates, folding hides its rows in one batch, the layout sets its section
// sizes. Key presses go to the manager first (OnKeyDown), then to the form
// (keyDown signal), then to the view. A press on the active cell goes to the
// manager's click rule before the view moves the active cell.

#include "kursvang/ui/tables/table_manager.h"

#include <QHeaderView>
#include <QTableView>
#include <memory>

namespace kursvang {

class TTableModel;
class TCellDelegate;
class TQtTextMeasurer;

/// Keys that never fold a line where a key in the first column folds it:
/// moving (the arrows, Tab), leaving the window (Escape), help (F1) and a
/// modifier pressed alone (the start of a shortcut or an access letter).
bool KeyNeverFolds(int key);

/// The horizontal header: paints the manager's line 0 with its colours, wrapped.
/// Captionless sections after the last caption belong to it, as a security's
/// name runs on over the columns of its years: no line parts them.
class TTableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TTableHeader(QWidget* parent = nullptr);
    void SetHeight(int height);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Whether a parting line closes this section on the right.
    bool partsFromNext(int section) const;
    int height_ = 19;
};

class TOvcTableEx : public QTableView, public TTablePort {
    Q_OBJECT
    // Read by the program's help: F1 in the table opens this topic.
    Q_PROPERTY(int helpContext READ HelpContext WRITE SetHelpContext)
public:
    explicit TOvcTableEx(QWidget* parent = nullptr);
    ~TOvcTableEx() override;

    /// Links a manager (not owned): the view shows its lines from now on. The
    /// view and the manager may be destroyed in either order.
    void SetTabMan(TTableManager* manager);
    TTableManager* TabMan() const { return manager_; }
    TTableModel* TableModel() const { return model_; }
    TCellDelegate* Delegate() const { return delegate_; }
    /// Ends a running cell edit, keeping the value; false when the value was
    /// refused and the editor stays open.
    bool EndEdit();
    /// The help context of the active cell's row (see TTableManager::HandlesHelpContext).
    int HelpContext() const { return helpContext_; }
    /// A table of a few columns in a dialog shows them all: its least width
    /// is what its columns need (a window holding it grows to it) instead of
    /// a sideways scroll. Off by default: a panel's wide table scrolls.
    void SetShowsAllColumns(bool on);
    QSize minimumSizeHint() const override;

    // TTablePort
    int ClientWidth() const override;
    bool UpdatesEnabled() const override;
    void SetUpdatesEnabled(bool on) override;
    void LinesChanged() override;
    void RowsShownChanged(int firstRow, int endRow) override;
    void LayoutChanged() override;
    void Repaint() override;
    int TopRow() const override;
    void SetTopRow(int row) override;
    int LeftCol() const override;
    void SetLeftCol(int col) override;
    int ActiveRow() const override;
    int ActiveCol() const override;
    void SetActiveCell(int row, int col) override;
    void SetHelpContext(int context) override;
    void ManagerDestroyed() override;

signals:
    /// After the view handled a resize.
    void resized();
    /// After the active cell moved (the manager's row numbers).
    void activeCellMoved(int row, int col);
    /// A key the manager left; the form may accept the event to consume it.
    void keyDown(QKeyEvent* event);
    /// F1 on the table, with the help context of the active row.
    void helpRequested(int context);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyRowsShown(int firstRow, int endRow);
    TTableManager* manager_ = nullptr;
    TTableModel* model_ = nullptr;
    TCellDelegate* delegate_ = nullptr;
    TTableHeader* header_ = nullptr;
    std::unique_ptr<TQtTextMeasurer> measurer_;
    int helpContext_ = 0;
    int wantedRow_ = -1, wantedCol_ = -1; // the active cell to restore after a reset
    bool showsAllColumns_ = false;
};

} // namespace kursvang
