/*
 * Checks how master data, operator lists, countries, comments and transfer texts get to disk and
 * back, and how a customer file is restored from its backup. The byte tests save a block to a
 * temporary file, compare it with a stored fixture or a hand-built string, and load it again.
 * Master data has one field order in memory and another in the file, so several tests look at both
 * sides of that conversion. The restore tests redirect the settings directory first, because the
 * restore finds its two paths in the settings.
 */
#include "datafiles_test_support.h"
#include "kursvang/datafiles/priv_data.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/foundation/settings.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kursvang {
namespace {

using namespace testing_support;

// EXPECT is used since ASSERT needs a function that returns void, so a fixture of the wrong size
// goes on to the copy. The min keeps that copy inside the record, and the missing rest stays zero.
StamdataBytes MemoryRecord() {
    const std::string bytes = ReadBytes(Fixture("stamdata_memory.bin"));
    StamdataBytes record{};
    EXPECT_EQ(bytes.size(), kStamdataSize);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kStamdataSize), record.begin());
    return record;
}

// ---- STAMDATA ---------------------------------------------------------------------------------------

TEST(StamdataFile, GoldenBytesOfANewFileAndTheWayBack) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    TPrvdStamdataObj block;
    block.Record = MemoryRecord();
    // The save reorders the record for the file, so a copy taken beforehand is needed to see
    // whether the memory order came back.
    const StamdataBytes memory = block.Record;

    ASSERT_TRUE(SavePrvdStamdata(file, block));
    EXPECT_EQ(block.Record, memory); // back in memory order
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("stamdata_new_file.prvd")));

    auto loaded = LoadPrvdStamdata(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Record, memory);
    EXPECT_EQ(loaded->GetKundeNr(), "12345");
    EXPECT_EQ(loaded->GetNavn(), "Søren Ærø Åberg");
    EXPECT_EQ(loaded->GetNavn2(), "Grethe Ærø");
    EXPECT_EQ(loaded->GetOprOpr(), "ABC");
    EXPECT_EQ(loaded->GetRetOpr(), "XYZ");
    EXPECT_EQ(loaded->GetAdresseLinie(1, 1), "Adresse 1");
    EXPECT_EQ(loaded->GetAdresseLinie(1, 4), "Adresse 4");
    EXPECT_EQ(loaded->GetAdresseLinie(2, 3), "Anden adresse 3");
    EXPECT_EQ(loaded->GetAdresseLinie(3, 1), "");
    EXPECT_EQ(StamdataText(loaded->Record, stamdata::kBy, 50), "Århus C");
    EXPECT_EQ(StamdataI32(loaded->Record, stamdata::kPostNr), 8000);
    EXPECT_EQ(StamdataU16(loaded->Record, stamdata::kKommuneKode1), 751);
    EXPECT_EQ(StamdataU16(loaded->Record, stamdata::kKommuneKode2), 461);
}

TEST(StamdataFile, FileOrderPutsTheCodesAtTheOtherPlace) {
    // In the file the two municipality codes lie at 0x664 and 0x666.
    const std::string file = ReadBytes(Fixture("stamdata_new_file.prvd"));
    const std::size_t record = 268 + 2 + 1 + 9 + 4; // id, empty DescStr, "STAMDATA", Version
    // Joins two bytes, low one first. The cast to unsigned char prevents sign extension: 751 is
    // stored as EF 02, and EF as a negative char would set the upper bits of the result.
    const auto u16 = [&](std::size_t off) {
        return static_cast<unsigned>(static_cast<unsigned char>(file[record + off])) |
               (static_cast<unsigned>(static_cast<unsigned char>(file[record + off + 1])) << 8);
    };
    EXPECT_EQ(u16(0x664), 751u);
    EXPECT_EQ(u16(0x666), 461u);
    EXPECT_EQ(u16(0x65D), 999u);
}

