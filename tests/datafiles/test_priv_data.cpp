/*
 * Exercises TPrivDataObj, which loads and saves files made of a header text and named sections,
 * one block to a section. Most tests build a file with WriteFile, which goes straight through the
 * stream class, then load or save through TPrivDataObj and compare bytes, section names or header
 * text. Failures are provoked through StepHook, through a block whose Save throws, through
 * validators that refuse and through a lock on the file. After failed saves the tests look for the
 * old bytes in the file and for leftover files in the directory. The concurrency tests fork real
 * processes that save into one file.
 */
#include "datafiles_test_support.h"
#include "kursvang/datafiles/priv_data.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/foundation/sub_str_in_str.h"
#include "kursvang/platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kursvang {
namespace {

using namespace testing_support;

// Registration happens while the globals are initialised, because the environment has to be known
// before the tests start to run. GoogleTest takes ownership of the object, so it must not be
// deleted here.
const auto* const kLoaders = ::testing::AddGlobalTestEnvironment(new PrvdLoaders);

// One clock for the whole run. Being a local static it outlives the tests, so its address can be
// handed to any writer.
FixedClock& TestClock() {
    static FixedClock clock(kFixedNow);
    return clock;
}

// The name sets the section the block is stored under. Sections are found by name, so one file can
// hold several comment blocks as long as their names differ.
std::unique_ptr<TPrvdLbnrKommentarObj> Comment(const std::string& text,
                                               const std::string& name = "LBNRKOMMENTAR") {
    auto block = std::make_unique<TPrvdLbnrKommentarObj>();
    block->Kommentar.SetValue(text);
    block->SetBookMarkStr(name);
    return block;
}

std::unique_ptr<TPrvdStamdataObj> Stamdata(const std::string& kundeNr) {
    auto block = std::make_unique<TPrvdStamdataObj>();
    // A non-zero last byte makes a record that was written or read too short differ from the full
    // one.
    block->Record[kStamdataSize - 1] = 0x5A;
    block->Record[stamdata::kKommuneKonverteret] = 1;
    block->SetKundeNr(kundeNr);
    return block;
}

// Writes a file the way any writer of the format does: a header text and plain sections.
void WriteFile(const std::string& path, const std::string& headerText,
               const std::vector<const TPrvdDataBlockObj*>& blocks) {
    TPrvdStrmObj w;
    w.OpenWriteStrm(path);
    w.WriteHeaderStr(headerText);
    // With an empty list the file has a header and no sections, which AnEmptiedFileIsNotDamaged
    // relies on. The bookmark is added before its block is written, and sections follow in the
    // order of the list.
    for (const TPrvdDataBlockObj* block : blocks) {
        w.AddBookMark(0, block->GetBookMarkStr());
        block->Save(w);
    }
    w.CloseStrm();
}

std::string HeaderText(const std::string& path) {
    TStrmDskObj s;
    return s.ReadFileHeaderStr(path);
}

// Returns the section names in the order the file lists them. They are gathered as strings before
// the stream is closed, since the bookmarks belong to the stream.
std::vector<std::string> BookMarkNames(const std::string& path) {
    TPrvdStrmObj s;
    s.OpenReadStrm(path);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < s.BookMarks().Count(); ++i) {
        names.push_back(s.BookMarks().GetBookMark(i)->GetName());
    }
    s.CloseStrm();
    return names;
}

// Puts the character 0x02 between the parts and none after the last. An empty last part therefore
// gives a closing separator: {"A", "B", ""} becomes "A", 0x02, "B", 0x02.
std::string Joined(std::vector<std::string> parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i ? "\x02" : "") + parts[i];
    }
    return text;
}

// ---- Reading ----------------------------------------------------------------------------------------

TEST(PrivDataRead, ForeignHeaderIsReadCompletely) {
    TempDir dir;
    const std::string file = dir.File("fremmed.dat");
    auto s = Stamdata("1");
    auto c = Comment("hej");
    WriteFile(file, "DEFAULT TSTRMHEADREC.USERSTR", {s.get(), c.get()});

    // A header that names neither this format nor any version refuses nothing. Block names are
    // compared with their case, so "stamdata" is not found, and an index past the end gives a null
    // pointer instead of an exception.
    TPrivDataObj prvd;
    ASSERT_TRUE(prvd.LoadAll(file));
    EXPECT_EQ(prvd.BlockCount(), 2);
    EXPECT_EQ(prvd.IndexOfBlock("LBNRKOMMENTAR"), 1);
    EXPECT_EQ(prvd.IndexOfBlock("stamdata"), -1);
    EXPECT_EQ(prvd.BlockAt(2), nullptr);
    for (const char* name : {"STAMDATA", "LBNRKOMMENTAR"}) {
        EXPECT_NE(TPrivDataObj().LoadBlock(file, name), nullptr) << name;
    }
}

