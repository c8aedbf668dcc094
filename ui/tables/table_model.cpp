#include "kursvang/ui/tables/table_model.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

namespace kursvang {

// Explicit colours pass through unchanged. System colours are looked up in the given palette, so
// they follow the application's theme.
QColor TableColour(const TColor& colour, const QPalette& palette) {
    if (!colour.System)
        return QColor(colour.R, colour.G, colour.B);
    switch (colour.Sys) {
    case TSysColor::Window:
        return palette.color(QPalette::Base);
    case TSysColor::WindowText:
        return palette.color(QPalette::Text);
    case TSysColor::BtnFace:
        return palette.color(QPalette::Button);
    case TSysColor::BtnText:
        return palette.color(QPalette::ButtonText);
    case TSysColor::BtnShadow:
        return palette.color(QPalette::Mid);
    // The Active group is named outright, so the colour stays the same when the window loses
    // focus. A factor of 160 divides the brightness by 1.6: a value of 200 becomes 125.
    case TSysColor::ActiveCaption:
        // The colour of a title, a shade darker than the selection's: a
        // table's heading line must not look like a chosen line.
        return palette.color(QPalette::Active, QPalette::Highlight).darker(160);
    case TSysColor::CaptionText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case TSysColor::ActiveBorder:
        return palette.color(QPalette::Midlight);
    case TSysColor::GrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    }
    // A system colour without a case above falls back to the plain background of the table.
    return palette.color(QPalette::Base);
}

// Starts from the application's font, so an empty family or a point size of zero or less keeps the
// application's own setting.
QFont TableFont(const TCellFont& font) {
    QFont f = QApplication::font();
    if (!font.Family.empty())
        f.setFamily(QString::fromStdString(font.Family));
    if (font.PointSize > 0)
        f.setPointSize(font.PointSize);
    // Set in both cases: a cell that is not bold stays so even if the application's font is bold.
    f.setBold(font.Bold);
    return f;
}

TQtTextMeasurer::Font& TQtTextMeasurer::fontOf(const TCellFont& font) {
    // Neighbouring cells often share a font, so the last entry is tried before a key is built,
    // which would copy the family name. The string is compared last, being the dearest test.
    if (last_ != nullptr && lastPointSize_ == font.PointSize && lastBold_ == font.Bold &&
        lastFamily_ == font.Family)
        return *last_;
    const auto key = std::make_tuple(font.Family, font.PointSize, font.Bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end())
        it = fonts_.emplace(key, Font(QFontMetrics(TableFont(font)))).first;
    // last_ points into fonts_, so an entry must not be erased or moved while it is remembered
    // here. The three fields below must change together with it, or the shortcut would return the
    // metrics of another font.
    last_ = &it->second;
    lastFamily_ = font.Family;
    lastPointSize_ = font.PointSize;
    lastBold_ = font.Bold;
    return *last_;
}

int TQtTextMeasurer::TextHeight(const std::string& text, const TCellFont& font, int width,
                                TCellAlignment alignment, bool wordWrap) {
    Font& f = fontOf(font);
    const int align = alignment == caRight    ? Qt::AlignRight
                      : alignment == caCenter ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
    const int flags = align | Qt::TextExpandTabs | (wordWrap ? Qt::TextWordWrap : 0);
    // An empty text still takes up the height the font entry holds, so an empty cell does not
    // collapse to nothing.
    if (text.empty())
        return f.height;
    // Done before the key is made, so widths of 0 and -5 both become 1 and share one kept height.
    width = std::max(width, 1);
    // The key must hold everything besides the font that affects the layout. Alignment and word
    // wrap are both inside flags; a new layout option has to go there too, or a height kept for
    // another layout could come back.
    return f.heights.Get({width, flags}, text, [&] {
        // The rectangle is made far taller than any real text, so only the width limits the
        // layout. A quarter of INT_MAX leaves room for sums of coordinates.
        return f.metrics.boundingRect(QRect(0, 0, width, INT_MAX / 4), flags, QString::fromStdString(text))
            .height();
    });
}

namespace {

// The width of a text laid out on one line, as the painter lays it out.
int LineWidth(const QFontMetrics& fm, const QString& text) {
    return fm.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), Qt::AlignLeft | Qt::TextExpandTabs, text)
        .width();
}

} // namespace

