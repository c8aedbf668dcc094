#include "kursvang/ui/tables/ovc_table_ex.h"

#include "kursvang/ui/tables/cell_delegate.h"
#include "kursvang/ui/tables/table_model.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <map>

namespace kursvang {

// ---- header ------------------------------------------------------------------------------

TTableHeader::TTableHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    // Column widths come from LayoutChanged, so the user cannot drag them; the minimum of 1 keeps
    // Qt from widening a narrow column to the style's own minimum.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
}

void TTableHeader::SetHeight(int height) {
    if (height != height_) {
        height_ = height;
        updateGeometry();
    }
}

QSize TTableHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(height_);
    return s;
}

void TTableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    auto* model = qobject_cast<TTableModel*>(this->model());
    if (!model || !model->Manager().FindCell(0, logicalIndex)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    try {
        TCellDelegate::PaintCell(painter, rect, model->Manager(), 0, logicalIndex, palette());
        painter->save();
        painter->setPen(palette().color(QPalette::Dark));
        if (partsFromNext(logicalIndex))
            painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    } catch (const std::exception&) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }
}

// Decides whether a line is drawn to the right of a section by looking at the shown sections after
// it in visual order. With the captions "Kurs", "", "" the first two get no line and the third
// does; with "Kurs", "", "Antal" all three get one. The caller must have checked that the model is
// a TTableModel, since the cast is not tested here.
bool TTableHeader::partsFromNext(int section) const {
    const auto* model = qobject_cast<const TTableModel*>(this->model());
    const TTableManager& manager = model->Manager();
    const auto captioned = [&](int logical) {
        const TCell* cell = manager.FindCell(0, logical);
        return cell && !manager.GetCellText(*cell).empty();
    };
    bool lastShown = true;
    for (int v = visualIndex(section) + 1; v < count(); ++v) {
        const int logical = logicalIndex(v);
        if (isSectionHidden(logical))
            continue;
        if (captioned(logical))
            return true;
        lastShown = false;
    }
    // The last shown section closes the header; one before only blank sections runs on into them.
    return lastShown;
}

