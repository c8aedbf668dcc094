#pragma once
// The print codes of report headers and footers: the report choice's code
// set (from the open customer), the standard set (from the program's master
// data and firm record), the resolution of one header or footer cell, and
// the print component's answer to "HEADER1".."HEADER9" and "FOOTER1".."FOOTER9".

#include "kursvang/print/print_codes.h"
#include "kursvang/print/prog_print.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kursvang {
class TKunde;
}

namespace kursvang::reports {

using print::TPrintDlg;
using print::TPrtTextParser;

/// "dd-mm-yyyy" and "hh:mm:ss" of the program's clock.
std::string PrintCodeDate();
std::string PrintCodeTime();
/// A CPR number with "-" before its 7th character ("-" alone for none).
std::string CprWithDash(const std::string& cpr);
/// The customer number of a customer-file path: its file name up to the first ".".
std::string KundenummerOfPath(const std::string& path);
/// The running number: the last character of the path.
std::string LoebenummerOfPath(const std::string& path);

/// The report choice's codes, taken from the open customer and its file path.
class TPrintKodeParser final : public TPrtTextParser {
public:
    TPrintKodeParser(TPrintDlg& dlg, const TKunde* kunde, std::string kundeFilSti);

protected:
    void RegisterCodes() override;

private:
    const TKunde* kunde_;
    std::string kundeFilSti_;
};

/// The master data the standard code set prints.
struct StdSkatStamdata {
    std::uint8_t CivilStatus = 0; ///< 2: unmarried, one person
    std::uint32_t Cpr1 = 0;       ///< packed
    std::uint32_t Cpr2 = 0;
    std::string Navn1;
    std::string Navn2;
};
/// Installs where the standard set reads the program's master data; without
/// one the persons' codes are empty.
void SetStdSkatStamdataSource(std::function<StdSkatStamdata()> source);

/// The standard codes, taken from the program-wide master data, the firm
/// record, the firm name and the customer-file name.
class TStdSkatKodeParser final : public TPrtTextParser {
public:
    explicit TStdSkatKodeParser(TPrintDlg& dlg)
        : TPrtTextParser(dlg) {}

protected:
    void RegisterCodes() override;
};

/// The text of cell `cellNo` (1..9) of page kind 0 (first page) or 1 (the
/// others), its codes replaced by `parser` (the standard set when none),
/// then "%Side%" and "%Sider ialt%".
void ReplacePrintCodes(TPrintDlg& dlg, int pageKind, int cellNo, int page, int pageCount,
                       TPrtTextParser* parser, std::string& text);

/// The report choice's answers to the user codes of one print run: a header or footer code becomes its
/// cell's text from the definition files in `folder`, its codes replaced as ReplacePrintCodes replaces them
/// with the report choice's set; any other code stays. A page asks for several codes and a run for every
/// page: each file is read once and again only when it changed on disk, the codes are registered once and
/// again only when the clock shows another second.
class ReportUserCodes {
public:
    ReportUserCodes(const std::string& folder, const TKunde* kunde, std::string kundeFilSti);
    ~ReportUserCodes();
    ReportUserCodes(const ReportUserCodes&) = delete;
    ReportUserCodes& operator=(const ReportUserCodes&) = delete;
    void Answer(int page, int totalPages, std::string& code);

private:
    class Definition;
    std::unique_ptr<Definition> header_;
    std::unique_ptr<Definition> footer_;
    const TKunde* kunde_;
    std::string kundeFilSti_;
    std::unique_ptr<TPrintKodeParser> parser_;
    std::string clock_;
};

/// One answer of a fresh ReportUserCodes.
void AnswerReportUserCode(const std::string& folder, const TKunde* kunde, const std::string& kundeFilSti,
                          int page, int totalPages, std::string& code);

/// Sets the print component's user-code event to the answers of one ReportUserCodes.
/// `kunde` must outlive the print run.
void InstallReportUserCodes(print::TProgPrint& print, std::string folder, const TKunde* kunde,
                            std::string kundeFilSti);

} // namespace kursvang::reports
