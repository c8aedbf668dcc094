// The registry viewer's key list and tree on a temporary registry store.
#include "kursvang/foundation/app_globals.h"
#include "kursvang/platform/registry.h"
#include "kursvang/services/system/registry_tree.h"
#include "settings_test_env.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::services;
using platform::Registry;
using platform::RegRoot;
using platform::RegValue;

namespace {

// Checks how registered keys and patterns become the viewer's tree, how values become text, and
// which inputs raise an error. The fixture supplies a temporary settings store and the program
// title, and its helpers write values and look up nodes. A typical test writes to the store, adds
// keys to a TRegDBInfo and then calls BuildTree. The order matters: a pattern is matched when the
// tree is first built, and its matches are kept for later builds.
class RegistryTree : public ::testing::Test {
protected:
    // Members are built before this body runs, so the temporary store is in place when the title
    // is set.
    RegistryTree() { SetApplicationTitle("Kursvang 2016"); }
    test::SettingsEnv env;
    static void Put(RegRoot root, const std::string& key, const std::string& name, const RegValue& v) {
        Registry::write(root, key, name, v);
    }
    static void PutCU(const std::string& key, const std::string& name, const RegValue& v) {
        Put(RegRoot::CurrentUser, key, name, v);
    }
    static std::vector<std::string> Texts(const std::vector<RegTreeNode>& nodes) {
        std::vector<std::string> t;
        for (const auto& n : nodes)
            t.push_back(n.Text);
        return t;
    }
    // Looks among the direct children only and gives null when none has the text. The pointer
    // leads into the tree's own vector, so the tree must outlive it.
    static const RegTreeNode* Child(const RegTreeNode& n, const std::string& text) {
        for (const auto& c : n.Children)
            if (c.Text == text)
                return &c;
        return nullptr;
    }
    // The marker text keeps a missing value apart from one that is stored but empty. The node must
    // have an Obj, as it is used without a check.
    static std::string Value(const RegTreeNode& n, const std::string& name) {
        for (int i = 0; i < n.Obj->ValueCount(); ++i)
            if (n.Obj->GetValueObj(i).Name == name)
                return n.Obj->GetValueObj(i).Value;
        return "<none>";
    }
};

// The older form has the firm's name and a colon before the title; the program's own key has the
// title alone.
constexpr const char* kOld = "Software\\Ostrim Zendrup\\Ostrim:Kursvang 2016";
constexpr const char* kOwn = "Software\\Ostrim Zendrup\\Kursvang 2016";

} // namespace

TEST_F(RegistryTree, EmptyStoreGivesEmptyTree) {
    TRegDBInfo info;
    AddMainWindowRegDBKeys(info);
    // Keys have been added here, but none of them exists in the store, so not even a top node is
    // left.
    EXPECT_TRUE(info.BuildTree().Empty());
    TRegDBInfo none;
    EXPECT_TRUE(none.BuildTree().Empty());
}

TEST_F(RegistryTree, OlderTitleMatchesOstrimPatternAndOwnKeyIsListedToo) {
    PutCU(std::string(kOld) + "\\Print", "Papir", RegValue::ofText("A4"));
    PutCU(std::string(kOld) + "\\Print\\Marginer", "Top", RegValue::ofInt(10));
    PutCU(kOwn, "KursDataLog", RegValue::ofText("Hentet 12-01-2016"));
    // A neighbour that fits none of the patterns; it must be absent from the list of children
    // below.
    PutCU("Software\\Ostrim Zendrup\\Andet program", "x", RegValue::ofInt(1));
    TRegDBInfo info;
    AddMainWindowRegDBKeys(info);
    const RegTree tree = info.BuildTree();
    ASSERT_EQ(tree.TopNodes.size(), 1u); // the empty local-machine node is removed
    const RegTreeNode& top = tree.TopNodes[0];
    EXPECT_EQ(top.Text, "Ostrim Zendrup (HKEY_CURRENT_USER)");
    // The program's own key holds the price update's log: it is listed as well
    // (the three patterns alone would hide it).
    EXPECT_EQ(Texts(top.Children), (std::vector<std::string>{"Kursvang 2016", "Ostrim:Kursvang 2016"}));
    EXPECT_EQ(Value(*Child(top, "Kursvang 2016"), "KursDataLog"), "Hentet 12-01-2016");
    const RegTreeNode* print = Child(*Child(top, "Ostrim:Kursvang 2016"), "Print");
    ASSERT_TRUE(print);
    EXPECT_EQ(Value(*print, "Papir"), "A4");
    ASSERT_TRUE(Child(*print, "Marginer"));
    EXPECT_EQ(Value(*Child(*print, "Marginer"), "Top"), "10");
    // The selection is a path of child indexes from the top. With no SelectedNode given it is the
    // first top node, {0}.
    EXPECT_EQ(tree.Selected, std::vector<int>{0});
}

TEST_F(RegistryTree, ValueTexts) {
    // Zero bytes are left out of the text, so the three bytes A, 0, B read as "AB".
    PutCU(kOwn, "Bin", RegValue::ofBinary({'A', 0, 'B'}));
    PutCU(kOwn, "Tal", RegValue::ofInt(-42));
    PutCU(kOwn, "Tekst", RegValue::ofText("æøå"));
    // The single byte 0xE6 is æ in Latin-1; it has to come out as UTF-8 to equal the literal
    // below.
    PutCU(kOwn, "Latin", RegValue::ofBinary({0xE6, 0}));
    EXPECT_EQ(RegValueText(kHkeyCurrentUser, kOwn, "Bin"), "AB");
    EXPECT_EQ(RegValueText(kHkeyCurrentUser, kOwn, "Tal"), "-42");
    EXPECT_EQ(RegValueText(kHkeyCurrentUser, kOwn, "Tekst"), "æøå");
    EXPECT_EQ(RegValueText(kHkeyCurrentUser, kOwn, "Latin"), "æ");
    // A value that does not exist gives an empty text, not an exception.
    EXPECT_EQ(RegValueText(kHkeyCurrentUser, kOwn, "Mangler"), "");
}

