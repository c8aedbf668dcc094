// The private-data file: every section read whole. Rules: a file read is
// written anew without complaint, and what was written reads back with the
// same blocks and writes the same bytes again.

#include "fuzz_support.h"
#include "kursvang/datafiles/priv_data.h"
#include "private_data_classes.h"

#include <iterator>

using namespace kursvang;
using namespace kursvang::fuzz;

namespace {

std::string FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The blocks of `from` written into a fresh `to`; its bytes.
std::string WrittenAnew(TPrivDataObj& from, const std::string& to) {
    std::filesystem::remove(to);
    try {
        Require(from.SaveAll(to), "blocks read cannot be written: " + from.ErrorText());
    } catch (const std::exception& e) {
        Broken(std::string("blocks read cannot be written: ") + e.what());
    }
    return FileBytes(to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterPrivateDataClasses();
    const std::string file = WriteInput(Text(data, size), "input.prvd");
    TPrivDataObj prvd;
    bool loaded = false;
    try {
        loaded = prvd.LoadAll(file);
    } catch (const std::exception&) {
    }
    if (!loaded) {
        return 0;
    }
    // Written anew once (sections behind headers become plain ones), the
    // blocks read back and write the same bytes again.
    WrittenAnew(prvd, (WorkFolder() / "first.prvd").string());
    TPrivDataObj back;
    try {
        Require(back.LoadAll((WorkFolder() / "first.prvd").string()), "a file written anew is refused");
    } catch (const std::exception& e) {
        Broken(std::string("a file written anew cannot be read: ") + e.what());
    }
    const std::string second = WrittenAnew(back, (WorkFolder() / "second.prvd").string());
    TPrivDataObj again;
    try {
        Require(again.LoadAll((WorkFolder() / "second.prvd").string()), "a file written anew is refused");
    } catch (const std::exception& e) {
        Broken(std::string("a file written anew cannot be read: ") + e.what());
    }
    Require(again.BlockCount() == back.BlockCount(), "a file written anew reads back with other blocks");
    const std::string third = WrittenAnew(again, (WorkFolder() / "third.prvd").string());
    // The header's date and time may differ between two writes; the sections may not.
    Require(second.size() == third.size() && second.substr(268) == third.substr(268),
            "a file written anew reads back changed");
    return 0;
}
