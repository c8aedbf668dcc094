// Damaged files: every prefix of a sample file, and corrupted lengths, counts
// and positions. Nothing crashes, nothing loads half-filled, nothing allocates
// what the file merely claims.
#include "kursvang/foundation/obj_lists.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Writes known objects to a stream file, damages the bytes or builds impossible records by hand,
// and checks how reading fails. Most cases start from SampleObjects and WriteSample, and
// ReadEverything compares what still loads with the originals. RawRecordFile instead puts one
// hand-made record into an otherwise complete file. Damage must surface as one of the library's
// own exceptions or as a file without bookmarks. The last test turns to writing and saves a list
// that is too long for its count.
std::vector<std::unique_ptr<TObjStrmBase>> SampleObjects() {
    std::vector<std::unique_ptr<TObjStrmBase>> objs;
    auto list = std::make_unique<TObjList>();
    list->Add(std::make_unique<TObjInteger>(5));
    list->Add(std::make_unique<TObjString>("Aktieavance æøå"));
    objs.push_back(std::move(list));
    auto strings = std::make_unique<TObjStringList>();
    strings->Add("en");
    strings->Add("to");
    objs.push_back(std::move(strings));
    auto doubles = std::make_unique<TObjDoubleList>(3);
    doubles->SetItem(1, 1.5);
    objs.push_back(std::move(doubles));
    objs.push_back(std::make_unique<TObjBuffer>(2, 3));
    return objs;
}

// Each section is a bookmark, a header record and then the object. ReadEverything depends on that
// order and on bookmark number i belonging to objs[i].
std::string WriteSample(const TempDir& dir, const std::vector<std::unique_ptr<TObjStrmBase>>& objs) {
    const std::string file = dir.File("sample.dat");
    TStrmDskObj s;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("Prøve");
    for (std::size_t i = 0; i < objs.size(); ++i) {
        s.AddBookMark(0, "S" + std::to_string(i));
        TStrmBookMarkHeader header;
        header.SetDescStr("afsnit");
        header.Save(s);
        objs[i]->Save(s);
    }
    s.CloseStrm();
    return file;
}

// Reads everything a reader could; every object that comes back must equal
// the one that was written.
void ReadEverything(const std::string& file, const std::vector<std::unique_ptr<TObjStrmBase>>& objs) {
    TStrmDskObj s;
    // A small buffer makes the reads cross its end often, so that path is covered at many cut
    // positions too.
    s.BufferSize = 64;
    s.OpenReadStrm(file);
    // A prefix that ends inside the header raises here. That is accepted, and the walk below is
    // still tried.
    try {
        s.ReadHeaderStr();
    } catch (const EStrmDskError&) {
    }
    // A shortened file has no bookmarks, so this loop does its work only for the complete one.
    for (std::int32_t i = 0; i < s.BookMarks().Count(); ++i) {
        const std::string name = s.BookMarks().GetBookMark(i)->GetName();
        ASSERT_TRUE(s.ReadBookMarkHeader(name)) << name;
        auto obj = s.ReadNext();
        EXPECT_TRUE(objs[static_cast<std::size_t>(i)]->IsEqual(obj.get())) << name;
    }
    // Walk the records from the start as a reader without bookmarks would.
    s.SetStrmPos(268);
    std::size_t index = 0;
    // The loop has no end condition of its own. It stops on the exception raised at the cut or, in
    // the complete file, when ReadNextID meets the tail where it wants a header record.
    try {
        while (true) {
            auto header = s.ReadNextID(131);
            auto obj = s.ReadNext();
            // Must come before objs[index]: a reader that returned more objects than were written
            // would otherwise index past the end.
            ASSERT_LT(index, objs.size());
            EXPECT_TRUE(objs[index]->IsEqual(obj.get()));
            ++index;
        }
    } catch (const EStrmDskError&) {
    }
}

} // namespace

