// The rules of the open dialog (filters, preview), of earlier years' files
// and of running numbers.

#include "kundeliste_test_support.h"
#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/datafiles/loebe_nr.h"
#include "kursvang/datafiles/tidligere_filer.h"
#include "kursvang/foundation/settings.h"

#include <fstream>

namespace kursvang::testing_support {
namespace {

// Checks how customer files are offered, previewed, linked to earlier years and numbered, using
// real files written to disk and read back. The filter and year tests need no files. The rest
// build on one another: KundeFilDialogs adds a writer of master data to KundelisteFixture, and
// RunningNumbers adds a ready-loaded LoebeNrModel. The file name carries much of the meaning,
// since in "12345.6D3" the 6 is the last digit of the year and the 3 the running number. Many
// tests therefore vary the extension or its case and then look at the returned paths, the stored
// blocks or the files left behind.
std::string Masks(const std::vector<FileFilterEntry>& filter) {
    std::string out;
    for (const auto& e : filter) {
        out += e.mask + "|";
    }
    return out;
}

// The index picks the year relative to the base year: with 2016, index 2 gives digit 6 and index 1
// gives digit 5. Of the sets tried, only 0x0F adds the entry for every year, *.*D*, and it stands
// between the year's own entry and *.*.
TEST(VelkarPreviewFilter, YearIndexAndFilterSet) {
    EXPECT_EQ(Masks(VelkarFilter("Dazeviruri", 2016, 2, 0x04)), "*.6D*|*.*|");
    EXPECT_EQ(Masks(VelkarFilter("Dazeviruri", 2016, 2, 0x0F)), "*.6D*|*.*D*|*.*|");
    EXPECT_EQ(Masks(VelkarFilter("Dazeviruri", 2016, 1, 0x02)), "*.5D*|*.*|");
    const auto f = VelkarFilter("Velkar:Dazeviruri", 2016, 2, 0x0F);
    EXPECT_EQ(f[0].description, "Velkar:Dazeviruri 2016 kundefil (*.6D*)");
    EXPECT_EQ(f[1].description, "Velkar:Dazeviruri kundefil (*.*D*)");
    EXPECT_EQ(f[2].description, "Alle filer (*.*)");
    // Ten year digits (0 to 9) times nine running numbers (1 to 9) make 90 extensions, in the
    // order 0D1 to 9D9.
    EXPECT_EQ(CustomPreviewExtensions().size(), 90u);
    EXPECT_EQ(CustomPreviewExtensions().front(), "0D1");
    EXPECT_EQ(CustomPreviewExtensions().back(), "9D9");
}

TEST(VelkarPreviewFilter, InitialisationIsRemembered) {
    // The state is held outside the test, so it is cleared first; otherwise an earlier
    // initialisation in the same process would make the next check fail.
    ResetVelkarPreview();
    EXPECT_FALSE(VelkarPreviewInitialized());
    InitVelkarPreview("Dazeviruri", 2016);
    EXPECT_TRUE(VelkarPreviewInitialized());
    EXPECT_EQ(VelkarPreviewBaseYear(), 2016);
}

TEST(KundeFilYear, PeriodStartYearAndYearDigit) {
    // A file with year digit 5 belongs to 2015 when its period starts in 2009 to 2018.
    for (int start = 2005; start <= 2022; ++start) {
        // The span tested lets the digit's year lie from six years after the start (2009) to three
        // years before it (2018). A start outside it must give some other year than 2015.
        const bool passes = KundeFilAarTekst(start, '5') == "2015";
        EXPECT_EQ(passes, start >= 2009 && start <= 2018) << start;
    }
    EXPECT_EQ(KundeFilAarTekst(2016, '6'), "2016");
    // The year may lie ahead of the start: 0 with 2019 gives 2020, not 2010.
    EXPECT_EQ(KundeFilAarTekst(2019, '0'), "2020");
}

class KundeFilDialogs : public KundelisteFixture {
protected:
    // A customer file whose period starts on 1 January of `startYear` (0: no period).
    void Customer(const std::string& path, int civil, int startYear, const std::string& kommentar = {}) {
        fs::create_directories(fs::path(path).parent_path());
        TPrvdStamdataObj block;
        block.SetNavn("Hans Hansen");
        block.SetNavn2("Grethe Hansen");
        // Civil status and the CPR numbers are set directly in the record, the CPR numbers in
        // packed form. Status 1 is shown as Gift and 2 as Ugift in the preview.
        SetStamdataByte(block.Record, stamdata::kCivilStatus, static_cast<std::uint8_t>(civil));
        SetStamdataI32(block.Record, stamdata::kCpr1, static_cast<std::int32_t>(CprToPacked("0102701234")));
        SetStamdataI32(block.Record, stamdata::kCpr2, static_cast<std::int32_t>(CprToPacked("0304725678")));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(SavePrvdStamdata(path, block));
        // The start day is written after the save's own year handling.
        auto loaded = LoadPrvdStamdata(path);
        // Day number 0 stands for no period and is written as it is, not converted from a date.
        SetStamdataU16(loaded->Record, stamdata::kStartDag1,
                       startYear == 0 ? 0 : DMYToDayNo(1, 1, startYear));
        ASSERT_TRUE(SavePrvdStamdata(path, *loaded));
        if (!kommentar.empty()) {
            TPrvdLbnrKommentarObj k;
            k.Kommentar.SetValue(kommentar);
            ASSERT_TRUE(SavePrvdLbnrKommentar(path, k));
        }
    }
};

TEST_F(KundeFilDialogs, PreviewOfAMarriedCoupleAndOfAnUnmarriedCustomer) {
    Customer(Lokal("2016/12345.6D3"), 1, 2016, "Ekstra");
    EXPECT_EQ(KundeFilPreviewLines(Lokal("2016/12345.6D3")),
              (std::vector<std::string>{"Dazeviruri 2016 kundefil", "", "Filnavn:\t12345", "Løbenummer:\t3",
                                        "Kommentar:", "Ekstra", "", "Civilstand: Gift", "", "Person 1",
                                        "Navn:\tHans Hansen", "Cpr:\t010270-1234", "", "Person 2",
                                        "Navn:\tGrethe Hansen", "Cpr:\t030472-5678"}));
    // The extension is in lower case here and must still be recognised.
    Customer(Lokal("2016/ugift.6d1"), 2, 2016);
    const auto lines = KundeFilPreviewLines(Lokal("2016/ugift.6d1"));
    // Without a comment the two comment lines fall away, which moves the civil status from index 7
    // to 5. A single person gets no "Person 1" heading either, which leaves nine lines.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "Civilstand: Ugift");
    EXPECT_EQ(lines[7], "Navn:\tHans Hansen");
    // The single person's number is expected without the hyphen that the married couple's numbers
    // have.
    EXPECT_EQ(lines[8], "Cpr:\t0102701234");
}

// Each file fails on one point: a.6X1 on its extension, b.6D1 on its missing period, c.6D1 on its
// content and none.6D1 on not existing. An empty list is the answer in each case.
TEST_F(KundeFilDialogs, NoPreviewForOtherExtensionsOrWithoutPeriod) {
    Customer(Lokal("2016/a.6X1"), 1, 2016);
    Customer(Lokal("2016/b.6D1"), 1, 0);
    std::ofstream(Lokal("2016/c.6D1")) << "ingen kundefil";
    EXPECT_TRUE(KundeFilPreviewLines(Lokal("2016/a.6X1")).empty());
    EXPECT_TRUE(KundeFilPreviewLines(Lokal("2016/b.6D1")).empty());
    EXPECT_TRUE(KundeFilPreviewLines(Lokal("2016/c.6D1")).empty());
    EXPECT_TRUE(KundeFilPreviewLines(Lokal("2016/none.6D1")).empty());
}

TEST_F(KundeFilDialogs, EarlierYearsAreProposedCheckedAndSaved) {
    Customer(Lokal("2016/12345.6D2"), 1, 2016);
    // The earlier file lies in the same folder with the same number and running number; only the
    // year digit and the case of the d differ. The search must return the name as it is on disk.
    Customer(Lokal("2016/12345.5d2"), 1, 2015);
    EXPECT_EQ(FindTidligereFil(Lokal("2016/12345.6D2"), 2015), Lokal("2016/12345.5d2"));
    EXPECT_EQ(FindTidligereFil(Lokal("2016/12345.6D2"), 2014), "");
    TidligereFilerModel model;
    EXPECT_FALSE(model.Load(Lokal("2016/none.6D2"), 2016));
    ASSERT_TRUE(model.Load(Lokal("2016/12345.6D2"), 2016));
    // For 2016, sidste is the 2015 file and forrige the one for 2014, which stays empty because no
    // such file was made.
    EXPECT_EQ(model.sidste, Lokal("2016/12345.5d2"));
    EXPECT_EQ(model.forrige, "");
    // Checks: the year digit, the period's year, and a period of 0.
    EXPECT_TRUE(CheckTidligereFil(Lokal("2016/12345.5d2"), 2015));
    EXPECT_FALSE(CheckTidligereFil(Lokal("2016/12345.6D2"), 2015));
    // The digit 5 fits 2015 but the period starts in 2019, so this file is refused on its period
    // alone.
    Customer(Lokal("2015/x.5D1"), 1, 2019);
    Customer(Lokal("2015/y.5D1"), 1, 0);
    EXPECT_FALSE(CheckTidligereFil(Lokal("2015/x.5D1"), 2015));
    EXPECT_TRUE(CheckTidligereFil(Lokal("2015/y.5D1"), 2015));
    // The first path is checked against the year before the one given, here 2015. An empty path
    // needs no check, which is why two empty paths pass even with a null check function, while a
    // filled one does not.
    EXPECT_TRUE(TidligereFilerOk(model.sidste, "", 2016, CheckTidligereFil));
    EXPECT_FALSE(TidligereFilerOk(Lokal("2016/12345.6D2"), "", 2016, CheckTidligereFil));
    EXPECT_FALSE(TidligereFilerOk(model.sidste, "", 2016, nullptr));
    EXPECT_TRUE(TidligereFilerOk("", "", 2016, nullptr));
    // The test makes no file at this place, yet it is stored and comes back on the next load.
    model.forrige = "/andet/sted/12345.4D2";
    std::string error;
    ASSERT_TRUE(model.Save(&error)) << error;
    auto block = LoadPrvdOverfoersel(Lokal("2016/12345.6D2"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->SidsteAar.GetValue(), Lokal("2016/12345.5d2"));
    EXPECT_EQ(block->ForrigeAar.GetValue(), "/andet/sted/12345.4D2");
    // A stored place wins over the proposal.
    TidligereFilerModel again;
    ASSERT_TRUE(again.Load(Lokal("2016/12345.6D2"), 2016));
    EXPECT_EQ(again.forrige, "/andet/sted/12345.4D2");
}

TEST_F(KundeFilDialogs, FailedWriteOfThePlacesIsReported) {
    Customer(Lokal("2016/12345.6D2"), 1, 2016);
    TidligereFilerModel model;
    ASSERT_TRUE(model.Load(Lokal("2016/12345.6D2"), 2016));
    // The file is damaged after the load, so that it is the save that meets the failure.
    std::ofstream(Lokal("2016/12345.6D2"), std::ios::trunc) << "beskadiget";
    std::string error;
    EXPECT_FALSE(model.Save(&error));
    EXPECT_FALSE(error.empty());
}

class RunningNumbers : public KundeFilDialogs {
protected:
    // Writes one file for each number and returns a model loaded from them. The first number is
    // the one handed to Setup, so the list must not be empty. Number 1 gets no comment, the others
    // "nr 2" and so on.
    LoebeNrModel Model(const std::vector<int>& numbers) {
        for (int n : numbers) {
            MakeKundeFil(Lokal("2016/12345.6D" + std::to_string(n)), "Hans", 42400,
                         n == 1 ? "" : "nr " + std::to_string(n));
        }
        LoebeNrModel model;
        model.Setup(Lokal("2016"), "12345.6D" + std::to_string(numbers.front()));
        model.LoadAll();
        return model;
    }
};

TEST_F(RunningNumbers, FreeNumbersAndTheProposal) {
    struct Case {
        std::vector<int> numbers;
        std::vector<int> free;
        int proposed;
    } cases[] = {
        {{1}, {2, 3, 4, 5, 6, 7, 8, 9}, 2},
        {{1, 2, 5}, {3, 4, 6, 7, 8, 9}, 6},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {9}, 9},
        {{1, 9}, {2, 3, 4, 5, 6, 7, 8}, 2},
    };
    // The proposal is the number after the highest one in use, even with gaps below: 1, 2 and 5
    // give 6, not 3. When 9 is taken there is none after it, and the lowest free number is
    // proposed, so 1 and 9 give 2.
    for (const auto& c : cases) {
        // Files left from the case before would count as taken numbers.
        fs::remove_all(root_ / "lokal/2016");
        LoebeNrModel model = Model(c.numbers);
        EXPECT_EQ(model.FreeNumbers(), c.free);
        EXPECT_EQ(model.ProposedNumber(), c.proposed);
        EXPECT_EQ(model.Items().size(), c.numbers.size());
    }
}

TEST_F(RunningNumbers, CreateCopiesWithACommentAndDeleteRemovesTheFile) {
    LoebeNrModel model = Model({1});
    EXPECT_EQ(model.Caption(), "Løbenummer for kundenr. 12345");
    EXPECT_EQ(model.Items().front().second, " 1 ");
    EXPECT_FALSE(model.Create(1, 1, "x")); // not free
    ASSERT_TRUE(model.Create(1, 3, "Kopi"));
    EXPECT_TRUE(Exists(Lokal("2016/12345.6D3")));
    EXPECT_EQ(LoadPrvdLbnrKommentar(Lokal("2016/12345.6D3"))->Kommentar.GetValue(), "Kopi");
    EXPECT_EQ(LoadPrvdStamdata(Lokal("2016/12345.6D3"))->GetNavn(), "Hans");
    EXPECT_EQ(model.Items().back().second, " 3 Kopi");
    ASSERT_TRUE(model.Delete(3));
    EXPECT_FALSE(Exists(Lokal("2016/12345.6D3")));
    EXPECT_EQ(model.Items().size(), 1u);
    // The name is only put together from the number; the file itself was deleted above.
    EXPECT_EQ(model.NameWith(3), "12345.6D3");
}

// A customer's files named in lower case (as an earlier program saved them) are its running numbers all the
// same; a new running number is named by the rule of customer files, never a second file of a number.
TEST_F(RunningNumbers, FilesOfAnyCaseAreFoundAndANewOneFollowsTheRule) {
    for (const char* name : {"2016/ab2c.6D1", "2016/AB2C.6d2"}) {
        MakeKundeFil(Lokal(name), "Hans", 42400, "");
    }
    LoebeNrModel model;
    model.Setup(Lokal("2016"), "ab2c.6D1");
    model.LoadAll();
    // Numbers 1 and 2 are both taken, though the two names differ in case.
    EXPECT_EQ(model.FreeNumbers(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(model.PathOf(2), Lokal("2016/AB2C.6d2"));
    EXPECT_FALSE(model.Create(1, 2, "x"));
    ASSERT_TRUE(model.Create(1, 3, "Kopi"));
    // The copy's name is in upper case throughout, although its source is ab2c.6D1. The caption
    // below keeps the spelling given to Setup.
    EXPECT_TRUE(Exists(Lokal("2016/AB2C.6D3")));
    EXPECT_EQ(model.PathOf(3), Lokal("2016/AB2C.6D3"));
    ASSERT_TRUE(model.Delete(2));
    EXPECT_FALSE(Exists(Lokal("2016/AB2C.6d2")));
    EXPECT_EQ(model.Caption(), "Løbenummer for kundenr. ab2c");
}

TEST_F(RunningNumbers, TheOpenFileIsNotDeleted) {
    LoebeNrModel model = Model({1, 2});
    const std::string lock = KundeLockFileName(Lokal("2016/12345.6D2"));
    ASSERT_TRUE(LockKundeFil("12345", lock, false));
    EXPECT_FALSE(model.Delete(2));
    EXPECT_TRUE(Exists(Lokal("2016/12345.6D2")));
    // The lock is released here so that it does not outlast the test.
    UnlockKundeFil(lock);
}

TEST_F(RunningNumbers, FailedCommentWriteRestoresOnlyTheFileTheSettingNames) {
    LoebeNrModel model = Model({1, 2});
    // The settings name running number 1 (without master data) and its backup.
    std::ofstream(Lokal("2016/12345.6D1"), std::ios::trunc) << "";
    // The backup is a readable customer file, so a restore made by mistake would give number 1 a
    // size above zero and be seen in the last check.
    MakeKundeFil(Lokal("backup.6D1"), "Backup");
    bool warned = false;
    bool ok = true;
    WriteStrSetting(true, 0, "", 0, "Kundeliste", "Kundefil", true, "", "", "", Lokal("2016/12345.6D1"),
                    warned, ok);
    WriteStrSetting(true, 0, "", 0, "Kundeliste", "Backup", true, "", "", "", Lokal("backup.6D1"), warned,
                    ok);
    // Longer than a stream header, so it is a damaged file, not the remains of
    // an interrupted creation (which a save may replace).
    std::ofstream(Lokal("2016/12345.6D2"), std::ios::trunc) << std::string(400, 'x');
    EXPECT_FALSE(model.SaveComment(2, "ny"));
    ASSERT_FALSE(ui_.shown.empty());
    EXPECT_EQ(ui_.shown.back().text, kLbNrWriteFailed);
    // Index 1 is the entry of running number 2, which is marked with -1 after the failed write.
    EXPECT_EQ(model.List[1].LoebeNr, -1);
    EXPECT_EQ(fs::file_size(Lokal("2016/12345.6D1")), 0u); // not overwritten by the backup
}

} // namespace
} // namespace kursvang::testing_support
