// The post-number lists on the demo generator's file: reading, the sorted
// lists without repeats, the look-ups, the year rule and the parse types.

#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/panels/post_by_kom_lists.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kursvang;
using kursvang::test_support::TempDir;
using kursvang::test_support::WriteWholeFile;

namespace {

// The tests write the generator's XML to a temporary directory, load it through loaded() for a
// given year and parse type, and query the resulting lists without any widgets. The year and the
// parse type decide which entries are offered, so tests of those rules load the file again for
// each setting. The last two tests write their own small or very deep XML to try files the
// generator does not make.
struct Fixture {
    TempDir dir{"kv-postby"};
    // dir must stay declared before file, because members are initialised in order of declaration
    // and this path is taken from it.
    std::string file = dir.File("pbk2011.xml");
    Fixture() { WriteWholeFile(file, tools::PostNumberXml()); }
};

// The year is set before the file is loaded. An exception from Load passes through to the calling
// test.
TPostByKomLists loaded(const std::string& file, int year = 2016,
                       TXMLParseType type = TXMLParseType::xmlptAll) {
    TPostByKomLists lists;
    lists.SetAppYear(year);
    lists.Load(file, type);
    return lists;
}

// This comparison is exact, including case, unlike look-ups such as PostNrOfBy and KomNrOfNavn.
bool contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

TEST(PostByKomLists, PostNumberBelowThousandHasFourDigitsAndIsFoundFromThem) {
    Fixture f;
    const TPostByKomLists lists = loaded(f.file);
    const auto items = lists.PostNrItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "0800");
    EXPECT_EQ(TPostByKomLists::PostNrOfText("0800"), 800);
    EXPECT_EQ(lists.ByOfPostNr(TPostByKomLists::PostNrOfText("0800")), "Høje Taastrup");
    // 65535 is the answer for text that is not a number, and empty text counts as such. PostNrOfBy
    // reports a miss differently, with -1.
    EXPECT_EQ(TPostByKomLists::PostNrOfText("08a0"), 65535);
    EXPECT_EQ(TPostByKomLists::PostNrOfText(""), 65535);
    // The order is by the number, not by the text shown.
    EXPECT_TRUE(std::is_sorted(lists.PostNumre().begin(), lists.PostNumre().end(),
                               [](const auto& a, const auto& b) { return a.PostNr < b.PostNr; }));
}

TEST(PostByKomLists, RepeatedPostNumberIsKeptOnceWithItsFirstTown) {
    Fixture f;
    const TPostByKomLists lists = loaded(f.file);
    const auto items = lists.PostNrItems();
    EXPECT_EQ(std::count(items.begin(), items.end(), "2000"), 1);
    // The look-up by number agrees with the list: the first town read for 2000 stays and a later
    // one does not replace it.
    EXPECT_EQ(lists.ByOfPostNr(2000), "Frederiksberg");
}

TEST(PostByKomLists, TownsSortInDanishOrderAndGiveTheFirstPostNumberOfTheFile) {
    Fixture f;
    const TPostByKomLists lists = loaded(f.file);
    const auto byer = lists.ByItems();
    // One entry per town name; several post numbers share "København K".
    EXPECT_EQ(std::count(byer.begin(), byer.end(), "København K"), 1);
    // Several numbers share this town, so the look-up has to pick one: the first in the file,
    // 1000.
    EXPECT_EQ(lists.PostNrOfBy("København K"), 1000);
    EXPECT_EQ(lists.PostNrOfBy("københavn k"), 1000);
    EXPECT_EQ(lists.PostNrOfBy("Ukendt By"), -1);
    // The list must follow the same comparison that is checked letter by letter below; a plain
    // byte order would not place the Danish letters this way.
    EXPECT_TRUE(std::is_sorted(byer.begin(), byer.end(), DanishLess));
    // "Aa" is two letters, not "Å": Aalborg and Aarhus come first.
    EXPECT_EQ(byer.front(), "Aalborg");
    // Æ, Ø and Å after Z in the Danish order.
    EXPECT_TRUE(DanishLess("Zebra", "Ærø"));
    EXPECT_TRUE(DanishLess("Ærø", "Ølstykke"));
    EXPECT_TRUE(DanishLess("Ølstykke", "Åbyhøj"));
    // The first four letters are equal, so the fifth decides: d comes before s.
    EXPECT_TRUE(DanishLess("Brøndby", "Brønshøj"));
    // Case is ignored for the Danish letters too, not just for a to z.
    EXPECT_TRUE(DanishEqual("ÆRØ", "ærø"));
}

