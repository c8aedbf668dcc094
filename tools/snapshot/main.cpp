// snapshot NAME OUTFILE [ARG...]   renders NAME into OUTFILE (.pdf, .png or .xlsx)
// snapshot --list                  names what it can render
// snapshot --check [NAME...]       checks that the named windows (all without
//                                  a name) show every text whole
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/danish_qt_texts.h"
#include "kursvang/print/qt_printers.h"
#include "snapshot_registry.h"
#include "window_layout_check.h"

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

// Prints every cut text of the named windows; 1 when there is one, 2 for a
// name that is no window.
int Check(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto& entries = SnapshotEntries();
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const auto& e) { return e.name == name && e.show; })) {
            std::cerr << "Intet vindue hedder " << name << " (snapshot --list viser navnene)\n";
            return 2;
        }
    }
    int problems = 0;
    for (const auto& e : SnapshotEntries()) {
        if (!e.show || (!names.empty() && std::find(names.begin(), names.end(), e.name) == names.end()))
            continue;
        try {
            e.show(SnapshotLook([&](const SnapshotView& view) {
                for (const std::string& p : CheckWindowLayout(view)) {
                    std::cout << e.name << ": " << p << "\n";
                    ++problems;
                }
            }));
        } catch (const std::exception& ex) {
            std::cout << e.name << ": kunne ikke vises: " << ex.what() << "\n";
            ++problems;
        }
    }
    return problems > 0 ? 1 : 0;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kursvang::MarkMainThread();
    // Qt's own texts as the program shows them.
    kursvang::InstallDanishQtTexts(app);
    // The windows in the program's own font.
    kursvang::print::InstallFormFont();
    if (argc == 2 && std::string(argv[1]) == "--list") {
        List();
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "--check")
        return Check(std::vector<std::string>(argv + 2, argv + argc));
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
