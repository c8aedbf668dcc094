/*
 * Gives the reports a common look, common rules for amounts and one way to add rows, so that the
 * same report code can produce a printed page or a worksheet. A worksheet pointer that is set
 * sends rows to its cells as numbers and texts; a null one sends them to the builder as formatted
 * sections. In a ReportFrame, DefineStandardLayouts sets the columns and clears the sums,
 * AddSecurityRow adds to them and AddTotalsRow shows them, so the calls must come in that order.
 * The free amount functions keep a row's text, its number and the running sum in step.
 */
#include "kursvang/reports/report_frame.h"

#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/print_codes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kursvang::reports {

namespace {

struct TitleEntry {
    const char* format;
    const char* name;
};

constexpr const char* kAktier = "Aktier: %s";
constexpr const char* kBegge = "Aktier og obligationer: %s";
constexpr const char* kObligationer = "Obligationer: %s";

// The position is the report number less one, so inserting or moving an entry shifts the titles of
// those after it. Report 14 reads entry 13 and becomes "Aktier og obligationer: Totaloversigt".
constexpr TitleEntry kTitles[kReportCount] = {
    {kAktier, "Stamoplysninger"},
    {kAktier, "Statusoversigt"},
    {kAktier, "Bevægelsesoversigt Nominel"},
    {kAktier, "Bevægelsesoversigt Kursværdi"},
    {kAktier, "Bevægelsesoversigt Ansk. sum"},
    {kAktier, "Totaloversigt"},
    {kAktier, "Detailoversigt"},
    {kAktier, "Regnskabsnote"},
    {kAktier, "Anlægsnote"},
    {kAktier, "Avanceberegning"},
    {kAktier, "Avanceberegning Detaljeret"},
    {kAktier, "Opgørelse af værdi af porteføljeaktier ved begyndelsen af indkomståret 2010"},
    {kAktier, "Noter"},
    {kBegge, "Totaloversigt"},
    {kBegge, "Regnskabsnote"},
    {kBegge, "Anlægsnote"},
    {kObligationer, "Stamoplysninger"},
    {kObligationer, "Statusoversigt"},
    {kObligationer, "Detailoversigt"},
    {kObligationer, "Bevægelsesoversigt Nominel"},
    {kObligationer, "Bevægelsesoversigt Kursværdi"},
    {kObligationer, "Bevægelsesoversigt Ansk. sum"},
    {kObligationer, "Totaloversigt"},
    {kObligationer, "Regnskabsnote"},
    {kObligationer, "Anlægsnote"},
    {kObligationer, "Avanceberegning"},
    {kObligationer, "Avanceberegning Detaljeret"},
    {kObligationer, "Noter"},
};

// Replaces the first %s and leaves a format without one as it is. Percent signs in the argument
// have no effect, since this is plain text replacement.
std::string FillFormat(const std::string& format, const std::string& argument) {
    std::string out = format;
    if (auto at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, argument);
    return out;
}

// The element type follows the value, so a caller that needs bytes names it, as in
// Repeat<std::uint8_t>(n, 1); a bare 1 would give a vector of int.
template <class T>
std::vector<T> Repeat(std::size_t count, T value) {
    return std::vector<T>(count, value);
}

/// The cell margins of the standard layouts, left and right, in cm.
constexpr double kCelleMargen = 0.1;

} // namespace

// Works from UdenGrafik, so it has to run after that switch is set or changed. Without graphics
// the lines get width 0 and both shades become 255, which GreyColor turns into white.
void ReportLook::ApplyGraphics() {
    const int line = UdenGrafik ? 0 : 2;
    LinieTop = LinieBund = LinieVenstre = LinieHoejre = line;
    Skygge1 = UdenGrafik ? 255 : 220;
    Skygge2 = UdenGrafik ? 255 : 240;
}

