// The customer panel.

#include "kursvang/ui/panels/kunde_panel.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/address_opener.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/form_fields.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/ui/panels/panel_host.h"
#include "kursvang/ui/panels/post_by_kom_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// Builds the customer form from Qt widgets and carries text between them and Model.Form, where the
// rules work. A field event goes through handle: readForm copies the widgets into the form, a rule
// of the model runs, and showForm puts the result back on screen. ObjToForm fills the panel from a
// customer, while FormToObj and CommitPanel write it back. filling_ keeps changes made by the
// panel itself from being taken for input, and committing_ silences the date and CPR fields' own
// checks during a commit.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& q) {
    return q.toStdString();
}

} // namespace

// Widgets come first, then help contexts, and the signals last: adding the first item to an empty
// combo box already changes its index, which must not reach a rule while the panel is half built.
TfKunde::TfKunde(QWidget* parent)
    : TfTreePnl(parent) {
    setObjectName(QStringLiteral("fKunde"));
    HelpContext = 1011;
    auto* main = new QVBoxLayout(this);

    // Taxpayer and period.
    auto* top = new QHBoxLayout;
    GroupBox2 = new QGroupBox(QStringLiteral(" Skatteyder "), this);
    auto* l2 = new QHBoxLayout(GroupBox2);
    cbBeskatning = new QComboBox(GroupBox2);
    cbBeskatning->setObjectName(QStringLiteral("cbBeskatning"));
    // showForm selects these by position, 0 for Person and 1 for Selskab, and readForm hands the
    // text itself to the model. Order and spelling must therefore agree with showForm and with the
    // model's two constants.
    cbBeskatning->addItems({QStringLiteral("Person"), QStringLiteral("Selskab")});
    l2->addWidget(cbBeskatning);
    top->addWidget(GroupBox2);
    GroupBox4 = new QGroupBox(QStringLiteral(" Regnskabs-/indkomstår "), this);
    auto* l4 = new QHBoxLayout(GroupBox4);
    deStartdato = new TDateEd(GroupBox4);
    deStartdato->setObjectName(QStringLiteral("deStartdato"));
    deSlutdato = new TDateEd(GroupBox4);
    deSlutdato->setObjectName(QStringLiteral("deSlutdato"));
    // The end date is worked out by the model from the start date, so the field shows it without
    // taking input. Its text is empty when the stored date is 0.
    deSlutdato->setEnabled(false);
    deSlutdato->AllowEmpty = true;
    l4->addWidget(new QLabel(QStringLiteral("Startdato"), GroupBox4));
    l4->addWidget(deStartdato);
    l4->addWidget(new QLabel(QStringLiteral("Slutdato"), GroupBox4));
    l4->addWidget(deSlutdato);
    top->addWidget(GroupBox4, 1);
    main->addLayout(top);

    // The persons and the civil status.
    auto* persons = new QHBoxLayout;
    gbPerson1 = new QGroupBox(QStringLiteral(" Person 1 "), this);
    auto* g1 = new QGridLayout(gbPerson1);
    labSeNummer = new QLabel(QStringLiteral("CVR-nummer"), gbPerson1);
    exSEnr = new QLineEdit(gbPerson1);
    exSEnr->setObjectName(QStringLiteral("exSEnr"));
    exSEnr->setMaxLength(8);
    exSEnr->setProperty(kTakesDigits, true);
    labCprPerson1 = new QLabel(QStringLiteral("CPR-nummer"), gbPerson1);
    exCPRPerson1 = new TCPREdit(gbPerson1);
    exCPRPerson1->setObjectName(QStringLiteral("exCPRPerson1"));
    exCPRPerson1->AllowEmpty = true;
    pbPerson1Navn = new QLineEdit(gbPerson1);
    pbPerson1Navn->setObjectName(QStringLiteral("pbPerson1Navn"));
    labPerson1Alder = new QLabel(gbPerson1);
    g1->addWidget(labSeNummer, 0, 0);
    g1->addWidget(exSEnr, 0, 1);
    g1->addWidget(labCprPerson1, 1, 0);
    g1->addWidget(exCPRPerson1, 1, 1);
    g1->addWidget(labPerson1Alder, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Navn"), gbPerson1), 2, 0);
    g1->addWidget(pbPerson1Navn, 2, 1, 1, 2);
    persons->addWidget(gbPerson1, 1);
    groupboxPerson2 = new QGroupBox(QStringLiteral(" Person 2 "), this);
    auto* gp2 = new QGridLayout(groupboxPerson2);
    exCPRPerson2 = new TCPREdit(groupboxPerson2);
    exCPRPerson2->setObjectName(QStringLiteral("exCPRPerson2"));
    exCPRPerson2->AllowEmpty = true;
    pbPerson2Navn = new QLineEdit(groupboxPerson2);
    pbPerson2Navn->setObjectName(QStringLiteral("pbPerson2Navn"));
    labPerson2Alder = new QLabel(groupboxPerson2);
    gp2->addWidget(new QLabel(QStringLiteral("CPR-nummer"), groupboxPerson2), 0, 0);
    gp2->addWidget(exCPRPerson2, 0, 1);
    gp2->addWidget(labPerson2Alder, 0, 2);
    gp2->addWidget(new QLabel(QStringLiteral("Navn"), groupboxPerson2), 1, 0);
    gp2->addWidget(pbPerson2Navn, 1, 1, 1, 2);
    persons->addWidget(groupboxPerson2, 1);
    main->addLayout(persons);

    groupboxCivilstand = new QGroupBox(QStringLiteral(" Civilstand "), this);
    auto* lc = new QHBoxLayout(groupboxCivilstand);
    rbGift = new QRadioButton(QStringLiteral("Gift"), groupboxCivilstand);
    rbUgift = new QRadioButton(QStringLiteral("Ugift"), groupboxCivilstand);
    rbSamboende = new QRadioButton(QStringLiteral("Samboende"), groupboxCivilstand);
    checkboxGift =
        new QCheckBox(QStringLiteral("Personerne er gift i hele indkomståret"), groupboxCivilstand);
    for (QWidget* w : std::initializer_list<QWidget*>{rbGift, rbUgift, rbSamboende, checkboxGift})
        lc->addWidget(w);
    lc->addStretch(1);
    main->addWidget(groupboxCivilstand);

    // Address, post number and town, telephone and e-mail.
    groupboxAdr = new QGroupBox(QStringLiteral(" Adresseoplysninger "), this);
    auto* la = new QGridLayout(groupboxAdr);
    la->addWidget(new QLabel(QStringLiteral("Adresse"), groupboxAdr), 0, 0);
    for (int i = 0; i < 4; ++i) {
        pbAdr[i] = new QLineEdit(groupboxAdr);
        pbAdr[i]->setObjectName(QStringLiteral("pbAdr%1").arg(i + 1));
        la->addWidget(pbAdr[i], i, 1, 1, 4);
    }
    // One link serves both the post number and the town box. It must exist before the two SetLink
    // calls, and activateLink gives it its list later, when a customer is shown.
    PostByKomLink1 = new TPostByKomLink(this);
    cbPNr = new TPostNrComboBox(groupboxAdr);
    cbPNr->setObjectName(QStringLiteral("cbPNr"));
    cbBy = new TByNavnComboBox(groupboxAdr);
    cbBy->setObjectName(QStringLiteral("cbBy"));
    cbPNr->SetLink(PostByKomLink1);
    cbBy->SetLink(PostByKomLink1);
    la->addWidget(new QLabel(QStringLiteral("Postnr."), groupboxAdr), 4, 0);
    la->addWidget(cbPNr, 4, 1);
    la->addWidget(new QLabel(QStringLiteral("By"), groupboxAdr), 4, 2);
    la->addWidget(cbBy, 4, 3, 1, 2);
    pbTlf = new QLineEdit(groupboxAdr);
    pbTlf->setObjectName(QStringLiteral("pbTlf"));
    pbEmail = new QLineEdit(groupboxAdr);
    pbEmail->setObjectName(QStringLiteral("pbEmail"));
    bSendMail = new QPushButton(QStringLiteral("Send &mail"), groupboxAdr);
    bSendMail->setObjectName(QStringLiteral("bSendMail"));
    la->addWidget(new QLabel(QStringLiteral("Telefon"), groupboxAdr), 5, 0);
    la->addWidget(pbTlf, 5, 1, 1, 2);
    la->addWidget(new QLabel(QStringLiteral("Email"), groupboxAdr), 6, 0);
    la->addWidget(pbEmail, 6, 1, 1, 3);
    la->addWidget(bSendMail, 6, 4);
    la->setColumnStretch(3, 1);
    main->addWidget(groupboxAdr);

    auto* gb1 = new QGroupBox(QStringLiteral(" Andre faste oplysninger "), this);
    auto* lb = new QHBoxLayout(gb1);
    // The V of the main window's "&Vis" is not free beside it.
    Button1 = new QPushButton(QStringLiteral("Vurderings&princip"), gb1);
    Button1->setObjectName(QStringLiteral("Button1"));
    lb->addWidget(Button1);
    lb->addWidget(new QLabel(QStringLiteral("(vedr. regnskabsmæssig værdiansættelse af værdipapirer)"), gb1));
    lb->addStretch(1);
    main->addWidget(gb1);
    main->addStretch(1);

    // Room for the whole masked texts in every style.
    for (QWidget* w : std::initializer_list<QWidget*>{deStartdato, deSlutdato})
        w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    for (QWidget* w : std::initializer_list<QWidget*>{exCPRPerson1, exCPRPerson2})
        w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QStringLiteral("000000-00000")) + 16);
    cbPNr->setFixedWidth(cbPNr->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);

    // Help contexts of the fields.
    auto help = [](QWidget* w, int context) { SetHelpContext(w, context); };
    help(cbBeskatning, 1325);
    help(deStartdato, 1438);
    help(deSlutdato, 1438);
    help(exSEnr, 1431);
    help(exCPRPerson1, 1331);
    help(exCPRPerson2, 1331);
    help(pbPerson1Navn, 1371);
    help(pbPerson2Navn, 1371);
    for (QWidget* w : std::initializer_list<QWidget*>{rbGift, rbUgift, rbSamboende, checkboxGift})
        help(w, 1330);
    for (QLineEdit* e : pbAdr)
        help(e, 1301);
    help(cbPNr, 1382);
    help(cbBy, 1329);
    help(pbTlf, 1399);
    help(pbEmail, 1404);

    // The handlers; each reads the fields first and shows the result.
    connect(cbBeskatning, &QComboBox::currentIndexChanged, this, [this] {
        // showForm also moves the index, and that emits the same signal. Without the filling_
        // test, showing a customer could bring up the model's question about changing the
        // taxpayer.
        if (filling_ || !Model.Loaded || !Model.StandAlone())
            return;
        // handle has already read the new choice into the form when the rule runs. If the user
        // then answers No, the model restores the customer's taxation in the form and showForm
        // turns the combo box back.
        const std::string kind = s(cbBeskatning->currentText());
        handle([this, kind] { Model.BeskatningChange(kind); });
    });
    // clicked comes from the user and not from the setChecked in showForm. It also comes when the
    // button already chosen is clicked again, so CivilClick must bear being run twice for the same
    // status.
    for (QRadioButton* rb : {rbGift, rbUgift, rbSamboende})
        connect(rb, &QRadioButton::clicked, this, [this] {
            if (filling_ || !Model.Loaded)
                return;
            handle([this] { Model.CivilClick(); });
        });
    // Typing bypasses handle: the address alone is copied and the button updated, so the fields
    // are not rewritten under the cursor at each keystroke.
    connect(pbEmail, &QLineEdit::textChanged, this, [this] {
        if (filling_)
            return;
        Model.Form.Email = s(pbEmail->text());
        Model.EmailChanged();
        bSendMail->setEnabled(Model.Form.SendMailEnabled);
    });
    connect(bSendMail, &QPushButton::clicked, this, [this] {
        if (!Model.Kunde)
            return;
        // The address is taken from the field as it stands, without blanks at the ends, so mail
        // can go to an address not yet committed. OpenMail, when set, replaces the mailto link.
        const QString address = pbEmail->text().trimmed();
        if (OpenMail)
            OpenMail(address);
        else
            OpenAddress(QStringLiteral("mailto:") + address);
    });
    // The panel is committed with messages and focus on the faulty field, and the command runs
    // only if that succeeds. Exceptions are caught here because Qt does not support throwing
    // through its signal and event handling.
    connect(Button1, &QPushButton::clicked, this, [this] {
        try {
            if (CommitPanel(false, true) && OnVurderingsprincip)
                OnVurderingsprincip();
        } catch (const std::exception& e) {
            ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        }
    });
    for (QWidget* w : std::initializer_list<QWidget*>{exCPRPerson1, exCPRPerson2, exSEnr, deStartdato})
        w->installEventFilter(this);
    // The flag is read when a field is left, not when this is set up. Outside a commit doValidate
    // keeps the value it came with, and the field checks itself as usual.
    for (TCustomDateCprEdit* e :
         std::initializer_list<TCustomDateCprEdit*>{exCPRPerson1, exCPRPerson2, deStartdato})
        e->BeforeExit = [this](TCustomDateCprEdit*, bool& doValidate) {
            if (committing_)
                doValidate = false;
        };
}

