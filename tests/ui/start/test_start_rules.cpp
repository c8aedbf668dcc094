// The start page's and the recent-files menu's rules, without widgets.

#include "kursvang/ui/start/file_history_list.h"
#include "kursvang/ui/start/last_used.h"
#include "temp_tree.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kursvang {
namespace {

using test::TempTree;

// Checks the rules behind the start page and the two recent-file lists: order, duplicates,
// loading, saving, filters, panel positions and date texts. The lists read and write a
// MemoryListStore, whose maps the tests fill beforehand and inspect afterwards. Files are created
// for real in a TempTree, since several rules depend on whether a file exists. GoogleTest builds a
// new fixture for each test, so neither files nor stored values carry over. This helper reduces
// entries to their file names, so that a whole list can be compared at once.
std::vector<std::string> names(const std::vector<TFileObj>& files) {
    std::vector<std::string> out;
    for (const TFileObj& f : files)
        out.push_back(f.FileName);
    return out;
}

struct LastUsedTest : ::testing::Test {
    TempTree tree;
    MemoryListStore store;
    std::vector<std::string> files;
    // Creates 10001.6D1 to 10007.6D1, with files[0] being the first. Seven is more than the
    // highest permitted FileCount of 5.
    void SetUp() override {
        for (int i = 1; i <= 7; ++i)
            files.push_back(tree.file("data/2016/1000" + std::to_string(i) + ".6D1"));
    }
};

TEST_F(LastUsedTest, ShowsTheFirstFileCountEntriesWhoseFilesExist) {
    TLastUsedObj list;
    ASSERT_TRUE(list.SetFileCount(5));
    // Add puts each file in front, so adding from the back leaves the list in the order files[0]
    // to files[6].
    for (int i = 6; i >= 0; --i)
        list.Add({files[static_cast<std::size_t>(i)], ""});
    ASSERT_EQ(list.Count(), 7);
    // The first five entries are picked before missing files are dropped. With files[1] gone four
    // remain, and files[5] does not move up to fill the place.
    std::filesystem::remove(files[1]);
    EXPECT_EQ(names(list.VisibleEntries("")),
              (std::vector<std::string>{files[0], files[2], files[3], files[4]}));
}

TEST_F(LastUsedTest, LoadsTheStoredEntriesThatExistAndClampsADamagedCount) {
    // Of three slots one entry survives: slot 2 names a missing file, slot 3 repeats slot 1, and
    // slot 4 is not read.
    store.ints["FileCount"] = 3;
    store.texts["FileName1"] = files[0];
    store.texts["FileName2"] = tree.path("gone.6D1");
    store.texts["FileName3"] = files[0]; // the same entry twice
    store.texts["FileName4"] = files[3]; // beyond the count
    TLastUsedObj list;
    list.LoadFrom(store);
    EXPECT_EQ(list.FileCount(), 3);
    EXPECT_EQ(names(list.Entries()), std::vector<std::string>{files[0]});

    // A count no page could show must not make the start read on and on.
    store.ints["FileCount"] = 2000000000;
    // Slots 1 to 4 now name four different existing files. The count is cut to 5, slot 5 has no
    // value, and so four entries are loaded.
    for (int i = 0; i < 4; ++i)
        store.texts["FileName" + std::to_string(i + 1)] = files[static_cast<std::size_t>(i)];
    TLastUsedObj big;
    big.LoadFrom(store);
    EXPECT_EQ(big.FileCount(), 5);
    EXPECT_EQ(big.Count(), 4);
    // A negative count becomes 0, and no entry is read although the slots are filled.
    store.ints["FileCount"] = -7;
    TLastUsedObj negative;
    negative.LoadFrom(store);
    EXPECT_EQ(negative.FileCount(), 0);
    EXPECT_EQ(negative.Count(), 0);

    MemoryListStore noKey;
    // Without the key the stored count of 5 is ignored.
    noKey.keyExists = false;
    noKey.ints["FileCount"] = 5;
    TLastUsedObj none;
    none.LoadFrom(noKey);
    EXPECT_EQ(none.FileCount(), 0);
}

TEST_F(LastUsedTest, SaveWritesLiveEntriesAndTidiesStaleValues) {
    // Leftovers in slots 3, 4, 5 and 7. Slot 6 is left out on purpose: it is the gap at which
    // tidying stops.
    store.texts["FileName3"] = "old3";
    store.texts["FileDesc3"] = "d3";
    store.texts["FileName4"] = "old4";
    store.texts["FileDesc4"] = "d4";
    store.texts["FileName5"] = "old5";
    store.texts["FileName7"] = "old7"; // behind a gap
    TLastUsedObj list;
    list.SetFileCount(3);
    list.Add({files[1], "b"});
    // Add takes a file that does not exist; existence matters when the list is loaded, shown or
    // saved.
    list.Add({tree.path("missing.6D1"), "m"});
    list.Add({files[0], ""});
    // List: files[0], missing, files[1]
    std::filesystem::remove(tree.path("missing.6D1"));
    // An entry keeps the slot of its place in the list. The missing file in place 2 leaves a hole,
    // and files[1] goes to slot 3 instead of moving up.
    list.SaveTo(store);
    EXPECT_EQ(store.ints["FileCount"], 3);
    EXPECT_EQ(store.texts["FileName1"], files[0]);
    EXPECT_FALSE(store.ValueExists("FileName2")); // its file is gone
    EXPECT_EQ(store.texts["FileName3"], files[1]);
    EXPECT_EQ(store.texts["FileDesc3"], "b");
    // Behind the list and beyond the count: deleted, up to the first gap.
    EXPECT_FALSE(store.ValueExists("FileName4"));
    EXPECT_FALSE(store.ValueExists("FileDesc4"));
    EXPECT_FALSE(store.ValueExists("FileName5"));
    EXPECT_TRUE(store.ValueExists("FileName7"));
    // Behind the list but within the count: emptied.
    list.Remove({files[1], "b"});
    // Two entries are left while the count is still 3, so slot 3 must be written as an empty text.
    // Slots beyond the count are deleted instead, as checked above.
    list.SaveTo(store);
    EXPECT_EQ(store.ReadStr("FileName3"), "");
    EXPECT_TRUE(store.ValueExists("FileName3"));

    MemoryListStore locked;
    // On a store that can't be written, saving leaves even the count unwritten.
    locked.writable = false;
    list.SaveTo(locked);
    EXPECT_FALSE(locked.ValueExists("FileCount"));
}

TEST_F(LastUsedTest, AddPutsTheFileInFrontWithoutDuplicates) {
    TLastUsedObj list;
    list.Add({files[0], ""});
    list.Add({files[1], ""});
    list.Add({files[2], ""});
    EXPECT_EQ(names(list.Entries()), (std::vector<std::string>{files[2], files[1], files[0]}));
    // Adding the file that is already in front changes nothing.
    list.Add({files[2], ""});
    EXPECT_EQ(names(list.Entries()), (std::vector<std::string>{files[2], files[1], files[0]}));
    // Blanks around the name are trimmed before comparing and storing, so this moves files[0] to
    // the front instead of adding a fourth entry.
    list.Add({"  " + files[0] + " ", ""});
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Entries()[0].FileName, files[0]);
    // Not cut to the count.
    list.SetFileCount(1);
    // Three entries plus a new one make four although the count is 1; the count limits what is
    // shown and saved, not what is held.
    list.Add({files[5], ""});
    EXPECT_EQ(list.Count(), 4);
}

