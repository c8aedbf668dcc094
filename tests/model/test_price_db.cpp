// The price database: look-ups, intervals, the descriptor, reloads as whole
// generations, damaged files and a reload running beside look-ups.
#include "kursvang/foundation/app_globals.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/price_files.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace kursvang;
using kursvang::tools::PriceCurrency;
using kursvang::tools::PriceDatabase;
using kursvang::tools::PriceSecurity;

namespace {

// Gives the tests a scratch folder in two forms: str() for interfaces that take a plain string,
// path() for joining file names with the / operator.
class TempDir {
public:
    std::string str() const { return dir_.Path().string(); }
    fs::path path() const { return dir_.Path(); }

private:
    // The full namespace is needed here, since the plain name TempDir inside the class would mean
    // the class itself.
    kursvang::test_support::TempDir dir_{"kursvang-prices"};
};

// Sets only the two texts. Month slots a caller does not fill count as having no price, which the
// interval tests rely on.
PriceSecurity share(const std::string& isin, const std::string& name) {
    PriceSecurity s;
    s.Isin = isin;
    s.Navn = name;
    return s;
}

// A small database with prices that tell their slot: 1000 + slot.
PriceDatabase smallDb() {
    // Slot k is k months after December 2009 for shares and bonds, so slot 10 is 201010 and slot
    // 85 is 201701. Currency slots start at November 2012, so slot 50 is 201701. Many expected
    // values below depend on the numbers and the order chosen here.
    PriceDatabase db;
    auto a = share("DK0010244508", "Østjysk Vindkraft A/S");
    for (int k = 0; k < 86; ++k) {
        a.Kurser[static_cast<std::size_t>(k)] = 1000 + k;
    }
    // Prices 5 and 6 in slots 1 and 2, a hole in slot 3 and a price again in slot 4. The interval
    // test uses it to tell a range that stops at the first hole from one that reaches the last
    // price.
    auto gap = share("DK0060000001", "Hul i kurserne");
    gap.Kurser[0] = 0;
    gap.Kurser[1] = 5;
    gap.Kurser[2] = 6;
    gap.Kurser[3] = 0;
    gap.Kurser[4] = 7;
    // Two entries with the same code: the first in file order must win.
    auto dup1 = share("DK0099999999", "Først");
    dup1.Kurser[10] = 11;
    auto dup2 = share("DK0099999999", "Sidst");
    dup2.Kurser[10] = 22;
    // The order is the file order. The first of the two entries sharing a code stands at position
    // 2, the number the duplicate test expects back.
    db.Aktier = {a, gap, dup1, dup2};

    auto b = share("DK0009000001", "4,0% Realkredit Øst 2030");
    // Slot 85 is the last one of a record, so a look-up in 201701 also proves that the end of the
    // record is read.
    b.Kurser[85] = 101.5;
    db.Obligationer = {b};

    PriceCurrency eur{"EUR", "Euro", {}};
    for (int k = 0; k < 51; ++k) {
        eur.Kurser[static_cast<std::size_t>(k)] = 700 + k;
    }
    PriceCurrency gapCur{"ISK", "Islandske kroner", {}};
    // Same hole as in the share above, but in currency slots: 1 is 201212, 2 is 201301 and 4 is
    // 201303.
    gapCur.Kurser[1] = 5;
    gapCur.Kurser[2] = 6;
    gapCur.Kurser[4] = 7;
    PriceCurrency dkk{"DKK", "Danske kroner", {}};
    // Danish kroner get a rate in every slot, so a refused DKK look-up cannot be explained by
    // missing data.
    dkk.Kurser.fill(100);
    db.Valutaer = {eur, gapCur, dkk};
    return db;
}

// Replaces the whole file. Binary mode keeps CR and LF bytes as given, and truncation matters
// because many tests write back a shorter file than the one already there.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the bytes unformatted, so whitespace and line ends survive. A file that cannot be opened
// gives an empty vector, not an error.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts each test with the small database written to disk and loaded. The fatal assertion in
// SetUp keeps a test body from running on a database that did not load.
class PriceDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        tools::WritePriceDatabase(smallDb(), dir.str());
        db.SetFolder(dir.str());
        ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
    }
    TempDir dir;
    TAutoKurser db;
};

} // namespace

TEST_F(PriceDbTest, SharePricesByMonthSlotAndRange) {
    // The -1 is a marker that no stored price has, so a look-up that reports success without
    // setting the price is noticed.
    double kurs = -1;
    EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 200912, kurs));
    EXPECT_EQ(kurs, 1000); // slot 0, offset 101
    EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 201701, kurs));
    EXPECT_EQ(kurs, 1085); // slot 85, offset 781
    EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 201612, kurs));
    EXPECT_EQ(kurs, 1084);
    // Reset before the refused look-ups: one month before the first slot, one after the last, a
    // month number that does not exist and an unknown code. The marker must survive all four.
    kurs = -1;
    EXPECT_FALSE(db.GetAktieKurs("DK0010244508", 200911, kurs));
    EXPECT_FALSE(db.GetAktieKurs("DK0010244508", 201702, kurs));
    EXPECT_FALSE(db.GetAktieKurs("DK0010244508", 201013, kurs)); // no month 13
    EXPECT_FALSE(db.GetAktieKurs("XX0000000000", 201001, kurs));
    EXPECT_EQ(kurs, -1); // unchanged
    // A stored 0 is a found price of 0.
    EXPECT_TRUE(db.GetAktieKurs("DK0060000001", 200912, kurs));
    EXPECT_EQ(kurs, 0);
}

