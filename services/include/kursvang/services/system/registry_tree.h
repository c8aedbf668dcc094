#pragma once
// The registry viewer without its window: the list of keys to show (which may
// hold wildcards), its expansion against the registry stand-in, and the tree
// of keys with their values that the window displays read-only.

#include "kursvang/foundation/exception.h"

#include <memory>
#include <string>
#include <vector>

namespace kursvang::services {

// Registry roots counted as the stored key lists count them.
inline constexpr int kHkeyClassesRoot = 0;
inline constexpr int kHkeyCurrentUser = 1;
inline constexpr int kHkeyLocalMachine = 2;

class ERegDBException : public Exception {
public:
    using Exception::Exception;
};

// "HKEY_CLASSES_ROOT" .. "HKEY_DYN_DATA"; any other root raises
// "RegDBRootToString: Root invalid (%d)".
std::string RegDBRootToString(int root);

struct TRegDBValueObj {
    std::string Name;
    std::string Value;
};

class TRegDBObj {
public:
    TRegDBObj(int root, std::string keyPath, bool flag = false)
        : Root(root)
        , KeyPath(std::move(keyPath))
        , Flag(flag) {}
    int Root;
    std::string KeyPath;
    bool Flag;
    std::vector<TRegDBValueObj> Values;
    int ValueCount() const { return static_cast<int>(Values.size()); }
    // Raises "TRegDBObj.GetValueObj: Index out of bounds (%d)" outside the list.
    const TRegDBValueObj& GetValueObj(int index) const;
    // Reads every value of the key: texts as they are, integers in decimal,
    // binary values as their bytes taken as characters without zero bytes.
    void ReadValues();
};

// The text a stored value shows in the viewer.
std::string RegValueText(int root, const std::string& key, const std::string& name);

struct RegTreeNode {
    std::string Text;
    std::shared_ptr<TRegDBObj> Obj; // none for a top node
    std::vector<RegTreeNode> Children;
};

struct RegTree {
    std::vector<RegTreeNode> TopNodes;
    // Indexes from a top node down to the node to select; empty when none.
    std::vector<int> Selected;
    bool Empty() const { return TopNodes.empty(); }
};

struct RegDBKeyEntry {
    int Root = kHkeyCurrentUser;
    std::string Path;
    bool Flag = false;
    // The list text: the root's name, a backslash and the key path.
    std::string Text() const;
};

class TRegDBInfo {
public:
    // Adds a key or a pattern ("Software\Ostrim Zendrup\F*"). The list stays
    // sorted by its text without regard to case; a second equal entry is ignored.
    void AddKey(int root, const std::string& path, bool flag = false);
    const std::vector<RegDBKeyEntry>& RegDBKeys() const { return keys_; }
    void ClearKeys() { keys_.clear(); }

    int HelpContext = 0;
    std::string SelectedNode;

    // Expands the patterns against the store, replaces the key list with the
    // keys found (so a later build shows the same keys; a named key stays
    // listed while it is missing) and builds the tree.
    // A root other than the current user or the local machine raises
    // "TfRegDBInfo.BuildTreeView: Root invalid (%d)".
    RegTree BuildTree();

private:
    void ExpandKeys();
    std::vector<RegDBKeyEntry> keys_;
};

// The keys the main window's viewer lists: the maker's keys beginning with
// "F", "Ostrim" and "Velkar", and the running program's own key.
void AddMainWindowRegDBKeys(TRegDBInfo& info);

// The splitter position stored in section "RegDBInfo"; half the form's width
// when none is stored.
int ReadRegDBSplitterPosition(int formWidth);
void StoreRegDBSplitterPosition(int position);

} // namespace kursvang::services
