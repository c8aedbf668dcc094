/*
 * Builds a tree of registry keys and their values for display. TRegDBInfo keeps a sorted list of
 * key entries; BuildTree checks their roots, expands wildcards and lets AddKeyNode walk each key
 * recursively. Each key node owns a TRegDBObj with the values already read as text. Registry read
 * errors are treated as missing or empty data, while an invalid root throws. The result also
 * carries the index path of the node to select.
 */
#include "kursvang/services/system/registry_tree.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/platform/registry.h"

#include <algorithm>

namespace kursvang::services {
using platform::Registry;
using platform::RegRoot;
using platform::RegValue;

namespace {

constexpr const char* kMakerKey = "Software\\Ostrim Zendrup";
constexpr const char* kMakerPrefix = "Ostrim Zendrup\\";

// Besides translating the root this serves as the validity check: BuildTree calls it once per
// entry just for the exception.
RegRoot StoreRoot(int root) {
    if (root == kHkeyCurrentUser)
        return RegRoot::CurrentUser;
    if (root == kHkeyLocalMachine)
        return RegRoot::LocalMachine;
    throw ERegDBException("TfRegDBInfo.BuildTreeView: Root invalid (" + std::to_string(root) + ")");
}

bool HasWildcard(const std::string& path) {
    return path.find_first_of("*?") != std::string::npos;
}

std::string LastPart(const std::string& path) {
    auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A read error counts as absence, so one unreadable key does not stop the rest of the tree.
bool KeyExists(RegRoot root, const std::string& key) {
    try {
        return Registry::keyExists(root, key);
    } catch (const platform::RegistryIoError&) {
        return false;
    }
}

std::vector<std::string> SortedSubKeys(RegRoot root, const std::string& key) {
    std::vector<std::string> names;
    try {
        names = Registry::subKeys(root, key);
    } catch (const platform::RegistryIoError&) {
        return {};
    }
    // Names that differ only in case compare as equal and keep the order in which the registry
    // returned them.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareTextCi(a, b) < 0; });
    return names;
}

// Adds the key below `parent` (or, when its node text is empty, its sub-keys
// below `parent` directly). `parentIsTop` tells whether parent is a top node.
void AddKeyNode(RegTreeNode& parent, bool parentIsTop, std::vector<int> parentPath, int root,
                RegRoot storeRoot, const std::string& key, const std::string& selectedNode,
                std::vector<int>& selected) {
    if (!KeyExists(storeRoot, key))
        return;
    auto obj = std::make_shared<TRegDBObj>(root, key);
    obj->ReadValues();
    // The text is empty when the key ends in a backslash; then no node is made and the sub-keys go
    // directly below the parent.
    std::string text = LastPart(key);
    RegTreeNode* target = &parent;
    bool targetIsTop = parentIsTop;
    std::vector<int> targetPath = parentPath;
    if (!text.empty()) {
        if (parentIsTop) {
            // Only the level below a top node is checked, and case counts. Two entries whose paths
            // end in the same part therefore show only the first one's subtree.
            for (const auto& child : parent.Children)
                if (child.Text == text)
                    return; // the same name directly below the top node: key and sub-keys skipped
        }
        parent.Children.push_back(RegTreeNode{text, obj, {}});
        // The path holds child indexes from the top: {0, 1} is the second child of the first top
        // node. If several nodes have the remembered text, the last one visited wins.
        targetPath.push_back(static_cast<int>(parent.Children.size()) - 1);
        if (!selectedNode.empty() && text == selectedNode)
            selected = targetPath;
        // The pointer stays valid through the loop below, because the recursion adds to this
        // node's children and not to the vector that holds the node itself.
        target = &parent.Children.back();
        targetIsTop = false;
    }
    for (const auto& sub : SortedSubKeys(storeRoot, key)) {
        AddKeyNode(*target, targetIsTop, targetPath, root, storeRoot, key + "\\" + sub, selectedNode,
                   selected);
    }
}

} // namespace

// More roots have a name here than StoreRoot accepts, so an entry can be added to the list and
// still make BuildTree throw.
std::string RegDBRootToString(int root) {
    static const char* const names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",
                                        "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                        "HKEY_DYN_DATA"};
    if (root < 0 || root > 6)
        throw ERegDBException("RegDBRootToString: Root invalid (" + std::to_string(root) + ")");
    return names[root];
}

const TRegDBValueObj& TRegDBObj::GetValueObj(int index) const {
    if (index < 0 || index >= ValueCount())
        throw ERegDBException("TRegDBObj.GetValueObj: Index out of bounds (" + std::to_string(index) + ")");
    return Values[static_cast<std::size_t>(index)];
}

// A missing or unreadable value gives an empty text, the same as a value that is empty.
std::string RegValueText(int root, const std::string& key, const std::string& name) {
    std::optional<RegValue> v;
    try {
        v = Registry::read(StoreRoot(root), key, name);
    } catch (const platform::RegistryIoError&) {
        return {};
    }
    if (!v)
        return {};
    switch (v->kind) {
    case RegValue::Kind::Text:
        return v->text;
    case RegValue::Kind::Int32:
        return std::to_string(v->number);
    case RegValue::Kind::Binary: {
        // Zero bytes are dropped and the rest is read as code page 1252, so the bytes 41 00 42 00
        // show as "AB".
        std::string bytes;
        for (auto b : v->bytes)
            if (b != 0)
                bytes.push_back(static_cast<char>(b));
        return Cp1252ToUtf8(bytes);
    }
    }
    return {};
}

void TRegDBObj::ReadValues() {
    // Clearing first lets the method be called again without doubling the values; if the names
    // can't be read, the list stays empty.
    Values.clear();
    std::vector<std::string> names;
    try {
        names = Registry::valueNames(StoreRoot(Root), KeyPath);
    } catch (const platform::RegistryIoError&) {
        return;
    }
    for (const auto& name : names)
        Values.push_back({name, RegValueText(Root, KeyPath, name)});
}

std::string RegDBKeyEntry::Text() const {
    return RegDBRootToString(Root) + "\\" + Path;
}

void TRegDBInfo::AddKey(int root, const std::string& path, bool flag) {
    RegDBKeyEntry entry{root, path, flag};
    const std::string text = entry.Text();
    // The list is kept sorted by root name and path without regard to case, which this binary
    // search depends on. An entry equal to one already listed is dropped, so the first one's
    // spelling and flag remain. The same path under another root is a separate entry.
    auto pos =
        std::lower_bound(keys_.begin(), keys_.end(), text, [](const RegDBKeyEntry& e, const std::string& t) {
            return CompareTextCi(e.Text(), t) < 0;
        });
    if (pos != keys_.end() && CompareTextCi(pos->Text(), text) == 0)
        return;
    keys_.insert(pos, std::move(entry));
}

void TRegDBInfo::ExpandKeys() {
    std::vector<RegDBKeyEntry> old;
    // The list is emptied and refilled through AddKey, which keeps it sorted and merges keys
    // matched by several patterns. A pattern that matches nothing disappears from the list.
    old.swap(keys_);
    for (const auto& e : old) {
        RegRoot storeRoot = StoreRoot(e.Root);
        if (KeyExists(storeRoot, e.Path)) {
            AddKey(e.Root, e.Path, e.Flag);
            continue;
        }
        if (!HasWildcard(e.Path)) {
            // A named key stays listed though it is missing now: the program's
            // own key appears once the price update has written its log.
            AddKey(e.Root, e.Path, e.Flag);
            continue;
        }
        // Only the part after the maker prefix is used: "Software\Ostrim Zendrup\F*" becomes "F*"
        // and is compared with the names of the direct sub-keys of kMakerKey.
        std::string pattern = e.Path;
        if (auto at = pattern.rfind(kMakerPrefix); at != std::string::npos)
            pattern = pattern.substr(at + std::char_traits<char>::length(kMakerPrefix));
        for (const auto& sub : SortedSubKeys(storeRoot, kMakerKey))
            if (MatchesWildcard(sub, pattern))
                AddKey(e.Root, std::string(kMakerKey) + "\\" + sub, e.Flag);
    }
}

RegTree TRegDBInfo::BuildTree() {
    RegTree tree;
    if (keys_.empty())
        return tree;
    // This must come before ExpandKeys, which empties the list and would lose entries if a root
    // threw halfway.
    for (const auto& e : keys_)
        StoreRoot(e.Root); // an invalid root fails before anything is shown
    ExpandKeys();
    // The order of these two nodes is fixed by the indexes 0 and 1 chosen in the loop below.
    tree.TopNodes.push_back(RegTreeNode{"Ostrim Zendrup (HKEY_CURRENT_USER)", nullptr, {}});
    tree.TopNodes.push_back(RegTreeNode{"Ostrim Zendrup (HKEY_LOCAL_MACHINE)", nullptr, {}});
    std::vector<int> selected;
    for (const auto& e : keys_) {
        const int top = e.Root == kHkeyCurrentUser ? 0 : 1;
        // No top node is added during this loop, so the reference passed here stays valid while
        // children are attached.
        AddKeyNode(tree.TopNodes[static_cast<std::size_t>(top)], true, {top}, e.Root, StoreRoot(e.Root),
                   e.Path, SelectedNode, selected);
    }
    // Drop empty top nodes; the remembered node's path follows its top node.
    std::vector<RegTreeNode> kept;
    // Example: the first top node is empty and the selected path is {1, 3}. One node is removed
    // before it, so the path becomes {0, 3}.
    int removedBefore = 0;
    for (std::size_t i = 0; i < tree.TopNodes.size(); ++i) {
        if (tree.TopNodes[i].Children.empty()) {
            if (!selected.empty() && selected.front() > static_cast<int>(i))
                ++removedBefore;
            continue;
        }
        kept.push_back(std::move(tree.TopNodes[i]));
    }
    tree.TopNodes = std::move(kept);
    if (!selected.empty())
        selected.front() -= removedBefore;
    // Without a remembered node the first remaining top node is selected.
    if (!tree.TopNodes.empty())
        tree.Selected = selected.empty() ? std::vector<int>{0} : selected;
    return tree;
}

void AddMainWindowRegDBKeys(TRegDBInfo& info) {
    info.AddKey(kHkeyCurrentUser, "Software\\Ostrim Zendrup\\F*");
    info.AddKey(kHkeyCurrentUser, "Software\\Ostrim Zendrup\\Ostrim*");
    info.AddKey(kHkeyCurrentUser, "Software\\Ostrim Zendrup\\Velkar*");
    // The program's own key holds the price update's log, to which the
    // update's status text sends the user.
    info.AddKey(kHkeyCurrentUser, std::string("Software\\Ostrim Zendrup\\") + ApplicationTitle());
}

int ReadRegDBSplitterPosition(int formWidth) {
    // Half the form width is passed as the default, so a form 640 wide gives 320 when no position
    // is stored.
    return ReadIntFromRegDB(0, GetRegDBPath("RegDBInfo"), "SplitterPosition", formWidth / 2);
}

void StoreRegDBSplitterPosition(int position) {
    WriteIntToRegDB(0, GetRegDBPath("RegDBInfo"), "SplitterPosition", position);
}

} // namespace kursvang::services
