/*
 * Reads, writes and deletes program settings in the registry store, turning its errors into what
 * callers here expect. Reads never report a failure from the store: they fall back to the caller's
 * default. Writes all pass through writeValue, which logs a failure and throws unless the store
 * was merely locked. The remaining store calls run inside guarded, which gives their exceptions
 * one type and the routine's name.
 */
#include "kursvang/foundation/sys_regi.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/platform/registry.h"

#include <cstring>

namespace kursvang {

using platform::Registry;
using platform::RegRoot;
using platform::RegValue;

namespace {
RegRoot rootOf(int root) {
    // 1 selects the machine-wide root; every other number means the current user.
    return root == 1 ? RegRoot::LocalMachine : RegRoot::CurrentUser;
}

// The return type follows from fn, so a lambda that returns both a value and nullopt has to state
// its type, as in GetRegDB.
template <typename Fn>
auto guarded(const char* routine, Fn fn) {
    try {
        return fn();
    } catch (const ERegistryException&) {
        throw;
    } catch (const std::exception& e) {
        throw ERegistryException(std::string("SysRegi.") + routine + ": " + e.what());
    }
}

// Another program held the settings store longer than the write could wait: the setting is not saved, the
// text log says which, and whoever wrote it goes on as if it had been (no box: a lock held long costs the
// input that met it its settings only, never its work).
void noteHeld(const std::string& what, const platform::RegistryLockHeld& e) {
    CurrentUserInterface().Log(what + ": " + e.what());
}

void writeValue(const char* routine, int root, const std::string& key, const std::string& name,
                const RegValue& value) {
    try {
        Registry::write(rootOf(root), key, name, value);
    } catch (const platform::RegistryLockHeld& e) {
        noteHeld("Indstillingen " + name + " blev ikke gemt", e);
    } catch (const std::exception& e) {
        // The routine's own text says only that the key could not be written: the store's own words (its
        // file and the system's reason) go to the text log for whoever looks into why.
        CurrentUserInterface().Log(std::string("Indstillingen ") + name + " kunne ikke gemmes: " + e.what());
        throw ERegistryException(std::string("SysRegi.") + routine + ": \"Registry\" not assigned.");
    }
}

// A failed read gives the same empty result as no value, so starting up with an unreadable store
// means running on defaults.
std::optional<RegValue> readValue(int root, const std::string& key, const std::string& name) {
    try {
        return Registry::read(rootOf(root), key, name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

// Mode 0 creates the key and ignores valueName; mode 1 requires that the value already exists and
// creates nothing. Other modes give an empty result.
std::optional<RegDBKey> GetRegDB(int root, const std::string& key, const std::string& valueName, int mode) {
    return guarded("GetRegDB", [&]() -> std::optional<RegDBKey> {
        if (mode == 0) {
            try {
                Registry::createKey(rootOf(root), key);
            } catch (const platform::RegistryIoError&) {
                return std::nullopt;
            }
            return RegDBKey{root == 1 ? 1 : 0, key, true};
        }
        if (mode == 1 && Registry::valueExists(rootOf(root), key, valueName))
            return RegDBKey{root == 1 ? 1 : 0, key, false};
        return std::nullopt;
    });
}

// The path contains the application title, so a changed title makes the program look for its
// settings under another key.
std::string GetRegDBPath(const std::string& section) {
    return "Software\\Ostrim Zendrup\\" + ApplicationTitle() + "\\" + section;
}

// Unlike the Read functions, a failure in the store is thrown here and not answered with false.
bool RegDBKeyExists(int root, const std::string& key) {
    return guarded("RegDBKeyExists", [&] { return Registry::keyExists(rootOf(root), key); });
}

bool RegDBValueExists(int root, const std::string& key, const std::string& valueName) {
    return guarded("RegDBValueExists", [&] { return Registry::valueExists(rootOf(root), key, valueName); });
}

bool DeleteRegDBKey(int root, const std::string& key) {
    return guarded("DeleteRegDBKey", [&] {
        try {
            return Registry::deleteKey(rootOf(root), key);
        } catch (const platform::RegistryLockHeld& e) {
            noteHeld("Nøglen " + key + " blev ikke slettet", e);
            return false;
        }
    });
}

bool DeleteRegDBValue(int root, const std::string& key, const std::string& valueName) {
    return guarded("DeleteRegDBValue", [&] {
        try {
            return Registry::deleteValue(rootOf(root), key, valueName);
        } catch (const platform::RegistryLockHeld& e) {
            noteHeld("Indstillingen " + valueName + " blev ikke slettet", e);
            return false;
        }
    });
}

void WriteBoolToRegDB(int root, const std::string& key, const std::string& name, bool value) {
    // Stored as the integer 1 or 0, the same kind as WriteIntToRegDB uses, so ReadIntFromRegDB can
    // read it too.
    writeValue("WriteBoolToRegDB", root, key, name, RegValue::ofInt(value ? 1 : 0));
}

void WriteDateToRegDB(int root, const std::string& key, const std::string& name, double value) {
    std::vector<std::uint8_t> bytes(8);
    // The double is stored as its eight raw bytes, so no precision is lost through text.
    std::memcpy(bytes.data(), &value, 8); // little-endian on every platform we build for
    writeValue("WriteDateToRegDB", root, key, name, RegValue::ofBinary(std::move(bytes)));
}

void WriteIntToRegDB(int root, const std::string& key, const std::string& name, std::int32_t value) {
    writeValue("WriteIntToRegDB", root, key, name, RegValue::ofInt(value));
}

void WriteStrToRegDB(int root, const std::string& key, const std::string& name, const std::string& value) {
    writeValue("WriteStrToRegDB", root, key, name, RegValue::ofText(value));
}

bool ReadBoolFromRegDB(int root, const std::string& key, const std::string& name, bool def) {
    auto v = readValue(root, key, name);
    // Any nonzero integer counts as true; a value of another kind gives def.
    return v && v->kind == RegValue::Kind::Int32 ? v->number != 0 : def;
}

double ReadDateFromRegDB(int root, const std::string& key, const std::string& name, double def) {
    auto v = readValue(root, key, name);
    // The size must be exactly 8 before the copy below, which would otherwise read past a shorter
    // value. The resulting number is not checked for being a sensible date.
    if (!v || v->kind != RegValue::Kind::Binary || v->bytes.size() != 8)
        return def;
    double d;
    std::memcpy(&d, v->bytes.data(), 8);
    return d;
}

std::int32_t ReadIntFromRegDB(int root, const std::string& key, const std::string& name, std::int32_t def) {
    auto v = readValue(root, key, name);
    return v && v->kind == RegValue::Kind::Int32 ? v->number : def;
}

std::string ReadStrFromRegDB(int root, const std::string& key, const std::string& name,
                             const std::string& def) {
    auto v = readValue(root, key, name);
    // No conversion between kinds: a setting stored as an integer gives def here, not its digits.
    return v && v->kind == RegValue::Kind::Text ? v->text : def;
}

} // namespace kursvang
