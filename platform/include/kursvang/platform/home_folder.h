#pragma once

// The user's home folder, which the per-user files of the programs lie below
// (settings, the per-user data root and its XML exports): $HOME, as a login
// sets it; where it is unset or empty (a service, cron, `env -i`), the home
// folder the user database gives for the user, as the shell's "~" does; and
// only where the user has none there either, the working folder. Always an
// absolute path, so that no file lands in a folder that depends on where a
// program happened to be started.

#include <string>

namespace kursvang::platform {

std::string HomeFolder();

} // namespace kursvang::platform
