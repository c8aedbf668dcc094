#pragma once

// Replacing a small file as a whole.

#include <string>

namespace kursvang::platform {

// Writes `data` to a new file beside `path` (mode 0644), syncs it and renames
// it over `path`, so a reader sees the old file or the new one, never a part.
// False when a step failed, with errno telling which; the old file then stays
// and the new one is removed.
bool writeFileAtomically(const std::string& path, const std::string& data);

// Creates a new, empty file beside `target` with a unique name: `target`,
// then `tag`, then six characters. It gets the permissions `target` has, or
// those a new file gets when `target` does not exist, so that it can later
// replace `target`. Its path, or empty with errno telling why.
std::string createSiblingFile(const std::string& target, const std::string& tag);

} // namespace kursvang::platform
