#pragma once

// Replacing a small file as a whole.

#include <string>

namespace kursvang::platform {

// Writes `data` to a new file beside `path` (mode 0644), syncs it and renames
// it over `path`, so a reader sees the old file or the new one, never a part.
// False when a step failed, with errno telling which; the old file then stays
// and the new one is removed.
bool writeFileAtomically(const std::string& path, const std::string& data);

} // namespace kursvang::platform
