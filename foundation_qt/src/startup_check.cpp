/*
 * Compares the data and archive paths of the running program with those kept for its older
 * editions in QwDATA.INI, and lets the user reconcile them. CheckDataPaths reads both sets, and
 * only if they differ does it open the dialog TfRetStihenvisninger. It gives the dialog its paths
 * through SetPaths, runs it, and reads the outcome back with GetPaths. ChooseAction fills the four
 * path fields from the originals, and on OK the pairs that differed are written to the old file,
 * the settings and the global record.
 */
#include "kursvang/foundation_qt/startup_check.h"

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

namespace {
// Stops at one character so that the root "/" survives, while "/data//" becomes "/data". Both
// kinds of slash count, since stored paths may use either.
std::string stripSeparators(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}
std::string lastComponent(const std::string& s) {
    auto pos = s.find_last_of("/\\");
    return pos == std::string::npos ? s : s.substr(pos + 1);
}
// For "/srv/data" this gives "/srv" and lastComponent gives "data". A path without a separator has
// an empty parent and is its own last component.
std::string parentPart(const std::string& s) {
    auto pos = s.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : s.substr(0, pos);
}
std::string qwDataIni() {
    return WindowsDirSlash() + "QwDATA.INI";
}
const char* kSection = "DataPlaceringer";
} // namespace

// Makes the path absolute and resolves links and dots as far as the path exists, so a directory
// that is not there yet is accepted too. If resolving fails, the input comes back with only its
// trailing separators removed.
std::string NormalizeOldPath(const std::string& path) {
    std::error_code ec;
    std::string p = stripSeparators(path);
    fs::path full = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p : stripSeparators(full.string());
}

// Tells whether two paths lead to different places, even when they cannot be reached. An empty
// path equals only another empty one. Two existing directories are compared by identity, so a link
// and its target are the same.
bool PathsDiffer(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return a != b;
    std::error_code ec;
    if (fs::is_directory(a, ec) && fs::is_directory(b, ec))
        return !fs::equivalent(a, b, ec) && NormalizeOldPath(a) != NormalizeOldPath(b);
    // Otherwise the paths are compared from the end, one component at a time. "/mnt/a/data" and
    // "/mnt/b/data" agree on "data", so the parents "/mnt/a" and "/mnt/b" are compared next, by
    // identity if both exist and otherwise by "a" against "b". Each round shortens both paths, so
    // the recursion ends.
    const std::string sa = stripSeparators(a), sb = stripSeparators(b);
    if (lastComponent(sa) != lastComponent(sb))
        return true;
    const std::string pa = parentPart(sa), pb = parentPart(sb);
    if (pa.empty() && pb.empty())
        return false;
    return PathsDiffer(pa, pb);
}

bool IsWindows7LocaleProblem() {
    return false;
}

void WarnWindows7Problem() {
    if (IsTestMode() && IsWindows7LocaleProblem())
        ShowMessage("Obs. denne pc'er har potentielle Windows 7 problemer ()!", MsgDlgType::Warning, mbOK);
}

std::string TfRetStihenvisninger::ConvertToOld(const std::string& path) {
    return NormalizeOldPath(path);
}

