#pragma once
// The table of everything the snapshot tool can render. A document registers
// the routine that writes the file it is given (its extension tells the format):
//
//     static const SnapshotRegistrar reg{{"print-sample", "Tabelrapport fra printmotoren",
//                                         {".pdf", ".png"}, &RenderPrintSample}};
//
// A window registers how it is shown instead:
//
//     static const SnapshotWindow about{"about", "Om programmet", [](const SnapshotLook& look) {
//         TfAbout form(info);
//         look(form);
//     }};
//
// The routine builds the window at its opening size and hands it to `look`
// while the window and whatever it shows (a demo folder, a customer) exist.
// The tool saves the picture of what `look` gets as PNG; the layout check
// (window_layout_check.h) looks at the same window, so a window is checked
// as soon as it has an entry.
//
// Words after the output file on the command line are in SnapshotArguments();
// an entry that needs them says so in its description.

#include <functional>
#include <string>
#include <vector>

class QWidget;

/// A window as it stands on the screen: the window, and what is open over
/// it (a menu), drawn onto its picture where it stands.
struct SnapshotView {
    QWidget* window = nullptr;
    std::vector<QWidget*> popups;
};

/// What a window entry hands its window to.
class SnapshotLook {
public:
    explicit SnapshotLook(std::function<void(const SnapshotView&)> look)
        : look_(std::move(look)) {}
    /// Shows the window (and the popups) when they are not shown yet, lets
    /// them lay themselves out and hands them on.
    void operator()(QWidget& window, std::vector<QWidget*> popups = {}) const;

private:
    std::function<void(const SnapshotView&)> look_;
};

struct SnapshotEntry {
    std::string name;
    std::string description;
    std::vector<std::string> extensions;
    std::function<void(const std::string& outFile)> render;
    /// Set for a window: shows it and hands it to the look (render then saves
    /// the picture of what the look got).
    std::function<void(const SnapshotLook&)> show = {};
};

std::vector<SnapshotEntry>& SnapshotEntries();
std::vector<std::string>& SnapshotArguments();

struct SnapshotRegistrar {
    explicit SnapshotRegistrar(SnapshotEntry entry);
};

/// Registers a window, drawn as PNG.
struct SnapshotWindow {
    SnapshotWindow(std::string name, std::string description, std::function<void(const SnapshotLook&)> show);
};

/// The picture of a view: the window with its popups drawn where they stand.
class QImage;
QImage SnapshotPicture(const SnapshotView& view);
/// Saves an image, throwing when it is empty or cannot be written.
void SaveSnapshotImage(const QImage& image, const std::string& outFile);
