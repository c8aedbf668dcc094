/*
 * Controls how a modal dialog that edits one business object may close. The buttons and Escape end
 * in done(), which commits the focused field, asks canClose() and then closes with the value from
 * FinalResult(); the close box takes the same steps in closeEvent(). canClose() hands the Accepted
 * flag to check_, whose callbacks write the form into the object and validate it, and takes the
 * flag back afterwards. A refused close clears Accepted and NewEntry. The edit can work on a copy,
 * which reaches the original only through ApplyEdit().
 */
#include "kursvang/ui/forms/frr_dlg.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/forms/redigerings_kopi.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>

namespace kursvang {

int CenteredMessage(QWidget* owner, const std::string& text, MsgDlgType type, MsgDlgButtons buttons,
                    int helpContext) {
    if (dynamic_cast<QtUserInterface*>(&CurrentUserInterface()) && IsMainThread())
        return CenteredMessageDlg(text, type, buttons, owner, helpContext);
    return ShowMessage(text, type, buttons, helpContext);
}

namespace {

class OverrideCursor {
public:
    OverrideCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so a copy of this guard would restore one more than was set.
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

void placeButton(TQwBmpBtn* b, const QString& caption) {
    b->setText(caption);
    b->setFixedSize(75, 25);
}

// Whether the combo box has an item chosen, as opposed to typed text.
bool hasSelection(const QComboBox* combo) {
    const int i = combo->currentIndex();
    if (i < 0)
        return false;
    // Typing can leave the old index in place: with item "ABC" current and "ABD" typed, the index
    // is still valid but the texts differ, so no item counts as chosen.
    return !combo->isEditable() || combo->currentText() == combo->itemText(i);
}

} // namespace

TfFrrDlg::TfFrrDlg(QWidget* parent)
    : TfModalAnc(parent)
    , check_({}) {
    setObjectName(QStringLiteral("fFrrDlg"));
    setWindowTitle(QStringLiteral("fFrrDlg"));
    setSizeGripEnabled(true);
    resize(365, 332);
    Fields = new TFieldTracker(this);
    // With this set, a failing exit rule is handled inside the tracker, so CommitFocused() returns
    // normally and the close goes on to its check.
    Fields->OnException = [this] { HandleException(); };

    // The row: OK, "Annuller" and "&Hjælp" from the left, "&Ny" on the right.
    delete pnlBottom->layout();
    auto* row = new QHBoxLayout(pnlBottom);
    row->setContentsMargins(8, 4, 0, 4);
    row->setSpacing(5);
    placeButton(btnOK, QStringLiteral("&OK"));
    placeButton(btnCancel, QStringLiteral("&Annuller"));
    placeButton(btnHelp, QStringLiteral("&Hjælp"));
    btnOK->setDefault(true);
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    row->addWidget(btnHelp);
    row->addStretch();
    pnNy = new QWidget(pnlBottom);
    pnNy->setObjectName(QStringLiteral("pnNy"));
    pnNy->setFixedSize(83, 33);
    bNy = new TQwBmpBtn(pnNy);
    bNy->setObjectName(QStringLiteral("bNy"));
    placeButton(bNy, QStringLiteral("&Ny"));
    bNy->move(0, 4);
    row->addWidget(pnNy);
    pnlBottom->setFixedHeight(33);

    // The ancestor's button actions give way to ones that commit the
    // focused field first and catch at the boundary.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(btnOK), static_cast<QAbstractButton*>(btnCancel),
                               static_cast<QAbstractButton*>(btnHelp)})
        disconnect(b, &QAbstractButton::clicked, this, nullptr);
    connect(btnOK, &QAbstractButton::clicked, this, [this] {
        try {
            Fields->CommitFocused(btnOK);
            if (!OkAllowed()) {
                // The commit above used up the field's visit; without this a second OK would skip
                // its exit rule.
                Fields->RearmFocused();
                return;
            }
            Accepted = true;
            done(mrOk);
        } catch (...) {
            HandleException();
        }
    });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] {
        try {
            Fields->CommitFocused(btnCancel);
            CancelClicked();
            done(mrCancel);
        } catch (...) {
            HandleException();
        }
    });
    connect(btnHelp, &QAbstractButton::clicked, this, [this] { helpClicked(); });

    // The callbacks read BusinessObj, WorkCopy, EditMode and EditKey when they run, so the check
    // follows an object assigned after construction.
    check_ = TCloseCheck({
        .hasObject = [this] { return BusinessObj != nullptr; },
        .isModified = [this] { return IsModified(); },
        .convert = [this] { FormToObj(BusinessObj); },
        .validate =
            [this](std::uint8_t level, std::int32_t& code, std::string& message) {
                return BusinessObj->Validate(nullptr, level, EditMode, EditKey, message, code);
            },
        .ask =
            [this](const std::string& question) {
                return CenteredMessage(this, question, MsgDlgType::Confirmation, mbYesNoCancel, 0);
            },
        .showError =
            [this](const std::string& message) { CenteredMessage(this, message, MsgDlgType::Error, mbOK); },
        .focusField = [this](std::int32_t code) { FocusField(code); },
        .showWarnings =
            [this](const std::vector<std::uint8_t>& levels) {
                ShowWarnings(BusinessObj, levels, EditMode, EditKey, false);
            },
        .restoreSnapshot =
            [this] {
                if (BusinessObj && WorkCopy)
                    BusinessObj->Assign(*WorkCopy, EditMode, EditKey, 0);
            },
    });
}

