// Reading: wrong and unknown records, files without tails, modes, and the
// closing rules of a stream.
#include "kursvang/foundation/strm_dsk_obj.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

namespace {
// Writes small files, often with WriteObjects, and checks what a stream does when the next record,
// the file or the stream's mode isn't what the caller expects. The tests follow a stream from
// opening through the header text and the records to its end by closing, destruction or abort.
// Several of them check that a refused call leaves the position, or the old file, untouched. The
// last two hold the text shortcuts against TObjString, which they must match in both bytes and
// errors.
std::string WriteObjects(const TempDir& dir, const char* name, const std::vector<const TObjStrmBase*>& objs) {
    const std::string file = dir.File(name);
    TStrmDskObj s;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("hdr");
    for (const auto* o : objs) {
        s.WriteObj(o);
    }
    s.CloseStrm();
    return file;
}
} // namespace

TEST(StreamReading, WrongIdRestoresThePosition) {
    TempDir dir;
    TObjShortString shortText("kort");
    const std::string file = WriteObjects(dir, "ids.dat", {&shortText});
    TStrmDskObj s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    try {
        // A short string record with identifier 107 lies here while 112 is asked for. The message
        // gives the wanted identifier, and Code gives the one found.
        s.ReadNextID(112);
        FAIL();
    } catch (const ESDIdWrong& e) {
        EXPECT_STREQ(e.what(), "TStrmDskObj.ReadNextID: ID wrong:RegId=112");
        EXPECT_EQ(e.Code, 107);
    }
    // Back in front of the identifier, so ReadNext can still load the record as what it really is.
    EXPECT_EQ(s.GetStrmPos(), 268);
    auto obj = s.ReadNext();
    EXPECT_EQ(static_cast<TObjShortString&>(*obj).GetValue(), "kort");
}

TEST(StreamReading, UnknownIdIsReported) {
    TempDir dir;
    const std::string file = dir.File("unknown.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        // Only an identifier is written, one that ReadNext knows no class for, so it must fail
        // before reading any content.
        s.WriteU16(103);
        s.CloseStrm();
    }
    TStrmDskObj s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    try {
        s.ReadNext();
        FAIL();
    } catch (const ESDIdNotFound& e) {
        EXPECT_STREQ(e.what(), "TStrmDskObj.ReadNext: ID not found:103");
        EXPECT_EQ(e.Code, 103);
    }
}

TEST(StreamReading, FilesWithoutTrailerOpenWithoutBookmarks) {
    TempDir dir;
    TObjInteger one(1), two(2);
    const std::string file = WriteObjects(dir, "full.dat", {&one, &two});
    Bytes b = ReadAll(file);
    b.resize(268 + 12); // the two records, no tail: a write that never closed
    WriteAll(file, b);
    TStrmDskObj s;
    s.OpenReadStrm(file);
    EXPECT_EQ(s.BookMarks().Count(), 0);
    EXPECT_FALSE(s.HasTail());
    EXPECT_EQ(s.ReadHeaderStr(), "hdr");
    EXPECT_EQ(static_cast<TObjInteger&>(*s.ReadNext()).Value, 1);
    EXPECT_EQ(static_cast<TObjInteger&>(*s.ReadNext()).Value, 2);
    // The end of the data is an error and not a null result, so a reader can't mistake it for a
    // stored object.
    EXPECT_THROW(s.ReadNext(), ESDReadError);
    s.CloseStrm();

    WriteAll(file, Bytes{1, 2, 3}); // shorter than a trailer
    // The same stream is used again after CloseStrm. Opening accepts even three bytes, and the
    // refusal comes only when the header is read.
    s.OpenReadStrm(file);
    EXPECT_EQ(s.BookMarks().Count(), 0);
    EXPECT_THROW(s.ReadHeaderStr(), ESDInvalidHeader);
}

