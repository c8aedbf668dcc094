// Byte layouts of the stream file and of its records.
#include "kursvang/foundation/obj_lists.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

// Pins down the exact bytes of the stream file: header, records, tail and trailer. The tests write
// with the stream class, read the file back raw and compare slices with literal bytes, so an error
// shared by writer and reader can't hide. Most of them then read the same file through the class
// to check the other direction. The record layouts come from a table of cases that share one test
// body.
TEST(StreamFormat, EmptyFileIs292Bytes) {
    TempDir dir;
    const std::string file = dir.File("empty.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        s.CloseStrm();
    }
    const Bytes b = ReadAll(file);
    // The header takes 268 bytes, the tail without bookmarks 9 and the trailer 15.
    ASSERT_EQ(b.size(), 292u);
    const Bytes magic = {9, 'D', 'S', 'T', 'R', 'M', 'H', 'E', 'A', 'D', 100, 0, 0};
    // A length byte and nine letters, the version 100 in two bytes, and the length byte of the
    // user text, which is 0 here.
    EXPECT_EQ(Slice(b, 0, 13), magic);
    EXPECT_EQ(Slice(b, 13, 255), Bytes(255, 0));
    EXPECT_EQ(Slice(b, 268, 9), (Bytes{0x78, 0, 0x73, 0, 0x69, 0, 0, 0, 0}));
    // The last four bytes are the tail's position, little-endian: 0C 01 00 00 is 268, right behind
    // the header.
    const Bytes trailer = {9, 'D', 'S', 'T', 'R', 'M', 'T', 'A', 'I', 'L', 0, 0x0C, 0x01, 0, 0};
    EXPECT_EQ(Slice(b, 277, 15), trailer);

    TStrmDskObj r;
    r.OpenReadStrm(file);
    EXPECT_EQ(r.ReadHeaderStr(), "");
    EXPECT_EQ(r.BookMarks().Count(), 0);
    EXPECT_EQ(dir.Entries().size(), 1u); // no work file left behind
}

TEST(StreamFormat, UserTextIsCutTo255AndStoredInWindows1252) {
    TempDir dir;
    const std::string file = dir.File("text.dat");
    // This is 300 characters but 301 bytes in UTF-8. The cut is made after conversion, so 255
    // characters remain: the æ and 254 of the x.
    const std::string longText = "æ" + std::string(299, 'x');
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr(longText);
        s.CloseStrm();
    }
    const Bytes b = ReadAll(file);
    EXPECT_EQ(b[12], 255);
    EXPECT_EQ(b[13], 0xE6); // æ in Windows-1252
    TStrmDskObj r;
    EXPECT_EQ(r.ReadFileHeaderStr(file), "æ" + std::string(254, 'x'));
}

TEST(StreamFormat, WriteFileHeaderStrReplacesTheTextInPlace) {
    TempDir dir;
    const std::string file = dir.File("hdr.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("ABCDEF");
        s.CloseStrm();
    }
    TStrmDskObj s;
    s.WriteFileHeaderStr(file, "XY");
    const Bytes b = ReadAll(file);
    // Only the length byte and the two new characters are written. The old CDEF stays in the
    // field, and the length of 2 keeps readers from seeing it.
    EXPECT_EQ(Slice(b, 12, 7), (Bytes{2, 'X', 'Y', 'C', 'D', 'E', 'F'}));
    EXPECT_EQ(b.size(), 292u);
    // The call works on a closed stream and must leave the caller's settings as they were.
    EXPECT_EQ(s.ShareMode, 0);
    EXPECT_EQ(s.BufferSize, 0);
    EXPECT_EQ(s.ReadFileHeaderStr(file), "XY");
}

// The object is made by a function and not stored, because gtest copies the parameters and a
// unique_ptr can't be copied.
struct RecordCase {
    const char* name;
    std::function<std::unique_ptr<TObjStrmBase>()> make;
    Bytes bytes;
};

class RecordLayouts : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordLayouts, SavesTheseBytesAndReadsBackEqual) {
    TempDir dir;
    const auto obj = GetParam().make();
    // The literal bytes check the writer alone; the round trip below checks that the reader agrees
    // with it.
    EXPECT_EQ(RecordBytes(*obj, dir), GetParam().bytes);
    const auto back = RoundTrip(*obj, dir);
    ASSERT_TRUE(back);
    EXPECT_TRUE(obj->IsEqual(back.get())) << back->GetDescription();
}

namespace {
std::unique_ptr<TObjStrmBase> IntNilList() {
    auto l = std::make_unique<TObjList>();
    l->Add(std::make_unique<TObjInteger>(5));
    l->Add(std::make_unique<TObjNil>());
    return l;
}
std::unique_ptr<TObjStrmBase> WordList12() {
    auto l = std::make_unique<TObjWordList>();
    l->Add(1);
    l->Add(2);
    return l;
}
} // namespace

