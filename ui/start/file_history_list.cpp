// The recent-files list of the File menu without widgets.

#include "kursvang/ui/start/file_history_list.h"

#include "kursvang/foundation/text_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kursvang {

namespace {

// Keeps the recent files, newest first, and turns them into menu captions. Load fills the entries
// from numbered slots that start at 1, Add and Remove change them and set Changed, and Save writes
// them back. With SavePath set, Add and Save do nothing and Remove changes only the entries in
// memory, so the stored slots stay untouched.
bool fileExists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(std::filesystem::path(file), ec);
}

std::string lowerDanish(const std::string& text) {
    // The inverse of the upper-case table for the letters a caption can hold.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < text.size()) {
            const unsigned char n = static_cast<unsigned char>(text[i + 1]);
            out += static_cast<char>(c);
            // In UTF-8 these capitals lie 0x20 below their small letters in the second byte: "Æ"
            // is C3 86 and "æ" is C3 A6. The byte 97 is the multiplication sign, which has no
            // small form.
            out += static_cast<char>(n >= 0x80 && n <= 0x9E && n != 0x97 ? n + 0x20 : n);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

// Counts from 0, while the listPosition from MenuItems counts from 1: position 1 is Item(0).
std::string FileHistoryList::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return {};
    return entries_[static_cast<std::size_t>(index)];
}

// Gives "FileName1" for a registry list with SavePath and "File1" otherwise. Save and Remove can
// write "File" directly because they leave the store alone when SavePath is set.
std::string FileHistoryList::ValueName(int n) const {
    const bool mirror = SavePath && Persistens == THistoryPersistens::ptRegistry;
    return (mirror ? "FileName" : "File") + std::to_string(n);
}

void FileHistoryList::Load(const ListStore& store) {
    entries_.clear();
    for (int n = 1; n <= HistoryCount; ++n) {
        const std::string value = store.ReadStr(ValueName(n));
        // From the registry only files that exist are taken. An ini list keeps missing files too,
        // and MenuItems hides them.
        if (Persistens == THistoryPersistens::ptRegistry ? fileExists(value) : !value.empty())
            entries_.push_back(value);
    }
}

void FileHistoryList::Save(ListStore& store) const {
    if (SavePath)
        return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        store.WriteStr("File" + std::to_string(i + 1), entries_[i]);
    // A list read from a history with empty slots is shorter than the slots
    // it came from: those it no longer uses are emptied, or the next load
    // would read their old files again.
    for (int n = static_cast<int>(entries_.size()) + 1; n <= HistoryCount; ++n)
        if (store.ValueExists("File" + std::to_string(n)))
            store.WriteStr("File" + std::to_string(n), "");
}

bool FileHistoryList::Add(const std::string& file) {
    if (SavePath)
        return false;
    const auto it = std::find(entries_.begin(), entries_.end(), file);
    // The second test matters for an empty list, where begin and end are equal: without it the
    // first file could never be added.
    if (it == entries_.begin() && it != entries_.end())
        return false;
    if (it == entries_.end()) {
        entries_.insert(entries_.begin(), file);
        // The lower bound of 0 stops the loop at an empty list even if HistoryCount were negative.
        while (static_cast<int>(entries_.size()) > std::max(HistoryCount, 0))
            entries_.pop_back();
    } else {
        // A known file only moves: adding C to A, B, C gives C, A, B, so the length needs no
        // check.
        entries_.erase(it);
        entries_.insert(entries_.begin(), file);
    }
    Changed = true;
    return true;
}

int FileHistoryList::Remove(const std::string& file, ListStore* store) {
    const auto it = std::find(entries_.begin(), entries_.end(), file);
    if (it == entries_.end())
        return -1;
    // Must be worked out before the erase, which makes the iterator invalid.
    const int index = static_cast<int>(it - entries_.begin());
    entries_.erase(it);
    // Empties the slots past the shortened list: with three entries left it starts at File4 and
    // stops at the first value that doesn't exist. The slots before that still hold the old order
    // until Save rewrites them.
    if (!SavePath && Persistens == THistoryPersistens::ptRegistry && store)
        for (int n = static_cast<int>(entries_.size()) + 1; store->ValueExists("File" + std::to_string(n));
             ++n)
            store->WriteStr("File" + std::to_string(n), "");
    Changed = true;
    return index;
}

std::vector<FileHistoryItem>
FileHistoryList::MenuItems(const std::string& folderFilter,
                           const std::function<std::string(const std::string&)>& menuText) const {
    std::vector<FileHistoryItem> items;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& entry = entries_[i];
        if (!fileExists(entry) || !PassesFolderFilter(folderFilter, entry, false))
            continue;
        const std::string text = menuText ? menuText(entry) : FileNameOnly(entry);
        // Numbers the shown items, not the entries. If the first of two files is missing, the
        // second gets "&1" as its caption and 2 as its list position.
        std::string caption = "&" + std::to_string(items.size() + 1) + "  " + text;
        // Applied to the finished caption, so a text supplied by menuText follows the case setting
        // as well.
        if (CharCase == TCharCase::ccLowerCase)
            caption = lowerDanish(caption);
        else if (CharCase == TCharCase::ccUppercase)
            caption = UpperStr(caption);
        items.push_back({caption, static_cast<int>(i) + 1});
    }
    return items;
}

} // namespace kursvang