// Turns entering and leaving a field into calls to the model. The event is passed on to the base
// class in every case, so the fields still get their own focus handling.
bool TfKunde::eventFilter(QObject* watched, QEvent* event) {
    if (filling_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return TfTreePnl::eventFilter(watched, event);
    const bool out = event->type() == QEvent::FocusOut;
    // Entering copies the start date alone, since no rule needs the other fields yet. Leaving
    // reads the whole form, and StartdatoExit then compares the text with the one held in
    // startdatoVedEnter_.
    if (watched == deStartdato) {
        if (out) {
            handle([this] { Model.StartdatoExit(); });
        } else {
            Model.Form.Startdato = s(deStartdato->text());
            Model.StartdatoEnter();
        }
    } else if (out && watched == exCPRPerson1) {
        handle([this] { Model.Person1CprExit(); });
    } else if (out && watched == exCPRPerson2) {
        handle([this] { Model.Person2CprExit(); });
    } else if (out && watched == exSEnr) {
        // ok starts as true so that an exception in the rule, which handle reports itself, does
        // not also pull the focus back. Only a refused number does that, after the form has been
        // shown again.
        bool ok = true;
        handle([this, &ok] { ok = Model.CvrExit(); });
        if (!ok)
            exSEnr->setFocus();
    }
    return TfTreePnl::eventFilter(watched, event);
}

// Runs one rule between reading and showing the fields. An exception becomes a message, and
// showForm runs after it too, so that the screen agrees with whatever the form holds by then.
void TfKunde::handle(const std::function<void()>& rule) {
    try {
        readForm();
        rule();
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
    showForm();
}

// Takes over what the user can type or choose. Captions, ages and the enabled and visible flags
// are left alone, since the model works those out and showForm only displays them.
void TfKunde::readForm() {
    TKundeForm& f = Model.Form;
    f.Beskatning = s(cbBeskatning->currentText());
    f.Startdato = s(deStartdato->text());
    f.Slutdato = s(deSlutdato->text());
    f.CvrNr = s(exSEnr->text());
    f.CprPerson1 = TrimBoth(s(exCPRPerson1->CprText()));
    f.NavnPerson1 = s(pbPerson1Navn->text());
    f.CprPerson2 = TrimBoth(s(exCPRPerson2->CprText()));
    f.NavnPerson2 = s(pbPerson2Navn->text());
    // The numbers are the ones the customer stores: 0 married, 1 unmarried, 2 living together.
    // With no button checked the result is 0.
    f.CivilTilstand = rbUgift->isChecked() ? 1 : rbSamboende->isChecked() ? 2 : 0;
    f.GiftHeleAaret = checkboxGift->isChecked();
    for (int i = 0; i < 4; ++i)
        f.Adr[i] = s(pbAdr[i]->text());
    f.PostNr = s(cbPNr->currentText());
    f.By = s(cbBy->currentText());
    f.Tlf = s(pbTlf->text());
    f.Email = s(pbEmail->text());
}

void TfKunde::showForm() {
    // The earlier value is restored at the end instead of false, because ObjToForm calls this with
    // the flag already set and still needs it afterwards.
    const bool was = filling_;
    filling_ = true;
    const TKundeForm& f = Model.Form;
    cbBeskatning->setCurrentIndex(f.Beskatning == "Selskab" ? 1 : 0);
    ShowText(deStartdato, q(f.Startdato));
    ShowText(deSlutdato, q(f.Slutdato));
    ShowText(exSEnr, q(f.CvrNr));
    ShowCpr(exCPRPerson1, q(f.CprPerson1));
    ShowText(pbPerson1Navn, q(f.NavnPerson1));
    ShowCpr(exCPRPerson2, q(f.CprPerson2));
    ShowText(pbPerson2Navn, q(f.NavnPerson2));
    labPerson1Alder->setText(q(f.AlderPerson1));
    labPerson1Alder->setVisible(!f.CvrVisible && !f.AlderPerson1.empty());
    labPerson2Alder->setText(q(f.AlderPerson2));
    labPerson2Alder->setVisible(!f.AlderPerson2.empty());
    (f.CivilTilstand == 1 ? rbUgift : f.CivilTilstand == 2 ? rbSamboende : rbGift)->setChecked(true);
    checkboxGift->setChecked(f.GiftHeleAaret);
    gbPerson1->setTitle(q(f.Person1Caption));
    // Person 1's box holds either the CVR row or the CPR row. Both pairs hang on the same flag
    // with opposite sign, so exactly one of them is shown.
    exSEnr->setVisible(f.CvrVisible);
    labSeNummer->setVisible(f.CvrVisible);
    exCPRPerson1->setVisible(!f.CvrVisible);
    labCprPerson1->setVisible(!f.CvrVisible);
    const bool editable = Model.StandAlone();
    for (QWidget* w : std::initializer_list<QWidget*>{rbGift, rbUgift, rbSamboende})
        w->setEnabled(editable && f.CivilEnabled);
    checkboxGift->setEnabled(editable && f.CivilEnabled && f.GiftHeleAaretEnabled);
    // The children are switched one by one, not the box, which setEditable controls. A child
    // disabled here stays disabled in Qt when its box is enabled again, so the two settings do not
    // undo each other.
    for (QWidget* w : groupboxPerson2->findChildren<QWidget*>())
        w->setEnabled(editable && f.Person2Enabled);
    for (int i = 0; i < 4; ++i)
        ShowText(pbAdr[i], q(f.Adr[i]));
    // A post number or town outside the lists is still shown, so that it is
    // written back unchanged.
    ShowEditText(cbPNr, q(f.PostNr));
    // A number found in the list is also selected there, so that the index agrees with the text.
    // For a number outside it the text alone is set.
    if (cbPNr->IsItem(q(f.PostNr)))
        cbPNr->setCurrentIndex(cbPNr->findText(q(f.PostNr)));
    // For a town outside the list the index becomes -1, which empties the edit text of an editable
    // combo box. The text must therefore be written after the index, or the town would be lost.
    cbBy->setCurrentIndex(cbBy->IsItem(q(f.By)) ? cbBy->findText(q(f.By)) : -1);
    ShowEditText(cbBy, q(f.By));
    ShowText(pbTlf, q(f.Tlf));
    ShowText(pbEmail, q(f.Email));
    bSendMail->setEnabled(f.SendMailEnabled);
    filling_ = was;
}

// Gives the post number link its list. It is called for each customer shown, and a failure leaves
// the panel usable, with number and town typed freely.
void TfKunde::activateLink() {
    const std::string folder = SystemFolder ? SystemFolder() : std::string();
    std::string file = folder;
    // The slash is added only between a folder and the name: "data" gives "data/pbk2011.xml",
    // "data/" gives the same, and no folder gives the bare name, which is looked up in the working
    // directory.
    if (!file.empty() && file.back() != '/')
        file += '/';
    file += "pbk2011.xml";
    try {
        // A list already loaded is not read again. After a failed read the next customer shown
        // tries once more.
        if (!PostByKomLink1->Lists().Loaded())
            PostByKomLink1->SetXMLFile(q(file));
        PostByKomLink1->ActivateLink();
    } catch (const std::exception& e) {
        // The panel is filled at each activation, so without this flag the same warning would come
        // up on every visit.
        if (!linkMessageShown_) {
            linkMessageShown_ = true;
            ShowMessage("Postnummerlisten \"pbk2011.xml\" kunne ikke læses, så postnummer og by skrives uden "
                        "liste.\r\n\r\n" +
                            std::string(e.what()),
                        MsgDlgType::Warning, mbOK);
        }
    }
}

// Fills the panel from a customer. Null or an object of another type leaves the panel as it was.
void TfKunde::ObjToForm(TBusinessObj* obj) {
    auto* kunde = dynamic_cast<TKunde*>(obj);
    if (!kunde)
        return;
    // The flag covers the list, the model and the first showForm, so nothing set on the way counts
    // as input. It is dropped before setEditable, whose own showForm raises it again for itself.
    filling_ = true;
    activateLink();
    Model.ObjToForm(*kunde);
    showForm();
    filling_ = false;
    setEditable(Model.StandAlone());
    if (UiTraceOn()) {
        const TKundeForm& f = Model.Form;
        UiTrace(QStringLiteral("kunde %1 ; %2 ; %3 ; %4 ; %5")
                    .arg(q(f.NavnPerson1), q(f.CprPerson1),
                         rbUgift->isChecked()       ? QStringLiteral("ugift")
                         : rbSamboende->isChecked() ? QStringLiteral("samboende")
                                                    : QStringLiteral("gift"),
                         q(f.NavnPerson2), q(f.CprPerson2)));
        // Where person 1's CPR field and the start date end, relative to the window, for a walk under a real
        // X server to click beside an empty number or into the date.
        for (QWidget* felt : {static_cast<QWidget*>(exCPRPerson1), static_cast<QWidget*>(deStartdato)})
            if (felt->isVisible()) {
                // A point 4 pixels inside the right edge at half height, in window coordinates: in
                // a field 120 wide and 24 high it is (116, 12) before mapping. Hidden fields are
                // left out.
                const QPoint end = felt->mapTo(window(), QPoint(felt->width() - 4, felt->height() / 2));
                UiTrace(QStringLiteral("felt %1 %2 %3").arg(felt->objectName()).arg(end.x()).arg(end.y()));
            }
    }
}

// Writes the fields to the customer without messages and without the customer's own validation,
// which CommitPanel adds. A refused form becomes an exception, and the fields are shown again
// because writing can adjust the form, for example the CVR number of a person.
void TfKunde::FormToObj(TBusinessObj* obj) {
    auto* kunde = dynamic_cast<TKunde*>(obj);
    if (!kunde)
        return;
    readForm();
    TKundeFelt felt = TKundeFelt::Ingen;
    if (!Model.FormToObj(*kunde, true, felt))
        throw EBusinessObjError("Kundens oplysninger kunne ikke gemmes.");
    showForm();
}

// Switches six groups and leaves out the box with the valuation principle button, which stays
// usable. Turning them on also recomputes person 2 and shows the form, since single fields inside
// may have to stay off.
void TfKunde::setEditable(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox2, GroupBox4, gbPerson1, groupboxPerson2,
                                                      groupboxCivilstand, groupboxAdr})
        w->setEnabled(on);
    deSlutdato->setEnabled(false);
    if (on) {
        Model.UpdatePerson2();
        showForm();
    }
}

