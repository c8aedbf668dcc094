#pragma once
// What every report builder shares: report numbers and titles, the settings
// a report prints with, amount formatting and summing, the rows that
// go to the print engine's section builder or to a worksheet, the standard
// layouts, title, heading, totals and footer rows.

#include "kursvang/print/section_report.h"
#include "kursvang/reports/worksheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kursvang {
class TKunde;
class TVaerdiPapir;
} // namespace kursvang

namespace kursvang::reports {

using print::PrintFont;
using print::THiPrintNT;

/// The print font when none is stored (and before the report choice sets one).
inline const PrintFont kStandardPrintFont{"Tahoma", 10, 0};

/// How a report shows an amount: its decimals, and whether an amount below 0.001 in absolute value is
/// left empty.
struct AmountStyle {
    int decimals = 0;
    bool suppressZero = true;
};

/// How a report prints its amounts and tables, its decimals aside: zero suppression, graphics and the line
/// widths and shades they give, the print font. A report run holds it beside its decimals and gives it its
/// graphics values (ApplyGraphics) when it is made.
struct ReportLook {
    bool UndertrykZero = true;
    bool UdenGrafik = false;

    int LinieTop = 2, LinieBund = 2, LinieVenstre = 2, LinieHoejre = 2;
    std::uint8_t Skygge1 = 220;
    std::uint8_t Skygge2 = 240;

    /// The print font (name, size, style); a report takes it with the style and size of a layout.
    PrintFont Skrift = kStandardPrintFont;

    /// The line widths and shades of UdenGrafik.
    void ApplyGraphics();
    /// The print font with the given style and, when above 0, size.
    PrintFont SkriftMed(int style, int size = 0) const;
};

/// The settings a report prints with: its look and the decimals its amounts are printed, summed and
/// formatted with. A report reads them from its run (RapportKoersel::Indstillinger), which is made with
/// them; whoever makes a run keeps their own (the report choice window, the options a report file is
/// written with) and no report reaches them.
/// At program start: whole kroner, zero amounts left empty, lines and shading on, the standard font.
struct TReportSettings : ReportLook {
    int AntalDecimaler = 0;

    /// The amounts at the settings' decimals and zero suppression.
    AmountStyle Amounts() const { return {AntalDecimaler, UndertrykZero}; }
    /// The amounts at other decimals, zero suppressed as the settings say.
    AmountStyle AmountsWith(int decimals) const { return {decimals, UndertrykZero}; }
};

/// What the report choice lets a user set for how reports print. A new one
/// holds the program's first values: the standard font, whole kroner, zero
/// amounts left empty, lines and shading on.
struct ReportOptions {
    PrintFont font = kStandardPrintFont;
    int decimals = 0;
    bool zeroSuppression = true;
    bool grid = true;
};
/// The settings `options` give; a run made with them gives them their graphics values.
TReportSettings SettingsOf(const ReportOptions& options);

/// A grey as a colour.
print::TColor GreyColor(std::uint8_t level);

/// The title of report 1..28; empty for 0 and unknown numbers.
std::string GetReportTitle(int reportNo);
inline constexpr int kReportCount = 28;

// ---- Amounts ----
/// Danish, thousands points, halves away from zero at the last decimal; an
/// amount that rounds to zero is "0" (with its decimals), never "-0".
std::string FormatReportAmount(int decimals, double value);
std::string ZeroTextToEmpty(const std::string& text);
/// Below 0.001 in absolute value counts as zero when zero suppression is on.
bool IsSuppressedZero(AmountStyle style, double value);
std::string FormatAmountSuppressZero(AmountStyle style, double value);
/// Rounded to `decimals` places with halves to the even neighbour.
double RoundHalfEven(int decimals, double value);
/// At 0 decimals a row amount is rounded half to even before it is summed and shown.
double RoundRowAmount(int decimals, double value);
std::string AddAndFormatAmount(int decimals, double& sum, double value);
std::string AddAndFormatAmountSuppressZero(AmountStyle style, double& sum, double value);
double AddToSum(double& sum, double value);
std::string BoldIf(const std::string& text, bool flag);
/// "(For undergruppe: ...)" / "(For følgende undergrupper: ...)" or empty.
std::string GetUndergruppeTekst(const TKunde& kunde);

// ---- The worksheet ----
/// The number format of a report's amounts in a worksheet: groups of thousands and the decimals.
std::string AmountFormat(int decimals);
/// An amount as a number cell in the report's amount format.
ExcelValue AmountValue(int decimals, double value);
/// A heading on one line, as a worksheet holds it: the print's forced line breaks ("_") taken out.
/// A break after a dividing hyphen joins the word ("Anskaffelses-_sum"), one after "/" joins the
/// two parts ("Salgs-/_ultimosum"); any other is a blank ("Reg._primo").
std::string HeadingOnOneLine(const std::string& heading);

/// A cell of a row as it prints (its text, codes and all) and as a worksheet holds it: a text,
/// or an amount that prints as its text and is held as its number, in the format of its decimals.
struct RowCell {
    std::string text;
    std::optional<double> amount;
    int decimals = 0;
    RowCell(std::string t)
        : text(std::move(t)) {}
    RowCell(const char* t)
        : text(t) {}
    static RowCell Amount(std::string shown, double value, int decimals) {
        RowCell cell(std::move(shown));
        cell.amount = value;
        cell.decimals = decimals;
        return cell;
    }
};
/// An amount as a security row shows it (zero suppression; at 0 decimals rounded half to even
/// first), added to `sum` as shown.
RowCell SummedAmount(AmountStyle style, double& sum, double value);
/// The same for a print or, when not `printing`, for a worksheet, which holds the number only: the same
/// number and sum, no text made.
RowCell SummedAmount(AmountStyle style, double& sum, double value, bool printing);
/// An amount shown with the style's zero suppression.
RowCell ShownAmount(AmountStyle style, double value);
/// An amount shown as it is, zero included.
RowCell PrintedAmount(int decimals, double value);
/// The cell's text bold when printing; an empty text stays empty.
RowCell BoldWhen(RowCell cell, bool printing);
/// A row of a layout to the section list of `kind`; with a worksheet, the worksheet row
/// `rowCounter` (texts as text cells, amounts as number cells), and the counter moves on.
void AddReportRow(THiPrintNT& builder, TMSExcel* excel, int& rowCounter, std::uint8_t kind,
                  const std::string& layout, const std::vector<RowCell>& cells);
/// Column headings: twice with the layout when printing (table head and body), else one worksheet
/// row of the headings on one line.
void AddHeadingRows(THiPrintNT& builder, TMSExcel* excel, int& rowCounter, const std::string& layout,
                    const std::vector<std::string>& headings);

// ---- Preparation ----
/// Clears what a report leaves in the builder and builds the user's header and
/// footer from the definition files in `folder` when `printing` (a worksheet
/// holds neither).
void PrepareReport(THiPrintNT& builder, const std::string& folder = {}, bool printing = true);

/// One column of a standard table report.
struct ReportColumn {
    std::string heading;
    double width = 2.0;
    /// 0 left, 1 centred, 2 right.
    std::uint8_t just = 0;
    bool autoWidth = false;
    /// The column's amounts are summed into the totals row.
    bool summed = false;
};

/// A cell of a security row: a text, or an amount that is formatted and summed.
struct ReportCell {
    bool isAmount = false;
    std::string text;
    double amount = 0;
    static ReportCell Text(std::string t) { return {false, std::move(t), 0}; }
    static ReportCell Amount(double v) { return {true, {}, v}; }
};

/// One builder run: where the rows go and the row counter of a worksheet.
/// Each builder states its columns and rows; the frame does the rest.
class ReportFrame {
public:
    /// `excel` none: print. `kundeFilNavn`: the path of the open customer file. `settings`: the
    /// report run's (RapportKoersel::Indstillinger), which its amounts are printed, summed and formatted
    /// with and its layouts drawn in.
    ReportFrame(THiPrintNT& builder, TMSExcel* excel, const TKunde& kunde, std::string kundeFilNavn,
                const TReportSettings& settings);

