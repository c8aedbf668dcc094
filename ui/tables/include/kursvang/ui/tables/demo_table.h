#pragma once
// A two-level table of securities and their movements with every kind of
// cell: the example the snapshot tool shows and the table the speed
// measurement builds. Plain C++ except RenderDemoTable.

#include "kursvang/ui/tables/table_data.h"
#include "kursvang/ui/tables/table_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QSize;

class QWidget;

namespace kursvang {

/// A movement line: date, kind, quantity, price, amount, share of the holding, included.
struct TDemoMovementRow : TTableData {
    double Dato = 0;
    std::int32_t PostType = 1; ///< 1 purchase, 2 sale
    double Antal = 0;
    double Kurs = 0;
    double Beloeb = 0;
    double Procent = 0;
    bool Medtag = true;
};

/// A security line and its movements.
struct TDemoSecurityRow : TTableData {
    std::string Fondskode;
    std::string Navn;
    double Beholdning = 0;
    bool Udfoldet = false;
    std::vector<TDemoMovementRow> Movements;
};

/// The column layout, the cell sets and the line definitions "LINE_A" (header),
/// "LINE_S" (security) and "LINE_M" (movement). The manager must be linked.
void DefineDemoTable(TTableManager& manager, double scale = 1.0);
/// Adds the header line and the lines of the securities and their movements
/// (the caller switches redrawing off around it).
void AddDemoLines(TTableManager& manager, std::vector<TDemoSecurityRow>& rows);
/// Builds the lines: the header, then each security at level 0 with its
/// movements at level 1; folds everything and unfolds the securities marked
/// Udfoldet. Redrawing is off while the lines are built and on afterwards.
void BuildDemoLines(TTableManager& manager, std::vector<TDemoSecurityRow>& rows);
/// Three securities, the first two with movements, for looking at.
std::vector<TDemoSecurityRow> SampleDemoRows();

/// The sample table drawn offscreen in a window of `size` (the Fusion style is
/// the caller's choice). Needs a QApplication.
QImage RenderDemoTable(const QSize& size);
/// The same table shown offscreen and handed to `look` while it stands.
void ShowDemoTable(const QSize& size, const std::function<void(QWidget&)>& look);

} // namespace kursvang
