// Bookmarks: sections deleted and replaced, always through a new file.
#include "kursvang/foundation/strm_dsk_obj.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// A file with bookmarks A at 268, B at 400 and C at 500, and its tail at 650.
// The sections hold raw filler bytes 'a', 'b' and 'c'.
std::string MakeABC(const TempDir& dir, const char* name = "abc.dat") {
    // The sizes are chosen so that every position can be worked out by hand. The stream stands at
    // 268 after the header string, and the sections of 132, 100 and 150 bytes put the next marks
    // at 400 and 500 and the tail at 650.
    const std::string file = dir.File(name);
    TStrmDskObj s;
    s.BufferSize = 4096;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("");
    // Only A gets a value other than 0, so a test can tell whether a bookmark's value survived a
    // rewrite.
    s.AddBookMark(0, "A").Value = 7;
    s.WriteBytes(std::string(132, 'a'));
    s.AddBookMark(0, "B");
    s.WriteBytes(std::string(100, 'b'));
    s.AddBookMark(0, "C");
    s.WriteBytes(std::string(150, 'c'));
    // Closing writes the tail with the bookmarks, so the path is returned only once the file is
    // complete.
    s.CloseStrm();
    return file;
}

// A plain copy of what a bookmark holds, so that a whole list can be compared with one EXPECT_EQ
// through the defaulted equality.
struct Mark {
    std::string name;
    std::int32_t pos;
    std::uint16_t value;
    bool operator==(const Mark&) const = default;
};

// Reads the bookmarks back through a stream of its own, so the answer comes from the file and not
// from the stream that changed it. The fields are copied out because the bookmarks belong to the
// local stream.
std::vector<Mark> MarksOf(const std::string& file, std::int32_t* tailPos = nullptr) {
    TStrmDskObj s;
    s.OpenReadStrm(file);
    std::vector<Mark> marks;
    for (std::int32_t i = 0; i < s.BookMarks().Count(); ++i) {
        const TStrmBookMark* bm = s.BookMarks().GetBookMark(i);
        marks.push_back({bm->GetName(), bm->Position, bm->Value});
    }
    // The last four bytes of a complete file hold the position where the tail starts. They are
    // read raw here, independently of the stream class.
    if (tailPos != nullptr) {
        const Bytes b = ReadAll(file);
        *tailPos = I32At(b, b.size() - 4);
    }
    return marks;
}

// Returns the raw bytes from position from up to, but not including, to. Both must lie inside the
// file, since nothing is checked here.
std::string Data(const std::string& file, std::int32_t from, std::int32_t to) {
    const Bytes b = ReadAll(file);
    return std::string(b.begin() + from, b.begin() + to);
}

} // namespace

TEST(StreamBookmarks, TheScenarioFile) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    std::int32_t tailPos = 0;
    EXPECT_EQ(MarksOf(file, &tailPos), (std::vector<Mark>{{"A", 268, 7}, {"B", 400, 0}, {"C", 500, 0}}));
    EXPECT_EQ(tailPos, 650);
}

TEST(StreamBookmarks, DeleteAMiddleSection) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    TStrmDskObj s;
    // B runs from 400 to the next bookmark at 500, so 100 bytes go: C moves from 500 to 400 and
    // the tail from 650 to 550.
    EXPECT_TRUE(s.DeleteBookMark(file, "B"));
    std::int32_t tailPos = 0;
    EXPECT_EQ(MarksOf(file, &tailPos), (std::vector<Mark>{{"A", 268, 7}, {"C", 400, 0}}));
    EXPECT_EQ(tailPos, 550);
    EXPECT_EQ(Data(file, 268, 550), std::string(132, 'a') + std::string(150, 'c'));
    // The folder holds the stream file alone, so the new file took the old one's name and no work
    // file stayed behind.
    EXPECT_EQ(dir.Entries().size(), 1u);
    EXPECT_EQ(s.ShareMode, 0); // restored
}

