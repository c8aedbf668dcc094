// The data-folder dialog.

#include "kursvang/ui/start/data_plac.h"

#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/start/data_plac_rules.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// Lets the user choose a data folder and an archive folder, with the system folder shown for
// reading only. EditDataPlaceringer sets the ini file name, calls Setup and runs the dialog. Each
// change of a path runs a check that switches the OK button, and OK runs btnOKClick, which either
// refuses with a message or creates the year folders and closes. All checks read the combo boxes
// directly, so the boxes hold the current paths and year_ must be set before they are filled. The
// rules themselves are plain functions that take strings and know no widgets.
std::string text(const QComboBox* combo) {
    return combo->currentText().toStdString();
}

// A combo without a line edit has no caret, so the caret counts as standing after the last
// character.
int caret(const QComboBox* combo) {
    return combo->lineEdit() ? combo->lineEdit()->cursorPosition() : combo->currentText().size();
}

} // namespace

TfDataPlac::TfDataPlac(QWidget* parent)
    : TfModalAnc(parent) {
    setObjectName(QStringLiteral("fDataPlac"));
    setWindowTitle(QStringLiteral("Vedligeholdelse af stihenvisninger"));
    HelpContext = 51000;
    CheckOnClose = false;
    setMinimumSize(530, 155);
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(8, 8, 8, 8);
    auto* box = new QGroupBox(QStringLiteral(" Stier "), pnlClient);
    client->addWidget(box);
    auto* grid = new QGridLayout(box);
    // Builds one line of the grid and hands the new combo and button back through the pointers.
    // Both rows must exist before the connections below, which use these members.
    auto row = [&](int r, const char* caption, THistoryCombo** combo, QPushButton** browse,
                   const char* section, const char* browseCaption) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), box), r, 0);
        *combo = new THistoryCombo(box);
        (*combo)->setEditable(true);
        (*combo)->SetIniSectionName(section);
        (*combo)->setMinimumWidth(330);
        grid->addWidget(*combo, r, 1);
        *browse = new QPushButton(QString::fromUtf8(browseCaption), box);
        grid->addWidget(*browse, r, 2);
    };
    // The two "Gennemse..." buttons get a letter each.
    row(0, "Sti til data", &coData, &Hent1Btn, "DataSti", "&Gennemse...");
    coData->setObjectName(QStringLiteral("coData"));
    Hent1Btn->setObjectName(QStringLiteral("Hent1Btn"));
    row(1, "Sti til arkivdata", &coArkiv, &Hent2Btn, "ArkivSti", "G&ennemse...");
    coArkiv->setObjectName(QStringLiteral("coArkiv"));
    Hent2Btn->setObjectName(QStringLiteral("Hent2Btn"));
    grid->addWidget(new QLabel(QStringLiteral("Sti til systemdata"), box), 2, 0);
    auto* sysPanel = new QWidget(box);
    auto* sysLayout = new QHBoxLayout(sysPanel);
    sysLayout->setContentsMargins(0, 0, 0, 0);
    edSys = new QLineEdit(sysPanel);
    edSys->setObjectName(QStringLiteral("edSys"));
    sysLayout->addWidget(edSys);
    // Disabling the panel disables the line edit in it as well, so the system path can be seen but
    // not edited.
    sysPanel->setEnabled(false);
    grid->addWidget(sysPanel, 2, 1);

    // The signal also fires when code changes the edit text, so Setup and browse start the same
    // checks as typing does.
    connect(coData, &QComboBox::editTextChanged, this, [this] { CheckDataPath(); });
    connect(coData, QOverload<int>::of(&QComboBox::activated), this, [this] { CheckDataPath(); });
    connect(coArkiv, &QComboBox::editTextChanged, this, [this] { CheckArkivPath(); });
    connect(coArkiv, QOverload<int>::of(&QComboBox::activated), this, [this] { CheckArkivPath(); });
    for (QComboBox* c : {static_cast<QComboBox*>(coData), static_cast<QComboBox*>(coArkiv)})
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    connect(Hent1Btn, &QPushButton::clicked, this, [this] { Hent1BtnClick(); });
    connect(Hent2Btn, &QPushButton::clicked, this, [this] { Hent2BtnClick(); });
    // OK checks the folders before the dialog may close.
    disconnect(btnOK, &QPushButton::clicked, this, nullptr);
    // An exception must not pass from a slot into Qt's event loop. It is shown as an error
    // instead, and the dialog stays open for another try.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        try {
            btnOKClick();
        } catch (const std::exception& e) {
            ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        }
    });
}

void TfDataPlac::SetIniFileName(const std::string& name) {
    for (THistoryCombo* c : {coData, coArkiv})
        c->SetIniFileName(name);
}

void TfDataPlac::Setup(const TGlobalRec& paths, const std::string& year, const std::string& product) {
    CheckOnClose = false;
    // Keeps the first four characters, so "2023-2" becomes "2023"; a shorter text is kept whole.
    // It has to be set before the combos are filled, because filling them starts checks that read
    // year_.
    year_ = year.substr(0, 4);
    product_ = product;
    auto select = [](THistoryCombo* combo, const std::string& value) {
        const int index = combo->findText(QString::fromStdString(value), Qt::MatchFixedString);
        if (index >= 0)
            combo->setCurrentIndex(index);
        // Runs after a match too: MatchFixedString ignores case, so a history entry "D:\DATA" may
        // have been selected for the value "D:\Data". Setting the text restores the exact
        // spelling, and it also shows a path the history lacks.
        combo->setEditText(QString::fromStdString(value));
    };
    select(coData, paths.DataSti);
    select(coArkiv, paths.ArkivSti);
    // Shown as it is: on a file system that tells cases apart another spelling names another folder,
    // and a shortened path would name a folder that is not the one in use.
    edSys->setText(QString::fromStdString(paths.SystemSti));
    // Shows the start of a long path rather than its end.
    edSys->setCursorPosition(0);
    // OK waits until the folder shown has passed the check (an empty one never does).
    CheckArkivPath();
}

