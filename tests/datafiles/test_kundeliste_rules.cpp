// Customer numbers in names and masks, the list's texts and columns, the
// search, the printed lines and the rebuild's merge.

#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/kundeliste_rebuild.h"
#include "kursvang/datafiles/kundeliste_texts.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

// The refused numbers hold what could change a path or a mask: a slash or backslash, a colon, two
// dots in a row, the wildcards '*' and '?', other characters that Windows bars from file names, a
// control character, or nothing at all. Brackets, letters outside ASCII and lower case pass, so
// the code that builds masks has to take "[1]" literally.
TEST(KundeNr, OnlyNumbersThatCannotLeaveAFolderOrWidenAMaskAreAccepted) {
    struct Case {
        const char* nr;
        bool valid;
    } cases[] = {
        {"12345-A", true}, {"ØSTER1", true}, {"A[1]", true},  {"abc", true},
        {"../x", false},   {"a/b", false},   {"a:b", false},  {"a\x01z", false},
        {"a\\b", false},   {"a*", false},    {"a?", false},   {"", false},
        {"a..b", false},   {"a|b", false},   {"a\"b", false}, {"a<b>", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidKundeNr(c.nr), c.valid) << c.nr;
    }
    EXPECT_NE(KundeNrRefusedText("a/b").find("a/b"), std::string::npos);
}

class KundeNrFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/kv-kundenr-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        fs::create_directories(root_ / "2016");
        fs::create_directories(root_ / "2015");
        // The names are near misses of one another. A1.6D1 is what "A[1]" would match as a
        // character class, ABC.LCK has the right number with the wrong extension, and ABCD.6D1 has
        // a longer number. The two ABC files differ in case in both number and extension, which
        // assumes a file system that keeps case apart.
        for (const char* name : {"2016/A[1].6D1", "2016/A1.6D1", "2016/abc.6D1", "2015/ABC.5d2",
                                 "2016/ABC.LCK", "2016/ABCD.6D1"}) {
            std::ofstream(root_ / name) << "x";
        }
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(KundeNrFiles, MasksTakeTheNumberLiterallyAndIgnoreCase) {
    // Cuts a full path down to "year/file name", so the expected values don't depend on the random
    // directory name. The results are compared as vectors, so their order counts too: 2015 comes
    // before 2016.
    auto names = [](const std::vector<std::string>& paths) {
        std::vector<std::string> out;
        for (const auto& p : paths) {
            out.push_back(fs::path(p).parent_path().filename().string() + "/" +
                          fs::path(p).filename().string());
        }
        return out;
    };
    // "[1]" is no character class: only the file named so is found.
    EXPECT_EQ(names(FindKundeFiler(root_.string(), "A[1]", ".?D?", true)),
              (std::vector<std::string>{"2016/A[1].6D1"}));
    // Case differs from the list's upper case; the lock file and a longer number stay out.
    EXPECT_EQ(names(FindKundeFiler(root_.string(), "ABC", ".?D?", true)),
              (std::vector<std::string>{"2015/ABC.5d2", "2016/abc.6D1"}));
    // Seen from a year folder this number leads to an existing file, 2016/abc.6D1, so an empty
    // result shows that the number itself was refused and not merely that nothing matched.
    EXPECT_TRUE(FindKundeFiler(root_.string(), "../2016/abc", ".?D?", true).empty());
}

// A name that differs in case is answered with the spelling on disk, an exact name with itself. A
// name without any match comes back unchanged and not as an empty string, so the result alone does
// not tell whether the file exists.
TEST_F(KundeNrFiles, ResolverFindsTheFileWhateverTheCaseOfTheName) {
    EXPECT_EQ(ResolveKundeFil((root_ / "2016/ABC.6D1").string()), (root_ / "2016/abc.6D1").string());
    EXPECT_EQ(ResolveKundeFil((root_ / "2016/abc.6D1").string()), (root_ / "2016/abc.6D1").string());
    EXPECT_EQ(ResolveKundeFil((root_ / "2016/XYZ.6D1").string()), (root_ / "2016/XYZ.6D1").string());
}