TEST(PostByKomLists, YearRuleOfTheMunicipalityBoxes) {
    Fixture f;
    struct Case {
        int year;
        const char* navn;
        bool shown;
    } cases[] = {
        {2016, "Aarhus", true},          // start year 2007
        {2006, "Aarhus", false},         // starts after the year
        {2016, "Udgået Kommune", false}, // first year 2007 has passed
        {2016, "Fremtidig Kommune", false},
        {2020, "Fremtidig Kommune", true},
    };
    // The file is loaded afresh for each row, so no row depends on the year of the one before.
    for (const Case& c : cases) {
        const TPostByKomLists lists = loaded(f.file, c.year);
        EXPECT_EQ(contains(lists.KomNavnItems(), c.navn), c.shown) << c.navn << " " << c.year;
    }
    const TPostByKomLists lists = loaded(f.file);
    // Names and numbers are separate lists, so the number list is checked on its own.
    EXPECT_TRUE(contains(lists.KomNrItems(), "751"));
    EXPECT_FALSE(contains(lists.KomNrItems(), "900"));
}

TEST(PostByKomLists, AppYearAtOrBelow2000IsIgnored) {
    TPostByKomLists lists;
    lists.SetAppYear(2016);
    // A year that is refused leaves the earlier one in force without raising. The limit itself is
    // refused: 2000 keeps 2016, while 2001 replaces it.
    lists.SetAppYear(1999);
    EXPECT_EQ(lists.AppYear(), 2016);
    lists.SetAppYear(2000);
    EXPECT_EQ(lists.AppYear(), 2016);
    lists.SetAppYear(2001);
    EXPECT_EQ(lists.AppYear(), 2001);
}

TEST(PostByKomLists, ChangedMunicipalitiesAreRecordedAndNotOffered) {
    Fixture f;
    const TPostByKomLists lists = loaded(f.file);
    // A municipality with a new number is left out of the look-up, and both spellings of the
    // attribute have this effect.
    EXPECT_EQ(lists.FindKomNr(711), nullptr); // "nytnr"
    EXPECT_EQ(lists.FindKomNr(763), nullptr); // "NytNr"
    // The pair is searched for, not just the old number, because one municipality can have several
    // successors: 763 goes to both 746 and 751.
    auto has = [&](int nr, int ny) {
        return std::any_of(lists.KomSkift().begin(), lists.KomSkift().end(),
                           [&](const TKomSkiftObj& s) { return s.KomNr == nr && s.NytNr == ny; });
    };
    EXPECT_TRUE(has(711, 746));
    EXPECT_TRUE(has(763, 746));
    EXPECT_TRUE(has(763, 751));
    EXPECT_TRUE(has(751, 751)); // a current municipality changes to itself
    // Names and numbers of current municipalities, and the successor of a passed one.
    EXPECT_EQ(lists.KomNrOfNavn("aarhus"), 751);
    EXPECT_EQ(lists.KomNavnOfNr(751), "Aarhus");
    // A passed municipality is answered like an unknown one: -1 for its name, and an empty name
    // for a number.
    EXPECT_EQ(lists.KomNrOfNavn("Udgået Kommune"), -1);
    EXPECT_EQ(lists.KomNavnOfNr(900), "");
    EXPECT_EQ(lists.KomNavnOfNr(4242), "");
    // Rates read with the full stop.
    const TKomObj* aarhus = lists.FindKomNr(751);
    // The ASSERT forms end the test here, since the lines below would otherwise use a null pointer
    // or an element that does not exist.
    ASSERT_NE(aarhus, nullptr);
    ASSERT_EQ(aarhus->Satser.size(), 1u);
    EXPECT_DOUBLE_EQ(aarhus->Satser[0].KommunePct, 24.9);
    EXPECT_DOUBLE_EQ(aarhus->Satser[0].KirkePct, 0.8);
}

