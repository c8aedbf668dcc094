#include "demo_data.h"

#include "kursvang/datafiles/kunde_defaults.h"
#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/tools/price_files.h"

#include <filesystem>

namespace kursvang::tools {
namespace {

namespace fs = std::filesystem;

struct DemoCustomer {
    const char* file;
    const char* navn1;
    const char* cpr1;
    const char* navn2;
    const char* cpr2;
    std::uint8_t civil; // 1 married, 2 unmarried
    bool firma;
    const char* kommentar;
};

void WriteCustomer(const std::string& path, const DemoCustomer& c) {
    TPrvdStamdataObj block;
    DefaultAdresse adresse;
    SetDefaultStamdataRecord(block.Record, 0, false, "2016", 24.0, adresse);
    block.SetKundeNr(fs::path(path).stem().string());
    block.SetNavn(c.navn1);
    block.SetNavn2(c.navn2);
    SetStamdataI32(block.Record, stamdata::kCpr1, static_cast<std::int32_t>(CprToPacked(c.cpr1)));
    SetStamdataI32(block.Record, stamdata::kCpr2, static_cast<std::int32_t>(CprToPacked(c.cpr2)));
    SetStamdataByte(block.Record, stamdata::kCivilStatus, c.civil);
    SetStamdataByte(block.Record, stamdata::kFirma, c.firma ? 1 : 0);
    SetStamdataText(block.Record, stamdata::kOprOpr, 3, "DEM");
    SetStamdataU16(block.Record, stamdata::kOprDato, DMYToDayNo(4, 1, 2016));
    SetStamdataText(block.Record, stamdata::kRetOpr, 3, "DEM");
    SetStamdataU16(block.Record, stamdata::kRetDato, DMYToDayNo(15, 3, 2016));
    std::string error;
    if (!SavePrvdStamdata(path, block, &error)) {
        throw Exception("Kan ikke skrive " + path + ": " + error);
    }
    if (c.kommentar != nullptr) {
        TPrvdLbnrKommentarObj k;
        k.Kommentar.SetValue(c.kommentar);
        if (!SavePrvdLbnrKommentar(path, k, &error)) {
            throw Exception("Kan ikke skrive " + path + ": " + error);
        }
    }
}

// Builds a list file from the customer files of a root, as the list's rebuild does.
void RebuildList(const std::string& root, bool arkiv) {
    KundelisteFolders f;
    f.lokalRod = root;
    f.lokalAarSti = root + "/2016";
    f.arkivRod = arkiv ? root : std::string();
    f.arkivAarSti = arkiv ? root + "/2016" : std::string();
    f.aarCiffer = "6";
    f.aarTekst = "2016";
    KundelisteAsk quiet;
    KundelisteService service(f, quiet);
    service.Setup(arkiv ? KundelisteMode::Arkiv : KundelisteMode::Lokal, 2016, "6");
    service.RebuildKundeListe();
}

} // namespace

DemoLayout DemoFolders(const std::string& out) {
    return {out + "/program", out + "/data", out + "/arkiv"};
}

void WriteDemoData(const std::string& out) {
    const DemoLayout layout = DemoFolders(out);
    for (const auto& folder :
         {layout.programFolder + "/XMLStamdata", layout.dataRoot + "/2016", layout.arkivRoot + "/2016"}) {
        fs::create_directories(folder);
    }
    WritePriceDatabase(MakeSyntheticPrices(40, 12, 2016), layout.programFolder + "/XMLStamdata");

    const DemoCustomer customers[] = {
        {"10001.6D1", "Anna Jensen", "1203651234", "", "0000000000", 2, false, nullptr},
        {"10002.6D1", "Peter Nielsen", "0507581235", "Marie Nielsen", "2209601236", 1, false, nullptr},
        {"10002.6D2", "Peter Nielsen", "0507581235", "Marie Nielsen", "2209601236", 1, false,
         "Alternativ opgørelse"},
        {"10003.6D1", "Nordlys Invest ApS", "0000000000", "", "0000000000", 2, true, nullptr},
    };
    for (const auto& c : customers) {
        WriteCustomer(layout.dataRoot + "/2016/" + c.file, c);
    }
    const DemoCustomer archived{"20001.6D1", "Ole Sørensen", "3011551237", "", "0000000000",
                                2,           false,          nullptr};
    WriteCustomer(layout.arkivRoot + "/2016/" + archived.file, archived);
    RebuildList(layout.dataRoot, false);
    RebuildList(layout.arkivRoot, true);
    // Another user has fetched the archived customer.
    TPrvdKundeListObj arkiv;
    const std::string arkivList = layout.arkivRoot + "/" + kArkivListeNavn;
    auto entry = arkiv.LoadEntry(arkivList, "20001");
    if (!entry) {
        throw Exception("Arkivlisten mangler kunde 20001");
    }
    entry->SetOptOpr("OZ");
    entry->OptDato = EncodeDate(2016, 4, 12) + 10.5 / 24.0;
    if (!arkiv.SaveEntry(arkivList, false, *entry)) {
        throw Exception("Kan ikke skrive " + arkivList + ": " + arkiv.ErrorText());
    }
}

} // namespace kursvang::tools
