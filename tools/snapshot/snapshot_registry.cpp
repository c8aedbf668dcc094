#include "snapshot_registry.h"

std::vector<SnapshotEntry>& SnapshotEntries() {
    static std::vector<SnapshotEntry> entries;
    return entries;
}

SnapshotRegistrar::SnapshotRegistrar(SnapshotEntry entry) {
    SnapshotEntries().push_back(std::move(entry));
}

std::vector<std::string>& SnapshotArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}
