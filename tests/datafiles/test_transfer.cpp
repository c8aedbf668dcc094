/*
 * Checks the two transfer blocks, ANLAEG2SK with amounts per person and ANLAEG2PR with rows of
 * shares, certificates and bonds, in several versions of their file layout. Builders such as
 * Person, SkBlock and PrBlock make the expected content from number patterns that match the stored
 * fixtures, so a value read from the wrong place shows up as a wrong number. Loads and writes take
 * a validator, which judges the version in a section's header and remembers it. Other tests cover
 * sections without that header, the XML output, and files that are cut short or have flipped bits.
 */
#include "datafiles_test_support.h"
#include "kursvang/datafiles/priv_data.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/model/xml_transformer.h"
#include "kursvang/test_support/case_names.h"

#include <cstring>
#include <gtest/gtest.h>

namespace kursvang {
namespace {

using namespace testing_support;

// Runs at static initialisation, so the environment is in place before the first test. GoogleTest
// owns the object from then on and deletes it; the variable is there because a call at namespace
// scope needs something to initialise.
const auto* const kLoaders = ::testing::AddGlobalTestEnvironment(new PrvdLoaders);

// One clock for the tests that compare whole files, built at the first call and stopped at a fixed
// time. With the real time the written bytes could differ from the fixture on each run.
FixedClock& TestClock() {
    static FixedClock clock(kFixedNow);
    return clock;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) {
        ++n;
    }
    return n;
}

// ---- ANLAEG2SK -----------------------------------------------------------------------------------

// The values of the fixtures: field number + 0.5 for person 1, + 0.75 for person 2.
TASFelter Person(double add, bool withNew = true) {
    // The field number is part of the value, so 214.5 in a wrong field tells where it came from.
    // Halves and quarters are exact in a double, and the comparisons for equality rely on that.
    TASFelter f;
    f.Felt214 = 214 + add;
    f.Felt233 = 233 + add;
    f.Felt239 = 239 + add;
    f.Felt247 = 247 + add;
    f.Felt310 = 310 + add;
    f.Felt312 = 312 + add;
    f.Felt316 = 316 + add;
    f.Felt330 = 330 + add;
    f.Felt501 = 501 + add;
    f.Felt502 = 502 + add;
    f.Felt505 = 505 + add;
    f.Felt532 = 532 + add;
    // Version 105 has these three fields, version 102 does not. Left out, they keep the value of a
    // new TASFelter, which is also what a load of an old section must give.
    if (withNew) {
        f.Felt327 = 327 + add;
        f.Felt328 = 328 + add;
        f.Felt624 = 624 + add;
    }
    return f;
}

std::unique_ptr<TASData2SkObj> SkBlock() {
    auto block = std::make_unique<TASData2SkObj>();
    block->P1 = Person(0.5);
    block->P2 = Person(0.75);
    return block;
}

TEST(ASData2Sk, GoldenBytesOfVersion105) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    TASData2SkValidatorObj validator;
    ASSERT_TRUE(WriteASData2Sk(file, "Kursvang", "Kursvang 2016", *SkBlock(), validator, 860, &TestClock()));
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("anlaeg2sk_v105.prvd")));

    // A second validator shows that 105 was read from the file and not left over from the write.
    TASData2SkValidatorObj fresh;
    auto loaded = LoadASData2Sk(file, fresh);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqual(SkBlock().get()));
    EXPECT_EQ(fresh.LastVersion(), 105);
}

// One fixture and what its version can hold. The test passes withNew on to Person and derives the
// gaps of the older versions from the version number.
struct SkVersionCase {
    const char* fixture;
    std::int32_t version;
    bool withNew; // 327, 328 and 624 present
};

class ASData2SkOlder : public ::testing::TestWithParam<SkVersionCase> {};

// Compares both persons in full with the amounts that the version can hold. Version 102 has an
// unused amount after each 532, and a reader that did not skip it would shift what follows.
TEST_P(ASData2SkOlder, ReadsEveryAmountInPlace) {
    TASData2SkValidatorObj validator;
    auto loaded = LoadASData2Sk(Fixture(GetParam().fixture), validator);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(validator.LastVersion(), GetParam().version);
    TASFelter p1 = Person(0.5, GetParam().withNew);
    TASFelter p2 = Person(0.75, GetParam().withNew);
    // Version 100 lacks both 330 and 239 and falls under both conditions, while 102 and 105 pass
    // them untouched.
    if (GetParam().version < 102) {
        p1.Felt330 = p2.Felt330 = 0;
    }
    if (GetParam().version < 101) {
        p1.Felt239 = p2.Felt239 = 0;
    }
    EXPECT_TRUE(loaded->P1 == p1);
    EXPECT_TRUE(loaded->P2 == p2);
}