// Upper-casing must also cover letters outside ASCII, such as æ and Æ. Name and description both
// have to match.
TEST(FileObj, SameAsComparesTrimmedUpperCasedNamesAndDescriptions) {
    EXPECT_TRUE((TFileObj{" /Data/æble.6d1 ", "Kunde"}.SameAs({"/DATA/ÆBLE.6D1", " kunde "})));
    EXPECT_FALSE((TFileObj{"/data/a.6d1", "x"}.SameAs({"/data/a.6d1", "y"})));
    EXPECT_FALSE((TFileObj{"/data/a.6d1", ""}.SameAs({"/data/b.6d1", ""})));
}

TEST(StartFilters, BelongsToYearComparesTheExtensionsFirstCharacter) {
    // The last digit of the year is compared with the first character of the extension: 2016 gives
    // 6, which fits .6D1 but not .5D1. An empty year lets each file through.
    EXPECT_TRUE(BelongsToYear("2016", "/d/12345.6D1"));
    EXPECT_FALSE(BelongsToYear("2016", "/d/12345.5D1"));
    EXPECT_TRUE(BelongsToYear("", "/d/12345.5D1"));
    // The dot belongs to a folder, so the file has no extension to compare. The next case has a
    // dot with nothing after it, and fails too.
    EXPECT_FALSE(BelongsToYear("2016", "/d.6/12345"));
    EXPECT_FALSE(BelongsToYear("2016", "/d/12345."));
}

