#pragma once

// A small typed key tree standing in for the system registry of the original
// platform. Two roots, each one text file:
//   current user:  $XDG_CONFIG_HOME/ostrim-zendrup/registry.ini (default ~/.config/...)
//   local machine: $KURSVANG_MACHINE_DIR/registry.ini (default /etc/ostrim-zendrup),
//                  read-only when it cannot be written.
// Key paths keep the backslash form ("Software\Ostrim Zendrup\Kursvang 2016\Print")
// and are compared without regard to ASCII case, as value names are. Every write
// re-reads the file under an advisory lock and replaces it atomically (temporary
// file, fsync, rename), so several programs can share one store. Reads are
// thread-safe and see changes made by other processes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kursvang::platform {

enum class RegRoot { CurrentUser = 0, LocalMachine = 1 };

struct RegValue {
    enum class Kind { Text, Int32, Binary };
    Kind kind = Kind::Text;
    std::string text;                // UTF-8, for Kind::Text
    std::int32_t number = 0;         // for Kind::Int32
    std::vector<std::uint8_t> bytes; // for Kind::Binary

    static RegValue ofText(std::string t);
    static RegValue ofInt(std::int32_t n);
    static RegValue ofBinary(std::vector<std::uint8_t> b);
    bool operator==(const RegValue&) const = default;
};

// Raised when a store cannot be read or written (permissions, I/O).
class RegistryIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by a writer when another program held the store's lock longer than the write could wait
// (atomic_file.h, SharedFileHeld): nothing was written.
class RegistryLockHeld : public RegistryIoError {
public:
    using RegistryIoError::RegistryIoError;
};

class Registry {
public:
    // The file of a root, as the environment names it now.
    static std::filesystem::path rootFile(RegRoot root);

    // A key exists when it holds values or was created, or when a key below it exists.
    static bool keyExists(RegRoot root, const std::string& key);
    static bool valueExists(RegRoot root, const std::string& key, const std::string& name);
    static std::optional<RegValue> read(RegRoot root, const std::string& key, const std::string& name);
    static std::vector<std::string> valueNames(RegRoot root, const std::string& key);
    // Direct sub-key names (last component only), in stored order.
    static std::vector<std::string> subKeys(RegRoot root, const std::string& key);

    // Whether this process may write the root's file (it or its folder is writable).
    static bool canWrite(RegRoot root);

    // Writers throw RegistryIoError when the store cannot be written.
    static void createKey(RegRoot root, const std::string& key);
    static void write(RegRoot root, const std::string& key, const std::string& name, const RegValue& value);
    // Deletes the key with everything below it; false when it did not exist.
    static bool deleteKey(RegRoot root, const std::string& key);
    static bool deleteValue(RegRoot root, const std::string& key, const std::string& name);
    // Copies every value of `from` and of the keys below it to `to` (same relative
    // paths), overwriting values of the same name; one atomic write. False when
    // `from` does not exist.
    static bool copyTree(RegRoot root, const std::string& from, const std::string& to);

    // Normalises a key path: "/" to "\", no leading, trailing or doubled separators.
    static std::string normaliseKey(const std::string& key);
};

} // namespace kursvang::platform