// Version 102: 26 amounts (no 327, 328, 624; one dropped amount after each 532).
// Version 100: neither the 239 nor the 330 pair either.
INSTANTIATE_TEST_SUITE_P(Fixtures, ASData2SkOlder,
                         ::testing::Values(SkVersionCase{"anlaeg2sk_v102.prvd", 102, false},
                                           SkVersionCase{"anlaeg2sk_v100.prvd", 100, false},
                                           SkVersionCase{"anlaeg2sk_v105.prvd", 105, true}),
                         ::kursvang::test_support::ReadableName());

// The load refuses by returning null, without an exception. The validator still keeps 106, so a
// caller can tell a version that is too new from a file without the section.
TEST(ASData2Sk, NewerVersionIsRefusedButRemembered) {
    TempDir dir;
    const std::string file = dir.File("v106.dat");
    std::string bytes = ReadBytes(Fixture("anlaeg2sk_v105.prvd"));
    // The version is stored low byte first, so changing this one byte turns 105 into 106.
    bytes[268 + 2] = 106; // the bookmark header's version
    WriteBytes(file, bytes);
    TASData2SkValidatorObj validator;
    EXPECT_EQ(LoadASData2Sk(file, validator), nullptr);
    EXPECT_EQ(validator.LastVersion(), 106);
}

// Each person gets a section of its own, with the fields in ascending number. Amounts have a
// decimal comma and no padding zeros: 1.5 becomes 1,5 and -2 stays -2.
TEST(ASData2Sk, XmlHasTwoSectionsInFieldOrder) {
    TXmlTransformer xml("Test", "1", false);
    TASData2SkObj block;
    block.P1.Felt624 = 1.5;
    block.P1.Felt214 = -2;
    block.P2.Felt532 = 3;
    block.WriteXml(xml);
    const std::string& text = xml.Text();
    EXPECT_EQ(CountOf(text, "<Section id=\"ASData2SkObj\""), 2);
    const auto p1 = text.find("person=\"1\"");
    const auto p2 = text.find("person=\"2\"");
    ASSERT_NE(p1, std::string::npos);
    ASSERT_LT(p1, p2);
    const auto f214 = text.find("Felt214KapIndkUdenIndeholdtSkat\">-2<");
    const auto f624 = text.find("Felt624\">1,5<");
    // These three comparisons also prove presence: find gives the largest size_t for a missing
    // text, and that would break one of them.
    EXPECT_LT(p1, f214);
    EXPECT_LT(f214, f624);
    EXPECT_LT(f624, p2);
    EXPECT_GT(text.find("Felt532SkFriUdlodning\">3<"), p2);
}

TEST(ASData2Sk, AllFifteenFieldsAppearInFieldOrder) {
    TXmlTransformer xml("Test", "1", false);
    TASData2SkObj block;
    block.P1 = Person(0.5);
    block.P2 = Person(0.75);
    block.WriteXml(xml);
    const std::string& text = xml.Text();
    EXPECT_EQ(CountOf(text, "<Felt id=\"Felt"), 30);
    std::size_t last = 0;
    for (const char* id :
         {"Felt214", "Felt233", "Felt239", "Felt247", "Felt310", "Felt312", "Felt316", "Felt327", "Felt328",
          "Felt330", "Felt501", "Felt502", "Felt505", "Felt532", "Felt624"}) {
        // Each search starts at the previous hit, so the ids have to follow one another in the
        // listed order.
        const std::size_t at = text.find(std::string("\"") + id, last);
        ASSERT_NE(at, std::string::npos) << id;
        last = at;
    }
}

// ---- ANLAEG2PR -----------------------------------------------------------------------------------

// The rows of the fixtures; amount i of a row holds base + i + 0.25 (i counted in the newest layout).
template <class Row>
void Texts(Row& row, const char* tekst, const char* senr, const char* konto, const char* fonds) {
    row.SetTekst(tekst);
    row.SetSeNrRegNr(senr);
    row.SetKontoNrDepotNr(konto);
    row.SetFondsKode(fonds);
}

// Treats the fields from first onwards as an array, which holds as long as the row types keep them
// as adjacent doubles; AmountsAreContiguousInTheRowLayout checks that. With base 1000 the run is
// 1000.25, 1001.25 and so on.
void FillAmounts(double* first, int count, double base) {
    for (int i = 0; i < count; ++i) {
        first[i] = base + i + 0.25;
    }
}