// Argument n runs from its "#n" mark to the next mark. A text without marks counts as a whole as
// argument 1 and leaves argument 2 empty. A lone "#2DEF" gives nothing for argument 2 either.
TEST(KundelisteTexts, MessageArgumentsAndNumberedTexts) {
    EXPECT_EQ(GetMsgArg("#1ABC#2DEF", 1), "ABC");
    EXPECT_EQ(GetMsgArg("#1ABC#2DEF", 2), "DEF");
    EXPECT_EQ(GetMsgArg("#2DEF", 2), "");
    EXPECT_EQ(GetMsgArg("XYZ", 1), "XYZ");
    EXPECT_EQ(GetMsgArg("XYZ", 2), "");
    EXPECT_EQ(KundelisteMsgText(130, "#1K1#2BB#3d. 01-02-2016 kl. 10:30", "2016"),
              "Kunde ID K1 benyttes af BB og kan derfor ikke hentes fra arkivet.\r"
              "Kunden har været optaget siden d. 01-02-2016 kl. 10:30");
    // The year from the third parameter goes in twice, and "\r" separates the lines of a message.
    EXPECT_EQ(KundelisteMsgText(152, "#1K1", "2016"),
              "Ønsker du at slette kunde \"K1\"?\r(Dette vil slette kundefilen i Velkar:Skat 2016 og "
              "Velkar:Dazeviruri 2016)");
    // Text 140 takes the argument string as it stands, so the mark "#1" stays visible. Texts 130
    // and 152 split it into arguments first.
    EXPECT_EQ(KundelisteMsgText(140, "#1X", "2016"),
              "Kunde ID #1X findes i forvejen i den lokale kundeliste - ønskes kunden overskrevet?");
    EXPECT_EQ(KundelisteMsgText(999, "", ""), "Ugyldigt message-nummer");
    EXPECT_EQ(KundelisteErrorMessage(72, "/x"), "Kunne ikke oprette biblioteket: \r/x");
    EXPECT_EQ(KundelisteErrorText(5), "Ugyldigt fejlnummer");
}

// The two modes share kinds 0 and 2 and differ in the rest. The numbers are column kinds, not
// positions: kind 7 is the third column of the archive layout.
TEST(KundelisteColumns, LayoutsOfTheTwoModes) {
    EXPECT_EQ(ColumnKinds(kLokalMask, kLokalColumns), (std::vector<int>{0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ColumnKinds(kArkivMask, kArkivColumns), (std::vector<int>{0, 2, 7, 8}));
    EXPECT_EQ(ColumnCaption(7), "Optaget");
    EXPECT_EQ(ColumnCaption(1), "");
    EXPECT_EQ(ColumnCaption(12), "Undefined");
    EXPECT_EQ(ColumnWidth(4, false), 66);
    EXPECT_EQ(ColumnWidth(4, true), 90);
    EXPECT_EQ(ColumnWidth(0, true), 10);
    // Tags 102 to 107 survive the way to a sort kind and back. Tags 101 and 108 both come back as
    // 102, so the mapping cannot be inverted for them.
    for (int tag = 101; tag <= 108; ++tag) {
        const int kind = SortKindOfTag(tag);
        EXPECT_EQ(TagOfSortKind(kind), tag == 101 || tag == 108 ? 102 : tag);
    }
}

TEST(KundelisteColumns, CellTexts) {
    TPrvdKundeBlockObj e;
    e.SetKundeId("K1");
    e.OprDato = static_cast<std::int16_t>(DMYToDayNo(1, 1, 2016));
    EXPECT_EQ(CellText(e, 4), "01-01-2016");
    EXPECT_EQ(CellText(e, 6), ""); // a new entry has no day of change
    // The stored "none" of a fetch time is a real date, not an empty cell.
    e.OptDato = 65535.0;
    EXPECT_EQ(CellText(e, 8), "04-06-2079 00:00");
    e.OptDato = 0.0;
    EXPECT_EQ(CellText(e, 8), "");
    // Fetch times count days, with the time of day as the fraction: 0.5 is 12:00. A value of 0.0
    // shows as an empty cell.
    e.OptDato = EncodeDate(2016, 3, 7) + 0.5;
    EXPECT_EQ(CellText(e, 8), "07-03-2016 12:00");
}

// Mixed case in the names tells the two ways of sorting apart: by character code "bent" would come
// last, with case ignored it comes second. K2 has no day of creation, which covers the place of
// undated entries.
void FourCustomers(TPrvdKundeListObj& list) {
    const struct {
        const char* nr;
        const char* navn;
        int day; // day of creation in January 2016, 0 for none
    } rows[] = {{"K1", "bent", 5}, {"K2", "Anders", 0}, {"K3", "Birthe", 20}, {"K4", "Carl", 1}};
    for (const auto& r : rows) {
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->SetKundeId(r.nr);
        e->SetNavn(r.navn);
        e->OprDato =
            r.day == 0 ? TPrvdKundeBlockObj::kNoDay : static_cast<std::int16_t>(DMYToDayNo(r.day, 1, 2016));
        list.Add(std::move(e));
    }
}

// Gives the customer numbers in list order, each followed by a space, so the expected texts end in
// a space as well.
std::string Order(const TPrvdKundeListObj& list) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
        out += list.EntryAt(i)->GetKundeId() + " ";
    }
    return out;
}

