// snapshot NAME OUTFILE [ARG...]   renders NAME into OUTFILE (.pdf, .png or .xlsx)
// snapshot --list         names what it can render
#include "kursvang/foundation/user_interface.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>

namespace {
void List() {
    auto entries = SnapshotEntries();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& e : entries) {
        std::string exts;
        for (const auto& x : e.extensions) {
            exts += (exts.empty() ? "" : " ") + x;
        }
        std::cout << e.name << "  (" << exts << ")  " << e.description << "\n";
    }
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kursvang::MarkMainThread();
    if (argc == 2 && std::string(argv[1]) == "--list") {
        List();
        return 0;
    }
    if (argc < 3) {
        std::cerr << "Brug: snapshot NAVN UDFIL [ARGUMENTER]  (snapshot --list viser navnene)\n";
        return 2;
    }
    std::string name = argv[1];
    std::string out = argv[2];
    SnapshotArguments().assign(argv + 3, argv + argc);
    const auto& entries = SnapshotEntries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    if (it == entries.end()) {
        std::cerr << "Ukendt navn: " << name << " (snapshot --list viser navnene)\n";
        return 2;
    }
    std::string ext = std::filesystem::path(out).extension().string();
    if (std::find(it->extensions.begin(), it->extensions.end(), ext) == it->extensions.end()) {
        std::cerr << name << " kan ikke gemmes som " << (ext.empty() ? "(ingen endelse)" : ext) << "\n";
        return 2;
    }
    try {
        it->render(out);
    } catch (const std::exception& e) {
        std::cerr << "Fejl: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
