#pragma once
// The rules of the start page and the recent-files menu, without widgets: the
// stored list of last-used customer files and the store it lives in, the
// year and folder filters, the arrangement of the page's panels and the text
// of its date bar.

#include "kursvang/foundation/exception.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kursvang {

// ---- storage ---------------------------------------------------------------------------------

/// One settings key holding the values of a list (the registry key of a
/// section, or memory in tests).
class ListStore {
public:
    virtual ~ListStore() = default;
    /// Whether the key exists (loading reads nothing without it).
    virtual bool KeyExists() const = 0;
    virtual bool ValueExists(const std::string& name) const = 0;
    virtual std::optional<std::int32_t> ReadInt(const std::string& name) const = 0;
    /// Empty when absent.
    virtual std::string ReadStr(const std::string& name) const = 0;
    /// Writers return false when the key cannot be written.
    virtual bool WriteInt(const std::string& name, std::int32_t value) = 0;
    virtual bool WriteStr(const std::string& name, const std::string& value) = 0;
    virtual void DeleteValue(const std::string& name) = 0;
};

/// A key below the current user's registry root.
class RegistryListStore : public ListStore {
public:
    explicit RegistryListStore(std::string key)
        : key_(std::move(key)) {}
    bool KeyExists() const override;
    bool ValueExists(const std::string& name) const override;
    std::optional<std::int32_t> ReadInt(const std::string& name) const override;
    std::string ReadStr(const std::string& name) const override;
    bool WriteInt(const std::string& name, std::int32_t value) override;
    bool WriteStr(const std::string& name, const std::string& value) override;
    void DeleteValue(const std::string& name) override;
    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

/// A section of an INI file (text values only).
class IniListStore : public ListStore {
public:
    IniListStore(std::string file, std::string section)
        : file_(std::move(file))
        , section_(std::move(section)) {}
    bool KeyExists() const override { return true; }
    bool ValueExists(const std::string& name) const override;
    std::optional<std::int32_t> ReadInt(const std::string& name) const override;
    std::string ReadStr(const std::string& name) const override;
    bool WriteInt(const std::string& name, std::int32_t value) override;
    bool WriteStr(const std::string& name, const std::string& value) override;
    void DeleteValue(const std::string& name) override;

private:
    std::string file_;
    std::string section_;
};

/// Values in memory (tests, and a store that cannot be written).
class MemoryListStore : public ListStore {
public:
    bool keyExists = true;
    bool writable = true;
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, std::string> texts;
    bool KeyExists() const override { return keyExists; }
    bool ValueExists(const std::string& name) const override {
        return ints.count(name) > 0 || texts.count(name) > 0;
    }
    std::optional<std::int32_t> ReadInt(const std::string& name) const override;
    std::string ReadStr(const std::string& name) const override;
    bool WriteInt(const std::string& name, std::int32_t value) override;
    bool WriteStr(const std::string& name, const std::string& value) override;
    void DeleteValue(const std::string& name) override {
        ints.erase(name);
        texts.erase(name);
    }
};

/// The registry key of a section of this program's settings.
std::string ProgramSectionKey(const std::string& section);

// ---- filters ---------------------------------------------------------------------------------

/// True when `year` is empty, or when its last character equals the character
/// after the dot of the file's extension (year 2016: "12345.6D1" belongs,
/// "12345.5D1" does not).
bool BelongsToYear(const std::string& year, const std::string& file);

/// The folder filter of the income years: every file passes an empty filter;
/// otherwise the file's folder must end in a numeric folder name and its
/// parent must equal the filter's parent (compared as file names, ignoring
/// case). With `stripFilterSeparator` a trailing separator of the filter is
/// dropped first. "/" and "\" both separate folders.
bool PassesFolderFilter(const std::string& filter, const std::string& file, bool stripFilterSeparator = true);

// ---- the last-used list ----------------------------------------------------------------------

class ELastUsedObjException : public Exception {
public:
    using Exception::Exception;
};

/// A file of the list, with an optional description.
struct TFileObj {
    std::string FileName;
    std::string FileDesc;
    /// Equal names and descriptions, trimmed and compared in upper case.
    bool SameAs(const TFileObj& other) const;
};

/// The start page's actions.
enum class TActionType : std::uint8_t {
    atCreateNew = 0,
    atOpen = 1,
    atCustomerList = 2,
    atLastUsed = 3,
    atCustom = 4
};

class EActionObjException : public Exception {
public:
    using Exception::Exception;
};

/// What an action label does; a last-used action carries an existing file.
class TActionObj {
public:
    TActionObj(TActionType action, std::unique_ptr<TFileObj> file);
    TActionType Action;
    std::unique_ptr<TFileObj> FileObj;
    /// Whether an action with this file is valid (a last-used action needs an existing file).
    static bool IsValid(TActionType action, const TFileObj* file);
};

/// The most recent files first, kept in a store as "FileCount", "FileName n"
/// and "FileDesc n".
class TLastUsedObj {
public:
    static constexpr int kMaxFileCount = 5;
    /// The text of the refused count.
    static std::string FileCountError();

