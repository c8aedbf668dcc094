#pragma once
// The user's page header and footer: two grids of 3 x 3 cells (first page,
// remaining pages) with per-grid line choices, kept in a definition file
// ("PrnHead.dat", "PrnFood.dat" in the program folder). The dialog that edits
// them is the GUI's: it installs itself as the dialog runner.

#include "kursvang/foundation/exception.h"
#include "kursvang/print/section_report.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kursvang::print {

/// A definition file that cannot be opened or written.
class EPrtFileError : public Exception {
public:
    using Exception::Exception;
};

struct FrameLine {
    bool On = false;
    std::int32_t Width = 1;
    bool operator==(const FrameLine&) const = default;
};
enum FrameSide { fsLeft = 0, fsRight = 1, fsTop = 2, fsBottom = 3 };

/// One cell of a header or footer grid.
struct TPrtCell {
    PrintFont Font;
    double Width = 5.0;
    bool Wrap = true;
    bool Clip = false;
    bool AutoWidth = false;
    TColor Shades = clWhite;
    std::int32_t ShadesPct = 0;
    /// 0 left, 1 right, 2 centre.
    std::uint8_t Adjustment = 0;
    std::string Text;
    std::string Desc;
    std::array<FrameLine, 4> FrameArr{};

    /// Sets the percentage (clamped to 0..100) and the grey it gives.
    void SetShadesPct(std::int32_t pct);
    bool operator==(const TPrtCell&) const = default;
};

/// The grey of a shading percentage: (100 - pct) * 255 / 100 in all three channels.
TColor GreyOfPercent(std::int32_t pct);
/// A new cell numbered 1..9: the middle column takes the free width.
TPrtCell NewPrtCell(int number);

/// The 9 cells of one grid, cell k at line (k-1)/3+1, column (k-1)%3+1.
using TPrtCellList = std::vector<TPrtCell>;
TPrtCellList NewPrtCellList();

struct TPrintCode {
    std::string Name;
    bool Offered = true;
};
using TPrintCodeList = std::vector<TPrintCode>;

/// The 21 codes a new component offers.
TPrintCodeList DefaultPrintCodes();
/// The list the program's header and footer components carry.
TPrintCodeList ProgramPrintCodes();

using LineFlagArray = std::array<bool, 3>;

class TPrintDlg {
public:
    TPrintDlg();
    virtual ~TPrintDlg() = default;
    virtual const char* ClassName() const { return "TPrintDlg"; }
    virtual bool IsHeader() const { return false; }

    static constexpr const char* Version = "1.02";
    static constexpr double FileVersion = 1.02;
    static constexpr std::size_t FileSize = 14657;

    std::string FileName;
    std::string DialogCaption;
    std::string Text_PageOne;
    std::string Text_RemainingPage;
    TPrintCodeList PrintCodeList;
    int HelpContext = 0;
    bool DebugOn = false;
    /// Where the dialog opens: 4 centred on the screen, 6 centred on the main form.
    int Position = 4;
    bool ShowHeaderInMargin = false;

    TPrtCellList PrtCellsPageOne;
    TPrtCellList PrtCellsRemainPages;
    LineFlagArray IncludeLinePageOne{};
    LineFlagArray IncludeLineRemainPages{};
    bool Margin = false;

    /// Loads the file, shows the dialog and saves on OK. Raises when FileName is blank.
    bool Execute();
    /// As Execute, with this dialog in place of the installed one.
    bool ExecuteWith(const std::function<bool(TPrintDlg&)>& dialog);
    /// The cells of a page (0 first, 1 remaining) as the file holds them now: reloads at every call.
    TPrtCellList& CellList(int page);
    /// The three line choices of a page, reloaded from the file at every call.
    LineFlagArray& LineFlags(int page);

    /// Resets both grids to new cells (the line flags stay) and reads the file when it exists.
    void Load();
    /// Writes the file anew (through a work file); with DebugOn also the text dump.
    void Save() const;
    /// The file's bytes for the current state.
    std::string Serialize() const;
    /// Reads the bytes over the current state: a short file is read as far as it goes.
    void Deserialize(const std::string& bytes);
    std::string TextDump() const;

    /// The GUI's dialog: answers true when the user confirmed.
    using DialogRunner = std::function<bool(TPrintDlg&)>;
    static void SetDialogRunner(DialogRunner runner);
};

class TPrintHeaderDlg : public TPrintDlg {
public:
    TPrintHeaderDlg();
    const char* ClassName() const override { return "TPrintHeaderDlg"; }
    bool IsHeader() const override { return true; }
};

class TPrintFooterDlg : public TPrintDlg {
public:
    TPrintFooterDlg();
    const char* ClassName() const override { return "TPrintFooterDlg"; }
};

/// A font style as the dialog and the text dump name it: "Fed, Italic, Understreget, Gennemstreget".
std::string FontStyleNames(int style);

/// The file names in the program folder.
inline constexpr const char* kHeaderFileName = "PrnHead.dat";
inline constexpr const char* kFooterFileName = "PrnFood.dat";

} // namespace kursvang::print
