// A real customer (persons, shares, bonds, movements, yearly information)
// saved as a full customer file and exported as XML, each compared byte by
// byte with a golden file, and read back equal.
//
// The transfer figures come from a fixed set of library result records, so
// that the conversion of the rows into the transfer blocks is in the golden
// file too. That file guards the whole customer against unintended change
// (KURSVANG_UPDATE_GOLDEN=1 writes it anew after an intended one); the bytes
// of the layouts themselves are checked against files the fixture generator
// builds apart from the writer (below).

#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/kunde_fil_writer.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/transfer_convert.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/model_context.h"
#include "settings_root.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = fs::path(KURSVANG_FIXTURES_DIR) / "datafiles" / "kundefil";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CompareWithGolden(const fs::path& produced, const std::string& goldenName) {
    const fs::path golden = kGoldenDir / goldenName;
    if (std::getenv("KURSVANG_UPDATE_GOLDEN") != nullptr) {
        fs::create_directories(kGoldenDir);
        fs::copy_file(produced, golden, fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    const std::string want = ReadAll(golden);
    const std::string got = ReadAll(produced);
    ASSERT_EQ(got.size(), want.size()) << goldenName;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], want[i]) << goldenName << " differs at byte " << i;
    }
}

// The library's transfer results replaced by fixed records: one share row,
// one certificate row, one bond row and the fields of both persons.
void FixedTransfer(TAPData2PrObj& pr, TASData2SkObj& sk) {
    OverfoerselResultat r;
    TDekAktRec a{};
    std::strcpy(a.Tekst, "Novo Nordisk B");
    a.AndelPerson1 = 100;
    std::strcpy(a.FondsKode, "DK0060534915");
    a.AktieType = 1;
    a.NomVaerdiUltimo = 1000;
    a.UdbytteUIndeholdtSkatUltimo = 10;
    a.UdbytteUIndeholdtSkatUltimoNoteret = 5; // the row holds the sum, 15
    a.KursVaerdiUltimo = 350000;
    a.EjerOver5Pct = 1;
    r.Aktier.push_back(a);
    TDekInvRec inv{};
    std::strcpy(inv.Tekst, "Investeringsbevis");
    inv.AndelPerson1 = 0;
    std::strcpy(inv.FondsKode, "DK0010000001");
    inv.InvType = 1;
    inv.BorsNot = 1;
    inv.IndberettetTilSKAT = 0; // listed, not reported: code 2
    inv.UdlodningAIUltimoIndbTilSk = 1;
    inv.UdlodningAIUltimoEjIndbTilSk = 2;
    inv.UdlodningAIUltimoIndbTilSkNoteret = 3;
    inv.UdlodningAIUltimoEjIndbTilSkNoteret = 4; // sum 10
    r.AktieInvBeviser.push_back(inv);
    TDekOblRec o{};
    std::strcpy(o.Tekst, "4% Realkredit 2030");
    o.AndelPerson1 = 100;
    std::strcpy(o.FondsKode, "DK0009000001");
    o.NoteringsType = 2;
    o.NomVaerdiUltimo = 50000;
    o.SkatPlKursAvanceUltimoNoteret = 120.5;
    o.SkatPlKursAvanceUltimoUnoteret = 0.25; // sum 120.75
    r.Obligationer.push_back(o);
    r.GenerelSkat.Felt214 = {1234, 0};
    r.GenerelSkat.Felt501 = {15, 0};
    r.GenerelSkat.Felt624 = {0, 99.5};
    FillTransferBlocks(r, pr, sk);
}

// Person 1's purchase of 10 shares at 350 on 1 March 2016, which both the
// married couple and the layouts' customer have on their Novo Nordisk B.
void AddNovoKoeb(TAktie& aktie) {
    auto m = aktie.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(m.get());
    b->Dato = EncodeDate(2016, 3, 1);
    b->Antal = 10;
    b->AntalKorr = 10;
    b->StykStr = 100;
    b->NomBelob = 1000;
    b->Kurs = 350;
    b->Person = pPerson1;
    b->PostType = ptKob;
    aktie.AddBevaegelse(std::move(m));
}