TEST(PrivDataRead, HeaderVersionsDecidePerBlockType) {
    TempDir dir;
    auto s = Stamdata("1");
    auto c = Comment("x");
    // File version "abc": the whole file is refused, its master data is not.
    const std::string badFile = dir.File("bad.dat");
    WriteFile(badFile, Joined({"PRVD STREAM", "abc", "NORM", "100", "100", "102", ""}), {s.get(), c.get()});
    TPrivDataObj prvd;
    // This block is in the list before the load, so a refused file that still cleared the list
    // would show as a count of 0.
    prvd.AddBlock(Comment("kept"));
    EXPECT_FALSE(prvd.LoadAll(badFile));
    EXPECT_EQ(prvd.BlockCount(), 1); // the list is unchanged
    EXPECT_NE(TPrivDataObj().LoadBlock(badFile, "STAMDATA"), nullptr);

    // Master data of version 121 is refused; the comment of the same file is read.
    const std::string newer = dir.File("newer.dat");
    WriteFile(newer,
              Joined({"PRVD STREAM", "100", "NORM", "100", "100", "121", "100", "100", "220", "102", "100",
                      "100", ""}),
              {s.get(), c.get()});
    EXPECT_EQ(TPrivDataObj().LoadBlock(newer, "STAMDATA"), nullptr);
    EXPECT_NE(TPrivDataObj().LoadBlock(newer, "LBNRKOMMENTAR"), nullptr);
    // A missing section and a refused version both give a null pointer, so a caller cannot tell
    // them apart from the result alone.
    EXPECT_EQ(TPrivDataObj().LoadBlock(newer, "OVERFOERSEL"), nullptr); // no such section
}

TEST(PrivDataRead, MissingFileRaises) {
    TempDir dir;
    // A missing file raises, unlike a refused version, for which LoadAll answers false and
    // LoadBlock a null pointer.
    EXPECT_THROW(TPrivDataObj().LoadAll(dir.File("mangler.dat")), ESDFileNotFound);
    EXPECT_THROW(TPrivDataObj().LoadBlock(dir.File("mangler.dat"), "STAMDATA"), ESDFileNotFound);
}

// A record of class 777 that no factory knows.
class TUnknownBlock : public TPrvdDataBlockObj {
public:
    // The number is stored with the section when the block is written. On loading it is looked up
    // to create the block, and the exception carries it as Code.
    std::uint16_t RegId() const override { return 777; }
};

TEST(PrivDataRead, UnknownClassRaisesAndClosesTheFile) {
    TempDir dir;
    const std::string file = dir.File("ukendt.dat");
    TUnknownBlock unknown;
    unknown.SetBookMarkStr("UKENDT");
    WriteFile(file, BuildPrvdHeader(""), {&unknown});
    try {
        TPrivDataObj().LoadAll(file);
        FAIL() << "no exception";
    } catch (const ESDIdNotFound& e) {
        EXPECT_EQ(e.Code, 777);
    }
    // The stream was closed: the file can be written at once.
    auto c = Comment("efter");
    TPrivDataObj prvd;
    // No waiting time, so a file still held open by the failed load would make this save fail at
    // once instead of being retried.
    prvd.SaveRetrySeconds = 0;
    EXPECT_TRUE(prvd.SaveBlock(file, false, *c, true)) << prvd.ErrorText();
}

// The header is handed over even when the validator refuses it, so the two null results can be
// told apart. A null block with a header means that the section was refused, a null block without
// one that the section does not exist. The second call gets the header of the first and must reset
// it.
TEST(PrivDataRead, HeaderIsHandedBackEvenWhenRefused) {
    TempDir dir;
    const std::string file = dir.File("sk.dat");
    TASData2SkObj block;
    TASData2SkValidatorObj validator;
    ASSERT_TRUE(WriteASData2Sk(file, "Kursvang", "Kursvang 2016", block, validator, 860));

    class Refuse : public TPrvdBlockHeaderValidatorObj {
    public:
        bool Accept(const std::string&, const TStrmBookMarkHeader&) override { return false; }
    } refuse;
    std::unique_ptr<TStrmBookMarkHeader> header;
    EXPECT_EQ(TPrivDataObj().LoadBlockWithHeader(file, "ANLAEG2SK", header, refuse), nullptr);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Version, 105);
    EXPECT_EQ(TPrivDataObj().LoadBlockWithHeader(file, "ANLAEG2PR", header, refuse), nullptr);
    EXPECT_EQ(header, nullptr);
}

