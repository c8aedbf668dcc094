#pragma once
// The base of the modal dialogs that edit one business object of the
// securities model (a movement, a share, a bond, a yearly record ...): the
// button row "&OK", "&Annuller", "&Hjælp" and an optional "&Ny", the close
// check, setters that run no click handler, and look-ups of the customer
// and of a security chosen in a combo box.
//
// OK, "Annuller", Escape, the close box and done() all go through one
// canClose(); no exception leaves the dialog's event handlers.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/ui/forms/close_check.h"
#include "kursvang/ui/forms/field_tracker.h"

#include <QString>
#include <memory>
#include <string>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kursvang {

class TDateEd;
class TKunde;

// A message box centred over `owner` through the user-interface seam (a
// scripted interface in tests answers it).
int CenteredMessage(QWidget* owner, const std::string& text, MsgDlgType type, MsgDlgButtons buttons,
                    int helpContext = 0);

class TfFrrDlg : public TfModalAnc {
    Q_OBJECT
public:
    explicit TfFrrDlg(QWidget* parent = nullptr);

    QWidget* pnNy;
    TQwBmpBtn* bNy;
    // Field exits; descendants register their fields here.
    TFieldTracker* Fields;

    // The customer that owns the edited object; nullptr when none.
    TKunde* GetKunde() const;

    // Edits a copy of `original` made with `copyMode` (see TBusinessObj::Assign):
    // the copy has the original's owner, so its checks see the customer around
    // it, but the form is written into and checked on the copy alone. The
    // original stays as it was until the caller applies the accepted edit
    // with ApplyEdit, in one step; a cancelled or refused dialog so leaves it
    // untouched by construction.
    void EditCopy(const TBusinessObj& original, std::uint8_t copyMode, std::uint8_t mode, std::int32_t key);
    // Edits `copy`, a copy of the original that the caller made and keeps
    // alive until the dialog is done: one whose checks need more around it
    // than its owner (a movement inside a copy of its security).
    void EditKeptCopy(TBusinessObj& copy, std::uint8_t copyMode, std::uint8_t mode, std::int32_t key);
    // The copy EditCopy made or EditKeptCopy was given; none before.
    TBusinessObj* Edited() const { return editedObj_; }
    // Applies the edited copy to `original` (the one EditCopy was given).
    void ApplyEdit(TBusinessObj& original) const;

    // The exit rule of a date field: left for "Annuller" or "&Hjælp" with a
    // text that is no date, the field is cleared and not validated, so that
    // no error shows on the way out. True when it was cleared.
    bool ClearBadDateTowardsCancel(TDateEd* date, bool& doValidate) const;

    // Sets the state without running the box's click handler.
    static void SetCBCheckedWithoutEvent(QCheckBox* box, bool checked);
    static void SetRBCheckedWithoutEvent(QRadioButton* button, bool checked);
    // The code (name) of the price-database entry of the selected item; the
    // typed text when no item is selected.
    static void GetPapirIsin(const QComboBox* combo, std::string& text);
    static void GetPapirNavn(const QComboBox* combo, std::string& text);

    // Whether the dialog may close now (the close check when CheckOnClose).
    bool canClose();
    // Closes by "&Ny": the result becomes Retry once the object is accepted.
    void CloseForNewEntry();
    bool NewEntry = false;

    void done(int result) override;
    void reject() override;

protected:
    // The close check with the given levels (descendants with their own
    // close query call it).
    bool CheckCanClose(const std::vector<std::uint8_t>& validationLevels,
                       const std::vector<std::uint8_t>& warningLevels);
    // Runs after the focused field is committed, before OK sets the accepted
    // flag; false keeps the dialog open.
    virtual bool OkAllowed() { return true; }
    // Runs when "Annuller" is clicked, before the close check.
    virtual void CancelClicked() {}
    // The result the dialog closes with; the base turns "&Ny" into Retry and
    // an accepted close into OK.
    virtual int FinalResult(int requested);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // An exception that reached one of the dialog's handlers.
    void HandleException();

private:
    void helpClicked();
    bool finishing_ = false;
    TCloseCheck check_;
    std::unique_ptr<TBusinessObj> edited_;
    TBusinessObj* editedObj_ = nullptr;
    std::uint8_t copyMode_ = 0;
};

} // namespace kursvang