TEST_F(PriceDbTest, LookupByNameAndFirstOfDuplicates) {
    double byCode = 0, byName = 0;
    // The same parameter accepts a code or a name. June 2015 is slot 66, so both calls find 1066,
    // a price that differs from the neighbouring months.
    ASSERT_TRUE(db.GetAktieKurs("DK0010244508", 201506, byCode));
    ASSERT_TRUE(db.GetAktieKurs("Østjysk Vindkraft A/S", 201506, byName));
    EXPECT_EQ(byCode, byName);
    EXPECT_EQ(db.FindAktieIndex("østjysk vindkraft a/s"), -1); // case matters

    double kurs = 0;
    ASSERT_TRUE(db.GetAktieKurs("DK0099999999", 201010, kurs));
    EXPECT_EQ(kurs, 11);
    EXPECT_EQ(db.FindAktieIndex("DK0099999999"), 2);
}

TEST_F(PriceDbTest, BondsAndTheirNames) {
    double kurs = 0;
    EXPECT_TRUE(db.GetObligationKurs("DK0009000001", 201701, kurs));
    EXPECT_EQ(kurs, 101.5);
    EXPECT_EQ(db.GetObligationNavn("DK0009000001"), "4,0% Realkredit Øst 2030");
    EXPECT_EQ(db.GetObligationNavn("DK0000000000"), "");
    // Shares and bonds are searched separately: a code known as a share must not be found through
    // the bond look-up.
    EXPECT_FALSE(db.GetObligationKurs("DK0010244508", 201701, kurs)); // a share is no bond

    TPapirRecord rec;
    ASSERT_TRUE(db.ReadPapirRecord(db.FindObligationIndex("DK0009000001"), kOblDataFile, rec));
    EXPECT_EQ(rec.Isin, "DK0009000001");
    // Works on a record already read. A month outside the record's slots, such as 201702, gives 0
    // and no failure, so here 0 does not tell a missing price from a stored one.
    EXPECT_EQ(GetMaanedKurs(rec, 201701), 101.5);
    EXPECT_EQ(GetMaanedKurs(rec, 201702), 0);
    // Position 5 lies beyond the single bond. Position -1 is what the Find functions return for an
    // unknown code, so passing such a result straight on must be refused too.
    EXPECT_FALSE(db.ReadPapirRecord(5, kOblDataFile, rec));
    EXPECT_FALSE(db.ReadPapirRecord(-1, kAktieDataFile, rec));
}

TEST_F(PriceDbTest, CurrencyRatesAndDkk) {
    double kurs = -1;
    // October 2012 is the month before the first currency slot. Shares reach back to 200912, so a
    // month valid for a share may be refused for a currency.
    EXPECT_FALSE(db.GetValutaKurs("EUR", 201210, kurs));
    EXPECT_TRUE(db.GetValutaKurs("EUR", 201211, kurs));
    EXPECT_EQ(kurs, 700); // offset 65
    EXPECT_TRUE(db.GetValutaKurs("EUR", 201701, kurs));
    EXPECT_EQ(kurs, 750);
    kurs = -1;
    EXPECT_FALSE(db.GetValutaKurs("DKK", 201501, kurs)); // even though the index holds DKK
    EXPECT_EQ(kurs, -1);
    EXPECT_EQ(db.FindValutaIndex("DKK"), -1);
}

TEST_F(PriceDbTest, PriceIntervals) {
    // The limits are output parameters reused through the whole test. By the look-up of the
    // unknown code they hold 200912 and 201701, so the zeros expected there prove that both are
    // overwritten.
    int first = -1, last = -1;
    // Shares stop at the first hole: slots 1 and 2 have prices and slot 3 has none, so the range
    // is 201001 to 201002 although slot 4 holds 7.
    db.GetAktieKursInterval("DK0060000001", first, last);
    EXPECT_EQ(first, 201001);
    EXPECT_EQ(last, 201002); // ends before the first gap
    // The same pattern for a currency runs on to slot 4, which is 201303. The two kinds follow
    // different rules, so their interval code cannot simply be merged.
    db.GetValutaKursInterval("ISK", first, last);
    EXPECT_EQ(first, 201212);
    EXPECT_EQ(last, 201303); // the last non-zero rate; gaps do not matter
    db.GetAktieKursInterval("DK0010244508", first, last);
    EXPECT_EQ(first, 200912);
    EXPECT_EQ(last, 201701);
    db.GetObligationKursInterval("NOPE", first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    // One single price, in slot 10, gives the same month as both limits.
    db.GetAktieKursInterval("DK0099999999", first, last);
    EXPECT_EQ(first, 201010);
    EXPECT_EQ(last, 201010);
}

TEST_F(PriceDbTest, ListsForTheDialogs) {
    // Security entries show the name first and the code in brackets; currency entries show the
    // code first. With an empty name the formatted text is the code alone, without empty brackets.
    auto names = db.GetObligationNavnListe();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Text, "4,0% Realkredit Øst 2030  (DK0009000001)");
    auto codes = db.GetValutaKodeListe();
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0].Text, "DKK    (Danske kroner)"); // index order is code order
    EXPECT_EQ(TAutoKurser::FormatKodeNavn("EUR", ""), "EUR");
}

