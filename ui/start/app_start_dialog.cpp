// The start page: the component that keeps the last-used list and the page
// form it drives.

#include "kursvang/ui/start/app_start_dialog.h"

#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/help_context.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace kursvang {

namespace {

// The two colours change places between the styles: dark blue behind white text in the old one,
// light blue behind dark blue text in the new one.
const QColor kDarkBlue(0, 0, 102);
const QColor kLightBlue(171, 204, 226);

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Without auto-fill a child widget shows its parent's background and the palette colour has no
// effect.
void setBackground(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// The program's own pictures: drawn, so that no bitmap file is needed.
QPixmap textPicture(int width, int height, const QString& text, const QColor& back, const QColor& fore,
                    int pointSize, bool bold) {
    QPixmap pix(width, height);
    pix.fill(back);
    QPainter p(&pix);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(fore);
    p.drawText(pix.rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    return pix;
}

QPixmap watermark(TDialogStyle style) {
    QPixmap pix(360, 240);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The last number is the opacity out of 255: 90 is about 35 per cent and 40 about 16, so the
    // line stays faint on the white ground behind the panels.
    const QColor tint = style == TDialogStyle::dsNewStyle ? QColor(171, 204, 226, 90) : QColor(0, 0, 102, 40);
    p.setPen(QPen(tint, 10));
    // A rising price line.
    const QPoint points[] = {{20, 200}, {90, 150}, {150, 170}, {220, 90}, {280, 110}, {340, 40}};
    p.drawPolyline(points, 6);
    return pix;
}

} // namespace

// ---- action label ----------------------------------------------------------------------------

TActionLabel::TActionLabel(QWidget* parent)
    : QLabel(parent) {
    // The platform's hot-tracking: a hand over the label, the arrow elsewhere.
    setCursor(Qt::PointingHandCursor);
}

TActionLabel::~TActionLabel() = default;

// The check comes before the assignment, so a refused value leaves the label with the action it
// had. Null is accepted and clears the action. The label owns the object, and pointers got from
// ActionObj end with it.
void TActionLabel::SetActionObj(std::unique_ptr<TActionObj> value) {
    if (value && !TActionObj::IsValid(value->Action, value->FileObj.get()))
        throw EActionLabelException(
            "If 'Value.Action' = atLastUsed then 'Value.FileObj' must be assigned, and "
            "'Value.FileObj.FileName' must be a valid filename");
    actionObj_ = std::move(value);
}

// The click counts on release and inside the label, so a user who presses and then drags away has
// cancelled it.
void TActionLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

// ---- captions --------------------------------------------------------------------------------

TCaptionsObj::TCaptionsObj() {
    // Written straight into the array, so the defaults announce no change; the component calls its
    // handler once itself to show them.
    texts_[CreateNew] = "Oprettelse af ny";
    texts_[CreateNewAction] = "Opret";
    texts_[Open] = "Åbn eksisterende";
    texts_[OpenAction] = "Åbn";
    texts_[CustomerList] = "Åbn kundeliste";
    texts_[CustomerListAction] = "Kundeliste";
    texts_[LastUsed] = "Senest benyttede";
    texts_[Custom] = "Custom";
    texts_[CustomAction] = "Custom action";
}

// Both sides are compared trimmed, so " Open " after "Open" is no change and calls nobody. The new
// text is stored before OnChange runs, because the handler reads the captions back.
void TCaptionsObj::Set(Which which, const std::string& value) {
    const std::string trimmed = TrimBoth(value);
    if (trimmed == TrimBoth(texts_[which]))
        return;
    texts_[which] = trimmed;
    if (OnChange)
        OnChange(which);
}

// ---- page form -------------------------------------------------------------------------------

TfAppStartDialog::TfAppStartDialog(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AppStartDialog"));
    setWindowTitle(QStringLiteral("Startvalg"));
    resize(786, 529);
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSize(8);
    setFont(base);

    // A grid of three by three cells: the main panel in the middle, the four border strips around
    // it, with the top and bottom strips spanning all columns.
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The docked page takes the height it is given, also below its contents' height.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    // A width or height of 0 means that the layout decides it, so each strip is fixed in its thin
    // direction and stretches in the other. The strips stay hidden until ShowFrame shows them.
    auto shape = [this](const char* name, int w, int h) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(name));
        if (w)
            f->setFixedWidth(w);
        if (h)
            f->setFixedHeight(h);
        setBackground(f, palette().color(QPalette::Highlight));
        f->hide();
        return f;
    };
    ShpTop = shape("ShpTop", 0, 1);
    ShpBottom = shape("ShpBottom", 0, 3);
    ShpLeft = shape("ShpLeft", 3, 0);
    ShpRight = shape("ShpRight", 3, 0);
    PnlMain = new QWidget(this);
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    setBackground(PnlMain, Qt::white);
    outer->addWidget(ShpTop, 0, 0, 1, 3);
    outer->addWidget(ShpLeft, 1, 0);
    outer->addWidget(PnlMain, 1, 1);
    outer->addWidget(ShpRight, 1, 2);
    outer->addWidget(ShpBottom, 2, 0, 1, 3);

