/*
 * Builds a message dialog in code, runs it modally and turns the pressed button into a small
 * positive answer. The constructor does the building: BuildForm picks the buttons, measures the
 * texts, lets LayoutMsgDlg work out the geometry and then places the widgets, so Execute only has
 * to run the finished window. One table of button kinds sets both the order of the buttons and the
 * answer numbers. TDontTellMsgDlg adds a check box and keeps the answer under the message's name,
 * so a later ShowMsg can return it without opening a window.
 */
#include "kursvang/ui/forms/msg_dlg.h"

#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/window_focus.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace kursvang {

const std::vector<TMsgDlgButtonKind>& MsgDlgButtonKinds() {
    // The order of the rows matters twice: buttons stand from left to right in it, and
    // MsgDlgAnswerOf numbers them by it. TDontTellMsgDlg stores those numbers, so a row put in the
    // middle or moved would change the meaning of answers already saved.
    static const std::vector<TMsgDlgButtonKind> kinds = {
        {mbYes, "Yes", "Ja", false},
        {mbNo, "No", "Nej", true},
        {mbOK, "OK", "Ok", false},
        {mbCancel, "Cancel", "Annuller", true},
        {mbAbort, "Abort", "Luk", true},
        {mbRetry, "Retry", "Retry", false},
        {mbIgnore, "Ignore", "Ignore", true},
        {mbAll, "All", "Alle", false},
        {mbNoToAll, "NoToAll", "Nej til alt", false},
        {mbYesToAll, "YesToAll", "Ja til alt", false},
        {mbHelp, "Help", "&Hjælp", false},
    };
    return kinds;
}

// The answer is the row's place in the table counted from 1: mbYes gives 1, mbCancel 4 and mbHelp
// 11. A value that is no single button of the table gives 0, the same as a closed window.
int MsgDlgAnswerOf(MsgDlgBtn button) {
    const auto& kinds = MsgDlgButtonKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].button == button)
            return int(i) + 1;
    return 0;
}

namespace {

// Added to each answer to make the dialog's result code, so that no button shares a code with
// QDialog's own Rejected (0) and Accepted (1). Yes ends the window with 101, and AnswerOfResult
// takes it back to 1.
constexpr int kResultBase = 100;

// Escape presses the first cancel-kind button; without one it closes the
// window as its close box does (the answer 0), so that a notice with only
// "Ok" and "Hjælp" goes away with the key every user presses.
class MsgDlgWindow : public QDialog {
public:
    // Filled by BuildForm in table order, so the front one is the leftmost: with Yes, No and
    // Cancel shown, Escape presses No. The buttons are children of the window, which deletes them.
    std::vector<QPushButton*> cancelButtons;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            if (!cancelButtons.empty())
                cancelButtons.front()->click();
            else
                reject();
            // The key ends here; passed on, it would also reach QDialog's own Escape handling.
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

QIcon iconOf(int dialogType) {
    QStyle* style = QApplication::style();
    switch (dialogType) {
    case kMsgDlgWarning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case kMsgDlgError:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case kMsgDlgInformation:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case kMsgDlgQuestion:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    default:
        // The null icon makes BuildForm use a size of 0 by 0, and the text then starts 20 pixels
        // from the left edge.
        return {};
    }
}

} // namespace

TMsgDlg::TMsgDlg(const std::string& caption, const std::string& message, int dialogType,
                 MsgDlgButtons buttons, int helpContext, MsgDlgBtn defaultButton, TMsgDlgPosition position)
    : TMsgDlg(caption, message, dialogType, buttons, helpContext, defaultButton, position, false) {}

TMsgDlg::TMsgDlg(const std::string& caption, const std::string& message, int dialogType,
                 MsgDlgButtons buttons, int helpContext, MsgDlgBtn defaultButton, TMsgDlgPosition position,
                 bool withCheckBox)
    : caption_(QString::fromStdString(caption))
    , message_(QString::fromStdString(message))
    , dialogType_(dialogType)
    , buttons_set_(buttons)
    , helpContext_(helpContext)
    , defaultButton_(defaultButton)
    , position_(position) {
    // Must come after the members are set, since BuildForm reads them and takes only the check box
    // choice as an argument.
    BuildForm(withCheckBox);
}

TMsgDlg::~TMsgDlg() = default;

void TMsgDlg::BuildForm(bool withCheckBox) {
    auto window = std::make_unique<MsgDlgWindow>();
    MsgDlgWindow* w = window.get();
    // window_ owns the dialog from here on; w keeps the concrete type, which is needed to reach
    // cancelButtons.
    window_ = std::move(window);
    w->setObjectName(QStringLiteral("MsgDlg"));
    SetHelpContext(w, helpContext_);
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    w->setWindowTitle(caption_);

    const QFontMetrics fm(w->font());
    std::vector<const TMsgDlgButtonKind*> chosen;
    int widest = 0;
    // Walking the table instead of the set gives a fixed button order, whatever order the caller
    // combined the flags in.
    for (const auto& kind : MsgDlgButtonKinds())
        if (buttons_set_ & kind.button) {
            chosen.push_back(&kind);
            // The caption as shown: its access letter's mark takes no room.
            widest = std::max(widest,
                              fm.horizontalAdvance(QString::fromUtf8(kind.caption).remove(QLatin1Char('&'))));
        }

    auto* image = new QLabel(w);
    image->setObjectName(QStringLiteral("Image"));
    const QIcon icon = iconOf(dialogType_);
    QSize iconSize(0, 0);
    if (!icon.isNull()) {
        const int side = w->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, w);
        iconSize = QSize(side, side);
        image->setPixmap(icon.pixmap(iconSize));
    }

