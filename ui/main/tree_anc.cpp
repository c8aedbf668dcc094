// The frame of the main window and the busy window.

#include "kursvang/ui/main/tree_anc.h"

#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/ui_trace.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace kursvang {

TfTreeAnc::TfTreeAnc(QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("fTreeAnc"));
    pnlTool = addToolBar(QStringLiteral("pnlTool"));
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    pnlTool->setMovable(false);
    pnlTool->setIconSize(QSize(25, 25));
    Splitter = new QSplitter(Qt::Horizontal, this);
    TreeView = new TTreeView(Splitter);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(19);
    pnlMain = new QStackedWidget(Splitter);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFrameShape(QFrame::StyledPanel);
    pnlMain->setFrameShadow(QFrame::Sunken);
    pnlEmpty = new QWidget(pnlMain);
    pnlEmpty->setObjectName(QStringLiteral("pnlEmpty"));
    // Added first, so the empty page is in front until a panel is chosen.
    pnlMain->addWidget(pnlEmpty);
    // Index 1 is the main area, since the tree was put in the splitter first. It takes the extra
    // width when the window grows.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({161, 600});
    setCentralWidget(Splitter);
    mmiFile = menuBar()->addMenu(QStringLiteral("&Fil"));
    mmiFile->setObjectName(QStringLiteral("mmiFile"));
    // Only created here, with the window as owner; unlike the File menu it is not yet on the menu
    // bar.
    mmiHelp = new QMenu(QStringLiteral("&Hjælp"), this);
    mmiHelp->setObjectName(QStringLiteral("mmiHelp"));
}

void TfTreeAnc::DockPanel(TfTreePnl* panel) {
    // A panel is a dialog window of its own until it lives inside the main area.
    panel->setWindowFlags(Qt::Widget);
    // The stack becomes the panel's parent and owner. BringToFront can only show a panel that has
    // been added this way.
    pnlMain->addWidget(panel);
    panel->installEventFilter(this);
}

bool TfTreeAnc::eventFilter(QObject* watched, QEvent* event) {
    // The panel in front hidden while the window shows: the main area is
    // empty until another node is chosen. A walk reads it from the trace.
    if (event->type() == QEvent::Hide && !switchingPanels_ && watched == pnlMain->currentWidget() &&
        isVisible() && UiTraceOn())
        UiTrace(QStringLiteral("skjult ") + QString::fromLatin1(watched->metaObject()->className()));
    // The filter only observes: the event goes on whether or not it was traced.
    return QMainWindow::eventFilter(watched, event);
}

void TfTreeAnc::BringToFront(QWidget* panel) {
    // The panel that leaves the front is hidden on its way out.
    switchingPanels_ = true;
    // The old panel gets its hide event inside this call, so the flag must be set around it, or
    // each ordinary switch would be traced as a panel that vanished. Null brings the empty page to
    // the front.
    pnlMain->setCurrentWidget(panel ? panel : pnlEmpty);
    switchingPanels_ = false;
}

QWidget* TfTreeAnc::FrontPanel() const {
    return pnlMain->currentWidget();
}

TfMyTreeAnc::TfMyTreeAnc(QWidget* parent)
    : TfTreeAnc(parent) {
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setFixedSize(185, 21);
    statusBar()->setFixedHeight(19 + 6);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(ProgressBar);
    statusBar()->setVisible(false);
    // Gives the text label the free width it has while no progress is shown.
    HideProgress();
}

void TfMyTreeAnc::ShowStatusBar() {
    statusBar()->setVisible(true);
}

void TfMyTreeAnc::HideStatusBar() {
    statusBar()->setVisible(false);
}

// Shows the status bar as well, but HideProgress leaves it showing; HideStatusBar takes it away.
void TfMyTreeAnc::ShowProgress() {
    ShowStatusBar();
    // A fixed width keeps the progress bar from moving as the text changes.
    StatusPanel1->setFixedWidth(IsTestMode() ? 250 : 200);
    ProgressBar->setVisible(true);
}

void TfMyTreeAnc::HideProgress() {
    // A fixed width sets both minimum and maximum, so both are undone. The unlimited maximum is
    // also how FirstPanelWidth knows that no progress is shown.
    StatusPanel1->setMinimumWidth(0);
    StatusPanel1->setMaximumWidth(QWIDGETSIZE_MAX);
    ProgressBar->setVisible(false);
}

void TfMyTreeAnc::SetProgress(double position) {
    // Rounds to the nearest whole percent, so 41.7 shows as 42. The bar ignores values outside 0
    // to 100.
    ProgressBar->setValue(static_cast<int>(std::nearbyint(position)));
    // Lets the window repaint during a long job. Clicks and posted messages are handled here too,
    // so the caller's data must be in order before each call.
    QApplication::processEvents();
}

void TfMyTreeAnc::SetStatusText(const QString& text) {
    if (StatusPanel1->text() == text)
        return;
    StatusPanel1->setText(text);
    // Counts real changes only; setting the same text again returns above.
    ++statusChanges_;
}

QString TfMyTreeAnc::StatusText() const {
    return StatusPanel1->text();
}

int TfMyTreeAnc::FirstPanelWidth() const {
    // With progress shown this is the fixed 200 or 250; otherwise the label may use the whole
    // status bar.
    return StatusPanel1->maximumWidth() == QWIDGETSIZE_MAX ? statusBar()->width()
                                                           : StatusPanel1->maximumWidth();
}

TfMessage::TfMessage(QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName(QStringLiteral("fMessage"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false);
    resize(292, 63);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    layout->addWidget(panel);
    // The label is in no layout, so ShowBusy sizes and places it for each text.
    lblMessage = new QLabel(panel);
    lblMessage->setAlignment(Qt::AlignCenter);
    QFont font = lblMessage->font();
    font.setPixelSize(13);
    lblMessage->setFont(font);
}

void TfMessage::ShowBusy(const QString& text) {
    // Override cursors stack up. Pushing only once lets ShowBusy change the text repeatedly while
    // a single HideBusy still brings the old cursor back.
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    lblMessage->setText(text);
    const int textWidth = QFontMetrics(lblMessage->font()).horizontalAdvance(text);
    // A text 280 pixels wide gives a window of 330; one of 200 gives the minimum, 300. The height
    // stays as constructed.
    resize(std::max(textWidth + 50, 300), height());
    // The label takes the room its text is laid out in (a line may need a
    // pixel more than the font's height).
    const QSize label = lblMessage->sizeHint().expandedTo(QSize(textWidth, 0));
    lblMessage->resize(label);
    lblMessage->move(width() / 2 - label.width() / 2, height() / 2 - label.height() / 2);
    show();
    // Paints at once, since the work that follows may keep the event loop from running.
    repaint();
}

void TfMessage::HideBusy() {
    hide();
    // Without a ShowBusy before it, this must not take away a cursor set elsewhere.
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

} // namespace kursvang