// The 4% Realkredit 2030 with person 2's purchase of 50.000 at 101,5 on 2 May
// 2016, which both customers hold.
void AddRealkreditMedKoeb(TKunde& k) {
    auto o = k.CreateObligation();
    o->Fondskode = "DK0009000001";
    o->Navn = "4% Realkredit 2030";
    o->RenteSats = 4;
    o->Termin = EncodeDate(1900, 1, 1);
    TObligation* obl = k.AddObligation(std::move(o));
    auto om = obl->CreateBevaegelse();
    auto* ob = static_cast<TBevagelseObligation*>(om.get());
    ob->Dato = EncodeDate(2016, 5, 2);
    ob->ValoerDato = EncodeDate(2016, 5, 4);
    ob->NomBelob = 50000;
    ob->Kurs = 101.5;
    ob->Person = pPerson2;
    ob->PostType = ptKob;
    obl->AddBevaegelse(std::move(om));
}

class KundeFilGoldenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ClearAnlaegClasses();
        CreatePrvdLoadList();
        TPrvdObjLoad::Register(std::make_unique<TASObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAPObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAnlaegObjLoad>());
        SetKundeFilProgramId("Kursvang");
        SetKundeFilVersionStr("1.20");
        RegisterKundeClasses();
    }
    static void TearDownTestSuite() { FreePrvdLoadList(); }
    void SetUp() override {
        fs::create_directories(root_ / "home/.config");
        MarkMainThread();
        SetBrugerInitialer("ABC");
        CurrentKundeFilContext() = KundeFilContext{};
        CurrentKundeFilContext().kundeInitialer = "ABC";
        CurrentKundeFilContext().kundeOprettet = 42400;
    }
    // The program's save, with the fixed transfer figures handed over.
    WriteAnlaegDataResult Save(const std::string& file, TKunde& kunde) {
        OverfoerselTal overfoersel;
        BeregnOverfoerselTalTilGem(kunde, model_, overfoersel, FixedTransfer);
        return SaveKundeFil(file, kunde, model_, &overfoersel);
    }

    static std::unique_ptr<TKunde> MarriedCouple() {
        auto k = MakeBusinessObj<TKunde>(nullptr);
        k->KundeNr = "12345";
        k->Adr1 = "Søndergade 1";
        k->Adr2 = "Hansen & Hansen";
        k->PostNr = 8000;
        k->By = "Århus C";
        k->Tlf = "86 12 34 56";
        k->CivilTilstand = 0;
        k->Person1().CprNr = "0101701234";
        k->Person1().Navn = "Anne Hansen";
        k->Person2().CprNr = "0202685678";
        k->Person2().Navn = "Bo <Hansen>";
        auto a = k->CreateAktie();
        a->Fondskode = "DK0060534915";
        a->Navn = "Novo Nordisk B";
        TAktie* aktie = k->AddAktie(std::move(a));
        AddNovoKoeb(*aktie);
        AddRealkreditMedKoeb(*k);
        return k;
    }

    testing_support::SettingsRoot settings_{"kv-golden"};
    const fs::path root_ = settings_.Path();
    TKundeFilModel model_;
    ScriptedUserInterface ui_;
    ScopedUserInterface uiScope_{ui_};
    ScriptedModelContext context_;
    ScopedModelContext contextScope_{context_};
    FixedClock clock_{EncodeDate(2016, 12, 20) + 0.5};
    ScopedClock clockScope_{clock_};
};

