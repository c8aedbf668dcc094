/*
 * Edits a business object in a form: the values go from the object to the controls at show, and
 * back to the object, through its checks, when the form is accepted. Edit() must come first, as it
 * hands over the object, mode and key that the later steps use and, where the form keeps one,
 * takes the work copy that a rejected edit is restored from. Closing by button or title bar runs
 * the same query. Tree panels build on the same base but sit inside another window, so they must
 * not close themselves as dialogs do.
 */
#include "kursvang/foundation_qt/business_forms.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/message_dlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kursvang {

TfBusinessAnc::TfBusinessAnc(QWidget* parent)
    : TfOxBaseDialog(parent) {}

TfBusinessAnc::~TfBusinessAnc() {
    WorkCopy.reset();
    TAppController::Instance().FormDestroyed(this);
}

void TfBusinessAnc::RequireObject() const {
    if (!BusinessObj)
        throw EfBusinessAnc();
}

void TfBusinessAnc::Edit(TBusinessObj* obj, std::uint8_t mode, std::int32_t key) {
    BusinessObj = obj;
    EditMode = mode;
    EditKey = key;
    // Runs before the work copy is taken, so what the handler changes in the object belongs to the
    // state that revert() returns to.
    if (OnEdit)
        OnEdit(this);
    WorkCopy.reset();
    RequireObject();
    // Without a work copy, revert() has nothing to put back and leaves the object as it stands.
    if (!KeepsWorkCopy())
        return;
    WorkCopy = obj->NewCopy(nullptr);
    WorkCopy->Assign(*obj, mode, key, 0);
}

// Stops at the first level that refuses, so a later level can rely on the earlier ones. The text
// is kept in Refusal also when silent suppresses the message. errorField is reset for each level;
// with no levels it is not touched and the result is true.
bool TfBusinessAnc::ValidateFields(TBusinessObj* obj, const std::vector<std::uint8_t>& levels,
                                   std::uint8_t mode, std::int32_t key, bool silent,
                                   std::int32_t& errorField) {
    if (!obj)
        throw EfBusinessAnc();
    Refusal.clear();
    for (std::uint8_t level : levels) {
        std::string message;
        errorField = -1;
        if (!obj->Validate(nullptr, level, mode, key, message, errorField)) {
            if (!silent)
                ShowMessage(message, MsgDlgType::Error, mbOK);
            Refusal = message;
            return false;
        }
    }
    return true;
}

// Gathers the warnings of all levels before showing the first. The result tells whether there were
// any, shown or not; it is up to the caller whether that stops anything.
bool TfBusinessAnc::ShowWarnings(TBusinessObj* obj, const std::vector<std::uint8_t>& levels,
                                 std::uint8_t mode, std::int32_t key, bool silent) {
    if (!obj)
        throw EfBusinessAnc();
    std::vector<std::string> warnings;
    for (std::uint8_t level : levels)
        obj->GetWarnings(nullptr, level, mode, key, warnings);
    if (!silent)
        for (const auto& w : warnings)
            ShowMessage(w, MsgDlgType::Warning, mbOK);
    return !warnings.empty();
}

void TfBusinessAnc::changeEvent(QEvent* e) {
    // The event comes both when the window gains and when it loses the activation; only the gain
    // is passed on.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        TAppController::Instance().FormActivated(this);
    TfOxBaseDialog::changeEvent(e);
}

void TfBusinessAnc::showEvent(QShowEvent* e) {
    // A limit of 0 or less means none. The limits are set before the base class grows the form,
    // which then starts from them: a minimum of 400 with a need of 450 gives 450.
    if (MinTrackWidth > 0)
        setMinimumWidth(MinTrackWidth);
    if (MinTrackHeight > 0)
        setMinimumHeight(MinTrackHeight);
    if (MaxTrackWidth > 0)
        setMaximumWidth(MaxTrackWidth);
    if (MaxTrackHeight > 0)
        setMaximumHeight(MaxTrackHeight);
    TfOxBaseDialog::showEvent(e);
}

// ---- modal form -----------------------------------------------------------------

TfModalAnc::TfModalAnc(QWidget* parent)
    : TfBusinessAnc(parent) {
    setObjectName(QStringLiteral("fModalAnc"));
    auto* layout = new QVBoxLayout(this);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    layout->addWidget(pnlClient, 1);
    const TOkCancelHelpRow bottom = MakeOkCancelHelpRow(this, QStringLiteral("pnlBottom"));
    pnlBottom = bottom.Panel;
    btnOK = bottom.OK;
    btnCancel = bottom.Cancel;
    btnHelp = bottom.Help;
    layout->addWidget(pnlBottom);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Accepted = true;
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
}

