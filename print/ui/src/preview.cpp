/*
 * Shows a document on screen in a modal, maximised window and returns the user's choice to the
 * caller. TViewPrint::Execute builds a TViewForm, which registers itself with the viewer so that
 * PreviewCanvas, PreviewRect and SetPage can reach it while it is open. The document is laid out
 * once, on the first paint or click; page, zoom and one- or two-page mode are then kept in state_.
 * Buttons and clicks change state_, SyncTransform passes it to the document's transform, and the
 * next repaint runs Draw, which lends its painter to canvas_ for ShowPage. A failure is kept in
 * layoutError_, and while that is set no page is drawn.
 */
#include "kursvang/print/ui/preview.h"

#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/pro_panel.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/transform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace kursvang::print {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

/// The screen as the transform's preview device: a fixed 1000 pixels and
/// the millimetres they take at the widget's resolution.
DeviceCaps ScreenCaps(const QWidget& w) {
    DeviceCaps caps;
    caps.HorzRes = 1000;
    caps.VertRes = 1000;
    // At least 1, because the millimetre sizes below divide by it. At 96 dpi, 1000 * 25.4 / 96 =
    // 264.58, stored as 264 mm.
    caps.LogPixelsX = std::max(w.logicalDpiX(), 1);
    caps.LogPixelsY = std::max(w.logicalDpiY(), 1);
    caps.HorzSize = static_cast<int>(1000 * 25.4 / caps.LogPixelsX);
    caps.VertSize = static_cast<int>(1000 * 25.4 / caps.LogPixelsY);
    return caps;
}

// Busy cursor for the length of a scope. Override cursors stack, so each set needs its restore,
// and the destructor gives it even when an exception leaves the scope.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

// ---- TViewPrint ----------------------------------------------------------------

TViewPrint::TViewPrint() = default;
TViewPrint::~TViewPrint() = default;

// Blocks until the window closes, then returns the form's Result. Each call starts again at the
// first page.
int TViewPrint::Execute(TProgPrint& print) {
    pageIndex_ = 0;
    TViewForm form(*this, print, QApplication::activeWindow());
    // The constructor leaves both widgets hidden. Showing Panel2 also turns on the click readout,
    // since Click tests whether it is hidden.
    if (DebugOn) {
        form.TxtButton->show();
        form.Panel2->show();
    }
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    return form.Result;
}

// Null when no preview is open. The form owns the canvas, so the pointer must not be kept after
// Execute returns.
Canvas* TViewPrint::PreviewCanvas() {
    return form_ ? form_->canvas_.get() : nullptr;
}

DevRect TViewPrint::PreviewRect() {
    if (!form_) {
        return {};
    }
    return {0, 0, form_->PaintBox1->width(), form_->PaintBox1->height()};
}

void TViewPrint::SetPage(int index) {
    if (form_) {
        form_->SetPage(index);
    } else {
        // With no form there is no page count to check against, so only negative values are
        // corrected, to 0.
        pageIndex_ = std::max(index, 0);
    }
}

// ---- Paint box ------------------------------------------------------------------

PreviewPaintBox::PreviewPaintBox(TViewForm& form, QWidget* parent)
    : QWidget(parent)
    , form_(form) {
    setObjectName("PaintBox1");
    setCursor(Qt::CrossCursor);
}

void PreviewPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The painter lives only for this call, so Draw must not leave it behind in the canvas.
    form_.Draw(painter);
}

void PreviewPaintBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
        form_.Click(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()),
                    e->button() == Qt::LeftButton);
    }
}

// ---- The form --------------------------------------------------------------------

