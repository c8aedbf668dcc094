#pragma once
// A small report built the way the program's reports are: the standard
// header and footer from the definition files, a parser with the codes
// "%Dato%" and "%Navn%", and body rows over a given number of pages. Serves
// tests, the snapshot tool and the preview's demonstration.

#include "kursvang/print/print_codes.h"
#include "kursvang/print/section_report.h"

#include <memory>
#include <string>

namespace kursvang::print {

class TProgPrint;
class TTablePrint;

/// The parser of the demonstration report.
class HarnessTextParser : public TPrtTextParser {
public:
    HarnessTextParser(TPrintDlg& dlg, std::string date, std::string name)
        : TPrtTextParser(dlg)
        , date_(std::move(date))
        , name_(std::move(name)) {}

protected:
    void RegisterCodes() override;

private:
    std::string date_;
    std::string name_;
};

/// Writes "PrnHead.dat" and "PrnFood.dat" into `folder`: the header shows
/// "%Navn%" left and "%Dato%" right on every page, the footer
/// "Side %Side% / %Sider ialt%" in the middle.
void WriteHarnessHeaderFooterFiles(const std::string& folder);

class HarnessReport {
public:
    /// `folder` holds the definition files.
    HarnessReport(TProgPrint& print, std::string folder, std::string customerName, int pages,
                  std::string date = "13-12-2026");
    THiPrintNT& Builder() { return builder_; }

private:
    void Build();
    void AnswerCode(int page, int totalPages, std::string& code);

    TProgPrint& print_;
    std::string folder_;
    std::string name_;
    int pages_;
    std::string date_;
    THiPrintNT builder_;
};

} // namespace kursvang::print
