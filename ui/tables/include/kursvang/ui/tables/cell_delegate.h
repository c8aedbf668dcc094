#pragma once
// Paints and edits the cells of a managed table: expand buttons and indents of
// nested lines, dot buttons, wrapped text in the cell's colours; line editors
// with the cell's picture mask, check boxes and drop-down lists.
//
// Enter or Tab ends an edit by validating it first: a refused text stays in
// the editor for correction and the bound value is unchanged.

#include "kursvang/ui/tables/table_manager.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <optional>

namespace kursvang {

/// Where and how the painter writes a cell's text.
struct TCellTextPlace {
    QRect Rect;   ///< the text is drawn in this rectangle
    QString Text; ///< as shown (a drop-down cell shows its entry's text)
    QFont Font;
    int Flags = 0; ///< alignment and word wrap, as QPainter::drawText takes them
};

class TCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TCellDelegate(TTableManager& manager, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    /// Paints one cell of the manager (also used by the header for line 0).
    static void PaintCell(QPainter* painter, const QRect& rect, const TTableManager& manager, int row,
                          int col, const QPalette& palette);
    /// Where PaintCell writes the text of the cell at `rect`; none for a cell
    /// without text (no cell, a check box). Raises for a definition the
    /// painter cannot draw.
    static std::optional<TCellTextPlace> TextPlace(const QRect& rect, const TTableManager& manager, int row,
                                                   int col);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    TTableManager& manager_;
    mutable bool refused_ = false;
    bool committing_ = false;
};

} // namespace kursvang