// Builds the dialog with its fields and browse buttons disabled. ChooseAction enables them when
// the user picks the action for editing.
TfRetStihenvisninger::TfRetStihenvisninger(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fRetStihenvisninger"));
    setWindowTitle(QStringLiteral("Kontrol af stihenvisninger"));
    resize(525, 470);
    SetHelpContext(this, 53730);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("Der er fundet en uoverensstemmelse mellem de aktuelle stihenvisninger og de "
                       "stihenvisninger, der blev "
                       "brugt i ældre årgange af programmet. Ønsker du at tilpasse stihenvisningerne?"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    warning_ = new QLabel(QStringLiteral(
        "Du har ikke rettigheder til at rette i den fil, hvor stihenvisningerne til de gamle udgaver af "
        "programmet blev gemt. Kontakt din systemadministrator for hjælp."));
    warning_->setWordWrap(true);
    QFont bold = warning_->font();
    bold.setBold(true);
    warning_->setFont(bold);
    layout->addWidget(warning_);
    // Builds one group with an old and a current row, and hands the combos back through the two
    // references. browseIndex is 0 for data and 2 for archive, so the buttons are 0 old data, 1
    // current data, 2 old archive and 3 current archive. ChooseAction relies on this numbering.
    auto group = [&](const QString& title, const char* section, THistoryCombo*& oldCombo,
                     THistoryCombo*& curCombo, int browseIndex) {
        auto* box = new QGroupBox(title);
        auto* grid = new QGridLayout(box);
        const char* labels[] = {"Til og med 2004:", "Fra og med 2005:"};
        THistoryCombo** combos[] = {&oldCombo, &curCombo};
        for (int row = 0; row < 2; ++row) {
            grid->addWidget(new QLabel(QString::fromUtf8(labels[row])), row, 0);
            auto* combo = new THistoryCombo(box);
            combo->setEnabled(false);
            combo->SetIniSectionName(section);
            *combos[row] = combo;
            grid->addWidget(combo, row, 1);
            auto* browse = new QPushButton(QStringLiteral("Gennemse..."));
            browse->setEnabled(false);
            BrowseButtons[browseIndex + row] = browse;
            grid->addWidget(browse, row, 2);
            const bool oldPair = row == 0, archive = browseIndex == 2;
            // The row's values are captured by copy, because the click comes long after these
            // locals are gone.
            connect(browse, &QPushButton::clicked, this, [this, combo, oldPair, archive] {
                QString start = combo->currentText();
                if (!QFileInfo(start).isDir())
                    start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
                QString chosen = QFileDialog::getExistingDirectory(this, QString(), start);
                // Cancelling the folder dialog returns an empty string and leaves the field as it
                // was.
                if (chosen.isEmpty())
                    return;
                std::string value = chosen.toStdString();
                if (oldPair)
                    value = ConvertToOld(value);
                combo->setEditText(QString::fromStdString(value));
                ValidatePair(oldPair, archive);
            });
        }
        return box;
    };
    layout->addWidget(group(QStringLiteral(" Datasti "), "DataSti", OldData, CurData, 0));
    archiveGroup_ = group(QStringLiteral(" Arkivsti "), "ArkivSti", OldArchive, CurArchive, 2);
    layout->addWidget(archiveGroup_);
    auto* actions = new QGroupBox(QStringLiteral(" Handling "));
    auto* actionsLayout = new QVBoxLayout(actions);
    const char* texts[] = {"Foretag intet", "Brug de gamle stihenvisninger",
                           "Brug de aktuelle stihenvisninger", "Ret stihenvisninger"};
    auto* buttons = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Actions[i] = new QRadioButton(QString::fromUtf8(texts[i]));
        // The button's id is its position here and is cast straight to Action, so these texts must
        // stay in the order of that enum.
        buttons->addButton(Actions[i], i);
        actionsLayout->addWidget(Actions[i]);
    }
    // Done before the signal is connected. idClicked comes from user clicks only, so setChecked in
    // ChooseAction does not call it again either.
    Actions[0]->setChecked(true);
    connect(buttons, &QButtonGroup::idClicked, this,
            [this](int id) { ChooseAction(static_cast<Action>(id)); });
    layout->addWidget(actions);
    CheckAgain = new QCheckBox(QStringLiteral("Kontroller igen ved næste programstart"));
    CheckAgain->setChecked(true);
    CheckAgain->setToolTip(
        QStringLiteral("Denne dialog vises kun, hvis der er konstateret en forskel i stihenvisningerne."));
    layout->addWidget(CheckAgain);
    auto* row = new QHBoxLayout;
    row->addStretch();
    OkButton = new TQwBmpBtn(this, TBitBtnKind::bkOK);
    CancelButton = new TQwBmpBtn(this, TBitBtnKind::bkCancel);
    HelpButton = new TQwBmpBtn(this, TBitBtnKind::bkHelp);
    HelpButton->HelpContext = 53730;
    for (auto* b : {OkButton, CancelButton, HelpButton})
        row->addWidget(b);
    layout->addLayout(row);
    // The combos know their form's name only now: load their histories.
    for (THistoryCombo* combo : {OldData, CurData, OldArchive, CurArchive})
        combo->LoadHistory();
}

void TfRetStihenvisninger::fill(THistoryCombo* combo, const std::string& text) {
    combo->setEditText(QString::fromStdString(text));
}