bool KeyNeverFolds(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_F1:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

// ---- view --------------------------------------------------------------------------------

TOvcTableEx::TOvcTableEx(QWidget* parent)
    : QTableView(parent)
    , measurer_(std::make_unique<TQtTextMeasurer>()) {
    header_ = new TTableHeader(this);
    setHorizontalHeader(header_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(19);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(true);
    // Tab leaves the table for the window's next control, as in every grid
    // of the program; the arrow keys move between the cells, and Tab in a
    // cell being edited moves on to the next cell.
    setTabKeyNavigation(false);
}

TOvcTableEx::~TOvcTableEx() {
    // Lets go only if the manager still points here; another view may have been attached to it
    // since.
    if (manager_ && manager_->OvcTable() == this)
        manager_->SetOvcTable(nullptr);
}

void TOvcTableEx::ManagerDestroyed() {
    // Cleared first so that SetTabMan does not call into the manager while it is being destroyed.
    manager_ = nullptr;
    SetTabMan(nullptr);
}

void TOvcTableEx::SetTabMan(TTableManager* manager) {
    if (manager_ && manager_->OvcTable() == this)
        manager_->SetOvcTable(nullptr);
    manager_ = manager;
    // The view is detached from both objects before they are deleted, so that it does not work on
    // a deleted model or delegate.
    setModel(nullptr);
    setItemDelegate(nullptr);
    delete model_;
    delete delegate_;
    model_ = nullptr;
    delegate_ = nullptr;
    if (!manager_)
        return;
    model_ = new TTableModel(*manager_, this);
    delegate_ = new TCellDelegate(*manager_, this);
    setModel(model_);
    setItemDelegate(delegate_);
    manager_->SetTextMeasurer(measurer_.get());
    manager_->SetOvcTable(this);
    verticalHeader()->setDefaultSectionSize(manager_->DefaultLineHeight());
}

void TOvcTableEx::SetShowsAllColumns(bool on) {
    showsAllColumns_ = on;
    updateGeometry();
}

QSize TOvcTableEx::minimumSizeHint() const {
    QSize hint = QTableView::minimumSizeHint();
    if (!showsAllColumns_ || !manager_)
        return hint;
    // The columns at their least (a stretching one at its text's need), the
    // frame, and room for the vertical scroll bar.
    const std::vector<int> least = manager_->ComputeColumnWidths(0);
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < manager_->ColCount(); ++c)
        if (!manager_->ColProperty(c).Hidden)
            width += least[static_cast<std::size_t>(c)];
    // With a frame of 1, a scroll bar of 16 and columns of 100, 50 (hidden) and 80, the width is 2
    // + 16 + 180 = 198; a larger hint from Qt wins.
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

int TOvcTableEx::ClientWidth() const {
    return viewport()->width();
}

bool TOvcTableEx::UpdatesEnabled() const {
    return updatesEnabled();
}

void TOvcTableEx::SetUpdatesEnabled(bool on) {
    setUpdatesEnabled(on);
}

void TOvcTableEx::LinesChanged() {
    if (!model_)
        return;
    // Read before the reset, which clears the current index. Without a current cell the last
    // wanted one is used, so a cell asked for before its line existed is reached once the lines
    // arrive.
    const int row = ActiveRow() >= 0 ? ActiveRow() : wantedRow_;
    const int col = ActiveCol() >= 0 ? ActiveCol() : wantedCol_;
    model_->Reset();
    verticalHeader()->setDefaultSectionSize(manager_->DefaultLineHeight());
    LayoutChanged();
    applyRowsShown(0, manager_->LineCount());
    if (row >= 1 && manager_->AllowRedraw() && TTableModel::ModelRow(row) < model_->rowCount())
        SetActiveCell(row, col);
}

// Brings the hidden state of the rows in step for the manager lines from firstRow up to, but not
// including, endRow. The end is cut to both the model's and the manager's count, so neither is
// read past its end.
void TOvcTableEx::applyRowsShown(int firstRow, int endRow) {
    if (!model_ || !manager_->AllowRedraw())
        return;
    const int rows = std::min({model_->rowCount(), manager_->LineCount() - 1, TTableModel::ModelRow(endRow)});
    for (int r = std::max(TTableModel::ModelRow(firstRow), 0); r < rows; ++r) {
        const bool hidden = manager_->Line(TTableModel::CoreRow(r)).Hidden;
        if (isRowHidden(r) != hidden)
            setRowHidden(r, hidden);
    }
}

void TOvcTableEx::RowsShownChanged(int firstRow, int endRow) {
    // Restored afterwards instead of simply switched on, so a caller that has turned updates off
    // keeps them off.
    const bool wasOn = updatesEnabled();
    setUpdatesEnabled(false);
    applyRowsShown(firstRow, endRow);
    setUpdatesEnabled(wasOn);
}

// Columns are set even while AllowRedraw is false; the row part, which visits each body line
// twice, waits until redrawing is allowed.
void TOvcTableEx::LayoutChanged() {
    if (!model_ || !manager_)
        return;
    for (int c = 0; c < std::min(manager_->ColCount(), model_->columnCount()); ++c) {
        const TColProperty& p = manager_->ColProperty(c);
        if (isColumnHidden(c) != p.Hidden)
            setColumnHidden(c, p.Hidden);
        if (header_->sectionSize(c) != p.ActualWidth && !p.Hidden)
            header_->resizeSection(c, p.ActualWidth);
    }
    if (!manager_->AllowRedraw())
        return;
    const int rows = std::min(model_->rowCount(), manager_->LineCount() - 1);
    QHeaderView* vh = verticalHeader();
    // The most common height becomes the default, so that only the other rows
    // need a size of their own.
    std::map<int, int> counts;
    for (int r = 0; r < rows; ++r)
        ++counts[manager_->Line(TTableModel::CoreRow(r)).Height];
    if (!counts.empty()) {
        // For heights 19, 19 and 38 the default becomes 19. On a tie the smaller height wins,
        // because the map is in ascending order and max_element returns the first maximum.
        const auto common = std::max_element(
            counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        if (vh->defaultSectionSize() != common->first)
            vh->setDefaultSectionSize(common->first);
    }
    // A folded row gets its height too: the header keeps it for the row
    // and gives it back when the row is unfolded, where the row would
    // otherwise come back in the height of another width or one line.
    for (int r = 0; r < rows; ++r) {
        const int h = manager_->Line(TTableModel::CoreRow(r)).Height;
        // sectionSize gives 0 for a hidden row, so its stored height cannot be compared and is set
        // each time.
        if (vh->isSectionHidden(r) || vh->sectionSize(r) != h)
            vh->resizeSection(r, h);
    }
    if (manager_->LineCount() > 0)
        header_->SetHeight(manager_->Line(0).Height);
    if (showsAllColumns_)
        updateGeometry();
}

void TOvcTableEx::Repaint() {
    viewport()->update();
    header_->viewport()->update();
}

int TOvcTableEx::TopRow() const {
    const int r = rowAt(0);
    return r < 0 ? 1 : TTableModel::CoreRow(r);
}

void TOvcTableEx::SetTopRow(int row) {
    if (!model_ || row < 1 || TTableModel::ModelRow(row) >= model_->rowCount())
        return;
    // rowViewportPosition counts from the visible top, so the scrolled distance is added to get a
    // scroll bar value: a row seen at 95 in a view scrolled by 190 gives 285. This relies on
    // ScrollPerPixel from the constructor.
    verticalScrollBar()->setValue(rowViewportPosition(TTableModel::ModelRow(row)) + verticalOffset());
}

int TOvcTableEx::LeftCol() const {
    const int c = columnAt(0);
    return c < 0 ? 0 : c;
}

void TOvcTableEx::SetLeftCol(int col) {
    if (!model_ || col < 0 || col >= model_->columnCount())
        return;
    horizontalScrollBar()->setValue(header_->sectionPosition(col));
}

int TOvcTableEx::ActiveRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? TTableModel::CoreRow(i.row()) : -1;
}

int TOvcTableEx::ActiveCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void TOvcTableEx::SetActiveCell(int row, int col) {
    // Noted before the checks, so the wish survives when there is no model or the line does not
    // exist yet; LinesChanged tries it again if no cell is current.
    wantedRow_ = row;
    wantedCol_ = col;
    if (!model_ || row < 1)
        return;
    const QModelIndex i = model_->index(TTableModel::ModelRow(row), col);
    if (i.isValid())
        setCurrentIndex(i);
}

void TOvcTableEx::SetHelpContext(int context) {
    helpContext_ = context;
}

void TOvcTableEx::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    emit resized();
}

// Offers a key in a fixed order: the manager, the slots on keyDown, help for F1, then Qt's own
// handling. A result of 0 from KeyDown means the key is used up. Exceptions end in a message box
// because Qt does not support them leaving an event handler.
void TOvcTableEx::keyPressEvent(QKeyEvent* event) {
    try {
        if (manager_) {
            unsigned shift = 0;
            if (event->modifiers() & Qt::ShiftModifier)
                shift |= ssShift;
            if (event->modifiers() & Qt::AltModifier)
                shift |= ssAlt;
            if (event->modifiers() & Qt::ControlModifier)
                shift |= ssCtrl;
            if (manager_->KeyDown(event->key(), shift) == 0) {
                event->accept();
                return;
            }
        }
        // A key event arrives accepted; ignoring it first makes a later isAccepted mean that a
        // slot took the key.
        event->ignore();
        emit keyDown(event);
        if (event->isAccepted())
            return;
        // F1: the owner's topic when it asks for it, else the program's help
        // takes the key with the table's context (which may follow the row).
        if (event->key() == Qt::Key_F1) {
            if (isSignalConnected(QMetaMethod::fromSignal(&TOvcTableEx::helpRequested))) {
                emit helpRequested(helpContext_);
                event->accept();
            } else {
                event->ignore();
            }
            return;
        }
        QTableView::keyPressEvent(event);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.what()));
    }
}

