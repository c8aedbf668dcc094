/*
 * Keeps a tree of named, typed values in one text file per root. Reads go through withTree, which
 * parses the file again only when its identity has changed. Changes go through modify, which
 * parses the content handed to it under the file lock, runs a callback and writes back only if
 * that reports a change. Both share one cache behind a non-recursive mutex, so a callback must not
 * call a Registry method that uses either. Keys are held flat under their full backslash-separated
 * paths, and the hierarchy is worked out by comparing path prefixes without regard to ASCII case.
 */
#include "kursvang/platform/registry.h"

#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/home_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kursvang::platform {

RegValue RegValue::ofText(std::string t) {
    RegValue v;
    v.kind = Kind::Text;
    v.text = std::move(t);
    return v;
}
RegValue RegValue::ofInt(std::int32_t n) {
    RegValue v;
    v.kind = Kind::Int32;
    v.number = n;
    return v;
}
RegValue RegValue::ofBinary(std::vector<std::uint8_t> b) {
    RegValue v;
    v.kind = Kind::Binary;
    v.bytes = std::move(b);
    return v;
}

namespace {

namespace fs = std::filesystem;

// Folds A to Z only, whatever the locale, so names that differ in the case of a non-ASCII letter
// stay different.
char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

// `key` lies strictly below `parent`.
bool isBelow(const std::string& key, const std::string& parent) {
    // The empty path is the top of the tree: every key except the empty one lies below it.
    if (parent.empty())
        return !key.empty();
    // The separator test keeps names with a common start apart: for parent "App", "App\X" passes,
    // while "Apple" fails because 'l' stands at index 3. At least one character must follow the
    // separator.
    if (key.size() <= parent.size() + 1 || key[parent.size()] != '\\')
        return false;
    return sameName(key.substr(0, parent.size()), parent);
}

// One stored key with its full path and its values in file order. A value with an empty name is
// the one written as "@".
struct Key {
    std::string path;
    std::vector<std::pair<std::string, RegValue>> values;

    // The pointer leads into `values` and is valid only until an entry is added or removed.
    RegValue* find(const std::string& name) {
        for (auto& [n, v] : values)
            if (sameName(n, name))
                return &v;
        return nullptr;
    }
};

struct Tree {
    std::vector<Key> keys;

    Key* find(const std::string& path) {
        for (auto& k : keys)
            if (sameName(k.path, path))
                return &k;
        return nullptr;
    }
    // Adds just the one entry, not its parents: "A\B" does not create "A". A later call that
    // appends may move the keys, so the returned reference must not be kept across it.
    Key& ensure(const std::string& path) {
        if (Key* k = find(path))
            return *k;
        keys.push_back(Key{path, {}});
        return keys.back();
    }
};

// ---- text form -------------------------------------------------------------

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        // parse takes one entry per line, so a raw line break inside a text would cut the entry in
        // two.
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool unquote(const std::string& line, std::size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"')
            return true;
        if (c == '\\' && pos < line.size()) {
            char e = line[pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '0':
                out += '\0';
                break;
            default:
                out += e;
            }
        } else {
            out += c;
        }
    }
    // The line ended before the closing quote; `out` then holds a partial text that callers must
    // not use.
    return false;
}

// Builds the whole file from the tree alone, so hand-written comments and lines that parse skipped
// do not survive the next change.
std::string serialise(const Tree& tree) {
    std::ostringstream os;
    os << "; Kursvang settings store. Written by the programs; keep the format when editing.\n";
    for (const auto& k : tree.keys) {
        os << "\n[" << k.path << "]\n";
        for (const auto& [name, v] : k.values) {
            os << (name.empty() ? std::string("@") : quote(name)) << '=';
            switch (v.kind) {
            case RegValue::Kind::Text:
                os << quote(v.text);
                break;
            case RegValue::Kind::Int32: {
                char buf[16];
                // The unsigned cast writes the two's complement bits: 5 becomes 00000005 and -1
                // becomes ffffffff, which parse turns back into -1.
                std::snprintf(buf, sizeof buf, "%08x", static_cast<std::uint32_t>(v.number));
                os << "dword:" << buf;
                break;
            }
            case RegValue::Kind::Binary: {
                os << "hex:";
                for (std::size_t i = 0; i < v.bytes.size(); ++i) {
                    char buf[4];
                    std::snprintf(buf, sizeof buf, "%02x", v.bytes[i]);
                    os << (i ? "," : "") << buf;
                }
                break;
            }
            }
            os << '\n';
        }
    }
    return os.str();
}

