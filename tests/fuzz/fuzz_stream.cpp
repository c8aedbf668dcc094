// The object stream: a file's header, its bookmarks and its records, read the
// way the program reads them. Rules: every record read back saves and reads
// as itself, and every bookmark the tail names lies inside the file.

#include "fuzz_support.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "stream_bytes.h"

using namespace kursvang;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = WriteInput(Text(data, size), "input.dat");
    std::vector<std::unique_ptr<TObjStrmBase>> records;
    try {
        TStrmDskObj strm;
        strm.OpenReadStrm(file);
        try {
            strm.ReadHeaderStr();
            for (std::int32_t i = 0; i < strm.BookMarks().Count(); ++i) {
                const std::int32_t at = strm.BookMarks().GetBookMark(i)->Position;
                Require(at >= 268 && static_cast<std::size_t>(at) <= size,
                        "a bookmark lies outside the file");
            }
            // The records one after another, as far as they read.
            for (int n = 0; n < 64 && static_cast<std::size_t>(strm.GetStrmPos()) < size; ++n) {
                std::unique_ptr<TObjStrmBase> obj = strm.ReadNext();
                if (obj) {
                    records.push_back(std::move(obj));
                }
            }
        } catch (const std::exception&) {
            // A damaged file may end the reading; what was read must hold.
        }
        strm.AbortStrm();
    } catch (const std::exception&) {
    }
    RequireRoundTrips(records, "a stream record");
    return 0;
}
