#pragma once
// The demo data: a price database, customer files of a single person, a
// married couple (two running numbers) and a company, their local customer
// list, and an archive holding one more customer.

#include <string>

namespace kursvang::tools {

struct DemoLayout {
    std::string programFolder; // out/program (price database in XMLStamdata)
    std::string dataRoot;      // out/data, with the year folder 2016
    std::string arkivRoot;     // out/arkiv, with the year folder 2016
};

DemoLayout DemoFolders(const std::string& out);
/// Writes everything below `out`; raises on a failed write.
void WriteDemoData(const std::string& out);

} // namespace kursvang::tools