// Makes a share row with 33 numbered amounts: eleven fields named one by one, then the 22 closing
// amounts of TAPAfslutning as one run. With base 1000, NomVaerdiPrimo is 1000.25, KursUltimo
// 1002.25, and the closing amounts go from 1011.25 to 1032.25.
std::unique_ptr<TAPAktieObj> Share(const char* tekst, const char* senr, const char* konto, const char* fonds,
                                   double andel, std::uint8_t type, std::int16_t indb, double base) {
    auto row = std::make_unique<TAPAktieObj>();
    Texts(*row, tekst, senr, konto, fonds);
    row->AndelPerson1 = andel;
    row->AktieType = type;
    row->IndbTilSkat = indb;
    double amounts[33];
    FillAmounts(amounts, 33, base);
    double* const fields[] = {&row->NomVaerdiPrimo,
                              &row->NomVaerdiUltimo,
                              &row->KursUltimo,
                              &row->KursVaerdiPrimo,
                              &row->KursVaerdiUltimo,
                              &row->AnskafSumPrimo,
                              &row->AnskafSumUltimo,
                              &row->UdbytteUIndeholdtSkatPrimo,
                              &row->UdbytteUIndeholdtSkatUltimo,
                              &row->UdbytteMIndeholdtSkatPrimo,
                              &row->UdbytteMIndeholdtSkatUltimo};
    for (int i = 0; i < 11; ++i) {
        *fields[i] = amounts[i];
    }
    TAPAfslutning& rest = *row;
    FillAmounts(&rest.SkatPlKursAvanceAIPrimo, 22, base + 11);
    return row;
}

// Makes the certificate row as a given version can hold it. The amounts are numbered by the newest
// layout in each case, so with base 3000 UdlodningKIPrimo is 3011.25 for version 405 too, although
// the two fields before it are missing there.
std::unique_ptr<TAPInvBevisObj> Certificate(double base, bool with410, bool with420, bool with430) {
    auto row = std::make_unique<TAPInvBevisObj>();
    Texts(*row, "Obligationsfond «Å»", "5678", "99", "DK0016023229");
    row->AndelPerson1 = -1;
    // A field that the version does not store is expected to read as 0, so the value for the other
    // versions must differ from 0.
    row->InvType = with410 ? 2 : 0;
    row->InvesteringsType = 1;
    row->IndbTilSkat = with420 ? 3 : 0;
    double* const fields[] = {&row->NomVaerdiPrimo,
                              &row->NomVaerdiUltimo,
                              &row->KursUltimo,
                              &row->KursVaerdiPrimo,
                              &row->KursVaerdiUltimo,
                              &row->AnskafSumPrimo,
                              &row->AnskafSumUltimo,
                              &row->UdlodningAIPrimo,
                              &row->UdlodningAIUltimo,
                              &row->UdlodningAIudenSkatPrimo,
                              &row->UdlodningAIudenSkatUltimo,
                              &row->UdlodningKIPrimo,
                              &row->UdlodningKIUltimo,
                              &row->UdlodningMIndeholdtSkatPrimo,
                              &row->UdlodningMIndeholdtSkatUltimo,
                              &row->UdlodningKIudenSkatPrimo,
                              &row->UdlodningKIudenSkatUltimo,
                              &row->UdlodningEjBeskatPrimo,
                              &row->UdlodningEjBeskatUltimo};
    for (int i = 0; i < 19; ++i) {
        *fields[i] = base + i + 0.25;
    }
    // Clears numbers 9 and 10 after the fill, which leaves the numbers of the later fields as they
    // were.
    if (!with410) {
        row->UdlodningAIudenSkatPrimo = row->UdlodningAIudenSkatUltimo = 0;
    }
    TAPAfslutning& rest = *row;
    FillAmounts(&rest.SkatPlKursAvanceAIPrimo, 22, base + 19);
    (void)with430;
    return row;
}

std::unique_ptr<TAPObligationObj> Bond(const char* tekst, const char* senr, const char* konto,
                                       const char* fonds, double andel, std::uint8_t type, double base) {
    auto row = std::make_unique<TAPObligationObj>();
    Texts(*row, tekst, senr, konto, fonds);
    row->AndelPerson1 = andel;
    row->ObligationType = type;
    FillAmounts(&row->NomVaerdiPrimo, 29, base);
    return row;
}

