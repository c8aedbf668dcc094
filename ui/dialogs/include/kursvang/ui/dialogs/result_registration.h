#pragma once
// Registers the gains result, the gain simulation and the entry-value
// explanation under the names the main window's commands ask for.

#include "kursvang/ui/commands/main_command_seams.h"

#include <functional>

namespace kursvang {

// `ekstraKurser` runs the main window's entry-value command (the link of the
// entry-value explanation).
void RegisterResultDialogs(MainDialogs& dialogs, std::function<void()> ekstraKurser);

} // namespace kursvang
