#pragma once
// The price files of an update as one set. A download goes into a folder of
// its own beside the files ("kurssaet-XXXXXX" in "XMLStamdata"), is checked
// and loaded there, and becomes current by one rename of the link "aktuelt"
// that the price database follows. The set it replaces is removed only after
// that, so a program stopped at any moment leaves the old set or the new set
// whole. An installation's own files beside the link are never touched: they
// serve when no set is current.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kursvang {

// Steps of an installation, in order, for a caller that must see each:
// before and after the rename of the link, before and after the old set goes.
inline constexpr const char* kSetStepBeforeSwitch = "før skift";
inline constexpr const char* kSetStepSwitched = "skiftet";
inline constexpr const char* kSetStepBeforeRemoval = "før sletning";
inline constexpr const char* kSetStepDone = "færdig";

// One file of a new set, written as its bytes arrive.
class PriceSetFile {
public:
    // Creates (or empties) the file.
    explicit PriceSetFile(std::filesystem::path file);
    // A file never finished is closed as it stands; the set it belongs to is
    // removed unless installed.
    ~PriceSetFile();
    PriceSetFile(const PriceSetFile&) = delete;
    PriceSetFile& operator=(const PriceSetFile&) = delete;

    // Appends bytes; raises on a failed write.
    void Append(std::string_view bytes);
    // Forces the bytes to the disk and closes the file; raises on a failure.
    void Finish();
    std::int64_t Written() const { return written_; }

private:
    [[noreturn]] void fail() const;

    std::filesystem::path file_;
    int fd_ = -1;
    std::int64_t written_ = 0;
};

class NewPriceSet {
public:
    // Creates an empty set folder in `folder` (created when missing).
    explicit NewPriceSet(std::filesystem::path folder);
    // A set that was never installed is removed.
    ~NewPriceSet();
    NewPriceSet(const NewPriceSet&) = delete;
    NewPriceSet& operator=(const NewPriceSet&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes one file of the set, its bytes forced to the disk.
    void Write(const std::string& name, std::string_view bytes) const;
    // Starts one file of the set, to be written piece by piece.
    PriceSetFile Open(const std::string& name) const { return PriceSetFile(path_ / name); }

    // Makes the set current and then removes the set it replaced. `step` (may
    // be empty) is called at each kSetStep... point. Raises on a failed
    // rename; a failed removal is left to the next run's clean-up.
    void Install(const std::function<void(const char* step)>& step = {});

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    bool installed_ = false;
};

// Removes what stopped runs left in `folder`: sets the link does not name, a
// link that was made but never renamed, and the download folders of older
// versions of the update. Never raises.
void RemoveStalePriceSets(const std::filesystem::path& folder);

// The update's hold on `folder`, so that two programs sharing a program
// folder never update it at once. Released when the object goes.
class PriceFolderLock {
public:
    explicit PriceFolderLock(const std::filesystem::path& folder);
    ~PriceFolderLock();
    PriceFolderLock(const PriceFolderLock&) = delete;
    PriceFolderLock& operator=(const PriceFolderLock&) = delete;
    // True when another program's update holds the folder.
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

} // namespace kursvang