// The block of the fixtures as it reads at `version`.
std::unique_ptr<TAPData2PrObj> PrBlock(std::int32_t version) {
    // The bases lie 1000 apart and no row has more than 41 amounts, so a number tells its row:
    // 4002.25 belongs to the first bond. For version 415 the certificate gets InvType but no
    // IndbTilSkat; for 405 it gets neither, and the first share has no IndbTilSkat either.
    auto block = std::make_unique<TAPData2PrObj>();
    block->AddAktie(
        Share("Ørsted A/S", "1234", "0001234567", "DK0060094928", 1.0, 1, version >= 410 ? 1 : 0, 1000));
    block->AddAktie(Share("Novo Nordisk B", "", "", "DK0060534915", 0.0, 2, 0, 2000));
    block->AddInvBevis(Certificate(3000, version >= 410, version >= 420, version >= 430));
    block->AddObligation(Bond("4% Realkredit 2035", "", "", "DK0009293234", 0.5, 2, 4000));
    block->AddObligation(Bond("Statsobligation", "11", "22", "DK0009922320", 0.0, 1, 5000));
    block->AddObligation(Bond("", "", "", "", -1.0, 0, 6000));
    return block;
}

TEST(APData2Pr, AmountsAreContiguousInTheRowLayout) {
    // The fixtures fill the closing amounts as one run: they must be laid out without gaps.
    static_assert(sizeof(TAPAfslutning) == 22 * sizeof(double));
    TAPObligationObj bond;
    // A distance of 28 makes 29 adjacent amounts, the count that Bond fills in one run. A field
    // put in between would have FillAmounts write to the wrong places.
    EXPECT_EQ(&bond.KursReguVedrUltimoBehold - &bond.NomVaerdiPrimo, 28);
}

TEST(APData2Pr, GoldenBytesOfVersion430) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    TAPData2PrValidatorObj validator;
    ASSERT_TRUE(
        WriteAPData2Pr(file, "Kursvang", "Kursvang 2016", *PrBlock(430), validator, 860, &TestClock()));
    // A writer and a reader with the same mistake would still agree with each other; the fixture
    // is what catches that.
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("anlaeg2pr_v430.prvd")));

    TAPData2PrValidatorObj fresh;
    auto loaded = LoadAPData2Pr(file, fresh);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqual(PrBlock(430).get()));
    EXPECT_EQ(loaded->AktieCount(), 2);
    EXPECT_EQ(loaded->InvBevisCount(), 1);
    EXPECT_EQ(loaded->ObligationCount(), 3);
}

TEST(APData2Pr, OlderRowLayoutsRead) {
    // 405: shares with two dropped amounts and no IndbTilSkat; certificates without InvType,
    // the AI-without-tax pair and IndbTilSkat, with six dropped amounts.
    // 415: shares with IndbTilSkat; certificates with InvType and the AI pair, without IndbTilSkat.
    for (std::int32_t version : {405, 415}) {
        TAPData2PrValidatorObj validator;
        auto loaded = LoadAPData2Pr(Fixture("anlaeg2pr_v" + std::to_string(version) + ".prvd"), validator);
        ASSERT_NE(loaded, nullptr) << version;
        EXPECT_EQ(validator.LastVersion(), version);
        // The expected block has 0 where the version stores nothing, so an amount read into such a
        // field fails the comparison.
        auto expected = PrBlock(version);
        for (std::int32_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(loaded->GetAktieObj(i).IsEqual(&expected->GetAktieObj(i)))
                << version << " share " << i;
        }
        EXPECT_TRUE(loaded->GetInvBevisObj(0).IsEqual(&expected->GetInvBevisObj(0))) << version;
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(loaded->GetObligationObj(i).IsEqual(&expected->GetObligationObj(i))) << version;
        }
    }
}

// Each validator keeps its own "version examined last": loads of both blocks in
// mixed orders read each block by its own header.
TEST(Transfer, MixedOrderLoadsReadEachBlockByItsOwnVersion) {
    // The layouts alternate and version 405 comes again at the end: a version remembered from one
    // load would spoil the next.
    const std::vector<std::pair<std::string, std::int32_t>> order = {
        {"anlaeg2pr_v405.prvd", 405}, {"anlaeg2sk_v102.prvd", 102}, {"anlaeg2pr_v430.prvd", 430},
        {"anlaeg2sk_v105.prvd", 105}, {"anlaeg2pr_v415.prvd", 415}, {"anlaeg2sk_v100.prvd", 100},
        {"anlaeg2pr_v405.prvd", 405}};
    for (const auto& [fixture, version] : order) {
        if (fixture.find("2pr") != std::string::npos) {
            TAPData2PrValidatorObj validator;
            auto loaded = LoadAPData2Pr(Fixture(fixture), validator);
            ASSERT_NE(loaded, nullptr) << fixture;
            EXPECT_TRUE(loaded->IsEqual(PrBlock(version).get())) << fixture;
        } else {
            TASData2SkValidatorObj validator;
            auto loaded = LoadASData2Sk(Fixture(fixture), validator);
            ASSERT_NE(loaded, nullptr) << fixture;
            EXPECT_EQ(loaded->P1.Felt532, 532.5) << fixture;
            EXPECT_EQ(loaded->P2.Felt310, 310.75) << fixture;
        }
    }
}