TEST(StamdataFile, UnconvertedRecordIsRepairedOnLoad) {
    // The fixture still holds list indexes where codes are expected, and the load itself must
    // convert them. The checks below cover both converted values and values taken over as they
    // stood.
    auto loaded = LoadPrvdStamdata(Fixture("stamdata_unconverted.prvd"));
    ASSERT_NE(loaded, nullptr);
    const StamdataBytes& r = loaded->Record;
    // Indexes 57 and 191 became codes 0 and 407 in file order: the memory 999 fields.
    EXPECT_EQ(StamdataU16(r, stamdata::kKommune999_1), 0);
    EXPECT_EQ(StamdataU16(r, stamdata::kKommune999_2), 407);
    // The memory code fields keep what the file held at 0x664 (the codes written by this program).
    EXPECT_EQ(StamdataU16(r, stamdata::kKommuneKode1), 751);
    EXPECT_EQ(r[stamdata::kKommuneKonverteret], 1);
    // Both ends belong to the range, so 25 bytes must be zero after the repair.
    for (std::size_t i = 0x69A; i <= 0x6B2; ++i) {
        EXPECT_EQ(r[i], 0) << i;
    }
    // The start of "no date" became 1 January of the reference year (2016).
    EXPECT_EQ(StamdataI32(r, stamdata::kPeriodeStart), 42368);
}