TEST(StartFilters, FolderFilterOnLinuxPaths) {
    struct Case {
        const char* filter;
        const char* file;
        bool passes;
    };
    // A filter ending in a year folder also passes files in sibling year folders, so /data/2016
    // accepts /data/2015. Case and a closing slash are ignored. A folder with a non-numeric name,
    // another parent, a deeper folder or a bare file name is refused.
    const Case cases[] = {
        {"", "/anything/x.6D1", true},
        {"/data/2016", "/data/2015/1.6D1", true},
        {"/data/2016", "/data/2016/1.6D1", true},
        {"/DATA/2016", "/data/2015/1.6D1", true},
        {"/data/2016/", "/data/2015/1.6D1", true},
        {"/data/2016", "/data/Andet/1.6D1", false},
        {"/data/2016", "/other/2015/1.6D1", false},
        {"/data/2016", "/data/2016/Old/1.6D1", false},
        {"/data/2016", "1.6D1", false},
    };
    // The filter and the file are added to the message, as the line number alone would not tell
    // which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(PassesFolderFilter(c.filter, c.file), c.passes) << c.filter << " " << c.file;
    // The menu takes the filter as it is given.
    EXPECT_FALSE(PassesFolderFilter("/data/2016/", "/data/2015/1.6D1", false));
}

TEST(StartLayout, PanelSlots) {
    using V = TVisibleObject;
    const TVisibleObjects all{V::votCreateNew, V::votOpen, V::votCustomerList, V::votLastUsed, V::votCustom};
    // Panels start at 15 and are 64 apart: 15, 79, 143, 207. The first file row is 48 + 7 below
    // the last-used panel, 207 + 55 = 262, and rows are 20 apart. After two rows comes 302, and
    // the custom panel lies 21 below that.
    PanelTops t = ArrangePanels(all, true, 2);
    EXPECT_EQ(t.createNew, 15);
    EXPECT_EQ(t.open, 79);
    EXPECT_EQ(t.customerList, 143);
    EXPECT_EQ(t.lastUsed, 207);
    EXPECT_EQ(t.rows, (std::vector<int>{262, 282}));
    EXPECT_EQ(t.custom, 302 + 21);

    // Panels left out get -1 and take no room, so last-used moves up to 79. With no rows the
    // custom panel is at 79 + 48 + 7 + 21 = 155.
    t = ArrangePanels({V::votCreateNew, V::votLastUsed, V::votCustom}, true, 0);
    EXPECT_EQ(t.open, -1);
    EXPECT_EQ(t.customerList, -1);
    EXPECT_EQ(t.lastUsed, 79);
    EXPECT_EQ(t.custom, 79 + 48 + 7 + 21);

    t = ArrangePanels({V::votCustom}, false, 0);
    EXPECT_EQ(t.createNew, -1);
    EXPECT_EQ(t.custom, 15);

    // Without the last-used panel the custom panel takes the next ordinary slot, 15 + 2 * 64 =
    // 143, with no extra 21.
    t = ArrangePanels({V::votCreateNew, V::votOpen, V::votCustom}, false, 0);
    EXPECT_EQ(t.custom, 143);

    // An empty choice would leave the page without a panel, so it becomes the create-new panel.
    EXPECT_EQ(NormaliseVisibleObjects({}), TVisibleObjects{V::votCreateNew});
}

TEST(StartLayout, PanelVisibilityAndHeights) {
    TempTree tree;
    TLastUsedObj list;
    // The panel needs three things at once: an entry, a count above 0, and true as the argument.
    // The lines below supply them one after another.
    EXPECT_FALSE(list.PanelVisible(true));
    list.Add({tree.file("a.6D1"), ""});
    EXPECT_FALSE(list.PanelVisible(true)); // FileCount 0
    list.SetFileCount(2);
    EXPECT_TRUE(list.PanelVisible(true));
    EXPECT_FALSE(list.PanelVisible(false));
    // A value outside 0 to 5 is refused with false and the old count stays, unlike loading, where
    // a stored count is clamped.
    EXPECT_FALSE(list.SetFileCount(6));
    EXPECT_FALSE(list.SetFileCount(-1));
    EXPECT_EQ(list.FileCount(), 2);
    EXPECT_EQ(TLastUsedObj::FileCountError(), "\"FileCount\" must be a value between 0 and 5.");

    // The height is held between 0 and the given maximum, both included.
    EXPECT_EQ(ClampDialogHeight(-5, 700), 0);
    EXPECT_EQ(ClampDialogHeight(900, 700), 700);
    EXPECT_EQ(ClampDialogHeight(529, 700), 529);
}

