// The names the user interface, the reports and the converter use of the
// customer files, with the ownership they rely on: this test fails to
// compile when one of them goes missing or changes its form.

#include "kursvang/datafiles/firma_info.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/prvd_files.h"

#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

namespace kursvang {
namespace {

TEST(KundeFilServices, NamesAndOwnership) {
    // Loads hand the caller ownership of what they return.
    static_assert(std::is_same_v<decltype(LoadAnlaegData(std::string())), std::unique_ptr<TKunde>>);
    static_assert(
        std::is_same_v<decltype(LoadPrvdStamdata(std::string())), std::unique_ptr<TPrvdStamdataObj>>);
    static_assert(
        std::is_same_v<decltype(LoadPrvdOperatoerList(std::string())), std::unique_ptr<TPrvdOprListObj>>);
    static_assert(
        std::is_same_v<decltype(LoadPrvdOverfoersel(std::string())), std::unique_ptr<TPrvdOverfoerselObj>>);
    static_assert(std::is_same_v<decltype(TPrvdKundeListObj().LoadEntry(std::string(), std::string())),
                                 std::unique_ptr<TPrvdKundeBlockObj>>);
    // The routines the callers name, in the forms they call them.
    bool (*lock)(const std::string&, const std::string&, bool, bool, int) = &LockKundeFil;
    void (*unlock)(const std::string&) = &UnlockKundeFil;
    bool (*saveStamdata)(const std::string&, const TObjStrmBase&, const KundeFilModel&, std::string*) =
        &SaveKundeStamdata;
    bool (*loadStamdata)(const std::string&, TObjStrmBase&, const KundeFilModel&) = &LoadKundeStamdata;
    ExportKundeXMLStatus (*exportXml)(const std::string&, TObjStrmBase&, const KundeFilModel&,
                                      const OverfoerselTal&, const std::string&, const std::string&, bool) =
        &ExportKundeXML;
    WriteAnlaegDataResult (*write)(const std::string&, TObjStrmBase&, const OverfoerselTal*,
                                   const TPrvdStamdataObj*) = &WriteAnlaegData;
    // The transfer figures are computed by the caller and handed over.
    void (*overfoersel)(TKunde&, OverfoerselTal&) = &BeregnOverfoerselTal;
    void (*overfoerselTilGem)(TKunde&, OverfoerselTal&) = &BeregnOverfoerselTalTilGem;
    void (*toKunde)(const TPrvdStamdataObj&, TKunde&) = &CopyStamdataToKunde;
    std::string (*strip)(std::string_view) = &StripBackslashKunde;
    EXPECT_NE(lock, nullptr);
    EXPECT_NE(unlock, nullptr);
    EXPECT_NE(saveStamdata, nullptr);
    EXPECT_NE(loadStamdata, nullptr);
    EXPECT_NE(exportXml, nullptr);
    EXPECT_NE(write, nullptr);
    EXPECT_NE(overfoersel, nullptr);
    EXPECT_NE(overfoerselTilGem, nullptr);
    EXPECT_NE(toKunde, nullptr);
    EXPECT_NE(strip, nullptr);
    // New transfer blocks are empty; the firm record starts empty.
    EXPECT_EQ(TAPData2PrObj().AktieCount(), 0);
    EXPECT_EQ(TASData2SkObj().P1, TASFelter{});
    EXPECT_TRUE(FirmaInfo().Adresse1.empty());
    EXPECT_FALSE(NoLocking());
    TFrrUtil util;
    EXPECT_EQ(util.GetKunde(), nullptr);
}

} // namespace
} // namespace kursvang
