// The cell writer of the spreadsheet export: the model's rows hand every
// value to it in column order; the reports decide where the cells go.
#pragma once

#include <string>

namespace kursvang {

class TExcelSink {
public:
    virtual ~TExcelSink() = default;
    virtual void AddText(const std::string& text) = 0;
    virtual void AddNumber(double value) = 0;
    // A date cell (day number, time ignored).
    virtual void AddDate(double date) = 0;
    // A date-and-time cell.
    virtual void AddDateTime(double dateTime) = 0;
};

} // namespace kursvang