    auto* main = new QVBoxLayout(PnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    PnlImages = new QWidget(PnlMain);
    PnlImages->setObjectName(QStringLiteral("PnlImages"));
    PnlImages->setFixedHeight(63);
    auto* images = new QHBoxLayout(PnlImages);
    images->setContentsMargins(0, 0, 0, 0);
    ImgAppPicture = new QLabel(PnlImages);
    ImgAppPicture->setObjectName(QStringLiteral("ImgAppPicture"));
    ImgAppPicture->setFixedWidth(213);
    ImgCompanyPicture = new QLabel(PnlImages);
    ImgCompanyPicture->setObjectName(QStringLiteral("ImgCompanyPicture"));
    ImgCompanyPicture->setFixedWidth(182);
    images->addWidget(ImgAppPicture);
    images->addStretch(1);
    images->addWidget(ImgCompanyPicture);
    main->addWidget(PnlImages);

    PnlPanelsLabels = new QWidget(PnlMain);
    PnlPanelsLabels->setObjectName(QStringLiteral("PnlPanelsLabels"));
    setBackground(PnlPanelsLabels, Qt::white);
    // Created before the panels, because later siblings are stacked above earlier ones. It is
    // alone in the layout and fills the area, while the panels are placed by coordinates on top of
    // it.
    ImgWatermark = new QLabel(PnlPanelsLabels);
    ImgWatermark->setObjectName(QStringLiteral("ImgWatermark"));
    ImgWatermark->setAlignment(Qt::AlignCenter);
    auto* wm = new QVBoxLayout(PnlPanelsLabels);
    wm->setContentsMargins(0, 0, 0, 0);
    wm->addWidget(ImgWatermark);
    main->addWidget(PnlPanelsLabels, 1);

    PnlCreateNew =
        makePanel(QStringLiteral("PnlCreateNew"), PnlCaption_CreateNew, &LblCaption_CreateNewAction, 65);
    LblCaption_CreateNewAction->setObjectName(QStringLiteral("LblCaption_CreateNewAction"));
    PnlOpen = makePanel(QStringLiteral("PnlOpen"), PnlCaption_Open, &LblCaption_OpenAction, 65);
    LblCaption_OpenAction->setObjectName(QStringLiteral("LblCaption_OpenAction"));
    PnlCustomerList = makePanel(QStringLiteral("PnlCustomerList"), PnlCaption_CustomerList,
                                &LblCaption_CustomerListAction, 65);
    LblCaption_CustomerListAction->setObjectName(QStringLiteral("LblCaption_CustomerListAction"));
    PnlCustom = makePanel(QStringLiteral("PnlCustom"), PnlCaption_Custom, &LblCaption_CustomAction, 65);
    LblCaption_CustomAction->setObjectName(QStringLiteral("LblCaption_CustomAction"));
    // This panel gets no action label of its own; its clickable rows are made by RefreshLastUsed,
    // one for each file.
    PnlLastUsed =
        makePanel(QStringLiteral("PnlLastUsed"), PnlCaption_LastUsed, nullptr, kLastUsedPanelHeight);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    // The x positions 20 and 88 are the columns in which RefreshLastUsed places the date and the
    // name of each row, so they must be changed together.
    for (auto [text, x] : {std::pair{"Dato", 20}, std::pair{"Gemt som", 88}}) {
        auto* heading = new QLabel(QString::fromUtf8(text), PnlLastUsed);
        heading->setFont(bold);
        heading->move(x, 28);
    }
    // Starting positions, replaced as soon as RefreshLastUsed has arranged the panels. A step of
    // 64 under a height of 65 lets neighbours overlap by one pixel: 15, 79, 143, 207.
    PnlCreateNew->move(0, 15);
    PnlOpen->move(0, 79);
    PnlCustomerList->move(0, 143);
    PnlLastUsed->move(0, 207);
    PnlCustom->move(0, 294);

    PnlDate = new QLabel(PnlMain);
    PnlDate->setObjectName(QStringLiteral("PnlDate"));
    PnlDate->setFixedHeight(25);
    PnlDate->setFont(QFont(QStringLiteral("Arial")));
    PnlDate->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The date is the label's own text, and the time is a second label laid out inside it at the
    // right end, so one bar shows both.
    auto* dateRow = new QHBoxLayout(PnlDate);
    dateRow->setContentsMargins(0, 0, 0, 0);
    PnlTime = new QLabel(PnlDate);
    PnlTime->setObjectName(QStringLiteral("PnlTime"));
    PnlTime->setFixedWidth(94);
    PnlTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateRow->addStretch(1);
    dateRow->addWidget(PnlTime);
    main->addWidget(PnlDate);

    // Created at rest: ShowDialog starts it and HideDialog stops it, so a hidden page does no work
    // each second.
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TfAppStartDialog::UpdateClock);
    // Last, because it colours widgets that must all exist by now.
    ApplyStyle(TDialogStyle::dsOldStyle);
}