// All four parameters are strings, and the data pair comes current first while the archive pair
// comes old first, so a swapped argument compiles without complaint. The originals are kept so
// that ChooseAction can return to them. Equal archive paths are not filled in, as showEvent then
// hides their group.
void TfRetStihenvisninger::SetPaths(const std::string& oldArchive, const std::string& curArchive,
                                    const std::string& curData, const std::string& oldData) {
    oldArchive_ = oldArchive;
    curArchive_ = curArchive;
    curData_ = curData;
    oldData_ = oldData;
    fill(OldData, oldData);
    fill(CurData, curData);
    if (oldArchive != curArchive) {
        fill(OldArchive, oldArchive);
        fill(CurArchive, curArchive);
    }
}

void TfRetStihenvisninger::GetPaths(std::string& oldArchive, std::string& curArchive, std::string& curData,
                                    std::string& oldData) const {
    oldArchive = OldArchive->currentText().toStdString();
    curArchive = CurArchive->currentText().toStdString();
    curData = CurData->currentText().toStdString();
    oldData = OldData->currentText().toStdString();
}

bool TfRetStihenvisninger::AskAgain() const {
    return CheckAgain->isChecked();
}

// Finds out by trying: it writes a test key to the old file and deletes it again, and any
// exception means read-only. The answer is kept in readOnly_, where 0 is not yet tried, 1 writable
// and 2 read-only, so the file is touched once per dialog.
bool TfRetStihenvisninger::IsOldPathFileReadOnly() {
    if (readOnly_ == 0) {
        try {
            IniWriteBool(qwDataIni(), "QwPath", "QwReadOnly", false);
            IniDeleteKey(qwDataIni(), "QwPath", "QwReadOnly");
            readOnly_ = 1;
        } catch (...) {
            readOnly_ = 2;
        }
    }
    return readOnly_ == 2;
}

// Sets which fields can be edited and refills all four from the original paths, so that edits made
// under an earlier choice are discarded. Only RetStier allows editing, and the old paths also need
// a writable old file.
void TfRetStihenvisninger::ChooseAction(Action action) {
    Actions[action]->setChecked(true);
    const bool edit = action == RetStier;
    const bool oldEditable = edit && !IsOldPathFileReadOnly();
    CurData->setEnabled(edit);
    CurArchive->setEnabled(edit);
    BrowseButtons[1]->setEnabled(edit);
    BrowseButtons[3]->setEnabled(edit);
    OldData->setEnabled(oldEditable);
    OldArchive->setEnabled(oldEditable);
    BrowseButtons[0]->setEnabled(oldEditable);
    BrowseButtons[2]->setEnabled(oldEditable);
    switch (action) {
    // Doing nothing restores the originals, so pressing OK writes back the values already there.
    // Editing starts from the same point.
    case ForetagIntet:
    case RetStier:
        fill(OldData, oldData_);
        fill(OldArchive, oldArchive_);
        fill(CurData, curData_);
        fill(CurArchive, curArchive_);
        break;
    // The old paths stand on both sides, and accepting makes them the current ones.
    case BrugGamle:
        fill(OldData, oldData_);
        fill(OldArchive, oldArchive_);
        fill(CurData, oldData_);
        fill(CurArchive, oldArchive_);
        break;
    case BrugAktuelle:
        // A read-only file cannot take the current paths, so the old fields keep showing what it
        // really holds.
        if (IsOldPathFileReadOnly()) {
            fill(OldData, oldData_);
            fill(OldArchive, oldArchive_);
        } else {
            fill(OldData, ConvertToOld(curData_));
            // An empty archive path stays empty instead of being turned into an absolute one.
            fill(OldArchive, curArchive_.empty() ? std::string() : ConvertToOld(curArchive_));
        }
        fill(CurData, curData_);
        fill(CurArchive, curArchive_);
        break;
    }
}

