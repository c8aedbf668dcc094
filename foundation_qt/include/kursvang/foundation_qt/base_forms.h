#pragma once
// Ancestor forms that do not edit a business object: the base dialog that
// keeps its position, the in-house dialog family with its save question, and
// the busy window.

#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/dialog_pos.h"

#include <QDialog>

class QFrame;
class QLabel;
class QWidget;

namespace kursvang {

// The look resource of the older platform: nothing to do on Linux.
class TXPResource : public TOxBaseComponent {
    Q_OBJECT
public:
    explicit TXPResource(QObject* owner = nullptr);
};

// The three-dimensional look of controls does not exist in Qt: kept as no-ops
// for the forms that call them.
inline void SetDialogCtl3D(QWidget*, bool, int) {}
inline void SetOvcCtl3D(QWidget*, bool) {}
inline void ClearParentBackground(QWidget*) {}

// Base of the program's dialogs: keeps its position in the registry. The
// size a form is given (or its minimum) is what it was designed at, for a
// narrower font than the one it may be drawn with: when it is shown it grows
// to hold its controls, so no text is cut.
class TfOxBaseDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int helpContext MEMBER HelpContext)
public:
    explicit TfOxBaseDialog(QWidget* parent = nullptr);
    TDialogPos* DialogPos;
    TXPResource* XPResource;
    // The help context of the form; the help buttons show its topic.
    int HelpContext = 0;

protected:
    void showEvent(QShowEvent* e) override;
    // Raises the minimum and the size to what the layout needs (a form with
    // an explicit minimum keeps its layout from enforcing its own) and to the
    // width its caption needs in the title bar.
    void GrowToHoldControls();
};

// The bottom row of an OK / "Annuller" / "&Hjælp" dialog, right-aligned. The
// buttons carry the standard captions but no action of their own: the form
// wires their clicks to its close logic.
struct TOkCancelHelpRow {
    QWidget* Panel;
    TQwBmpBtn* OK;
    TQwBmpBtn* Cancel;
    TQwBmpBtn* Help;
};
TOkCancelHelpRow MakeOkCancelHelpRow(QWidget* parent, const QString& panelName);

class TfQwMothr : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfQwMothr(QWidget* parent = nullptr)
        : TfOxBaseDialog(parent) {}
};

// In-house dialog: OK, "Annuller", "&Hjælp"; a modified dialog asks
// "Gem ændringer?" before it closes without OK; OK saves when CanSave allows.
class TfQwDlg : public TfQwMothr {
    Q_OBJECT
public:
    explicit TfQwDlg(QWidget* parent = nullptr);
    virtual void LoadData() {}
    virtual void SaveData() {}
    virtual bool IsModified() { return false; }
    virtual bool CanSave() { return true; }
    bool FirstShow = true;
    bool Accepted = false;
    QWidget* pnBottom;
    TQwBmpBtn* bnxOK;
    TQwBmpBtn* bnxCancel;
    TQwBmpBtn* bnxHelp;
    // Whether the last close request was allowed.
    bool CloseQuery();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// The shared busy window: a text in a raised frame, with the hourglass.
class TfPopup : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfPopup(QWidget* owner = nullptr);
    ~TfPopup() override;
    void ShowText(const QString& text);
    void HideText();
    QLabel* Label1;
    QFrame* Bevel1;

protected:
    bool event(QEvent* e) override;

private:
    bool cursorSet_ = false;
};

} // namespace kursvang