// The style replaces the font's own style rather than adding to it. A size of 0 or less keeps the
// size of the report's font.
PrintFont ReportLook::SkriftMed(int style, int size) const {
    PrintFont font = Skrift;
    font.Style = style;
    if (size > 0)
        font.Size = size;
    return font;
}

TReportSettings SettingsOf(const ReportOptions& options) {
    TReportSettings s;
    s.AntalDecimaler = options.decimals;
    s.UndertrykZero = options.zeroSuppression;
    // The option says whether to draw the grid and the setting says whether to leave it out, hence
    // the negation. Line widths and shades are not set here; they follow from the switch in
    // ApplyGraphics.
    s.UdenGrafik = !options.grid;
    s.Skrift = options.font;
    return s;
}

// The same level goes into all three colour bytes, so 220 (0xDC) gives 0xDCDCDC, and the order of
// red and blue does not matter.
print::TColor GreyColor(std::uint8_t level) {
    const print::TColor g = level;
    return g | (g << 8) | (g << 16);
}

std::string GetReportTitle(int reportNo) {
    // Report numbers start at 1. A number outside the table gives an empty title instead of a read
    // past its ends.
    if (reportNo < 1 || reportNo > kReportCount)
        return {};
    const TitleEntry& entry = kTitles[reportNo - 1];
    return FillFormat(entry.format, entry.name);
}