void TfKunde::EnableEditing() {
    setEditable(true);
}

void TfKunde::DisableEditing() {
    setEditable(false);
}

// Takes the first field that can receive focus. Of the two numbers only the one matching the
// taxation is visible, and with the groups disabled none qualifies, so the focus stays where it
// is.
void TfKunde::FocusFirst() {
    for (QWidget* w : std::initializer_list<QWidget*>{cbBeskatning, exCPRPerson1, exSEnr})
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

// Goes from a validation code to a field in two steps: 12704 gives CprPerson2, which is
// exCPRPerson2. A code without a field gives Ingen and moves nothing.
void TfKunde::FocusField(std::int32_t code) {
    FocusFelt(FeltOfValideringskode(code));
}

void TfKunde::FocusFelt(TKundeFelt felt) {
    QWidget* w = nullptr;
    switch (felt) {
    case TKundeFelt::Beskatning:
        w = cbBeskatning;
        break;
    case TKundeFelt::Startdato:
        w = deStartdato;
        break;
    case TKundeFelt::CvrNr:
        w = exSEnr;
        break;
    case TKundeFelt::CprPerson1:
        w = exCPRPerson1;
        break;
    case TKundeFelt::NavnPerson1:
        w = pbPerson1Navn;
        break;
    case TKundeFelt::CprPerson2:
        w = exCPRPerson2;
        break;
    case TKundeFelt::NavnPerson2:
        w = pbPerson2Navn;
        break;
    case TKundeFelt::PostNr:
        w = cbPNr;
        break;
    case TKundeFelt::Ingen:
        break;
    }
    if (w)
        w->setFocus();
}

void TfKunde::ActivatePanel() {
    // The customer is fetched before the base class runs, so that it already works on the current
    // one. If the callback is missing or returns null, the earlier BusinessObj stays.
    if (CurrentKunde)
        if (TKunde* kunde = CurrentKunde())
            BusinessObj = kunde;
    TfTreePnl::ActivatePanel();
    // The panel is written back whenever it is left, so filling it at each
    // activation shows the open customer, also after another file was opened.
    ObjToForm(BusinessObj);
}

// Writes the panel to the customer and says whether it may be left. The order matters: base class,
// pending field exit, reading, model, showing, and focus last.
bool TfKunde::CommitPanel(bool silent, bool focusOnError) {
    if (!TfTreePnl::CommitPanel(silent, focusOnError))
        return false;
    // In these cases there is nothing to write, and true lets the user leave the panel.
    if (!Model.StandAlone() || !Model.Kunde)
        return true;
    // A pending field exit runs before the fields are read; the date and CPR fields' own checks
    // keep quiet meanwhile, so that the commit says what is wrong, once.
    committing_ = true;
    // Moving the focus makes the field being edited lose it, and eventFilter then runs its exit
    // rule, such as a new end date after a changed start date. A combo box that is hidden or
    // disabled cannot take the focus, so the step is skipped.
    if (cbBeskatning->isEnabled() && cbBeskatning->isVisible())
        cbBeskatning->setFocus();
    committing_ = false;
    readForm();
    TKundeFelt felt = TKundeFelt::Ingen;
    const bool ok = Model.Commit(silent, felt);
    // With silent set no message is shown, so this text is what remains to tell why the commit
    // failed. The model empties it on success.
    Refusal = Model.Fejl;
    showForm();
    // Focus comes after showForm, which may just have changed which fields are visible and
    // enabled.
    if (!ok && focusOnError)
        FocusFelt(felt);
    return ok;
}

TfTreePnl* MakeKundePanel(QWidget* owner) {
    return BindKundePanel(new TfKunde(owner), owner);
}

// Connects the panel to the host. An owner that is no PanelHost gives the panel back unconnected;
// SystemFolder, CurrentKunde and OnVurderingsprincip are tested before use for that reason.
TfKunde* BindKundePanel(TfKunde* panel, QWidget* owner) {
    PanelHost* host = dynamic_cast<PanelHost*>(owner);
    if (!host)
        return panel;
    // The callbacks keep the plain host pointer, so the host must live for as long as the panel
    // can call them.
    panel->SystemFolder = [host] { return host->SystemFolder(); };
    panel->Model.Host.StandAlone = [host] { return host->StandAlone(); };
    panel->CurrentKunde = [host] { return host->WorkingKunde(); };
    // The model counts persons from 0, while the host takes a bool: 0, person 1, becomes false,
    // and 1, person 2, becomes true.
    panel->Model.Host.SelectPerson = [host](int person) { host->SelectPerson(person == 1); };
    panel->Model.Host.EnablePerson2 = [host](bool on) { host->EnableCommand("ActionPerson2", on); };
    panel->OnVurderingsprincip = [host] { host->RunCommand("mmiVurderingsprincip"); };
    return panel;
}

} // namespace kursvang