// Returns the panel and hands its heading back through the reference. The parts have fixed places
// inside a width of 213, with a heading 25 high and the action label 12 below it.
QWidget* TfAppStartDialog::makePanel(const QString& name, QLabel*& heading, TActionLabel** action,
                                     int height) {
    auto* panel = new QWidget(PnlPanelsLabels);
    panel->setObjectName(name);
    panel->setFixedSize(213, height);
    heading = new QLabel(panel);
    // Dropping the first three characters turns "PnlOpen" into "PnlCaption_Open", so each name
    // passed in must begin with "Pnl".
    heading->setObjectName(QStringLiteral("PnlCaption_") + name.mid(3));
    heading->setGeometry(0, 0, 213, 25);
    heading->setIndent(6);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    heading->setFont(bold);
    if (action) {
        *action = new TActionLabel(panel);
        (*action)->setFont(QFont(QStringLiteral("Arial")));
        (*action)->move(20, 25 + 12);
    }
    return panel;
}

// Recolours and redraws everything that depends on the style, so it can be called again at any
// time after the constructor has built the widgets.
void TfAppStartDialog::ApplyStyle(TDialogStyle style) {
    const bool fresh = style == TDialogStyle::dsNewStyle;
    const QColor bar = fresh ? kLightBlue : kDarkBlue;
    // The label and the picture drawn for it share this width; if they differed, the picture would
    // be cut or leave a gap.
    const int companyWidth = fresh ? 198 : 182;
    ImgCompanyPicture->setFixedWidth(companyWidth);
    ImgCompanyPicture->setPixmap(textPicture(companyWidth, 63, QStringLiteral("Ostrim Zendrup"), bar,
                                             fresh ? kDarkBlue : Qt::white, 12, true));
    ImgWatermark->setPixmap(watermark(style));
    // The casts give the list one element type, which the loop over braces needs.
    for (QWidget* w : {static_cast<QWidget*>(PnlDate), static_cast<QWidget*>(PnlTime), PnlImages})
        setBackground(w, bar);
    const QColor text = fresh ? palette().color(QPalette::WindowText) : QColor(Qt::white);
    setTextColour(PnlDate, text);
    setTextColour(PnlTime, text);
    const QColor heading = fresh ? kLightBlue : palette().color(QPalette::Button);
    for (QLabel* h : {PnlCaption_CreateNew, PnlCaption_Open, PnlCaption_CustomerList, PnlCaption_LastUsed,
                      PnlCaption_Custom})
        setBackground(h, heading);
}

