#include "snapshot_registry.h"

std::vector<SnapshotEntry>& SnapshotEntries() {
    static std::vector<SnapshotEntry> entries;
    return entries;
}

SnapshotRegistrar::SnapshotRegistrar(SnapshotEntry entry) {
    SnapshotEntries().push_back(std::move(entry));
}
