/*
 * Paints the cells of a table view and runs their editing, while a TTableManager holds the cells
 * and their definitions. Painting goes from paint() through PaintCell() to TextPlace(), which
 * settles the font, flags and rectangle of the text. An edit starts in createEditor(), where the
 * manager can refuse it; a finishing key in eventFilter() sends the text through setModelData() to
 * the model before the editor closes. refused_ carries the model's answer back to eventFilter(),
 * and committing_ marks the time the commit takes. Rows of the view go through CoreRow() before
 * the manager is asked.
 */
#include "kursvang/ui/tables/cell_delegate.h"

#include "kursvang/ui/tables/picture_mask.h"
#include "kursvang/ui/tables/table_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QValidator>

namespace kursvang {

namespace tg = table_geometry;

namespace {

// Lets the user type what the cell's picture mask allows.
class PictureValidator : public QValidator {
public:
    PictureValidator(const TCellDef& def, QObject* parent)
        : QValidator(parent)
        , mask_(def.PictureMask())
        , type_(def.DataType)
        , rangeLo_(def.RangeLo) {}
    // Answers Acceptable or Invalid, with no Intermediate: a keystroke the mask forbids is dropped
    // at once, and half-typed text counts as acceptable. Whether the finished text will do is
    // settled at the commit, where the model can refuse it.
    State validate(QString& input, int&) const override {
        return mask_.AcceptsTyping(input.toStdString(), type_, rangeLo_) ? Acceptable : Invalid;
    }

private:
    PictureMask mask_;
    TDataType type_;
    std::string rangeLo_;
};

// Combines the bits, so Ctrl+Shift gives ssShift | ssCtrl. Other modifiers, such as the keypad
// flag, are dropped.
unsigned ShiftState(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? ssShift : 0u) | ((m & Qt::AltModifier) ? ssAlt : 0u) |
           ((m & Qt::ControlModifier) ? ssCtrl : 0u);
}

// Everything but caRight and caCenter falls to the left. The result serves both as drawText()
// flags and, converted, as Qt::Alignment.
int AlignFlags(TCellAlignment a) {
    return (a == caRight    ? Qt::AlignRight
            : a == caCenter ? Qt::AlignHCenter
                            : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// The 12 x 12 expand button: a box with a plus (folded) or a minus.
void PaintExpandButton(QPainter* p, QPoint at, bool plus, bool enabled, const QPalette& pal) {
    // One less than the size, because the outline of drawRect() reaches one pixel beyond the
    // rectangle: 11 wide paints 12. box.right() is then left + 10, so the bars run from 3 to 7 and
    // cross at 5.
    const QRect box(at, QSize(tg::kExpandButton - 1, tg::kExpandButton - 1));
    p->save();
    p->setPen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p->fillRect(box, pal.color(QPalette::Base));
    p->drawRect(box);
    const int mid = box.top() + box.height() / 2;
    p->drawLine(box.left() + 3, mid, box.right() - 3, mid);
    if (plus) {
        const int cx = box.left() + box.width() / 2;
        p->drawLine(cx, box.top() + 3, cx, box.bottom() - 3);
    }
    p->restore();
}

// Where the expand button of a parent line's first cell sits.
QPoint ExpandButtonPos(const QRect& rect, const TTableManager& manager, int row) {
    const TCell& cell = manager.Line(row).Cells.at(0);
    const int level = cell.Line->Level;
    // The button's indent hangs on AutoIndent, while ContentRect() follows AutoIndentContent; the
    // two switches work apart from each other.
    return QPoint(rect.left() + cell.Def->LeftMargin + (manager.AutoIndent ? tg::kIndentPerLevel * level : 0),
                  rect.top() + tg::kButtonTop);
}

// The text rectangle of an ordinary cell before a dot button takes its part.
QRect ContentRect(const QRect& rect, const TTableManager& manager, const TCell& cell, int col) {
    QRect r = rect;
    const int level = cell.Line->Level;
    // Only the first column is indented, and only below level 0. A line on level 2 moves by two
    // steps of kIndentPerLevel plus 2 pixels.
    if (col == 0 && level > 0 && manager.AutoIndentContent)
        r.setLeft(r.left() + tg::kIndentPerLevel * level + 2);
    return r.adjusted(cell.Def->LeftMargin, 2, -cell.Def->RightMargin, -2);
}

// The 14 x 14 dot button of a csSubSpec cell: a raised button with three dots.
void PaintDotButton(QPainter* p, QPoint at, bool enabled, const QPalette& pal) {
    const QRect box(at, QSize(tg::kDotButton - 1, tg::kDotButton - 1));
    p->save();
    p->fillRect(box, pal.color(QPalette::Button));
    p->setPen(pal.color(QPalette::Light));
    p->drawLine(box.topLeft(), box.topRight());
    p->drawLine(box.topLeft(), box.bottomLeft());
    // The dark edges come after the light ones, so the two corners they share end up dark.
    p->setPen(pal.color(QPalette::Dark));
    p->drawLine(box.bottomLeft(), box.bottomRight());
    p->drawLine(box.topRight(), box.bottomRight());
    p->setPen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const int y = box.bottom() - 4;
    for (int x : {box.left() + 3, box.left() + 6, box.left() + 9})
        p->drawPoint(x, y);
    p->restore();
}

} // namespace

// Keeps a reference to the manager, which must therefore outlive the delegate.
TCellDelegate::TCellDelegate(TTableManager& manager, QObject* parent)
    : QStyledItemDelegate(parent)
    , manager_(manager) {}

// Gives no place when there is no cell or when the cell is drawn as a check box. Throws
// ETableManager for a definition that cannot be drawn, which paint() catches.
std::optional<TCellTextPlace> TCellDelegate::TextPlace(const QRect& rect, const TTableManager& manager,
                                                       int row, int col) {
    const TCell* cell = manager.FindCell(row, col);
    if (!cell)
        return std::nullopt;
    const TCellDef& def = *cell->Def;
    // The first cell of a parent line already carries the expand button, so a dot button is
    // refused there.
    if (col == 0 && manager.IsParentLine(row) && def.CellType() == csSubSpec)
        throw ETableManager(
            "En subspec er ikke tilladt i den første kolonne\rhvis den følgende linies level er "
            "større end liniens egen level");
    if (def.CellType() == csSubSpec && (def.ButtonKind != 0 || def.ButtonPosition > 1))
        throw ETableManager("Der opstod en ukendt fejl");
    // Mirrors the order of the branches in PaintCell(): on a parent line the expand button wins
    // over the check box, and the cell shows its text instead. Change both together.
    if (def.CellType() == csCheckBox && !(col == 0 && manager.IsParentLine(row)))
        return std::nullopt;
    TCellTextPlace place;
    place.Font = TableFont(def.Font);
    place.Flags = AlignFlags(def.Alignment) | Qt::TextExpandTabs | (def.WordWrap == 1 ? Qt::TextWordWrap : 0);
    place.Text = QString::fromStdString(manager.GetCellText(*cell));
    // A combo cell shows the text at its ItemIndex. With three values, index 2 shows the last one,
    // while -1 or 3 shows nothing.
    if (def.CellType() == csComboBox) {
        const auto& values = def.DropDownValues;
        place.Text = cell->ItemIndex >= 0 && cell->ItemIndex < static_cast<int>(values.size())
                         ? QString::fromStdString(values[static_cast<std::size_t>(cell->ItemIndex)].Text)
                         : QString();
    }
    const TTextInsets in = manager.TextInsets(row, col);
    place.Rect = rect.adjusted(in.Left, 2, -in.Right, -2);
    return place;
}

void TCellDelegate::PaintCell(QPainter* p, const QRect& rect, const TTableManager& manager, int row, int col,
                              const QPalette& palette) {
    const TCell* cell = manager.FindCell(row, col);
    if (!cell)
        return;
    const TCellDef& def = *cell->Def;
    // Called before save() and before any drawing: if the definition is refused by an exception,
    // the painter's state is still balanced for the plain painting in paint().
    const std::optional<TCellTextPlace> place = TextPlace(rect, manager, row, col);
    const TCellAttributes attr = manager.GetCellAttributes(row, col);
    p->save();
    // With LeaveBackground the highlight that paint() has filled in stays visible; LeaveTextColor
    // below picks the text colour that goes with it.
    if (!attr.LeaveBackground)
        p->fillRect(rect, TableColour(attr.Background, palette));
    p->setPen(attr.LeaveTextColor ? palette.color(QPalette::HighlightedText)
                                  : TableColour(attr.TextColor, palette));
    if (col == 0 && manager.IsParentLine(row)) {
        // The fold state is read from the next line: if that one is hidden, the parent is folded
        // and gets a plus. The bound check covers a parent on the last line.
        const bool folded = row + 1 < manager.LineCount() && manager.Line(row + 1).Hidden;
        PaintExpandButton(p, ExpandButtonPos(rect, manager, row), folded, cell->Enabled, palette);
    } else if (def.CellType() == csCheckBox) {
        const TCellValue v = cell->Data.Get();
        // A value that is not a bool counts as off. A cell without data gets no box at all, which
        // tells it apart from an unticked one.
        const bool* on = std::get_if<bool>(&v);
        QStyleOptionButton opt;
        opt.state = (on && *on ? QStyle::State_On : QStyle::State_Off) |
                    (cell->Enabled ? QStyle::State_Enabled : QStyle::State_None);
        const QSize box(QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth),
                        QApplication::style()->pixelMetric(QStyle::PM_IndicatorHeight));
        opt.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(AlignFlags(def.Alignment)), box,
                                       rect.adjusted(def.LeftMargin, 0, -def.RightMargin, 0));
        if (cell->Data.HasData())
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p);
    } else if (def.CellType() == csSubSpec) {
        const QRect r = ContentRect(rect, manager, *cell, col);
        // QRect::right() is the last pixel inside, hence the + 1. For a rectangle from 0 with
        // width 100 it is 99, and a button of 14 starts at 86.
        const int bx = def.ButtonPosition == 0 ? r.left() : r.right() + 1 - tg::kDotButton;
        PaintDotButton(p, QPoint(bx, rect.top() + tg::kButtonTop), cell->Enabled, palette);
    }
    // Outside the branches, as the text also goes beside an expand or dot button. Both button
    // painters restore the painter, so the pen set above still holds.
    if (place) {
        p->setFont(place->Font);
        p->drawText(place->Rect, place->Flags, place->Text);
    }
    p->restore();
}

