/*
 * Builds the modal about window from a caller's information record: a picture on top, the buttons
 * below it and a white text panel laid over the picture's right half. The picture is prepared
 * first, because its size fixes the label that holds it and the place of the panel. Clicks on the
 * web and mail labels reach the dialog through an event filter, which turns the label's text into
 * an address and hands it to a replaceable opener function.
 */
#include "kursvang/services/system/about_form.h"

#include "form_placement.h"
#include "kursvang/foundation_qt/address_opener.h"
#include "kursvang/print/qt_printers.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Stands outside every namespace because Q_INIT_RESOURCE declares an external function, which
// inside a namespace would get the wrong name and fail to link.
static void InitSystemResources() {
    Q_INIT_RESOURCE(system);
}

namespace kursvang::services {

QImage AboutPicture(const std::string& pictureFile) {
    InitSystemResources();
    QImage image;
    if (!pictureFile.empty() && QFile::exists(QString::fromStdString(pictureFile)))
        image.load(QString::fromStdString(pictureFile));
    // An empty name, a missing file and a file that cannot be read all leave the image null and
    // end at the built-in picture.
    if (image.isNull())
        image.load(QStringLiteral(":/kursvang/services/about.png"));
    // QPainter cannot paint on palette images, so the format is changed before the painter is
    // opened.
    image = image.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    // Covers the lower left quarter with the button colour: at a height of 200 the fill starts at
    // row 101 and runs to the last row.
    const int top = image.height() / 2 + 1;
    p.fillRect(QRect(0, top, image.width() / 2, image.height() - top),
               QApplication::palette().color(QPalette::Button));
    return image;
}

namespace {

// The font is taken by value, so the underline stays off the caller's font.
QLabel* LinkLabel(QWidget* parent, const QString& text, QFont font) {
    auto* label = new QLabel(text, parent);
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: blue"));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

TfAbout::TfAbout(const TAboutInfo& info, QWidget* parent)
    : TfOxBaseDialog(parent)
    , onSystemInfo_(info.OnSystemInfo) {
    setObjectName(QStringLiteral("fAbout"));
    HelpContext = 54101;
    DialogPos->SavePosition = false;
    setWindowTitle(QString::fromStdString(AboutCaption(info)));
    // The Windows faces resolve to the Liberation fonts, as the print engine maps them.
    setFont(QFont(print::QtFamilyFor(info.FontName)));
    // The qualified name is needed: inside the class, the plain name would find the member being
    // assigned.
    OpenAddress = [](const QString& address) { kursvang::OpenAddress(address); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    Image = new QLabel(this);
    Image->setStyleSheet(QStringLiteral("background: white"));
    const QImage picture = AboutPicture(info.PictureFile);
    Image->setPixmap(QPixmap::fromImage(picture));
    Image->setFixedSize(picture.size());
    layout->addWidget(Image);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    SysInfoButton = new QPushButton(QStringLiteral("&Systeminformation"), this);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    buttons->addWidget(SysInfoButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    layout->addLayout(buttons);
    SysInfoButton->setVisible(static_cast<bool>(onSystemInfo_));
    connect(OkButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(SysInfoButton, &QPushButton::clicked, this, [this] {
        Guarded(this, [this] {
            if (onSystemInfo_)
                onSystemInfo_();
        });
    });

    // The information panel over the picture's right half.
    InfoPanel = new QFrame(Image);
    InfoPanel->setAutoFillBackground(true);
    InfoPanel->setStyleSheet(QStringLiteral("QFrame { background: white }"));
    auto* info_ = new QVBoxLayout(InfoPanel);
    info_->setContentsMargins(8, 4, 8, 4);
    VersionLabel = new QLabel(QString::fromStdString(AboutVersionText(info)), InfoPanel);
    VersionLabel->setFont(QFont(print::QtFamilyFor("Arial"), 13));
    info_->addWidget(VersionLabel);
    const QFont small = font();
    for (const auto& line : info.ExtraLines)
        info_->addWidget(new QLabel(QString::fromStdString(line), InfoPanel));
    auto addRow = [&](const QString& caption, QLabel* value) {
        auto* row = new QHBoxLayout;
        auto* cap = new QLabel(caption, InfoPanel);
        cap->setMinimumWidth(70);
        row->addWidget(cap);
        row->addWidget(value);
        row->addStretch();
        info_->addLayout(row);
    };
    TelefonLabel = new QLabel(QString::fromUtf8(kSupportTelefon), InfoPanel);
    WebLabel = LinkLabel(InfoPanel, QString::fromUtf8(kSupportWeb), small);
    EmailLabel = LinkLabel(InfoPanel, QString::fromUtf8(kSupportEmail), small);
    addRow(QStringLiteral("Support:"), TelefonLabel);
    addRow(QStringLiteral("Hjemmeside:"), WebLabel);
    addRow(QStringLiteral("Email:"), EmailLabel);
    info_->addStretch();
    QFont tiny = small;
    // A font sized in pixels reports a point size of -1 and gets 7 here; a 10 point font becomes
    // 8.5.
    tiny.setPointSizeF(small.pointSizeF() > 0 ? small.pointSizeF() * 0.85 : 7);
    CopyrightLabel =
        new QLabel(QString::fromStdString(CopyrightNotice(info.FirstYear, info.LastYear)), InfoPanel);
    RightsLabel = new QLabel(QString::fromUtf8(kAllRightsReserved), InfoPanel);
    for (QLabel* l : {CopyrightLabel, RightsLabel}) {
        l->setFont(tiny);
        l->setStyleSheet(QStringLiteral("color: grey"));
        info_->addWidget(l);
    }
    WebLabel->installEventFilter(this);
    EmailLabel->installEventFilter(this);
    InfoPanel->adjustSize();
    // The panel is a child of the picture label, so coordinates count from the picture's corner. A
    // picture 400 wide gives left 210 and a width of at least 182; the 58 is the top offset of 50
    // plus 8 below.
    const int left = picture.width() / 2 + 10;
    InfoPanel->setGeometry(left, 50, std::max(InfoPanel->sizeHint().width(), picture.width() - left - 8),
                           std::min(InfoPanel->sizeHint().height(), picture.height() - 58));
    // Comes last, when the layout is filled; the panel is outside that layout and does not add to
    // the size.
    setFixedSize(sizeHint());
}

// Acts on the release of the left button and consumes it; with an empty opener the event goes on
// to the base class.
bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == EmailLabel && OpenAddress) {
            OpenAddress(QString::fromStdString(MailAddress(EmailLabel->text().toStdString())));
            return true;
        }
        if (watched == WebLabel && OpenAddress) {
            OpenAddress(QString::fromStdString(WebAddress(WebLabel->text().toStdString())));
            return true;
        }
    }
    return TfOxBaseDialog::eventFilter(watched, event);
}

void ShowAboutForm(const TAboutInfo& info, QWidget* owner) {
    TfAbout form(info, owner);
    // Placed after construction, when the form already has its final fixed size.
    PlaceForm(&form, info.Position, owner);
    form.exec();
}

} // namespace kursvang::services