// ---- Sections without a bookmark header --------------------------------------------------------

std::string LittleEndianDouble(double v) {
    // Copies the bytes as they lie in memory: 310.5 becomes 00 00 00 00 00 68 73 40.
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &v, 8);
    return bytes; // the machines this runs on are little-endian, as the file
}

// A private-data file whose only section, `name`, holds `record` without a bookmark header.
void WritePlainSection(const std::string& file, const std::string& name, const std::string& record) {
    // The bookmark is set before the bytes are written, so that its entry points at the start of
    // the record. No block class takes part, which lets a test choose each byte itself.
    TPrvdStrmObj strm;
    strm.OpenWriteStrm(file);
    strm.WriteHeaderStr(BuildPrvdHeader(""));
    strm.AddBookMark(0, name);
    strm.WriteBytes(record);
    strm.CloseStrm();
}

// The section bytes of a file that holds one section.
std::string OnlySection(const std::string& file) {
    // Cuts out the bytes from the first bookmark to the start of the trailer. With more than one
    // section the result would run on into the next.
    TPrvdStrmObj strm;
    strm.OpenReadStrm(file);
    strm.ReadHeaderStr();
    const std::int32_t at = strm.BookMarks().GetBookMark(0)->Position;
    std::int32_t tail = 0;
    const std::string bytes = ReadBytes(file);
    strm.CloseStrm();
    // The tail's position is the trailer's last four bytes.
    std::memcpy(&tail, bytes.data() + bytes.size() - 4, 4);
    return bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(tail - at));
}

// A section without a header holds the oldest layout: per person 310, 316, 312,
// 501, 505, 502, 214, 233, 247, 532 and one unused amount, nothing after the
// persons. It reads so, and is written back to the same bytes, whatever
// version another read of the process met before.
TEST(Transfer, SkSectionWithoutHeaderReadsAndWritesItsOwnLayout) {
    // Reads a version 105 file first and drops the result. If that version were kept for the whole
    // process, the read below would expect the wrong layout.
    TASData2SkValidatorObj before;
    ASSERT_NE(LoadASData2Sk(Fixture("anlaeg2sk_v105.prvd"), before), nullptr);

    // The section begins with the id 0x3AAC, an empty description, the length 9, the name and four
    // zero bytes of version, 17 bytes in all. Two persons with eleven doubles each add 176, so the
    // record has 193.
    std::string record = std::string("\xAC\x3A", 2) + '\0' +
                         "\x09"
                         "ANLAEG2SK" +
                         std::string(4, '\0');
    for (double add : {0.5, 0.75}) {
        for (double field : {310, 316, 312, 501, 505, 502, 214, 233, 247, 532}) {
            record += LittleEndianDouble(field + add);
        }
        // The save below must write this eleventh amount again, or the second person would start
        // eight bytes too early.
        record += LittleEndianDouble(0);
    }
    TempDir dir;
    const std::string file = dir.File("plain.prvd");
    WritePlainSection(file, "ANLAEG2SK", record);

    TPrivDataObj prvd;
    ASSERT_TRUE(prvd.LoadAll(file));
    const auto* block = dynamic_cast<const TASData2SkObj*>(prvd.BlockAt(0));
    ASSERT_NE(block, nullptr);
    TASFelter p1 = Person(0.5, false);
    p1.Felt239 = p1.Felt330 = 0;
    EXPECT_TRUE(block->P1 == p1);
    // This is the last real amount of the record, so a shift anywhere before it would show here.
    EXPECT_EQ(block->P2.Felt532, 532.75);

    const std::string again = dir.File("again.prvd");
    // Saving through TPrivDataObj adds no bookmark header, so the block must keep to the layout it
    // was read in.
    ASSERT_TRUE(prvd.SaveAll(again));
    EXPECT_EQ(OnlySection(again), record);
}

// The rows of ANLAEG2PR follow their block: a block written without a header
// reads back as itself and writes the same bytes again after a read of
// another version.
TEST(Transfer, PrSectionWithoutHeaderReadsBackUnchanged) {
    TempDir dir;
    const std::string first = dir.File("first.prvd");
    TPrivDataObj out;
    out.AddBlock(PrBlock(430));
    ASSERT_TRUE(out.SaveAll(first));

    // The certificate rows of version 415 differ from those of 430, so its layout would spoil the
    // next read if it carried over.
    TAPData2PrValidatorObj before;
    ASSERT_NE(LoadAPData2Pr(Fixture("anlaeg2pr_v415.prvd"), before), nullptr);

    TPrivDataObj back;
    ASSERT_TRUE(back.LoadAll(first));
    const auto* block = dynamic_cast<const TAPData2PrObj*>(back.BlockAt(0));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->AktieCount(), 2);
    EXPECT_EQ(block->GetAktieObj(0).KursReguVedrUltimoBehold,
              PrBlock(430)->GetAktieObj(0).KursReguVedrUltimoBehold);
    // The second bond lies behind both shares and the certificate, so its code comes out right
    // when the rows before it were read at their true length.
    EXPECT_EQ(block->GetObligationObj(1).GetFondsKode(), "DK0009922320");
    const std::string second = dir.File("second.prvd");
    ASSERT_TRUE(back.SaveAll(second));
    EXPECT_EQ(OnlySection(second), OnlySection(first));
}