TViewForm::TViewForm(TViewPrint& viewer, TProgPrint& print, QWidget* parent)
    : TfOxBaseDialog(parent)
    , viewer_(viewer)
    , print_(print) {
    setObjectName("ViewForm");
    setWindowTitle("Vis udskrift");
    HelpContext = 91200;
    resize(602, 370);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* pro1 = new TProPanel(this, AlignProType::pmNone);
    pro1->setObjectName("ProPanel1");
    pro1->setFixedHeight(33);
    auto button = [&](const char* name, const char* caption, int left) {
        auto* b = new TQwBmpBtn(pro1);
        b->setObjectName(name);
        // The captions hold non-ASCII letters such as the one in "&Næste", hence the UTF-8
        // conversion.
        b->setText(QString::fromUtf8(caption));
        b->SetBounds(left, 4, 75, 25);
        return b;
    };
    PrevBtn = button("PrevBtn", "&Forrige", 8);
    NextBtn = button("NextBtn", "&Næste", 88);
    TwoPagesBtn = button("TwoPagesBtn", "2 sider", 168);
    ZoomInBtn = button("ZoomInBtn", "Zoom &ind", 248);
    ZoomOutBtn = button("ZoomOutBtn", "Zoom u&d", 328);
    PrintBtn = button("PrintBtn", "&Udskriv", 408);
    QwClose1 = new TQwBmpBtn(pro1, TBitBtnKind::bkClose);
    QwClose1->setObjectName("QwClose1");
    QwClose1->SetBounds(488, 4, 75, 25);
    PrevBtn->setEnabled(false);
    layout->addWidget(pro1);

    // The status line is as high as a line of text in the window's font
    // needs (15 pixels in the font it was drawn for, more in a taller one).
    const int line = std::max(15, fontMetrics().height());
    auto* pro2 = new TProPanel(this, AlignProType::pmHorizontal);
    pro2->setObjectName("ProPanel2");
    pro2->setFixedHeight(line + 5);
    Panel1 = new QLabel(pro2);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(9, 2, 136, line);
    Panel2 = new QLabel(pro2);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    // The sunken frame takes its width at top and bottom, so it is added twice to leave a full
    // line for the text.
    Panel2->setGeometry(164, 2, 265, line + 2 * Panel2->frameWidth());
    Panel2->setStyleSheet("color: maroon");
    Panel2->hide();
    TxtButton = new QPushButton("Dan txt -dump", pro2);
    TxtButton->setObjectName("TxtButton");
    TxtButton->setGeometry(448, 0, 153, line + 2);
    TxtButton->setStyleSheet("color: maroon; font-weight: bold");
    TxtButton->hide();
    layout->addWidget(pro2);

    errorLabel_ = new QLabel(this);
    errorLabel_->setObjectName("ErrorLabel");
    errorLabel_->setStyleSheet("color: maroon; font-weight: bold; padding: 4px");
    errorLabel_->setWordWrap(true);
    errorLabel_->hide();
    layout->addWidget(errorLabel_);

    auto* panel3 = new QFrame(this);
    panel3->setObjectName("Panel3");
    panel3->setFixedHeight(3);
    layout->addWidget(panel3);

    ScrollBox1 = new TScrlBx(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    PaintBox1 = new PreviewPaintBox(*this, ScrollBox1);
    ScrollBox1->setWidget(PaintBox1);
    ScrollBox1->OnScrlBxScroll = [this](TScrlBx*, bool, TScrollMessage& m) {
        if (m.ScrollCode == 8) {
            PaintBox1->update();
        }
    };
    layout->addWidget(ScrollBox1, 1);

    canvas_ = std::make_unique<QtCanvas>(PaintBox1);
    // From here the viewer's methods reach this form; the destructor takes the pointer back.
    viewer_.form_ = this;

    connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevPage(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextPage(); });
    connect(TwoPagesBtn, &QPushButton::clicked, this, [this] { ToggleTwoPages(); });
    connect(ZoomInBtn, &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(ZoomOutBtn, &QPushButton::clicked, this, [this] { ZoomOut(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintAndClose(); });
    connect(TxtButton, &QPushButton::clicked, this, [this] {
        try {
            // Declared inside the try block, so the normal cursor is back before the catch clause
            // shows the failure.
            WaitCursor wait;
            print_.WriteTrace(viewer_.DebugFile());
        } catch (...) {
            ShowFailure(std::current_exception());
        }
    });
    // The filter lets the scroll keys work whichever child has the focus, and reports resizes of
    // the scroll viewport. It covers only widgets that exist now, so children added to the form
    // must be created above this loop.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    state_.SetPage(viewer_.pageIndex_);
    UpdateButtons();
}

// Clears the viewer's pointer so that its methods do not use a destroyed form, but leaves it alone
// if it points to another one.
TViewForm::~TViewForm() {
    if (viewer_.form_ == this) {
        viewer_.form_ = nullptr;
    }
}

TTransObj* TViewForm::Trans() const {
    return print_.Trans();
}

// Must be given a current exception. It is rethrown here to find its type and text, and the stored
// text then stops Draw, Click and SyncTransform from using the transform.
void TViewForm::ShowFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        layoutError_ = e.what();
    } catch (...) {
        layoutError_ = "Ukendt fejl";
    }
    errorLabel_->setText(Q(layoutError_));
    errorLabel_->show();
}

// Runs from the first paint or click rather than the constructor, when the widgets have their real
// sizes. Later calls return at once, so a failed layout is not tried again at every repaint.
void TViewForm::Layout() {
    if (laidOut_) {
        return;
    }
    // The window counts as laid out whether or not the document could be built.
    laidOut_ = true;
    try {
        // Sized first so that PreviewRect gives the current viewport size to a document that asks
        // for it during layout.
        FitPaintBox();
        print_.LayoutForPreview();
    } catch (...) {
        ShowFailure(std::current_exception());
    }
    state_.SetPageCount(print_.PageCount());
    // Set again now that the page count is known; the constructor could only set it without one.
    state_.SetPage(viewer_.pageIndex_);
    SyncTransform();
    UpdateButtons();
}