// Both path checks write the same button, so the latest one decides. With the caret inside the
// server part of a path such as \\srv\data, OK goes off without a probe of the folder, as reaching
// for an unknown server can take long.
void TfDataPlac::CheckDataPath() {
    if (IsTypingUncServer(text(coData), caret(coData))) {
        btnOK->setEnabled(false);
        return;
    }
    btnOK->setEnabled(DataPathUsable(text(coData), text(coArkiv), year_));
}

// The wider of the two checks: its rule looks at the data folder as well as the archive. That is
// why Setup ends with this one, when both boxes have their final text.
void TfDataPlac::CheckArkivPath() {
    if (IsTypingUncServer(text(coArkiv), caret(coArkiv))) {
        btnOK->setEnabled(false);
        return;
    }
    btnOK->setEnabled(ArkivPathUsable(text(coData), text(coArkiv), year_));
}

// The filter sees the key before the line edit does, so the caret is still at its old place here.
// The queued call runs the check after the key has been handled and the caret has moved. It is
// needed only while OK is off, and the key itself is passed on unchanged.
bool TfDataPlac::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !btnOK->isEnabled()) {
        // The caret may leave a server name without a change of the text.
        if (coData->lineEdit() == watched)
            QMetaObject::invokeMethod(
                this, [this] { CheckDataPath(); }, Qt::QueuedConnection);
        else if (coArkiv->lineEdit() == watched)
            QMetaObject::invokeMethod(
                this, [this] { CheckArkivPath(); }, Qt::QueuedConnection);
    }
    return TfModalAnc::eventFilter(watched, event);
}

void TfDataPlac::browse(THistoryCombo* combo) {
    TDirDlg dlg(this);
    const std::string current = text(combo);
    if (!current.empty() && DirExists(current)) {
        dlg.DirStr = current;
    } else {
        // An empty or missing folder gives the directory dialog no place to start, so it opens in
        // the documents folder, or in the home folder if the platform reports none.
        QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (docs.isEmpty())
            docs = QDir::homePath();
        dlg.DirStr = docs.toStdString();
    }
    // A cancelled choice leaves the text of the combo as it was.
    if (dlg.Execute())
        combo->setEditText(QString::fromStdString(dlg.DirStr));
}

void TfDataPlac::Hent1BtnClick() {
    browse(coData);
    // Setting an unchanged text sends no signal, so the check is called directly to cover that
    // case and a cancelled choice.
    CheckDataPath();
}

void TfDataPlac::Hent2BtnClick() {
    browse(coArkiv);
    CheckArkivPath();
}

// The tests that only read come first, so a refused path leaves no new folder behind. Every
// refusal returns before done(), which keeps the dialog open, and leaves its message in LastError.
void TfDataPlac::btnOKClick() {
    LastError.clear();
    auto refuse = [this](const std::string& message, MsgDlgType type) {
        LastError = message;
        ShowMessage(message, type, mbOK);
    };
    // The year is appended to the chosen folder later. Choosing "D:\Data\2023" for the year 2023
    // would give "D:\Data\2023\2023".
    if (EndsInNumericFolder(text(coData)))
        return refuse("Datastien må ikke slutte med en mappe med et numerisk navn", MsgDlgType::Error);
    if (EndsInNumericFolder(text(coArkiv)))
        return refuse("Arkivstien må ikke slutte med en mappe med et numerisk navn", MsgDlgType::Error);
    if (auto message = CheckYearFolders(product_, text(coData), text(coArkiv), year_))
        return refuse(*message, MsgDlgType::Warning);
    // The program must not go on pointing at a year folder that is not there.
    if (auto error = CreateYearFolders(text(coData), text(coArkiv), year_))
        return refuse(*error, MsgDlgType::Error);
    // Reached only when both paths were accepted and their year folders exist, so refused paths do
    // not enter the history.
    for (THistoryCombo* c : {coData, coArkiv})
        c->AddTextToHistory();
    Accepted = true;
    done(mrOk);
}

void TfDataPlac::StorePaths(TGlobalRec& paths) const {
    StoreDataPaths(paths, text(coData), text(coArkiv), year_);
}

// The result tells whether paths.DataSti names an existing folder, not whether OK was pressed: a
// cancelled dialog still returns true when the old folder is there. The chosen paths are copied to
// the record only when standAlone is set.
bool EditDataPlaceringer(QWidget* owner, TGlobalRec& paths, const std::string& year, bool standAlone) {
    TfDataPlac dlg(owner);
    dlg.SetIniFileName(WindowsDirSlash() + ExeIniFileName());
    dlg.Setup(paths, year, "Velkar:Dazeviruri");
    if (RunModal(dlg) == mrOk && standAlone)
        dlg.StorePaths(paths);
    return !paths.DataSti.empty() && DirExists(paths.DataSti);
}

} // namespace kursvang
