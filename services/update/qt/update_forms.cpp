/*
 * Builds the dialogs of the update check: the choice of how often to check, the notice of a newer
 * version and the notice of a failed check. The constructors lay out the widgets and end with
 * fixFrame, which reads the finished layout and the title. The variable content comes afterwards
 * through setData, SetVersionText or SetFejlTekst, so these belong between construction and
 * showing. A schedule is passed in and out as its index in ScheduleTexts().
 */
#include "kursvang/services/update/update_forms.h"

#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/window_focus.h"
#include "kursvang/services/update/version_kontrol.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// Converts by length and not up to a terminator, so a null character inside the text is carried
// along.
QString q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A fixed dialog frame: no resizing, no help or context buttons in the title.
void fixFrame(QDialog* dialog) {
    // Changing window flags hides a widget that is already visible, so this is done before the
    // dialog is first shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    // Needs a layout on the dialog; without one, layout() is null here.
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The fixed size is the layout's: it holds the caption's width too.
    dialog->layout()->addItem(new QSpacerItem(WindowWidthForCaption(dialog->windowTitle()), 0,
                                              QSizePolicy::Fixed, QSizePolicy::Fixed));
}

QFrame* loweredPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

// Return and a click both end exec() with Accepted. The stretch on either side keeps the button
// centred.
QPushButton* closeButton(QDialog* dialog, QVBoxLayout* layout) {
    auto* button = new QPushButton(QStringLiteral("Luk"), dialog);
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    layout->addLayout(row);
    return button;
}

QLabel* wrapped(QWidget* parent, QLayout* layout) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // The user cannot widen a fixed-size dialog, so this minimum keeps wrapped text from being
    // laid out as a narrow column.
    label->setMinimumWidth(400);
    layout->addWidget(label);
    return label;
}

} // namespace

// Leaves the group of choices empty: setData has to run before the dialog is shown, or there is
// nothing to pick.
TfrmUpdateVelkar::TfrmUpdateVelkar(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmUpdateVelkar"));
    setWindowTitle(QStringLiteral("Indstillinger for opdateringskontrol"));
    auto* layout = new QVBoxLayout(this);
    rgHyppighed = new QGroupBox(QStringLiteral("Hyppighed"), this);
    // The layout installs itself on the group box and is fetched again through layout() in
    // setData.
    new QVBoxLayout(rgHyppighed);
    layout->addWidget(rgHyppighed);
    Buttons = new QButtonGroup(this);

    auto* row = new QHBoxLayout;
    row->addStretch();
    bnOk = new QPushButton(QStringLiteral("Ok"), this);
    bnOk->setDefault(true);
    bnAnnuller = new QPushButton(QStringLiteral("Annuller"), this);
    bnHjaelp = new QPushButton(QStringLiteral("&Hjælp"), this);
    for (QPushButton* b : {bnOk, bnAnnuller, bnHjaelp}) {
        row->addWidget(b);
    }
    layout->addLayout(row);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnAnnuller, &QPushButton::clicked, this, &QDialog::reject);
    SetHelpContext(this, kHelpContext);
    connect(bnHjaelp, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    fixFrame(this);
}

