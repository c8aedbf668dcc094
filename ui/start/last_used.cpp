// The start page's and the recent-files menu's rules, without widgets.

#include "kursvang/ui/start/last_used.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// An unreadable or malformed location counts as absent: the error code overload returns false
// where the other would throw. A folder of that name does not count as a file either.
bool fileExists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(fs::path(file), ec);
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Drops one separator at most, so a path ending in two still ends in one afterwards.
std::string stripSeparator(std::string path) {
    if (!path.empty() && isSeparator(path.back()))
        path.pop_back();
    return path;
}

// The path up to and including its last separator (empty without one).
std::string parentOf(const std::string& path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

// Leaves the final separator out, whereas parentOf keeps it; PassesFolderFilter relies on both
// forms.
std::string folderOf(const std::string& file) {
    const auto pos = file.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : file.substr(0, pos);
}

bool allDigits(const std::string& text) {
    // The empty test is needed because all_of is true for an empty range, and a file without a
    // folder would then count as lying in a numeric one.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string numbered(const char* name, int n) {
    return std::string(name) + std::to_string(n);
}

} // namespace

// ---- stores ----------------------------------------------------------------------------------

bool RegistryListStore::KeyExists() const {
    return RegDBKeyExists(0, key_);
}

bool RegistryListStore::ValueExists(const std::string& name) const {
    return RegDBValueExists(0, key_, name);
}

std::optional<std::int32_t> RegistryListStore::ReadInt(const std::string& name) const {
    // Asks for existence first, since the default of 0 below could not be told from a stored 0.
    // LoadFrom depends on the difference: an absent count leaves its current one alone.
    if (!RegDBValueExists(0, key_, name))
        return std::nullopt;
    return ReadIntFromRegDB(0, key_, name, 0);
}

std::string RegistryListStore::ReadStr(const std::string& name) const {
    return ReadStrFromRegDB(0, key_, name, "");
}

