// The customer-list files: the entry's bytes, whole-file and single-entry
// operations, the header checks, the sort keys and two writers of one file.

#include "../foundation/process_support.h"
#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/kunde_list_checks.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/platform/file_lock.h"
#include "kursvang/test_support/case_names.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<TPrvdKundeBlockObj> Entry(const std::string& id, const std::string& navn = "Navn",
                                          std::int16_t loebeNr = 1) {
    auto e = std::make_unique<TPrvdKundeBlockObj>();
    e->SetKundeId(id);
    e->SetNavn(navn);
    e->LoebeNr = loebeNr;
    e->Year = 2016;
    return e;
}

class KundeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kv-kundelist-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        file_ = (root_ / "KUNDELST.LST").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Writes a list file whose header holds `header` as user text.
    void WriteWithHeader(const std::string& header, const TPrvdKundeBlockObj& e) {
        TPrvdStrmObj strm;
        strm.OpenWriteStrm(file_);
        strm.WriteHeaderStr(header);
        strm.AddBookMark(0, e.GetKundeId());
        e.Save(strm);
        strm.CloseStrm();
    }
    fs::path root_;
    std::string file_;
};

TEST_F(KundeListTest, EntryBytes) {
    TPrvdKundeBlockObj e;
    e.SetKundeId("12345");
    e.LoebeNr = 2;
    e.SetNavn("Ø");
    e.SetOprOpr("AB");
    e.OprDato = static_cast<std::int16_t>(42733); // 31-12-2016, stored as the bytes ED A6
    e.SetRetOpr("");
    e.SetOptOpr("C");
    e.OptDato = 0.0;
    e.Year = 2016;
    TPrvdKundeListObj list;
    list.Add(CloneAs(e));
    ASSERT_TRUE(list.SaveAllToFile(file_));
    const std::string bytes = ReadAll(file_);
    // The section begins right after the 268-byte stream header.
    const std::string expected = std::string("\x7C\x1F" // identifier 8060
                                             "\x05"
                                             "12345"    // KundeId
                                             "\x02\x00" // LoebeNr
                                             "\x01\xD8" // Navn "Ø" in Windows-1252
                                             "\x02"
                                             "AB"       // OprOpr
                                             "\xED\xA6" // OprDato
                                             "\x00"     // RetOpr
                                             "\xFF\xFF" // RetDato: none
                                             "\x01"
                                             "C"                                // OptOpr
                                             "\x00\x00\x00\x00\x00\x00\x00\x00" // OptDato 0 stays 0
                                             "\xE0\x07",                        // Year
                                             32);
    ASSERT_GE(bytes.size(), 268u + expected.size());
    EXPECT_EQ(bytes.substr(268, expected.size()), expected);
}

TEST_F(KundeListTest, OptDatoIsStoredShifted) {
    // 42370.5 (1 January 2016, noon) + 693594; a new entry's 65535 gives 759129.
    for (double value : {42370.5, 65535.0, 0.0}) {
        TPrvdKundeListObj list;
        auto e = Entry("1");
        e->OptDato = value;
        list.Add(std::move(e));
        ASSERT_TRUE(list.SaveAllToFile(file_));
        const std::string bytes = ReadAll(file_);
        double stored = 0;
        std::memcpy(&stored, bytes.data() + 268 + 2 + 2 + 2 + 5 + 1 + 2 + 1 + 2 + 1, 8);
        EXPECT_EQ(stored, value == 0.0 ? 0.0 : value + 693594.0);
        TPrvdKundeListObj back;
        ASSERT_TRUE(back.LoadFromFile(file_));
        ASSERT_EQ(back.Count(), 1);
        EXPECT_EQ(back.EntryAt(0)->OptDato, value);
    }
    EXPECT_EQ(TPrvdKundeBlockObj().OptDato + TPrvdKundeBlockObj::kOptDatoShift, 759129.0);
}