// Without word wrap this is the width of the whole text. With it, this is the width of the widest
// piece that must stay together, the least a column needs to avoid breaking inside a piece.
int TQtTextMeasurer::TextWidth(const std::string& text, const TCellFont& font, bool wordWrap) {
    if (text.empty())
        return 0;
    Font& f = fontOf(font);
    // The two modes give different widths for the same text, so each has its own store.
    auto& kept = f.widths[wordWrap ? 1 : 0];
    if (const auto it = kept.find(text); it != kept.end())
        return it->second;
    const QString t = QString::fromStdString(text);
    int width = 0;
    if (!wordWrap) {
        width = LineWidth(f.metrics, t);
    } else {
        // The stretches between line-break chances, trailing spaces left
        // out. A number is not broken: the chance after a separator between
        // its digits ("1.250.000,75", "31-12-2016") is passed over, so the
        // column takes the whole number.
        const auto insideNumber = [&t](qsizetype at) {
            return at >= 2 && at < t.size() && t[at].isDigit() && t[at - 2].isDigit() &&
                   QStringLiteral(".,-/:").contains(t[at - 1]);
        };
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, t);
        qsizetype start = 0;
        // The finder returns -1 once it is past the end, which ends the loop. The end of the text
        // is itself a boundary and insideNumber rejects it, so the last stretch is measured too.
        for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
            // start stays where it was, so the next accepted boundary measures the joined stretch:
            // "31-12-2016" is measured once, from 0 to 10.
            if (insideNumber(end))
                continue;
            width = std::max(width, LineWidth(f.metrics, t.mid(start, end - start).trimmed()));
            start = end;
        }
    }
    kept.emplace(text, width);
    return width;
}

namespace {

// QChar::isDigit also accepts digits of other scripts, while the checks below try only '0' to '9'.
bool AsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Whether every text made by putting each digit in for the `%` of `pattern`
// has the same advance (fractions of a pixel count).
bool SameForEveryDigit(const QFontMetricsF& fm, const QString& pattern) {
    // The comparison is exact on purpose: a small difference per digit would add up over a long
    // number.
    const qreal first = fm.horizontalAdvance(QString(pattern).replace(QLatin1Char('%'), QLatin1Char('0')));
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QString(pattern).replace(QLatin1Char('%'), QLatin1Char(d))) != first)
            return false;
    return true;
}

} // namespace

// Tells whether the digits of a text can be swapped for others without changing its width. Equal
// digit widths are not enough, as kerning can shift a pair, so the digits are tried alone, beside
// each other and beside their neighbours in the text.
bool TQtTextMeasurer::DigitsInterchangeable(const std::string& text, const TCellFont& font) {
    Font& f = fontOf(font);
    const QFontMetricsF fm(TableFont(font));
    // A negative evenDigits means not yet tested. The test runs once per font entry, trying each
    // digit alone and then before and after every other digit.
    if (f.evenDigits < 0) {
        bool even = SameForEveryDigit(fm, QStringLiteral("%"));
        for (char d = '0'; even && d <= '9'; ++d)
            even = SameForEveryDigit(fm, QStringLiteral("%") + QLatin1Char(d)) &&
                   SameForEveryDigit(fm, QString(QLatin1Char(d)) + QStringLiteral("%"));
        f.evenDigits = even ? 1 : 0;
    }
    if (f.evenDigits == 0)
        return false;
    const QString t = QString::fromStdString(text);
    // The side is part of the key because kerning depends on order. In "1.5" the '1' asks about
    // "0." to "9.", and the '5' about ".0" to ".9".
    const auto evenBeside = [&](QChar c, bool before) {
        const auto key = std::make_pair(c.unicode(), before);
        auto it = f.evenNeighbours.find(key);
        if (it == f.evenNeighbours.end())
            it = f.evenNeighbours
                     .emplace(key, SameForEveryDigit(fm, before ? QString(c) + QStringLiteral("%")
                                                                : QStringLiteral("%") + QString(c)))
                     .first;
        return it->second;
    };
    // Pairs of digits are skipped, since the font-wide test has covered them. A text without
    // digits passes.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!AsciiDigit(t[i]))
            continue;
        if (i > 0 && !AsciiDigit(t[i - 1]) && !evenBeside(t[i - 1], true))
            return false;
        if (i + 1 < t.size() && !AsciiDigit(t[i + 1]) && !evenBeside(t[i + 1], false))
            return false;
    }
    return true;
}

TTableModel::TTableModel(TTableManager& manager, QObject* parent)
    : QAbstractTableModel(parent)
    , manager_(manager) {
    Reset();
}

void TTableModel::Reset() {
    beginResetModel();
    rows_ = std::max(manager_.LineCount() - 1, 0);
    cols_ = manager_.ColCount();
    endResetModel();
}

int TTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : rows_;
}

int TTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