TEST(StreamBookmarks, DeleteTheLastSectionCutsUpToTheTail) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    TStrmDskObj s;
    // No bookmark follows C, so its section ends where the tail begins: 650 - 500 = 150 bytes go
    // and the tail lands on 500.
    EXPECT_TRUE(s.DeleteBookMark(file, "C"));
    std::int32_t tailPos = 0;
    EXPECT_EQ(MarksOf(file, &tailPos), (std::vector<Mark>{{"A", 268, 7}, {"B", 400, 0}}));
    EXPECT_EQ(tailPos, 500);
    EXPECT_EQ(Data(file, 268, 500), std::string(132, 'a') + std::string(100, 'b'));
}

TEST(StreamBookmarks, DeleteAnUnknownNameChangesNothing) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    const Bytes before = ReadAll(file);
    TStrmDskObj s;
    EXPECT_FALSE(s.DeleteBookMark(file, "a")); // names are case-sensitive
    // The whole file is compared, so even a rewrite that kept the bookmarks but altered another
    // byte would show.
    EXPECT_EQ(ReadAll(file), before);
}

TEST(StreamBookmarks, UpdateMovesTheSectionToTheEndAndKeepsItsValue) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    TStrmDskObj s;
    // The old A gives up 132 bytes, which moves B to 268 and C to 368. The new A follows C at 368
    // + 150 = 518, and its integer record of 2 identifier and 4 value bytes puts the tail at 524.
    EXPECT_TRUE(s.UpdateBookMark(file, "A", TObjInteger(9)));
    std::int32_t tailPos = 0;
    EXPECT_EQ(MarksOf(file, &tailPos), (std::vector<Mark>{{"B", 268, 0}, {"C", 368, 0}, {"A", 518, 7}}));
    EXPECT_EQ(tailPos, 524);
    EXPECT_EQ(Data(file, 268, 518), std::string(100, 'b') + std::string(150, 'c'));
    TStrmDskObj r;
    r.OpenReadStrm(file);
    auto obj = r.ReadBookMark("A");
    // A name that isn't found gives a null pointer, so this must stop the test before the object
    // is dereferenced.
    ASSERT_TRUE(obj);
    EXPECT_EQ(static_cast<TObjInteger&>(*obj).Value, 9);
}

TEST(StreamBookmarks, UpdateWithAHeaderAndAnUnknownName) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    // Declared before the stream, which is handed its address, so that the clock is destroyed
    // after it.
    FixedClock clock(42500.25);
    TStrmDskObj s;
    s.WriteClock = &clock;
    TStrmBookMarkHeader header;
    header.Version = 716;
    header.SetWrProgId("Kursvang");
    // With no section called Ny there is nothing to cut. The new one starts where the old tail
    // stood, at 650, and the call still returns true.
    EXPECT_TRUE(s.UpdateBookMarkExt(file, "Ny", &header, TObjString("x")));
    // The name is put into the caller's own header object, which the test never filled in.
    EXPECT_EQ(header.BookMarkStr.GetValue(), "Ny");
    std::int32_t tailPos = 0;
    const auto marks = MarksOf(file, &tailPos);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[3], (Mark{"Ny", 650, 0}));

    TStrmDskObj r;
    // Opens and closes the file by itself; the OpenReadStrm on the same stream further down would
    // otherwise raise ESDIsOpen.
    auto back = r.ReadFileBookMarkHeader(file, "Ny");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Version, 716);
    EXPECT_EQ(back->WrProgId.GetValue(), "Kursvang");
    EXPECT_EQ(back->GetWrDateTime(), 42500.25);        // stamped by the stream's clock
    EXPECT_FALSE(r.ReadFileBookMarkHeader(file, "A")); // a section without a header
    r.OpenReadStrm(file);
    ASSERT_TRUE(r.ReadBookMarkHeader("Ny"));
    auto obj = r.ReadNext(); // positioned after the header
    EXPECT_EQ(static_cast<TObjString&>(*obj).GetValue(), "x");
}