// ---- Damaged files --------------------------------------------------------------------------------

// A file whose header is valid but whose tail is cut off, as an interrupted in-place write left it.
std::string DamagedFile(const TempDir& dir) {
    const std::string file = dir.File("skadet.dat");
    auto s = Stamdata("1");
    auto c = Comment("x");
    WriteFile(file, BuildPrvdHeader(""), {s.get(), c.get()});
    std::string bytes = ReadBytes(file);
    TPrvdStrmObj r;
    r.OpenReadStrm(file);
    // The cut falls 30 bytes after the position of the second section. The file header and the
    // whole first section stay in place, so a reader that looked no further than the first section
    // would notice nothing.
    const std::int32_t tailPos = r.BookMarks().GetBookMark(1)->Position + 30;
    r.CloseStrm();
    bytes.resize(static_cast<std::size_t>(tailPos));
    WriteBytes(file, bytes);
    return file;
}

// Loading raises, even for the section that lies before the cut, while the three ways of saving
// answer false. A save into a damaged file would have to copy sections that can no longer be read,
// so the bytes stay exactly as they were.
TEST(PrivDataDamaged, IsReportedAndNeverSavedOver) {
    TempDir dir;
    const std::string file = DamagedFile(dir);
    const std::string before = ReadBytes(file);

    EXPECT_THROW(TPrivDataObj().LoadAll(file), ESDDamagedFile);
    EXPECT_THROW(TPrivDataObj().LoadBlock(file, "STAMDATA"), ESDDamagedFile);

    auto c = Comment("ny");
    TPrivDataObj prvd;
    EXPECT_FALSE(prvd.SaveBlock(file, false, *c, true));
    EXPECT_NE(prvd.ErrorText().find("beskadiget"), std::string::npos);

    TASData2SkObj sk;
    TStrmBookMarkHeader header;
    TPrvdBlockHeaderValidatorObj accept;
    EXPECT_FALSE(prvd.SaveBlockWithHeader(file, false, accept, header, sk, true));
    // SaveAll replaces the whole content and needs nothing from the old file, yet it must refuse a
    // damaged one as well.
    prvd.AddBlock(Comment("alene"));
    EXPECT_FALSE(prvd.SaveAll(file));

    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"skadet.dat"});
}

// The counterpart of the damaged file: a header followed by no sections is a valid file with 0
// blocks, and it can be saved into.
TEST(PrivDataDamaged, AnEmptiedFileIsNotDamaged) {
    TempDir dir;
    const std::string file = dir.File("tom.dat");
    WriteFile(file, BuildPrvdHeader(""), {});
    TPrivDataObj prvd;
    EXPECT_TRUE(prvd.LoadAll(file));
    EXPECT_EQ(prvd.BlockCount(), 0);
    auto c = Comment("ny");
    EXPECT_TRUE(prvd.SaveBlock(file, false, *c, true)) << prvd.ErrorText();
}

// ---- SaveBlock -----------------------------------------------------------------------------------

TEST(PrivDataSaveBlock, NewFileHasOneSectionAndTheFullHeader) {
    // The second argument says that the caller takes the file to be new. The file then gets the
    // full default header, the same text as BuildPrvdHeader gives for an empty free text.
    TempDir dir;
    const std::string file = dir.File("ny.dat");
    auto s = Stamdata("77");
    TPrivDataObj prvd;
    ASSERT_TRUE(prvd.SaveBlock(file, true, *s, false)) << prvd.ErrorText();
    EXPECT_EQ(BookMarkNames(file), std::vector<std::string>{"STAMDATA"});
    EXPECT_EQ(HeaderText(file), BuildPrvdHeader(""));
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"ny.dat"});
}

TEST(PrivDataSaveBlock, NewFileThatAppearedMeanwhileKeepsItsBlocks) {
    TempDir dir;
    const std::string file = dir.File("kapl.dat");
    auto c = Comment("først");
    WriteFile(file, BuildPrvdHeader(""), {c.get()});
    auto s = Stamdata("1");
    TPrivDataObj prvd;
    // The caller believed the file did not exist.
    ASSERT_TRUE(prvd.SaveBlock(file, true, *s, false)) << prvd.ErrorText();
    // The section already in the file stays first, and the new one is added after it.
    EXPECT_EQ(BookMarkNames(file), (std::vector<std::string>{"LBNRKOMMENTAR", "STAMDATA"}));
}