TEST(PriceDbMonths, StepAndUltimo) {
    // A month id is year times 100 plus month, so plain addition would give 201613. The step has
    // to carry into the next year, and back again when counting down.
    int id = 201612;
    IncMaanedId(id);
    EXPECT_EQ(id, 201701);
    DecMaanedId(id);
    EXPECT_EQ(id, 201612);
    id = 201005;
    IncMaanedId(id);
    EXPECT_EQ(id, 201006);
    // 28-02-2016 is day 42428, 29-02-2016 day 42429.
    EXPECT_FALSE(TAutoKurser::IsUltimoDato(42428));
    // The fraction is the time of day and must not affect the answer: 42429.75 is still 29
    // February. That 42428 is refused shows that the leap day is taken into account.
    EXPECT_TRUE(TAutoKurser::IsUltimoDato(42429.75));
    EXPECT_TRUE(TAutoKurser::IsUltimoDato(42735)); // 31-12-2016
}

namespace {

// One descriptor text and what reading it must give: the success flag, the returned version number
// and three of the fields. The chosen fields show how far the reading came before it stopped.
struct DescriptorCase {
    const char* name;
    std::string xml;
    bool ok;
    int result;
    int beginId;
    std::int64_t sizeObl;
    std::int64_t sizeValutaData;
};

// GoogleTest finds this function by its argument type and uses it to print the parameter. Without
// it a failure would show the struct as raw bytes.
void PrintTo(const DescriptorCase& c, std::ostream* os) {
    *os << c.name;
}

// Wraps the body in the root element the reader looks for. Cases about a damaged or different root
// write their text out in full.
std::string descriptor(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<Kursopdatering>" + body + "</Kursopdatering>\n";
}

// The elements stand in mixed order on purpose: they must be found by name, so SizeValutaData
// coming first makes no difference.
const std::string kAllNine =
    "<SizeValutaData>9</SizeValutaData><EndId>201701</EndId><SizeAktie>1</SizeAktie>"
    "<CurrentVersion>42</CurrentVersion><SizeObl>2</SizeObl><SizeValuta>3</SizeValuta>"
    "<BeginId>200912</BeginId><SizeAktieData>4</SizeAktieData><SizeOblData>5</SizeOblData>";

} // namespace

class DescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(DescriptorTest, ReadsOrRefuses) {
    const auto& c = GetParam();
    TempDir dir;
    const auto file = dir.path() / "Version.xml";
    std::ofstream(file) << c.xml;
    TKursopdateringInfo info;
    // The marker -7 tells a field that was left alone from one that was read. When SizeObl is
    // missing, SizeValutaData also stays -7 although the text holds 9 for it, because reading ends
    // at the first field that fails.
    info.SizeObl = -7;
    info.SizeValutaData = -7;
    // Starts as the opposite of the expected flag, so a reader that forgets to set it fails in
    // both directions.
    bool ok = !c.ok;
    // The version is returned even when a later field fails: SizeOblMissing gives 3 with a false
    // flag. Text that cannot be parsed gives 0, even if a whole number stood before the break.
    const int result = ReadKursopdateringXml(file.string(), ok, info);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(info.BeginId, c.beginId);
    EXPECT_EQ(info.SizeObl, c.sizeObl);
    EXPECT_EQ(info.SizeValutaData, c.sizeValutaData);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorTest,
    ::testing::Values(
        DescriptorCase{"ShuffledOrder", descriptor(kAllNine), true, 42, 200912, 2, 9},
        DescriptorCase{
            "SizeOblMissing",
            descriptor("<CurrentVersion>3</CurrentVersion><BeginId>200912</BeginId><EndId>1</EndId>"
                       "<SizeAktie>1</SizeAktie><SizeValuta>3</SizeValuta><SizeAktieData>4</SizeAktieData>"
                       "<SizeOblData>5</SizeOblData><SizeValutaData>9</SizeValutaData>"),
            false, 3, 200912, -7, -7},
        DescriptorCase{"SizeOblNotANumber",
                       descriptor("<CurrentVersion>3</CurrentVersion><BeginId>1</BeginId><EndId>1</EndId>"
                                  "<SizeAktie>1</SizeAktie><SizeObl>x</SizeObl><SizeValuta>3</SizeValuta>"
                                  "<SizeAktieData>4</SizeAktieData><SizeOblData>5</SizeOblData>"
                                  "<SizeValutaData>9</SizeValutaData>"),
                       false, 3, 1, -7, -7},
        DescriptorCase{"EmptyBeginId", descriptor("<CurrentVersion>3</CurrentVersion><BeginId></BeginId>"),
                       false, 3, 0, -7, -7},
        DescriptorCase{"Malformed", "<Kursopdatering><CurrentVersion>3</Curr", false, 0, 0, -7, -7},
        DescriptorCase{"NoRootElement", "<?xml version=\"1.0\"?><Andet/>", false, 0, 0, -7, -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PriceDbDescriptor, MissingFileGivesZero) {
    // Begins as true so that the check below proves the flag is cleared for a file that does not
    // exist.
    bool ok = true;
    TKursopdateringInfo info;
    EXPECT_EQ(ReadKursopdateringXml("/nonexistent/Version.xml", ok, info), 0);
    EXPECT_FALSE(ok);
}

TEST_F(PriceDbTest, MissingIndexKeepsThatKindOfThePreviousSet) {
    TempDir other;
    auto db2 = smallDb();
    // The second set has one share with a new price. That shows the shares are replaced, not
    // merged: 42 is found and the code DK0060000001 is gone, while the bonds stay.
    db2.Aktier.resize(1);
    db2.Aktier[0].Kurser[0] = 42;
    // Written without Version.xml, so no announced sizes speak of the bond files removed next.
    tools::WritePriceDatabase(db2, other.str(), false);
    fs::remove(other.path() / "obl.idx");
    fs::remove(other.path() / "obldata.dat");
    db.SetFolder(other.str());
    ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
    double kurs = 0;
    EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 200912, kurs));
    EXPECT_EQ(kurs, 42);
    EXPECT_EQ(db.FindAktieIndex("DK0060000001"), -1);
    EXPECT_TRUE(db.GetObligationKurs("DK0009000001", 201701, kurs)); // kept from the first set
    EXPECT_EQ(kurs, 101.5);
}