TEST(StreamBookmarks, TwoBookmarksAtOnePosition) {
    TempDir dir;
    const std::string file = dir.File("same.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        s.AddBookMark(0, "X");
        s.AddBookMark(0, "Y");
        s.WriteBytes(std::string(10, 'x'));
        s.AddBookMark(0, "Z");
        s.WriteBytes(std::string(5, 'z'));
        s.CloseStrm();
    }
    TStrmDskObj s;
    // X and Y both stand at 268 and Z at 278. Deleting X therefore cuts the ten x bytes that Y
    // also pointed at, and Z moves down to 268.
    EXPECT_TRUE(s.DeleteBookMark(file, "X"));
    // The section ran to the next strictly greater position: Y keeps its place.
    EXPECT_EQ(MarksOf(file), (std::vector<Mark>{{"Y", 268, 0}, {"Z", 268, 0}}));
    EXPECT_EQ(Data(file, 268, 273), "zzzzz");
}

TEST(StreamBookmarks, DuplicateNamesUseTheFirst) {
    TempDir dir;
    const std::string file = dir.File("dup.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        s.AddBookMark(0, "K");
        TObjInteger(1).Save(s);
        s.AddBookMark(0, "K");
        TObjInteger(2).Save(s);
        s.AddBookMark(0, "k");
        TObjInteger(3).Save(s);
        s.CloseStrm();
    }
    TStrmDskObj r;
    r.OpenReadStrm(file);
    EXPECT_EQ(r.BookMarks().Count(), 3);
    EXPECT_EQ(static_cast<TObjInteger&>(*r.ReadBookMark("K")).Value, 1);
    EXPECT_EQ(static_cast<TObjInteger&>(*r.ReadBookMark("k")).Value, 3);
    // Reading k left the stream behind that record. A look-up that fails must return null without
    // moving it.
    const std::int32_t pos = r.GetStrmPos();
    EXPECT_FALSE(r.ReadBookMark("Q"));
    EXPECT_EQ(r.GetStrmPos(), pos);
}

// Names are looked up through an index: every change of the list (append,
// removal, a list read, copied or swapped) and every bookmark renamed in place
// must leave it answering what a walk of the list answers.
TEST(StreamBookmarks, TheNameIndexFollowsEveryChange) {
    // The reference answer: a plain scan that gives the first match, or -1 when the name is
    // absent.
    auto walk = [](const TStrmBookMarks& marks, const std::string& name) {
        for (std::int32_t i = 0; i < marks.Count(); ++i)
            if (marks.GetBookMark(i)->GetName() == name)
                return i;
        // The type is spelled out because a lambda with a deduced return type needs the same type
        // in every return, and the loop returns an std::int32_t.
        return std::int32_t{-1};
    };
    // Some of these names are absent at each step, so a stale entry for a removed or renamed
    // bookmark shows up as well as a wrong position.
    const std::vector<std::string> names = {"A", "a", "B", "C", "D", "", "æ"};
    auto agrees = [&](const TStrmBookMarks& marks, const char* step) {
        for (const std::string& n : names)
            EXPECT_EQ(marks.IndexOfName(n), walk(marks, n)) << step << ": " << n;
    };
    TStrmBookMarks marks;
    for (const char* n : {"A", "B", "A", "a", "æ"})
        marks.AddNew(n);
    agrees(marks, "duplicates and case");
    EXPECT_EQ(marks.IndexOfName("A"), 0);
    marks.AddNew("C");
    agrees(marks, "appended after a look-up");
    std::int32_t len = 0;
    // Removing the first entry shifts the rest down by one: B, A, a, æ, C. The second A has now
    // become the first match, at 1.
    marks.DeleteAt(0, len, false);
    agrees(marks, "first removed");
    EXPECT_EQ(marks.IndexOfName("A"), 1);
    // The rename goes through the bookmark and not through the list, yet the list must notice: A
    // now matches at 0 and B nowhere.
    marks.GetBookMark(0)->SetName("A");
    agrees(marks, "renamed to a name found later in the list");
    EXPECT_EQ(marks.IndexOfName("A"), 0);
    EXPECT_EQ(marks.IndexOfName("B"), -1);
    marks.AddNew().SetName("D");
    agrees(marks, "named after it was added");
    TStrmBookMark other;
    other.SetName("B");
    // AssignTo copies from the object it is called on into its argument, so the entry called a
    // becomes B.
    other.AssignTo(*marks.GetBookMark(2));
    agrees(marks, "assigned over");
    TStrmBookMarks copy;
    copy.AddNew("Q");
    // Looking up a name first means the index of the copy has been used before its list is
    // replaced.
    EXPECT_EQ(copy.IndexOfName("Q"), 0);
    marks.AssignTo(copy);
    agrees(copy, "copied");
    // In the copy C is now found at 1 instead of 4, while the original must go on answering 4.
    copy.GetBookMark(1)->SetName("C");
    agrees(copy, "renamed in the copy");
    agrees(marks, "the original after its copy was renamed");
    TStrmBookMarks swapped;
    // The empty list and the full one change places, so copy must answer -1 for every name
    // afterwards.
    swapped.Swap(copy);
    swapped.GetBookMark(0)->SetName("D");
    agrees(swapped, "renamed after a swap");
    agrees(copy, "the emptied one");
}