struct HeaderRuleCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // has to be unique in the table.
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

class PrivDataHeaderRules : public ::testing::TestWithParam<HeaderRuleCase> {};

TEST_P(PrivDataHeaderRules, StamdataSaveUpdatesTheHeader) {
    TempDir dir;
    const std::string file = dir.File("hdr.dat");
    auto c = Comment("x");
    // The file holds just a comment section, so the header has to follow the kind of block being
    // saved and not what the file held before.
    WriteFile(file, Joined(GetParam().before), {c.get()});
    auto s = Stamdata("1");
    TPrivDataObj prvd;
    ASSERT_TRUE(prvd.SaveBlock(file, false, *s, true)) << prvd.ErrorText();
    EXPECT_EQ(HeaderText(file), Joined(GetParam().after));
}

// The sixth part is the version of the master data and becomes 102. In the full header it alone
// changes: 180 stays although the default is 220. A header with four parts is filled up to
// thirteen with default versions, and its last part "fri" moves to the end as the free text. A
// single foreign text ends up both as the first part and as the free text.
INSTANTIATE_TEST_SUITE_P(Table, PrivDataHeaderRules,
                         ::testing::Values(HeaderRuleCase{"KeepsSiblingVersions",
                                                          {"PRVD STREAM", "100", "NORM", "100", "100", "101",
                                                           "100", "100", "180", "100", "100", "100", ""},
                                                          {"PRVD STREAM", "100", "NORM", "100", "100", "102",
                                                           "100", "100", "180", "100", "100", "100", ""}},
                                           HeaderRuleCase{"FourPartsGrowToThirteen",
                                                          {"PRVD STREAM", "100", "NORM", "fri"},
                                                          {"PRVD STREAM", "100", "NORM", "100", "100", "102",
                                                           "100", "100", "220", "102", "100", "100", "fri"}},
                                           HeaderRuleCase{"ForeignText",
                                                          {"ANDET PROGRAM"},
                                                          {"ANDET PROGRAM", "100", "NORM", "100", "100",
                                                           "102", "100", "100", "220", "102", "100", "100",
                                                           "ANDET PROGRAM"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Part lets a refused version pass as success with nothing written; the
// save now answers false with a text, and the file stays as it was.
TEST(PrivDataSaveBlock, RefusedVersionWritesNothingAndSaysSo) {
    TempDir dir;
    const std::string file = dir.File("v130.dat");
    auto c = Comment("x");
    WriteFile(file,
              Joined({"PRVD STREAM", "100", "NORM", "100", "100", "130", "100", "100", "220", "102", "100",
                      "100", ""}),
              {c.get()});
    const std::string before = ReadBytes(file);
    auto s = Stamdata("1");
    TPrivDataObj prvd;
    // The file has no master data section, so the version 130 in the header text is enough for the
    // refusal. The error text names that version.
    EXPECT_FALSE(prvd.SaveBlock(file, false, *s, true));
    EXPECT_NE(prvd.ErrorText().find("130"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"v130.dat"});
}

// Three sections A, B, C: replacing B through SaveBlock gives exactly the bytes
// that the stream library's section replacement plus header update give.
TEST(PrivDataSaveBlock, SameBytesAsTheInPlaceReplacement) {
    TempDir dir;
    const std::string mine = dir.File("mine.dat");
    const std::string theirs = dir.File("theirs.dat");
    auto a = Comment("aaaa", "A");
    auto b = Comment("bbbbbbbb", "B");
    auto s = Stamdata("gammel");
    WriteFile(mine, Joined({"PRVD STREAM", "100", "NORM", "100", "100", "101", "fri"}),
              {a.get(), s.get(), b.get()});
    WriteFile(theirs, Joined({"PRVD STREAM", "100", "NORM", "100", "100", "101", "fri"}),
              {a.get(), s.get(), b.get()});

    auto replacement = Stamdata("ny kunde");
    TPrivDataObj prvd;
    ASSERT_TRUE(prvd.SaveBlock(mine, false, *replacement, true)) << prvd.ErrorText();

    TPrvdStrmObj strm;
    // The reference does in two steps on the file itself what SaveBlock does in one call: first it
    // replaces the section, then it reads the header text back and writes it with the master data
    // version brought up to date.
    ASSERT_TRUE(strm.UpdateBookMark(theirs, "STAMDATA", *replacement));
    strm.WriteFileHeaderStr(theirs, UpdatePrvdHeaderVersion(HeaderText(theirs), 3));

    EXPECT_EQ(ReadBytes(mine), ReadBytes(theirs));
    // A replaced section does not keep its place. The file was written as A, STAMDATA, B, and the
    // new master data now stands last.
    EXPECT_EQ(BookMarkNames(mine), (std::vector<std::string>{"A", "B", "STAMDATA"}));
    // The loader is a temporary object, so the returned block must not depend on it for its
    // lifetime.
    auto loaded = TPrivDataObj().LoadBlock(mine, "STAMDATA");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<TPrvdStamdataObj&>(*loaded).GetKundeNr(), "ny kunde");
}

TEST(PrivDataSaveBlockWithHeader, SameBytesAsTheInPlaceReplacement) {
    TempDir dir;
    const std::string mine = dir.File("mine.dat");
    const std::string theirs = dir.File("theirs.dat");
    auto a = Comment("aaaa", "A");
    auto b = Comment("bbbbbbbb", "B");
    WriteFile(mine, BuildPrvdHeader(""), {a.get(), b.get()});
    WriteFile(theirs, BuildPrvdHeader(""), {a.get(), b.get()});

    auto block = Comment("med hoved", "A");
    TStrmBookMarkHeader header;
    header.Version = 7;
    header.SetDescStr("beskrivelse");
    TPrvdBlockHeaderValidatorObj accept;
    TPrivDataObj prvd;
    // Both writers get the same fixed clock, because a stored write time would otherwise make the
    // two files differ from run to run.
    prvd.WriteClock = &TestClock();
    ASSERT_TRUE(prvd.SaveBlockWithHeader(mine, false, accept, header, *block, true)) << prvd.ErrorText();

    TPrvdStrmObj strm;
    strm.WriteClock = &TestClock();
    // No separate update of the file header follows here, unlike in the test for SaveBlock: the
    // result has to equal the section replacement by itself.
    ASSERT_TRUE(strm.UpdateBookMarkExt(theirs, "A", &header, *block));
    EXPECT_EQ(ReadBytes(mine), ReadBytes(theirs));
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"mine.dat", "theirs.dat"}));
}