    // Cut before measuring, so that the label and the height worked out below rest on the same
    // text.
    const QString text = message_.left(2001);
    label_ = new QLabel(text, w);
    label_->setObjectName(QStringLiteral("Message"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text shows characters such as "<" as written and agrees with the measurement, which
    // knows no markup.
    label_->setTextFormat(Qt::PlainText);

    if (withCheckBox) {
        checkBox_ = new QCheckBox(QStringLiteral("&Vis ikke meddelelse igen"), w);
        checkBox_->setObjectName(QStringLiteral("DontTell"));
        checkBox_->setChecked(false);
    }

    // The frame sizes are left at 0, so outer and client size come out equal here; the window
    // system adds its frame outside them.
    TMsgDlgMeasures m;
    m.buttonCount = int(chosen.size());
    m.widestCaption = widest;
    m.captionNeeded = WindowWidthForCaption(caption_);
    m.iconWidth = iconSize.width();
    m.iconHeight = iconSize.height();
    // Captures two locals by reference, which holds because LayoutMsgDlg calls it before returning
    // and m ends with this function.
    m.textHeight = [&fm, &text](int width) {
        return fm.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text).height();
    };
    if (checkBox_) {
        m.checkBoxHeight = checkBox_->sizeHint().height();
        m.checkBoxNeeded = checkBox_->sizeHint().width();
    }
    // With three buttons, a widest caption of 40, and a title that needs no more than 320, each
    // button is 58 wide. The row needs 4 * 58 + 30 + 20 = 282, so the width stays 320 and the
    // buttons start at 65, 131 and 197.
    layout_ = LayoutMsgDlg(m);

    w->setFixedSize(layout_.clientWidth, layout_.clientHeight);
    image->setGeometry(layout_.icon.left, layout_.icon.top, layout_.icon.width, layout_.icon.height);
    label_->setGeometry(layout_.label.left, layout_.label.top, layout_.label.width, layout_.label.height);
    if (checkBox_ && layout_.checkBox)
        checkBox_->setGeometry(layout_.checkBox->left, layout_.checkBox->top, layout_.checkBox->width,
                               layout_.checkBox->height);

    // chosen and buttonLefts have the same length and order, because buttonCount was taken from
    // chosen.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const TMsgDlgButtonKind& kind = *chosen[i];
        auto* b = new QPushButton(QString::fromUtf8(kind.caption), w);
        b->setObjectName(QString::fromLatin1(kind.name));
        b->setGeometry(layout_.buttonLefts[i], layout_.buttonTop, layout_.buttonWidth, kMsgDlgButtonHeight);
        // Otherwise a button with the focus would become the default one and take Enter from
        // defaultButton_.
        b->setAutoDefault(false);
        const int result = kResultBase + MsgDlgAnswerOf(kind.button);
        // Help also ends the dialog: the topic is opened first, then the caller gets 11 as the
        // answer.
        if (kind.button == mbHelp) {
            const int help = helpContext_;
            QObject::connect(b, &QPushButton::clicked, w, [w, help, result] {
                ShowHelpContext(help);
                w->done(result);
            });
        } else {
            QObject::connect(b, &QPushButton::clicked, w, [w, result] { w->done(result); });
        }
        if (kind.cancel)
            w->cancelButtons.push_back(b);
        // When defaultButton_ is not among the chosen buttons, no button is made the default and
        // the focus is not set here.
        if (kind.button == defaultButton_) {
            b->setDefault(true);
            b->setFocus();
            w->setProperty(kFocusOnDefaultButton, true);
        }
        buttons_.push_back(b);
    }