TEST_F(KundeListTest, WholeFileAndSingleEntries) {
    TPrvdKundeListObj list;
    list.Add(Entry("100", "Anders"));
    list.Add(Entry("200", "Bent"));
    ASSERT_TRUE(list.SaveAllToFile(file_));

    TPrvdKundeListObj back;
    ASSERT_TRUE(back.LoadFromFile(file_));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_TRUE(back.EntryAt(0)->IsEqual(list.EntryAt(0)));
    EXPECT_TRUE(back.EntryAt(1)->IsEqual(list.EntryAt(1)));
    EXPECT_EQ(back.EntryAt(2), nullptr);

    // Replace one entry, add another, delete one.
    auto changed = Entry("100", "Anders And", 3);
    EXPECT_TRUE(back.SaveEntry(file_, false, *changed));
    EXPECT_TRUE(back.SaveEntry(file_, false, *Entry("300", "Carl")));
    EXPECT_TRUE(back.ErrorText().empty());
    auto loaded = back.LoadEntry(file_, "100");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqual(changed.get()));
    EXPECT_EQ(back.LoadEntry(file_, "999"), nullptr);
    EXPECT_TRUE(back.DeleteEntry(file_, "200"));
    EXPECT_FALSE(back.DeleteEntry(file_, "200"));
    EXPECT_FALSE(back.DeleteEntry((root_ / "missing.LST").string(), "100"));

    // Filter: keeps only what it accepts.
    TPrvdKundeListObj filtered;
    ASSERT_TRUE(filtered.LoadFromFile(file_, [](const TObjStrmBase& o) {
        return static_cast<const TPrvdKundeBlockObj&>(o).GetKundeId() != "300";
    }));
    ASSERT_EQ(filtered.Count(), 1);
    EXPECT_EQ(filtered.EntryAt(0)->GetNavn(), "Anders And");

    // A new file through SaveEntry holds exactly that entry.
    const std::string other = (root_ / "ARKIVLST.LST").string();
    EXPECT_TRUE(back.SaveEntry(other, true, *Entry("7")));
    TPrvdKundeListObj one;
    ASSERT_TRUE(one.LoadFromFile(other));
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one.EntryAt(0)->GetKundeId(), "7");
}

TEST_F(KundeListTest, SaveEntryBringsTheType2VersionUpToDate) {
    // A four-part header: magic, 100, NORM, free text.
    const std::string sep(1, kPrvdSeparator);
    WriteWithHeader("PRVD STREAM" + sep + "100" + sep + "NORM" + sep + "fri", *Entry("1"));
    TPrvdKundeListObj list;
    ASSERT_TRUE(list.SaveEntry(file_, false, *Entry("2")));
    TStrmDskObj strm;
    const std::string header = strm.ReadFileHeaderStr(file_);
    EXPECT_EQ(header, BuildPrvdHeader("fri"));
}

TEST_F(KundeListTest, RefusedHeaderVersions) {
    const std::string sep(1, kPrvdSeparator);
    // Type 2 (part 4) at version 101: single-entry operations refuse the file.
    WriteWithHeader("PRVD STREAM" + sep + "100" + sep + "NORM" + sep + "100" + sep + "101", *Entry("1"));
    const std::string before = ReadAll(file_);
    TPrvdKundeListObj list;
    // Writing nothing is reported as a failure with a text the window can show
    // (the list used to answer true here).
    EXPECT_FALSE(list.SaveEntry(file_, false, *Entry("2")));
    EXPECT_EQ(list.ErrorText(), kKundelisteVersionText);
    EXPECT_EQ(ReadAll(file_), before);
    EXPECT_EQ(list.LoadEntry(file_, "1"), nullptr);
    EXPECT_TRUE(list.LoadFromFile(file_)); // the whole-file read checks the file version only
    EXPECT_EQ(list.Count(), 1);

    // File version "abc": the whole-file read refuses and keeps the list.
    WriteWithHeader("PRVD STREAM" + sep + "abc" + sep + "NORM", *Entry("5"));
    EXPECT_FALSE(list.LoadFromFile(file_));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.EntryAt(0)->GetKundeId(), "1");
}

