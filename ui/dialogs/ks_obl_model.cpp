// The bond movement dialog's rules.

#include "kursvang/ui/dialogs/ks_obl_model.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/forms/form_binding.h"

#include <cmath>
#include <string>
#include <tuple>

namespace kursvang {

namespace {

double datoAf(const std::string& text) {
    // Text that doesn't parse comes back as 0, which the code below treats as "no date".
    return StrToDateDef(text, 0);
}

bool gyldigDatoTekst(const std::string& text) {
    // A blank date is accepted: an edit mask such as "  -  -    " is empty once dashes and spaces
    // are removed. Anything left over must parse to a date above 0.
    return TrimBoth(RemoveChar(RemoveChar(text, '-'), ' ')).empty() || datoAf(text) > 0;
}

// The form fields that show a stored field of the movement as it is, by the field's name in the
// movement's table; the rest are worked out both ways in ObjToForm and FormToObj.
constexpr auto kFormFelter = [] {
    using B = TBevagelseObligation;
    using F = TKSOblForm;
    // The same tuple drives form::ToForm and form::FromForm, so a field added here is both loaded
    // and stored. Members of the base movement are looked up in TBevagelse's table, the bond's own
    // in B's.
    return std::tuple{
        form::Bind(&F::BilagNr, felt::Member<B, std::string>(TBevagelse::Felter(), "BilagNr")),
        form::Bind(&F::Indeks, felt::Member<B, double>(B::Felter(), "Indeks")),
        form::Bind(&F::Kurs, felt::Member<B, double>(TBevagelse::Felter(), "Kurs")),
        form::Bind(&F::Omk, felt::Member<B, double>(TBevagelse::Felter(), "TransOmk")),
        form::Bind(&F::Handelsrente, felt::Member<B, double>(B::Felter(), "HandelsRente")),
    };
}();

} // namespace

// Translates a validation code into the form field it concerns, so 13204 gives BevType. An
// unlisted code gives Ingen, meaning no particular field.
TKSOblFelt KSOblFeltOfValideringskode(std::int32_t code) {
    switch (code) {
    case 13201:
        return TKSOblFelt::HandelsDato;
    case 13202:
        return TKSOblFelt::Nominel;
    case 13204:
        return TKSOblFelt::BevType;
    case 13402:
        return TKSOblFelt::Kurs;
    case 13403:
        return TKSOblFelt::ValoerDato;
    case 13404:
        return TKSOblFelt::Indeks;
    default:
        return TKSOblFelt::Ingen;
    }
}

// The callable member Handelsrente starts as the bond's own calculation. Don't confuse it with
// Form.Handelsrente, the amount that OpdaterHandelsrente fills from it.
TKSOblModel::TKSOblModel()
    : Handelsrente([](const TObligation& bond, double nominel, double valoer) {
        return bond.BeregnHandelsrente(nominel, valoer);
    }) {}

// Looks the bond up afresh from the ISIN text on each call, so it follows what is typed. It is
// null without a customer or a match, and callers must test for that.
TObligation* TKSOblModel::ValgtObligation() const {
    return Kunde ? Kunde->FindObligation(TrimBoth(Form.Isin)) : nullptr;
}

// The form keeps a positive amount and a separate type, while the movement keeps one signed
// amount. 1000 becomes 1000 for a purchase and -1000 for a sale; other types give 0.
double TKSOblModel::SignedNominel() const {
    if (Form.BevType == kBevTypeKoeb)
        return Form.Nominel;
    if (Form.BevType == kBevTypeSalg)
        return -Form.Nominel;
    return 0;
}

double TKSOblModel::HandelsDatoTid() const {
    return StrToDateTimeDef(Form.HandelsDato, Form.Tid, 0);
}

void TKSOblModel::ObjToForm(const TBevagelseObligation& bev, const std::string& isin, int person) {
    // While this is false OpdaterHandelsrente returns at once, so the BevTypeChange call below can
    // work out the settlement without replacing the stored interest or setting Modified.
    LoadingDone = false;
    if (!EditMode)
        NewEntry = false;
    Form.Isin = isin;
    // The person comes from the movement only in edit mode; otherwise the caller's choice counts.
    // Index 0 is pPerson1, anything else pPerson2.
    Form.Person = EditMode ? (bev.Person == pPerson1 ? 0 : 1) : person;
    form::ToForm(bev, kFormFelter, Form);
    Form.ValutaKode = bev.Valuta().GetValutaKode();
    Form.ValutaKurs = bev.Valuta().GetValutaKurs();
    Form.HandelsDato = bev.Dato > 0 ? FormatDateTimeStr("dd/mm/yyyy", bev.Dato) : std::string();
    Form.Tid = bev.Dato > 0 ? FormatDateTimeStr("hh:nn", bev.Dato) : std::string("00:00");
    Form.ValoerDato = bev.ValoerDato > 0 ? FormatDateTimeStr("dd/mm/yyyy", bev.ValoerDato) : std::string();
    // Splits the signed amount into size and type, the reverse of SignedNominel. An amount of 0 is
    // shown as a purchase.
    Form.Nominel = std::fabs(bev.NomBelob);
    Form.BevType = bev.NomBelob >= 0 ? kBevTypeKoeb : kBevTypeSalg;
    // Date and person as loaded are kept so CheckBevaegelse can tell whether the user has moved
    // the movement.
    origDato_ = bev.Dato;
    origPerson_ = Form.Person;
    // A lock stays as the previous movement left it when this one is not locked.
    if (bev.LaasHandelsRente)
        Form.LaasHandelsrente = true;
    // Must follow the field assignments, since the settlement is calculated from them and not read
    // from the movement.
    BevTypeChange();
    LoadingDone = true;
}

void TKSOblModel::FormToObj(TBevagelseObligation& bev) const {
    bev.Person = Form.Person == 0 ? pPerson1 : pPerson2;
    form::FromForm(Form, kFormFelter, bev);
    bev.Valuta().SetValutaKode(Form.ValutaKode);
    bev.Valuta().SetValutaKurs(Form.ValutaKurs);
    bev.NomBelob = SignedNominel();
    bev.Dato = HandelsDatoTid();
    bev.ValoerDato = datoAf(Form.ValoerDato);
    bev.PostType = static_cast<TPostType>(PostTypeToInt(TrimBoth(Form.BevType)));
    bev.LaasHandelsRente = Form.LaasHandelsrente;
}

void TKSOblModel::BevTypeChange() {
    Form.NomBelobKnap = ErSalg();
    SubTotal();
}

// Rates, price and index are all per 100. Nominal 100000 at currency rate 100, price 98 and index
// 100 gives 98000; costs of 50 make it 98050 for a purchase and 97950 for a sale. With an index of
// 0 or less Afregning keeps its value.
void TKSOblModel::SubTotal() {
    if (Form.Indeks > 0) {
        const double beloeb =
            Form.Nominel * (Form.ValutaKurs / 100) * (Form.Kurs / 100) * (Form.Indeks / 100);
        if (Form.BevType == kBevTypeKoeb)
            Form.Afregning = beloeb + Form.Omk;
        else if (Form.BevType == kBevTypeSalg)
            Form.Afregning = beloeb - Form.Omk;
        else
            Form.Afregning = 0;
    }
    OpdaterHandelsrente();
}

void TKSOblModel::OpdaterHandelsrente() {
    // A locked interest is the user's own and is left alone. Writing the test as !(x > 0) also
    // turns away a nominal that is not a number.
    if (Form.LaasHandelsrente || !LoadingDone || !(Form.Nominel > 0))
        return;
    const double foer = Form.Handelsrente;
    const double valoer = StrToDateTimeDef(Form.ValoerDato, Form.Tid, 0);
    const TObligation* bond = ValgtObligation();
    // Without a bond, a readable value date or a calculation, the old interest stays. The nominal
    // is passed with its sign, so a sale goes in as negative.
    if (bond && valoer != 0 && Handelsrente)
        Form.Handelsrente = Handelsrente(*bond, SignedNominel(), valoer);
    if (Form.Handelsrente != foer)
        Modified = true;
}

void TKSOblModel::LaasKlik(bool checked) {
    // The lock must be stored before the recalculation, which would otherwise still see the old
    // state. Unlocking replaces a typed interest with the calculated one.
    Form.LaasHandelsrente = checked;
    if (!checked)
        OpdaterHandelsrente();
}

void TKSOblModel::HandelsDatoChange() {
    // The trade date is copied only when the value date is blank or unreadable, so a value date
    // already entered is kept.
    if (datoAf(Form.ValoerDato) == 0 && datoAf(Form.HandelsDato) > 0)
        Form.ValoerDato = Form.HandelsDato;
}

TSalgsOplysningFlag TKSOblModel::SalgsOplysningFlag() const {
    TSalgsOplysningFlag flag;
    const TObligation* bond = ValgtObligation();
    if (!bond || !Kunde)
        return flag;
    // When the bond being edited has the same code as the chosen one, its movements are used for
    // the earliest date.
    const TObligation* movements =
        RedigeretObligation && RedigeretObligation->Fondskode == bond->Fondskode ? RedigeretObligation : bond;
    double reference = movements->GetFoersteBevaegelsesDato(Form.Person == 0 ? pPerson1 : pPerson2);
    const double handel = HandelsDatoTid();
    // The movement on the form may be older than those registered. An unreadable trade date is 0
    // and would come before every limit, hence the first test.
    if (handel > 0 && handel < reference)
        reference = DateOf(handel);
    const bool person = Kunde->Beskatning == 1;
    // The limits are exclusive: 31 December 1997 sets Kurs1997, 1 January 1998 does not. Kurs1992
    // also needs ErhvFLaan and never stands without Kurs1997. Kurs1990 needs Beskatning 2, so it
    // excludes the other two.
    flag.Kurs1997 = reference < EncodeDate(1998, 1, 1) && person;
    flag.Kurs1992 = reference < EncodeDate(1992, 6, 17) && bond->ErhvFLaan && person;
    flag.Kurs1990 = reference < EncodeDate(1990, 12, 28) && Kunde->Beskatning == 2;
    return flag;
}

void TKSOblModel::SalgsOplysninger(bool fraKnap) {
    TObligation* bond = ValgtObligation();
    if (!bond)
        return;
    const TSalgsOplysningFlag flag = SalgsOplysningFlag();
    if (flag.Nogen()) {
        // Only a press of the button gets the message that nothing is needed; an automatic call
        // stays silent.
        if (VisSalgsOplysninger)
            VisSalgsOplysninger(*bond, flag);
    } else if (fraKnap) {
        ShowMessage("Ingen af de eksisterende bevægelser kræver ekstra oplysninger.", MsgDlgType::Information,
                    mbOK);
    }
}

TKSOblFelt TKSOblModel::CheckBevaegelse(const TBevagelseObligation& bev) const {
    // The fixed date is known to be good, so a result of -1 can only come from the time text.
    if (StrToDateTimeDef("01-01-2000", Form.Tid, -1) == -1) {
        ShowMessage("Klokkeslæt er ugyldigt", MsgDlgType::Error, mbOK | mbHelp, 14555);
        return TKSOblFelt::Tid;
    }
    if (Form.ValutaKurs == 0) {
        ShowMessage("Valutakurs skal angives.", MsgDlgType::Error, mbOK | mbCancel);
        return TKSOblFelt::ValutaKurs;
    }
    const double handel = HandelsDatoTid();
    const auto* bond = dynamic_cast<const TVaerdiPapir*>(bev.Owner());
    if (handel > 0 && bond) {
        const std::int32_t antal =
            bond->CountBevaegelserPaaDato(Form.Person == 0 ? pPerson1 : pPerson2, handel);
        // The form's texts are compared with the original date formatted just as ObjToForm does
        // it, including "00:00" for an undated movement. Change both places together.
        const bool datoNy =
            Form.HandelsDato != (origDato_ > 0 ? FormatDateTimeStr("dd/mm/yyyy", origDato_) : "") ||
            Form.Tid != (origDato_ > 0 ? FormatDateTimeStr("hh:nn", origDato_) : "00:00") ||
            Form.Person != origPerson_;
        // An edited movement left at its date is expected to be counted itself, so only a second
        // one clashes. For a new or moved movement a single hit is enough.
        if ((NewEntry || datoNy || !EditMode) ? antal > 0 : antal > 1) {
            ShowMessage("Den aktuelle bevægelse har samme dato (" + FormatDateTimeStr("dd/mm/yyyy", handel) +
                            ") og klokkeslæt (" + FormatDateTimeStr("hh:nn", handel) +
                            ") som en allerede eksisterende bevægelse, du skal derfor redigere klokkeslæt.",
                        MsgDlgType::Error, mbOK | mbHelp, 14555);
            return TKSOblFelt::Tid;
        }
    }
    return TKSOblFelt::Ingen;
}

TKSOblFelt TKSOblModel::CheckIsin(const std::string& isin) const {
    const std::string code = TrimBoth(isin);
    if (code.empty()) {
        ShowMessage("Der er indtastet en tom ISIN-kode. Denne skal angives for at komme videre.",
                    MsgDlgType::Error, mbOK | mbCancel);
        return TKSOblFelt::Isin;
    }
    // A movement the dialog accepts is filed under its bond: a code that
    // names none of the customer's bonds is refused, never lost.
    if (Kunde && !Kunde->FindObligation(code)) {
        ShowMessage("ISIN-koden " + code +
                        " findes ikke blandt kundens obligationer, så bevægelsen kan ikke gemmes. Vælg en af "
                        "kundens obligationer, eller opret obligationen først.",
                    MsgDlgType::Error, mbOK);
        return TKSOblFelt::Isin;
    }
    return TKSOblFelt::Ingen;
}

// Stops at the first failure and returns its field, or Ingen when all is well. With fraNy set, the
// time, currency rate and duplicate checks in CheckBevaegelse are skipped.
TKSOblFelt TKSOblModel::CheckOk(const TBevagelseObligation& bev, bool fraNy) const {
    if (const TKSOblFelt felt = CheckIsin(Form.Isin); felt != TKSOblFelt::Ingen)
        return felt;
    // Each date on its own: a single bad date must not pass on to the model.
    for (TKSOblFelt felt : {TKSOblFelt::HandelsDato, TKSOblFelt::ValoerDato}) {
        // KontrollerDato, when set, replaces the built-in check completely, and no message is
        // shown here.
        if (KontrollerDato) {
            if (!KontrollerDato(felt))
                return felt;
        } else if (!gyldigDatoTekst(felt == TKSOblFelt::HandelsDato ? Form.HandelsDato : Form.ValoerDato)) {
            ShowMessage("Datoen er ugyldig", MsgDlgType::Error, mbOK);
            return felt;
        }
    }
    if (fraNy)
        return TKSOblFelt::Ingen;
    return CheckBevaegelse(bev);
}

TArkiveretOblBev ArkiverObligationBevaegelse(TKunde* kunde, const std::string& isin,
                                             TBevagelseObligation* edited,
                                             std::unique_ptr<TBevagelseObligation>& ny) {
    TObligation* bond = kunde ? kunde->FindObligation(isin) : nullptr;
    // Returning before the move leaves ny with the caller when no bond is found.
    if (!bond)
        return {};
    TBevagelseObligation* filed = edited;
    // ny is empty after the move, so the pointer AddBevaegelse returns is the one to pass on. The
    // cast relies on it being the bond movement just handed over.
    if (ny)
        filed = static_cast<TBevagelseObligation*>(bond->AddBevaegelse(std::move(ny)));
    // Set for an edited movement as well as for a new one.
    bond->BeregnAarlige = true;
    return {bond, filed};
}

} // namespace kursvang
