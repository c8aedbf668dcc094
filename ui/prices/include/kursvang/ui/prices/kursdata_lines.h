#pragma once
// What the price-data viewer shows of one entry of the price database, without
// widgets: the memo lines (master data, then the monthly prices newest first)
// and the chart's points (oldest first, on the first day of each month).

#include "kursvang/model/auto_kurser.h"

#include <string>
#include <vector>

namespace kursvang {

struct KursPoint {
    double date = 0; ///< the first day of the month (day number)
    double kurs = 0;
};

/// The shortest decimal text of a number, with a decimal comma (4,25; 5).
std::string ShortestDecimal(double value);
/// "2016.03   123,45".
std::string KursLine(int maanedId, double kurs);

/// A share or bond: its master-data lines, "Kurser:" and the prices from
/// `endId` down to `beginId` that are not 0.
std::vector<std::string> PapirMemoLines(const TPapirRecord& record, int beginId, int endId);
std::vector<KursPoint> PapirChartPoints(const TPapirRecord& record, int beginId, int endId);

/// A currency: its rates other than 0, from the last month backwards.
std::vector<std::string> ValutaMemoLines(const TValutaRecord& record);
std::vector<KursPoint> ValutaChartPoints(const TValutaRecord& record);
/// The month of the first rate of a currency record.
inline constexpr int kFoersteValutaMaaned = 201211;

} // namespace kursvang
