/*
 * Shows a fixed explanation of the choice between synthetic values and actual acquisition prices,
 * together with a link that runs an action handed in by the opener. The constructor joins the
 * paragraphs of Linjer into one read-only text and connects the link to labVurderingsprincipClick,
 * which calls the stored action. RunIndVrdi makes the dialog on the stack and runs it modally, so
 * the action runs while this dialog is still open. The code here neither reads nor writes customer
 * data; the action is its only way out to the rest of the program.
 */
#include "kursvang/ui/dialogs/ind_vrdi.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QGroupBox>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kursvang {

const std::vector<QString>& TfIndVrdi::Linjer() {
    // Built at the first call and kept for the rest of the program, so the returned reference
    // stays valid. The empty strings are part of the text: joined with line breaks, they become
    // the blank lines between the paragraphs.
    static const std::vector<QString> linjer{
        QStringLiteral(
            "Jf. § 46 i aktieavancebeskatningsloven kan der vælges mellem de faktiske anskaffelseskurser og "
            "de syntetiske kurser ved beregningen af anskaffelsesværdien. Denne valgfrihed gælder for aktier "
            "som, før lovens ikrafttrædelse d. 1. januar 2006, har fået tildelt syntetiske værdier jf. § 7 i "
            "den gamle aktieavancebeskatningslov og hvis den samlede beholdning af noterede aktier d. 31. "
            "december 2005 er over bagatelgrænsen gældende denne dato. (de sidste syntetiske værdier, som "
            "kan "
            "tildeles, er kurserne pr. 31. december 2005, hvilket også er tilfældet selvom der er tale om "
            "forskudt indkomstår)"),
        QString(),
        QStringLiteral(
            "Før der foretages en avanceberegning, er det derfor relevant at vælge, om beregningen skal "
            "anvende syntetiske værdier eller faktiske anskaffelsessummer. Det valgte princip gælder for "
            "alle "
            "aktier indenfor samme selskab (dvs. pr. ISIN-kode). Det er således muligt at benytte begge "
            "principper på en portefølje af aktier. Det valgte princip er bindende pr. ISIN-kode. Det er "
            "således ikke muligt at skifte princip i mellem indkomstår."),
        QString(),
        QStringLiteral(
            "Et evt. tab kan ikke være større end forskellen mellem afståelsessummen og anskaffelsessummen "
            "beregnet på baggrund af de syntetiske kurser. Dette betyder, at hvis der forekommer tab på de "
            "her "
            "omtalte aktier, er det nødvendigt at registrere de syntetiske kurser, selvom man ønsker at "
            "anvende de faktiske anskaffelseskurser i beregningen. Beregningen reducerer herefter automatisk "
            "tabet, hvis den syntetiske kurs er mindre end den faktiske anskaffelseskurs. Det er derfor "
            "hensigtsmæssigt altid at indtaste de syntetiske kurser uanset, hvilket princip der vælges."),
        QString(),
        QStringLiteral(
            "Ved at trykke på knappen \"Princip/kurser\" nedenfor åbnes et skærmbillede, hvori det er muligt "
            "vælge det ønskede princip samt indtaste de syntetiske kurser. Valg af princip træffes pr. "
            "ISIN-kode er som default sat til anvendelse af syntetiske kurser. For at opnå en korrekt "
            "beregning, bør alle syntetiske kurser angives uanset, hvilket princip der vælges. For at opnå "
            "det mest optimale valg, må der foretages en konkret vurdering af den aktuelle portefølje. Det "
            "kan blive nødvendigt med flere beregningsgennemløb for at finde den bedste sammensætning af de "
            "to principper."),
        QString(),
        QStringLiteral("(Husk! Der må ikke vælges nyt princip næste indkomstår)"),
    };
    return linjer;
}

