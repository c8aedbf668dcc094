#pragma once
// The table of everything the snapshot tool can render. An entry registers
// itself from its own source file:
//
//     static const SnapshotRegistrar reg{{"print-sample", "Tabelrapport fra printmotoren",
//                                         {".pdf", ".png"}, &RenderPrintSample}};
//
// The render routine writes the file it is given (its extension tells the format).
// Words after the output file on the command line are in SnapshotArguments();
// an entry that needs them says so in its description.

#include <functional>
#include <string>
#include <vector>

struct SnapshotEntry {
    std::string name;
    std::string description;
    std::vector<std::string> extensions;
    std::function<void(const std::string& outFile)> render;
};

std::vector<SnapshotEntry>& SnapshotEntries();
std::vector<std::string>& SnapshotArguments();

struct SnapshotRegistrar {
    explicit SnapshotRegistrar(SnapshotEntry entry);
};
