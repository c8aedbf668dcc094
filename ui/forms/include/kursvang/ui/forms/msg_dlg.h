#pragma once
// A message box of the program's own, built in code: an icon, the message
// word-wrapped, and a row of buttons with Danish captions. The variant with
// "Vis ikke meddelelse igen" stores the answer that closed it under a name
// (registry section "DontTellMsgDlg"); later calls with that name return the
// stored answer without showing anything, until it is reset.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/forms/msg_dlg_layout.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;

namespace kursvang {

// The dialog types: 0 warning, 1 error, 2 information, 3 question; any
// other value shows no icon.
inline constexpr int kMsgDlgWarning = 0;
inline constexpr int kMsgDlgError = 1;
inline constexpr int kMsgDlgInformation = 2;
inline constexpr int kMsgDlgQuestion = 3;

enum class TMsgDlgPosition { Designed, ScreenCenter, MainFormCenter };

// The button kinds in their order, with their captions; Execute answers a
// kind's place in this order counted from 1 (0 for the close box).
struct TMsgDlgButtonKind {
    MsgDlgBtn button;
    const char* name;
    const char* caption;
    bool cancel; // answers Escape
};
const std::vector<TMsgDlgButtonKind>& MsgDlgButtonKinds();
// The answer of a button kind (1 .. 11).
int MsgDlgAnswerOf(MsgDlgBtn button);

class TMsgDlg {
public:
    TMsgDlg(const std::string& caption, const std::string& message, int dialogType, MsgDlgButtons buttons,
            int helpContext, MsgDlgBtn defaultButton, TMsgDlgPosition position);
    virtual ~TMsgDlg();
    TMsgDlg(const TMsgDlg&) = delete;
    TMsgDlg& operator=(const TMsgDlg&) = delete;

    // Shows the window modally (through the dialog runner); answers 1 .. 11
    // for the button kind, 0 when closed without a button.
    int Execute();

    QDialog* Window() const { return window_.get(); }
    QLabel* MessageLabel() const { return label_; }
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }
    const TMsgDlgLayout& Layout() const { return layout_; }
    // The answer a window result stands for.
    static int AnswerOfResult(int modalResult);

protected:
    TMsgDlg(const std::string& caption, const std::string& message, int dialogType, MsgDlgButtons buttons,
            int helpContext, MsgDlgBtn defaultButton, TMsgDlgPosition position, bool withCheckBox);
    QCheckBox* checkBox_ = nullptr;

private:
    void BuildForm(bool withCheckBox);
    QString caption_, message_;
    int dialogType_;
    MsgDlgButtons buttons_set_;
    int helpContext_;
    MsgDlgBtn defaultButton_;
    TMsgDlgPosition position_;
    std::unique_ptr<QDialog> window_;
    QLabel* label_ = nullptr;
    std::vector<QPushButton*> buttons_;
    TMsgDlgLayout layout_;
};

class TDontTellMsgDlg : public TMsgDlg {
public:
    TDontTellMsgDlg(const std::string& caption, const std::string& message, int dialogType,
                    MsgDlgButtons buttons, int helpContext, MsgDlgBtn defaultButton,
                    TMsgDlgPosition position);

    // The stored answer of `name`, or the dialog shown and its answer (stored
    // when the box is ticked as it closes).
    static int ShowMsg(const std::string& name, const std::string& caption, const std::string& message,
                       int dialogType, MsgDlgButtons buttons, int helpContext, MsgDlgBtn defaultButton,
                       TMsgDlgPosition position);
    // Deletes the stored answer of `name`, so that the message shows again.
    static void ResetMsg(const std::string& name);
    // The registry key of the stored answers.
    static std::string StoreKey();

    QCheckBox* CheckBox() const { return checkBox_; }
    // Follows the box.
    bool DontTell = false;
};

} // namespace kursvang