// A block read behind an older header and written again goes out in the
// layout of the header it is written with.
TEST(Transfer, OlderSkBlockIsWrittenInTheCurrentLayout) {
    // This validator remembers 102 from the load and is used again for the write, which must go by
    // the version it writes and not by the remembered one.
    TASData2SkValidatorObj validator;
    auto block = LoadASData2Sk(Fixture("anlaeg2sk_v102.prvd"), validator);
    ASSERT_NE(block, nullptr);
    const auto full = SkBlock();
    // Version 102 has no values for these three fields. With them filled in, the block has the
    // content of SkBlock and the written file can be held against the version 105 fixture.
    block->P1.Felt327 = full->P1.Felt327;
    block->P1.Felt328 = full->P1.Felt328;
    block->P1.Felt624 = full->P1.Felt624;
    block->P2.Felt327 = full->P2.Felt327;
    block->P2.Felt328 = full->P2.Felt328;
    block->P2.Felt624 = full->P2.Felt624;
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    ASSERT_TRUE(WriteASData2Sk(file, "Kursvang", "Kursvang 2016", *block, validator, 860, &TestClock()));
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("anlaeg2sk_v105.prvd")));
}

TEST(APData2Pr, ValidatorAcceptsThe2010FamilyUpTo430) {
    // The accepted range is tested at both ends: 400 and 430 pass, their neighbours 399 and 431 do
    // not. The validator records the version in either case.
    TAPData2PrValidatorObj validator;
    TStrmBookMarkHeader header;
    for (auto [version, accepted] : std::vector<std::pair<std::int32_t, bool>>{
             {399, false}, {400, true}, {415, true}, {430, true}, {431, false}, {99, false}, {1000, false}}) {
        header.Version = version;
        EXPECT_EQ(validator.Accept("", header), accepted) << version;
        EXPECT_EQ(validator.LastVersion(), version);
    }
    // The results fit 2006 plus the hundreds of the version: 150 gives 2007 and 999 gives 2015. A
    // version of 1000 falls outside the scheme and gives 0.
    EXPECT_EQ(TAPData2PrValidatorObj::FormatYear(150), 2007);
    EXPECT_EQ(TAPData2PrValidatorObj::FormatYear(999), 2015);
    EXPECT_EQ(TAPData2PrValidatorObj::FormatYear(1000), 0);
}

TEST(APData2Pr, RefusedSectionReadsAsNone) {
    TempDir dir;
    const std::string file = dir.File("v431.dat");
    std::string bytes = ReadBytes(Fixture("anlaeg2pr_v430.prvd"));
    // 431 is 0x01AF and 430 is 0x01AE, so they differ in the low byte alone and changing one byte
    // is enough.
    bytes[268 + 2] = static_cast<char>(431 & 0xFF);
    WriteBytes(file, bytes);
    TAPData2PrValidatorObj validator;
    EXPECT_EQ(LoadAPData2Pr(file, validator), nullptr);
}

TEST(APData2Pr, IndexErrors) {
    TAPData2PrObj block;
    // On an empty block 0 is as far out of range as -1. The message contains the class and method
    // name, so a renamed method means a changed text here.
    for (std::int32_t index : {-1, 0}) {
        try {
            block.GetAktieObj(index);
            FAIL() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "TAPData2PrObj.GetAktieObj: Index out of bounds: " + std::to_string(index));
        }
    }
    // Each row type is counted by itself: one bond makes index 0 valid for bonds, while there is
    // still no certificate.
    block.AddObligation(std::make_unique<TAPObligationObj>());
    EXPECT_NO_THROW(block.GetObligationObj(0));
    EXPECT_THROW(block.GetObligationObj(1), Exception);
    try {
        block.GetInvBevisObj(0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TAPData2PrObj.GetInvBevisObj: Index out of bounds: 0");
    }
}

