// The demo folder with the program folder's print header and footer.

#include "kursvang/tools/demo_data.h"

#include "kursvang/print/header_footer.h"

#include <filesystem>

namespace kursvang::tools {

namespace fs = std::filesystem;

// WriteDemoFolder calls this through options.programFiles with the path of the program folder.
// Each dialog object is filled in memory and Save comes last, so a setting made after Save would
// not reach the file.
void WriteDemoHeaderFooterFiles(const std::string& folderText) {
    const fs::path folder = folderText;
    fs::create_directories(folder);
    print::TPrintHeaderDlg header;
    header.FileName = (folder / print::kHeaderFileName).string();
    // The first page and the remaining pages get the same cells. Index 0 and 2 are used without a
    // size check, so a fresh dialog must already hold at least three cells.
    for (print::TPrtCellList* cells : {&header.PrtCellsPageOne, &header.PrtCellsRemainPages}) {
        // Both names of a couple: the print codes know no "the report's person".
        (*cells)[0].Text = "%Kundenavne%";
        (*cells)[2].Text = "%Dato%";
        (*cells)[2].Adjustment = 1;
    }
    header.IncludeLinePageOne = {true, false, false};
    header.IncludeLineRemainPages = {true, false, false};
    header.Save();
    print::TPrintFooterDlg footer;
    footer.FileName = (folder / print::kFooterFileName).string();
    for (print::TPrtCellList* cells : {&footer.PrtCellsPageOne, &footer.PrtCellsRemainPages}) {
        (*cells)[1].Text = "Side %Side% af %Sider ialt%";
        (*cells)[1].Adjustment = 2;
    }
    footer.IncludeLinePageOne = {true, false, false};
    footer.IncludeLineRemainPages = {true, false, false};
    footer.Save();
}

void WriteDemoFolder(const std::string& root, bool large, const std::string& finalRoot, int largeScale,
                     int largeShares) {
    DemoFolderOptions options;
    options.large = large;
    options.largeScale = largeScale;
    options.largeShares = largeShares;
    options.finalRoot = finalRoot;
    // The folder writer calls this hook after it has made the program folder's own files.
    options.programFiles = WriteDemoHeaderFooterFiles;
    // The options argument selects the other overload, so this is no recursion.
    WriteDemoFolder(root, options);
}

} // namespace kursvang::tools
