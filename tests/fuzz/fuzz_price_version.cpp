// "Version.xml" of the price download. Rules: the reader never raises, the
// version it answers is the one it reports, and a second read of the same
// file reports the same.

#include "fuzz_support.h"
#include "kursvang/model/auto_kurser.h"

using namespace kursvang;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = WriteInput(Text(data, size), "Version.xml");
    bool ok = false;
    TKursopdateringInfo info;
    int version = 0;
    try {
        version = ReadKursopdateringXml(file, ok, info);
    } catch (const std::exception& e) {
        Broken(std::string("the version file's reader raised: ") + e.what());
    }
    Require(version == info.CurrentVersion, "the version answered is not the one reported");
    bool again = false;
    TKursopdateringInfo second;
    Require(ReadKursopdateringXml(file, again, second) == version && again == ok &&
                second.SizeAktie == info.SizeAktie && second.SizeValutaData == info.SizeValutaData,
            "a second read of the same file reports otherwise");
    return 0;
}