void TfAppStartDialog::ShowFrame(bool visible) {
    for (QFrame* f : {ShpLeft, ShpRight, ShpTop, ShpBottom})
        f->setVisible(visible);
}

void TfAppStartDialog::UpdateClock() {
    // One reading serves both texts, so date and time cannot fall on different sides of midnight.
    const double now = CurrentClock().Now();
    PnlDate->setText(QString::fromStdString(DateBarText(now)));
    PnlTime->setText(QString::fromStdString(ClockBarText(now)));
}

// ---- component -------------------------------------------------------------------------------

TAppStartDialog::TAppStartDialog(QWidget* owner, std::unique_ptr<ListStore> store)
    : QObject(owner)
    , owner_(owner)
    , store_(std::move(store))
    , visible_{TVisibleObject::votCreateNew, TVisibleObject::votOpen, TVisibleObject::votCustomerList,
               TVisibleObject::votLastUsed, TVisibleObject::votCustom}
    , lastUsed_([this](const std::string& file) { return BelongsToYear(file); }) {
    // The checks come before the page is created, so a refused owner leaves no widget behind. The
    // test for null must precede the call of isWindow.
    if (!owner)
        throw EAppStartDialogException("TAppStartDialog.Create: \"Owner\" must be assigned.");
    if (!owner->isWindow())
        throw EAppStartDialogException("TAppStartDialog.Create: \"Owner\" must be of type TCustomForm.");
    if (!store_)
        store_ = std::make_unique<RegistryListStore>(ProgramSectionKey("AppStartDialog"));
    // The page starts without a parent and so belongs to this component. Once prepare places it
    // inside a control, that control deletes it, which is why later code tests page_ first.
    page_ = new TfAppStartDialog(nullptr);
    page_->hide();
    struct Fixed {
        TActionLabel* label;
        TActionType type;
    };
    for (const Fixed& f : {Fixed{page_->LblCaption_CreateNewAction, TActionType::atCreateNew},
                           Fixed{page_->LblCaption_OpenAction, TActionType::atOpen},
                           Fixed{page_->LblCaption_CustomerListAction, TActionType::atCustomerList},
                           Fixed{page_->LblCaption_CustomAction, TActionType::atCustom}}) {
        // These four actions carry no file. Each label needs its action object before it can be
        // clicked, because ActionClick throws without one.
        f.label->SetActionObj(std::make_unique<TActionObj>(f.type, nullptr));
        // Copied out of the list element, which is gone by the time a click arrives.
        TActionLabel* label = f.label;
        connect(label, &TActionLabel::clicked, this, [this, label] { ActionClick(label); });
    }
    // Any change rewrites all the captions, so the argument is ignored and the same handler can
    // fill the page the first time.
    captions_.OnChange = [this](TCaptionsObj::Which) {
        auto set = [this](QLabel* l, TCaptionsObj::Which w) { l->setText(q(captions_.Get(w))); };
        set(page_->PnlCaption_CreateNew, TCaptionsObj::CreateNew);
        set(page_->LblCaption_CreateNewAction, TCaptionsObj::CreateNewAction);
        set(page_->PnlCaption_Open, TCaptionsObj::Open);
        set(page_->LblCaption_OpenAction, TCaptionsObj::OpenAction);
        set(page_->PnlCaption_CustomerList, TCaptionsObj::CustomerList);
        set(page_->LblCaption_CustomerListAction, TCaptionsObj::CustomerListAction);
        set(page_->PnlCaption_LastUsed, TCaptionsObj::LastUsed);
        set(page_->PnlCaption_Custom, TCaptionsObj::Custom);
        set(page_->LblCaption_CustomAction, TCaptionsObj::CustomAction);
        // The action labels are in no layout, so they must be resized by hand or a longer text
        // would be cut off.
        for (QLabel* l : page_->findChildren<TActionLabel*>())
            l->adjustSize();
    };
    captions_.OnChange(TCaptionsObj::CreateNew);
    lastUsed_.LoadFrom(*store_);
}