// Skips lines it cannot understand instead of failing. Sections that name the same key are merged,
// and the later of two equally named values wins.
Tree parse(const std::string& text) {
    Tree tree;
    // Points into tree.keys, which ensure may reallocate; it stays valid because each call to
    // ensure here also reassigns it.
    Key* current = nullptr;
    std::istringstream is(text);
    std::string line;
    while (std::getline(is, line)) {
        // getline removes only the line feed, so a file saved with CRLF endings would otherwise
        // keep a carriage return on each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Searching from the end lets a path contain a bracket itself: "[a]b]" gives "a]b".
            auto end = line.rfind(']');
            if (end == std::string::npos || end == 0)
                continue;
            current = &tree.ensure(Registry::normaliseKey(line.substr(1, end - 1)));
            continue;
        }
        // Values ahead of the first section belong to no key and are dropped.
        if (!current)
            continue;
        std::string name;
        std::size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else if (!unquote(line, pos, name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        std::string rest = line.substr(pos);
        RegValue v;
        if (!rest.empty() && rest[0] == '"') {
            std::size_t p = 0;
            std::string t;
            if (!unquote(rest, p, t))
                continue;
            v = RegValue::ofText(std::move(t));
        } else if (rest.rfind("dword:", 0) == 0) {
            v = RegValue::ofInt(static_cast<std::int32_t>(std::strtoul(rest.c_str() + 6, nullptr, 16)));
        } else if (rest.rfind("hex:", 0) == 0) {
            std::vector<std::uint8_t> bytes;
            std::string hex = rest.substr(4);
            std::size_t i = 0;
            // Takes two digits at a time and steps over commas: "01,ff" reads 01 at 0, skips index
            // 2 and reads ff at 3.
            while (i < hex.size()) {
                if (hex[i] == ',') {
                    ++i;
                    continue;
                }
                bytes.push_back(
                    static_cast<std::uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
                i += 2;
            }
            v = RegValue::ofBinary(std::move(bytes));
        } else {
            continue;
        }
        if (RegValue* existing = current->find(name))
            *existing = std::move(v);
        else
            current->values.emplace_back(std::move(name), std::move(v));
    }
    return tree;
}

// ---- files -----------------------------------------------------------------

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return (v && *v) ? std::string(v) : fallback;
}

// Tells whether a file is still the one that was parsed: device and inode change when another file
// takes its place, size and time when it is edited in place.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long long mtimeNs = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino, st.st_size,
                    static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

std::string readWhole(const fs::path& p) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) {
        // A missing file is an empty store, also when it vanishes after identityOf saw it. Other
        // errors throw, so that an unreadable file is not taken for an empty one.
        if (errno == ENOENT)
            return {};
        throw RegistryIoError("cannot read " + p.string() + ": " + std::strerror(errno));
    }
    std::string data;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad)
        throw RegistryIoError("cannot read " + p.string());
    return data;
}

// `tree` is the content of the file as identified by `id`; without an `id`, an existing file is
// parsed at the next read.
struct Cached {
    std::optional<Identity> id;
    Tree tree;
};

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Cached>& cache() {
    static std::map<std::string, Cached> c;
    return c;
}

