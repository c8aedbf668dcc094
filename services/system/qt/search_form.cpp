/*
 * Asks for a search word, a perspective and whether external sources are left out. AskPortalSearch
 * opens the form and copies the answers into the caller's TSearchOstrim only when OK ends it, so a
 * cancel leaves that object as it was. While the form is open, eventFilter swaps a hint text in
 * and out of the word field as focus comes and goes.
 */
#include "kursvang/services/system/search_form.h"

#include "form_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kursvang::services {

TfSearchOstrim::TfSearchOstrim(QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName(QStringLiteral("fSearchOstrim"));
    setWindowTitle(QStringLiteral("Søg faglig information ..."));
    DialogPos->SavePosition = false;
    auto* layout = new QVBoxLayout(this);
    Perspective = new QComboBox(this);
    // The entry index equals the enum value; StoreChoice casts it back, so the entries must stay
    // in this order.
    for (int i = 0; i < kPerspectiveCount; ++i)
        Perspective->addItem(QString::fromStdString(PerspectiveCaption(static_cast<TPerspective>(i))));
    Perspective->setCurrentIndex(0);
    Soegeord = new QLineEdit(QString::fromUtf8(kSoegeordPlaceholder), this);
    Soegeord->installEventFilter(this);
    EkskluderEksterne = new QCheckBox(QStringLiteral("Ekskluder eksterne kilder"), this);
    layout->addWidget(Perspective);
    layout->addWidget(Soegeord);
    layout->addWidget(EkskluderEksterne);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkButton = new TQwBmpBtn(this, TBitBtnKind::bkOK);
    OkButton->setText(QStringLiteral("&OK"));
    OkButton->setDefault(true);
    CancelButton = new TQwBmpBtn(this, TBitBtnKind::bkCancel);
    CancelButton->setText(QStringLiteral("&Annuller"));
    HelpButton = new TQwBmpBtn(this, TBitBtnKind::bkHelp);
    HelpButton->setText(QStringLiteral("&Hjælp"));
    for (auto* b : {OkButton, CancelButton, HelpButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
    setFixedWidth(320);
}

bool TfSearchOstrim::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Soegeord) {
        // The hint is the field's real text, so it is recognised by comparison: a typed word equal
        // to it is cleared too on the next focus or click.
        const QString placeholder = QString::fromUtf8(kSoegeordPlaceholder);
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) &&
            Soegeord->text() == placeholder)
            Soegeord->clear();
        else if (event->type() == QEvent::FocusOut && Soegeord->text().isEmpty())
            Soegeord->setText(placeholder);
    }
    // The swap does not consume the event; the base class decides if it goes on to the field.
    return TfOxBaseDialog::eventFilter(watched, event);
}

void TfSearchOstrim::StoreChoice(TSearchOstrim& search) const {
    search.EkskluderEksterne = EkskluderEksterne->isChecked();
    search.ValgtSoegeord = Soegeord->text().trimmed().toStdString();
    // currentIndex is -1 when nothing is chosen; max turns that into the first perspective.
    search.Perspective = static_cast<TPerspective>(std::max(0, Perspective->currentIndex()));
}

bool AskPortalSearch(TSearchOstrim& search, QWidget* owner) {
    TfSearchOstrim form(owner);
    form.HelpContext = search.HelpContext;
    PlaceForm(&form, search.Position, owner);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.StoreChoice(search);
    return true;
}

} // namespace kursvang::services
