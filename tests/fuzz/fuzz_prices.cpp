// The price database's six files, as an installation ships them (records in
// their exact size) or, built with KURSVANG_DOWNLOAD_FORM, as the price update
// stores them (each file followed by CR LF, described by "Version.xml"). The
// input holds the files in the order of kFiles, separated by kPartSeparator.
// Rules: a load that succeeds has no error text, and every entry of its
// indexes has its record with prices from 0 to kMaxKurs; a refused load says
// why and holds nothing.

#include "fuzz_support.h"
#include "kursvang/model/auto_kurser.h"

using namespace kursvang;
using namespace kursvang::fuzz;

namespace {

const char* const kFiles[] = {"aktie.idx",  "aktiedata.dat",  "obl.idx",    "obldata.dat",
                              "valuta.idx", "valutadata.dat", "Version.xml"};

#ifdef KURSVANG_DOWNLOAD_FORM
constexpr std::size_t kFileCount = 7;
#else
constexpr std::size_t kFileCount = 6;
#endif

void RequirePrices(const TAutoKurser& db, const std::vector<TPosPapir>& index, const char* dataFile) {
    for (const TPosPapir& entry : index) {
        Require(IsUtf8(entry.Code) && IsUtf8(entry.Navn), "an index text is no text");
        TPapirRecord record;
        Require(db.ReadPapirRecord(entry.RecNo, dataFile, record), "an index entry without its record");
        for (int month = PapirBeginId; month <= PapirEndId; IncMaanedId(month)) {
            const double kurs = GetMaanedKurs(record, month);
            Require(kurs >= 0 && kurs <= kMaxKurs, "a price outside 0 to kMaxKurs was loaded");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = WorkFolder() / "XMLStamdata";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<std::string_view> parts = Parts(Text(data, size), kFileCount);
    for (std::size_t i = 0; i < kFileCount; ++i) {
        WriteInput(parts[i], std::string("XMLStamdata/") + kFiles[i]);
    }
    TAutoKurser db(folder.string());
    if (!db.LoadPrices()) {
        Require(!db.LastLoadError().empty(), "a refused load without a reason");
        Require(db.AktieIndex().empty() && db.ObligationIndex().empty() && db.ValutaIndex().empty(),
                "a refused load left entries");
        return 0;
    }
    Require(db.LastLoadError().empty(), "a load that succeeded with an error text");
    RequirePrices(db, db.AktieIndex(), kAktieDataFile);
    RequirePrices(db, db.ObligationIndex(), kOblDataFile);
    for (const TPosPapir& entry : db.ValutaIndex()) {
        TValutaRecord record;
        Require(db.ReadValutaRecord(entry.RecNo, record), "a currency entry without its record");
        for (double kurs : record.Kurser) {
            Require(kurs >= 0 && kurs <= kMaxKurs, "a rate outside 0 to kMaxKurs was loaded");
        }
    }
    return 0;
}
