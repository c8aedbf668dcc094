/*
 * Widget-side helpers for a dialog that edits a security: building check boxes and radio buttons,
 * reading name, code and currency out of editable combos, and asking what to do when an identity
 * already exists. The decisions on text and dates are left to plain functions from
 * papir_stam_rules; the code here gathers their input from the widgets and writes the answers
 * back. Leaving a field is reported through TFieldTracker, which runs the callbacks registered for
 * the currency combo and the §19 from-date. The from-date handler also remembers the text the
 * field held on entry, so that leaving it can tell an edit from a mere visit.
 */
#include "kursvang/ui/dialogs/papir_stam_fields.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
#include "kursvang/ui/forms/field_tracker.h"
#include "kursvang/ui/forms/frr_dlg.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace kursvang {

namespace {

// An empty editor gives an empty string instead of whatever its text() holds while empty, so the
// comparisons and date parsing further on see "no date" in one form.
QString textOf(const TDateEd* e) {
    return e->IsEmpty() ? QString() : e->text();
}

// Light red, shown while a combo's entry names another security than the edited one.
const QColor kLightRed(255, 128, 128);

// An editable combo keeps its currentIndex while the user types over the text. The index therefore
// counts as a choice only while the text still equals that item's text; otherwise the callers
// would use the entry that was selected before the typing.
bool choseEntry(const QComboBox* combo) {
    return combo->currentIndex() >= 0 && combo->currentText() == combo->itemText(combo->currentIndex());
}

} // namespace

QCheckBox* StamBox(const QString& caption, const char* name) {
    auto* b = new QCheckBox(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Radio buttons under one parent exclude each other by default in Qt, which would tie unrelated
// groups together and keep Qt from leaving a group with nothing checked. With autoExclusive off,
// the calling code must uncheck the opposite button itself.
QRadioButton* StamRadio(const QString& caption, const char* name, QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setAutoExclusive(false);
    return r;
}

// Removing the tint takes the base colour from the application palette, so a base colour set on
// the combo earlier is not restored.
void TintAndenPapir(QComboBox* combo, bool red) {
    QPalette p = combo->palette();
    p.setColor(QPalette::Base, red ? kLightRed : QApplication::palette().color(QPalette::Base));
    combo->setPalette(p);
}

std::string PapirNavnOf(const QComboBox* navn) {
    if (choseEntry(navn))
        return EntryOfItem(*navn, navn->currentIndex()).Navn;
    return navn->currentText().toStdString();
}

std::string ValutaKodeOf(const QComboBox* valuta) {
    if (choseEntry(valuta))
        return EntryOfItem(*valuta, valuta->currentIndex()).Code;
    // Typed text is reduced to a three-letter code: " dkk kroner" is trimmed, cut to "dkk" and
    // returned as "DKK". Shorter text is returned as it is, in upper case, so the result can be
    // empty or incomplete.
    return valuta->currentText().trimmed().left(3).toUpper().toStdString();
}

// Finds the code that the identity fields point to when one of them is left. By name, a chosen
// entry supplies its own code, and free text is looked up in the list; by ISIN, the code is read
// from the ISIN combo and trimmed. An empty result from the name path means that no security of
// that name was found.
std::string PapirKodeVedExit(const QComboBox* isin, const QComboBox* navn, const TBusinessObjList& list,
                             bool byName) {
    std::string code;
    if (byName) {
        if (choseEntry(navn))
            return EntryOfItem(*navn, navn->currentIndex()).Code;
        std::string name;
        TfFrrDlg::GetPapirNavn(navn, name);
        // The clear guarantees an empty string after a failed lookup, whatever the lookup left in
        // code.
        if (!TKunde::FindPapirFondskode(list, TrimBoth(name), code))
            code.clear();
        return code;
    }
    TfFrrDlg::GetPapirIsin(isin, code);
    return TrimBoth(code);
}

// Returns the other security's Fondskode when the user answers yes, and an empty string for any
// other answer, so the caller can use the result both as the decision and as the key to open.
std::string TilbydAndetPapir(QWidget* owner, bool isNew, const TVaerdiPapir& other) {
    const std::string question =
        isNew ? "Du prøver at oprette et papir hvis isinkode/navn (" + other.Fondskode + "/" + other.Navn +
                    ") eksisterer\r\ni forvejen (i kundefilen), ønsker du at redigere dette papir?"
              : "Du prøver at redigerer et papirs isinkode/navn til et der eksisterer i forvejen (i "
                "kundefilen), hvilket ikke er muligt.\r\nØnsker du at redigere det oprindelige papir (" +
                    other.Fondskode + "/" + other.Navn +
                    ")?\r\n(Hvis du ønsker at flytte samtlige bevægelser til et andet eksisterende papir "
                    "må dette gøres enkeltvis pr. bevægelse)";
    return CenteredMessage(owner, question, MsgDlgType::Confirmation, mbYes | mbNo) == mrYes ? other.Fondskode
                                                                                             : std::string();
}

// Returns true only when the price dialog ends with OK. A security without a customer and a
// to-date equal to the customer's SlutDato both end the call before any price is touched.
bool RunPgf19Kurser(QWidget* owner, TVaerdiPapir& security, const TDateEd* til) {
    const TKunde* kunde = FindKunde(&security);
    if (!kunde)
        return false;
    const double tilDato = til->IsEmpty() ? 0 : StrToDateDef(til->text().toStdString(), 0);
    // Comparing formatted text limits the test to day, month and year, so a time fraction in
    // either value cannot make equal dates differ.
    if (FormatDateTimeStr("ddmmyyyy", tilDato) == FormatDateTimeStr("ddmmyyyy", kunde->SlutDato)) {
        CenteredMessage(owner, kPgf19SammenfaldTekst, MsgDlgType::Information, mbOK);
        return false;
    }
    // Prices of another day and month belong to another income year: they go.
    if (security.CountModificeredeKurser() > 0 &&
        FormatDateTimeStr("ddmm", security.GetModificeretKurs(0)->Dato) != FormatDateTimeStr("ddmm", tilDato))
        security.ClearModificeredeKurser();
    // From here on the security carries the date from the field, and the prices are created after
    // the outdated ones have gone. Prices for the same day and month in another year pass the test
    // above and are kept.
    security.TilDato = tilDato;
    security.CreateModificeredeKurser();
    return RunTabModiLager(owner, security.ModificeredeKurser()) == mrOk;
}

// Keeps digits out while the user types, and replaces a complete entry text with its code on
// leaving. Currency combos must be editable before this call, because lineEdit() is null
// otherwise.
void BindValutaCombo(QComboBox* combo, TFieldTracker* fields, std::function<void()> afterExit) {
    // textEdited fires for user input but not for setText, so the correction below does not call
    // this handler again.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& t) {
        QLineEdit* e = combo->lineEdit();
        const QString clean = QString::fromStdString(ValutaTastetTekst(t.toStdString()));
        if (clean == t)
            return;
        // setText moves the cursor to the end, so its place is worked out first. Typing 1 into
        // "USD" after "US" gives "US1D" with the cursor at 3; one character is dropped, and the
        // cursor lands at 2 in "USD".
        const int pos = e->cursorPosition() - static_cast<int>(t.size() - clean.size());
        e->setText(clean);
        e->setCursorPosition(std::max(0, pos));
    });
    fields->Track(combo, [combo, afterExit = std::move(afterExit)](QWidget*) {
        // The entry is found by its text because currentIndex may still point at an earlier
        // choice. Text that matches no entry is left alone, and afterExit runs in both cases.
        const int i = combo->findText(combo->currentText(), Qt::MatchExactly);
        if (i >= 0) {
            const std::string text = combo->currentText().toStdString();
            const std::string code = EntryOfItem(*combo, i).Code;
            const std::string shown = ValutaExitTekst(text, combo->itemText(i).toStdString(), code);
            if (shown != text)
                combo->setEditText(QString::fromStdString(shown));
        }
        if (afterExit)
            afterExit();
    });
}