TEST(PrivDataSaveBlockWithHeader, RefusedStoredHeaderLeavesTheFile) {
    TempDir dir;
    const std::string file = dir.File("sk.dat");
    TASData2SkObj block;
    block.P1.Felt214 = 1;
    TASData2SkValidatorObj validator;
    ASSERT_TRUE(WriteASData2Sk(file, "Kursvang", "Kursvang 2016", block, validator, 860));
    const std::string before = ReadBytes(file);

    class Refuse : public TPrvdBlockHeaderValidatorObj {
    public:
        bool Accept(const std::string&, const TStrmBookMarkHeader&) override { return false; }
    } refuse;
    TStrmBookMarkHeader header;
    // The new value differs from the stored 1, so a save that went through changes the bytes.
    // Without this the last comparison could not tell a replaced section from an untouched one.
    block.P1.Felt214 = 2;
    TPrivDataObj prvd;
    // The last argument asks the validator about the header stored in the file, not about the one
    // passed in. A refusal gives false and an error text, and nothing is written.
    EXPECT_FALSE(prvd.SaveBlockWithHeader(file, false, refuse, header, block, true));
    EXPECT_FALSE(prvd.ErrorText().empty());
    EXPECT_EQ(ReadBytes(file), before);
    // Without the check the section is replaced whatever it holds.
    EXPECT_TRUE(prvd.SaveBlockWithHeader(file, false, refuse, header, block, false));
    EXPECT_NE(ReadBytes(file), before);
}

TEST(PrivDataSaveAll, WritesEveryBlockInOrder) {
    TempDir dir;
    const std::string file = dir.File("alle.dat");
    TPrivDataObj prvd;
    prvd.FreeText = "fri";
    prvd.AddBlock(Comment("1", "EN"));
    prvd.AddBlock(Stamdata("2"));
    prvd.AddBlock(Comment("3", "TRE"));
    ASSERT_TRUE(prvd.SaveAll(file));
    // The second save must replace the content and not add to it: the count below stays at 3
    // instead of becoming 6. The list keeps its blocks after saving, so they can be compared with
    // the ones read back.
    ASSERT_TRUE(prvd.SaveAll(file)); // over an existing file
    EXPECT_EQ(HeaderText(file), BuildPrvdHeader("fri"));
    TPrivDataObj back;
    ASSERT_TRUE(back.LoadAll(file));
    ASSERT_EQ(back.BlockCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(back.BlockAt(i)->IsEqual(prvd.BlockAt(i))) << i;
    }
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"alle.dat"});
}