// Enables OK only if the chosen pair can be used. The data directory is tested on each call, the
// archive directory only when it was the one browsed for and is not empty. Data and archive must
// also be two different paths, and letter case does not make them different: "/Data" and "/data"
// are refused.
void TfRetStihenvisninger::ValidatePair(bool oldPair, bool archiveBrowsed) {
    THistoryCombo* data = oldPair ? OldData : CurData;
    THistoryCombo* archive = oldPair ? OldArchive : CurArchive;
    const std::string dataPath = StripBackslash(data->currentText().toStdString());
    const std::string archivePath = StripBackslash(archive->currentText().toStdString());
    bool ok = CanWriteDir(dataPath, "$2$0$0$5$");
    if (ok && archiveBrowsed && !archivePath.empty())
        ok = CanWriteDir(archivePath, "$2$0$0$5$");
    if (ok && QString::fromStdString(dataPath).compare(QString::fromStdString(archivePath),
                                                       Qt::CaseInsensitive) == 0)
        ok = false;
    OkButton->setEnabled(ok);
}

bool TfRetStihenvisninger::ArchiveGroupVisible() const {
    // isHidden asks for the widget's own state, whereas isVisible would also be false whenever the
    // dialog itself is not on screen.
    return !archiveGroup_->isHidden();
}
bool TfRetStihenvisninger::WarningVisible() const {
    return !warning_->isHidden();
}

void TfRetStihenvisninger::showEvent(QShowEvent* e) {
    // Visibility is settled before adjustSize, so that hidden parts leave no empty space in the
    // dialog.
    warning_->setVisible(IsOldPathFileReadOnly());
    archiveGroup_->setVisible(oldArchive_ != curArchive_);
    adjustSize();
    QDialog::showEvent(e);
}

// The caller may pass its own function to run the dialog; an empty one means the ordinary modal
// exec. rec is changed only after the dialog has been accepted, and only for paths that differed.
void CheckDataPaths(TGlobalRec& rec, const std::function<int(TfRetStihenvisninger&)>& exec) {
    std::error_code ec;
    // Without the old file there is nothing to compare with. The check is also skipped once the
    // user has cleared "CheckStier", which counts as on until it has been stored.
    if (!fs::exists(qwDataIni(), ec) ||
        !ReadBoolSetting(0, "", 0, kSection, "CheckStier", "", "", "", false, true))
        return;
    const std::string oldArchive = IniReadString(qwDataIni(), "QwPath", "QwArkivSti", "");
    const std::string oldData = IniReadString(qwDataIni(), "QwPath", "QwSti", "");
    const bool archiveDiffers = PathsDiffer(oldArchive, rec.ArkivSti);
    const bool dataDiffers = PathsDiffer(oldData, rec.DataSti);
    if (!archiveDiffers && !dataDiffers)
        return;
    TfRetStihenvisninger form;
    form.SetPaths(oldArchive, rec.ArkivSti, rec.DataSti, oldData);
    int result = exec ? exec(form) : form.exec();
    // Both Qt's own accept code and mrOk count as OK. On anything else nothing is stored, not even
    // the choice about checking again.
    if (result != QDialog::Accepted && result != mrOk)
        return;
    bool warned = false, ok = true;
    WriteBoolSetting(true, 0, "", 0, kSection, "CheckStier", true, "", "", "", form.AskAgain(), warned, ok);
    std::string newOldArchive, curArchive, curData, newOldData;
    form.GetPaths(newOldArchive, curArchive, curData, newOldData);
    // The old file is optional here: if writing it fails, the error is logged and the current
    // settings are still saved.
    if (!form.IsOldPathFileReadOnly()) {
        try {
            if (archiveDiffers)
                IniWriteString(qwDataIni(), "QwPath", "QwArkivSti", newOldArchive);
            if (dataDiffers)
                IniWriteString(qwDataIni(), "QwPath", "QwSti", newOldData);
        } catch (const std::exception& e) {
            CurrentUserInterface().Log(e.what());
        }
    }
    // Archive and data are handled separately, so a pair that already agreed is not rewritten. The
    // record is updated along with the setting, so the running program has the new path at once.
    if (archiveDiffers) {
        WriteStrSetting(true, 0, "", 0, kSection, "ArkivSti", true, "", "", "", curArchive, warned, ok);
        rec.ArkivSti = curArchive;
    }
    if (dataDiffers) {
        WriteStrSetting(true, 0, "", 0, kSection, "DataSti", true, "", "", "", curData, warned, ok);
        rec.DataSti = curData;
    }
}

} // namespace kursvang
