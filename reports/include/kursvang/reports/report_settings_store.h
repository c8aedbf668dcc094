#pragma once
// The report choice's settings: the graphic layout ("Print"), the print font
// ("PrintFont") and the remembered choices ("Printvalg").

#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"

namespace kursvang::reports {

/// Graphics, zero suppression and decimals, defaulting to the current values.
void ReadPrintSettings(TReportSettings& settings);
void WritePrintSettings(const TReportSettings& settings);

struct PrintFontSetting {
    PrintFont font = kStandardPrintFont;
    int color = 0;
};
/// The stored print font. The key "StyleStrikeout" holds the underline flag
/// and "StyleUnderline" the strike-out flag, as the stored settings always had them.
PrintFontSetting ReadPrintFontSetting();
void WritePrintFontSetting(const PrintFontSetting& setting);

/// "DefaultSetting"/"HuskValgteUdskrifter".
bool ReadHuskValg();
/// The remembered choices; years 0 and 1899 and dates 0 give empty fields.
ReportChoiceState ReadPrintvalg();
/// Writes every remembered choice and deletes the values of other report kinds.
void WritePrintvalg(const ReportChoiceState& state);

} // namespace kursvang::reports