TEST(PriceDbLoad, InactiveUntilLoadedAndEmptyFolder) {
    TAutoKurser db;
    // Being active means that a load has succeeded, not that there are prices: an empty folder
    // loads and makes the database active as well.
    EXPECT_FALSE(db.Active());
    double kurs = 0;
    EXPECT_FALSE(db.GetAktieKurs("DK0010244508", 201001, kurs));
    TempDir empty;
    db.SetFolder(empty.str());
    EXPECT_TRUE(db.LoadPrices());
    EXPECT_TRUE(db.Active());
}

// Every prefix of every generated file is refused, and the set loaded before
// stays in use, whole.
TEST(PriceDbLoad, EveryPrefixOfAFileIsRefusedAndTheOldSetKept) {
    TempDir good;
    tools::WritePriceDatabase(smallDb(), good.str());
    TAutoKurser db(good.str());
    ASSERT_TRUE(db.LoadPrices());

    TempDir bad;
    for (const char* name :
         {"aktie.idx", "obl.idx", "valuta.idx", "aktiedata.dat", "obldata.dat", "valutadata.dat"}) {
        const auto full = readBytes(good.path() / name);
        ASSERT_FALSE(full.empty());
        // Copying everything again restores the file cut in the previous round, so just one file
        // is damaged at a time.
        fs::copy(good.path(), bad.path(), fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        db.SetFolder(bad.str());
        // Starts at length 0, so the empty file is covered, and also passes the lengths that end
        // exactly between two records. Those look whole by themselves and must be refused too.
        for (std::size_t len = 0; len < full.size(); ++len) {
            writeBytes(bad.path() / name, std::vector<std::uint8_t>(full.begin(), full.begin() + len));
            ASSERT_FALSE(db.LoadPrices()) << name << " cut to " << len;
            // The message must also tell the user that the earlier prices remain in use.
            ASSERT_NE(db.LastLoadError().find("bruges fortsat"), std::string::npos);
        }
        // Reads the last slot of a share and a currency, whichever file was cut: the kept set must
        // be whole across the kinds, not just for the damaged one.
        double kurs = 0;
        EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 201701, kurs));
        EXPECT_EQ(kurs, 1085);
        EXPECT_TRUE(db.GetValutaKurs("EUR", 201701, kurs));
        EXPECT_EQ(kurs, 750);
    }
    // The descriptor only serves the update: cut anywhere, it refuses nothing,
    // and the six files, checked on their own, are loaded.
    const auto xml = readBytes(good.path() / "Version.xml");
    const std::string text(xml.begin(), xml.end());
    const auto closing = text.find("</Kursopdatering>");
    fs::copy(good.path(), bad.path(), fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    // The cuts stop just inside the closing root tag, so the root element is left unclosed in each
    // of these texts.
    for (std::size_t len = 0; len < closing + 3; ++len) {
        writeBytes(bad.path() / "Version.xml", std::vector<std::uint8_t>(xml.begin(), xml.begin() + len));
        ASSERT_TRUE(db.LoadPrices()) << "Version.xml cut to " << len << ": " << db.LastLoadError();
    }
    writeBytes(bad.path() / "Version.xml", xml);
    EXPECT_TRUE(db.LoadPrices()) << db.LastLoadError();
}