// A list left empty by a full disk or a crash holds nothing to keep: the entry
// is written into it anew, so the save is no success that stored nothing.
// Bytes that are no list stay as they are and the save says so.
TEST_F(KundeListTest, AnEmptyListIsWrittenAnewAndADamagedOneIsRefused) {
    { std::ofstream(file_, std::ios::binary); }
    TPrvdKundeListObj list;
    for (const char* id : {"10001", "10002"}) {
        ASSERT_TRUE(list.SaveEntry(file_, false, *Entry(id))) << list.ErrorText();
    }
    TPrvdKundeListObj back;
    ASSERT_TRUE(back.LoadFromFile(file_));
    EXPECT_EQ(back.Count(), 2);
    EXPECT_NE(back.LoadEntry(file_, "10001"), nullptr);

    for (const std::string& bytes : {std::string("x"), std::string(400, 'x')}) {
        { std::ofstream(file_, std::ios::binary) << bytes; }
        EXPECT_FALSE(list.SaveEntry(file_, false, *Entry("10001")));
        EXPECT_EQ(list.ErrorText(), DamagedListText(file_));
        EXPECT_NE(list.ErrorText().find("KUNDELST.LST er beskadiget"), std::string::npos);
        EXPECT_EQ(ReadAll(file_), bytes);
    }
}

// Entries are found by their customer number: a damaged list naming a number
// twice keeps the first, so the list written anew reads back the same. An
// entry is not saved into such a list (one copy would change, a read would
// find the other); the save says the list is damaged and leaves it as it is,
// as it does when two records hold one number under different index names.
TEST_F(KundeListTest, ANumberTwiceInADamagedListKeepsTheFirst) {
    TPrvdKundeListObj list;
    list.Add(Entry("10002", "Første"));
    list.Add(Entry("10002", "Anden"));
    list.Add(Entry("10003"));
    ASSERT_TRUE(list.SaveAllToFile(file_));
    const std::string damaged = ReadAll(file_);
    EXPECT_FALSE(list.SaveEntry(file_, false, *Entry("10002", "Ny")));
    EXPECT_EQ(list.ErrorText(), DamagedListText(file_));
    EXPECT_EQ(ReadAll(file_), damaged);
    for (int round = 0; round < 2; ++round) {
        TPrvdKundeListObj back;
        ASSERT_TRUE(back.LoadFromFile(file_));
        ASSERT_EQ(back.Count(), 2);
        EXPECT_EQ(back.EntryAt(0)->GetNavn(), "Første");
        EXPECT_EQ(back.EntryAt(1)->GetKundeId(), "10003");
        ASSERT_TRUE(back.SaveAllToFile(file_));
    }

    // The same number in two records under different index names: replacing
    // the first would move it behind the second, which a read then finds.
    {
        TPrvdStrmObj strm;
        strm.OpenWriteStrm(file_);
        strm.WriteHeaderStr(BuildPrvdHeader(""));
        strm.AddBookMark(0, "10001");
        Entry("10001", "Kunde 10001")->Save(strm);
        strm.AddBookMark(0, "10002");
        Entry("10001", "Kunde 10002")->Save(strm);
        strm.CloseStrm();
    }
    const std::string twoRecords = ReadAll(file_);
    EXPECT_FALSE(list.SaveEntry(file_, false, *Entry("10001", "Ny")));
    EXPECT_EQ(list.ErrorText(), DamagedListText(file_));
    EXPECT_EQ(ReadAll(file_), twoRecords);
    EXPECT_EQ(list.LoadEntry(file_, "10001")->GetNavn(), "Kunde 10001");
}