// The action is taken by value and moved into the dialog. It may be empty; the link is then shown
// but does nothing.
TfIndVrdi::TfIndVrdi(std::function<void()> ekstraKurser, QWidget* parent)
    : TfModalAnc(parent)
    , ekstraKurser_(std::move(ekstraKurser)) {
    setObjectName(QStringLiteral("fIndVrdi"));
    setWindowTitle(QStringLiteral("Indgangsværdier"));
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    setFont(f);
    // The dialog edits nothing.
    CheckOnClose = false;
    // This comes before RichEdit1 exists, although resizeEvent uses that field. It works because
    // Qt holds the resize event of a hidden widget back until the widget is shown; showing the
    // dialog from in here would break that.
    resize(524, 550);
    btnHelp->hide();

    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(8, 8, 8, 8);
    Overskrift = new QLabel(QStringLiteral("Syntetiske værdier eller faktiske anskaffelseskurser"));
    layout->addWidget(Overskrift);
    // Made without a parent, like the other controls here: adding it to the layout of pnlClient
    // makes it a child of that panel, which then deletes it.
    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    QStringList tekst;
    for (const QString& l : Linjer())
        tekst << l;
    // Nine entries give eight line breaks. Set as plain text, so characters such as < or & in a
    // paragraph would appear as written.
    RichEdit1->setPlainText(tekst.join(QLatin1Char('\n')));
    // The explanation is read, never edited (the field is read-only); it
    // stays enabled so that its last paragraphs can be scrolled to.
    layout->addWidget(RichEdit1, 1);
    gbPrincip = new QGroupBox(QStringLiteral(" Princip og ekstra kurser "));
    auto* box = new QVBoxLayout(gbPrincip);
    labVurderingsprincip =
        new QLabel(QStringLiteral("<a href=\"#\" style=\"color:blue\">Valg af princip (syntetiske kontra "
                                  "faktiske anskaffelseskurser), samt angivelse af ekstra kurser</a>"));
    labVurderingsprincip->setObjectName(QStringLiteral("labVurderingsprincip"));
    labVurderingsprincip->setCursor(Qt::PointingHandCursor);
    labVurderingsprincip->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    labVurderingsprincip->setWordWrap(true);
    // The "#" target only makes the text a link: the label emits linkActivated instead of opening
    // anything, and the handler ignores the target.
    connect(labVurderingsprincip, &QLabel::linkActivated, this, [this] { labVurderingsprincipClick(); });
    box->addWidget(labVurderingsprincip);
    layout->addWidget(gbPrincip);
}

void TfIndVrdi::labVurderingsprincipClick() {
    try {
        if (ekstraKurser_)
            ekstraKurser_();
    } catch (...) {
        // Exceptions from the action stop here, since Qt does not support them passing from a slot
        // through its event loop. The call must stay inside the catch block, where the current
        // exception can still be fetched.
        crash::HandleCurrentException();
    }
}

void TfIndVrdi::resizeEvent(QResizeEvent* e) {
    TfModalAnc::resizeEvent(e);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->viewport()->update();
}

void TfIndVrdi::showEvent(QShowEvent* e) {
    TfModalAnc::showEvent(e);
    if (!UiTraceOn())
        return;
    // Where the link's first words are in the window once it is laid out, for the walk under a real X server
    // to click: relative to the window, which a window manager may still move.
    QTimer::singleShot(0, this, [this] {
        // A point 20 pixels in and half a text line down from the label's margin: with a font
        // height of 16 and no margin, (20, 8) in the label, to which mapTo adds the label's
        // position in the dialog.
        const QPoint p =
            labVurderingsprincip->mapTo(this, QPoint(20, labVurderingsprincip->fontMetrics().height() / 2 +
                                                             labVurderingsprincip->margin()));
        UiTrace(QStringLiteral("link labVurderingsprincip %1 %2").arg(p.x()).arg(p.y()));
    });
}

int RunIndVrdi(QWidget* owner, std::function<void()> ekstraKurser) {
    // Whatever the action refers to must live until RunModal returns; the dialog and its stored
    // action are destroyed right after.
    TfIndVrdi dlg(std::move(ekstraKurser), owner);
    return RunModal(dlg);
}

} // namespace kursvang