TEST(StreamReading, HeaderChecks) {
    TempDir dir;
    const std::string file = WriteObjects(dir, "h.dat", {});
    Bytes b = ReadAll(file);
    b[10] = 101; // version
    WriteAll(file, b);
    TStrmDskObj s;
    s.OpenReadStrm(file); // opening does not check the header
    try {
        s.ReadHeaderStr();
        FAIL();
    } catch (const ESDInvalidHeader& e) {
        EXPECT_STREQ(e.what(), "TStrmDskObj.ReadHeaderStr: Invalid stream header");
    }
    // The failed header check left the stream open, so it has to be closed before it can be opened
    // for writing.
    s.CloseStrm();
    s.OpenWriteStrm(dir.File("w.dat"));
    EXPECT_THROW(s.ReadHeaderStr(), ESDNotReadMode);
    // An open stream refuses a second open, whichever mode it is in.
    EXPECT_THROW(s.OpenReadStrm(file), ESDIsOpen);
    s.CloseStrm();
    EXPECT_THROW(s.GetStrmPos(), ESDNotOpen);
    EXPECT_THROW(s.WriteHeaderStr(""), ESDNotWriteMode);
}

TEST(StreamReading, WriteInReadModeNeedsShareMode11) {
    TempDir dir;
    TObjInteger one(1);
    const std::string file = WriteObjects(dir, "rw.dat", {&one});
    TStrmDskObj s;
    s.OpenReadStrm(file);
    try {
        s.WriteU8(0);
        FAIL();
    } catch (const ESDNotWriteMode& e) {
        EXPECT_STREQ(e.what(), "TStrmDskObj.Write: Not in writemode");
    }
    s.CloseStrm();
    // Set while the stream is closed, so that it applies to the opening that follows.
    s.ShareMode = 11;
    s.OpenReadStrm(file);
    // 268 is the record's identifier, and the value starts two bytes later. Writing four bytes
    // there replaces the value in place.
    s.SetStrmPos(270);
    s.WriteI32(77);
    s.SetStrmPos(268);
    // Read through the same open stream, so the written bytes must be visible after a seek without
    // closing first.
    EXPECT_EQ(static_cast<TObjInteger&>(*s.ReadNext()).Value, 77);
}

TEST(StreamReading, DestroyInWriteModeCompletesTheFile) {
    TempDir dir;
    const std::string file = dir.File("destroy.dat");
    {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("");
        s.AddBookMark(0, "A");
        // The stream goes out of scope without CloseStrm. Finding A afterwards shows that the
        // destructor wrote the tail, since the bookmarks are stored there.
        TObjInteger(3).Save(s);
    }
    TStrmDskObj r;
    r.OpenReadStrm(file);
    EXPECT_EQ(static_cast<TObjInteger&>(*r.ReadBookMark("A")).Value, 3);
}