// Price files as the price update leaves them: records followed by CR LF, 2
// bytes longer than Version.xml announces. The fixture folder is laid out by a
// script of its own (tests/fixtures/model/make_download_prices.py), not by the
// program's generator.
namespace {

const fs::path kDownloadFolder = fs::path(KURSVANG_FIXTURES_DIR) / "model" / "prices-download";
// The three index files and the three data files. Version.xml is left out because the trailer rule
// tested below concerns these files.
const char* const kPriceFiles[] = {"aktie.idx",     "obl.idx",     "valuta.idx",
                                   "aktiedata.dat", "obldata.dat", "valutadata.dat"};

// Shared by the tests that load the fixture with and without its trailing bytes, so both forms
// must give the same prices. The sizes are asserted first: a trailer counted as part of a record
// would show there.
void expectFixturePrices(const TAutoKurser& db) {
    ASSERT_EQ(db.AktieIndex().size(), 2u);
    ASSERT_EQ(db.ObligationIndex().size(), 1u);
    ASSERT_EQ(db.ValutaIndex().size(), 2u);
    double kurs = 0;
    EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 200912, kurs));
    EXPECT_EQ(kurs, 1000);
    EXPECT_TRUE(db.GetAktieKurs("Novo Nordisk B", 201701, kurs)); // the last record's last slot
    EXPECT_EQ(kurs, 2085);
    EXPECT_TRUE(db.GetObligationKurs("DK0009922320", 201612, kurs));
    // December 2016 is slot 84, so the expected price is 90 + 21 = 111.
    EXPECT_EQ(kurs, 90 + 84 / 4.0);
    EXPECT_EQ(db.GetObligationNavn("DK0009922320"), "4% Realkredit Øst 2035");
    EXPECT_TRUE(db.GetValutaKurs("USD", 201701, kurs));
    EXPECT_EQ(kurs, 650);
    int first = 0, last = 0;
    db.GetValutaKursInterval("USD", first, last);
    EXPECT_EQ(first, 201302);
    EXPECT_EQ(last, 201701);
}

} // namespace

TEST(PriceDbDownloadForm, LoadsFilesTwoBytesLongerThanAnnounced) {
    // Two entries of 78 bytes and the CR LF make 158. The check guards the fixture itself: without
    // the trailer the test would pass without testing anything.
    ASSERT_EQ(fs::file_size(kDownloadFolder / "aktie.idx"), 2 * 78 + 2u);
    TAutoKurser db(kDownloadFolder.string());
    ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
    expectFixturePrices(db);
}

TEST(PriceDbDownloadForm, ExactSizesStillLoad) {
    TempDir dir;
    fs::copy(kDownloadFolder, dir.path(), fs::copy_options::recursive);
    for (const char* name : kPriceFiles) {
        auto bytes = readBytes(dir.path() / name);
        // Drops the CR LF, leaving exactly the whole records.
        bytes.resize(bytes.size() - 2);
        writeBytes(dir.path() / name, bytes);
    }
    TAutoKurser db(dir.str());
    ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
    expectFixturePrices(db);
}

// Only the CR LF itself, and only directly after the last whole record, is
// accepted; other bytes there or other lengths are a damaged file.
TEST(PriceDbDownloadForm, OtherTrailersAreRefused) {
    // Half a trailer, the two bytes swapped, two other bytes, a doubled trailer and a trailer with
    // one byte after it. The swapped and the foreign pair have the accepted length, so a check on
    // size alone would let them through.
    const std::vector<std::vector<std::uint8_t>> trailers = {
        {'\r'}, {'\n', '\r'}, {'x', 'y'}, {'\r', '\n', '\r', '\n'}, {'\r', '\n', 0}, {'\n'},
    };
    for (const char* name : kPriceFiles) {
        for (const auto& trailer : trailers) {
            // A new folder and a new database per combination: one file is damaged at a time, and
            // no earlier set is loaded that could affect the result.
            TempDir dir;
            fs::copy(kDownloadFolder, dir.path(), fs::copy_options::recursive);
            auto bytes = readBytes(dir.path() / name);
            bytes.resize(bytes.size() - 2);
            bytes.insert(bytes.end(), trailer.begin(), trailer.end());
            writeBytes(dir.path() / name, bytes);
            TAutoKurser db(dir.str());
            EXPECT_FALSE(db.LoadPrices()) << name << " with a trailer of " << trailer.size() << " bytes";
        }
    }
}

// A file in the download form whose records do not match the announced size
// (a record more or less) is still refused while Version.xml can be read.
TEST(PriceDbDownloadForm, AnnouncedSizeStillBindsTheFiles) {
    TempDir dir;
    fs::copy(kDownloadFolder, dir.path(), fs::copy_options::recursive);
    auto data = readBytes(dir.path() / "aktiedata.dat");
    // A share record is 789 bytes: 101 before the prices and 86 prices of 8. The file still
    // consists of whole records plus CR LF, so nothing but the announced size can reveal the extra
    // one.
    data.insert(data.end() - 2, 789, 0); // one more record before the CR LF
    writeBytes(dir.path() / "aktiedata.dat", data);
    TAutoKurser db(dir.str());
    EXPECT_FALSE(db.LoadPrices());
    EXPECT_NE(db.LastLoadError().find("aktiedata.dat har ikke den størrelse"), std::string::npos)
        << db.LastLoadError();
    // Without a readable descriptor the files are checked on their own and load.
    writeBytes(dir.path() / "Version.xml", {'<', 'K'});
    // The index names two records and the data file holds three. A record no entry points at is
    // accepted when no size is announced.
    EXPECT_TRUE(db.LoadPrices()) << db.LastLoadError();
    EXPECT_EQ(db.AktieIndex().size(), 2u);
}

