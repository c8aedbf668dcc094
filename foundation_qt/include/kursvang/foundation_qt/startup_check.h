#pragma once
// The start-up check of the customer-file paths: the older editions kept the
// data and archive folders in "QwDATA.INI" in the Windows folder, the newer in
// the common settings. When the two disagree, the dialog lets the user keep,
// align or edit them, and the result is written to both places.

#include "kursvang/foundation/program_paths.h"

#include <QDialog>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kursvang {

class THistoryCombo;
class TQwBmpBtn;

// Empty against non-empty differs; two existing folders differ when they are
// not the same folder; otherwise the last components decide, then the parents.
bool PathsDiffer(const std::string& a, const std::string& b);
// No trailing separator, as a full path. (Linux keeps the case: upper-casing
// would name a folder that does not exist.)
std::string NormalizeOldPath(const std::string& path);

// There is no such regional-settings fault on Linux: always false.
bool IsWindows7LocaleProblem();
void WarnWindows7Problem();

class TfRetStihenvisninger : public QDialog {
    Q_OBJECT
public:
    enum Action { ForetagIntet = 0, BrugGamle = 1, BrugAktuelle = 2, RetStier = 3 };
    explicit TfRetStihenvisninger(QWidget* parent = nullptr);
    void SetPaths(const std::string& oldArchive, const std::string& curArchive, const std::string& curData,
                  const std::string& oldData);
    void GetPaths(std::string& oldArchive, std::string& curArchive, std::string& curData,
                  std::string& oldData) const;
    bool AskAgain() const;
    // Tested once: writing and deleting "QwReadOnly" in QwDATA.INI.
    bool IsOldPathFileReadOnly();
    static std::string ConvertToOld(const std::string& path);
    void ChooseAction(Action action);
    // Checks a pair (data and archive of one generation) after browsing.
    void ValidatePair(bool oldPair, bool archiveBrowsed);
    bool ArchiveGroupVisible() const;
    bool WarningVisible() const;

    THistoryCombo* OldData;
    THistoryCombo* CurData;
    THistoryCombo* OldArchive;
    THistoryCombo* CurArchive;
    QPushButton* BrowseButtons[4];
    QRadioButton* Actions[4];
    QCheckBox* CheckAgain;
    TQwBmpBtn* OkButton;
    TQwBmpBtn* CancelButton;
    TQwBmpBtn* HelpButton;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fill(THistoryCombo* combo, const std::string& text);
    std::string oldArchive_, curArchive_, curData_, oldData_;
    int readOnly_ = 0; // 0 not tested, 1 writable, 2 read-only
    QLabel* warning_;
    QGroupBox* archiveGroup_;
};

// Runs the check against the path record (QwDATA.INI must exist and the common
// setting DataPlaceringer/CheckStier be on). `exec` shows the dialog (tests
// replace it); empty means the dialog's own exec().
void CheckDataPaths(TGlobalRec& rec, const std::function<int(TfRetStihenvisninger&)>& exec = {});

} // namespace kursvang
