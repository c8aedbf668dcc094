#pragma once
// What the gains and note builders share: one run's rows (to the section
// builder or to worksheet rows with their counter), layout definitions with
// per-cell lines, and small texts.

#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/report_frame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {
class TVaerdiPapir;
} // namespace kursvang

namespace kursvang::reports {

/// The rows of one builder run. The row counter is the worksheet row of the
/// next row, for text rows and mixed rows alike.
class RapportRaekker {
public:
    explicit RapportRaekker(const RapportKontekst& k);

    print::THiPrintNT& Builder() { return k_.builder; }
    TMSExcel* Excel() { return k_.excel; }
    bool Printing() const { return k_.excel == nullptr; }
    const TKunde& Kunde() const { return k_.kunde; }
    std::uint8_t Person() const { return k_.person; }
    int& RowCounter() { return rowCounter_; }
    /// The decimals of the report run: the amounts are printed, summed and formatted with them.
    int Decimals() const;
    /// The settings of the report run, which the report prints with.
    TReportSettings Indstillinger() const;

    /// A body row of a layout, or a row of the worksheet (amounts as numbers).
    void Row(const std::string& layout, const std::vector<RowCell>& cells);
    /// A worksheet row of texts and numbers (nothing when printing).
    void VariantRow(std::vector<ExcelValue> values);
    /// The headings twice (table head and body) with the layout, or one text row of the headings
    /// on one line.
    void Headings(const std::string& layout, const std::vector<std::string>& headings);
    void Blank(double height);
    /// The title (bold when printing) and the subgroup line as "EnkeltLinie" rows.
    void Title(const std::string& title);
    void Footer();

private:
    const RapportKontekst& k_;
    int rowCounter_ = 1;
};

/// Defines a layout in the print font of `s` with the style; a list shorter than the cell count repeats its
/// last value.
void DefineLayout(print::THiPrintNT& builder, const TReportSettings& s, const std::string& name, int cells,
                  const std::vector<double>& widths, const std::vector<std::uint8_t>& justs, int fontStyle,
                  const std::vector<bool>& autoWidth, const std::vector<int>& top,
                  const std::vector<int>& bottom, const std::vector<int>& left,
                  const std::vector<int>& right);
/// Shading of the grey level, margins 0.1, both switches off.
void ShadeLayout(print::THiPrintNT& builder, const std::string& name, std::uint8_t grey);
/// Wrapping on, the second switch off, white shading and the margins.
void WrapWhiteLayout(print::THiPrintNT& builder, const std::string& name, double margin);
/// Every cell with the settings' four line widths.
struct AllLines {
    std::vector<int> top, bottom, left, right;
};
AllLines FourLines(const TReportSettings& s);

/// Bold codes around a text that is not empty, when printing.
std::string BoldIfText(const std::string& text, bool printing);

/// The customer's person name of the chosen person.
std::string PersonNavn(const TKunde& kunde, std::uint8_t person);
/// "dd.mm.yyyy".
std::string DatoMedPunktum(double date);
/// The four-digit year text of a date.
std::string AarTekst(double date);

/// A protected block of rows kept on one page; closed also when the report fails.
class BlockProtect {
public:
    explicit BlockProtect(print::THiPrintNT& builder)
        : builder_(builder) {
        builder_.StartBlockProtect();
    }
    ~BlockProtect() { builder_.StopBlockProtect(); }
    BlockProtect(const BlockProtect&) = delete;
    BlockProtect& operator=(const BlockProtect&) = delete;

private:
    print::THiPrintNT& builder_;
};

/// Which securities a report of shares and bonds covers.
bool MedAktier(int reportNo);
bool MedObligationer(int reportNo);
/// "aktier", "aktier og obligationer" or "obligationer".
std::string PapirArtTekst(int reportNo);

} // namespace kursvang::reports