// Runs `fn` on the current tree of the root's file (read-only).
template <typename Fn>
auto withTree(RegRoot root, Fn fn) {
    fs::path file = Registry::rootFile(root);
    std::lock_guard lock(cacheMutex());
    Cached& c = cache()[file.string()];
    // Taken before the file is read: if the file changes in between, the stored identity is the
    // older one and the next call parses again instead of keeping a stale tree.
    auto id = identityOf(file);
    if (!id) {
        c.id.reset();
        c.tree = Tree{};
    } else if (!c.id || !(*c.id == *id)) {
        c.tree = parse(readWhole(file));
        c.id = id;
    }
    // The result leaves the lock, so `fn` must return copies and not pointers into the tree.
    return fn(c.tree);
}

// Re-reads the root's file under the lock, lets `fn` change the tree and writes
// it back when `fn` reports a change. Returns what `fn` returns.
bool modify(RegRoot root, const std::function<bool(Tree&)>& fn) {
    fs::path file = Registry::rootFile(root);
    std::error_code ec;
    // The error code is not looked at, since the folder check that follows decides.
    fs::create_directories(file.parent_path(), ec);
    if (!fs::is_directory(file.parent_path()))
        throw RegistryIoError("cannot create " + file.parent_path().string());
    std::lock_guard guard(cacheMutex());
    // The one lock rule of every shared settings file (platform/atomic_file.h).
    bool changed = false;
    Tree tree;
    try {
        UpdateFileLocked(file.string(), [&](std::string& content, bool) {
            // Starts from the content on disk and not from the cache, so changes made by other
            // processes are kept.
            tree = parse(content);
            changed = fn(tree);
            if (changed)
                content = serialise(tree);
            return changed;
        });
    } catch (const SharedFileHeld& e) {
        throw RegistryLockHeld(e.what());
    } catch (const FileUpdateError& e) {
        throw RegistryIoError(e.what());
    }
    Cached& c = cache()[file.string()];
    if (changed) {
        // Storing the new tree with the new identity spares the next read a parse.
        c.tree = std::move(tree);
        c.id = identityOf(file);
    }
    return changed;
}

} // namespace