// The sign goes when the text holds nothing but zeros and separators: "-0,00" becomes "0,00",
// while "-0,01" has a 1 in it and keeps its minus.
std::string FormatReportAmount(int decimals, double value) {
    std::string text = FormatReal(0, decimals, true, value);
    // A small negative amount rounds to zero; a report shows that zero as 0, never -0.
    if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0,.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Matches the exact text "0"; a zero written with decimals, such as "0,00", stays.
std::string ZeroTextToEmpty(const std::string& text) {
    return text == "0" ? std::string() : text;
}

// The limit is fixed and does not follow the decimals. With suppression on, 0.0005 is left out,
// but 0.3 in a report without decimals is still shown, although it rounds to 0.
bool IsSuppressedZero(AmountStyle style, double value) {
    return style.suppressZero && std::fabs(value) < 0.001;
}

std::string FormatAmountSuppressZero(AmountStyle style, double value) {
    return IsSuppressedZero(style, value) ? std::string() : FormatReportAmount(style.decimals, value);
}

// With no decimals 2.5 gives 2 and 3.5 gives 4. With two decimals 0.125 is scaled to 12.5, rounded
// to 12 and returned as 0.12.
double RoundHalfEven(int decimals, double value) {
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    if (decimals <= 0)
        return std::nearbyint(value);
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

// Without decimals a row is rounded before it is summed, so that the column adds up as printed:
// two rows of 0.6 show 1 and 1 and total 2, where the raw sum 1.2 would show 1. With decimals the
// value passes through unrounded.
double RoundRowAmount(int decimals, double value) {
    return decimals == 0 ? RoundHalfEven(0, value) : value;
}

std::string AddAndFormatAmount(int decimals, double& sum, double value) {
    const double rounded = RoundRowAmount(decimals, value);
    sum += rounded;
    return FormatReportAmount(decimals, rounded);
}

// A suppressed amount returns before the sum is touched, so what the row leaves out is missing
// from the total as well.
std::string AddAndFormatAmountSuppressZero(AmountStyle style, double& sum, double value) {
    if (IsSuppressedZero(style, value))
        return {};
    return AddAndFormatAmount(style.decimals, sum, value);
}

// Hands the value back unchanged so that the call can stand inside an expression, as it does in
// AddSecurityRow.
double AddToSum(double& sum, double value) {
    sum += value;
    return value;
}

// The marks #B and #b switch bold on and off in printed text. Worksheet passes give a false flag
// so that the marks do not end up in a cell.
std::string BoldIf(const std::string& text, bool flag) {
    return flag ? "#B" + text + "#b" : text;
}

// Empty when the customer has no subgroups selected, which AddTitleRows takes as a sign to add no
// line. One marked subgroup gets the singular wording; several are joined as "A, B".
std::string GetUndergruppeTekst(const TKunde& kunde) {
    if (!kunde.HasValgteUndergrupper())
        return {};
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < kunde.CountUndergrupper(); ++i)
        if (const TUndergruppeObj* u = kunde.GetUndergruppe(i); u && u->Udskriv)
            names.push_back(u->Tekst);
    if (names.size() == 1)
        return "(For undergruppe: " + names.front() + ")";
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return "(For følgende undergrupper: " + joined + ")";
}

// Zero decimals give "#,##0" and two give "#,##0.00". A negative count is treated as zero.
std::string AmountFormat(int decimals) {
    std::string format = "#,##0";
    if (decimals > 0)
        format += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return format;
}

ExcelValue AmountValue(int decimals, double value) {
    // A negative amount rounded to zero is written as 0, never as -0.
    ExcelValue cell = ExcelValue::OfNumber(value == 0 ? 0.0 : value);
    cell.format = AmountFormat(decimals);
    return cell;
}

// With | standing for the break character, "Anskaffel-|sessum" becomes "Anskaffelsessum",
// "Køb/|salg" becomes "Køb/salg" and "Antal|stk" becomes "Antal stk". A hyphen with a space before
// it is a dash and stays: "A -|B" becomes "A - B". A break at the start adds nothing.
std::string HeadingOnOneLine(const std::string& heading) {
    std::string out;
    for (std::size_t i = 0; i < heading.size(); ++i) {
        if (heading[i] != print::CellBreakChar) {
            out += heading[i];
            continue;
        }
        const bool afterHyphen = !out.empty() && out.back() == '-';
        const bool afterSlash = !out.empty() && out.back() == '/';
        if (afterHyphen && out.size() >= 2 && out[out.size() - 2] != ' ')
            out.pop_back(); // the dividing hyphen goes with the break
        else if (!afterSlash && !out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

namespace {

/// The amount's number as its text shows it: rounded at the report's decimals, 0 when the
/// text is left empty.
RowCell Shown(std::string text, int decimals, double value) {
    // The empty text is the sign that the amount was suppressed, so the number follows the text
    // and the two cannot disagree.
    const double shown = text.empty() ? 0.0 : RoundDec(decimals, value);
    return RowCell::Amount(std::move(text), shown == 0 ? 0.0 : shown, decimals);
}

} // namespace

RowCell SummedAmount(AmountStyle style, double& sum, double value) {
    return SummedAmount(style, sum, value, true);
}

// Does for a cell what AddAndFormatAmountSuppressZero does for a text. With printing false the
// text is left empty, but sum and number come out the same, so a worksheet and a print reach the
// same total. With two decimals 1.004 adds 1.004 to the sum while the cell holds 1.00.
RowCell SummedAmount(AmountStyle style, double& sum, double value, bool printing) {
    const int decimals = style.decimals;
    if (IsSuppressedZero(style, value))
        return RowCell::Amount({}, 0.0, decimals);
    const double rounded = RoundRowAmount(decimals, value);
    sum += rounded;
    const double shown = RoundDec(decimals, rounded);
    return RowCell::Amount(printing ? FormatReportAmount(decimals, rounded) : std::string(),
                           shown == 0 ? 0.0 : shown, decimals);
}

// Leaves a zero empty when the style asks for it, whereas PrintedAmount writes it out. Neither one
// adds to a sum.
RowCell ShownAmount(AmountStyle style, double value) {
    return Shown(FormatAmountSuppressZero(style, value), style.decimals, value);
}

RowCell PrintedAmount(int decimals, double value) {
    return Shown(FormatReportAmount(decimals, value), decimals, value);
}

RowCell BoldWhen(RowCell cell, bool printing) {
    // An empty text stays empty, as bold marks around nothing would turn it into a text of its
    // own. The cell's number is not changed.
    if (printing && !cell.text.empty())
        cell.text = BoldIf(cell.text, true);
    return cell;
}

// In a worksheet pass kind and layout have no effect, and columns count from 1 because col is
// raised before use. The row counter moves in that pass alone; a print leaves it as it was.
void AddReportRow(THiPrintNT& builder, TMSExcel* excel, int& rowCounter, std::uint8_t kind,
                  const std::string& layout, const std::vector<RowCell>& cells) {
    if (excel) {
        int col = 0;
        for (const RowCell& cell : cells)
            excel->SetCellValue(rowCounter, ++col,
                                cell.amount ? AmountValue(cell.decimals, *cell.amount)
                                            : ExcelValue::OfText(cell.text));
        ++rowCounter;
        return;
    }
    std::vector<std::string> texts;
    for (const RowCell& cell : cells)
        texts.push_back(cell.text);
    builder.AddSection(kind, layout, texts);
}

// A worksheet gets one row with the line breaks taken out. A print keeps the breaks and gets the
// headings twice, as table head and as an ordinary body row.
void AddHeadingRows(THiPrintNT& builder, TMSExcel* excel, int& rowCounter, const std::string& layout,
                    const std::vector<std::string>& headings) {
    if (excel) {
        std::vector<std::string> oneLine;
        for (const std::string& heading : headings)
            oneLine.push_back(HeadingOnOneLine(heading));
        WriteTextRow(rowCounter++, *excel, oneLine);
        return;
    }
    builder.AddSection(print::skTableHead, layout, headings);
    builder.AddSection(print::skBody, layout, headings);
}

// Empties the builder of everything from an earlier report, section definitions included. Layouts
// must therefore be defined after this call, or they are lost.
void PrepareReport(THiPrintNT& builder, const std::string& folder, bool printing) {
    builder.ClearFormHeader();
    builder.ClearFormFooter();
    builder.ClearPageHeader();
    builder.ClearPageFooter();
    builder.ClearBody();
    builder.ClearSectionDefs();
    // A worksheet pass writes its rows into the worksheet: nothing reads a header or footer it would build.
    if (printing)
        print::BuildPrnHeadFootSections(builder, folder);
    // Every column holds its heading and its widest value in the report's font and decimals.
    builder.FitColumnsToTexts = true;
}

ReportFrame::ReportFrame(THiPrintNT& builder, TMSExcel* excel, const TKunde& kunde, std::string kundeFilNavn,
                         const TReportSettings& settings)
    : builder_(builder)
    , excel_(excel)
    , kunde_(kunde)
    , kundeFilNavn_(std::move(kundeFilNavn))
    , settings_(settings) {}

bool ReportFrame::HasRow(const TVaerdiPapir& papir, std::uint8_t person) {
    // Person 0 is asked for as 0 and any other number as 1. A security also needs its subgroup to
    // be selected, so it can have movements and still get no row.
    return papir.HarBevaegelseFor(person == 0 ? 0 : 1) && papir.IsUndergruppeValgt();
}

void ReportFrame::DefineStandardLayouts(const std::vector<ReportColumn>& columns) {
    columns_ = columns;
    // Every call starts a new table with its sums at zero, so totals that are still wanted must be
    // added before the layouts are defined again.
    sums_.assign(columns.size(), 0.0);
    const TReportSettings& s = settings_;
    const std::size_t n = columns.size();
    const int count = static_cast<int>(n);
    std::vector<double> widths;
    std::vector<std::uint8_t> justs;
    std::vector<bool> autoWidth;
    for (const ReportColumn& c : columns) {
        widths.push_back(c.width);
        justs.push_back(c.just);
        autoWidth.push_back(c.autoWidth);
    }
    const auto top = Repeat(n, s.LinieTop), bottom = Repeat(n, s.LinieBund);
    const auto left = Repeat(n, s.LinieVenstre), right = Repeat(n, s.LinieHoejre);

    builder_.DefineSection("BodyHeader", count, 0.6, widths, Repeat<std::uint8_t>(n, 1),
                           {s.SkriftMed(print::fsBold)}, autoWidth, top, bottom, left, right);
    builder_.SetSectionCellAttributes("BodyHeader", {false}, {false}, {GreyColor(s.Skygge1)}, {kCelleMargen},
                                      {kCelleMargen});

    const PrintFont regular = s.SkriftMed(0);
    builder_.DefineSection("Body", count, 0.6, widths, justs, {regular}, autoWidth, top, bottom, left, right);

    std::vector<int> sumTop(n), sumBottom(n), sumLeft(n, 0), sumRight(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (s.UdenGrafik) {
            sumTop[i] = sumBottom[i] = i >= 2 ? 1 : 0;
        } else {
            sumTop[i] = s.LinieTop;
            sumBottom[i] = s.LinieBund;
            sumLeft[i] = i == 1 ? 0 : s.LinieVenstre;
            sumRight[i] = i == 0 ? 0 : s.LinieHoejre;
        }
    }
    builder_.DefineSection("BodySum", count, 0.6, widths, justs, {regular}, autoWidth, sumTop, sumBottom,
                           sumLeft, sumRight);
    builder_.DefineSection("EnkeltLinie", 1, 0.6, {10.0}, {0}, {regular}, {true}, {0}, {0}, {0}, {0});
}

void ReportFrame::AddReportRow(std::uint8_t kind, const std::string& layout,
                               const std::vector<RowCell>& cells) {
    // The namespace is spelled out because the member function hides the free function of the same
    // name.
    reports::AddReportRow(builder_, excel_, rowCounter_, kind, layout, cells);
}

// Goes to the builder in both passes and leaves the row counter alone, so a worksheet gets no
// empty row from it.
void ReportFrame::AddBlank(double height) {
    builder_.AddBlankSection(print::skBody, height);
}

// The line on subgroups stands between the title and the extra lines, and appears when
// GetUndergruppeTekst has something to say.
void ReportFrame::AddTitleRows(const std::string& title, const std::vector<std::string>& moreLines) {
    AddReportRow(print::skBody, "EnkeltLinie", {BoldIf(title, Printing())});
    if (std::string sub = GetUndergruppeTekst(kunde_); !sub.empty())
        AddReportRow(print::skBody, "EnkeltLinie", {sub});
    for (const std::string& line : moreLines)
        AddReportRow(print::skBody, "EnkeltLinie", {line});
    AddBlank(0.25);
}

void ReportFrame::AddColumnHeadings(const std::vector<std::string>& headings) {
    AddHeadingRows(builder_, excel_, rowCounter_, "BodyHeader", headings);
}

// DefineStandardLayouts does not define "BodyHeader2", so a report that calls this has to define
// that layout itself.
void ReportFrame::AddColumnHeadings2(const std::vector<std::string>& headings) {
    AddHeadingRows(builder_, excel_, rowCounter_, "BodyHeader2", headings);
}

// Takes the headings from the columns stored by DefineStandardLayouts, which must have been called
// first.
void ReportFrame::AddColumnHeadings() {
    std::vector<std::string> headings;
    for (const ReportColumn& c : columns_)
        headings.push_back(c.heading);
    AddColumnHeadings(headings);
}

void ReportFrame::AddSecurityRow(const std::vector<ReportCell>& cells) {
    const int decimals = settings_.AntalDecimaler;
    // Sums are held by cell position, text cells included, so that sums_[i] belongs to columns_[i]
    // in AddTotalsRow. The vector grows when a row has more cells than there were columns defined.
    if (sums_.size() < cells.size())
        sums_.resize(cells.size(), 0.0);
    if (excel_) {
        // The worksheet holds the numbers: the texts a print shows are not made, the sums are.
        int col = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const ReportCell& cell = cells[i];
            if (!cell.isAmount) {
                excel_->SetCellValue(rowCounter_, ++col, ExcelValue::OfText(cell.text));
                continue;
            }
            // The number as it is, or as the print shows it; summed as the print sums it.
            const double value =
                sumUnrounded_ ? AddToSum(sums_[i], cell.amount)
                              : *SummedAmount(settings_.Amounts(), sums_[i], cell.amount, false).amount;
            excel_->SetCellValue(rowCounter_, ++col, AmountValue(decimals, value));
        }
        ++rowCounter_;
        return;
    }
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ReportCell& cell = cells[i];
        if (!cell.isAmount) {
            texts.push_back(cell.text);
            continue;
        }
        // The row shows its amount as ever; the total is the sum of the amounts as they are, or of the
        // amounts as shown.
        double shownSum = 0;
        // When unrounded amounts are summed, shownSum takes the addition made while formatting and
        // is thrown away, so the column's sum is not raised twice.
        texts.push_back(AddAndFormatAmountSuppressZero(settings_.Amounts(),
                                                       sumUnrounded_ ? shownSum : sums_[i], cell.amount));
        // Three rows of 0.4 in a report without decimals give a sum of 1.2 here; summing the
        // amounts as shown would give 0. Suppressed amounts are counted here too.
        if (sumUnrounded_)
            AddToSum(sums_[i], cell.amount);
    }
    builder_.AddSection(print::skBody, "Body", texts);
}

// The first two columns are reserved for the label, so a sum there would not be shown. The sums
// are read but not cleared. Texts and values are built side by side, and the pass decides which
// set is used.
void ReportFrame::AddTotalsRow() {
    AddBlank(0.5);
    const int decimals = settings_.AntalDecimaler;
    const bool bold = Printing();
    std::vector<std::string> texts{BoldIf("I alt", bold), ""};
    std::vector<ExcelValue> values{ExcelValue::OfText("I alt"), ExcelValue::OfText("")};
    for (std::size_t i = 2; i < columns_.size(); ++i) {
        if (!columns_[i].summed) {
            texts.emplace_back();
            values.push_back(ExcelValue::OfText(""));
            continue;
        }
        const std::string amount = FormatAmountSuppressZero(settings_.Amounts(), sums_[i]);
        texts.push_back(amount.empty() ? amount : BoldIf(amount, bold));
        // An unrounded sum goes to the worksheet in full and the format alone limits its decimals.
        // Otherwise the cell gets the number the print shows, which is 0 for a suppressed total.
        values.push_back(AmountValue(
            decimals, sumUnrounded_ ? sums_[i] : *ShownAmount(settings_.Amounts(), sums_[i]).amount));
    }
    if (excel_) {
        WriteVariantRow(rowCounter_, *excel_, std::move(values));
        ++rowCounter_;
        return;
    }
    builder_.AddSection(print::skBody, "BodySum", texts);
}

void ReportFrame::AddReportFooter() {
    AddBlank(0.01);
    if (!Printing())
        return;
    // Defined at first use and kept, so a second footer in the same builder reuses the layout.
    // PrepareReport clears it with the other definitions.
    if (!builder_.FindSectionDef("Fod"))
        builder_.DefineSection("Fod", 1, 0.6, {80.0}, {0}, {settings_.SkriftMed(0, 6)}, {false}, {0}, {0},
                               {0}, {0});
    // A customer not saved yet has no file to name: the line ends with the version.
    const std::string fileName = std::filesystem::path(kundeFilNavn_).filename().string();
    // The folder is left out of the line: "data/1042.ab1" is printed after the version as "
    // (1042.ab1)".
    builder_.AddSection(print::skFormFooter, "Fod",
                        {"Kursvang 2016 version " + GetVersionText() +
                         (fileName.empty() ? std::string() : " (" + fileName + ")")});
}

} // namespace kursvang::reports