// The list is saved while the store still exists, and hiding stops the timer and takes the filter
// off the tracked window. A page that has a parent is left to it; deleting it here as well would
// take it from under its control.
TAppStartDialog::~TAppStartDialog() {
    saveList();
    if (showing_)
        HideDialog();
    if (page_ && !page_->parent())
        delete page_;
}

void TAppStartDialog::saveList() {
    try {
        lastUsed_.SaveTo(*store_);
    } catch (const std::exception&) {
        // A settings store that cannot be written leaves the list as it was.
    }
}

void TAppStartDialog::SetVisibleObjects(const TVisibleObjects& objects) {
    visible_ = NormaliseVisibleObjects(objects);
    Refresh();
}

// The page is hidden under the old style and shown under the new one. HideDialog looks at
// displayStyle_ to know whether an event filter has to come off, so the style may not change
// before it has run.
void TAppStartDialog::SetDisplayStyle(TDisplayStyle style) {
    if (style == displayStyle_)
        return;
    const bool wasShowing = showing_;
    if (wasShowing)
        HideDialog();
    displayStyle_ = style;
    if (wasShowing)
        ShowDialog();
}

// A count the list refuses gives a message and leaves both the list and the page as they were.
void TAppStartDialog::SetFileCount(int value) {
    if (!lastUsed_.SetFileCount(value)) {
        ShowMessage(TLastUsedObj::FileCountError(), MsgDlgType::Error, mbOK);
        return;
    }
    Refresh();
}

void TAppStartDialog::SetApplicationPicture(const QPixmap& picture) {
    if (picture.isNull() || picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture.copy();
    page_->ImgAppPicture->setPixmap(picture_);
}

void TAppStartDialog::SetHelpContext(int context) {
    helpContext_ = context;
    // The namespace is needed: the method's own name hides the free function, and a plain call
    // would look for it in this class.
    kursvang::SetHelpContext(page_, context);
}

// The room below the tracked window. With an available area ending at pixel row 1039 and a window
// frame ending at 599, it is 1040 - 600 + 2 = 442. The result is negative when the window reaches
// far enough below the area. Without a tracked window the whole screen height counts, or 768 if
// there is no screen.
int TAppStartDialog::largestHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    QWidget* ownerWidget = trackedOwner();
    if (!ownerWidget)
        return screenHeight;
    // QRect::bottom is the last row inside the rectangle, so one is added to get the first row
    // below it.
    const int bottom = ownerWidget->frameGeometry().bottom() + 1;
    if (screen && !screen->availableGeometry().isEmpty())
        return screen->availableGeometry().bottom() + 1 - bottom + 2;
    return screenHeight - bottom;
}

// A maximised window does not alter dialogHeight_, so the chosen height returns when the window is
// restored.
int TAppStartDialog::HeightInUse() const {
    return ownerMaximized_ ? largestHeight() : dialogHeight_;
}

void TAppStartDialog::SetDialogHeight(int value) {
    // A negative room is raised to 0 first, so the upper limit passed on is never below zero.
    const int clamped = ClampDialogHeight(value, std::max(largestHeight(), 0));
    if (clamped == dialogHeight_)
        return;
    dialogHeight_ = clamped;
    UpdatePosition();
}

// While the page is hidden the style is just stored; ShowDialog applies it.
void TAppStartDialog::SetDialogStyle(TDialogStyle style) {
    dialogStyle_ = style;
    if (showing_)
        page_->ApplyStyle(style);
}

// The window whose edge the page follows: the control itself if it is a window, otherwise the
// component's owner. It is null as long as no control is assigned.
QWidget* TAppStartDialog::trackedOwner() const {
    if (!ownerControl_)
        return nullptr;
    return ownerControl_->isWindow() ? ownerControl_.data() : owner_;
}