// A damaged list whose index names its sections by other customers' numbers:
// "10001" marks the record of 10003, "10003" the record of 10002. Every
// operation on one entry finds it by the number in its record and never
// touches another; an update the index would leave naming two sections alike
// is refused as a damaged list, and the file stays as it was.
TEST_F(KundeListTest, AnEntryIsFoundByTheNumberInItsRecordNotByItsIndexName) {
    const auto writeMisnamed = [this] {
        TPrvdStrmObj strm;
        strm.OpenWriteStrm(file_);
        strm.WriteHeaderStr(BuildPrvdHeader(""));
        strm.AddBookMark(0, "10001");
        Entry("10003", "Kunde 10003")->Save(strm);
        strm.AddBookMark(0, "10003");
        Entry("10002", "Kunde 10002")->Save(strm);
        strm.CloseStrm();
    };
    using Entries = std::map<std::string, std::string>; // number -> name, as the whole list reads
    const auto entries = [this] {
        TPrvdKundeListObj back;
        EXPECT_TRUE(back.LoadFromFile(file_));
        Entries read;
        for (std::int32_t i = 0; i < back.Count(); ++i) {
            read[back.EntryAt(i)->GetKundeId()] = back.EntryAt(i)->GetNavn();
        }
        return read;
    };
    const Entries both{{"10002", "Kunde 10002"}, {"10003", "Kunde 10003"}};
    struct Case {
        const char* name;
        std::function<bool(TPrvdKundeListObj&, const std::string&)> run;
        bool answer;
        Entries after; // empty: the file is unchanged
    };
    const auto remove = [](const char* id) {
        return [id](TPrvdKundeListObj& l, const std::string& f) { return l.DeleteEntry(f, id); };
    };
    const auto save = [](const char* id) {
        return [id](TPrvdKundeListObj& l, const std::string& f) {
            return l.SaveEntry(f, false, *Entry(id, std::string("Ny ") + id));
        };
    };
    const Case cases[] = {
        {"delete 10003", remove("10003"), true, {{"10002", "Kunde 10002"}}},
        {"delete 10002", remove("10002"), true, {{"10003", "Kunde 10003"}}},
        {"delete a number no record holds", remove("10001"), false, {}},
        {"update 10002", save("10002"), true, {{"10002", "Ny 10002"}, {"10003", "Kunde 10003"}}},
        {"update 10003, whose number marks 10002", save("10003"), false, {}},
        {"add 10001, whose number marks 10003", save("10001"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeMisnamed();
        const std::string before = ReadAll(file_);
        ASSERT_EQ(entries(), both);
        TPrvdKundeListObj list;
        EXPECT_EQ(list.LoadEntry(file_, "10002")->GetNavn(), "Kunde 10002");
        EXPECT_EQ(list.LoadEntry(file_, "10003")->GetNavn(), "Kunde 10003");
        EXPECT_EQ(list.LoadEntry(file_, "10001"), nullptr);
        EXPECT_EQ(c.run(list, file_), c.answer);
        if (c.after.empty()) {
            EXPECT_EQ(ReadAll(file_), before);
        } else {
            EXPECT_EQ(entries(), c.after);
        }
        if (!c.answer && std::string(c.name).rfind("delete", 0) != 0) {
            EXPECT_EQ(list.ErrorText(), DamagedListText(file_));
        }
    }
}

// An entry whose name claims more bytes than its record holds (a damaged
// list) reads its name within the record, cut at its end, and its later
// fields as a new entry's: the same before and after another entry is saved,
// which moves the index and the sections behind it.
TEST_F(KundeListTest, ANameIsReadWithinItsRecord) {
    TPrvdKundeListObj list;
    list.Add(Entry("10001", "Anna"));
    list.Add(Entry("10002", "Bo"));
    ASSERT_TRUE(list.SaveAllToFile(file_));
    std::string bytes = ReadAll(file_);
    // The first record is 32 bytes; the second one's name length is its 11th byte.
    const std::size_t second = 268 + 32, nameLength = second + 2 + 6 + 2;
    ASSERT_EQ(bytes.substr(nameLength, 3), std::string("\x02"
                                                       "Bo"));
    bytes[nameLength] = 60; // its record holds 19 bytes after the length
    { std::ofstream(file_, std::ios::binary) << bytes; }
    const std::string ownBytes = Cp1252ToUtf8(bytes.substr(nameLength + 1, 19));

    auto damagedEntry = [&] {
        TPrvdKundeListObj back;
        EXPECT_TRUE(back.LoadFromFile(file_));
        const std::int32_t at = back.IndexOfKundeId("10002");
        EXPECT_GE(at, 0);
        return at < 0 ? nullptr : CloneAs(*back.EntryAt(at));
    };
    const auto before = damagedEntry();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetNavn(), ownBytes);
    EXPECT_EQ(before->Year, 0);
    EXPECT_EQ(before->OprDato, TPrvdKundeBlockObj::kNoDay);
    ASSERT_NE(list.LoadEntry(file_, "10002"), nullptr);
    EXPECT_EQ(list.LoadEntry(file_, "10002")->GetNavn(), ownBytes);

    ASSERT_TRUE(list.SaveEntry(file_, false, *Entry("10001", "Anna Holm")));
    const auto after = damagedEntry();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetNavn(), ownBytes);
    EXPECT_EQ(list.LoadEntry(file_, "10002")->GetNavn(), ownBytes);
}