TEST(PriceDbLoad, RecordNumbersAndLengthBytesFromOutsideAreChecked) {
    TempDir dir;
    tools::WritePriceDatabase(smallDb(), dir.str(), false);
    TAutoKurser db(dir.str());
    ASSERT_TRUE(db.LoadPrices());

    // A record number beyond the data file.
    auto idx = readBytes(dir.path() / "obl.idx");
    // Bytes 74 to 77 of an entry hold the record number, lowest byte first. The data file has
    // record 0 alone, so 7 points past its end.
    idx[74] = 7;
    writeBytes(dir.path() / "obl.idx", idx);
    EXPECT_FALSE(db.LoadPrices());
    idx[74] = 0xFF;
    idx[75] = 0xFF;
    idx[76] = 0xFF;
    idx[77] = 0xFF; // -1
    writeBytes(dir.path() / "obl.idx", idx);
    EXPECT_FALSE(db.LoadPrices());
    double kurs = 0;
    EXPECT_TRUE(db.GetObligationKurs("DK0009000001", 201701, kurs));

    // A length byte larger than its field marks a damaged index (it used to
    // be cut to the field): the set is refused and the prices stay.
    idx[74] = idx[75] = idx[76] = idx[77] = 0;
    // The byte at offset 0 is the length of the code. A length of 200 exceeds even the whole
    // 78-byte entry.
    idx[0] = 200;
    writeBytes(dir.path() / "obl.idx", idx);
    EXPECT_FALSE(db.LoadPrices());
    EXPECT_NE(db.LastLoadError().find("obl.idx er beskadiget (post 0: tekst længere end sit felt)"),
              std::string::npos)
        << db.LastLoadError();
    EXPECT_EQ(db.ObligationIndex()[0].Code, "DK0009000001");
}

// Every record is checked at load: a file of the announced size can still
// hold anything. Each damage refuses the whole set, says where, and the
// prices loaded before stay.
struct RecordDamage {
    const char* name;
    const char* file;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* error;
};

// Overwrites eight bytes in place, so the file keeps its announced size. The offsets used, such as
// 101, are not aligned for a double, hence the memcpy. The caller must keep at + 8 within the
// buffer.
void putDouble(std::vector<std::uint8_t>& bytes, std::size_t at, double value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

class DamagedRecords : public ::testing::TestWithParam<RecordDamage> {};

// The first load must succeed, both to show that the set was good before the damage and to give
// the database prices to keep. The same files are then damaged on disk and loaded again.
TEST_P(DamagedRecords, RefuseTheSetAndKeepThePricesBefore) {
    const RecordDamage& c = GetParam();
    TempDir dir;
    tools::WritePriceDatabase(smallDb(), dir.str());
    TAutoKurser db(dir.str());
    ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
    auto bytes = readBytes(dir.path() / c.file);
    c.damage(bytes);
    writeBytes(dir.path() / c.file, bytes);
    EXPECT_FALSE(db.LoadPrices());
    EXPECT_NE(db.LastLoadError().find(c.error), std::string::npos) << db.LastLoadError();
    double kurs = 0;
    EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 201701, kurs));
    EXPECT_EQ(kurs, 1085);
    EXPECT_TRUE(db.GetValutaKurs("EUR", 201211, kurs));
    EXPECT_EQ(kurs, 700);
}

// Offsets: a share or bond record has its rate at 89 and month k at 101 + 8k;
// a currency record month k at 65 + 8k; an index entry its record number at 74.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedRecords,
    ::testing::Values(
        RecordDamage{"RandomBytes", "aktiedata.dat",
                     [](auto& b) {
                         // The fixed seed gives the same bytes on each run. The expected message
                         // stops after the record number, since which field fails first depends on
                         // those bytes.
                         std::mt19937 gen(1);
                         for (auto& x : b)
                             x = static_cast<std::uint8_t>(gen());
                     },
                     "aktiedata.dat er beskadiget (post 0: "},
        RecordDamage{"NegativePrice", "aktiedata.dat", [](auto& b) { putDouble(b, 789 + 101 + 8 * 3, -5.0); },
                     "aktiedata.dat er beskadiget (post 1: kurs uden for gyldigt område)"},
        RecordDamage{"PriceNotANumber", "obldata.dat",
                     [](auto& b) { putDouble(b, 101, std::numeric_limits<double>::quiet_NaN()); },
                     "obldata.dat er beskadiget (post 0: kurs uden for gyldigt område)"},
        RecordDamage{"AHugeNegativePrice", "aktiedata.dat",
                     [](auto& b) { putDouble(b, 101 + 8 * 85, -1e264); },
                     "aktiedata.dat er beskadiget (post 0: kurs uden for gyldigt område)"},
        RecordDamage{"RateNotFinite", "obldata.dat",
                     [](auto& b) { putDouble(b, 89, std::numeric_limits<double>::infinity()); },
                     "obldata.dat er beskadiget (post 0: rentesats uden for gyldigt område)"},
        RecordDamage{"CurrencyRateNegative", "valutadata.dat",
                     [](auto& b) { putDouble(b, 473 + 65, -700.0); },
                     "valutadata.dat er beskadiget (post 1: kurs uden for gyldigt område)"},
        RecordDamage{"NameLongerThanItsField", "obldata.dat", [](auto& b) { b[17] = 61; },
                     "obldata.dat er beskadiget (post 0: tekst længere end sit felt)"},
        // The first two share entries point at each other's record.
        RecordDamage{"EntryPointsAtAnotherSecurity", "aktie.idx",
                     [](auto& b) { std::swap_ranges(b.begin() + 74, b.begin() + 78, b.begin() + 78 + 74); },
                     "aktie.idx er beskadiget (post 0 peger på post"}),
    [](const ::testing::TestParamInfo<RecordDamage>& info) { return std::string(info.param.name); });