TEST(APData2Pr, NewRowsAreEmptyWithShareMinusOne) {
    TAPAktieObj share;
    TAPInvBevisObj cert;
    TAPObligationObj bond;
    // A new row starts at -1 because 0 is a real value: it puts a row under the second person, as
    // XmlOfOneIsinCode shows.
    EXPECT_EQ(share.AndelPerson1, -1);
    EXPECT_EQ(cert.AndelPerson1, -1);
    EXPECT_EQ(bond.AndelPerson1, -1);
    EXPECT_EQ(share.GetTekst(), "");
    EXPECT_EQ(share.KursReguVedrUltimoBehold, 0);
    auto clone = CloneAs(share);
    EXPECT_TRUE(clone->IsEqual(&share));
    clone->KursReguVedrUltimoBehold = 1;
    EXPECT_FALSE(clone->IsEqual(&share));
    EXPECT_FALSE(share.IsEqual(&bond));
}

// AndelPerson1 decides the section: 1.0 puts the share under person 1 and 0.0 puts the bond under
// person 2. The row with DK2 is filtered out. The certificate is given the right code on purpose,
// yet gets no section.
TEST(APData2Pr, XmlOfOneIsinCode) {
    TAPData2PrObj block;
    block.AddAktie(Share("Aktie", "", "", "DK1", 1.0, 1, 0, 10));
    block.AddAktie(Share("Anden", "", "", "DK2", 1.0, 1, 0, 20));
    block.AddObligation(Bond("Obligation", "", "", "DK1", 0.0, 2, 30));
    block.AddInvBevis(Certificate(40, true, true, true));
    block.GetInvBevisObj(0).SetFondsKode("DK1");
    TXmlTransformer xml("Test", "1", false);
    block.WriteXMLForFondsKode("DK1", xml);
    const std::string& text = xml.Text();
    EXPECT_EQ(CountOf(text, "<Section "), 2);
    const auto share = text.find("<Section id=\"APAktiePrObj\" person=\"1\">");
    const auto bond = text.find("<Section id=\"APObligationPrObj\" person=\"2\">");
    ASSERT_NE(share, std::string::npos);
    ASSERT_NE(bond, std::string::npos);
    EXPECT_LT(share, bond);
    EXPECT_EQ(text.find("APInvBevisPrObj"),
              std::string::npos); // both persons were done before the certificates
    EXPECT_EQ(text.find(">Anden<"), std::string::npos);
}

TEST(APData2Pr, XmlElementsOfTheRows) {
    TAPAktieObj share;
    share.SetTekst("A & B");
    // A type without a value name is left out rather than written as a number. An IndbTilSkat of 0
    // is left out as well, while an AndelPerson1 of -1 is written.
    share.AktieType = 7;
    share.IndbTilSkat = 0;
    share.NomVaerdiPrimo = 100;
    TXmlTransformer xml("Test", "1", false);
    share.WriteXml(xml);
    const std::string& text = xml.Text();
    EXPECT_EQ(text.find("AktieType"), std::string::npos);   // no value name for 7
    EXPECT_EQ(text.find("IndbTilSkat"), std::string::npos); // 0 is left out
    EXPECT_NE(text.find("<Felt id=\"AndelPerson1\">-1</Felt>"), std::string::npos);
    EXPECT_LT(text.find("Tekst"), text.find("AndelPerson1"));
    EXPECT_LT(text.find("AndelPerson1"), text.find("NomVaerdiPrimo"));

    share.AktieType = 3;
    share.IndbTilSkat = 2;
    // A second transformer is needed, since the first still holds the text of the earlier run.
    TXmlTransformer xml2("Test", "1", false);
    share.WriteXml(xml2);
    EXPECT_NE(xml2.Text().find("<Felt id=\"AktieType\">EjDepot</Felt>"), std::string::npos);
    EXPECT_NE(xml2.Text().find("<Felt id=\"IndbTilSkat\">2</Felt>"), std::string::npos);

    // The three values set here come out as names, unlike the IndbTilSkat of a share, which is
    // written as a number.
    TAPInvBevisObj cert;
    cert.InvType = 3;
    cert.InvesteringsType = 2;
    cert.IndbTilSkat = 4;
    TXmlTransformer xml3("Test", "1", false);
    cert.WriteXml(xml3);
    const std::string& c = xml3.Text();
    EXPECT_NE(c.find(">Andet<"), std::string::npos);
    EXPECT_NE(c.find(">IkkeDanskDepot<"), std::string::npos);
    EXPECT_NE(c.find(">UnoteretIkkeIndberettetTilSkat<"), std::string::npos);
    EXPECT_LT(c.find("InvType"), c.find("InvesteringsType"));

    TAPObligationObj bond;
    bond.ObligationType = 1;
    bond.SetSeNrRegNr("42");
    TXmlTransformer xml4("Test", "1", false);
    bond.WriteXml(xml4);
    const std::string& b = xml4.Text();
    EXPECT_LT(b.find(">SkatteFri<"), b.find("SeNrRegNr")); // the type stands before the account texts
}

