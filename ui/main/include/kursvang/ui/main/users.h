#pragma once
// Users and initials: the users file "BRUGERID.DAT" in the system folder,
// the initials dialog of the start, the new-user dialog and the
// user-maintenance window.

#include "kursvang/foundation_qt/business_forms.h"

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace kursvang {

class TPrvdOprListObj;
class TQwBmpBtn;

/// The users file of a system folder.
std::string UsersFileName(const std::string& systemFolder);

/// An entry of the user list: the initials padded to three characters, two
/// blanks and the name.
std::string UserListEntry(const std::string& id, const std::string& name);
std::string EntryInitials(const std::string& entry);
std::string EntryName(const std::string& entry);

/// Saves the users file; on failure shows why and returns false.
bool SaveUsersFile(const std::string& file, TPrvdOprListObj& list);

/// The new-user and rename dialog.
class TfBruger : public QDialog {
    Q_OBJECT
public:
    explicit TfBruger(QWidget* parent = nullptr);
    void Setdata(const QString& caption) { setWindowTitle(caption); }
    /// The OK button: refuses an empty name.
    void OkClicked();
    QLineEdit* edId;
    QLineEdit* edNavn;
    TQwBmpBtn* OkBtn;
    TQwBmpBtn* CancelBtn;
    TQwBmpBtn* HelpBtn;

protected:
    void showEvent(QShowEvent* e) override;
};

/// How the dialogs show the new-user dialog (tests replace it).
using BrugerDialogRunner = std::function<int(TfBruger&)>;
void SetBrugerDialogRunner(BrugerDialogRunner runner);

/// The initials dialog of the start.
class TfStartValg : public TfModalAnc {
    Q_OBJECT
public:
    /// `systemFolder` holds the users file.
    TfStartValg(const std::string& systemFolder, QWidget* parent = nullptr);
    void LoadInitialer();
    /// The OK: true when the current user is set.
    bool ValidateUser();
    QLineEdit* UserId;
    QCheckBox* cbGem;
    /// Set when the user could not be stored in the users file.
    bool UserNotSaved = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::string usersFile_;
};

/// The user-maintenance window.
class TfBrugLst : public QDialog {
    Q_OBJECT
public:
    TfBrugLst(const std::string& systemFolder, QWidget* parent = nullptr);
    void DelBtnClick();
    void RetBtnClick();
    QListWidget* OprList;

private:
    std::string usersFile_;
};

} // namespace kursvang