TEST_F(RegistryTree, SecondOpeningShowsTheKeysOfTheFirst) {
    PutCU("Software\\Ostrim Zendrup\\Ostrim A", "v", RegValue::ofInt(1));
    TRegDBInfo info;
    AddMainWindowRegDBKeys(info);
    // This first build settles what the patterns match. Keys written after it test that the list
    // is kept.
    ASSERT_EQ(info.BuildTree().TopNodes.at(0).Children.size(), 1u);
    PutCU("Software\\Ostrim Zendrup\\Ostrim B", "v", RegValue::ofInt(2));
    PutCU(kOwn, "v", RegValue::ofInt(3));
    const RegTree again = info.BuildTree();
    // The new match of a pattern stays out; the program's own key, named and
    // not a pattern, shows once it has been written.
    EXPECT_EQ(Texts(again.TopNodes.at(0).Children), (std::vector<std::string>{"Kursvang 2016", "Ostrim A"}));
    // The list now holds the own key first and then the one match, with its full path in place of
    // the pattern.
    ASSERT_EQ(info.RegDBKeys().size(), 2u);
    EXPECT_EQ(info.RegDBKeys()[1].Text(), "HKEY_CURRENT_USER\\Software\\Ostrim Zendrup\\Ostrim A");
}

TEST_F(RegistryTree, DuplicateNameDirectlyBelowTopNodeIsSkippedWithItsSubKeys) {
    PutCU("Software\\A\\Print", "fra", RegValue::ofText("A"));
    // Has the same last part, Print, as the key above, and a subkey that would show if the two
    // were merged.
    PutCU("Software\\B\\Print\\Under", "fra", RegValue::ofText("B"));
    TRegDBInfo info;
    info.AddKey(kHkeyCurrentUser, "Software\\A\\Print");
    info.AddKey(kHkeyCurrentUser, "Software\\B\\Print");
    info.AddKey(kHkeyCurrentUser, "software\\a\\print"); // the same entry: listed once
    EXPECT_EQ(info.RegDBKeys().size(), 2u);
    const RegTree tree = info.BuildTree();
    const auto& top = tree.TopNodes.at(0);
    ASSERT_EQ(top.Children.size(), 1u);
    // The key added first wins: its value is A, and Under from the second key is not carried over.
    EXPECT_EQ(Value(top.Children[0], "fra"), "A");
    EXPECT_TRUE(top.Children[0].Children.empty());
}

TEST_F(RegistryTree, LocalMachineKeysAndSelectedNode) {
    Put(RegRoot::LocalMachine, "Software\\Ostrim Zendrup\\Fælles\\Stier", "Data",
        RegValue::ofText("/srv/data"));
    TRegDBInfo info;
    info.AddKey(kHkeyLocalMachine, "Software\\Ostrim Zendrup\\F*");
    // The same pattern finds nothing under the current user, so that top node is dropped and the
    // local machine stands at index 0.
    info.AddKey(kHkeyCurrentUser, "Software\\Ostrim Zendrup\\F*");
    info.SelectedNode = "Stier";
    const RegTree tree = info.BuildTree();
    ASSERT_EQ(tree.TopNodes.size(), 1u);
    EXPECT_EQ(tree.TopNodes[0].Text, "Ostrim Zendrup (HKEY_LOCAL_MACHINE)");
    // One index for each level: the top node, then Fælles, then Stier.
    EXPECT_EQ(tree.Selected, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(tree.TopNodes[0].Children.at(0).Children.at(0).Text, "Stier");
}

TEST_F(RegistryTree, InvalidRootsAndIndexesRaise) {
    TRegDBInfo info;
    // AddKey accepts the unknown root; the error does not come until BuildTree uses it.
    info.AddKey(3, "Software\\X");
    try {
        info.BuildTree();
        // Reached only when nothing was thrown, so a missing exception fails the test.
        FAIL();
    } catch (const ERegDBException& e) {
        EXPECT_STREQ(e.what(), "TfRegDBInfo.BuildTreeView: Root invalid (3)");
    }
    EXPECT_EQ(RegDBRootToString(0), "HKEY_CLASSES_ROOT");
    // 6 is the last valid root number; 7, tried next, is the first one outside the range.
    EXPECT_EQ(RegDBRootToString(6), "HKEY_DYN_DATA");
    try {
        RegDBRootToString(7);
        FAIL();
    } catch (const ERegDBException& e) {
        EXPECT_STREQ(e.what(), "RegDBRootToString: Root invalid (7)");
    }
    TRegDBObj obj(kHkeyCurrentUser, "Software\\X");
    try {
        // Nothing is stored under this key, so it has no values and even index 0 is out of bounds.
        obj.GetValueObj(0);
        FAIL();
    } catch (const ERegDBException& e) {
        EXPECT_STREQ(e.what(), "TRegDBObj.GetValueObj: Index out of bounds (0)");
    }
}

TEST_F(RegistryTree, SplitterPositionStored) {
    // With nothing stored the position is half the width passed in: 600 / 2 = 300.
    EXPECT_EQ(ReadRegDBSplitterPosition(600), 300);
    StoreRegDBSplitterPosition(123);
    // Once a position is stored, the width no longer counts.
    EXPECT_EQ(ReadRegDBSplitterPosition(600), 123);
    EXPECT_EQ(Registry::read(RegRoot::CurrentUser, std::string(kOwn) + "\\RegDBInfo", "SplitterPosition"),
              RegValue::ofInt(123));
}