// Puts the page where the display style wants it but does not show it. Changing a widget's parent
// or window flags hides it, so ShowDialog must call show afterwards.
void TAppStartDialog::prepare() {
    if (!picture_.isNull())
        page_->ImgAppPicture->setPixmap(picture_);
    RefreshLastUsed();
    if (displayStyle_ == TDisplayStyle::dstPlaceInsideControl) {
        page_->ShowFrame(false);
        if (auto* stack = qobject_cast<QStackedWidget*>(ownerControl_.data())) {
            // Added the first time only; when shown again, the page is already in the stack and is
            // just brought to the front.
            if (stack->indexOf(page_) < 0)
                stack->addWidget(page_);
            stack->setCurrentWidget(page_);
        } else {
            page_->setParent(ownerControl_);
            page_->setGeometry(ownerControl_->rect());
        }
    } else {
        // Docked, the page is a borderless tool window of its own, without a parent. It does not
        // move with the tracked window by itself, hence the event filter.
        page_->setParent(nullptr);
        page_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        page_->ShowFrame(true);
        if (QWidget* o = trackedOwner()) {
            // Read before UpdatePosition, which takes its height from this flag.
            ownerMaximized_ = o->isMaximized();
            o->installEventFilter(this);
        }
        UpdatePosition();
    }
}

void TAppStartDialog::ShowDialog() {
    if (!ownerControl_)
        throw EAppStartDialogException("\"OwnerControl\" must be assigned");
    if (showing_)
        return;
    prepare();
    page_->ApplyStyle(dialogStyle_);
    // The timer's first tick comes a second after the start, and until then the bar would show an
    // old time or none.
    page_->UpdateClock();
    page_->Timer->start();
    showing_ = true;
    page_->show();
    page_->setFocus();
}

void TAppStartDialog::HideDialog() {
    if (!showing_)
        return;
    showing_ = false;
    // The page may already have gone with the window it was placed in.
    if (page_) {
        page_->hide();
        page_->Timer->stop();
    }
    if (displayStyle_ == TDisplayStyle::dstDockOnControlBorder)
        if (QWidget* o = trackedOwner())
            o->removeEventFilter(this);
}

// A visible page is hidden and shown again, which runs prepare and so rebuilds rows, placement and
// style. A hidden page gets its rows renewed and stays hidden.
void TAppStartDialog::Refresh() {
    if (!showing_) {
        RefreshLastUsed();
        return;
    }
    HideDialog();
    ShowDialog();
}

// An entry the list does not take changes nothing, so there is neither a save nor a redraw. One
// that is taken is saved at once, not first at the program's end.
void TAppStartDialog::AddLastUsed(const std::string& file, const std::string& description) {
    if (!lastUsed_.Add(TFileObj{file, description}))
        return;
    saveList();
    Refresh();
}

// The page is brought up to date here, while the store receives the removal at the next saveList,
// in AddLastUsed or the destructor.
bool TAppStartDialog::RemoveLastUsed(const std::string& file, const std::string& description) {
    const bool removed = lastUsed_.Remove(TFileObj{file, description});
    RefreshLastUsed();
    return removed;
}

void TAppStartDialog::SetFolderFilter(const std::string& folder) {
    folderFilter_ = folder;
    RefreshLastUsed();
}