TEST(StreamDamaged, EveryPrefixOfASampleFile) {
    TempDir dir;
    const auto objs = SampleObjects();
    const std::string file = WriteSample(dir, objs);
    const Bytes full = ReadAll(file);
    const std::string cut = dir.File("cut.dat");
    // Both ends are included: 0 gives an empty file and full.size() the undamaged one, for which
    // every section must load.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        WriteAll(cut, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        SCOPED_TRACE("prefix " + std::to_string(n));
        ReadEverything(cut, objs);
        // The trailer is the last thing in the file, so losing a single byte is enough to lose the
        // bookmarks.
        if (n < full.size()) {
            TStrmDskObj s;
            s.OpenReadStrm(cut);
            EXPECT_EQ(s.BookMarks().Count(), 0); // no trailer, no bookmarks
        }
    }
    TStrmDskObj s;
    s.OpenReadStrm(file);
    EXPECT_EQ(s.BookMarks().Count(), 4);
}

TEST(StreamDamaged, EverySingleByteCorruption) {
    TempDir dir;
    const auto objs = SampleObjects();
    const std::string file = WriteSample(dir, objs);
    const Bytes full = ReadAll(file);
    const std::string bad = dir.File("bad.dat");
    // Starts behind the fixed header, so the damage hits records, tail and trailer, one byte at a
    // time.
    for (std::size_t at = 268; at < full.size(); ++at) {
        for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
            Bytes b = full;
            b[at] = value;
            WriteAll(bad, b);
            TStrmDskObj s;
            // Stands outside the try block on purpose: a damaged tail or trailer must not make the
            // opening itself raise.
            s.OpenReadStrm(bad);
            try {
                s.ReadHeaderStr();
                for (std::int32_t i = 0; i < s.BookMarks().Count(); ++i) {
                    // Results are ignored, since a changed byte may still give a valid record.
                    // What counts is that no other kind of exception escapes.
                    s.ReadBookMarkHeader(s.BookMarks().GetBookMark(i)->GetName());
                    s.ReadNext();
                }
            } catch (const EStrmDskError&) {
            } catch (const EObjError&) {
            }
        }
    }
}

TEST(StreamDamaged, AShortRecordRaisesInsteadOfLoadingHalfFilled) {
    TempDir dir;
    const std::string file = dir.File("short.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        // There is no CloseStrm here; the destructor at the end of the block completes the file.
        TObjInteger(0x01020304).Save(s);
    }
    Bytes b = ReadAll(file);
    b.resize(268 + 4); // identifier and two of the four value bytes
    WriteAll(file, b);
    TStrmDskObj s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    try {
        // Only the bytes 04 03 of the value are left. The read must raise instead of returning an
        // integer built from half its bytes.
        s.ReadNext();
        FAIL();
    } catch (const ESDReadError& e) {
        EXPECT_EQ(e.Code, 100);
        EXPECT_STREQ(e.what(), "TStrmDskObj.Read: IO-error:100");
    }
}

namespace {
// Writes a header and then the raw bytes of a hand-made record.
std::string RawRecordFile(const TempDir& dir, const Bytes& record) {
    const std::string file = dir.File("raw.dat");
    TStrmDskObj s;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("");
    s.WriteBytes(std::string(record.begin(), record.end()));
    s.CloseStrm();
    return file;
}
} // namespace

// The record starts with its identifier. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct ClaimCase {
    const char* name;
    Bytes record;
};

class ImpossibleClaims : public testing::TestWithParam<ClaimCase> {};

TEST_P(ImpossibleClaims, AreReadErrorsNotAllocations) {
    TempDir dir;
    TStrmDskObj s;
    // The file has a tail and a trailer after the record, so some bytes do follow it, but far
    // fewer than the record claims.
    s.OpenReadStrm(RawRecordFile(dir, GetParam().record));
    s.ReadHeaderStr();
    EXPECT_THROW(s.ReadNext(), ESDReadError);
}

