/*
 * Sets up a sample holdings report whose headers and footers come from two definition files. The
 * constructor hooks the print object's events to the section builder and then fills the builder,
 * so printing later only replays what Build recorded. While printing, AnswerCode resolves a header
 * or footer cell by reading the definition file in the report's folder.
 * WriteHarnessHeaderFooterFiles puts files with the same names in a folder, and has to run first
 * if its texts are to appear.
 */
#include "kursvang/print/harness_report.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/prog_print.h"

namespace kursvang::print {

void HarnessTextParser::RegisterCodes() {
    Parser().Codes.Add(std::make_unique<TKode>("Dato", "%Dato%", date_));
    Parser().Codes.Add(std::make_unique<TKode>("Navn", "%Navn%", name_));
}

void WriteHarnessHeaderFooterFiles(const std::string& folder) {
    const std::string f = AddBackslash(folder);
    TPrintHeaderDlg header;
    header.FileName = f + kHeaderFileName;
    // Both grids get the same cells, so page one and the later pages look alike. Indexes 0 to 2
    // are the left, middle and right cell of the first line; Adjustment 2 centres and 1 aligns
    // right.
    for (TPrtCellList* cells : {&header.PrtCellsPageOne, &header.PrtCellsRemainPages}) {
        (*cells)[0].Text = "%Navn%";
        (*cells)[0].Font = PrintFont{"Arial", 10, fsBold};
        (*cells)[1].Text = "Beholdningsoversigt";
        (*cells)[1].Adjustment = 2;
        (*cells)[2].Text = "%Dato%";
        (*cells)[2].Adjustment = 1;
        (*cells)[2].Font = PrintFont{"Arial", 10, 0};
        (*cells)[1].FrameArr[fsBottom] = {true, 1};
    }
    // Of the three lines only the first is switched on, as no cell past index 2 is given a text.
    header.IncludeLinePageOne = {true, false, false};
    header.IncludeLineRemainPages = {true, false, false};
    header.Save();

    TPrintFooterDlg footer;
    footer.FileName = f + kFooterFileName;
    for (TPrtCellList* cells : {&footer.PrtCellsPageOne, &footer.PrtCellsRemainPages}) {
        (*cells)[1].Text = "Side %Side% / %Sider ialt%";
        (*cells)[1].Adjustment = 2;
        (*cells)[1].Font = PrintFont{"Arial", 9, 0};
    }
    footer.IncludeLinePageOne = {true, false, false};
    footer.IncludeLineRemainPages = {true, false, false};
    footer.Save();
}

HarnessReport::HarnessReport(TProgPrint& print, std::string folder, std::string customerName, int pages,
                             std::string date)
    : print_(print)
    , folder_(std::move(folder))
    , name_(std::move(customerName))
    , pages_(pages)
    , date_(std::move(date)) {
    builder_.ProgPrint = &print_;
    print_.SetTopMargin(1.5);
    print_.SetBotMargin(1.5);
    print_.SetLeftMargin(2.0);
    print_.SetRightMargin(1.5);
    print_.SetFormFooterFirst();
    // The callbacks capture this, so the report must stay alive and at the same address for as
    // long as print_ may raise these events.
    print_.OnCreatePrint = [this](TProgPrint&) { builder_.PrintBody(); };
    print_.OnGetHeader = [this](TProgPrint&, bool form) {
        form ? builder_.PrintFormHeader() : builder_.PrintPageHeader();
    };
    print_.OnGetFooter = [this](TProgPrint&, bool form) {
        form ? builder_.PrintFormFooter() : builder_.PrintPageFooter();
    };
    print_.OnGetUserCode2 = [this](TProgPrint&, std::uint8_t, int page, int total, std::string& code) {
        AnswerCode(page, total, code);
    };
    Build();
}

void HarnessReport::Build() {
    // Everything is cleared before the sections are defined and added, so the result does not
    // depend on what the builder held before.
    builder_.ClearFormHeader();
    builder_.ClearFormFooter();
    builder_.ClearPageHeader();
    builder_.ClearPageFooter();
    builder_.ClearBody();
    builder_.ClearSectionDefs();
    BuildPrnHeadFootSections(builder_, folder_);
    builder_.DefineSection("Overskrift", 3, 0.6, {1.5, 8.0, 4.0}, {0, 0, 2}, {PrintFont{"Arial", 10, fsBold}},
                           {false}, {0}, {1}, {0}, {0});
    builder_.DefineSection("Række", 3, 0.5, {1.5, 8.0, 4.0}, {0, 0, 2}, {PrintFont{"Arial", 10, 0}}, {false},
                           {0}, {0}, {0}, {0});
    // As the program's reports do: the heading recorded for the following pages,
    // and the same heading as the first page's first table row.
    builder_.AddSection(skTableHead, "Overskrift", {"Nr.", "Papir", "Kursværdi"});
    builder_.AddSection(skBody, "Overskrift", {"Nr.", "Papir", "Kursværdi"});
    for (int page = 1; page <= pages_; ++page) {
        builder_.StartBlockProtect();
        for (int row = 1; row <= 8; ++row) {
            // Numbering runs on across the pages: row 1 of page 2 gives (2 - 1) * 8 + 1 = 9, and
            // its value is 1000 + 37 * 9, shown as "1333,00".
            int n = (page - 1) * 8 + row;
            builder_.AddSection(
                skBody, "Række",
                {std::to_string(n), "Papir nr. " + std::to_string(n), std::to_string(1000 + 37 * n) + ",00"});
        }
        builder_.StopBlockProtect();
        // The closing mark goes with this spacer row, so the page break
        // after it falls outside the protected block.
        builder_.AddBlankSection(skBody, 0.3);
        // The last block gets no break, so no further page is asked for after it.
        if (page < pages_) {
            builder_.AddPageBreak();
        }
    }
}

// The code parameter is both input and answer: a text that does not parse as a header or footer
// code is left untouched.
void HarnessReport::AnswerCode(int page, int totalPages, std::string& code) {
    HeadFootCode hf = ParseHeadFootCode(code);
    if (!hf.valid) {
        return;
    }
    std::unique_ptr<TPrintDlg> dlg;
    if (hf.footer) {
        dlg = std::make_unique<TPrintFooterDlg>();
        dlg->FileName = AddBackslash(folder_) + kFooterFileName;
    } else {
        dlg = std::make_unique<TPrintHeaderDlg>();
        dlg->FileName = AddBackslash(folder_) + kHeaderFileName;
    }
    HarnessTextParser parser(*dlg, date_, name_);
    std::string text;
    // Page 1 maps to index 0 and later pages to 1, the numbering that TPrintDlg::CellList uses.
    parser.GetCellText(page == 1 ? 0 : 1, hf.cellNo, text);
    // Has to follow GetCellText, because the page codes, such as %Side% in the footer, stand in
    // the cell's text and not in the incoming code.
    ReplacePageCodes(text, page, totalPages);
    code = text;
}

} // namespace kursvang::print