TEST(PostByKomLists, MunicipalitiesOfAPostNumberSelectTheOneTheTownBeginsWith) {
    Fixture f;
    const TPostByKomLists lists = loaded(f.file);
    const auto valg = lists.KommunerAf(lists.FindPostNr(8660), "Skanderborg");
    // Names and numbers are each sorted on their own, so equal positions do not belong together:
    // Aarhus comes first among the names but is 751, the second number.
    EXPECT_EQ(valg.Navne, (std::vector<std::string>{"Aarhus", "Skanderborg"}));
    EXPECT_EQ(valg.Numre, (std::vector<std::string>{"746", "751"}));
    EXPECT_EQ(valg.Valgt, "Skanderborg");
    // When the town begins with none of the names, the first name is selected.
    EXPECT_EQ(lists.KommunerAf(lists.FindPostNr(8660), "Andet").Valgt, "Aarhus");
    // A null post number is allowed and gives empty lists.
    EXPECT_TRUE(lists.KommunerAf(nullptr, "").Navne.empty());
}

TEST(PostByKomLists, ParseTypeDecidesWhatIsRead) {
    Fixture f;
    const TPostByKomLists post = loaded(f.file, 2016, TXMLParseType::xmlptPostCity);
    EXPECT_FALSE(post.PostNrItems().empty());
    EXPECT_TRUE(post.KomNavnItems().empty());
    EXPECT_TRUE(post.KomNrItems().empty());
    const TPostByKomLists kom = loaded(f.file, 2016, TXMLParseType::xmlptMunicipality);
    EXPECT_TRUE(kom.PostNrItems().empty());
    EXPECT_FALSE(kom.KomNavnItems().empty());
    // The version is read even when the post numbers are skipped.
    EXPECT_EQ(kom.Version(), "1");
}

TEST(PostByKomLists, MissingOrDamagedFileRaisesAndUnreadableNumbersCountAsZero) {
    TempDir dir{"kv-postby"};
    TPostByKomLists lists;
    try {
        lists.Load(dir.File("pbk2011.xml"), TXMLParseType::xmlptAll);
        FAIL() << "no exception";
    } catch (const EPostByKom& e) {
        // The message names the link's ActivateLink although Load is called directly here, so the
        // wording has to be kept in Load.
        EXPECT_EQ(std::string(e.what()), "TPostByKomLink.ActivateLink: XML file not found. Filename = '" +
                                             dir.File("pbk2011.xml") + "'.");
    }
    EXPECT_FALSE(lists.Loaded());
    // The elements are left open, so the XML is not well formed, and that raises the same
    // exception type as a missing file.
    WriteWholeFile(dir.File("bad.xml"), "<PostByKommune><Postnummer postnr=\"1\">");
    EXPECT_THROW(lists.Load(dir.File("bad.xml"), TXMLParseType::xmlptAll), EPostByKom);
    // The outer element names differ from the usual ones, yet the entry is found. The number "12a"
    // is read as 0, and the blanks around the town are removed.
    WriteWholeFile(dir.File("odd.xml"),
                   "<R><X><Postnummer postnr=\"12a\"><ByNavn>  Ingensteds  </ByNavn></Postnummer></X></R>");
    // The same object is used again after two failed loads and must still take a readable file.
    lists.Load(dir.File("odd.xml"), TXMLParseType::xmlptAll);
    EXPECT_EQ(lists.ByOfPostNr(0), "Ingensteds");
}

// A file nested far deeper than any post-number list loads (the walk over the
// elements once recursed and overflowed the stack at 100,000 levels), and the
// entries inside it are found in document order.
TEST(PostByKomLists, ADeeplyNestedFileLoads) {
    TempDir dir{"kv-postby"};
    constexpr int kDepth = 100000;
    std::string xml = "<PostByKommune>";
    for (int i = 0; i < kDepth; ++i)
        xml += "<a>";
    // This entry sits at the innermost level, so it is found only if the walk goes all the way
    // down.
    xml += "<Postnummer postnr=\"9990\"><ByNavn>Dybt</ByNavn></Postnummer>";
    for (int i = 0; i < kDepth; ++i)
        xml += "</a>";
    // The second entry comes after all the nested elements have closed, directly under the root.
    // It shows that the walk climbs back out and goes on with the next sibling.
    xml += "<Postnummer postnr=\"9991\"><ByNavn>Efter</ByNavn></Postnummer></PostByKommune>";
    WriteWholeFile(dir.File("pbk2011.xml"), xml);
    TPostByKomLists lists;
    lists.Load(dir.File("pbk2011.xml"), TXMLParseType::xmlptAll);
    EXPECT_EQ(lists.ByOfPostNr(9990), "Dybt");
    EXPECT_EQ(lists.ByOfPostNr(9991), "Efter");
    EXPECT_EQ(lists.PostNrItems(), (std::vector<std::string>{"9990", "9991"}));
}