void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const int row = TTableModel::CoreRow(index.row());
    if (!manager_.FindCell(row, index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    try {
        QPalette pal = option.palette;
        // The highlight follows the manager's active line, as the cell colours
        // do: a line left without it would show its text on no background.
        if (manager_.BrowseRow && row == manager_.GetActiveRow())
            painter->fillRect(option.rect, pal.color(QPalette::Highlight));
        PaintCell(painter, option.rect, manager_, row, index.column(), pal);
        // Drawn last, since the cell's background fill would cover it.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect.adjusted(0, 0, -1, -1);
            focus.palette = pal;
            focus.state = option.state;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
    } catch (const std::exception&) {
        // A definition the painter cannot draw: leave the plain cell rather
        // than let the error escape the paint event.
        QStyledItemDelegate::paint(painter, option, index);
    }
}

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    const int row = TTableModel::CoreRow(index.row());
    const TCell* cell = manager_.FindCell(row, index.column());
    // Returning null tells the view to open no editor, so a refusal by BeginEdit() ends the edit
    // here.
    if (!cell || !manager_.BeginEdit(row, index.column()))
        return nullptr;
    const TCellDef& def = *cell->Def;
    if (def.CellType() == csComboBox) {
        auto* combo = new QComboBox(parent);
        // The items must keep the order of DropDownValues: setEditorData() and setModelData()
        // exchange the position in the list, not the Value stored with each item.
        for (const auto& v : def.DropDownValues)
            combo->addItem(QString::fromStdString(v.Text), v.Value);
        return combo;
    }
    if (def.CellType() != csPicture)
        return nullptr;
    // Announced once it is settled that a line edit will be made; destroyEditor() reports the
    // matching CellExit().
    manager_.CellEnter(row, index.column());
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::Alignment(AlignFlags(def.Alignment)));
    edit->setFont(TableFont(def.Font));
    const PictureMask mask(def.PictureMask());
    // Texts are held in 255 characters; a number mask counts its digits, not the typed points.
    edit->setMaxLength(def.DataType == dtString && mask.MaxLength() > 0 ? mask.MaxLength() : 255);
    // setValidator() does not take ownership, so the editor is made the parent and the validator
    // goes with it.
    edit->setValidator(new PictureValidator(def, edit));
    const int col = index.column();
    // textEdited comes from the user's typing only, so the text loaded by setEditorData() does not
    // count as a change. Row and column are captured as they were when the editor opened.
    connect(edit, &QLineEdit::textEdited, this, [this, row, col](const QString& text) {
        manager_.CellChange(row, col);
        // The value shows whole while it is typed, as it does once it is held.
        manager_.FitTypedText(row, col, text.toStdString());
    });
    return edit;
}

void TCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
        return;
    }
    // setText() clears the modified flag and typing sets it, so the flag means "typed since the
    // last load". setModelData() and destroyEditor() rely on the same meaning.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (!edit->isModified()) // a refused text stays for correction
            edit->setText(index.data(Qt::EditRole).toString());
    }
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // Cleared first, so that an earlier refusal cannot hold the editor open when this commit
    // writes nothing or comes from a combo box.
    refused_ = false;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentIndex(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (!edit->isModified())
            return; // nothing typed: the value stays as it is
        model->setData(index, edit->text(), Qt::EditRole);
        // The model is asked for the outcome after setData(). With a model of another class
        // refused_ stays false and the editor closes.
        if (auto* tm = qobject_cast<TTableModel*>(model))
            refused_ = tm->LastEditRefused();
    }
}

void TCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QRect r = option.rect;
    if (const TCell* cell = manager_.FindCell(TTableModel::CoreRow(index.row()), index.column());
        cell && cell->Def->CellType() == csSubSpec) {
        // Keep the dot button visible beside the editor.
        if (cell->Def->ButtonPosition == 0)
            r.setLeft(r.left() + tg::kDotButton);
        else
            r.setRight(r.right() - tg::kDotButton);
    }
    editor->setGeometry(r);
}

// Reports the end of the edit to the manager before the base class disposes of the editor; the
// fitting comes last, once the edit is over. Only a line edit can report a modification, a combo
// box gives false.
void TCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    bool modified = false;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        modified = edit->isModified();
    manager_.CellExit(TTableModel::CoreRow(index.row()), index.column(), modified);
    QStyledItemDelegate::destroyEditor(editor, index);
    manager_.FitAfterEdit();
}