TEST(StartLayout, DateAndClockBar) {
    // 13-12-2026 was a Sunday; 1-3-2016 a Tuesday.
    EXPECT_EQ(DateBarText(46369.75), " Søndag den 13. december 2026");
    // The whole part counts days and the fraction is the time of day, which the date text ignores.
    // The day has no leading zero, and the text starts with a blank.
    EXPECT_EQ(DateBarText(42430.0), " Tirsdag den 1. marts 2016");
    // 9 hours, 5 minutes and 7 seconds are 32707 of the day's 86400 seconds. Hours, minutes and
    // seconds are padded to two digits, and the blank comes at the end.
    EXPECT_EQ(ClockBarText(42430.0 + (9 * 3600 + 5 * 60 + 7) / 86400.0), "09.05.07 ");
}

TEST(ActionObjects, ALastUsedActionNeedsAnExistingFile) {
    TempTree tree;
    // Other actions may go without a file object. For atLastUsed the constructor throws both on
    // null and on a path where no file exists.
    EXPECT_NO_THROW(TActionObj(TActionType::atOpen, nullptr));
    EXPECT_THROW(TActionObj(TActionType::atLastUsed, nullptr), EActionObjException);
    EXPECT_THROW(
        TActionObj(TActionType::atLastUsed, std::make_unique<TFileObj>(TFileObj{tree.path("no"), ""})),
        EActionObjException);
    TActionObj ok(TActionType::atLastUsed, std::make_unique<TFileObj>(TFileObj{tree.file("y.6D1"), ""}));
    EXPECT_EQ(ok.FileObj->FileName, tree.path("y.6D1"));
}

// ---- recent-files list -----------------------------------------------------------------------

struct FileHistoryTest : ::testing::Test {
    TempTree tree;
    MemoryListStore store;
    std::vector<std::string> files;
    // Creates 20001.6D1 to 20005.6D1, with files[0] being the first.
    void SetUp() override {
        for (int i = 1; i <= 5; ++i)
            files.push_back(tree.file("data/2016/2000" + std::to_string(i) + ".6D1"));
    }
};

TEST_F(FileHistoryTest, MirrorsTheStartPagesListAndNumbersTheExistingFiles) {
    FileHistoryList list;
    // With SavePath set, the list is read from the start page's FileName values instead of its own
    // File values.
    list.SavePath = true;
    list.HistoryCount = 5;
    list.CharCase = TCharCase::ccAsIs;
    for (int i = 0; i < 5; ++i)
        store.texts["FileName" + std::to_string(i + 1)] = files[static_cast<std::size_t>(i)];
    list.Load(store);
    EXPECT_EQ(list.Entries().size(), 5u);
    // Removed after loading: the entry stays in the list, and the menu leaves it out when it is
    // built.
    std::filesystem::remove(files[1]);
    const auto items = list.MenuItems("", [](const std::string& e) { return " kundefil " + e; });
    ASSERT_EQ(items.size(), 4u);
    // Two blanks follow the number, and the third comes from the text the callback returns.
    EXPECT_EQ(items[0].caption, "&1   kundefil " + files[0]);
    EXPECT_EQ(items[1].caption.substr(0, 2), "&2");
    // Menu numbers run on without gaps, while listPosition keeps the place in the full list,
    // counted from 1. With files[1] gone, item 2 is entry 3.
    EXPECT_EQ(items[1].listPosition, 3);
    EXPECT_EQ(items[3].listPosition, 5);
    // Mirroring never changes or writes the list.
    EXPECT_FALSE(list.Add(files[4]));
    // A fresh store, so that anything Save wrote would show.
    MemoryListStore written;
    list.Save(written);
    EXPECT_TRUE(written.ints.empty() && written.texts.empty());
}