    /// `accepts` is the year check of the owning page; empty accepts every file.
    explicit TLastUsedObj(std::function<bool(const std::string&)> accepts = {})
        : accepts_(std::move(accepts)) {}

    int FileCount() const { return fileCount_; }
    /// False (and nothing stored) outside 0..5.
    bool SetFileCount(int value);
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<TFileObj>& Entries() const { return list_; }
    int IndexOf(const TFileObj& file) const;
    bool Accepts(const std::string& file) const { return !accepts_ || accepts_(file); }

    /// Reads the list; the stored count is clamped to 0..5 (a damaged value
    /// must not make the start read without end).
    void LoadFrom(const ListStore& store);
    /// Writes the list; does nothing when the store cannot be written.
    void SaveTo(ListStore& store) const;

    /// Makes the file the most recent one (no duplicates; not cut to the count).
    /// False when the year check refuses it.
    bool Add(const TFileObj& file);
    /// Removes the first equal entry; true when one was removed.
    bool Remove(const TFileObj& file);

    /// The entries the page shows: of the first min(FileCount, Count), those
    /// whose files exist, that the year check accepts and that pass the
    /// folder filter.
    std::vector<TFileObj> VisibleEntries(const std::string& folderFilter) const;
    /// Whether the last-used panel is shown at all.
    bool PanelVisible(bool inVisibleObjects) const;

private:
    std::function<bool(const std::string&)> accepts_;
    int fileCount_ = 0;
    std::vector<TFileObj> list_;
};

// ---- layout ----------------------------------------------------------------------------------

enum class TVisibleObject { votCreateNew, votOpen, votCustomerList, votLastUsed, votCustom };
using TVisibleObjects = std::set<TVisibleObject>;

/// An empty set means the create-new panel alone.
TVisibleObjects NormaliseVisibleObjects(const TVisibleObjects& objects);

/// The tops of the page's panels (-1 for a hidden panel).
struct PanelTops {
    int createNew = -1;
    int open = -1;
    int customerList = -1;
    int lastUsed = -1;
    int custom = -1;
    /// The tops of the last-used rows.
    std::vector<int> rows;
};

inline constexpr int kLastUsedPanelHeight = 48;
inline constexpr int kLastUsedRowHeight = 20;

/// Places the visible panels in the four slots (15, 79, 143, 207) in their
/// order; the custom panel follows the last-used rows, or takes the slot
/// after the last visible panel.
PanelTops ArrangePanels(const TVisibleObjects& objects, bool lastUsedVisible, int lastUsedRows);

/// The height of the docked page: a negative value becomes 0, one above
/// `largest` becomes `largest`.
int ClampDialogHeight(int value, int largest);

// ---- date bar --------------------------------------------------------------------------------

/// " Søndag den 13. december 2026": a blank, the weekday, " den " and the long date.
std::string DateBarText(double date);
/// "hh.mm.ss " of the time of day.
std::string ClockBarText(double dateTime);

} // namespace kursvang