TEST_F(KundeFilGoldenTest, FullCustomerFileAndXml) {
    auto kunde = MarriedCouple();
    const std::string file = (root_ / "12345.6D1").string();
    const WriteAnlaegDataResult r = Save(file, *kunde);
    ASSERT_TRUE(r.kundeWritten) << r.errorText;
    EXPECT_TRUE(r.stamdataWritten);
    EXPECT_TRUE(r.transferWritten);
    EXPECT_FALSE(r.transferFejl);
    CompareWithGolden(file, "12345.6D1");

    // Read back equal, by the customer's own comparison.
    auto back = LoadAnlaegData(file);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(kunde.get()));
    EXPECT_EQ(back->Person2().Navn, "Bo <Hansen>");
    // The transfer rows as converted from the records.
    TAPData2PrValidatorObj pv;
    auto pr = LoadAPData2Pr(file, pv);
    ASSERT_NE(pr, nullptr);
    ASSERT_EQ(pr->AktieCount(), 1);
    EXPECT_EQ(pr->GetAktieObj(0).UdbytteUIndeholdtSkatUltimo, 15.0);
    EXPECT_EQ(pr->GetAktieObj(0).IndbTilSkat, 1);
    ASSERT_EQ(pr->InvBevisCount(), 1);
    EXPECT_EQ(pr->GetInvBevisObj(0).UdlodningAIUltimo, 10.0);
    EXPECT_EQ(pr->GetInvBevisObj(0).IndbTilSkat, 2);
    ASSERT_EQ(pr->ObligationCount(), 1);
    EXPECT_EQ(pr->GetObligationObj(0).SkatPlKursAvanceUltimo, 120.75);
    EXPECT_EQ(pr->GetObligationObj(0).ObligationType, 2);
    TASData2SkValidatorObj sv;
    auto sk = LoadASData2Sk(file, sv);
    ASSERT_NE(sk, nullptr);
    EXPECT_EQ(sk->P1.Felt214, 1234.0);
    EXPECT_EQ(sk->P2.Felt624, 99.5);
    // The master data written from the customer.
    auto stam = LoadPrvdStamdata(file);
    ASSERT_NE(stam, nullptr);
    EXPECT_EQ(stam->GetNavn2(), "Bo <Hansen>");

    const std::string xml = (root_ / "VP" / "12345.6D1.xml").string();
    OverfoerselTal overfoersel;
    BeregnOverfoerselTal(overfoersel, FixedTransfer);
    EXPECT_EQ(ExportKundeXML(xml, *kunde, model_, overfoersel, "Brimmel Kursvang 2016", "1.20"),
              ExportKundeXMLStatus::Complete);
    CompareWithGolden(xml, "12345.6D1.xml");
    const std::string text = ReadAll(xml);
    EXPECT_NE(text.find("Bo &lt;Hansen>"), std::string::npos);
    EXPECT_NE(text.find("APAktiePrObj"), std::string::npos);
    EXPECT_NE(text.find("ASData2SkObj"), std::string::npos);
}

TEST_F(KundeFilGoldenTest, SavedTwiceGivesTheSameFile) {
    auto kunde = MarriedCouple();
    const std::string file = (root_ / "12345.6D1").string();
    ASSERT_TRUE(Save(file, *kunde).kundeWritten);
    const std::string first = ReadAll(file);
    auto back = LoadAnlaegData(file);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(Save(file, *back).kundeWritten);
    EXPECT_EQ(ReadAll(file), first);
}

// ---- Files built from the byte layouts alone -------------------------------------------------

// The bytes of these files are built by tests/fixtures/datafiles/generate.py
// from the record layouts, apart from the writer, so that a slip made the
// same way in writer and reader cannot hide behind a round trip.
const fs::path kLayoutDir = fs::path(KURSVANG_FIXTURES_DIR) / "datafiles";

