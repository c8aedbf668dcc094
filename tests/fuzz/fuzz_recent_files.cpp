// The recent-files list of the File menu, read from its stored slots (INI
// mode: "File1=..." lines of the input; the first byte sets the number of
// slots). Rules: it holds no empty entry and no more than its slots; saved
// and read again it comes back the same, with no entry twice that was once.

#include "fuzz_support.h"
#include "kursvang/ui/start/file_history_list.h"
#include "kursvang/ui/start/last_used.h"

#include <algorithm>
#include <sstream>

using namespace kursvang;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    MemoryListStore store;
    std::istringstream lines(std::string(Text(data + 1, size - 1)));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            store.texts[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    FileHistoryList list;
    list.Persistens = THistoryPersistens::ptIniFile;
    list.HistoryCount = data[0] % 12;
    list.Load(store);
    const std::vector<std::string> read = list.Entries();
    Require(read.size() <= static_cast<std::size_t>(std::max(list.HistoryCount, 0)),
            "more entries than slots");
    Require(std::none_of(read.begin(), read.end(), [](const std::string& e) { return e.empty(); }),
            "an empty entry");
    // A file opened goes in front; the list saved and read again is the same list.
    list.Add("/data/2016/10001.6D1");
    list.Save(store);
    FileHistoryList back;
    back.Persistens = THistoryPersistens::ptIniFile;
    back.HistoryCount = list.HistoryCount;
    back.Load(store);
    Require(back.Entries() == list.Entries(), "the list saved reads back otherwise");
    (void)back.MenuItems("", {});
    return 0;
}