bool RegistryListStore::WriteInt(const std::string& name, std::int32_t value) {
    // A failed write becomes a false result instead of an exception, which lets SaveTo give up
    // quietly when the key is not writable.
    try {
        WriteIntToRegDB(0, key_, name, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegistryListStore::WriteStr(const std::string& name, const std::string& value) {
    try {
        WriteStrToRegDB(0, key_, name, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void RegistryListStore::DeleteValue(const std::string& name) {
    // A failed deletion is swallowed and not reported. SaveTo's clean-up loop steps on to the next
    // number regardless, so a value that stays behind cannot hold it up.
    try {
        DeleteRegDBValue(0, key_, name);
    } catch (const std::exception&) {
    }
}

bool IniListStore::ValueExists(const std::string& name) const {
    return IniValueExists(file_, section_, name);
}

std::optional<std::int32_t> IniListStore::ReadInt(const std::string& name) const {
    // Same distinction as in the registry store: no value gives nullopt, a stored 0 gives 0.
    if (!IniValueExists(file_, section_, name))
        return std::nullopt;
    return IniReadInteger(file_, section_, name, 0);
}

std::string IniListStore::ReadStr(const std::string& name) const {
    return IniReadString(file_, section_, name, "");
}

bool IniListStore::WriteInt(const std::string& name, std::int32_t value) {
    try {
        IniWriteInteger(file_, section_, name, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool IniListStore::WriteStr(const std::string& name, const std::string& value) {
    try {
        IniWriteString(file_, section_, name, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void IniListStore::DeleteValue(const std::string& name) {
    try {
        IniDeleteKey(file_, section_, name);
    } catch (const std::exception&) {
    }
}

// Numbers and texts live in separate maps, so a number written with WriteStr is not found here,
// though ValueExists reports the name.
std::optional<std::int32_t> MemoryListStore::ReadInt(const std::string& name) const {
    const auto it = ints.find(name);
    if (it == ints.end())
        return std::nullopt;
    return it->second;
}

std::string MemoryListStore::ReadStr(const std::string& name) const {
    const auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
}

bool MemoryListStore::WriteInt(const std::string& name, std::int32_t value) {
    // With `writable` off the maps stay untouched and the caller sees the same false as from a key
    // that refuses writing.
    if (!writable)
        return false;
    ints[name] = value;
    return true;
}

bool MemoryListStore::WriteStr(const std::string& name, const std::string& value) {
    if (!writable)
        return false;
    texts[name] = value;
    return true;
}

std::string ProgramSectionKey(const std::string& section) {
    return GetRegDBPath(section);
}

// ---- filters ---------------------------------------------------------------------------------

bool BelongsToYear(const std::string& year, const std::string& file) {
    // Only the last digit of the year is compared, so 2016 and 2026 accept the same files.
    if (year.empty())
        return true;
    const std::string name = FileNameOnly(file);
    const auto dot = name.rfind('.');
    // A name without a dot, or with nothing after its last dot, has no year character and is
    // refused for any given year.
    if (dot == std::string::npos || dot + 1 >= name.size())
        return false;
    return name[dot + 1] == year.back();
}

// Compares siblings, not the folder itself: filter "C:\Data\2016\" and file "C:\Data\2015\x.5D1"
// give the last folder "2015" and the parent "C:\Data\" on both sides, so the file passes. Without
// stripping, that filter's parent would be "C:\Data\2016\" and the file would fail; an unstripped
// filter "C:\Data\" names the parent directly.
bool PassesFolderFilter(const std::string& filter, const std::string& file, bool stripFilterSeparator) {
    if (filter.empty())
        return true;
    const std::string folder = stripSeparator(folderOf(file));
    const auto pos = folder.find_last_of("/\\");
    const std::string last = pos == std::string::npos ? folder : folder.substr(pos + 1);
    if (!allDigits(last))
        return false;
    const std::string filterPath = stripFilterSeparator ? stripSeparator(filter) : filter;
    return SameTextCi(parentOf(folder), parentOf(filterPath));
}

// ---- file and action objects -----------------------------------------------------------------

bool TFileObj::SameAs(const TFileObj& other) const {
    // The description is part of the identity: one file under two descriptions makes two entries,
    // and Remove needs the matching description.
    return UpperStr(TrimBoth(FileName)) == UpperStr(TrimBoth(other.FileName)) &&
           UpperStr(TrimBoth(FileDesc)) == UpperStr(TrimBoth(other.FileDesc));
}

bool TActionObj::IsValid(TActionType action, const TFileObj* file) {
    return action != TActionType::atLastUsed || (file != nullptr && fileExists(file->FileName));
}

TActionObj::TActionObj(TActionType action, std::unique_ptr<TFileObj> file)
    : Action(action)
    , FileObj(std::move(file)) {
    // The check must use the member, as the parameter is already empty after the move. When it
    // throws, the member releases the file object.
    if (!IsValid(action, FileObj.get()))
        throw EActionObjException("If \"Action\" = atLastUsed then \"FileObj\" must be assigned, and "
                                  "\"FileObj.FileName\" must be a valid filename");
}

// ---- the list --------------------------------------------------------------------------------

std::string TLastUsedObj::FileCountError() {
    return "\"FileCount\" must be a value between 0 and " + std::to_string(kMaxFileCount) + ".";
}

bool TLastUsedObj::SetFileCount(int value) {
    if (value < 0 || value > kMaxFileCount)
        return false;
    fileCount_ = value;
    return true;
}

int TLastUsedObj::IndexOf(const TFileObj& file) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i].SameAs(file))
            return static_cast<int>(i);
    return -1;
}

// Replaces the entries in memory even when the key is missing; the file count then keeps its old
// value.
void TLastUsedObj::LoadFrom(const ListStore& store) {
    list_.clear();
    if (!store.KeyExists())
        return;
    // A stored 9 becomes 5 and a stored -3 becomes 0; without a stored value the count stays as it
    // was.
    if (const auto count = store.ReadInt("FileCount"))
        fileCount_ = std::clamp<std::int32_t>(*count, 0, kMaxFileCount);
    for (int n = 1; n <= fileCount_; ++n) {
        TFileObj file{store.ReadStr(numbered("FileName", n)), store.ReadStr(numbered("FileDesc", n))};
        // Unfit or blank slots are skipped and the rest close up, so an entry's index can be lower
        // than its stored number. Of equal entries the first, most recent one is kept.
        if (fileExists(file.FileName) && Accepts(file.FileName) && IndexOf(file) < 0)
            list_.push_back(file);
    }
}

void TLastUsedObj::SaveTo(ListStore& store) const {
    // The count is written first and doubles as the test for a writable store; after a failure no
    // entry is touched.
    if (!store.WriteInt("FileCount", fileCount_))
        return;
    int n = 1;
    for (const TFileObj& file : list_) {
        if (fileExists(file.FileName) && Accepts(file.FileName)) {
            store.WriteStr(numbered("FileName", n), file.FileName);
            store.WriteStr(numbered("FileDesc", n), file.FileDesc);
        } else {
            // An entry that no longer qualifies keeps its number but loses its values: with the
            // second of three files gone, 1 and 3 are written and 2 is deleted. LoadFrom reads the
            // gap as an empty name and skips it.
            store.DeleteValue(numbered("FileName", n));
            store.DeleteValue(numbered("FileDesc", n));
        }
        ++n;
    }
    // Clears what a longer earlier list left behind, up to the first absent name. With two
    // entries, a count of 4 and five stored names, 3 and 4 are blanked because they lie within the
    // count, and 5 is deleted.
    for (; store.ValueExists(numbered("FileName", n)); ++n) {
        if (n - 1 < fileCount_) {
            store.WriteStr(numbered("FileName", n), "");
            store.WriteStr(numbered("FileDesc", n), "");
        } else {
            store.DeleteValue(numbered("FileName", n));
            store.DeleteValue(numbered("FileDesc", n));
        }
    }
}

bool TLastUsedObj::Add(const TFileObj& file) {
    // Only the year check can refuse a file; whether it exists is tested later, on saving and
    // showing.
    if (!Accepts(file.FileName))
        return false;
    const int index = IndexOf(file);
    if (index < 0) {
        list_.insert(list_.begin(), file);
    } else if (index > 0) {
        // Copied before the erase, which would invalidate a reference to the element. An entry
        // already at index 0 needs no move.
        TFileObj moved = list_[static_cast<std::size_t>(index)];
        list_.erase(list_.begin() + index);
        list_.insert(list_.begin(), moved);
    }
    return true;
}

bool TLastUsedObj::Remove(const TFileObj& file) {
    const int index = IndexOf(file);
    if (index < 0)
        return false;
    list_.erase(list_.begin() + index);
    return true;
}

bool TLastUsedObj::PanelVisible(bool inVisibleObjects) const {
    // Searches the whole list for an existing file; the count limit, year check and folder filter
    // are applied in VisibleEntries.
    return fileCount_ > 0 && !list_.empty() && inVisibleObjects &&
           std::any_of(list_.begin(), list_.end(), [](const TFileObj& f) { return fileExists(f.FileName); });
}

std::vector<TFileObj> TLastUsedObj::VisibleEntries(const std::string& folderFilter) const {
    std::vector<TFileObj> out;
    // The cast cannot wrap, because SetFileCount and LoadFrom keep the count within 0..5.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(fileCount_), list_.size());
    // The cut comes before the filters, so a rejected entry is not replaced by a later one: with a
    // count of 3 and one of the first three files missing, two are returned.
    for (std::size_t i = 0; i < n; ++i) {
        const TFileObj& f = list_[i];
        if (fileExists(f.FileName) && Accepts(f.FileName) && PassesFolderFilter(folderFilter, f.FileName))
            out.push_back(f);
    }
    return out;
}

// ---- layout ----------------------------------------------------------------------------------

TVisibleObjects NormaliseVisibleObjects(const TVisibleObjects& objects) {
    if (objects.empty())
        return {TVisibleObject::votCreateNew};
    return objects;
}

PanelTops ArrangePanels(const TVisibleObjects& objects, bool lastUsedVisible, int lastUsedRows) {
    static constexpr int kSlots[] = {15, 79, 143, 207};
    PanelTops tops;
    int slot = 0;
    // A slot is used up only by a panel that is really placed, so later panels move up: with
    // create-new absent, open gets 15 and customer list 79. A panel not placed keeps its -1. The
    // order of the calls below is the order on the page.
    auto place = [&](TVisibleObject o, int& top, bool visible) {
        if (visible && objects.count(o))
            top = kSlots[slot++];
    };
    place(TVisibleObject::votCreateNew, tops.createNew, true);
    place(TVisibleObject::votOpen, tops.open, true);
    place(TVisibleObject::votCustomerList, tops.customerList, true);
    place(TVisibleObject::votLastUsed, tops.lastUsed, lastUsedVisible);
    if (objects.count(TVisibleObject::votCustom)) {
        if (tops.lastUsed >= 0) {
            // With the last-used panel at 207 and three rows, the rows get 262, 282 and 302; `row`
            // ends at 322 and the custom panel goes to 343. Without rows it would be 283.
            int row = tops.lastUsed + kLastUsedPanelHeight + 7;
            for (int i = 0; i < lastUsedRows; ++i) {
                tops.rows.push_back(row);
                row += kLastUsedRowHeight;
            }
            tops.custom = row + 21;
        } else {
            // `slot` already points behind the last placed panel: after create-new and open it is
            // 2, which gives 143.
            tops.custom = slot < 4 ? kSlots[slot] : kSlots[3] + 64;
        }
    } else if (tops.lastUsed >= 0) {
        // Same row positions as with a custom panel, so showing or hiding that panel does not
        // shift the rows.
        int row = tops.lastUsed + kLastUsedPanelHeight + 7;
        for (int i = 0; i < lastUsedRows; ++i) {
            tops.rows.push_back(row);
            row += kLastUsedRowHeight;
        }
    }
    return tops;
}

int ClampDialogHeight(int value, int largest) {
    if (value < 0)
        return 0;
    return std::min(value, largest);
}

// ---- date bar --------------------------------------------------------------------------------

std::string DateBarText(double date) {
    static const char* const kDays[] = {"Søndag",  "Mandag", "Tirsdag", "Onsdag",
                                        "Torsdag", "Fredag", "Lørdag"};
    static const char* const kMonths[] = {"januar",    "februar", "marts",    "april",
                                          "maj",       "juni",    "juli",     "august",
                                          "september", "oktober", "november", "december"};
    // Floor drops the time of day and also rounds dates before day 0 downwards, where a plain cast
    // would round towards zero. The double remainder below keeps the index in 0..6 for them: day 0
    // gives 6, "Lørdag", and day 46369 (13 December 2026) gives 0, "Søndag".
    const long long day = static_cast<long long>(std::floor(date));
    // Day 1 (31-12-1899) was a Sunday.
    const int weekday = static_cast<int>(((day - 1) % 7 + 7) % 7);
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // The month counts from 1 and the table from 0, hence the subtraction.
    return " " + std::string(kDays[weekday]) + " den " + std::to_string(d) + ". " + kMonths[m - 1] + " " +
           std::to_string(y);
}

std::string ClockBarText(double dateTime) {
    // In this format "nn" stands for the minutes; the blank at the end belongs to the result.
    return FormatDateTimeStr("hh.nn.ss", dateTime) + " ";
}

} // namespace kursvang