// ---- Failure injection --------------------------------------------------------------------------

struct InjectCase {
    PrvdSaveStep step;
    bool always; // fail at every pass of the step, or only at the first
    bool saved;  // the expected result
};

// Indexed by the value of the enum, so the names have to stand in the order of the enumerators,
// and a new step needs its name at the same position.
std::string StepName(PrvdSaveStep step) {
    static const char* const names[] = {"HeaderChecked", "SafetyCopied", "BlockWritten", "Verified",
                                        "Replaced"};
    return names[static_cast<int>(step)];
}

class PrivDataSaveBlockFailure : public ::testing::TestWithParam<InjectCase> {};

// The injected exception is thrown inside SaveBlock at the chosen step. Whatever the step, the
// file must hold exactly the old or exactly the new bytes, never a mixture, and it must be the one
// file in the directory.
TEST_P(PrivDataSaveBlockFailure, FileIsOldOrNewAndNoTemporaryFileStays) {
    const InjectCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    auto a = Comment("første", "A");
    auto s = Stamdata("gammel");
    auto b = Comment("anden", "B");
    WriteFile(file, BuildPrvdHeader(""), {a.get(), s.get(), b.get()});
    const std::string oldBytes = ReadBytes(file);

    // The bytes a successful save gives, from a copy.
    const std::string reference = dir.File("reference");
    WriteBytes(reference, oldBytes);
    auto replacement = Stamdata("ny");
    ASSERT_TRUE(TPrivDataObj().SaveBlock(reference, false, *replacement, true));
    const std::string newBytes = ReadBytes(reference);
    // The reference file has to go before the save under test, or it would show up in the
    // directory listing at the end.
    std::filesystem::remove(reference);
    // If old and new bytes were equal, the comparison after the save would prove nothing.
    ASSERT_NE(newBytes, oldBytes);

    int failures = 0;
    TPrivDataObj prvd;
    prvd.StepHook = [&](PrvdSaveStep step) {
        // With always set, each pass of the step fails. Otherwise the first pass throws and a
        // second one gets through, which shows whether the save tries again.
        if (step == c.step && (c.always || failures == 0)) {
            ++failures;
            throw std::runtime_error("injected failure");
        }
    };
    const bool saved = prvd.SaveBlock(file, false, *replacement, true);
    EXPECT_EQ(saved, c.saved) << prvd.ErrorText();
    // Makes sure that the hook was reached. A step that SaveBlock never reported would otherwise
    // go unnoticed in the cases where the save succeeds.
    EXPECT_GE(failures, 1);
    EXPECT_EQ(ReadBytes(file), c.saved ? newBytes : oldBytes);
    // The error text is empty exactly when the save succeeded, so a failure that a retry made good
    // must leave no text behind.
    EXPECT_EQ(saved, prvd.ErrorText().empty());
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"12345.6D1"});
    // The file reads as a whole either way.
    EXPECT_TRUE(TPrivDataObj().LoadAll(file));
}

// The table marks where retrying begins. One failure at HeaderChecked or SafetyCopied already ends
// the save. From BlockWritten on, a single failure is made good by another attempt, and only a
// lasting one gives false. Even when Replaced fails every time, the old bytes have to be back in
// the file.
INSTANTIATE_TEST_SUITE_P(Steps, PrivDataSaveBlockFailure,
                         ::testing::Values(InjectCase{PrvdSaveStep::HeaderChecked, false, false},
                                           InjectCase{PrvdSaveStep::SafetyCopied, false, false},
                                           InjectCase{PrvdSaveStep::BlockWritten, false, true},
                                           InjectCase{PrvdSaveStep::BlockWritten, true, false},
                                           InjectCase{PrvdSaveStep::Verified, false, true},
                                           InjectCase{PrvdSaveStep::Verified, true, false},
                                           InjectCase{PrvdSaveStep::Replaced, false, true},
                                           InjectCase{PrvdSaveStep::Replaced, true, false}),
                         [](const auto& info) {
                             return StepName(info.param.step) + (info.param.always ? "Always" : "Once");
                         });