TEST(StreamBookmarks, MissingFileAndClosedModeRules) {
    TempDir dir;
    TStrmDskObj s;
    try {
        s.UpdateBookMark(dir.File("none.dat"), "A", TObjNil());
        FAIL();
    } catch (const ESDFileNotFound& e) {
        // The text names OpenReadStrm although UpdateBookMark was called: the failure comes from
        // the opening step.
        EXPECT_EQ(std::string(e.what()),
                  "\n\rOpenReadStrm: File not found:\n\r" + dir.File("none.dat") + "\n\r");
    }
    const std::string file = MakeABC(dir);
    s.OpenReadStrm(file);
    // Both calls need a closed stream, even when the file named is the one already open.
    EXPECT_THROW(s.DeleteBookMark(file, "A"), ESDIsOpen);
    EXPECT_THROW(s.UpdateBookMark(file, "A", TObjNil()), ESDIsOpen);
    s.CloseStrm();
    EXPECT_THROW(s.AddBookMark(0, "A"), ESDNotWriteMode);
}

TEST(StreamBookmarks, UpdateOpenWithoutWritingTheTailKeepsTheBookmarks) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    const Bytes before = ReadAll(file);
    {
        TStrmDskObj s;
        s.OpenUpdate(file, 11);
        EXPECT_EQ(s.BookMarks().Count(), 3);
        // The caller closes without WriteTail: the tail is written again.
    }
    // Opening for update removes the tail from the file while the bookmarks stay in the stream.
    // The destructor puts it back byte for byte.
    EXPECT_EQ(ReadAll(file), before);
    {
        TStrmDskObj s;
        s.OpenUpdate(file, 11);
        EXPECT_TRUE(s.CutTail()); // already cut: no trailer any more
        // 650 is where the old tail began, so the new section follows C directly and no data is
        // overwritten.
        s.SetStrmPos(650);
        s.AddBookMark(0, "D");
        TObjInteger(4).Save(s);
        s.CloseStrm();
    }
    const auto marks = MarksOf(file);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[3], (Mark{"D", 650, 0}));
}

TEST(StreamBookmarks, ReadOpenCannotCutTheTailWithoutWriteAccess) {
    TempDir dir;
    const std::string file = MakeABC(dir);
    TStrmDskObj s;
    s.OpenReadStrm(file);
    EXPECT_TRUE(s.HasTail());
    // The refusal is a return value and not an exception, and the stream can still be closed
    // normally.
    EXPECT_FALSE(s.CutTail());
    s.CloseStrm();
    EXPECT_EQ(MarksOf(file).size(), 3u);
}