    switch (position_) {
    case TMsgDlgPosition::Designed:
        break;
    case TMsgDlgPosition::MainFormCenter:
        // Without a main window the dialog is centred on the primary screen instead. Both cases
        // use w->size(), so they must follow setFixedSize.
        if (QWidget* main = MainWindow()) {
            w->move(CenteredPosition(main->frameGeometry(), w->size()));
            break;
        }
        [[fallthrough]];
    case TMsgDlgPosition::ScreenCenter:
        if (QScreen* screen = QGuiApplication::primaryScreen())
            w->move(CenteredPosition(screen->availableGeometry(), w->size()));
        break;
    }
}

int TMsgDlg::AnswerOfResult(int modalResult) {
    // Results up to 100 come from no button and become 0; 103 becomes 3, the answer for Ok.
    return modalResult > kResultBase ? modalResult - kResultBase : 0;
}

int TMsgDlg::Execute() {
    window_->raise();
    window_->activateWindow();
    return AnswerOfResult(RunModal(*window_));
}

// ---- do not show again ------------------------------------------------------------

TDontTellMsgDlg::TDontTellMsgDlg(const std::string& caption, const std::string& message, int dialogType,
                                 MsgDlgButtons buttons, int helpContext, MsgDlgBtn defaultButton,
                                 TMsgDlgPosition position)
    : TMsgDlg(caption, message, dialogType, buttons, helpContext, defaultButton, position, true) {
    // Listens to clicked, so only the user's own click changes DontTell, not a setChecked call.
    // The check box exists because the base constructor was given true.
    QObject::connect(checkBox_, &QCheckBox::clicked, Window(), [this](bool checked) { DontTell = checked; });
}

std::string TDontTellMsgDlg::StoreKey() {
    // One key serves all messages; each message is a value of its own under it, named by the
    // caller.
    return GetSettingsKey(1, "", "DontTellMsgDlg");
}

int TDontTellMsgDlg::ShowMsg(const std::string& name, const std::string& caption, const std::string& message,
                             int dialogType, MsgDlgButtons buttons, int helpContext, MsgDlgBtn defaultButton,
                             TMsgDlgPosition position) {
    const std::string key = StoreKey();
    // Only -1 counts as no answer, so any other stored number is returned at once and the dialog
    // is not built.
    if (RegDBValueExists(0, key, name)) {
        const int stored = ReadIntFromRegDB(0, key, name, -1);
        if (stored != -1)
            return stored;
    }
    TDontTellMsgDlg dlg(caption, message, dialogType, buttons, helpContext, defaultButton, position);
    const int result = dlg.Execute();
    // Saved only after the dialog has ended, with the box as the user last left it. Two messages
    // that share a name share the answer too.
    if (dlg.DontTell)
        WriteIntToRegDB(0, key, name, result);
    return result;
}

void TDontTellMsgDlg::ResetMsg(const std::string& name) {
    const std::string key = StoreKey();
    // Checked first, so resetting a message that has no stored answer does nothing. After a reset
    // ShowMsg asks again.
    if (RegDBValueExists(0, key, name))
        DeleteRegDBValue(0, key, name);
}

} // namespace kursvang
