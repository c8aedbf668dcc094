#pragma once
// Registry routines over the settings store of the platform layer. Root 0 is
// the current user, 1 the local machine; any other value means the current user.

#include "kursvang/foundation/exception.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kursvang {

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// An opened key: where it is and whether it was opened for writing.
struct RegDBKey {
    int root = 0;
    std::string key;
    bool writable = false;
};

// Mode 0: the key opened for writing, created when missing; Mode 1: opened
// read-only, only when the key exists and holds valueName; otherwise nothing.
std::optional<RegDBKey> GetRegDB(int root, const std::string& key, const std::string& valueName, int mode);
// "Software\Ostrim Zendrup\<application title>\<section>".
std::string GetRegDBPath(const std::string& section);
bool RegDBKeyExists(int root, const std::string& key);
// Whether the key exists and holds the value. Needs only read access, so
// machine-wide values are visible to users who may not write them.
bool RegDBValueExists(int root, const std::string& key, const std::string& valueName);
// False when there was nothing to delete, or another program held the store longer than the delete could
// wait (the text log says which).
bool DeleteRegDBKey(int root, const std::string& key);
bool DeleteRegDBValue(int root, const std::string& key, const std::string& valueName);

// Writers create the key; when it cannot be written they raise
// ERegistryException "SysRegi.Write...ToRegDB: \"Registry\" not assigned.". A store another program held
// longer than the write could wait (platform/shared_file_waits.h) is no failure of the caller's: the value is
// not written, the text log says which, and the writer returns.
void WriteBoolToRegDB(int root, const std::string& key, const std::string& name, bool value);
// A date is stored as the 8 bytes of its day number (little-endian double).
void WriteDateToRegDB(int root, const std::string& key, const std::string& name, double value);
void WriteIntToRegDB(int root, const std::string& key, const std::string& name, std::int32_t value);
void WriteStrToRegDB(int root, const std::string& key, const std::string& name, const std::string& value);

// Readers answer Default when the key or value is missing or has another type.
bool ReadBoolFromRegDB(int root, const std::string& key, const std::string& name, bool def);
double ReadDateFromRegDB(int root, const std::string& key, const std::string& name, double def);
std::int32_t ReadIntFromRegDB(int root, const std::string& key, const std::string& name, std::int32_t def);
std::string ReadStrFromRegDB(int root, const std::string& key, const std::string& name,
                             const std::string& def);

} // namespace kursvang
