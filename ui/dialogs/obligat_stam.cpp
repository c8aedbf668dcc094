/*
 * Shows one bond in a modal form and takes the user's changes back into it. EditObligation sets up
 * the dialog and ObjToForm fills the controls. A click on one of the deciding boxes then runs one
 * round: readControls, the rules and writeControls, with the stored values supplied by fakta.
 * FormToObj reads the fields back and leaves RenteChanged and IsinChanged behind, and
 * EditObligation looks at these to decide what to recompute or fetch. The interest terms depend on
 * the certificate box, both when they are shown and when they are read.
 */
#include "kursvang/ui/dialogs/obligat_stam.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/papir_stam_fields.h"
#include "kursvang/ui/dialogs/tab_modi_lager.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/form_binding.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <array>

namespace kursvang {

namespace {

// The bond's flags the form shows as they are, by their names in the bond's field tables. A company
// has no reporting or minimum-interest flags: they are shown and read back for a person only.
template <class Table>
constexpr bool TObligation::*flag(const Table& table, const char* name) {
    // The callers keep the result in constexpr variables, so the name is looked up while compiling
    // and costs nothing when the form runs.
    return felt::Member<TObligation, bool>(table, name);
}

// ObjToForm and FormToObj use this same list, so a flag added here is both shown and read back.
// For a company both skip it, and the stored values stay as they were.
std::array<form::Flag<TObligation>, 3> personFlag(const TfObligat& d) {
    constexpr auto indbP1 = flag(TVaerdiPapir::Felter(), "IndbTilSkatP1");
    constexpr auto indbP2 = flag(TVaerdiPapir::Felter(), "IndbTilSkatP2");
    constexpr auto opfMinRente = flag(TObligation::Felter(), "OpfMinRente");
    return {{{indbP1, d.cbIndbTilSkatP1}, {indbP2, d.cbIndbTilSkatP2}, {opfMinRente, d.cbOpfMinRente}}};
}

// These flags are shown and read for persons and companies alike. The member BorsNot belongs to
// the box cbPlaceriDepot, although the names differ. The certificate box is missing here because
// FormToObj has to read it before the interest terms.
std::array<form::Flag<TObligation>, 5> obligationFlag(const TfObligat& d) {
    constexpr auto erhvFLaan = flag(TObligation::Felter(), "ErhvFLaan");
    constexpr auto naeringP1 = flag(TVaerdiPapir::Felter(), "NaeringP1");
    constexpr auto naeringP2 = flag(TVaerdiPapir::Felter(), "NaeringP2");
    constexpr auto borsNot = flag(TObligation::Felter(), "BorsNot");
    constexpr auto vpRegistreret = flag(TObligation::Felter(), "VPRegistreret");
    return {{{erhvFLaan, d.cbErhvFLaan},
             {naeringP1, d.cbNaeringP1},
             {naeringP2, d.cbNaeringP2},
             {borsNot, d.cbPlaceriDepot},
             {vpRegistreret, d.cbVPRegistret}}};
}

// The §19 period's dates, by their names in the securities' table.
std::array<form::Date<TObligation>, 2> pgf19Datoer(const TfObligat& d) {
    // Only FormToObj uses this pair; on the way in, the stored start date reaches the rules
    // through fakta.
    constexpr auto fra = felt::Member<TObligation, double>(TVaerdiPapir::Felter(), "FraDato");
    constexpr auto til = felt::Member<TObligation, double>(TVaerdiPapir::Felter(), "TilDato");
    return {{{fra, d.deFra}, {til, d.deTil}}};
}

// The term-date field's text without the mask's separator when it is empty.
std::string terminText(const QLineEdit* e) {
    // With the mask 00-00 an empty field still returns its separator, "-". A half-typed date such
    // as "3-" passes through unchanged and is left to CheckTerminsdato.
    const std::string t = e->text().toStdString();
    return t == "-" ? std::string() : t;
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Returns a reference to the one stored function, so a caller can replace it for the whole
// program. An empty function turns the recomputation off, since EditObligation tests it before the
// call.
std::function<void(TObligation&)>& TfObligat::RecomputeHandelsrenter() {
    static std::function<void(TObligation&)> recompute = [](TObligation& bond) {
        bond.BeregnHandelsrenter();
    };
    return recompute;
}

// The base constructor has already made the controls both kinds share. This one makes the bond's
// own and then builds the form row by row, so the order of the addRow calls is the order on
// screen. No bond is attached yet; the values come later with ObjToForm.
TfObligat::TfObligat(QWidget* parent)
    : TfPapirStam(parent, QStringLiteral("§19-investeringsbevis"), kOblDataFile) {
    setObjectName(QStringLiteral("fObligat"));
    HelpContext = 1422;
    SetDesignSize(550, 828);

    labRente_ = new QLabel(QStringLiteral("Rentesats"));
    pbRentesats = new TPBNumEdit;
    pbRentesats->setObjectName(QStringLiteral("pbRentesats"));
    pbRentesats->SetDigits(3, 3);
    pbRentesats->Signed = false;
    pbRentesats->ThousandSep = true;
    pbRentesats->setMaximumWidth(100);
    labTilskriv_ = new QLabel(QStringLiteral("Tilskrivning"));
    cbTilskrivning = new QComboBox;
    cbTilskrivning->setObjectName(QStringLiteral("cbTilskrivning"));
    // The entries are written by TilskrivTypeToStr, the same function that makes the texts looked
    // up later with findText. Both sides must keep using it, or a stored type would no longer be
    // found and the combo would show nothing.
    for (const std::string& t : TilskrivValg())
        cbTilskrivning->addItem(q(t));
    labTermin_ = new QLabel(QStringLiteral("Terminsdato"));
    pbTerminsdato = new QLineEdit;
    pbTerminsdato->setObjectName(QStringLiteral("pbTerminsdato"));
    // The mask fixes two digits, a dash and two digits, which is why terminText has a separator to
    // remove.
    pbTerminsdato->setInputMask(QStringLiteral("00-00"));
    pbTerminsdato->setMaximumWidth(60);
    cbOpfMinRente = StamBox(QStringLiteral("Opfyldte mindsterenten"), "cbOpfMinRente");
    // Broken by hand rather than wrapped: a form row takes the height its
    // label names, and a wrapped label names the lines of a guessed width,
    // which a wider font breaks into one more.
    labOpfMinRente_ =
        new QLabel(QStringLiteral("(ved fordringens stiftelse, kun relevant\nfor køb før 27. januar 2010)"));
    cbErhvFLaan = StamBox(QStringLiteral("Lånte midler"), "cbErhvFLaan");
    labLaan_ = new QLabel(QStringLiteral("(erhvervet for)"));
    labNaering_ = new QLabel(QStringLiteral("Vederlagsnæring\n(erhvervet ved)"));
    cbNaeringP1 = StamBox(QStringLiteral("for person 1"), "cbNaeringP1");
    cbNaeringP2 = StamBox(QStringLiteral("for person 2"), "cbNaeringP2");
    // The base class reads and writes the business boxes through these three pointers without
    // testing them, so they must be set before the rules run for the first time.
    naeringLabel_ = labNaering_;
    naeringP1_ = cbNaeringP1;
    naeringP2_ = cbNaeringP2;
    // The groups own these two labels from the start; AddPrincipRow places them beside the
    // mark-to-market buttons, and writeControls shows or hides them.
    labTidlRealP1 = new QLabel(QStringLiteral("(tidligere realisation!)"), p1Group_);
    labTidlRealP2 = new QLabel(QStringLiteral("(tidligere realisation!)"), p2Group_);
    cbVPRegistret = StamBox(QStringLiteral("Værdipapircentralen"), "cbVPRegistret");
    cbPlaceriDepot = StamBox(QStringLiteral("Dansk depot"), "cbPlaceriDepot");

    // StartForm creates the layout with the ISIN code and the name as its first two rows;
    // everything below is added after them.
    QFormLayout* form = StartForm();
    form->addRow(QString(), cbNoteret);
    form->addRow(QStringLiteral("(ren obligation)"), cbInvBevis);
    form->addRow(labRente_, pbRentesats);
    form->addRow(labTilskriv_, cbTilskrivning);
    form->addRow(labTermin_, pbTerminsdato);
    // The row widget is kept because layoutFor hides the whole row, label included, by naming its
    // field. The same goes for indbRow_ and laanRow_.
    opfRow_ = Row({cbOpfMinRente}, true);
    form->addRow(labOpfMinRente_, opfRow_);
    indbRow_ = Row({cbIndbTilSkatP1, cbIndbTilSkatP2}, true);
    form->addRow(labIndb, indbRow_);
    laanRow_ = Row({cbErhvFLaan}, true);
    form->addRow(labLaan_, laanRow_);
    AddPgf19Rows(form, true);
    form->addRow(labNaering_, Row({cbNaeringP1, cbNaeringP2}, true));
    // Must come after the two labels exist, as they are handed over to stand beside each person's
    // first button.
    AddPrincipRow(form, labTidlRealP1, labTidlRealP2);
    form->addRow(QStringLiteral("(registreret i)"), cbVPRegistret);
    form->addRow(QStringLiteral("(placeret i)"), cbPlaceriDepot);
    form->addRow(QStringLiteral("Undergruppe"), cbUndergruppe);
    form->addRow(QStringLiteral("Valuta"), cbValuta);
    // Help contexts of the fields.
    const std::pair<QWidget*, int> help[] = {
        {cbIsinkode, 1355},     {cbNavn, 1372},        {cbInvBevis, 1434},    {pbRentesats, 1387},
        {cbTilskrivning, 1402}, {pbTerminsdato, 1400}, {cbOpfMinRente, 1434}, {cbErhvFLaan, 1434},
        {cbNaeringP1, 1434},    {cbNaeringP2, 1434},   {cbVPRegistret, 1434}, {cbPlaceriDepot, 1439},
        {cbUndergruppe, 1483},  {cbValuta, 1488}};
    for (const auto& [widget, context] : help)
        SetHelpContext(widget, context);

    // The clicks that run the rules.
    for (QCheckBox* b : {cbNoteret, cbInvBevis, cbNaeringP1, cbNaeringP2, cbPgf19})
        connect(b, &QAbstractButton::clicked, this, [this] { opdaterPrincipper(true); });
}

// The cast is unchecked and relies on this dialog being given nothing but a TObligation. The
// result is null as long as no object is attached, so callers test it.
TObligation* TfObligat::bond() const {
    return static_cast<TObligation*>(BusinessObj);
}

// Gathers what the rules need to know beyond the controls: the customer's taxation and civil
// status and the bond's stored terms. The rules fall back on these terms when a certificate is
// turned into a bond again.
TObligationStamFakta TfObligat::fakta() const {
    TObligationStamFakta f;
    const TKunde* kunde = GetKunde();
    const TObligation* o = bond();
    // Without a customer the form behaves as for a person, not a company, with civil status 0.
    f.Selskab = kunde && kunde->GetBeskatning() == bSelskab;
    f.CivilTilstand = kunde ? kunde->CivilTilstand : 0;
    // Without a bond the stored terms keep the values the struct starts with.
    if (o) {
        f.FraDato = o->FraDato;
        f.RenteSats = o->RenteSats;
        f.Tilskriv = o->Tilskriv;
        f.Termin = o->Termin;
        f.TidligereRealisationP1 = o->TidligereRealitationP1;
        f.TidligereRealisationP2 = o->TidligereRealitationP2;
    }
    return f;
}

// Copies the state of the controls, enabled or not as well as the value. The enabled state
// matters: the rules take a disabled interest field as one whose value was dropped, and fill it
// again from the bond.
TObligationStamKontroller TfObligat::readControls() const {
    TObligationStamKontroller k;
    readFaelles(k);
    k.OpfMinRente = ctl(cbOpfMinRente);
    k.OpfMinRenteLabel = ctl(labOpfMinRente_);
    k.Person2Label = ctl(labPerson2);
    k.RenteLabel = ctl(labRente_);
    k.TilskrivLabel = ctl(labTilskriv_);
    k.TerminLabel = ctl(labTermin_);
    k.Rente = {pbRentesats->isEnabled(), pbRentesats->Value()};
    // No selection is passed on as an empty text, and writeControls turns an empty text back into
    // index -1, so the round trip changes nothing.
    k.Tilskriv = {cbTilskrivning->isEnabled(), cbTilskrivning->currentIndex() >= 0
                                                   ? cbTilskrivning->currentText().toStdString()
                                                   : std::string()};
    k.Termin = {pbTerminsdato->isEnabled(), terminText(pbTerminsdato)};
    return k;
}

// The counterpart of readControls, run after the rules. Every control the rules may change has to
// be written here or in writeFaelles, or the screen and the rules drift apart.
void TfObligat::writeControls(const TObligationStamKontroller& k) {
    writeFaelles(k);
    put(cbOpfMinRente, k.OpfMinRente);
    put(labOpfMinRente_, k.OpfMinRenteLabel);
    put(labPerson2, k.Person2Label);
    put(labRente_, k.RenteLabel);
    put(labTilskriv_, k.TilskrivLabel);
    put(labTermin_, k.TerminLabel);
    pbRentesats->setEnabled(k.Rente.Enabled);
    // A rate that already agrees is not written again, so the user's typing is left alone. An
    // empty field is written all the same, so that a number is seen even when the values compare
    // equal.
    if (pbRentesats->Value() != k.Rente.Value || pbRentesats->text().isEmpty())
        pbRentesats->SetValue(k.Rente.Value);
    cbTilskrivning->setEnabled(k.Tilskriv.Enabled);
    // findText returns -1 for a text that is not among the entries, which also leaves the combo
    // without a selection.
    cbTilskrivning->setCurrentIndex(k.Tilskriv.Text.empty() ? -1
                                                            : cbTilskrivning->findText(q(k.Tilskriv.Text)));
    put(pbTerminsdato, k.Termin);
    labTidlRealP1->setVisible(k.TidligereRealVistP1);
    labTidlRealP2->setVisible(k.TidligereRealVistP2);
}

// One full round of the rules. Pass true for changed when the user or a price record altered
// something: then the principle buttons may move and modified_ may be set by that. Writing back
// does not start another round, because the boxes are connected to clicked, which Qt sends for a
// click and not for setChecked.
void TfObligat::opdaterPrincipper(bool changed) {
    try {
        TObligationStamKontroller k = readControls();
        OpdaterObligationPrincipper(k, fakta(), changed, modified_);
        writeControls(k);
    } catch (...) {
        // This runs inside Qt's signal handlers, and an exception must not travel out through the
        // event loop.
        HandleException();
    }
}

// Called by skiftClicked when a switch box has just been ticked, before the year is filled in. The
// text depends on whether the certificate box is ticked at that moment.
void TfObligat::skiftValgt() {
    CenteredMessage(this, PrincipSkiftTekst(cbInvBevis->isChecked()), MsgDlgType::Information, mbOK);
}

// Fits the form to the kind of customer. A company uses the first person's controls under its own
// heading, and the second person's are hidden. Only visibility and captions change here; values
// and enabling are left to the rules.
void TfObligat::layoutFor(bool selskab, bool erhvFLaan) {
    auto* form = qobject_cast<QFormLayout*>(pnlClient->layout());
    if (!form)
        return;
    // The row is found by its field widget, and its label disappears with it.
    form->setRowVisible(opfRow_, !selskab);
    form->setRowVisible(indbRow_, !selskab);
    // "Lånte midler" belongs to bonds bought that way only.
    form->setRowVisible(laanRow_, !selskab && erhvFLaan);
    labPerson1->setText(selskab ? QStringLiteral("Selskab") : QStringLiteral("Person 1"));
    cbNaeringP1->setText(selskab ? QString() : QStringLiteral("for person 1"));
    // Hiding p2Group_ takes the second person's buttons and the label beside them along, so those
    // are not listed.
    for (QWidget* w : {static_cast<QWidget*>(labPerson2), static_cast<QWidget*>(p2Group_),
                       static_cast<QWidget*>(cbNaeringP2), static_cast<QWidget*>(cbBerprincipSkiftP2),
                       static_cast<QWidget*>(labSkiftP2_), static_cast<QWidget*>(pbBerprincipSkiftP2)})
        w->setVisible(!selskab);
}

// Fills the form in a fixed order: combos, interest terms, layout, boxes, common fields.
// FinishLoading comes last because it runs the rules on the finished controls and takes the
// snapshot that later changes are measured against.
void TfObligat::ObjToForm(TBusinessObj* obj) {
    auto* o = static_cast<TObligation*>(obj);
    TKunde* kunde = GetKunde();
    // The rules can set modified_ while the form loads. The earlier value is saved here and put
    // back by FinishLoading, so loading does not count as an edit.
    const bool wasModified = modified_;
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;

    // The price database's bonds, then the customer's bonds it lacks (a bond
    // without a code is not offered).
    const TAutoKurser& prices = prisDatabase();
    LoadKodeNavnCombos(
        *o, prices.GetObligationKodeListe(), prices.GetObligationNavnListe(),
        [&prices](const std::string& code) { return code.empty() || prices.FindObligationIndex(code) >= 0; });
    cbNavn->setToolTip(o->OldName.empty() ? QString() : q("Tidligere navn: " + o->OldName));

    // The stored interest terms; the rules keep them while the fields stay enabled.
    pbRentesats->setEnabled(true);
    pbRentesats->SetValue(o->RenteSats);
    cbTilskrivning->setEnabled(true);
    // A stored type outside the three offered ones leaves the combo without a selection.
    cbTilskrivning->setCurrentIndex(cbTilskrivning->findText(q(TilskrivTypeToStr(o->Tilskriv))));
    pbTerminsdato->setEnabled(true);
    // A term date of 0 or less means none, and the field is left blank.
    pbTerminsdato->setText(q(o->Termin > 0 ? FormatDateTimeStr("dd/mm", o->Termin) : std::string()));

    layoutFor(selskab, o->ErhvFLaan);
    // Without the boxes' signals, so the order of the boxes does not matter.
    if (!selskab)
        form::Show(*o, personFlag(*this));
    LoadNoteret(*o);
    SetCBCheckedWithoutEvent(cbInvBevis, o->InvBevis);
    form::Show(*o, obligationFlag(*this));
    // The box is worked out from the stored start date of the period: any date above 0 ticks it.
    // FormToObj stores the dates, not the box.
    SetCBCheckedWithoutEvent(cbPgf19, o->FraDato > 0);
    SelectComboText(q(o->GetValutaKode()), cbValuta);
    // A currency that is not among the entries is put in as typed text, so the bond's own code is
    // still there when ReadFaelles reads the combo back.
    if (cbValuta->currentIndex() < 0 || cbValuta->currentText() != q(o->GetValutaKode()))
        cbValuta->setEditText(q(o->GetValutaKode()));
    // True because a bond can switch principle, so stored switch years may be shown.
    LoadFaelles(*o, true);
    FinishLoading(wasModified);
}

// Turns everything the user can change into one text. IsModified compares it with the text taken
// after loading, so a new field must be added here too, or a change to it alone is not noticed and
// EditObligation returns false even after OK. The end date deTil is absent because it is
// read-only.
QString TfObligat::snapshot() const {
    QStringList s;
    s << cbIsinkode->currentText() << cbNavn->currentText() << cbValuta->currentText()
      << QString::number(cbUndergruppe->currentIndex()) << pbRentesats->text()
      << QString::number(cbTilskrivning->currentIndex()) << pbTerminsdato->text() << deFra->text()
      << pbBerprincipSkiftP1->text() << pbBerprincipSkiftP2->text();
    // Check boxes and radio buttons stand in one list, which needs a common type; hence the casts.
    for (const QAbstractButton* b :
         {static_cast<const QAbstractButton*>(cbNoteret), static_cast<const QAbstractButton*>(cbInvBevis),
          static_cast<const QAbstractButton*>(cbOpfMinRente),
          static_cast<const QAbstractButton*>(cbIndbTilSkatP1),
          static_cast<const QAbstractButton*>(cbIndbTilSkatP2),
          static_cast<const QAbstractButton*>(cbErhvFLaan), static_cast<const QAbstractButton*>(cbPgf19),
          static_cast<const QAbstractButton*>(cbNaeringP1), static_cast<const QAbstractButton*>(cbNaeringP2),
          static_cast<const QAbstractButton*>(cbVPRegistret),
          static_cast<const QAbstractButton*>(cbPlaceriDepot),
          static_cast<const QAbstractButton*>(rbP1Lagerprincip),
          static_cast<const QAbstractButton*>(rbP1Realisationsprincip),
          static_cast<const QAbstractButton*>(rbP2Lagerprincip),
          static_cast<const QAbstractButton*>(rbP2Realisationsprincip),
          static_cast<const QAbstractButton*>(cbBerprincipSkiftP1),
          static_cast<const QAbstractButton*>(cbBerprincipSkiftP2)})
        s << (b->isChecked() ? "1" : "0");
    return s.join('|');
}

// The member has the same name as the free function and hides it, so the call needs the namespace
// in front. On a bad date the user gets the message and the focus goes back to the field.
bool TfObligat::CheckTerminsdato() {
    if (kursvang::CheckTerminsdato(pbTerminsdato->isEnabled(), terminText(pbTerminsdato)))
        return true;
    CenteredMessage(this, kUgyldigTerminsdato, MsgDlgType::Error, mbOK | mbHelp, 14555);
    pbTerminsdato->setFocus();
    return false;
}

// Visibility is tested first, so a dialog that isinExit has closed shows no message about the term
// date.
bool TfObligat::OkAllowed() {
    // The ISIN exit may have closed the dialog already.
    return isVisible() && CheckTerminsdato();
}

// Called by visPrisRecord after the common boxes are set and before the rules run. The fields are
// enabled before they are filled: with 4 in the record and 2 stored in the bond, a disabled rate
// field would make the rules put the stored 2 back.
void TfObligat::visEgneFelter(const TPapirRecord& r) {
    if (r.Pgf19 == 1)
        SetCBCheckedWithoutEvent(cbInvBevis, true); // a §19 bond is a certificate
    // The record's terms, kept by the rules unless it is a certificate.
    pbRentesats->setEnabled(true);
    pbRentesats->SetValue(r.RenteSats);
    cbTilskrivning->setEnabled(true);
    // Type 0 in the record leaves the present selection alone.
    if (r.TilskrivType != 0)
        cbTilskrivning->setCurrentIndex(
            cbTilskrivning->findText(q(TilskrivTypeToStr(static_cast<TTilskrivType>(r.TilskrivType)))));
    pbTerminsdato->setEnabled(true);
    // The mask separates day and month with a dash, so a record's "11/06" goes in as "11-06".
    pbTerminsdato->setText(q(r.Termin).replace(QLatin1Char('/'), QLatin1Char('-')));
}

// isinExit calls this when the code field is left empty or with the bond's own code.
void TfObligat::egenKodeValgt() {
    // The combo shows the bond's own entry again.
    if (const TObligation* o = bond(); o && cbIsinkode->currentText() != q(o->Fondskode))
        SelectKodeInCombo(q(o->Fondskode), *cbIsinkode);
}

// Handles the one code that belongs to the bond's own fields; other codes go on to the base class.
void TfObligat::FocusField(std::int32_t code) {
    switch (code) {
    case 13001:
        pbTerminsdato->setFocus();
        break;
    default:
        TfPapirStam::FocusField(code);
        break;
    }
}

// The counterpart of ObjToForm. Nothing is stored if ReadKodeNavn refuses the code, because it
// returns before it changes the object, and the rest is then skipped.
void TfObligat::FormToObj(TBusinessObj* obj) {
    auto* o = static_cast<TObligation*>(obj);
    TKunde* kunde = GetKunde();
    if (!ReadKodeNavn(*o))
        return;
    // By hand and first: whether the terms are read depends on it.
    o->InvBevis = cbInvBevis->isChecked();
    // A certificate keeps the stored terms; a bond takes the fields'.
    if (!o->InvBevis) {
        const double rente = pbRentesats->Value();
        const TTilskrivType tilskriv = StrToTilskrivType(cbTilskrivning->currentText().toStdString());
        const double termin = TerminsdatoAfTekst(terminText(pbTerminsdato));
        // Compared before the new terms overwrite the old ones below. EditObligation recomputes
        // the trade interest from this flag, so it must be set on both branches.
        RenteChanged = rente != o->RenteSats || tilskriv != o->Tilskriv || termin != o->Termin;
        o->RenteSats = rente;
        o->Tilskriv = tilskriv;
        o->Termin = termin;
    } else {
        RenteChanged = false;
    }
    o->VaerdipapirType = 2;
    const bool selskab = kunde && kunde->GetBeskatning() == bSelskab;
    // For a company the three personal flags are not read, matching ObjToForm, which does not show
    // them either.
    if (!selskab)
        form::Read(personFlag(*this), *o);
    form::Read(obligationFlag(*this), *o);
    ReadFaelles(*o);
    // The switch years are typed as texts.
    o->IndkomstAarP1 = pbBerprincipSkiftP1->text().trimmed().toInt();
    // A blank or unreadable year becomes 0, and LoadFaelles shows a year from 1 upwards, so 0
    // stands for no switch.
    o->IndkomstAarP2 = pbBerprincipSkiftP2->text().trimmed().toInt();
    // The §19 dates are read as the edits show them (the rules fill them in).
    form::Read(pgf19Datoer(*this), *o);
}

// Returns true when the user pressed OK and something was changed, and the bond then holds the new
// values. In all other cases it returns false, and existing holds what isinExit recorded about
// another security, or stays empty.
bool TfObligat::EditObligation(QWidget* parent, TObligation& bond, TBusinessObjList& list,
                               std::string& existing, const TAutoKurser* priser) {
    existing.clear();
    TKunde* kunde = FindKunde(&bond);
    TfObligat dlg(parent);
    dlg.List = &list;
    dlg.SetPrisDatabase(priser);
    std::string navn;
    // The bond is new when its code is not found in the customer's list. List, the price database
    // and IsNew must be in place before the form is loaded, since the combos and the first choice
    // of principle depend on them.
    dlg.IsNew = !TKunde::FindPapirNavn(list, bond.Fondskode, navn);
    dlg.setWindowTitle(dlg.IsNew ? QStringLiteral("Obligationer - køb og salg m.v. (indsæt)")
                                 : QStringLiteral("Obligationer - køb og salg m.v. (rediger)"));
    dlg.EditCopy(bond, 1, 0, 0);
    const int result = RunModal(dlg);
    if (result == mrOk && dlg.IsModified()) {
        // The two flags tested below are set while the form is read back, so they are looked at
        // after this call and not before.
        dlg.ApplyEdit(bond);
        TraceAccepted(bond);
        if (dlg.RenteChanged && RecomputeHandelsrenter())
            RecomputeHandelsrenter()(bond);
        // A new ISIN code makes the old prices those of another security, so prices and exchange
        // rates are fetched again. Without a customer there is no price source, and the step is
        // left out.
        if (dlg.IsinChanged && kunde) {
            bond.HentAutoKurser(kunde->Kurser(), kunde->SlutDato);
            bond.HentAutoValutaKurser(kunde->Kurser(), kunde->SlutDato);
        }
        return true;
    }
    existing = dlg.ExistingIsin;
    return false;
}

} // namespace kursvang