TEST(KundelisteSorting, HeaderClicksToggleAndDatesSortNewestFirstDescending) {
    KundelisteSort sort;
    // Tag 105 stands for kind 4, the day of creation. That is why the click on 4 below turns the
    // direction round instead of choosing a new column.
    sort.kind = SortKindOfTag(105);
    sort.descending = true; // as stored: creation day, newest first
    TPrvdKundeListObj list;
    FourCustomers(list);
    list.Sort(sort.kind, sort.descending);
    EXPECT_EQ(Order(list), "K3 K1 K4 K2 "); // no day sorts before every day, so last when descending
    sort.Click(4);
    EXPECT_FALSE(sort.descending);
    list.Sort(sort.kind, sort.descending);
    EXPECT_EQ(Order(list), "K2 K4 K1 K3 ");
    // A click on another column takes over its kind, and the sort is then ascending.
    sort.Click(2);
    EXPECT_EQ(sort.kind, 2);
    EXPECT_FALSE(sort.descending);
    list.Sort(sort.kind, sort.descending);
    EXPECT_EQ(Order(list), "K2 K1 K3 K4 "); // "Anders", "bent", "Birthe", "Carl": case ignored
}

TEST(KundelisteSearch, FirstLetterAndContainingSearch) {
    TPrvdKundeListObj list;
    FourCustomers(list);
    list.Sort(2, false); // Anders, bent, Birthe, Carl
    // Pressing "b" twice: the first B, then the next one after it.
    const int first = FindFirstLetter(list, 2, "b", 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(FindFirstLetter(list, 2, "b", first + 1), 2);
    // The search starts at the given index, that index included, and does not wrap round. From 3
    // only "Carl" is left, so the result is -1 although rows 1 and 2 match.
    EXPECT_EQ(FindFirstLetter(list, 2, "b", 3), -1);
    EXPECT_EQ(FindContaining(list, 2, "rth", 0), 2);
    // Kind 0 searches the customer number while the list stays sorted by name: K4 is found at
    // index 3, where "Carl" stands. Case is ignored here too.
    EXPECT_EQ(FindContaining(list, 0, "k4", 0), 3);
    EXPECT_EQ(FindContaining(list, 2, "zz", 0), -1);
}

TEST(KundelistePrint, LinesWithFixedDanishDateAndDayOfChange) {
    TPrvdKundeListObj list;
    auto e = std::make_unique<TPrvdKundeBlockObj>();
    e->SetKundeId("12345");
    e->SetNavn("Hans Hansen");
    e->SetOprOpr("AB");
    e->OprDato = static_cast<std::int16_t>(DMYToDayNo(2, 1, 2016));
    e->RetDato = static_cast<std::int16_t>(DMYToDayNo(3, 2, 2016));
    list.Add(std::move(e));
    // The fraction 0.75 of a day is printed as 18:00:00. The columns are 13, 32, 11 and 10
    // characters wide with two spaces between them, so "12345" is followed by ten spaces. The day
    // of creation set above appears nowhere in the lines.
    const auto lines = KundelistePrintLines(list, "Kursvang 2016", EncodeDate(2016, 5, 4) + 0.75);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Udskrift af kundeliste fra Kursvang 2016. 04-05-2016 18:00:00");
    EXPECT_EQ(lines[1], "Kundenummer    Navn                              Oprettet af  Rettet    ");
    EXPECT_EQ(lines[2], std::string(13, '=') + "  " + std::string(32, '=') + "  " + std::string(11, '=') +
                            "  " + std::string(10, '='));
    EXPECT_EQ(lines[3], "12345          Hans Hansen                       AB           03-02-2016");
}

std::unique_ptr<TPrvdKundeBlockObj> Work(const char* nr, const char* navn, int year, std::uint16_t retDato,
                                         int loebeNr) {
    auto w = std::make_unique<TPrvdKundeBlockObj>();
    w->SetKundeId(nr);
    w->SetNavn(navn);
    w->Year = static_cast<std::int16_t>(year);
    // The day number is kept in a signed 16-bit field, so 42000 is stored as 42000 - 65536 =
    // -23536. Reading it back as a day needs the unsigned view.
    w->RetDato = static_cast<std::int16_t>(retDato);
    w->LoebeNr = static_cast<std::int16_t>(loebeNr);
    w->OptDato = 0.0;
    return w;
}

// Entries are matched by customer number, so every merge of K1 changes the one entry and the list
// stays at one. Sorting by date puts an entry without a day first, while the merge treats it as
// the latest.
TEST(KundelisteRebuild, MergeKeepsTheLaterYearAndTreatsNoDayAsLatest) {
    TPrvdKundeListObj list;
    MergeRebuildEntry(list, *Work("K1", "Gammel", 2015, 42000, 1));
    MergeRebuildEntry(list, *Work("K1", "Ny", 2016, 42100, 1));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.EntryAt(0)->GetNavn(), "Ny");
    EXPECT_EQ(list.EntryAt(0)->Year, 2016);
    // No day (-1) counts as later than every date: it takes over every field.
    MergeRebuildEntry(list, *Work("K1", "Uden dato", 2016, kNoDayNo, 3));
    EXPECT_EQ(list.EntryAt(0)->GetNavn(), "Uden dato");
    EXPECT_EQ(list.EntryAt(0)->LoebeNr, 3);
    // A lower running number with an older change makes the running number 1.
    MergeRebuildEntry(list, *Work("K1", "Lav", 2015, 41000, 2));
    // The stored running number is 3 and the arriving one 2. The result is neither of them but 1,
    // while the name stays that of the stored entry.
    EXPECT_EQ(list.EntryAt(0)->LoebeNr, 1);
    EXPECT_EQ(list.EntryAt(0)->GetNavn(), "Uden dato");
    // A held customer keeps its fields.
    list.EntryAt(0)->SetOptOpr("XY");
    // No arriving entry has the day 100, so an overwritten field would show at once.
    list.EntryAt(0)->RetDato = 100;
    MergeRebuildEntry(list, *Work("K1", "Senere", 2016, 42500, 1));
    EXPECT_EQ(list.EntryAt(0)->GetOptOpr(), "XY");
    EXPECT_EQ(list.EntryAt(0)->RetDato, 100);
}

TEST(KundelisteRebuild, FolderYears) {
    EXPECT_EQ(RebuildFolderYear("2015", 2016), 2015);
    // The text is too large for a 32-bit integer. The result is then the second argument, not an
    // overflowed value, whereas FolderYear answers 0 for names it does not accept.
    EXPECT_EQ(RebuildFolderYear("99999999999999", 2016), 2016);
    EXPECT_EQ(FolderYear("2016"), 2016);
    EXPECT_EQ(FolderYear("1979"), 0);
    EXPECT_EQ(FolderYear("2101"), 0);
    EXPECT_EQ(FolderYear("20a6"), 0);
}

} // namespace
} // namespace kursvang