TEST(PrivDataSaveBlock, FailedSafetyCopyAbortsTheSave) {
    TempDir dir;
    const std::string file = dir.File("kopi.dat");
    auto c = Comment("x");
    WriteFile(file, BuildPrvdHeader(""), {c.get()});
    const std::string before = ReadBytes(file);
    TPrivDataObj prvd;
    prvd.StepHook = [](PrvdSaveStep step) {
        if (step == PrvdSaveStep::SafetyCopied) {
            throw std::runtime_error("disk full");
        }
    };
    auto s = Stamdata("1");
    EXPECT_FALSE(prvd.SaveBlock(file, false, *s, true));
    // The message has to name the safety copy as the cause, since the section itself was never
    // written.
    EXPECT_NE(prvd.ErrorText().find("sikkerhedskopi"), std::string::npos) << prvd.ErrorText();
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"kopi.dat"});
}

TEST(PrivDataSaveBlock, FileHeldByAnotherWriterRaisesInUse) {
    TempDir dir;
    const std::string file = dir.File("optaget.dat");
    auto c = Comment("x");
    WriteFile(file, BuildPrvdHeader(""), {c.get()});
    int error = 0;
    // The lock is held through a second open file in the same process, and the save must still be
    // kept out.
    platform::SharedFile holder =
        platform::SharedFile::Open(file, platform::Access::ReadWrite, platform::Sharing::Exclusive, error);
    ASSERT_TRUE(holder.IsOpen()) << error;

    auto s = Stamdata("1");
    TPrivDataObj prvd;
    prvd.SaveRetrySeconds = 0;
    // A busy file is reported by an exception, unlike the other refusals, which answer false. With
    // zero seconds of retrying it comes without a wait. SaveBlockWithHeader does the same even
    // when told not to check the stored header.
    EXPECT_THROW(prvd.SaveBlock(file, false, *s, true), ESDFileInUse);
    TStrmBookMarkHeader header;
    TPrvdBlockHeaderValidatorObj accept;
    EXPECT_THROW(prvd.SaveBlockWithHeader(file, false, accept, header, *s, false), ESDFileInUse);
    holder.Close();
    // The same object can be used again after the exception, and the save succeeds as soon as the
    // holder has let go.
    EXPECT_TRUE(prvd.SaveBlock(file, false, *s, true)) << prvd.ErrorText();
}

TEST(PrivDataTraces, LoadAndSaveTracesGoToTheirFiles) {
    TempDir dir;
    const std::string file = dir.File("spor.dat");
    TPrivDataObj prvd;
    // Saving and loading each write their trace to their own file, and the test reads both after
    // the calls have returned.
    prvd.StrmSaveFile = dir.File("save.txt");
    prvd.StrmLoadFile = dir.File("load.txt");
    auto c = Comment("x");
    ASSERT_TRUE(prvd.SaveBlock(file, true, *c, false));
    ASSERT_TRUE(prvd.LoadAll(file));
    EXPECT_NE(ReadBytes(dir.File("save.txt")).find("FILPOS"), std::string::npos);
    EXPECT_NE(ReadBytes(dir.File("load.txt")).find("8090"), std::string::npos);
}

// ---- Two processes ------------------------------------------------------------------------------------

// Each child saves its own blocks into one file; the saves wait for each
// other, and no block of either writer is lost.
TEST(PrivDataConcurrency, TwoProcessesWritingBlocksOfOneFile) {
    TempDir dir;
    const std::string file = dir.File("faelles.dat");
    auto s = Stamdata("fælles");
    // The file exists before either child starts, with one block that neither of them writes. It
    // must survive all their saves.
    WriteFile(file, BuildPrvdHeader(""), {s.get()});
    constexpr int kBlocks = 12;

    std::vector<pid_t> children;
    for (char writer : {'P', 'Q'}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must end through _exit. A normal return would run the TempDir destructor and
        // the rest of the test run in the child as well, while the other processes still use the
        // directory. The exit status carries the number of failed saves, at most 12, which fits
        // into its eight bits.
        if (pid == 0) {
            int failed = 0;
            for (int i = 0; i < kBlocks; ++i) {
                const std::string name = std::string(1, writer) + std::to_string(i);
                auto block = Comment("skrevet af " + name, name);
                // Nothing may be thrown out of the child's part, or it would leave this block and
                // carry on as a second test run. An exception counts as a failed save instead.
                try {
                    // A new object for every save, with the retry time left at its default, so a
                    // save that meets the other writer's lock can wait for it.
                    TPrivDataObj prvd;
                    failed += prvd.SaveBlock(file, false, *block, true) ? 0 : 1;
                } catch (...) {
                    ++failed;
                }
            }
            ::_exit(failed);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WEXITSTATUS has a meaning only for a normal end, so a child killed by a signal is caught
        // first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    TPrivDataObj prvd;
    ASSERT_TRUE(prvd.LoadAll(file));
    // One block from the start and 12 from each of the two writers: 1 + 2 * 12 = 25. A save based
    // on an outdated copy of the file would lose blocks and lower the count.
    EXPECT_EQ(prvd.BlockCount(), 1 + 2 * kBlocks);
    for (char writer : {'P', 'Q'}) {
        for (int i = 0; i < kBlocks; ++i) {
            const std::string name = std::string(1, writer) + std::to_string(i);
            // Looked up by name, because the order of the sections depends on how the two writers
            // happened to alternate.
            const std::int32_t index = prvd.IndexOfBlock(name);
            ASSERT_GE(index, 0) << name;
            EXPECT_EQ(static_cast<TPrvdLbnrKommentarObj*>(prvd.BlockAt(index))->Kommentar.GetValue(),
                      "skrevet af " + name);
        }
    }
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"faelles.dat"});
}

} // namespace
} // namespace kursvang