    THiPrintNT& Builder() { return builder_; }
    TMSExcel* Excel() { return excel_; }
    bool Printing() const { return excel_ == nullptr; }
    int RowCounter() const { return rowCounter_; }
    const TKunde& Kunde() const { return kunde_; }
    int Decimals() const { return settings_.AntalDecimaler; }
    const TReportSettings& Settings() const { return settings_; }
    /// The totals row holds the sums of the amounts as they are, without rounding: the print shows each
    /// sum at its decimals, and the worksheet holds it beside the rows' amounts as they are (in the format
    /// of the print's decimals), so that a worksheet column adds up to its total and the printed total is
    /// the figure the calculation gives. The rows print as ever (at 0 decimals rounded half to even), so a
    /// printed column may differ from its total by its rows' rounding.
    /// Otherwise a total is the sum of the amounts as the rows add them: at 0 decimals each rounded half to
    /// even first, at more as it is; it is printed at the decimals, and the worksheet holds each amount and
    /// total as the print shows it. So at 0 decimals a column, printed or in the worksheet, adds up to its
    /// total, and at more it may differ from it by its rows' rounding.
    void SumUnrounded() { sumUnrounded_ = true; }

    /// A security has a row: it has movements of the person and passes the subgroup choice.
    static bool HasRow(const TVaerdiPapir& papir, std::uint8_t person);

    /// "BodyHeader" (with its cell attributes), "Body", "BodySum" and
    /// "EnkeltLinie" for these columns.
    void DefineStandardLayouts(const std::vector<ReportColumn>& columns);
    /// The title (bold when printing), the subgroup line, further lines, a blank of 0.25.
    void AddTitleRows(const std::string& title, const std::vector<std::string>& moreLines = {});
    void AddColumnHeadings(const std::vector<std::string>& headings);
    void AddColumnHeadings2(const std::vector<std::string>& headings);
    /// The headings of the defined columns.
    void AddColumnHeadings();
    /// A body row of layout "Body": amounts formatted and summed into their column as SumUnrounded
    /// tells. A worksheet gets each amount as the number the print shows, or unrounded.
    void AddSecurityRow(const std::vector<ReportCell>& cells);
    /// A blank of 0.5, then "I alt", an empty cell and the sums of the summed columns: printed at the
    /// report's decimals, in a worksheet as the numbers the print shows, or the unrounded sums.
    void AddTotalsRow();
    /// The program line of the first-page footer (a worksheet has no footer).
    void AddReportFooter();

    /// A row of a layout to a section list, or a row of the worksheet.
    void AddReportRow(std::uint8_t kind, const std::string& layout, const std::vector<RowCell>& cells);
    void AddBlank(double height);

    double Sum(std::size_t column) const { return column < sums_.size() ? sums_[column] : 0; }

private:
    THiPrintNT& builder_;
    TMSExcel* excel_;
    const TKunde& kunde_;
    std::string kundeFilNavn_;
    TReportSettings settings_;
    bool sumUnrounded_ = false;
    int rowCounter_ = 1;
    std::vector<ReportColumn> columns_;
    std::vector<double> sums_;
};

} // namespace kursvang::reports
