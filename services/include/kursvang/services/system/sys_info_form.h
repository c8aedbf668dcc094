#pragma once
// The window "Systeminformation": the facts about the program and the system
// on one page, the mounted file systems on the other.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/services/system/sys_info_facts.h"

#include <string>
#include <vector>

class QTabWidget;
class QTableWidget;

namespace kursvang::services {

class TfSysInfo : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfSysInfo(QWidget* parent = nullptr);
    // Fills both pages.
    void Fill(const SysInfoFacts& facts, const std::vector<VolumeFact>& volumes);
    QTabWidget* Notebook;
    QTableWidget* ProgramGrid;
    QTableWidget* DiskGrid;
    TQwBmpBtn* CloseButton;
    TQwBmpBtn* HelpButton;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The mounted file systems as the window system lists them.
std::vector<VolumeFact> CollectVolumes();

class TSystemInfo {
public:
    int HelpContext = 0;
    int Position = 4;
    std::string SystemFolder;
    // Shows the window modally, filled from the running system.
    void Execute(QWidget* owner);
};

} // namespace kursvang::services
