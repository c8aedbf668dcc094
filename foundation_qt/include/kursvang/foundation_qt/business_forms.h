#pragma once
// Forms that edit one business object through a working copy: the modal form
// with OK, "Annuller" and "&Hjælp" and its close logic (ask, write back,
// validate, warn), the non-modal form and the panels of the main window.

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation_qt/base_forms.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

namespace kursvang {

class EfBusinessAnc : public Exception {
public:
    EfBusinessAnc()
        : Exception("BusinessObj er ikke assigned") {}
};

class TfBusinessAnc : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfBusinessAnc(QWidget* parent = nullptr);
    ~TfBusinessAnc() override;

    TBusinessObj* BusinessObj = nullptr;
    std::uint8_t EditMode = 1;
    std::int32_t EditKey = 0;
    int MinTrackHeight = 0, MaxTrackHeight = 0, MinTrackWidth = 0, MaxTrackWidth = 0;
    std::function<void(TfBusinessAnc*)> OnEdit;
    // The state to which a cancelled edit returns.
    std::unique_ptr<TBusinessObj> WorkCopy;

    virtual void ObjToForm(TBusinessObj* /*obj*/) {}
    // May raise EBusinessObjError with a message for the user.
    virtual void FormToObj(TBusinessObj* /*obj*/) {}
    virtual void Edit(TBusinessObj* obj, std::uint8_t mode, std::int32_t key);
    virtual bool IsModified() { return false; }
    virtual void FocusField(std::int32_t /*fieldId*/) {}
    // A form that only shows its object never returns it to an earlier state: Edit makes it no working copy.
    virtual bool KeepsWorkCopy() const { return true; }

    bool ValidateFields(TBusinessObj* obj, const std::vector<std::uint8_t>& levels, std::uint8_t mode,
                        std::int32_t key, bool silent, std::int32_t& errorField);
    // The message of the last refusal of ValidateFields or of a panel's commit, for a caller that
    // asks the user instead of showing it; empty after a check that passed (or a refusal that
    // has none).
    std::string Refusal;
    // True when there was any warning; unless silent each is shown in its own box.
    bool ShowWarnings(TBusinessObj* obj, const std::vector<std::uint8_t>& levels, std::uint8_t mode,
                      std::int32_t key, bool silent);

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void RequireObject() const;
};

class TfModalAnc : public TfBusinessAnc {
    Q_OBJECT
public:
    explicit TfModalAnc(QWidget* parent = nullptr);

    bool Accepted = false;
    bool LoadOnShow = true;
    QString CloseQuestion = QStringLiteral("Billedets data er ændrede. Skal ændringerne gemmes?");
    bool CheckOnClose = true;
    bool Reverted = false;

    QWidget* pnlClient;
    QWidget* pnlBottom;
    TQwBmpBtn* btnOK;
    TQwBmpBtn* btnCancel;
    TQwBmpBtn* btnHelp;

    // The close check; true when the form may close.
    bool CloseQuery();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void revert();
    // OK wrote the controls into the object and the form stayed open.
    bool objectHoldsRejectedValues_ = false;
};

class TfNonModalAnc : public TfBusinessAnc {
    Q_OBJECT
public:
    explicit TfNonModalAnc(QWidget* parent = nullptr)
        : TfBusinessAnc(parent) {}
};

// A panel docked in the main window.
class TfTreePnl : public TfBusinessAnc {
    Q_OBJECT
public:
    explicit TfTreePnl(QWidget* parent = nullptr);
    virtual void ActivatePanel();
    virtual bool CommitPanel(bool silent, bool focusOnError);
    virtual void RefreshPanel();
    // A docked panel never closes itself: Escape in it goes on to the window
    // it is docked in (a dialog that hosts it closes as on "Annuller"; the
    // main window keeps showing it).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace kursvang