TKunde* TfFrrDlg::GetKunde() const {
    return BusinessObj ? FindKunde(BusinessObj) : nullptr;
}

void TfFrrDlg::EditCopy(const TBusinessObj& original, std::uint8_t copyMode, std::uint8_t mode,
                        std::int32_t key) {
    auto copy = RedigeringsKopi(original, copyMode);
    Edit(copy.get(), mode, key);
    // Moving the pointer keeps the object's address, so what Edit() was given stays valid; the
    // previous copy is freed only now.
    edited_ = std::move(copy);
    editedObj_ = edited_.get();
    copyMode_ = copyMode;
}

void TfFrrDlg::EditKeptCopy(TBusinessObj& copy, std::uint8_t copyMode, std::uint8_t mode, std::int32_t key) {
    Edit(&copy, mode, key);
    edited_.reset();
    // Not owned here. ApplyEdit() reads through this pointer too, so the copy must also outlive
    // that call.
    editedObj_ = &copy;
    copyMode_ = copyMode;
}

void TfFrrDlg::ApplyEdit(TBusinessObj& original) const {
    // Accepted is not looked at: the caller must call this only for an accepted edit. Before any
    // edit it does nothing.
    if (editedObj_)
        original.Assign(*editedObj_, copyMode_, 0, 0);
}

bool TfFrrDlg::ClearBadDateTowardsCancel(TDateEd* date, bool& doValidate) const {
    QWidget* next = QApplication::focusWidget();
    // Goes by where the focus is now: Escape pressed inside the date field leaves it there, so
    // nothing is cleared. doValidate is written only when the field is cleared.
    if ((next != btnCancel && next != btnHelp) || date->ValidateDate(true))
        return false;
    date->clear();
    doValidate = false;
    return true;
}