void TViewForm::SetPage(int index) {
    state_.SetPage(index);
    // Read back from state_ rather than taken from index, so the viewer holds the page that state_
    // settled on.
    viewer_.pageIndex_ = state_.PageIndex();
    UpdateButtons();
    PaintBox1->update();
}

// Call after every change of zoom or page mode. The paint box is fitted last because its zoomed
// size is asked from the transform, which must already have the new settings.
void TViewForm::SyncTransform() {
    if (TTransObj* t = Trans(); t && !layoutError_.size()) {
        t->SetScreenCaps(ScreenCaps(*PaintBox1));
        t->SetTwoPages(state_.TwoPages());
        t->SetZoom(state_.Zoom());
    }
    ScrollBox1->setHorizontalScrollBarPolicy(state_.Zoomed() ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(state_.Zoomed() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FitPaintBox();
}

// Unzoomed, the box fills the viewport; zoomed, it takes the page's pixel size and the scroll area
// moves it. Without a transform or a positive page size it falls back to the viewport.
void TViewForm::FitPaintBox() {
    QSize wanted = ScrollBox1->viewport()->size();
    int w = 0;
    int h = 0;
    if (state_.Zoomed() && Trans() && Trans()->PageSizeInScreenPixels(w, h) && w > 0 && h > 0) {
        wanted = QSize(w, h);
    }
    if (PaintBox1->size() != wanted) {
        PaintBox1->resize(wanted);
    }
}

void TViewForm::UpdateButtons() {
    viewer_.pageIndex_ = state_.PageIndex();
    PrevBtn->setEnabled(state_.PrevEnabled());
    NextBtn->setEnabled(state_.NextEnabled());
    TwoPagesBtn->setEnabled(state_.TwoPagesEnabled());
    // "&1 side" or "&2 sider".
    TwoPagesBtn->setText(QLatin1Char('&') + Q(state_.TwoPagesCaption()));
    ZoomInBtn->setEnabled(state_.ZoomInEnabled());
    ZoomOutBtn->setEnabled(state_.ZoomOutEnabled());
    Panel1->setText(Q(state_.Label()));
}

void TViewForm::PrevPage() {
    // state_ works out the new page; SetPage then passes it to the viewer, updates the buttons and
    // asks for a repaint.
    state_.Prev();
    SetPage(state_.PageIndex());
}

void TViewForm::NextPage() {
    state_.Next();
    SetPage(state_.PageIndex());
}

void TViewForm::ToggleTwoPages() {
    state_.ToggleTwoPages();
    SyncTransform();
    SetPage(state_.PageIndex());
}

void TViewForm::ZoomIn() {
    state_.ZoomIn();
    SyncTransform();
    SetPage(state_.PageIndex());
}

void TViewForm::ZoomOut() {
    state_.ZoomOut();
    SyncTransform();
    SetPage(state_.PageIndex());
}

void TViewForm::PrintAndClose() {
    // Nothing is printed here: accept ends the exec call in Execute, which returns this 2 to its
    // caller.
    Result = 2;
    accept();
}

// A left click zooms in on the point and a right click zooms out, both centred on the spot
// clicked. A left click at the highest zoom and a right click at zoom 1 change nothing.
void TViewForm::Click(int x, int y, bool leftButton) {
    try {
        // A click may arrive before the first paint, so the layout is made sure of here too.
        Layout();
        TTransObj* t = Trans();
        if (!t || !layoutError_.empty() || (leftButton && state_.Zoom() >= PreviewState::MaxZoom)) {
            return;
        }
        int page = 0;
        int xp = 0;
        int yp = 0;
        bool hit = t->PointToPage(x, y, page, xp, yp);
        // Page 1 is the right-hand half. When no page is shown there, a click on the empty half
        // counts as a miss.
        if (hit && page == 1 && !state_.HasRightPage()) {
            hit = false;
        }
        // Comes before the return for a miss, so that missed clicks are shown as well.
        if (!Panel2->isHidden()) {
            std::string info =
                std::string(leftButton ? "L" : "R") + ": " + std::to_string(x) + "," + std::to_string(y);
            if (hit) {
                info += " ( " + std::to_string(page) + " , " + std::to_string(xp) + " , " +
                        std::to_string(yp) + " )";
            }
            info += " ** ( 0 , 0 , " + std::to_string(PaintBox1->width()) + " , " +
                    std::to_string(PaintBox1->height()) + " )";
            Panel2->setText(Q(info.substr(0, std::min<std::size_t>(info.size(), 60))));
        }
        if (!hit) {
            return;
        }
        clickX_ = xp;
        clickY_ = yp;
        if (leftButton) {
            state_.ClickZoomIn(page == 1);
        } else if (state_.Zoom() > 1) {
            state_.ZoomOut();
        } else {
            return;
        }
        recentre_ = true;
        // SyncTransform gives the paint box its new size, which Recentre needs for its sums, so
        // Recentre comes last.
        SyncTransform();
        SetPage(state_.PageIndex());
        Recentre();
    } catch (...) {
        ShowFailure(std::current_exception());
    }
}

// Scrolls so that the clicked point lies in the middle of the viewport. clickX_ and clickY_ are
// percentages of the box: with a box 2000 wide, a viewport of 800 and a click at 30, the value is
// 600 - 400 = 200. A click at 5 gives -300, which the scroll bar limits to 0.
void TViewForm::Recentre() {
    if (!recentre_) {
        return;
    }
    recentre_ = false;
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    const QSize box = ScrollBox1->viewport()->size();
    // setValue limits to the range in force, so the ranges must fit the new box size first.
    h->setRange(0, std::max(0, PaintBox1->width() - box.width()));
    v->setRange(0, std::max(0, PaintBox1->height() - box.height()));
    h->setValue(static_cast<int>(PaintBox1->width() * clickX_ / 100.0 - box.width() * 0.5));
    v->setValue(static_cast<int>(PaintBox1->height() * clickY_ / 100.0 - box.height() * 0.5));
}

void TViewForm::Draw(QPainter& painter) {
    // Layout and ShowPage run document code inside a paint; a nested call returns here instead of
    // drawing over the outer one.
    if (drawing_) {
        return;
    }
    drawing_ = true;
    try {
        Layout();
        painter.fillRect(PaintBox1->rect(), palette().color(QPalette::Dark));
        TTransObj* t = Trans();
        if (t && layoutError_.empty() && state_.PageCount() > 0) {
            canvas_->SetPainter(&painter);
            // Set at every paint, since the box may have been resized since the last
            // SyncTransform.
            t->SetScreenCaps(ScreenCaps(*PaintBox1));
            t->SetViewport(0, 0, PaintBox1->width(), PaintBox1->height());
            t->Refresh();
            print_.ShowPage(state_.PageIndex());
            canvas_->SetPainter(nullptr);
        }
    } catch (...) {
        // The painter is taken back on this path too, because it is destroyed when paintEvent
        // ends.
        canvas_->SetPainter(nullptr);
        ShowFailure(std::current_exception());
    }
    Panel1->setText(Q(state_.Label()));
    drawing_ = false;
}

// Returns true for every key it knows, even when there is nothing to scroll, so arrow keys do not
// move the focus between buttons. With a viewport 500 high, Page Down moves 450 pixels and Down
// moves 50.
bool TViewForm::ScrollKey(int key) {
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    const QSize box = ScrollBox1->viewport()->size();
    QScrollBar* bar = nullptr;
    int step = 0;
    switch (key) {
    case Qt::Key_PageUp:
        bar = v;
        step = -box.height() * 9 / 10;
        break;
    case Qt::Key_PageDown:
        bar = v;
        step = box.height() * 9 / 10;
        break;
    case Qt::Key_Up:
        bar = v;
        step = -box.height() / 10;
        break;
    case Qt::Key_Down:
        bar = v;
        step = box.height() / 10;
        break;
    case Qt::Key_Left:
        bar = h;
        step = -box.width() / 10;
        break;
    case Qt::Key_Right:
        bar = h;
        step = box.width() / 10;
        break;
    default:
        return false;
    }
    if (bar->maximum() >= 1) {
        bar->setValue(std::clamp(bar->value() + step, 0, bar->maximum()));
        PaintBox1->update();
    }
    return true;
}

void TViewForm::keyPressEvent(QKeyEvent* e) {
    if (!ScrollKey(e->key())) {
        TfOxBaseDialog::keyPressEvent(e);
    }
}

bool TViewForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && ScrollKey(static_cast<QKeyEvent*>(e)->key())) {
        return true;
    }
    // The viewport can change size while the window does not, for instance when the error label
    // appears, so resizeEvent alone is not enough.
    if (e->type() == QEvent::Resize && watched == ScrollBox1->viewport() && !state_.Zoomed()) {
        FitPaintBox();
    }
    return TfOxBaseDialog::eventFilter(watched, e);
}

void TViewForm::resizeEvent(QResizeEvent* e) {
    TfOxBaseDialog::resizeEvent(e);
    // A zoomed box keeps its page size whatever the window does; only the unzoomed one follows it.
    if (!state_.Zoomed()) {
        FitPaintBox();
    }
}

} // namespace kursvang::print
