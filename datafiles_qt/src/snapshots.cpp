/*
 * Opens the program's windows on a demo folder and hands each to a callback while it is visible,
 * or returns it as an image. The Show functions build the window and its data, and the Render
 * functions pass them a callback that grabs the picture. Windows are local to each call, so a
 * callback must not keep the reference it gets.
 */
#include "kursvang/datafiles_qt/snapshots.h"

#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/datafiles_qt/kunde_valg_dialogs.h"
#include "kursvang/datafiles_qt/loebe_nr_dlg.h"
#include "kursvang/datafiles_qt/open_preview_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace kursvang {
namespace {

namespace fs = std::filesystem;

void Show(QWidget& w, const SnapshotWindowLook& look) {
    w.show();
    // Several rounds, because handling one event can queue others, such as a layout change
    // followed by a repaint.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    look(w);
    w.hide();
}

// The callback runs before show returns, so capturing the local image by reference is valid.
QImage Grab(void (*show)(const std::string&, const SnapshotWindowLook&), const std::string& demoFolder) {
    QImage image;
    show(demoFolder, [&](QWidget& w) { image = w.grab().toImage(); });
    return image;
}

std::vector<std::string> CustomerFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (HasPreviewExtension(e.path().filename().string())) {
            names.push_back(e.path().filename().string());
        }
    }
    // Directory order is not specified; sorting makes the file picked below the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

KundelisteFolders DemoFolders(const std::string& demoFolder) {
    KundelisteFolders f;
    f.lokalRod = demoFolder + "/data";
    f.lokalAarSti = f.lokalRod + "/2016";
    f.arkivRod = demoFolder + "/arkiv";
    f.arkivAarSti = f.arkivRod + "/2016";
    f.programTitel = "Kursvang 2016";
    f.aarCiffer = "6";
    f.aarTekst = "2016";
    return f;
}

} // namespace

void ShowKundelisteSnapshot(const std::string& demoFolder, bool arkiv, const SnapshotWindowLook& look) {
    TfKundeValg window(nullptr, DemoFolders(demoFolder));
    window.Setup(arkiv ? 2 : 1, 2016, "6");
    Show(window, look);
}

void ShowSoegningSnapshot(const std::string& demoFolder, const SnapshotWindowLook& look) {
    TfKundeValg window(nullptr, DemoFolders(demoFolder));
    window.Setup(1, 2016, "6");
    TfSeek seek(&window);
    seek.eSearchStr->setText("Jensen");
    Show(seek, look);
}

void ShowOpenDialogSnapshot(const std::string& demoFolder, const SnapshotWindowLook& look) {
    // The preview settings are shared by the process, so values that are already set are left
    // alone.
    if (!VelkarPreviewInitialized()) {
        InitVelkarPreview("Dazeviruri", 2016);
    }
    const std::string folder = demoFolder + "/data/2016";
    TVpOpenPreviewDialog dialog;
    dialog.SetAarIndex(2);
    dialog.SetFilterAar(0x0F);
    // Comes after the year index and the filter are set, since the name filters are built from
    // them.
    dialog.PrepareFilter();
    dialog.SetInitialDir(QString::fromStdString(folder));
    const auto files = CustomerFiles(folder);
    for (const auto& name : files) {
        // Takes the first file that has something to preview, so that the pane is not empty in the
        // picture. If none has, the dialog is shown without a selection.
        if (!KundeFilPreviewLines(folder + "/" + name).empty()) {
            dialog.selectFile(QString::fromStdString(name));
            dialog.Preview(QString::fromStdString(folder + "/" + name));
            break;
        }
    }
    dialog.resize(900, 480);
    Show(dialog, look);
}

// Prefers a file name ending in 2 and replaces that digit with 1: "10002.6D2" leads to
// "10002.6D1". Otherwise the first file is used, or a fixed name when the folder has none.
void ShowLoebeNrSnapshot(const std::string& demoFolder, const SnapshotWindowLook& look) {
    const std::string folder = demoFolder + "/data/2016";
    const auto files = CustomerFiles(folder);
    std::string chosen = files.empty() ? std::string("10001.6D1") : files.front();
    for (const auto& name : files) {
        if (name.back() == '2') {
            chosen = name.substr(0, name.size() - 1) + "1";
            break;
        }
    }
    LoebeNrModel model;
    model.Setup(folder, chosen);
    // Must come before the dialog is built, because its constructor fills the list from the model.
    model.LoadAll();
    TfLbNrValg dialog(model);
    Show(dialog, look);
}

// Does not go through Grab, whose function pointer has no room for the archive flag.
QImage RenderKundelisteSnapshot(const std::string& demoFolder, bool arkiv) {
    QImage image;
    ShowKundelisteSnapshot(demoFolder, arkiv, [&](QWidget& w) { image = w.grab().toImage(); });
    return image;
}

QImage RenderOpenDialogSnapshot(const std::string& demoFolder) {
    return Grab(&ShowOpenDialogSnapshot, demoFolder);
}

QImage RenderLoebeNrSnapshot(const std::string& demoFolder) {
    return Grab(&ShowLoebeNrSnapshot, demoFolder);
}

} // namespace kursvang