// The update installs each set in a folder of its own and points the link
// "aktuelt" at it; the database reads that set, and only a set beside the
// link counts.
TEST(PriceDbSets, TheLinkNamesTheSetThatIsRead) {
    TempDir dir;
    tools::WritePriceDatabase(smallDb(), dir.str());
    // The set behind the link differs in one price: 201701 is 7 there and 1085 in the folder
    // itself, so the price read tells which set was used.
    auto other = smallDb();
    other.Aktier[0].Kurser[85] = 7;
    tools::WritePriceDatabase(other, (dir.path() / "kurssaet-abc123").string());
    fs::create_directories(dir.path() / "elsewhere");
    struct Row {
        const char* target; // of the link; nullptr: no link
        bool followed;
    };
    const Row rows[] = {{nullptr, false},
                        {"kurssaet-abc123", true},
                        {"kurssaet-gone", false},
                        {"../elsewhere", false},
                        {"elsewhere", false}};
    for (const Row& row : rows) {
        // Removes the link itself, not the set it points at, and does nothing when there is no
        // link, as in the first round.
        fs::remove(dir.path() / kActivePriceSetLink);
        if (row.target != nullptr) {
            // The target is relative to the folder holding the link. The link can be made even if
            // the target does not exist, which the row with the missing set needs.
            fs::create_symlink(row.target, dir.path() / kActivePriceSetLink);
        }
        // A link that is not followed is no error: the price files directly in the folder are
        // used, as they are when there is no link.
        const std::string expected = row.followed ? (dir.path() / "kurssaet-abc123").string() : dir.str();
        EXPECT_EQ(ActivePriceSetFolder(dir.str()), expected) << (row.target ? row.target : "no link");
        TAutoKurser db(dir.str());
        ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
        double kurs = 0;
        EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 201701, kurs));
        EXPECT_EQ(kurs, row.followed ? 7 : 1085) << (row.target ? row.target : "no link");
    }
}

// The months of share and bond prices are those the set that was read announces, wherever the set lies
// (here behind the link, the descriptor absent from the folder above it); months outside the records'
// range are never announced, and a set without a descriptor covers all a record holds.
TEST(PriceDbSets, TheMonthsAreThoseTheReadSetAnnounces) {
    // The expected months are the announced ones cut to what a record can hold: 199001 to 203012
    // becomes 200912 to 201701. A begin after the end leaves no range, so the full one is used.
    struct Row {
        const char* name;
        std::optional<std::pair<int, int>> announced; // nullopt: no Version.xml in the set
        int begin, end;
    };
    const Row rows[] = {{"as written", std::pair{200912, 201701}, 200912, 201701},
                        {"fewer months", std::pair{201001, 201612}, 201001, 201612},
                        {"beyond the records", std::pair{199001, 203012}, 200912, 201701},
                        {"nothing between", std::pair{201612, 201001}, 200912, 201701},
                        {"no descriptor", std::nullopt, 200912, 201701}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const fs::path set = dir.path() / "kurssaet-1";
        tools::WritePriceDatabase(smallDb(), set.string(), row.announced.has_value());
        if (row.announced) {
            const auto bytes = readBytes(set / kPriceVersionFile);
            std::string xml(bytes.begin(), bytes.end());
            // Both replacements keep the six digits. None of the first months in the table is
            // 201701, so the second search cannot hit the value just written.
            xml.replace(xml.find("200912"), 6, std::to_string(row.announced->first));
            xml.replace(xml.find("201701"), 6, std::to_string(row.announced->second));
            writeBytes(set / kPriceVersionFile, std::vector<std::uint8_t>(xml.begin(), xml.end()));
        }
        fs::create_symlink("kurssaet-1", dir.path() / kActivePriceSetLink);
        TAutoKurser db(dir.str());
        ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
        int begin = 0, end = 0;
        db.GetPapirMaanedInterval(begin, end);
        EXPECT_EQ(begin, row.begin);
        EXPECT_EQ(end, row.end);
    }
}