TEST(StreamReading, AWriteAbandonedByAnExceptionLeavesTheOldFile) {
    TempDir dir;
    TObjInteger one(1);
    const std::string file = WriteObjects(dir, "keep.dat", {&one});
    const Bytes before = ReadAll(file);
    try {
        TStrmDskObj s;
        s.OpenWriteStrm(file);
        s.WriteHeaderStr("half");
        // Unwinding destroys the stream in write mode, just as leaving a scope does, but here the
        // destructor must discard the new file instead of completing it.
        throw std::runtime_error("the caller's save failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(dir.Entries().size(), 1u);
    TStrmDskObj s;
    s.OpenWriteStrm(file);
    // The explicit way to give up a write, with the same result as the exception above.
    s.AbortStrm();
    EXPECT_EQ(ReadAll(file), before);
    // A new file abandoned half-way leaves nothing behind.
    s.OpenWriteStrm(dir.File("new.dat"));
    s.WriteHeaderStr("");
    s.AbortStrm();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.dat"});
}

TEST(StreamReading, OpenErrors) {
    TempDir dir;
    TStrmDskObj s;
    EXPECT_THROW(s.OpenReadStrmEx(dir.File("none")), ESDFileNotFound);
    EXPECT_THROW(s.OpenWriteStrm(dir.File("nofolder/x.dat")), ESDOtherError);
    // A failed open must leave the stream closed, so that it can be used again.
    EXPECT_EQ(s.GetMode(), TStrmDskObj::Closed);
}

TEST(StreamReading, LoadTraceShowsNesting) {
    TempDir dir;
    TObjList list;
    list.Add(std::make_unique<TObjInteger>(1));
    const std::string file = WriteObjects(dir, "trace.dat", {&list});
    // Declared before the stream, which is handed its address, so that it outlives it.
    std::ostringstream trace;
    TStrmDskObj s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    s.SetLoadTxt(true, &trace);
    s.ReadNext();
    // The list, identifier 105, starts at 268 on level 0. Its identifier and count take two bytes
    // each, so the integer, identifier 102, starts at 272, one level down.
    EXPECT_EQ(trace.str(), "FILPOS   LEVEL REGID\n------   ----- -----\n"
                           "268      0     105\n"
                           "272      1      102\n");
}

// The text fields stored as TObjString records are read and written without
// building the record object: the bytes and the answers must be the
// object's, whatever the buffer size and wherever a buffer ends.
TEST(StreamReading, TextFieldShortcutsMatchTheRecordObject) {
    TempDir dir;
    // The 300 characters are more than a one-byte length could hold and more than the smaller
    // buffers can take at once.
    const std::vector<std::string> texts = {"", "DKK", "æøå og €", std::string(300, 'x'), "0"};
    // A buffer of 7 bytes ends at changing places inside the records, also within identifiers and
    // lengths, while 4096 holds all of them at once.
    for (const std::uint16_t bufferSize : {std::uint16_t{0}, std::uint16_t{7}, std::uint16_t{4096}}) {
        SCOPED_TRACE(bufferSize);
        const std::string viaObject = dir.File("object.dat");
        const std::string viaShortcut = dir.File("shortcut.dat");
        for (const bool shortcut : {false, true}) {
            TStrmDskObj s;
            s.BufferSize = bufferSize;
            // Both files are written by the same steps apart from the one call compared, so any
            // difference in their bytes comes from it.
            s.OpenWriteStrm(shortcut ? viaShortcut : viaObject);
            s.WriteHeaderStr("hdr");
            for (const std::string& t : texts) {
                s.WriteU8(1); // shifts the records off any alignment
                if (shortcut) {
                    s.WriteObjStringValue(t);
                } else {
                    TObjString(t).Save(s);
                }
            }
            s.CloseStrm();
        }
        // If the bytes differ, reading the shortcut's file proves nothing about the object's
        // format, so the test stops.
        ASSERT_EQ(ReadAll(viaShortcut), ReadAll(viaObject));

        TStrmDskObj s;
        s.BufferSize = bufferSize;
        s.OpenReadStrm(viaShortcut);
        s.ReadHeaderStr();
        for (const std::string& t : texts) {
            EXPECT_EQ(s.ReadU8(), 1);
            EXPECT_EQ(s.ReadObjStringValue(), t);
        }
        // At the end of the records the tail follows: not a text record.
        const std::int32_t pos = s.GetStrmPos();
        EXPECT_THROW(s.ReadObjStringValue(), ESDIdWrong);
        // The refused identifier is put back, as with ReadNextID, so the caller can go on with
        // another kind of read.
        EXPECT_EQ(s.GetStrmPos(), pos);
    }
}

TEST(StreamReading, TextFieldShortcutRefusesWhatTheRecordObjectRefuses) {
    TempDir dir;
    TObjShortString shortText("kort");
    const std::string file = WriteObjects(dir, "ids.dat", {&shortText});
    TStrmDskObj s;
    s.OpenReadStrm(file);
    s.ReadHeaderStr();
    try {
        // The error has to be the same as when the record is read as an object, down to the method
        // name in the message.
        s.ReadObjStringValue();
        FAIL();
    } catch (const ESDIdWrong& e) {
        EXPECT_STREQ(e.what(), "TStrmDskObj.ReadNextID: ID wrong:RegId=112");
        EXPECT_EQ(e.Code, 107);
    }
    EXPECT_EQ(s.GetStrmPos(), 268);

    // A length beyond the end of the file.
    const std::string cut = dir.File("cut.dat");
    {
        TStrmDskObj w;
        w.OpenWriteStrm(cut);
        w.WriteHeaderStr("hdr");
        w.WriteU16(112);
        // The length claims 1000 bytes, but only three follow before the tail. The read must raise
        // instead of returning a shortened text or one filled with tail bytes.
        w.WriteI32(1000);
        w.WriteBytes("abc");
        w.CloseStrm();
    }
    TStrmDskObj r;
    r.OpenReadStrm(cut);
    r.ReadHeaderStr();
    EXPECT_THROW(r.ReadObjStringValue(), ESDReadError);
}