std::string FixtureBytes(const std::string& name) {
    const std::string bytes = ReadAll(kLayoutDir / name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

std::unique_ptr<TPrvdStamdataObj> MemoryOrderStamdata() {
    auto block = std::make_unique<TPrvdStamdataObj>();
    const std::string record = FixtureBytes("stamdata_memory.bin");
    EXPECT_EQ(record.size(), block->Record.size());
    std::memcpy(block->Record.data(), record.data(), std::min(record.size(), block->Record.size()));
    return block;
}

// The customer of the generated files, every stored field set to a value of its own.
std::unique_ptr<TKunde> LayoutCustomer() {
    auto k = MakeBusinessObj<TKunde>(nullptr);
    k->KundeNr = "12345";
    k->Adr1 = "Søndergade 1";
    k->Adr2 = "Hansen & Hansen";
    k->Adr3 = "";
    k->Adr4 = "3. sal";
    k->PostNr = 8000;
    k->By = "Århus C";
    k->Tlf = "86 12 34 56";
    k->CVRNr = "12345678";
    k->CivilTilstand = 0;
    k->GiftHeleAaret = 1;
    k->Beskatning = 1;
    k->RgnSkPrincip = 2;
    k->GrnsOverSkrid = 3;
    k->OnskAfskPct[0] = 25.0;
    k->OnskAfskPct[1] = 27.5;
    k->DrftPeriodisering = 4;
    k->EjenPeriodisering = 5;
    for (std::size_t i = 0; i < k->Reserved2.size(); ++i) {
        k->Reserved2[i] = static_cast<std::uint8_t>(i);
    }
    k->Reserved1 = 6;
    k->StartDato = 42370.0;
    k->SlutDato = 42735.0;
    k->PersonValgt = 1;
    k->LastUsedDriftsFondskode = "DK0000000007";
    k->VurderPrincip = 1;
    k->VrdiAnskafsum = 0;
    k->AnskafsumPrincip = 1;
    k->Email = "anne@hansen.dk";
    k->StatusSkiftTjekket = 1;
    k->Person1().Navn = "Anne Hansen";
    k->Person1().CprNr = "0101701234";
    k->Person2().Navn = "Bo <Hansen>";
    k->Person2().CprNr = "0202685678";
    return k;
}

void ExpectSameBytes(const std::string& got, const std::string& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    const auto diff = std::mismatch(got.begin(), got.end(), want.begin());
    EXPECT_TRUE(diff.first == got.end()) << what << " differs first at byte " << (diff.first - got.begin());
}

// A save writes exactly the bytes the layouts give: STAMDATA in file order,
// the customer block behind its bookmark header, the two transfer blocks.
TEST_F(KundeFilGoldenTest, WrittenFileEqualsTheLayoutsByteForByte) {
    const auto stamdata = MemoryOrderStamdata();
    for (const bool withShares : {false, true}) {
        const std::string fixture = withShares ? "kundefil_papirer_v716.6D1" : "kundefil_v716.6D1";
        auto kunde = LayoutCustomer();
        if (withShares) {
            // Two new shares, added out of the order of their codes, one with a
            // purchase; a bond with a purchase.
            for (const auto& [navn, isin] :
                 {std::pair{"Novo Nordisk B", "DK0060534915"}, std::pair{"Ørsted", "DK0060094928"}}) {
                auto a = kunde->CreateAktie();
                a->Navn = navn;
                a->Fondskode = isin;
                TAktie* aktie = kunde->AddAktie(std::move(a));
                if (aktie->Fondskode == "DK0060534915") {
                    AddNovoKoeb(*aktie);
                }
            }
            AddRealkreditMedKoeb(*kunde);
        }
        const std::string file = (root_ / fixture).string();
        const WriteAnlaegDataResult r = WriteAnlaegData(file, *kunde, nullptr, stamdata.get());
        ASSERT_TRUE(r.kundeWritten) << r.errorText;
        ExpectSameBytes(ReadAll(file), FixtureBytes(fixture), fixture);
    }
}

// Files built from the layouts read back as the customer they hold, from the
// current version and from two versions of the band without the principle
// check's flag (which loads as 0, so that the check runs again).
TEST_F(KundeFilGoldenTest, FilesBuiltFromTheLayoutsReadBack) {
    const auto want = LayoutCustomer();
    const auto stamdata = MemoryOrderStamdata();
    for (const auto& [name, version] : std::vector<std::pair<std::string, int>>{
             {"kundefil_v716.6D1", 716}, {"kundefil_v690.6D1", 690}, {"kundefil_v675.6D1", 675}}) {
        SCOPED_TRACE(name);
        const fs::path file = root_ / name;
        fs::copy_file(kLayoutDir / name, file);
        auto kunde = LoadAnlaegData(file.string());
        ASSERT_NE(kunde, nullptr);
        EXPECT_EQ(AnlaegFilVersion(), version);
        TKundeStamdata expected = *want;
        if (version <= 706) {
            expected.StatusSkiftTjekket = 0;
        }
        EXPECT_TRUE(kunde->StamdataEquals(expected));
        EXPECT_EQ(kunde->Adr2, "Hansen & Hansen");
        EXPECT_EQ(kunde->OnskAfskPct[1], 27.5);
        EXPECT_EQ(kunde->EjenPeriodisering, 5);
        EXPECT_EQ(kunde->DrftPeriodisering, 4);
        EXPECT_EQ(kunde->PersonValgt, 1);
        EXPECT_EQ(kunde->Person2().Navn, "Bo <Hansen>");
        EXPECT_EQ(kunde->Person2().CprNr, "0202685678");
        EXPECT_EQ(kunde->CountAktier(false), 0);
        auto stam = LoadPrvdStamdata(file.string());
        ASSERT_NE(stam, nullptr);
        EXPECT_EQ(stam->Record, stamdata->Record);
        TAPData2PrValidatorObj pv;
        auto pr = LoadAPData2Pr(file.string(), pv);
        ASSERT_NE(pr, nullptr);
        EXPECT_EQ(pr->AktieCount() + pr->InvBevisCount() + pr->ObligationCount(), 0);
        TASData2SkValidatorObj sv;
        auto sk = LoadASData2Sk(file.string(), sv);
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(sk->P1.Felt214, 0.0);
    }
    // The securities: shares in the order of their codes with a new share's values, the bond.
    const fs::path file = root_ / "kundefil_papirer_v716.6D1";
    fs::copy_file(kLayoutDir / file.filename(), file);
    auto kunde = LoadAnlaegData(file.string());
    ASSERT_NE(kunde, nullptr);
    ASSERT_EQ(kunde->CountAktier(true), 2);
    EXPECT_EQ(kunde->GetAktie(0)->Navn, "Ørsted");
    EXPECT_EQ(kunde->GetAktie(1)->Fondskode, "DK0060534915");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kunde->GetAktie(i)->HovedAktionar, asEjHovedAktionar);
        EXPECT_TRUE(kunde->GetAktie(i)->DanskDepot);
        EXPECT_EQ(kunde->GetAktie(i)->GetValutaKode(), "DKK");
    }
    EXPECT_EQ(kunde->GetAktie(0)->CountBevaegelserPerson(pPerson1), 0);
    ASSERT_EQ(kunde->GetAktie(1)->CountBevaegelserPerson(pPerson1), 1);
    const TBevagelseAktie* koeb = kunde->GetAktie(1)->GetBevaegelse(0);
    ASSERT_NE(koeb, nullptr);
    EXPECT_EQ(koeb->Dato, EncodeDate(2016, 3, 1));
    EXPECT_EQ(koeb->AntalKorr, 10.0);
    EXPECT_EQ(koeb->Kurs, 350.0);
    EXPECT_EQ(koeb->PostType, ptKob);
    // The bond with its purchase by person 2.
    ASSERT_EQ(kunde->CountObligationer(2, true), 1);
    const TObligation* obl = kunde->GetObligation(0);
    EXPECT_EQ(obl->RenteSats, 4.0);
    EXPECT_EQ(obl->Termin, EncodeDate(1900, 1, 1));
    ASSERT_EQ(obl->CountBevaegelserPerson(pPerson2), 1);
    const TBevagelseObligation* obKoeb = obl->GetBevaegelse(0);
    ASSERT_NE(obKoeb, nullptr);
    EXPECT_EQ(obKoeb->ValoerDato, EncodeDate(2016, 5, 4));
    EXPECT_EQ(obKoeb->NomBelob, 50000.0);
}

} // namespace
} // namespace kursvang