TEST(Transfer, WritersReplaceTheirSectionsAndKeepTheRest) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    TAPData2PrValidatorObj pr;
    TASData2SkValidatorObj sk;
    // Three writes go to one file: the second adds its section, the third replaces the section of
    // the first. An empty block is still a section, so it loads as a block without rows and not as
    // null.
    ASSERT_TRUE(WriteAPData2Pr(file, "Kursvang", "Kursvang 2016", *PrBlock(430), pr, 860));
    ASSERT_TRUE(WriteASData2Sk(file, "Kursvang", "Kursvang 2016", *SkBlock(), sk, 860));
    TAPData2PrObj empty;
    ASSERT_TRUE(WriteAPData2Pr(file, "Kursvang", "Kursvang 2016", empty, pr, 860));
    auto loadedPr = LoadAPData2Pr(file, pr);
    ASSERT_NE(loadedPr, nullptr);
    EXPECT_EQ(loadedPr->AktieCount(), 0);
    auto loadedSk = LoadASData2Sk(file, sk);
    ASSERT_NE(loadedSk, nullptr);
    EXPECT_TRUE(loadedSk->IsEqual(SkBlock().get()));
    // No temporary or backup file may stay behind next to the customer file.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"12345.6D1"});
}

} // namespace
} // namespace kursvang

namespace kursvang {
namespace {

// Every prefix of a customer file with both transfer blocks, and copies with
// single bytes changed, read without crashing: each read either answers or
// raises a stream error, and never hands out a half-read block silently.
TEST(TransferDamaged, PrefixesAndChangedBytesReadSafely) {
    TempDir dir;
    const std::string whole = dir.File("hel.dat");
    TAPData2PrValidatorObj pr;
    TASData2SkValidatorObj sk;
    ASSERT_TRUE(WriteAPData2Pr(whole, "Kursvang", "Kursvang 2016", *PrBlock(430), pr, 860));
    ASSERT_TRUE(WriteASData2Sk(whole, "Kursvang", "Kursvang 2016", *SkBlock(), sk, 860));
    const std::string bytes = ReadBytes(whole);
    const std::string probe = dir.File("probe.dat");

    // Reads the same content in three ways. Each has its own try block, so an error in one does
    // not keep the others from running; an exception of a kind not listed escapes and fails the
    // test.
    const auto readAll = [&](const std::string& content) {
        WriteBytes(probe, content);
        try {
            if (auto block = LoadAPData2Pr(probe, pr)) {
                // A flipped bit inside an amount can give a block that reads well with another
                // number, so equality is demanded for unchanged content alone.
                EXPECT_TRUE(block->IsEqual(PrBlock(430).get()) || content != bytes);
            }
        } catch (const EStrmDskError&) {
        } catch (const Exception&) {
        }
        try {
            LoadASData2Sk(probe, sk);
        } catch (const EStrmDskError&) {
        } catch (const Exception&) {
        }
        try {
            TPrivDataObj().LoadAll(probe);
        } catch (const EStrmDskError&) {
        } catch (const Exception&) {
        }
    };
    // The cuts start with the empty file, which must count as damaged too, and stop before the
    // full length.
    for (std::size_t len = 0; len < bytes.size(); len += 7) {
        readAll(bytes.substr(0, len));
        // A cut file has lost its list of sections (or is an unfinished
        // one): it is reported as damaged, never read as a file without blocks.
        WriteBytes(probe, bytes.substr(0, len));
        EXPECT_THROW(LoadAPData2Pr(probe, pr), ESDDamagedFile) << len;
        EXPECT_THROW(TPrivDataObj().LoadAll(probe), ESDDamagedFile) << len;
    }
    std::uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        // A fixed seed makes each run test the same 300 changes; the unsigned product wraps at 32
        // bits. The first step gives 3554416254. Shifted by 8 that is 13884438, which modulo the
        // length is the position; shifted by 4 it leaves 7 modulo 8, so bit 7 is flipped.
        seed = seed * 1103515245u + 12345u;
        std::string changed = bytes;
        changed[(seed >> 8) % changed.size()] ^= static_cast<char>(1u << ((seed >> 4) % 8));
        readAll(changed);
    }
    // The whole file still reads back as written.
    auto block = LoadAPData2Pr(whole, pr);
    // The damaged copies went to the probe file, and this load uses the validator that has seen
    // them.
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsEqual(PrBlock(430).get()));
}

} // namespace
} // namespace kursvang