void TOvcTableEx::mousePressEvent(QMouseEvent* event) {
    try {
        const QPoint pos = event->position().toPoint();
        const QModelIndex i = indexAt(pos);
        if (manager_ && i.isValid() && event->button() == Qt::LeftButton) {
            // Taken before the current cell changes, since setCurrentIndex may scroll the view;
            // the manager thus gets the place of the click relative to the cell as it was when
            // clicked.
            const QRect r = visualRect(i);
            // The fold button of a line answers the first click, also on a
            // line that is not the active one yet (a button that needs a
            // click to be reached and another to act cannot be unfolded by
            // a click, and a quick second click arrives as a double click).
            const int row = TTableModel::CoreRow(i.row());
            if (i.column() == 0 && manager_->IsParentLine(row) && currentIndex() != i)
                setCurrentIndex(i);
            manager_->MouseDown(TTableModel::CoreRow(i.row()), i.column(), pos.x() - r.left(),
                                pos.y() - r.top(), r.width());
        }
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.what()));
    }
    QTableView::mousePressEvent(event);
}

void TOvcTableEx::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // An invalid index leaves the wanted cell alone, so that LinesChanged can return to it.
    if (!current.isValid())
        return;
    const int row = TTableModel::CoreRow(current.row());
    wantedRow_ = row;
    wantedCol_ = current.column();
    if (manager_)
        manager_->ActiveCellMoved(row, current.column());
    emit activeCellMoved(row, current.column());
}

// Closes an open editor and tells whether the caller may go on; false means the model refused the
// text and the editor stays open. A line edit that was not modified is closed without a write,
// while an editor of another kind has no such flag to ask and is committed.
bool TOvcTableEx::EndEdit() {
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || line->isModified()) {
        commitData(editor);
        if (line && model_ && model_->LastEditRefused())
            return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

} // namespace kursvang