// Rebuilds the choices, so it can be called more than once. A schedule outside the list, such as
// -1, leaves every button unchecked.
void TfrmUpdateVelkar::setData(int schedule) {
    // buttons() returns a copy of the list, so removing and deleting inside the loop does not
    // disturb it.
    for (QAbstractButton* old : Buttons->buttons()) {
        Buttons->removeButton(old);
        delete old;
    }
    const std::vector<std::string> texts = ScheduleTexts();
    // Each schedule gets the first letter of one of its words that nothing
    // else in the dialog uses ("Ok", "Annuller" and "&Hjælp" keep theirs).
    QString used = QStringLiteral("oah");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QString caption = q(texts[i]);
        // Looks only at the first character of each word. With "oah" taken, a caption "Hver uge"
        // skips the h and becomes "Hver &uge"; u is then taken for the captions that follow. A
        // caption with no free letter is left without a shortcut.
        for (int at = 0; at < caption.size(); ++at) {
            const QChar c = caption[at].toLower();
            if ((at == 0 || caption[at - 1] == QLatin1Char(' ')) && c.isLetterOrNumber() &&
                !used.contains(c)) {
                used += c;
                caption.insert(at, QLatin1Char('&'));
                break;
            }
        }
        auto* radio = new QRadioButton(caption, rgHyppighed);
        rgHyppighed->layout()->addWidget(radio);
        // The id is the index in ScheduleTexts(), which is what checkedId() hands back. Without an
        // explicit id Qt would assign negative numbers.
        Buttons->addButton(radio, static_cast<int>(i));
        radio->setChecked(static_cast<int>(i) == schedule);
    }
}

void TfrmUpdateVelkar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Done at show time because the radio buttons exist only after setData; in the constructor the
    // call would not see them.
    InputsBeforeButtons(this);
}

// Returns -1 when nothing is checked; ShowScheduleDialog treats that as no choice.
int TfrmUpdateVelkar::SelectedSchedule() const {
    return Buttons->checkedId();
}

TVisVersionsInfo::TVisVersionsInfo(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("VisVersionsInfo"));
    setWindowTitle(QStringLiteral("Programopdatering"));
    auto* layout = new QVBoxLayout(this);
    QFrame* panel = loweredPanel(this);
    auto* inner = new QVBoxLayout(panel);
    Label1 = wrapped(panel, inner);
    Label2 = wrapped(panel, inner);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label3 = wrapped(panel, inner);
    layout->addWidget(panel);
    bnLuk = closeButton(this, layout);
    fixFrame(this);
}

void TVisVersionsInfo::SetVersionText(const std::string& serverVersion, const std::string& programName,
                                      const std::string& runningVersion) {
    Label1->setText(q("Denne benyttede version af " + programName + " er version " + runningVersion + "."));
    const std::string address = MakerWebAddress();
    // An empty address drops the colon too, so the sentence still ends properly: "hjemmeside." and
    // not "hjemmeside: .".
    Label2->setText(q("Der findes en nyere version (" + serverVersion +
                      ") som kan hentes på Ostrim Zendrup's hjemmeside" +
                      (address.empty() ? "" : ": " + address) + "."));
    Label3->setText(q("Kontakt evt. din IT-ansvarlige for at få " + programName + " opdateret."));
}

TVisFejlInfo::TVisFejlInfo(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("VisFejlInfo"));
    setWindowTitle(QStringLiteral("Opdateringskontrol"));
    auto* layout = new QVBoxLayout(this);
    QFrame* panel = loweredPanel(this);
    auto* inner = new QVBoxLayout(panel);
    Fast = wrapped(panel, inner);
    Fast->setText(QStringLiteral("Der kunne ikke etableres forbindelse til Ostrim Zendrup's web-server. "
                                 "Programpakken's version kan derfor ikke kontrolleres."));
    Aarsag = new QLabel(QStringLiteral("Fejlårsag:"), panel);
    inner->addWidget(Aarsag);
    Fejl = new QLabel(panel);
    Fejl->setWordWrap(true);
    // The label gets a fixed height in SetFejlTekst; a short text then starts at the top instead
    // of floating in the middle.
    Fejl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(Fejl);
    layout->addWidget(panel);
    bnLuk = closeButton(this, layout);
    fixFrame(this);
}

void TVisFejlInfo::SetFejlTekst(const std::string& text) {
    // The size is pinned so that a long error text cannot stretch the dialog; what does not fit in
    // 400 by 48 is not visible.
    Fejl->setFixedSize(400, 48);
    Fejl->setText(q(CutAtNullChar(text)));
}

std::string MakerWebAddress() {
    return ReadAppStr(0, "Server", "Hjemmeside", "");
}

} // namespace kursvang
