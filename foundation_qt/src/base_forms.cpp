/*
 * Sizes dialogs to their contents, places the keyboard focus when they open, and carries an
 * OK/Annuller form from loading to saving. The form's data is loaded at its first show; later
 * done() and the close event both pass one query, which asks about changes, checks and saves
 * before the base dialog may finish. Accepted is the flag they share: the OK button or a Yes sets
 * it, the query reads it and the result code follows from it. While saving runs, a popup shows a
 * text under the wait cursor.
 */
#include "kursvang/foundation_qt/base_forms.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/window_focus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace kursvang {

TXPResource::TXPResource(QObject* owner)
    : TOxBaseComponent(owner) {
    Year = QStringLiteral("2004");
    Version = QStringLiteral("1.00");
    Description = {QStringLiteral("Inkluderer ressourcen \"WindowsXP.res\"")};
}

TfOxBaseDialog::TfOxBaseDialog(QWidget* parent)
    : QDialog(parent) {
    XPResource = new TXPResource(this);
    DialogPos = new TDialogPos(this);
    DialogPos->Persistens = TPersistensType::ptRegistry;
}

void TfOxBaseDialog::showEvent(QShowEvent* e) {
    // Comes before the base class, because QDialog positions the window in its show event and
    // needs the final size for that.
    GrowToHoldControls();
    QDialog::showEvent(e);
    // The fields are filled and enabled by now; a docked panel is part of
    // its window, which places the focus.
    if (isWindow())
        InputsBeforeButtons(this);
}

// Raises the form's minimum and present size but does not lower them, so a larger size chosen
// elsewhere stays. A form without a layout is left as it is.
void TfOxBaseDialog::GrowToHoldControls() {
    QLayout* box = layout();
    if (!box)
        return;
    // The lists were filled just now: each is as wide as its widest entry,
    // and every layout measures the controls afresh.
    for (QComboBox* combo : findChildren<QComboBox*>())
        if (!combo->isEditable())
            FitComboToItems(*combo);
    for (QLayout* inner : findChildren<QLayout*>())
        inner->invalidate();
    box->invalidate();
    // Lays out now instead of at the next pass of the event loop, so the sizes read below count
    // the widths just given to the lists.
    box->activate();
    QSize need = box->totalMinimumSize();
    // The window manager shortens a caption that does not fit its title bar.
    need.setWidth(std::max(need.width(), WindowWidthForCaption(windowTitle())));
    // Wrapped labels grow downwards in the width the form gets.
    if (box->hasHeightForWidth())
        need.setHeight(std::max(need.height(), box->totalHeightForWidth(std::max(width(), need.width()))));
    // Each direction is taken by itself: a minimum of 300 x 200 and a need of 340 x 180 give 340 x
    // 200.
    const QSize least = minimumSize().expandedTo(need);
    if (least != minimumSize())
        setMinimumSize(least);
    if (size().expandedTo(least) != size())
        resize(size().expandedTo(least));
}

// The panel owns the three buttons through Qt's parent link; the returned struct only points to
// them. The callers connect the clicks that close the form.
TOkCancelHelpRow MakeOkCancelHelpRow(QWidget* parent, const QString& panelName) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(panelName);
    auto* row = new QHBoxLayout(panel);
    row->addStretch();
    TOkCancelHelpRow r{panel, new TQwBmpBtn(panel), new TQwBmpBtn(panel), new TQwBmpBtn(panel)};
    r.OK->setText(QStringLiteral("OK"));
    r.OK->setDefault(true);
    r.Cancel->setText(QStringLiteral("Annuller"));
    r.Help->setText(QStringLiteral("&Hjælp"));
    for (auto* b : {r.OK, r.Cancel, r.Help})
        row->addWidget(b);
    return r;
}