// Drops leading, doubled and trailing backslashes, so "\A\\B\" becomes "A\B". The path comparisons
// rely on this form.
std::string Registry::normaliseKey(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

fs::path Registry::rootFile(RegRoot root) {
    if (root == RegRoot::LocalMachine)
        return fs::path(envOr("KURSVANG_MACHINE_DIR", "/etc/ostrim-zendrup")) / "registry.ini";
    std::string config = envOr("XDG_CONFIG_HOME", "");
    if (config.empty())
        config = HomeFolder() + "/.config";
    return fs::path(config) / "ostrim-zendrup" / "registry.ini";
}

// A key also exists when only something below it is stored: with "A\B" in the file, "A" is found
// too.
bool Registry::keyExists(RegRoot root, const std::string& key) {
    std::string k = normaliseKey(key);
    return withTree(root, [&](Tree& t) {
        for (const auto& item : t.keys)
            if (sameName(item.path, k) || isBelow(item.path, k))
                return true;
        return false;
    });
}

bool Registry::valueExists(RegRoot root, const std::string& key, const std::string& name) {
    return read(root, key, name).has_value();
}

std::optional<RegValue> Registry::read(RegRoot root, const std::string& key, const std::string& name) {
    std::string k = normaliseKey(key);
    return withTree(root, [&](Tree& t) -> std::optional<RegValue> {
        Key* item = t.find(k);
        if (!item)
            return std::nullopt;
        if (RegValue* v = item->find(name))
            return *v;
        return std::nullopt;
    });
}

std::vector<std::string> Registry::valueNames(RegRoot root, const std::string& key) {
    std::string k = normaliseKey(key);
    return withTree(root, [&](Tree& t) {
        std::vector<std::string> names;
        if (Key* item = t.find(k))
            for (const auto& [n, v] : item->values)
                names.push_back(n);
        return names;
    });
}

// Lists direct children once each, including those known only through deeper keys: for "A", the
// entry "A\B\C" leaves "B\C" and yields "B".
std::vector<std::string> Registry::subKeys(RegRoot root, const std::string& key) {
    std::string k = normaliseKey(key);
    return withTree(root, [&](Tree& t) {
        std::vector<std::string> names;
        for (const auto& item : t.keys) {
            if (!isBelow(item.path, k))
                continue;
            std::string rest = item.path.substr(k.empty() ? 0 : k.size() + 1);
            std::string first = rest.substr(0, rest.find('\\'));
            bool seen = false;
            for (const auto& n : names)
                seen = seen || sameName(n, first);
            if (!seen)
                names.push_back(first);
        }
        return names;
    });
}

bool Registry::canWrite(RegRoot root) {
    fs::path file = rootFile(root);
    std::error_code ec;
    if (fs::exists(file, ec))
        return ::access(file.c_str(), W_OK) == 0 && ::access(file.parent_path().c_str(), W_OK) == 0;
    // modify creates missing folders, so the nearest existing ancestor decides whether the file
    // could be made.
    fs::path dir = file.parent_path();
    while (!dir.empty() && !fs::exists(dir, ec)) {
        if (dir == dir.parent_path())
            return false;
        dir = dir.parent_path();
    }
    return !dir.empty() && fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
}

void Registry::createKey(RegRoot root, const std::string& key) {
    std::string k = normaliseKey(key);
    modify(root, [&](Tree& t) {
        if (t.find(k))
            return false;
        t.ensure(k);
        return true;
    });
}

void Registry::write(RegRoot root, const std::string& key, const std::string& name, const RegValue& value) {
    std::string k = normaliseKey(key);
    modify(root, [&](Tree& t) {
        Key& item = t.ensure(k);
        if (RegValue* v = item.find(name)) {
            // An equal value reports no change, which avoids rewriting the file.
            if (*v == value)
                return false;
            *v = value;
        } else {
            item.values.emplace_back(name, value);
        }
        return true;
    });
}

bool Registry::deleteKey(RegRoot root, const std::string& key) {
    std::string k = normaliseKey(key);
    // An empty key would match the whole tree and is refused. Checking first also keeps modify
    // from creating the folder when there is nothing to delete.
    if (k.empty() || !keyExists(root, k))
        return false;
    return modify(root, [&](Tree& t) {
        auto before = t.keys.size();
        std::erase_if(t.keys,
                      [&](const Key& item) { return sameName(item.path, k) || isBelow(item.path, k); });
        return t.keys.size() != before;
    });
}

bool Registry::deleteValue(RegRoot root, const std::string& key, const std::string& name) {
    std::string k = normaliseKey(key);
    if (!valueExists(root, k, name))
        return false;
    // Looks the value up again, because another process may have removed it since the check. The
    // key stays, even without values.
    return modify(root, [&](Tree& t) {
        Key* item = t.find(k);
        if (!item)
            return false;
        auto before = item->values.size();
        std::erase_if(item->values, [&](const auto& nv) { return sameName(nv.first, name); });
        return item->values.size() != before;
    });
}

bool Registry::copyTree(RegRoot root, const std::string& from, const std::string& to) {
    std::string f = normaliseKey(from);
    std::string dest = normaliseKey(to);
    if (!keyExists(root, f))
        return false;
    modify(root, [&](Tree& t) {
        // Copies the matches first: ensure may reallocate t.keys, and a target below the source
        // would otherwise be copied again.
        std::vector<Key> sources;
        for (const auto& item : t.keys)
            if (sameName(item.path, f) || isBelow(item.path, f))
                sources.push_back(item);
        for (const auto& src : sources) {
            // The part after the source path, separator included: copying "A" to "B" turns "A\X"
            // into "\X" and then "B\X".
            std::string rel = src.path.substr(f.size());
            Key& target = t.ensure(dest + rel);
            for (const auto& [n, v] : src.values) {
                // Merges into an existing target: equal names are overwritten, other values there
                // remain.
                if (RegValue* existing = target.find(n))
                    *existing = v;
                else
                    target.values.emplace_back(n, v);
            }
        }
        return true;
    });
    return true;
}

} // namespace kursvang::platform
