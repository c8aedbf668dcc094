#pragma once
// The bytes records' Save writes into a stream file of their own, and the
// records read back from them: a reader's result must read back as itself.

#include "fuzz_support.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::fuzz {

/// The whole file a stream with the records one after another makes; `starts`
/// gets where each record begins.
template <class Stream = TStrmDskObj>
std::string SavedFile(const std::vector<const TObjStrmBase*>& records, std::vector<std::int32_t>& starts,
                      const std::string& name = "saved") {
    const std::string file = (WorkFolder() / name).string();
    starts.clear();
    {
        Stream strm;
        strm.OpenWriteStrm(file);
        strm.WriteHeaderStr("");
        for (const TObjStrmBase* record : records) {
            starts.push_back(strm.GetStrmPos());
            record->Save(strm);
        }
        strm.CloseStrm();
    }
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Records read from a file are saved, read back and saved again: both saves
/// must give the same bytes (compared as bytes, so that a stored NaN, which
/// equals nothing, still counts as itself). All records go into one file
/// each way, so that an input costs two writes whatever its number of
/// records. The clock stands still, so that what a save stamps with the time
/// is the same both times.
template <class Stream = TStrmDskObj>
void RequireRoundTrips(const std::vector<std::unique_ptr<TObjStrmBase>>& records, const std::string& what) {
    if (records.empty()) {
        return;
    }
    static const FixedClock still(42735.5);
    const ScopedClock stop(still);
    std::vector<const TObjStrmBase*> saved;
    for (const auto& record : records) {
        saved.push_back(record.get());
    }
    std::vector<std::int32_t> starts;
    const std::string first = SavedFile<Stream>(saved, starts);
    std::vector<std::unique_ptr<TObjStrmBase>> back;
    {
        const std::string file = WriteInput(first, "saved");
        Stream strm;
        strm.OpenReadStrm(file);
        strm.ReadHeaderStr();
        for (std::size_t i = 0; i < saved.size(); ++i) {
            const std::string name = saved[i]->ClassName();
            try {
                back.push_back(strm.ReadNext());
            } catch (const std::exception& e) {
                Broken(what + " " + name + " does not read back from its own bytes: " + e.what());
            }
            Require(back.back() != nullptr, what + " " + name + " reads back as nothing");
            Require(std::string(back.back()->ClassName()) == name,
                    what + " " + name + " reads back as another class");
            Require(i + 1 == saved.size() || strm.GetStrmPos() == starts[i + 1],
                    what + " " + name + " reads back other bytes than it saved");
        }
        strm.CloseStrm();
    }
    std::vector<const TObjStrmBase*> again;
    for (const auto& record : back) {
        again.push_back(record.get());
    }
    std::vector<std::int32_t> startsAgain;
    const std::string second = SavedFile<Stream>(again, startsAgain);
    if (second != first) {
        std::size_t changed = 0;
        while (changed + 1 < starts.size() && starts[changed + 1] == startsAgain[changed + 1] &&
               first.compare(starts[changed], starts[changed + 1] - starts[changed], second, starts[changed],
                             starts[changed + 1] - starts[changed]) == 0) {
            ++changed;
        }
        Broken(what + " " + saved[changed]->ClassName() + " reads back changed");
    }
}

} // namespace kursvang::fuzz