// A reload beside look-ups: each look-up sees one generation or the other,
// never a mix. Runs clean under ThreadSanitizer.
TEST(PriceDbConcurrency, ReloadBesideLookups) {
    TempDir a, b;
    auto dbA = smallDb();
    auto dbB = smallDb();
    // One value for all months of the share, 1 in the first set and 2 in the second, so any price
    // read tells its generation.
    for (auto& k : dbB.Aktier[0].Kurser) {
        k = 2;
    }
    for (auto& k : dbA.Aktier[0].Kurser) {
        k = 1;
    }
    dbB.Aktier[0].Navn = "Navn B";
    tools::WritePriceDatabase(dbA, a.str());
    tools::WritePriceDatabase(dbB, b.str());
    TAutoKurser db(a.str());
    ASSERT_TRUE(db.LoadPrices());

    std::atomic<bool> stop{false};
    std::atomic<int> reloads{0};
    std::thread loader([&] {
        for (int i = 0; i < 40; ++i) {
            // Starts with the other set and alternates, so each successful load really changes the
            // prices the look-ups see.
            db.SetFolder(i % 2 == 0 ? b.str() : a.str());
            if (db.LoadPrices()) {
                ++reloads;
            }
        }
        stop = true;
    });
    int lookups = 0;
    // The second condition guarantees at least 100 look-ups even if the loader thread is done
    // before the loop gets going.
    while (!stop || lookups < 100) {
        double kurs = 0;
        ASSERT_TRUE(db.GetAktieKurs("DK0010244508", 201506, kurs));
        ASSERT_TRUE(kurs == 1 || kurs == 2) << kurs;
        TPapirRecord rec;
        ASSERT_TRUE(db.ReadPapirRecord(0, kAktieDataFile, rec));
        // Name and price are compared within one record. The price from the look-up above is not
        // compared with it, since a reload may fall between the two calls.
        ASSERT_EQ(rec.Navn == "Navn B", rec.Kurser[0] == 2); // one record, one generation
        ++lookups;
    }
    loader.join();
    // Checked after the join, when the count is final. Each of the 40 loads must have succeeded,
    // also those that ran during a look-up.
    EXPECT_EQ(reloads, 40);
}

// The generator behind the demo data and the benchmark: the same seed gives
// the same files, every code is a valid ISIN, and the set loads whole.
TEST(PriceGenerator, SyntheticDatabaseLoads) {
    const auto a = tools::MakeSyntheticPrices(40, 12, 2016);
    const auto b = tools::MakeSyntheticPrices(40, 12, 2016);
    // Compares the bytes that go into the files, so a difference in any stored field counts, not
    // just in the prices.
    EXPECT_EQ(tools::PapirDataBytes(a.Aktier), tools::PapirDataBytes(b.Aktier));
    EXPECT_EQ(tools::ValutaDataBytes(a.Valutaer), tools::ValutaDataBytes(b.Valutaer));
    for (const auto& s : a.Aktier) {
        EXPECT_EQ(s.Isin.size(), 12u);
        EXPECT_EQ(s.Isin.back(), tools::IsinCheckDigit(s.Isin)) << s.Isin;
    }
    TempDir dir;
    tools::WritePriceDatabase(a, dir.str());
    TAutoKurser db(dir.str());
    ASSERT_TRUE(db.LoadPrices()) << db.LastLoadError();
    EXPECT_EQ(db.AktieIndex().size(), 40u);
    EXPECT_EQ(db.ObligationIndex().size(), 12u);
    EXPECT_EQ(db.ValutaIndex().size(), 7u);
    double kurs = 0;
    EXPECT_TRUE(db.GetAktieKurs(a.Aktier[5].Isin, 201612, kurs));
    // December 2016 is slot 84, which ties the month look-up to the generator's own array after a
    // round trip through the files.
    EXPECT_EQ(kurs, a.Aktier[5].Kurser[84]);
    EXPECT_TRUE(db.GetValutaKurs("EUR", 201612, kurs));
    EXPECT_GT(kurs, 600);
    int first = 0, last = 0;
    db.GetObligationKursInterval(a.Obligationer[0].Isin, first, last);
    EXPECT_EQ(first, 200912);
    EXPECT_EQ(last, 201701);
}

TEST(PriceDbLoad, DefaultFolderIsBelowTheProgramFolder) {
    TempDir program;
    tools::WritePriceDatabase(smallDb(), (program.path() / "XMLStamdata").string());
    // The program folder is shared by the whole process, so it is saved here and put back before
    // the test ends. The load is checked with EXPECT, not ASSERT, so that a failure does not skip
    // the restoring.
    const std::string previous = ProgramFolder();
    SetProgramFolder(program.str() + "/");
    TAutoKurser db;
    EXPECT_TRUE(db.LoadPrices()) << db.LastLoadError();
    SetProgramFolder(previous);
    double kurs = 0;
    // The program folder has been changed back by now: look-ups use the loaded set and do not
    // depend on the folder setting any more.
    EXPECT_TRUE(db.GetAktieKurs("DK0010244508", 201701, kurs));
}