// Takes the steps in a fixed order: the definition's key handler, then the finishing keys, then
// the loss of focus, then Qt's own handling. Escape, unless a handler swallows it, reaches the
// base class, which closes the editor without a commit.
bool TCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The definition's key handlers see the editor's keys first.
        auto* key = static_cast<QKeyEvent*>(event);
        if (TCell* cell = manager_.GetActiveCell()) {
            const bool down = event->type() == QEvent::KeyPress;
            const auto& handler = down ? cell->Def->OnKeyDown : cell->Def->OnKeyUp;
            if (handler) {
                // A handler swallows the key by setting code to 0; a swallowed Enter thus commits
                // nothing. Any other new value has no effect, as the event itself goes on
                // unchanged.
                int code = key->key();
                handler(*cell, code, ShiftState(key->modifiers()));
                if (code == 0)
                    return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ends = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                          key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (ends) {
            committing_ = true;
            // The view answers this signal by calling setModelData() before emit returns, so
            // refused_ is up to date at the test below.
            emit commitData(editor);
            committing_ = false;
            if (refused_)
                return true; // keep the editor and its text
            // Tab and Backtab ask the view to go on to the neighbouring cell, while Enter just
            // closes. Returning true afterwards keeps the base class from committing a second time
            // for the same key.
            const auto hint = key->key() == Qt::Key_Tab       ? EditNextItem
                              : key->key() == Qt::Key_Backtab ? EditPreviousItem
                                                              : NoHint;
            emit closeEditor(editor, hint);
            return true;
        }
    }
    // Returning false still lets the editor have the event but skips the base class, which would
    // commit and close the editor in the middle of the running commit.
    if (event->type() == QEvent::FocusOut && committing_)
        return false; // a message box of the validation took the focus
    return QStyledItemDelegate::eventFilter(object, event);
}

bool TCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    // Only checkable cells are handled here; for them the left button or the space bar flips the
    // value without an editor.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The whole cell counts, not just the drawn box. A release outside it, after dragging
        // away, changes nothing.
        toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // the release already toggled
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
        return false;
    // Anything but Checked turns into Checked. The answer of setData() is passed on, so a change
    // the model rejects counts as an unhandled event.
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace kursvang
