#pragma once
// The recent-files list of the File menu without widgets: reading and
// writing it, adding and removing files, and the captions of its menu items.

#include "kursvang/ui/start/last_used.h"

#include <functional>
#include <string>
#include <vector>

namespace kursvang {

enum class TCharCase { ccLowerCase, ccUppercase, ccAsIs };
enum class THistoryPersistens { ptRegistry, ptIniFile };

/// One recent-file item of the menu: its caption and the 1-based position in
/// the list of the file it shows.
struct FileHistoryItem {
    std::string caption;
    int listPosition = 0;
};

class FileHistoryList {
public:
    /// Mirroring: the list belongs to the start page and is never written.
    bool SavePath = false;
    THistoryPersistens Persistens = THistoryPersistens::ptRegistry;
    int HistoryCount = 4;
    TCharCase CharCase = TCharCase::ccLowerCase;
    bool Changed = false;

    const std::vector<std::string>& Entries() const { return entries_; }
    std::string Item(int index) const;

    /// The value names of the stored entries ("FileName" n when mirroring the
    /// registry list, else "File" n).
    std::string ValueName(int n) const;
    void Load(const ListStore& store);
    /// Writes the entries in own-storage mode (nothing when mirroring).
    void Save(ListStore& store) const;
    /// Own-storage mode: makes the file the most recent entry, cut to
    /// HistoryCount. Mirroring: nothing. True when the list changed.
    bool Add(const std::string& file);
    /// The former index of the removed entry, -1 when absent. In own-storage
    /// registry mode the values behind the new end are emptied.
    int Remove(const std::string& file, ListStore* store);

    /// The menu items: entries whose files exist and pass the folder filter,
    /// numbered "&1", "&2" ... with two blanks before their text.
    std::vector<FileHistoryItem>
    MenuItems(const std::string& folderFilter,
              const std::function<std::string(const std::string&)>& menuText) const;

private:
    std::vector<std::string> entries_;
};

} // namespace kursvang