TEST_F(FileHistoryTest, OwnStorageAddRemoveAndCase) {
    FileHistoryList list;
    // Here Add does cut the list: of five files the three newest stay, newest first.
    list.HistoryCount = 3;
    for (const std::string& f : files)
        list.Add(f);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{files[4], files[3], files[2]}));
    list.Changed = false;
    // The file is already in front, so Add returns false and Changed stays false, which tells that
    // there is nothing to save.
    EXPECT_FALSE(list.Add(files[4]));
    EXPECT_FALSE(list.Changed);
    // A file further down moves to the front, giving files[2], files[4], files[3].
    EXPECT_TRUE(list.Add(files[2]));
    EXPECT_EQ(list.Entries().front(), files[2]);
    list.Save(store);
    EXPECT_EQ(store.texts["File1"], files[2]);
    EXPECT_EQ(store.texts.size(), 3u);

    list.Changed = false;
    EXPECT_EQ(list.Remove("/unknown", &store), -1);
    EXPECT_FALSE(list.Changed);
    // Returns the place counted from 0, or -1 when the file is not in the list. The store is
    // passed along so that the slots are rewritten at once: two files are left and slot 3 is
    // emptied.
    EXPECT_EQ(list.Remove(files[4], &store), 1);
    EXPECT_EQ(store.texts["File3"], ""); // emptied behind the new end
    EXPECT_TRUE(list.Changed);

    // The case applies to the caption, including the text from the callback, and must cover Æ, Ø
    // and Å.
    list.CharCase = TCharCase::ccLowerCase;
    const auto lower = list.MenuItems("", [](const std::string&) { return "KUNDE ÆØÅ"; });
    EXPECT_EQ(lower[0].caption, "&1  kunde æøå");
    list.CharCase = TCharCase::ccUppercase;
    const auto upper = list.MenuItems("", [](const std::string&) { return "kunde æøå"; });
    EXPECT_EQ(upper[0].caption, "&1  KUNDE ÆØÅ");
}

TEST_F(FileHistoryTest, IniModeListsNamesWithoutCheckingThemButTheMenuSkipsMissingFiles) {
    FileHistoryList list;
    list.Persistens = THistoryPersistens::ptIniFile;
    list.HistoryCount = 3;
    // Loading keeps a name whose file is missing but skips the empty slot, so files[0] becomes
    // entry 2 although it was in slot 3.
    store.texts["File1"] = tree.path("gone.6D1");
    store.texts["File2"] = "";
    store.texts["File3"] = files[0];
    list.Load(store);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{tree.path("gone.6D1"), files[0]}));
    // With an empty callback the caption is the bare file name, and the default case makes it
    // lower case.
    const auto items = list.MenuItems("", {});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, "&1  20001.6d1");
    EXPECT_EQ(items[0].listPosition, 2);
}

// A history with empty slots reads back shorter than its slots: saving it
// empties the slots it no longer uses, so it never reads back with a file twice.
TEST_F(FileHistoryTest, SavingEmptiesTheSlotsTheListNoLongerUses) {
    for (THistoryPersistens mode : {THistoryPersistens::ptIniFile, THistoryPersistens::ptRegistry}) {
        // Names the mode in a failure message, since both run through the same lines.
        SCOPED_TRACE(mode == THistoryPersistens::ptIniFile ? "ini" : "registry");
        MemoryListStore history;
        history.texts = {{"File1", ""}, {"File2", ""}, {"File3", files[0]}, {"File4", files[1]}};
        FileHistoryList list;
        list.Persistens = mode;
        list.Load(history);
        ASSERT_EQ(list.Entries(), (std::vector<std::string>{files[0], files[1]}));
        // Three entries now fill slots 1 to 3. Slot 4 still holds files[1] from before, so unless
        // Save empties it, files[1] would be read from both slot 3 and slot 4.
        list.Add(files[2]);
        list.Save(history);
        // A new list must read from the store alone, which shows that the saved slots are right
        // and not just the entries held in memory.
        FileHistoryList back;
        back.Persistens = mode;
        back.Load(history);
        EXPECT_EQ(back.Entries(), (std::vector<std::string>{files[2], files[0], files[1]}));
        EXPECT_EQ(history.texts["File4"], "");
    }
}

} // namespace
} // namespace kursvang
