// The update check's program-version file ("VersionXml.xml"). Rules: what the
// reader raises is the program's own kind of error, and the version it finds
// compares equal to itself and in reverse order against another.

#include "fuzz_support.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/services/update/version_kontrol.h"

using namespace kursvang;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TVersionInfo info;
    try {
        info = ReadVersionXml(Text(data, size), "OstrimVaerdipapir2016");
    } catch (const Exception&) {
        return 0;
    }
    Require(CompareProgramVersions(info.Version, info.Version) == 0, "a version differs from itself");
    for (const char* other : {"1.20 (build 1.22)", "", "9.9"}) {
        const int forward = CompareProgramVersions(info.Version, other);
        const int back = CompareProgramVersions(other, info.Version);
        Require((forward < 0) == (back > 0) && (forward == 0) == (back == 0),
                "two versions compare differently each way");
    }
    return 0;
}