void TfFrrDlg::SetCBCheckedWithoutEvent(QCheckBox* box, bool checked) {
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void TfFrrDlg::SetRBCheckedWithoutEvent(QRadioButton* button, bool checked) {
    // Only this button is silenced: checking it can uncheck another in an exclusive group, and
    // that one still signals.
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

void TfFrrDlg::GetPapirIsin(const QComboBox* combo, std::string& text) {
    if (!hasSelection(combo)) {
        text = combo->currentText().toStdString();
        return;
    }
    const QVariant data = combo->currentData();
    text = data.canConvert<TPosPapir>() ? data.value<TPosPapir>().Code : combo->currentText().toStdString();
}

void TfFrrDlg::GetPapirNavn(const QComboBox* combo, std::string& text) {
    if (!hasSelection(combo)) {
        text = combo->currentText().toStdString();
        return;
    }
    const QVariant data = combo->currentData();
    text = data.canConvert<TPosPapir>() ? data.value<TPosPapir>().Navn : combo->currentText().toStdString();
}

bool TfFrrDlg::CheckCanClose(const std::vector<std::uint8_t>& validationLevels,
                             const std::vector<std::uint8_t>& warningLevels) {
    check_.Question = CloseQuestion.toStdString();
    check_.Accepted = Accepted;
    check_.Restored = false;
    // Accepted goes in and comes back, as Run() may change it. Restored covers this run alone,
    // while Reverted stays true once any run has restored the snapshot. If Run() throws, the two
    // lines after it are skipped.
    const bool ok = check_.Run(validationLevels, warningLevels);
    Accepted = check_.Accepted;
    Reverted = Reverted || check_.Restored;
    return ok;
}

bool TfFrrDlg::canClose() {
    if (!CheckOnClose)
        return true;
    try {
        if (CheckCanClose({0, 1}, {0, 1}))
            return true;
    } catch (const Exception& e) {
        // The model's own errors in validation come from the calculation;
        // anything else is unexpected.
        if (check_.Where() == TCloseCheck::Phase::Validating)
            ShowBeregningFejl(e);
        else
            HandleException();
    } catch (...) {
        HandleException();
    }
    // Reached after a refusal and after a handled exception. Were Accepted left true, a later
    // Escape would close as OK, because FinalResult() looks at the flag before the requested
    // result.
    Accepted = false;
    // A refused close forgets "&Ny": a later close must not file the entry.
    NewEntry = false;
    Fields->RearmFocused();
    return false;
}

void TfFrrDlg::HandleException() {
    // Gets no exception passed in, so call it from within a catch block, where the current one is
    // still available.
    crash::HandleCurrentException();
}

int TfFrrDlg::FinalResult(int requested) {
    // The flags outrank the request: mrCancel with Accepted set, as after Yes to the save
    // question, gives mrOk, and with NewEntry as well mrRetry. Without Accepted, a requested mrOk
    // becomes mrCancel and other values pass unchanged.
    if (NewEntry && Accepted)
        return mrRetry;
    if (Accepted)
        return mrOk;
    return requested == mrOk ? mrCancel : requested;
}

void TfFrrDlg::CloseForNewEntry() {
    Fields->CommitFocused(bNy);
    // Both flags must stand before done(), which reads them through canClose() and FinalResult().
    // OkAllowed() is not asked on this path.
    NewEntry = true;
    Accepted = true;
    done(mrOk);
}

void TfFrrDlg::done(int result) {
    // Stops a nested call made while the base class is closing the dialog from running the check
    // again.
    if (finishing_)
        return;
    if (result == QDialog::Rejected)
        result = mrCancel;
    try {
        // Needed for Escape and direct calls of done(). After a button's own commit the visit is
        // already used up, so the rule does not run twice.
        Fields->CommitFocused();
    } catch (...) {
        HandleException();
        return;
    }
    if (!canClose())
        return;
    finishing_ = true;
    TfBusinessAnc::done(FinalResult(result));
    finishing_ = false;
}

void TfFrrDlg::reject() {
    done(mrCancel);
}

void TfFrrDlg::closeEvent(QCloseEvent* e) {
    if (finishing_ || !isVisible()) {
        e->accept();
        return;
    }
    Fields->CommitFocused();
    if (!canClose()) {
        e->ignore();
        return;
    }
    finishing_ = true;
    // The close box asks for mrCancel, yet the result is still mrOk if the check ended with
    // Accepted set.
    TfBusinessAnc::done(FinalResult(mrCancel));
    finishing_ = false;
    e->accept();
}

void TfFrrDlg::showEvent(QShowEvent* e) {
    // Cleared before the base class handles the event, so a dialog shown again does not start with
    // the last showing's answer.
    check_.Reset();
    Accepted = false;
    NewEntry = false;
    try {
        TfModalAnc::showEvent(e);
    } catch (...) {
        HandleException();
    }
}

void TfFrrDlg::helpClicked() {
    try {
        // The guard lives inside the try, so on an exception the normal cursor is back before
        // HandleException() runs.
        const OverrideCursor busy;
        ShowHelpContext(HelpContext);
    } catch (...) {
        HandleException();
    }
}

} // namespace kursvang
