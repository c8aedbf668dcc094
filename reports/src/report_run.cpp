/*
 * Turns the rows of one report run into print sections or worksheet rows and gives the builders
 * their layout and text helpers. RapportRaekker holds a reference to the run's context, and the
 * context's worksheet pointer decides the target: null means printing. The text, heading and
 * variant rows share one row counter, so they must be added in the order they are to stand.
 * Layouts are defined by name first, and rows then refer to them by that name. The report number
 * tests at the end decide which securities a report loops over and how its title names them.
 */
#include "report_run.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"

namespace kursvang::reports {

// Only the reference is kept, so the context must outlive this object.
RapportRaekker::RapportRaekker(const RapportKontekst& k)
    : k_(k) {}

int RapportRaekker::Decimals() const {
    return k_.koersel.AntalDecimaler();
}

TReportSettings RapportRaekker::Indstillinger() const {
    return k_.koersel.Indstillinger();
}

void RapportRaekker::Row(const std::string& layout, const std::vector<RowCell>& cells) {
    AddReportRow(k_.builder, k_.excel, rowCounter_, print::skBody, layout, cells);
}

void RapportRaekker::VariantRow(std::vector<ExcelValue> values) {
    if (!k_.excel)
        return;
    // Writes at the current row and then moves on, so the first variant row of a fresh run lands
    // in row 1.
    WriteVariantRow(rowCounter_, *k_.excel, std::move(values));
    ++rowCounter_;
}

void RapportRaekker::Headings(const std::string& layout, const std::vector<std::string>& headings) {
    AddHeadingRows(k_.builder, k_.excel, rowCounter_, layout, headings);
}

void RapportRaekker::Blank(double height) {
    k_.builder.AddBlankSection(print::skBody, height);
}

void RapportRaekker::Title(const std::string& title) {
    // The layout "EnkeltLinie" is looked up by name, so the caller defines it before the title.
    Row("EnkeltLinie", {BoldIf(title, Printing())});
    if (std::string sub = GetUndergruppeTekst(k_.kunde); !sub.empty())
        Row("EnkeltLinie", {sub});
}

void RapportRaekker::Footer() {
    ReportFrame(k_.builder, k_.excel, k_.kunde, k_.kundeFilSti, k_.koersel.Indstillinger()).AddReportFooter();
}

namespace {

template <class T>
std::vector<T> Fill(const std::vector<T>& values, int cells) {
    std::vector<T> out;
    // Cells past the end of the list take its last value: {0, 2} over 4 cells gives 0, 2, 2, 2. An
    // empty list is tested first, because size() - 1 would wrap around on it.
    for (int i = 0; i < cells; ++i)
        out.push_back(values.empty() ? T{} : values[std::min<std::size_t>(i, values.size() - 1)]);
    return out;
}

} // namespace

void DefineLayout(print::THiPrintNT& builder, const TReportSettings& s, const std::string& name, int cells,
                  const std::vector<double>& widths, const std::vector<std::uint8_t>& justs, int fontStyle,
                  const std::vector<bool>& autoWidth, const std::vector<int>& top,
                  const std::vector<int>& bottom, const std::vector<int>& left,
                  const std::vector<int>& right) {
    builder.DefineSection(name, cells, 0.6, Fill(widths, cells), Fill(justs, cells), {s.SkriftMed(fontStyle)},
                          Fill(autoWidth, cells), Fill(top, cells), Fill(bottom, cells), Fill(left, cells),
                          Fill(right, cells));
}

// Changes a layout by its name, so it comes after the DefineLayout call for that name.
void ShadeLayout(print::THiPrintNT& builder, const std::string& name, std::uint8_t grey) {
    builder.SetSectionCellAttributes(name, {false}, {false}, {GreyColor(grey)}, {0.1}, {0.1});
}

void WrapWhiteLayout(print::THiPrintNT& builder, const std::string& name, double margin) {
    builder.SetSectionCellAttributes(name, {true}, {false}, {print::clWhite}, {margin}, {margin});
}

AllLines FourLines(const TReportSettings& s) {
    return {{s.LinieTop}, {s.LinieBund}, {s.LinieVenstre}, {s.LinieHoejre}};
}

std::string BoldIfText(const std::string& text, bool printing) {
    return text.empty() ? text : BoldIf(text, printing);
}

std::string PersonNavn(const TKunde& kunde, std::uint8_t person) {
    // Person 0 is the first person; every other number gives the second.
    return person == 0 ? kunde.Person1().Navn : kunde.Person2().Navn;
}

std::string DatoMedPunktum(double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Outside 0 to 9999 the four digit characters below would not come out as digits.
    if (y < 0 || y > 9999)
        return FormatDateTimeStr("dd.mm.yyyy", date);
    // The picture's digits written directly: a report writes a date on most of its rows.
    const char text[10] = {static_cast<char>('0' + d / 10),
                           static_cast<char>('0' + d % 10),
                           '.',
                           static_cast<char>('0' + m / 10),
                           static_cast<char>('0' + m % 10),
                           '.',
                           static_cast<char>('0' + y / 1000),
                           static_cast<char>('0' + y / 100 % 10),
                           static_cast<char>('0' + y / 10 % 10),
                           static_cast<char>('0' + y % 10)};
    // The array has no terminating zero, so the length is passed. 5 March 2016 gives 0 and 5, 0
    // and 3, then 2, 0, 1 and 6: "05.03.2016".
    return std::string(text, sizeof text);
}

std::string AarTekst(double date) {
    return FormatDateTimeStr("yyyy", date);
}

bool MedAktier(int reportNo) {
    // No number is excluded both here and in MedObligationer, so a report covers at least one
    // kind.
    return reportNo != 23 && reportNo != 24 && reportNo != 25;
}

bool MedObligationer(int reportNo) {
    return reportNo != 6 && reportNo != 8 && reportNo != 9;
}

std::string PapirArtTekst(int reportNo) {
    // Report 6 gives "aktier", 23 gives "obligationer", and a number in neither list gives both.
    if (!MedObligationer(reportNo))
        return "aktier";
    return MedAktier(reportNo) ? "aktier og obligationer" : "obligationer";
}

} // namespace kursvang::reports
