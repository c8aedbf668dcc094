#pragma once
// A window that an opener shows modally: the opener runs as the program runs
// it, and the dialog it shows is handed to the look and cancelled.

#include "snapshot_registry.h"

#include <functional>

/// Runs `open` with the user's questions answered quietly; throws when it
/// shows no dialog.
void LookAtOpenedDialog(const SnapshotLook& look, const std::function<void()>& open);
