#pragma once
// Pictures of the customer-file windows on a demo folder (the layout the
// demo generator writes: data/ and arkiv/ with the year folder 2016), for
// screenshots and reviews. A QApplication must exist.

#include <QImage>
#include <functional>
#include <string>

class QWidget;

namespace kursvang {

/// Shows a window at its opening size and hands it to `look` while it stands.
using SnapshotWindowLook = std::function<void(QWidget& window)>;
void ShowKundelisteSnapshot(const std::string& demoFolder, bool arkiv, const SnapshotWindowLook& look);
void ShowOpenDialogSnapshot(const std::string& demoFolder, const SnapshotWindowLook& look);
void ShowLoebeNrSnapshot(const std::string& demoFolder, const SnapshotWindowLook& look);
/// "Søgning" over the local customer list, a name typed.
void ShowSoegningSnapshot(const std::string& demoFolder, const SnapshotWindowLook& look);

/// The customer list window, local (data/) or archive (arkiv/) mode.
QImage RenderKundelisteSnapshot(const std::string& demoFolder, bool arkiv);
/// The open dialog in data/2016 with the preview pane filled for the first
/// customer file that has a preview.
QImage RenderOpenDialogSnapshot(const std::string& demoFolder);
/// The running-number choice of the first customer with two running numbers
/// in data/2016 (else of the first customer file).
QImage RenderLoebeNrSnapshot(const std::string& demoFolder);

} // namespace kursvang
