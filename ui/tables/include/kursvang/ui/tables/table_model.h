#pragma once
// The Qt face of a table manager: an item model over its lines, the colours
// and fonts of its cells, and text measuring with real font metrics.
//
// Line n of the manager is model row n - 1: line 0, the header line, is
// shown by the horizontal header (headerData), so remembered positions keep
// counting the header as row 0.

#include "kursvang/foundation/kept_measures.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace kursvang {

/// The palette colour of a cell colour; system colours come from one table of
/// palette roles, so every table follows the application's style.
QColor TableColour(const TColor& colour, const QPalette& palette);
/// The QFont of a cell font, based on the application's font.
QFont TableFont(const TCellFont& font);

/// Measures wrapped text with QFontMetrics (fonts cached per family, size and weight).
/// A table repeats its texts (dates, amounts, codes, kinds) in row after row
/// and its layout measures every cell, so each font keeps the heights it has
/// measured per width, flags and text, and the widths per text: the same
/// question gets the same answer without laying the text out again.
class TQtTextMeasurer : public TTextMeasurer {
public:
    int TextHeight(const std::string& text, const TCellFont& font, int width, TCellAlignment alignment,
                   bool wordWrap) override;
    int TextWidth(const std::string& text, const TCellFont& font, bool wordWrap) override;
    bool DigitsInterchangeable(const std::string& text, const TCellFont& font) override;

    /// Heights kept per width and flags before that table starts afresh.
    static constexpr std::size_t kMaxKeptHeights = KeptMeasures<std::pair<int, int>>::kMaxPerContext;

private:
    struct Font {
        explicit Font(const QFontMetrics& m)
            : metrics(m)
            , height(m.height()) {}
        QFontMetrics metrics;
        int height; ///< of an empty text: asked for row after row, and not cheap to ask Qt for
        KeptMeasures<std::pair<int, int>> heights;      ///< per width and flags
        std::unordered_map<std::string, int> widths[2]; ///< whole texts, and widest pieces of wrapping ones
        int evenDigits = -1; ///< whether all digits and pairs of digits are equally wide; -1: not yet asked
        /// Per character beside a digit (and whether before it): whether it is spaced alike for every digit.
        std::map<std::pair<char16_t, bool>, bool> evenNeighbours;
    };
    Font& fontOf(const TCellFont& font);

    std::map<std::tuple<std::string, int, bool>, Font> fonts_;
    Font* last_ = nullptr; ///< the font asked for last, with its key below
    std::string lastFamily_;
    int lastPointSize_ = 0;
    bool lastBold_ = false;
};

class TTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Extra roles the delegate and the forms read.
    enum Role {
        HelpContextRole = Qt::UserRole + 1,
        LevelRole,
        IsParentRole,
        CellKindRole,
        ShowDefaultTextRole,
        CoreRowRole, ///< the manager's row number (model row + 1)
    };

    TTableModel(TTableManager& manager, QObject* parent = nullptr);

    TTableManager& Manager() const { return manager_; }
    /// Reads the lines again (rows, columns, everything).
    void Reset();
    /// The manager's row of a model row and back.
    static int CoreRow(int modelRow) { return modelRow + 1; }
    static int ModelRow(int coreRow) { return coreRow - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Whether the last setData was refused by the cell's validation.
    bool LastEditRefused() const { return lastRefused_; }

private:
    QVariant cellData(int coreRow, int col, int role) const;
    TTableManager& manager_;
    int rows_ = 0;
    int cols_ = 0;
    bool lastRefused_ = false;
};

} // namespace kursvang