// Rebuilds the rows from nothing: the old labels go, the panels are arranged for the number of
// files to show, and new labels are made. It is called for hidden pages too, and does nothing once
// the page is gone.
void TAppStartDialog::RefreshLastUsed() {
    if (!page_)
        return;
    // The rows are recognised by the property "Tag" with the value 1. The watermark is also a
    // direct child but lacks the property, which reads as 0, so it stays.
    for (QLabel* l : page_->PnlPanelsLabels->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->property("Tag").toInt() == 1) {
            // selected_ points into the label's own action object and would dangle once the label
            // is deleted.
            if (selected_ && qobject_cast<TActionLabel*>(l) &&
                static_cast<TActionLabel*>(l)->ActionObj() == selected_)
                selected_ = nullptr;
            // The label may be the one whose click runs now: it goes when the event is done.
            l->hide();
            // Without a parent the label is no longer found by the next refresh, even if its
            // deletion is still waiting.
            l->setParent(nullptr);
            l->deleteLater();
        }
    const bool panelVisible = lastUsed_.PanelVisible(visible_.count(TVisibleObject::votLastUsed) > 0);
    // A hidden panel gets no rows, so the loop below makes no labels for it.
    const std::vector<TFileObj> rows =
        panelVisible ? lastUsed_.VisibleEntries(folderFilter_) : std::vector<TFileObj>{};
    const PanelTops tops = ArrangePanels(visible_, panelVisible, static_cast<int>(rows.size()));
    // A negative top means that the panel is not shown.
    auto place = [](QWidget* panel, int top) {
        panel->setVisible(top >= 0);
        if (top >= 0)
            panel->move(0, top);
    };
    place(page_->PnlCreateNew, tops.createNew);
    place(page_->PnlOpen, tops.open);
    place(page_->PnlCustomerList, tops.customerList);
    place(page_->PnlLastUsed, tops.lastUsed);
    place(page_->PnlCustom, tops.custom);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TFileObj& f = rows[i];
        const QFileInfo info(q(f.FileName));
        // A file that no longer exists has no valid time, and its date text is then empty. The
        // labels are children of the common area, not of the last-used panel, so the tops count
        // from that area's upper edge.
        auto* date =
            new QLabel(info.lastModified().toString(QStringLiteral("dd.MM.yyyy")), page_->PnlPanelsLabels);
        date->setProperty("Tag", 1);
        date->setFont(QFont(QStringLiteral("Arial")));
        date->adjustSize();
        date->move(20, tops.rows[i]);
        date->show();
        auto* label = new TActionLabel(page_->PnlPanelsLabels);
        label->setProperty("Tag", 1);
        label->Tag = 1;
        label->setObjectName(QStringLiteral("LastUsed%1").arg(i + 1));
        label->setFont(QFont(QStringLiteral("Arial")));
        // A description of blanks counts as none, and the row then shows the file name without its
        // folder. The tooltip always has the full name.
        const std::string desc = TrimBoth(f.FileDesc);
        label->setText(desc.empty() ? q(FileNameOnly(f.FileName)) : q(desc));
        label->setToolTip(q(f.FileName));
        // The label gets its own copy of the entry, because the list of rows ends with this method
        // while the click comes later.
        label->SetActionObj(
            std::make_unique<TActionObj>(TActionType::atLastUsed, std::make_unique<TFileObj>(f)));
        connect(label, &TActionLabel::clicked, this, [this, label] { ActionClick(label); });
        label->adjustSize();
        label->move(88, tops.rows[i]);
        label->show();
    }
}

// The selection is set before ActionEvent runs, so the handler can read which action and file were
// clicked. A sender that is no action label clears the selection, and the event is still passed
// on.
void TAppStartDialog::ActionClick(QObject* sender) {
    selected_ = nullptr;
    if (auto* label = qobject_cast<TActionLabel*>(sender)) {
        if (!label->ActionObj())
            throw EAppStartDialogException("\"TActionLabel.ActionObj\" must be assigned");
        selected_ = label->ActionObj();
    }
    // The cursor is the label's own (a hand over it), so nothing is left to reset afterwards.
    if (ActionEvent)
        ActionEvent(sender);
}

// Does nothing unless the page is docked. It then lies directly under the window frame with the
// same left edge and width: a frame from row 100 with height 500 ends at 599, and the page starts
// at 600.
void TAppStartDialog::UpdatePosition() {
    if (displayStyle_ != TDisplayStyle::dstDockOnControlBorder || !page_)
        return;
    QWidget* o = trackedOwner();
    if (!o)
        return;
    const QRect r = o->frameGeometry();
    page_->setGeometry(r.left(), r.bottom() + 1, r.width(), HeightInUse());
    page_->update();
}

// Keeps the docked page attached while the window moves, changes size or is maximised. The events
// are watched, not consumed: the base class returns false and the window handles them as usual.
bool TAppStartDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == trackedOwner()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            UpdatePosition();
            break;
        case QEvent::WindowStateChange:
            // The flag must be renewed before the new position is worked out, since it decides
            // between the room below and the chosen height.
            ownerMaximized_ = static_cast<QWidget*>(watched)->isMaximized();
            UpdatePosition();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kursvang