namespace kursvang {
namespace {

// Two processes that both find the file missing and create it: the second
// creation adds its block to the first one's file instead of replacing it.
TEST(PrivDataConcurrency, TwoProcessesCreatingOneFile) {
    TempDir dir;
    const std::string file = dir.File("ny.dat");
    std::vector<pid_t> children;
    for (const char* name : {"FOERSTE", "ANDEN"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto block = Comment(name, name);
            int failed = 0;
            try {
                TPrivDataObj prvd;
                // Both children say that the file is new, but for one of them that may no longer
                // be true when its turn comes. The exit status tells the failures apart: 1 is a
                // refused save, 2 an exception.
                failed = prvd.SaveBlock(file, true, *block, false) ? 0 : 1;
            } catch (...) {
                failed = 2;
            }
            ::_exit(failed);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    TPrivDataObj prvd;
    ASSERT_TRUE(prvd.LoadAll(file));
    // Either child may come first, so the count and the names are checked and not the positions.
    EXPECT_EQ(prvd.BlockCount(), 2);
    EXPECT_GE(prvd.IndexOfBlock("FOERSTE"), 0);
    EXPECT_GE(prvd.IndexOfBlock("ANDEN"), 0);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"ny.dat"});
}

} // namespace
} // namespace kursvang

namespace kursvang {
namespace {

// A block whose writing fails halfway, as a full disk or a lost network drive makes it.
class TFailingBlock : public TPrvdLbnrKommentarObj {
public:
    void Save(TStrmDskObj& strm) const override {
        // The whole block goes to the stream before the exception, so data has already been
        // written when the error arrives and the save has to get rid of it.
        TPrvdLbnrKommentarObj::Save(strm);
        throw ESDWriteError("TStrmDskObj.Write: IO-error:112", 112);
    }
};

// The same write error reaches the caller in two forms. SaveBlock on an existing file answers
// false with a text saying that the file is unchanged. SaveBlockWithHeader, SaveAll and SaveBlock
// for a new file pass ESDWriteError on, so their callers need a handler. In none of these cases
// may the target change.
TEST(PrivDataWriteFailure, EverySaveLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    auto a = Comment("a", "A");
    auto s = Stamdata("1");
    WriteFile(file, BuildPrvdHeader(""), {a.get(), s.get()});
    const std::string before = ReadBytes(file);
    TFailingBlock failing;
    failing.SetBookMarkStr("A");

    TPrivDataObj prvd;
    EXPECT_FALSE(prvd.SaveBlock(file, false, failing, true));
    EXPECT_NE(prvd.ErrorText().find("uændret"), std::string::npos) << prvd.ErrorText();
    EXPECT_EQ(ReadBytes(file), before);

    TStrmBookMarkHeader header;
    TPrvdBlockHeaderValidatorObj accept;
    EXPECT_THROW(prvd.SaveBlockWithHeader(file, false, accept, header, failing, true), ESDWriteError);
    EXPECT_EQ(ReadBytes(file), before);

    prvd.AddBlock(std::make_unique<TFailingBlock>());
    // The list holds nothing but the failing block. A save that emptied the target before writing
    // would lose both sections here.
    EXPECT_THROW(prvd.SaveAll(file), ESDWriteError);
    EXPECT_EQ(ReadBytes(file), before);

    // A new file is not created by a failing write.
    EXPECT_THROW(prvd.SaveBlock(dir.File("ny.dat"), true, failing, false), ESDWriteError);
    // Checked once after all four attempts, so it covers temporary files left by any of them as
    // well as a half-written ny.dat.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"12345.6D1"});
}

} // namespace
} // namespace kursvang
