#pragma once
// Sample documents of the engine: a table report with a page header and
// footer, a repeated table heading, wrapped and decimal-aligned cells and a
// kept-together block. Used by the snapshot tool, the benchmark and tests.

namespace kursvang::print {

class TProgPrint;
class TTablePrint;

/// Binds the sample report's events to the component; every run then writes
/// a report of `rows` table rows.
void SetUpSampleTableReport(TProgPrint& print, TTablePrint& table, int rows);

} // namespace kursvang::print