// The security is passed as a function and asked for at each exit, so the handler follows a change
// of the edited security. The event filter catches entry to the field, the tracker catches leaving
// it, and ownership lies with the owner widget.
TPgf19FraField::TPgf19FraField(QWidget* owner, TDateEd* fra, TDateEd* til, TFieldTracker* fields,
                               std::function<TVaerdiPapir*()> security,
                               std::function<bool()> prisDatabaseAktiv)
    : QObject(owner)
    , owner_(owner)
    , fra_(fra)
    , til_(til)
    , security_(std::move(security))
    , prisDatabaseAktiv_(std::move(prisDatabaseAktiv)) {
    fra_->installEventFilter(this);
    fields->Track(fra_, [this](QWidget*) { exit(); });
}

// Takes the entry text on focus and passes the event on, so the editor still handles its own focus
// change.
bool TPgf19FraField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fra_ && event->type() == QEvent::FocusIn)
        entry_ = textOf(fra_);
    return QObject::eventFilter(watched, event);
}

// To be called after the field has been filled by code; otherwise the next exit would compare with
// the old text and could treat the loaded date as an edit.
void TPgf19FraField::Loaded() {
    entry_ = textOf(fra_);
}

void TPgf19FraField::exit() {
    TVaerdiPapir* p = security_ ? security_() : nullptr;
    if (!p || !fra_->isEnabled())
        return;
    const TKunde* kunde = FindKunde(p);
    TPgf19FraExit in;
    in.EntryText = entry_.toStdString();
    in.FraText = textOf(fra_).toStdString();
    in.StoredFraDato = p->FraDato;
    in.StartDato = kunde ? kunde->StartDato : 0;
    in.PriceDatabase = prisDatabaseAktiv_();
    // The rule function decides whether a message is due and calls back for it. It reads any
    // answer other than mrOk as a refusal, which brings the entry text back.
    const TPgf19FraExitResult r = Pgf19FraExit(in, [this](const std::string& text) {
        return CenteredMessage(owner_, text, MsgDlgType::Confirmation, mbOK);
    });
    if (r.FraText != in.FraText)
        fra_->setText(QString::fromStdString(r.FraText));
    til_->setText(QString::fromStdString(r.TilText));
    if (r.SetTilDato)
        p->TilDato = r.TilDato;
    // The accepted or restored text becomes the new reference, so another exit without an edit
    // counts as unchanged and asks nothing.
    entry_ = textOf(fra_);
}

} // namespace kursvang