// In ListIntNil the count 2 is followed by whole records, each with its own identifier: 66 00 with
// the value 5, then 65 00. WordList stores its words bare, two bytes each. The length in
// StringDanish is 3, since Ø is one byte once converted.
INSTANTIATE_TEST_SUITE_P(
    StreamFormat, RecordLayouts,
    testing::Values(
        RecordCase{"Nil", [] { return std::make_unique<TObjNil>(); }, {0x65, 0}},
        RecordCase{"Base", [] { return std::make_unique<TObjStrmBase>(); }, {0x64, 0}},
        RecordCase{
            "IntMinus1", [] { return std::make_unique<TObjInteger>(-1); }, {0x66, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        RecordCase{"ListIntNil", IntNilList, {0x69, 0, 2, 0, 0x66, 0, 5, 0, 0, 0, 0x65, 0}},
        RecordCase{"StringEmpty", [] { return std::make_unique<TObjString>(""); }, {0x70, 0, 0, 0, 0, 0}},
        RecordCase{
            "StringAB", [] { return std::make_unique<TObjString>("AB"); }, {0x70, 0, 2, 0, 0, 0, 'A', 'B'}},
        RecordCase{"StringDanish",
                   [] { return std::make_unique<TObjString>("Øre"); },
                   {0x70, 0, 3, 0, 0, 0, 0xD8, 'r', 'e'}},
        RecordCase{"ShortEmpty", [] { return std::make_unique<TObjShortString>(""); }, {0x6B, 0, 0}},
        RecordCase{"WordList", WordList12, {0x6A, 0, 2, 0, 1, 0, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StreamFormat, BookmarkRecordsInTheTail) {
    TempDir dir;
    const std::string file = dir.File("bm.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        s.AddBookMark(0, "AB");
        TObjInteger(7).Save(s);
        s.CloseStrm();
    }
    const Bytes b = ReadAll(file);
    // 268: the integer record; 274: the tail with one bookmark at 268.
    EXPECT_EQ(Slice(b, 268, 6), (Bytes{0x66, 0, 7, 0, 0, 0}));
    const Bytes tail = {0x78, 0,   0x73, 0,    0x69, 0, 1, 0, // tail, bookmarks, list of 1
                        0x6E, 0,   0x0C, 0x01, 0,    0, 0, 0,
                        2,    'A', 'B', // bookmark 110: pos 268, value 0, "AB"
                        0};             // reserved byte
    EXPECT_EQ(Slice(b, 274, tail.size()), tail);
    // The integer record fills 268 to 273, so the tail starts at 274. With its 20 bytes and the
    // trailer's 15, the file ends at 309.
    EXPECT_EQ(I32At(b, b.size() - 4), 274);
    EXPECT_EQ(b.size(), 274 + tail.size() + 15);
}

TEST(StreamFormat, TypedFieldsAreLittleEndianAndPacked) {
    TempDir dir;
    const std::string file = dir.File("fields.dat");
    {
        TStrmDskObj s;
        s.BufferSize = 16; // small, so fields straddle the buffer's end
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        s.WriteU8(0xAB);
        s.WriteI16(-2);
        s.WriteU32(0x01020304);
        s.WriteI64(-3);
        s.WriteDouble(1.5);
        s.WriteBool(true);
        s.WriteShortStr("Årsopgørelse", 5); // cut to 5 characters after conversion
        s.WriteShortStrField("AB", 4);      // length byte, 2 characters, 2 zero bytes
        s.WriteU8(7);                       // a stored flag byte other than 1
        s.CloseStrm();
    }
    const Bytes b = ReadAll(file);
    // The fields lie end to end without padding: 1 + 2 + 4 + 8 + 8 + 1 + 6 + 5 + 1 = 36 bytes. The
    // double 1.5 is 3FF8000000000000 in hexadecimal, stored lowest byte first.
    const Bytes expected = {0xAB, 0xFE, 0xFF, 4,   3,   2,   1, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0,   0,   0,   0, 0,    0,    0xF8, 0x3F, 1,
                            5,    0xC5, 'r',  's', 'o', 'p', 2, 'A',  'B',  0,    0,    7};
    EXPECT_EQ(Slice(b, 268, expected.size()), expected);

    TStrmDskObj s;
    s.BufferSize = 16;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    // These fields carry no identifiers, so they must be read in exactly the order and with the
    // types they were written.
    EXPECT_EQ(s.ReadU8(), 0xAB);
    EXPECT_EQ(s.ReadI16(), -2);
    EXPECT_EQ(s.ReadU32(), 0x01020304u);
    EXPECT_EQ(s.ReadI64(), -3);
    EXPECT_EQ(s.ReadDouble(), 1.5);
    EXPECT_TRUE(s.ReadBool());
    EXPECT_EQ(s.ReadShortStr(), "Årsop");
    EXPECT_EQ(s.ReadShortStrField(4), "AB");
    EXPECT_TRUE(s.ReadBool()); // any byte other than 0 is true
    // Remaining counts to the end of the file and not to the tail: the 9 tail bytes and 15 trailer
    // bytes are still ahead.
    EXPECT_EQ(s.Remaining(),
              static_cast<std::int64_t>(b.size()) - 268 - static_cast<std::int64_t>(expected.size()));
}