// Counts are little-endian. HugeString claims 2147483647 characters and brings one, HugeWordList
// claims 65535 words, or 131070 bytes, and brings one word, and HugeShortString claims 255
// characters and brings two.
INSTANTIATE_TEST_SUITE_P(StreamDamaged, ImpossibleClaims,
                         testing::Values(ClaimCase{"HugeString", {0x70, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
                                         ClaimCase{"HugeLongList",
                                                   {0x6C, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}},
                                         ClaimCase{"HugeDoubleList", {0x74, 0, 0x00, 0x00, 0x00, 0x10}},
                                         ClaimCase{"HugeWordList", {0x6A, 0, 0xFF, 0xFF, 1, 0}},
                                         ClaimCase{"HugeObjList", {0x69, 0, 0xFF, 0x7F, 0x65, 0}},
                                         ClaimCase{"HugeShortString", {0x6B, 0, 0xFF, 'a', 'b'}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamDamaged, DeepNestingStops) {
    Bytes record;
    for (int i = 0; i < 1000; ++i) { // a list holding a list holding a list ...
        record.insert(record.end(), {0x69, 0, 1, 0});
    }
    // The innermost item is a proper nil record, so all 1000 lists are complete and only the depth
    // can be the reason for refusing them.
    record.insert(record.end(), {0x65, 0});
    TempDir dir;
    TStrmDskObj s;
    s.OpenReadStrm(RawRecordFile(dir, record));
    s.ReadHeaderStr();
    EXPECT_THROW(s.ReadNext(), ESDReadError);
}

TEST(StreamDamaged, BookmarksOutsideTheFileAreNotUsed) {
    TempDir dir;
    const auto objs = SampleObjects();
    const std::string file = WriteSample(dir, objs);
    Bytes b = ReadAll(file);
    const std::int32_t tailPos = I32At(b, b.size() - 4);
    // The first bookmark record's position field lies 10 bytes into the tail.
    Bytes bad = b;
    // The field is little-endian and held 268, or 0C 01 00 00. Changing its first and last byte
    // gives FF 01 00 7F, which is 2130706943 and far outside the file.
    bad[static_cast<std::size_t>(tailPos) + 10] = 0xFF;
    bad[static_cast<std::size_t>(tailPos) + 13] = 0x7F;
    WriteAll(file, bad);
    {
        TStrmDskObj s;
        s.OpenReadStrm(file);
        EXPECT_EQ(s.BookMarks().Count(), 0); // a damaged tail reads as no bookmarks
    }
    TStrmDskObj s;
    // With no bookmarks read, the name isn't found, so the answer is false and not an exception.
    EXPECT_FALSE(s.DeleteBookMark(file, "S0"));
    EXPECT_EQ(ReadAll(file), bad); // nothing was cut

    // A trailer pointing outside the file: an update refuses to touch it.
    bad = b;
    // This is the third byte of the trailer's little-endian tail position, so the position grows
    // by 127 * 65536 = 8323072.
    bad[bad.size() - 2] = 0x7F;
    WriteAll(file, bad);
    EXPECT_THROW(s.UpdateBookMark(file, "S0", TObjNil()), ESDDamagedFile);
    EXPECT_EQ(ReadAll(file), bad);
    EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(StreamDamaged, AListTooLongForItsCountIsRefused) {
    TempDir dir;
    TObjList list;
    // One item more than the largest count that can be saved, 32767.
    for (int i = 0; i < 32768; ++i) {
        list.Add(std::make_unique<TObjNil>());
    }
    const std::string file = dir.File("long.dat");
    const Bytes before = Bytes{};
    TStrmDskObj s;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("");
    EXPECT_THROW(list.Save(s), EObjListTooLong);
    // The failed save leaves an unfinished file in the open stream, so it is discarded and not
    // closed as if complete.
    s.AbortStrm();
    list.Delete(0);
    EXPECT_EQ(RoundTrip(list, dir)->IsEqual(&list), true); // 32767 is fine
}