TEST(StamdataFile, SaveKeepsMemoryOrderAlsoWhenRefused) {
    TempDir dir;
    const std::string file = dir.File("v130.dat");
    {
        // The inner scope ends the writer before the save opens the same file. What stays on disk
        // is a header with the numbers 3 and 130 and no block, which the save refuses.
        TPrvdStrmObj w;
        w.OpenWriteStrm(file);
        w.WriteHeaderStr(UpdatePrvdHeader(BuildPrvdHeader(""), 3, 130));
        w.CloseStrm();
    }
    TPrvdStamdataObj block;
    block.Record = MemoryRecord();
    std::string error;
    // A refusal is a false result with a text, not an exception. The record must come back as it
    // was passed in, as one left in file order would give wrong fields on the next read.
    EXPECT_FALSE(SavePrvdStamdata(file, block, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(block.Record, MemoryRecord());
}

TEST(StamdataBlock, SetStamdataAarWorksOnTheBlock) {
    TPrvdStamdataObj block;
    block.Record = MemoryRecord(); // periods of 2016
    // Day numbers count from 1 January 1900 as day 0: 116 years of 365 days plus 28 leap days make
    // 42368 for 1 January 2016. The start day is held in 16 bits and must be read unsigned, as
    // 42734 is above 32767.
    SetStamdataAar(false, "2017", block);
    // 2016 has 366 days: 01.01.2017 is 42368 + 366, 31.12.2017 is 42734 + 364.
    EXPECT_EQ(StamdataU16(block.Record, stamdata::kStartDag1), 42734);
    EXPECT_EQ(StamdataI32(block.Record, stamdata::kPeriodeStart), 42734);
    EXPECT_EQ(StamdataI32(block.Record, stamdata::kPeriodeSlut), 43098);
}

TEST(StamdataBlock, SettersCutAndCloneCopies) {
    TPrvdStamdataObj block;
    block.SetKundeNr(std::string(25, '7'));
    EXPECT_EQ(block.GetKundeNr(), std::string(20, '7'));
    block.SetAdresseLinie(2, 4, "Sidste linje");
    block.SetAdresseLinie(2, 5, "ignoreret");
    EXPECT_EQ(StamdataText(block.Record, 0x30A, 80), "Sidste linje");
    auto clone = CloneAs(block);
    EXPECT_TRUE(clone->IsEqual(&block));
    clone->SetNavn("Anden");
    EXPECT_FALSE(clone->IsEqual(&block));
    block.ClearRecord();
    EXPECT_EQ(block.GetKundeNr(), "");
}

// ---- Operators --------------------------------------------------------------------------------------

std::unique_ptr<TPrvdOprObj> Operator(const std::string& id, const std::string& name) {
    auto opr = std::make_unique<TPrvdOprObj>();
    opr->SetId(id);
    opr->SetName(name);
    return opr;
}

// Texts are stored as single bytes with a length in front, so Åse takes 03 C5 73 65, although the
// source string has four bytes in UTF-8.
TEST(Operators, RecordIsNameThenFourByteInitials) {
    TempDir dir;
    const std::string file = dir.File("BRUGERID.DAT");
    TPrvdOprListObj list;
    list.Add(Operator("AB", "Åse"));
    ASSERT_TRUE(SavePrvdOperatoerList(file, list));
    // Explicit lengths keep the zero bytes in the literals below. The split after the escape for 2
    // is needed because A and B are hex digits and would become part of it.
    const std::string bytes = ReadBytes(file);
    // 8050, DescStr "", BookMarkStr "OPERATOERLIST", Version 0, list 105 with one 8040 record.
    const std::string expected = std::string("\x72\x1F\x00", 3) +
                                 "\x0D"
                                 "OPERATOERLIST" +
                                 std::string(4, '\0') + std::string("\x69\x00\x01\x00\x68\x1F", 6) +
                                 "\x03"
                                 "\xC5"
                                 "se" +
                                 std::string("\x02"
                                             "AB\x00",
                                             4);
    EXPECT_EQ(bytes.substr(268, expected.size()), expected);
}

// A search id is cut to three characters and must then match in full, case included: ABCD finds
// ABC, but X does not find XY.
TEST(Operators, IndexOfIdComparesThreeCharactersExactly) {
    TPrvdOprListObj list;
    list.Add(Operator("XY", "Xenia"));
    list.Add(Operator("ABC", "Anne"));
    EXPECT_EQ(list.IndexOfId("ABCD"), 1);
    EXPECT_EQ(list.IndexOfId("abc"), -1);
    EXPECT_EQ(list.IndexOfId("XY"), 0);
    EXPECT_EQ(list.IndexOfId("X"), -1);
    EXPECT_EQ(list.GetOpr(2), nullptr);
    EXPECT_EQ(list.Delete(5, true), nullptr);
    // With false as the second argument the removed operator is handed to the caller, who then
    // owns it.
    auto taken = list.Delete(0, false);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetName(), "Xenia");
    EXPECT_EQ(list.Count(), 1);
}

// The Part's list save rewrites the whole file and drops every other block;
// it now replaces only the operator section.
TEST(Operators, SaveKeepsTheOtherBlocksOfTheFile) {
    TempDir dir;
    const std::string file = dir.File("BRUGERID.DAT");
    // A comment block under another bookmark name plays the neighbour. It is written first, so the
    // operator save has to add its section to an existing file.
    TPrvdLbnrKommentarObj sibling;
    sibling.SetBookMarkStr("SIBLINGDATA");
    sibling.Kommentar.SetValue("tilhører et andet program");
    ASSERT_TRUE(SavePrvdLbnrKommentar(file, sibling));
    EXPECT_EQ(LoadPrvdOperatoerList(file), nullptr);

    TPrvdOprListObj list;
    list.Add(Operator("ABC", "Anne"));
    ASSERT_TRUE(SavePrvdOperatoerList(file, list));
    // The second save must replace the section of the first: the block count below is 2, the
    // neighbour and one operator list, not 3.
    list.Add(Operator("DEF", "Dorte"));
    ASSERT_TRUE(SavePrvdOperatoerList(file, list));

    auto loaded = LoadPrvdOperatoerList(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqual(&list));
    TPrivDataObj all;
    ASSERT_TRUE(all.LoadAll(file));
    EXPECT_EQ(all.BlockCount(), 2);
    EXPECT_GE(all.IndexOfBlock("SIBLINGDATA"), 0);
}

// ---- Countries, comment, transfers ------------------------------------------------------------------

TEST(Countries, AreReadThroughTheFactory) {
    TempDir dir;
    const std::string file = dir.File("lande.dat");
    TPrvdLandeListObj lande;
    lande.SetBookMarkStr("LANDE");
    auto dk = std::make_unique<TPrvdLandeObj>();
    dk->Id.SetValue("DK");
    dk->Name.SetValue("Danmark");
    lande.Add(std::move(dk));
    TPrivDataObj writer;
    // The writer takes ownership of its blocks, so it gets a clone and the original stays here for
    // the comparison at the end.
    writer.AddBlock(CloneAs(lande));
    ASSERT_TRUE(writer.SaveAll(file));
    TPrivDataObj reader;
    ASSERT_TRUE(reader.LoadAll(file));
    auto* loaded = dynamic_cast<TPrvdLandeListObj*>(reader.BlockAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->GetLand(0)->Name.GetValue(), "Danmark");
    EXPECT_TRUE(loaded->IsEqual(&lande));
}

// The block id 0x1F9A is 8090. The comment follows as 6B 00, the length 9 and nine single-byte
// characters.
TEST(LbnrKommentar, RecordAndRoundTrip) {
    TempDir dir;
    const std::string file = dir.File("12345.6D2");
    TPrvdLbnrKommentarObj block;
    block.Kommentar.SetValue("Ægtefælle");
    ASSERT_TRUE(SavePrvdLbnrKommentar(file, block));
    const std::string expected = std::string("\x9A\x1F\x00", 3) +
                                 "\x0D"
                                 "LBNRKOMMENTAR" +
                                 std::string(4, '\0') + std::string("\x6B\x00\x09", 3) + "\xC6gtef\xE6lle";
    EXPECT_EQ(ReadBytes(file).substr(268, expected.size()), expected);
    auto loaded = LoadPrvdLbnrKommentar(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Kommentar.GetValue(), "Ægtefælle");
    EXPECT_EQ(LoadPrvdOverfoersel(file), nullptr);
}

// A text takes 6B 00 and a length byte even when it is empty, so its place tells which one it is.
// Here 2016 and 2015 come first, three empty texts follow, and vp is the sixth.
TEST(Overfoersel, SixTextsInOrder) {
    TempDir dir;
    const std::string file = dir.File("12345.6D1");
    TPrvdOverfoerselObj block;
    block.SidsteAar.SetValue("2016");
    block.ForrigeAar.SetValue("2015");
    block.SidsteVP.SetValue("vp");
    ASSERT_TRUE(SavePrvdOverfoersel(file, block));
    const std::string bytes = ReadBytes(file);
    const std::string expected = std::string("\xA4\x1F\x00", 3) +
                                 "\x0B"
                                 "OVERFOERSEL" +
                                 std::string(4, '\0') + std::string("\x6B\x00\x04", 3) + "2016" +
                                 std::string("\x6B\x00\x04", 3) + "2015" +
                                 std::string("\x6B\x00\x00\x6B\x00\x00\x6B\x00\x00\x6B\x00\x02", 12) + "vp";
    EXPECT_EQ(bytes.substr(268, expected.size()), expected);
    auto loaded = LoadPrvdOverfoersel(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqual(&block));
}

// ---- Restore from backup ---------------------------------------------------------------------------

class RestoreFromBackup : public ::testing::Test {
protected:
    // Sends the settings to a directory of this test, so that Point does not write into the user's
    // own configuration. The old value is copied because setenv may invalidate the pointer from
    // getenv; nullopt stands for a variable that was not set.
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
    }
    // Puts the variable back, or removes it if it was unset, which is not the same as empty.
    // Otherwise later tests in the process would keep using this directory.
    void TearDown() override {
        if (oldConfig_) {
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    // Stores the two paths under the setting names where the restore looks for them.
    void Point(const std::string& file, const std::string& backup) {
        bool shown = false;
        bool ok = true;
        WriteStrSetting(true, 0, "", 0, "Kundeliste", "Kundefil", true, "", "", "", file, shown, ok);
        WriteStrSetting(true, 0, "", 0, "Kundeliste", "Backup", true, "", "", "", backup, shown, ok);
    }
    TempDir dir_;
    std::optional<std::string> oldConfig_;
};

TEST_F(RestoreFromBackup, CopiesOnlyWhenTheFileLacksMasterData) {
    const std::string file = dir_.File("kunde.dat");
    const std::string backup = dir_.File("kunde.bak");
    Point(file, backup);
    EXPECT_EQ(GetKundelisteFilNavn(0), file);
    EXPECT_EQ(GetKundelisteFilNavn(1), backup);

    TPrvdLbnrKommentarObj comment;
    ASSERT_TRUE(SavePrvdLbnrKommentar(file, comment));
    TPrvdStamdataObj master;
    master.Record = MemoryRecord();
    ASSERT_TRUE(SavePrvdStamdata(backup, master));

    std::string error;
    // True means that the backup was copied as a whole, so the comment block saved above is gone
    // afterwards.
    EXPECT_TRUE(RestoreKundefilFromBackup(&error)) << error;
    EXPECT_EQ(ReadBytes(file), ReadBytes(backup));
    // Now the file has master data: nothing more to do.
    EXPECT_FALSE(RestoreKundefilFromBackup(&error));
    // False has two meanings, and the text tells them apart: empty for nothing to do, filled for a
    // failure.
    EXPECT_TRUE(error.empty());
}

// A customer file that exists but cannot be read is damaged: the backup is
// not copied over it, and the caller learns why (the read's error).
TEST_F(RestoreFromBackup, ADamagedFileIsReportedAndKept) {
    const std::string file = dir_.File("kunde.dat");
    const std::string backup = dir_.File("kunde.bak");
    Point(file, backup);
    TPrvdStamdataObj master;
    master.Record = MemoryRecord();
    ASSERT_TRUE(SavePrvdStamdata(backup, master));
    ASSERT_TRUE(SavePrvdStamdata(file, master));
    // The file loses its tail (its list of sections): a valid header, data, no trailer.
    std::string damaged = ReadBytes(file);
    // The last four bytes of a file hold the position of its section list, so this cut takes the
    // way to the sections away while header and data stay.
    damaged.resize(damaged.size() - 15);
    WriteBytes(file, damaged);

    std::string error;
    // Starting from true shows that the call really returned false; an escaped exception would
    // leave it true.
    bool restored = true;
    EXPECT_NO_THROW(restored = RestoreKundefilFromBackup(&error));
    EXPECT_FALSE(restored);
    EXPECT_NE(error.find("kunne ikke læses"), std::string::npos) << error;
    EXPECT_NE(error.find("beskadiget"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file), damaged);
}

// The Part lets the read error of a missing file escape; it is now caught and described.
TEST_F(RestoreFromBackup, ReadErrorsAreReportedNotRaised) {
    Point(dir_.File("mangler.dat"), dir_.File("mangler.bak"));
    std::string error;
    bool restored = true;
    EXPECT_NO_THROW(restored = RestoreKundefilFromBackup(&error));
    EXPECT_FALSE(restored);
    EXPECT_FALSE(error.empty());

    // A file without master data and a missing backup.
    const std::string file = dir_.File("kunde.dat");
    // This time the customer file can be read, but there is nothing to copy from.
    TPrvdLbnrKommentarObj comment;
    ASSERT_TRUE(SavePrvdLbnrKommentar(file, comment));
    Point(file, dir_.File("mangler.bak"));
    EXPECT_NO_THROW(restored = RestoreKundefilFromBackup(&error));
    EXPECT_FALSE(restored);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace kursvang