// A fetch date read from a file that no calendar holds (huge, infinite, not a
// number) reads as no date: its texts are empty.
TEST_F(KundeListTest, AnImpossibleFetchDateReadsAsNoDate) {
    for (double stored : {1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::nan(""), 3.0e6 + 693594.0}) {
        TPrvdKundeListObj list;
        list.Add(Entry("1"));
        ASSERT_TRUE(list.SaveAllToFile(file_));
        std::string bytes = ReadAll(file_);
        std::memcpy(bytes.data() + 268 + 2 + 2 + 2 + 5 + 1 + 2 + 1 + 2 + 1, &stored, 8);
        { std::ofstream(file_, std::ios::binary) << bytes; }
        TPrvdKundeListObj back;
        ASSERT_TRUE(back.LoadFromFile(file_));
        ASSERT_EQ(back.Count(), 1);
        EXPECT_EQ(back.EntryAt(0)->OptDato, 0.0) << stored;
        EXPECT_EQ(back.EntryAt(0)->GetSortKey(8), std::string(15, '0'));
    }
    TPrvdKundeBlockObj set;
    set.OptDato = 1e300;
    EXPECT_EQ(set.GetSortKey(8), "");
}

TEST_F(KundeListTest, FileInUseGivesTheOtherUserText) {
    TPrvdKundeListObj list;
    list.Add(Entry("1"));
    ASSERT_TRUE(list.SaveAllToFile(file_));
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Another user holds the file exclusively until told to let go.
        int error = 0;
        platform::SharedFile held = platform::SharedFile::Open(file_, platform::Access::ReadWrite,
                                                               platform::Sharing::Exclusive, error);
        char c = held.IsOpen() ? 'H' : 'F';
        (void)!::write(toParent[1], &c, 1);
        (void)!::read(toChild[0], &c, 1);
        ::_exit(held.IsOpen() ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'H');
    list.RetrySeconds = 1; // the program waits 5 seconds; the test need not
    EXPECT_FALSE(list.SaveEntry(file_, false, *Entry("2")));
    EXPECT_EQ(list.ErrorText(), kKundelisteInUseText);
    (void)!::write(toChild[1], &c, 1);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) {
        ::close(fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(list.SaveEntry(file_, false, *Entry("2")));
    EXPECT_TRUE(list.ErrorText().empty());
}

// Another program's lock on the whole list (a write lock, POSIX or OFD) gives
// the same text in the list's own time: the write never waits for the lock.
TEST_F(KundeListTest, AWholeFileLockOfAnotherProgramGivesTheOtherUserTextInTime) {
    TPrvdKundeListObj list;
    list.Add(Entry("1"));
    ASSERT_TRUE(list.SaveAllToFile(file_));
    list.RetrySeconds = 1;
    for (const test::WholeFileLock kind : {test::WholeFileLock::PosixWrite, test::WholeFileLock::OfdWrite}) {
        SCOPED_TRACE(test::WholeFileLockName(kind));
        test::HelperProcess holder(test::HoldsWholeFile(file_, kind, 20000));
        ASSERT_TRUE(holder.AwaitSignal());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(list.SaveEntry(file_, false, *Entry("2")));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(list.ErrorText(), kKundelisteInUseText);
    }
}

TEST_F(KundeListTest, TwoWritersLoseNoEntry) {
    TPrvdKundeListObj seed;
    seed.Add(Entry("0"));
    ASSERT_TRUE(seed.SaveAllToFile(file_));
    constexpr int kPerWriter = 25;
    auto writer = [&](const std::string& prefix) {
        TPrvdKundeListObj list;
        for (int i = 0; i < kPerWriter; ++i) {
            if (!list.SaveEntry(file_, false, *Entry(prefix + std::to_string(i)))) {
                return false;
            }
        }
        return true;
    };
    pid_t pids[2];
    const char* prefixes[2] = {"A", "B"};
    for (int w = 0; w < 2; ++w) {
        pids[w] = ::fork();
        if (pids[w] == 0) {
            ::_exit(writer(prefixes[w]) ? 0 : 1);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TPrvdKundeListObj all;
    ASSERT_TRUE(all.LoadFromFile(file_));
    EXPECT_EQ(all.Count(), 1 + 2 * kPerWriter);
    for (const char* p : prefixes) {
        for (int i = 0; i < kPerWriter; ++i) {
            EXPECT_GE(all.IndexOfKundeId(p + std::to_string(i)), 0) << p << i;
        }
    }
}

// ---- Sort keys -------------------------------------------------------------------------------

struct KeyCase {
    int key;
    const char* expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key " << c.key;
}

class SortKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SortKeyTest, Text) {
    TPrvdKundeBlockObj e;
    e.SetKundeId("12345");
    e.LoebeNr = 3;
    e.SetNavn("Hansen");
    e.SetOprOpr("AB");
    e.OprDato = static_cast<std::int16_t>(42368); // 01-01-2016: negative as a signed number
    e.SetRetOpr("CD");
    e.SetOptOpr("EF");
    e.OptDato = 42370.75;
    e.Year = 2016;
    EXPECT_EQ(e.GetSortKey(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SortKeyTest,
    ::testing::Values(KeyCase{0, "12345"}, KeyCase{1, "03"}, KeyCase{2, "Hansen"}, KeyCase{3, "AB"},
                      // Days are unsigned; "no day" (-1) gives an empty text that sorts first.
                      KeyCase{4, "000000000042368"}, KeyCase{5, "CD"}, KeyCase{6, ""}, KeyCase{7, "EF"},
                      KeyCase{8, "000000000042370"}, KeyCase{9, "12345"}, KeyCase{10, "2016"},
                      KeyCase{11, "12345032016"}, KeyCase{12, ""}),
    ::kursvang::test_support::ReadableName());

std::string Order(const TPrvdKundeListObj& list) {
    std::string s;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        s += (i ? "," : "") + list.EntryAt(i)->GetKundeId();
    }
    return s;
}

TEST(KundeListSort, NamesIgnoreCaseAndRunningNumbersHaveTwoDigits) {
    TPrvdKundeListObj list;
    list.Add(Entry("1", "Bent"));
    list.Add(Entry("2", "anders"));
    list.Add(Entry("3", "Ærø"));
    list.Add(Entry("4", "åge"));
    list.Sort(2, false);
    // anders, Bent, åge, Ærø: upper-cased by the Danish table and compared by
    // Windows-1252 bytes, where Å (C5) comes before Æ (C6).
    EXPECT_EQ(Order(list), "2,1,4,3");
}

TEST(KundeListSort, RunningNumbers) {
    TPrvdKundeListObj list;
    list.Add(Entry("a", "", 9));
    list.Add(Entry("b", "", 10));
    list.Sort(1, true);
    EXPECT_EQ(Order(list), "b,a"); // "10" before "09" descending
}

TEST(KundeListSort, DaysSortAsDatesAndNoDayFirst) {
    // 01-01-2016 (42368) and 31-12-2016 (42733) are both negative as int16;
    // 01-01-1985 (31046) is not. Sorted by creation day, oldest first.
    TPrvdKundeListObj list;
    auto add = [&](const std::string& id, int day) {
        auto e = Entry(id);
        e->OprDato = static_cast<std::int16_t>(day);
        list.Add(std::move(e));
    };
    add("late2016", 42733);
    add("none", 65535);
    add("early2016", 42368);
    add("1985", 31046);
    list.Sort(4, false);
    EXPECT_EQ(Order(list), "none,1985,early2016,late2016");
    list.Sort(4, true); // newest first
    EXPECT_EQ(Order(list), "late2016,early2016,1985,none");
}

TEST(KundeListSort, EqualKeysKeepDescendingCustomerNumbers) {
    TPrvdKundeListObj list;
    list.Add(Entry("1", "Same"));
    list.Add(Entry("3", "Same"));
    list.Add(Entry("2", "Same"));
    list.Sort(2, false);
    EXPECT_EQ(Order(list), "3,2,1");
    list.Sort(0, false);
    EXPECT_EQ(Order(list), "1,2,3");
}

TEST(KundeListObj, ListOperations) {
    TPrvdKundeListObj list;
    list.Add(Entry("A"));
    list.Add(Entry("B"));
    EXPECT_EQ(list.IndexOfKundeId("B"), 1);
    EXPECT_EQ(list.IndexOfKundeId("b"), -1);
    TPrvdKundeBlockObj* b = list.EntryAt(1);
    EXPECT_EQ(list.IndexOf(b), 1);
    auto copy = CloneAs(list);
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_NE(copy->EntryAt(1), b);
    auto taken = list.Extract(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetKundeId(), "A");
    EXPECT_EQ(list.Extract(5), nullptr);
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// Numbers are looked up through an index: every change of the list and every
// entry whose number changes in place must leave it answering what a walk of
// the list answers.
TEST(KundeListObj, TheNumberIndexFollowsEveryChange) {
    auto walk = [](const TPrvdKundeListObj& list, const std::string& id) {
        for (std::int32_t i = 0; i < list.Count(); ++i)
            if (list.EntryAt(i)->GetKundeId() == id)
                return i;
        return std::int32_t{-1};
    };
    const std::vector<std::string> ids = {"A", "a", "B", "C", "D", "E", ""};
    auto agrees = [&](const TPrvdKundeListObj& list, const char* step) {
        for (const std::string& id : ids)
            EXPECT_EQ(list.IndexOfKundeId(id), walk(list, id)) << step << ": " << id;
    };
    TPrvdKundeListObj list;
    for (const char* id : {"B", "A", "B", "a"})
        list.Add(Entry(id));
    agrees(list, "duplicates and case");
    EXPECT_EQ(list.IndexOfKundeId("B"), 0);
    list.Add(Entry("C"));
    agrees(list, "added after a look-up");
    list.Extract(0);
    agrees(list, "first removed");
    EXPECT_EQ(list.IndexOfKundeId("B"), 1);
    list.EntryAt(0)->SetKundeId("B");
    agrees(list, "renamed to a number found later in the list");
    EXPECT_EQ(list.IndexOfKundeId("B"), 0);
    Entry("D")->AssignTo(*list.EntryAt(3));
    agrees(list, "assigned over");
    list.Sort(2, true);
    agrees(list, "sorted");
    auto copy = CloneAs(list);
    copy->EntryAt(0)->SetKundeId("E");
    agrees(*copy, "renamed in the copy");
    agrees(list, "the original after its copy was renamed");
    auto taken = list.Extract(1);
    taken->SetKundeId("E");
    agrees(list, "renamed after it was taken out");
    list.Clear();
    agrees(list, "cleared");
}

} // namespace
} // namespace kursvang