void TfModalAnc::showEvent(QShowEvent* e) {
    // The state of the previous showing is dropped, and with LoadOnShow the controls are filled at
    // every show, not just the first. This precedes the base class, which measures the filled
    // lists.
    Reverted = false;
    objectHoldsRejectedValues_ = false;
    if (LoadOnShow && BusinessObj)
        ObjToForm(BusinessObj);
    TfBusinessAnc::showEvent(e);
}

// Copies back under the same mode and key that Edit() used to take the copy. Reverted is set even
// when there was no copy.
void TfModalAnc::revert() {
    if (BusinessObj && WorkCopy)
        BusinessObj->Assign(*WorkCopy, EditMode, EditKey, 0);
    Reverted = true;
    objectHoldsRejectedValues_ = false;
}

bool TfModalAnc::CloseQuery() {
    // With the check off the form closes at once: no question, no FormToObj() and no validation.
    if (!CheckOnClose)
        return true;
    RequireObject();
    bool canClose = true;
    if (IsModified() && !Accepted) {
        int answer = ShowMessage(CloseQuestion.toStdString(), MsgDlgType::Confirmation, mbYesNoCancel);
        if (answer == mrYes) {
            Accepted = true;
        } else if (answer == mrNo) {
            // No leaves at once with Accepted still false, so the form ends as cancelled.
            revert();
            return true;
        } else {
            canClose = false;
        }
    }
    if (canClose && Accepted) {
        std::string message;
        std::int32_t errorField = -1;
        bool ok = true;
        // Only the object's own errors become a refusal here; other exceptions pass on to done()
        // or closeEvent(), which show them and keep the form open.
        try {
            FormToObj(BusinessObj);
        } catch (const EBusinessObjError& e) {
            message = e.what();
            ok = false;
        }
        // The object now holds the controls' values, accepted or not.
        objectHoldsRejectedValues_ = true;
        // Level 1 is checked only after level 0 has passed. If FormToObj() failed, both are
        // skipped and its own text is shown.
        for (std::uint8_t level : {std::uint8_t(0), std::uint8_t(1)}) {
            if (!ok)
                break;
            ok = BusinessObj->Validate(nullptr, level, EditMode, EditKey, message, errorField);
        }
        if (!ok) {
            ShowMessage(message, MsgDlgType::Error, mbOK);
            if (errorField != -1)
                FocusField(errorField);
            canClose = false;
        } else {
            objectHoldsRejectedValues_ = false;
            // Warnings come after the values are accepted, and their result is not used: they
            // inform but do not hold the form open.
            ShowWarnings(BusinessObj, {0, 1}, EditMode, EditKey, false);
        }
    } else if (canClose && objectHoldsRejectedValues_) {
        // An earlier OK failed and left its values in the object: a close
        // without OK must not keep them.
        revert();
    }
    if (!canClose)
        Accepted = false;
    return canClose;
}

void TfModalAnc::done(int result) {
    bool canClose = false;
    try {
        canClose = CloseQuery();
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        // Without this the next attempt to close would count as an OK the user did not give.
        Accepted = false;
        return;
    }
    if (canClose)
        TfBusinessAnc::done(Accepted ? mrOk : (result == mrOk ? mrCancel : result));
}

void TfModalAnc::closeEvent(QCloseEvent* e) {
    // Starts as a refusal, so an exception from the query keeps the window open.
    bool canClose = false;
    try {
        canClose = CloseQuery();
    } catch (const std::exception& ex) {
        ShowMessage(ex.what(), MsgDlgType::Error, mbOK);
    }
    if (!canClose) {
        e->ignore();
        return;
    }
    TfBusinessAnc::done(Accepted ? mrOk : mrCancel);
    e->accept();
}

// ---- panels -----------------------------------------------------------------------

TfTreePnl::TfTreePnl(QWidget* parent)
    : TfBusinessAnc(parent) {
    // Replaces the window type QDialog gives itself, so the panel is laid out inside its parent
    // instead of opening as a window.
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
}

void TfTreePnl::ActivatePanel() {
    RequireObject();
}

bool TfTreePnl::CommitPanel(bool, bool) {
    RequireObject();
    return true;
}

void TfTreePnl::RefreshPanel() {
    RequireObject();
}

void TfTreePnl::reject() {
    // QDialog would hide itself here, and an embedded panel would vanish from its window.
    if (isWindow())
        TfBusinessAnc::reject();
}

void TfTreePnl::keyPressEvent(QKeyEvent* e) {
    // QDialog takes Escape as reject. Ignoring the key lets it travel up to the window around the
    // panel.
    if (!isWindow() && e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    TfBusinessAnc::keyPressEvent(e);
}

} // namespace kursvang