TfQwDlg::TfQwDlg(QWidget* parent)
    : TfQwMothr(parent) {
    setObjectName(QStringLiteral("fQwDlg"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    const TOkCancelHelpRow bottom = MakeOkCancelHelpRow(this, QStringLiteral("pnBottom"));
    pnBottom = bottom.Panel;
    bnxOK = bottom.OK;
    bnxCancel = bottom.Cancel;
    bnxHelp = bottom.Help;
    layout->addWidget(pnBottom);
    connect(bnxOK, &QPushButton::clicked, this, [this] {
        // Set before done(), whose query reads it: the question about changes is then skipped and
        // checking and saving follow.
        Accepted = true;
        done(mrOk);
    });
    connect(bnxCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(bnxHelp, &QPushButton::clicked, this, [this] {
        // The nearest help context from the form up its parents.
        for (QWidget* w = this; w; w = w->parentWidget())
            if (auto* form = qobject_cast<TfOxBaseDialog*>(w); form && form->HelpContext != 0) {
                ShowHelpContext(form->HelpContext);
                return;
            }
    });
}

void TfQwDlg::showEvent(QShowEvent* e) {
    if (FirstShow) {
        // Cleared before loading, so a show event that arrives during LoadData() does not load
        // again. Loading precedes the base class's show handling, which then works on filled
        // fields.
        FirstShow = false;
        LoadData();
    }
    TfQwMothr::showEvent(e);
}

// Yes continues as if OK had been pressed, No closes without saving, Cancel keeps the form open.
// CanSave() is asked after every acceptance, SaveData() called only when something is modified. A
// refusal clears Accepted, so the next attempt asks again.
bool TfQwDlg::CloseQuery() {
    bool canClose = true;
    if (IsModified() && !Accepted) {
        int answer = ShowMessage("Gem ændringer?", MsgDlgType::Confirmation, mbYesNoCancel);
        if (answer == mrCancel)
            canClose = false;
        else if (answer == mrYes)
            Accepted = true;
    }
    if (canClose && Accepted) {
        if (!CanSave()) {
            canClose = false;
        } else if (IsModified()) {
            // Lives on the stack: if SaveData() throws, its destructor still hides it and gives
            // the cursor back.
            TfPopup popup(QApplication::activeWindow());
            popup.ShowText(QStringLiteral("Gemmer ændringer..."));
            SaveData();
            popup.HideText();
        }
    }
    if (!canClose)
        Accepted = false;
    return canClose;
}

void TfQwDlg::done(int result) {
    if (!CloseQuery())
        return;
    // Accepted decides over the code passed in: Annuller followed by a Yes to the question ends as
    // mrOk, while an mrOk without acceptance ends as mrCancel.
    TfQwMothr::done(Accepted ? mrOk : (result == mrOk ? mrCancel : result));
}

void TfQwDlg::closeEvent(QCloseEvent* e) {
    if (!CloseQuery()) {
        e->ignore();
        return;
    }
    // Closed here once: the base close would ask again through done().
    TfQwMothr::done(Accepted ? mrOk : mrCancel);
    e->accept();
}

TfPopup::TfPopup(QWidget* owner)
    : TfOxBaseDialog(owner) {
    setObjectName(QStringLiteral("fPopup"));
    setWindowTitle(QString::fromStdString(ApplicationTitle()));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(475, 68);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Raised);
    Bevel1->setGeometry(8, 8, 460, 52);
    Label1 = new QLabel(this);
    QFont f = Label1->font();
    f.setPixelSize(13);
    Label1->setFont(f);
    Label1->move(18, 25);
}

TfPopup::~TfPopup() {
    HideText();
}

void TfPopup::ShowText(const QString& text) {
    const int captionWidth = TextWidthInCaptionFont(windowTitle());
    // Override cursors form a stack in Qt. The flag keeps repeated calls to one push, matched by
    // the one pop in HideText().
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    Label1->setText(text);
    Label1->adjustSize();
    // A text and label both 200 wide start at 236 and grow in tens to 266, the first width that
    // leaves 200 or more after taking off 60.
    int clientWidth = Label1->width() + 36;
    const int textWidth = QFontMetrics(Label1->font()).horizontalAdvance(text);
    while (textWidth > clientWidth - 60)
        clientWidth += 10;
    clientWidth = std::max(clientWidth, captionWidth + 8);
    resize(clientWidth, 68);
    Bevel1->setGeometry(8, 8, clientWidth - 16, 52);
    Label1->move(Bevel1->x() + 10, 25);
    show();
    // Paints the popup at once, since the caller goes on working without returning to the event
    // loop. User input is held back, so no click reaches a form in the middle of that work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfPopup::HideText() {
    hide();
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

bool TfPopup::event(QEvent* e) {
    // Another window taking over, such as a message, ends the popup and its wait cursor too.
    if (e->type() == QEvent::WindowDeactivate && isVisible())
        HideText();
    return TfOxBaseDialog::event(e);
}

} // namespace kursvang