// Takes the manager's line number, not the model's row, so that data and headerData can share it.
// An empty result leaves the choice to the view.
QVariant TTableModel::cellData(int coreRow, int col, int role) const {
    const TCell* cell = manager_.FindCell(coreRow, col);
    if (!cell)
        return {};
    const TCellType kind = cell->Def->CellType();
    switch (role) {
    case Qt::DisplayRole:
        if (kind == csCheckBox)
            return {};
        if (kind == csComboBox) {
            const auto& values = cell->Def->DropDownValues;
            // An index outside the list, such as -1 for no choice, shows as empty text.
            return cell->ItemIndex >= 0 && cell->ItemIndex < static_cast<int>(values.size())
                       ? QString::fromStdString(values[static_cast<std::size_t>(cell->ItemIndex)].Text)
                       : QString();
        }
        return QString::fromStdString(manager_.GetCellText(*cell));
    case Qt::EditRole:
        // The editor exchanges the position in the list, not its text; setData expects the same
        // form back.
        if (kind == csComboBox)
            return cell->ItemIndex;
        return QString::fromStdString(manager_.GetCellEditText(*cell));
    case Qt::CheckStateRole: {
        if (kind != csCheckBox)
            return {};
        const TCellValue v = cell->Data.Get();
        // A value that holds no bool, such as an empty one, shows as unchecked.
        const bool* b = std::get_if<bool>(&v);
        return (b && *b) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole: {
        const TCellAttributes a = manager_.GetCellAttributes(coreRow, col);
        return a.LeaveBackground ? QVariant() : QVariant(TableColour(a.Background, QApplication::palette()));
    }
    case Qt::ForegroundRole: {
        const TCellAttributes a = manager_.GetCellAttributes(coreRow, col);
        return a.LeaveTextColor ? QVariant() : QVariant(TableColour(a.TextColor, QApplication::palette()));
    }
    case Qt::FontRole:
        return TableFont(cell->Def->Font);
    case Qt::TextAlignmentRole: {
        const TCellAlignment al = cell->Def->Alignment;
        const int h = al == caRight ? Qt::AlignRight : al == caCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant(h | Qt::AlignVCenter);
    }
    case HelpContextRole:
        return cell->HelpContext;
    case LevelRole:
        return cell->Line->Level;
    case IsParentRole:
        return manager_.IsParentLine(coreRow);
    case CellKindRole:
        return static_cast<int>(kind);
    case ShowDefaultTextRole:
        return cell->ShowDefaultText;
    case CoreRowRole:
        return coreRow;
    default:
        return {};
    }
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
    // The counts are those of the last Reset, so an index beyond them never reaches the manager.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= cols_)
        return {};
    return cellData(CoreRow(index.row()), index.column(), role);
}

bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Cleared first, so that it speaks only of the latest call, even one that returns early.
    lastRefused_ = false;
    if (!index.isValid())
        return false;
    const int row = CoreRow(index.row());
    const int col = index.column();
    const TCell* cell = manager_.FindCell(row, col);
    if (!cell || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // Stays NoCell when the role does not suit the kind of cell, so such a call returns false
    // without counting as refused.
    TEditOutcome outcome = TEditOutcome::NoCell;
    const TCellType kind = cell->Def->CellType();
    // Only Qt::Checked counts as true; a partially checked state is committed as false.
    if (role == Qt::CheckStateRole && kind == csCheckBox)
        outcome = manager_.CommitCheck(row, col, value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole && kind == csComboBox)
        outcome = manager_.CommitComboIndex(row, col, value.toInt());
    else if (role == Qt::EditRole && kind == csPicture)
        outcome = manager_.CommitText(row, col, value.toString().toStdString());
    // Keeps a refused edit apart from other failures, as both return false.
    lastRefused_ = outcome == TEditOutcome::Refused;
    if (outcome != TEditOutcome::Stored)
        return false;
    // The form's done-edit handler may change other cells of the table.
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(this->index(0, 0), this->index(rows_ - 1, cols_ - 1));
    return true;
}

// Also the gate for setData, so what a view offers and what the model accepts stay alike. A place
// without a cell can be selected but not changed.
Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int row = CoreRow(index.row());
    const TCell* cell = manager_.FindCell(row, index.column());
    if (!cell)
        return f;
    const bool readOnly = manager_.GetCellAttributes(row, index.column()).ReadOnly;
    const TCellType kind = cell->Def->CellType();
    if (!readOnly && (kind == csPicture || kind == csComboBox) && (cell->Data.HasData()))
        f |= Qt::ItemIsEditable;
    // A check box is toggled in place, so it gets the checkable flag and not the editable one,
    // which would open an editor.
    if (!readOnly && kind == csCheckBox && cell->Data.HasData())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= cols_)
        return {};
    if (role == CoreRowRole)
        return 0;
    return cellData(0, section, role);
}

} // namespace kursvang
