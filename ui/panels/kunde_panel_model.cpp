// The customer panel's rules.

#include "kursvang/ui/panels/kunde_panel_model.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/person.h"

#include <cmath>

namespace kursvang {

namespace {

// Holds the rules behind the customer form without touching a widget. ObjToForm must come first:
// it sets the customer, fills Form and keeps a copy in Vist. The click and exit rules then change
// Form, and in some cases the customer at once. FormToObj writes back the fields that differ from
// Vist and takes a new copy, and Commit adds the customer's own validation.
constexpr const char* kSelskab = "Selskab";
constexpr const char* kPerson = "Person";

// 2 is a company and any other stored value, 0 included, shows as a person.
std::string beskatningTekst(std::uint8_t beskatning) {
    return beskatning == 2 ? kSelskab : kPerson;
}

// An empty text does not count as digits, so callers that allow an empty field test for that
// first. What passes can go to stoi or stoll without failing for lack of a number.
bool allDigits(const std::string& text) {
    return !text.empty() && IsDigitText(text);
}

std::string withoutBlanks(const std::string& text) {
    return RemoveChar(TrimBoth(text), ' ');
}

// The date of a date field's text; 0 when it is no date.
double datoAf(const std::string& text) {
    // Separators are dropped so that typed and formatted dates compare alike: "31-12-2010" and
    // "31/12/2010" both become "31122010". Callers take a result of 0 or less as no date.
    std::string digits;
    for (char c : text)
        if (c != '-' && c != '/' && c != '.' && c != ' ')
            digits += c;
    return StrToDateDef(digits, 0);
}

std::string punktumDato(double date) {
    return FormatDateTimeStr("dd.mm.yyyy", date);
}

// Leap years count: 28 February is the last day in 2011 but not in 2012.
bool erMaanedsUltimo(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return d == DaysInMonth(y, m);
}

} // namespace

TKundeFelt FeltOfValideringskode(std::int32_t code) {
    switch (code) {
    case 12612:
    // The end of the period follows from its start, the one date of it a user types: its own field never
    // takes input.
    case 12613:
        return TKundeFelt::Startdato;
    case 12701:
        return TKundeFelt::NavnPerson1;
    case 12702:
        return TKundeFelt::CprPerson1;
    case 12703:
        return TKundeFelt::NavnPerson2;
    case 12704:
        return TKundeFelt::CprPerson2;
    // Codes without a field end here, among them the -1 that Commit starts with, and the focus
    // then stays put.
    default:
        return TKundeFelt::Ingen;
    }
}

std::string KundeDatoTekst(double date) {
    return date <= 0 ? std::string() : FormatDateTimeStr("dd/mm/yyyy", date);
}

// A period lasts a year less one day: 1 January 2010 ends on 31 December 2010. Mind the arguments:
// DecodeDate gives year, month, day, but the next call takes day, month, year.
double PeriodeSlut(double start) {
    int y, m, d, ey, em, ed;
    DecodeDate(start, y, m, d);
    AddYearLessOneDay(d, m, y, ey, em, ed);
    return EncodeDate(ey, em, ed);
}

// The age is a plain difference of years, without regard to the birthday: with kProgramAar at 2011
// and birth year 1960 it is 51. A number that gives no birth year gives an empty text, which the
// panel hides.
std::string TKundePanelModel::AlderTekst(const std::string& cpr) {
    const int year = CprBirthYear(TrimBoth(cpr));
    if (year == 0)
        return {};
    return "Alder: " + std::to_string(kProgramAar - year) + " år";
}

void TKundePanelModel::ObjToForm(TKunde& kunde) {
    Kunde = &kunde;
    // Loaded stays false while the fields are filled, because AnvendBeskatning may switch person
    // and so have the panel shown again midway. The rules that test it then hold back.
    Loaded = false;
    Form.Beskatning = beskatningTekst(kunde.Beskatning);
    Form.Startdato = KundeDatoTekst(kunde.StartDato);
    Form.Slutdato = KundeDatoTekst(kunde.SlutDato);
    // An unknown status above 2 shows as married. The whole-year box counts for married alone and
    // is cleared for the others.
    Form.CivilTilstand = kunde.CivilTilstand <= 2 ? kunde.CivilTilstand : 0;
    Form.GiftHeleAaret = Form.CivilTilstand == 0 && kunde.GiftHeleAaret != 0;
    sidsteCivil_ = Form.CivilTilstand;
    // This changes the customer itself, not just the form: an empty number or "0" becomes eight
    // zeros already at loading.
    if (TrimBoth(kunde.CVRNr).empty() || TrimBoth(kunde.CVRNr) == "0")
        kunde.CVRNr = "00000000";
    Form.CvrNr = kunde.CVRNr;
    // A customer file keeps an empty CPR number as "0101000000": it shows empty, without an age.
    Form.CprPerson1 =
        TPerson::CprNrUkendt(kunde.Person1().CprNr) ? std::string() : kunde.Person1().CprNr.substr(0, 10);
    Form.NavnPerson1 = kunde.Person1().Navn;
    Form.CprPerson2 = kunde.Person2().CprNr.size() > 9 ? kunde.Person2().CprNr.substr(0, 10) : std::string();
    Form.NavnPerson2 = kunde.Person2().Navn;
    Form.Adr[0] = kunde.Adr1;
    Form.Adr[1] = kunde.Adr2;
    Form.Adr[2] = kunde.Adr3;
    Form.Adr[3] = kunde.Adr4;
    // Zero means no post number and shows empty. Others are padded to four digits, so 800 shows as
    // "0800".
    Form.PostNr = kunde.PostNr == 0 ? std::string() : LeftPadZero(std::to_string(kunde.PostNr), 4);
    Form.By = kunde.By;
    Form.Tlf = kunde.Tlf;
    Form.Email = kunde.Email;
    Form.SendMailEnabled = IsValidEmail(TrimBoth(kunde.Email));
    // The taxation is applied before the copy to Vist. Otherwise what it clears or fills in would
    // look like the user's changes at the next commit.
    AnvendBeskatning();
    Vist = Form;
    Loaded = true;
}

// Sets what follows from the taxation in the form: caption, visible number, person 2 and civil
// status. It runs at loading and after each accepted change of taxpayer.
void TKundePanelModel::AnvendBeskatning() {
    if (Form.Beskatning == kSelskab) {
        Form.Person1Caption = " Selskab ";
        Form.CvrVisible = true;
        Form.AlderPerson1.clear();
        Form.NavnPerson2.clear();
        Form.CprPerson2.clear();
        Form.CivilEnabled = false;
        Form.GiftHeleAaretEnabled = false;
        // A company has person 1 alone. Only a change of person is asked for: the switch shows the panel
        // again, which applies the taxation again.
        if (!Kunde || Kunde->PersonValgt != 0)
            selectPerson(0);
    } else {
        Form.Person1Caption = " Person 1 ";
        Form.CvrVisible = false;
        Form.AlderPerson1 = AlderTekst(Form.CprPerson1);
        Form.CivilEnabled = true;
        // The company branch empties person 2 in the form, so turning back to a person fetches the
        // data from the customer again. The stored civil status replaces an uncommitted choice in
        // the same way.
        if (Kunde) {
            Form.CivilTilstand = Kunde->CivilTilstand <= 2 ? Kunde->CivilTilstand : 0;
            sidsteCivil_ = Form.CivilTilstand;
            const std::string& cpr2 = Kunde->Person2().CprNr;
            Form.CprPerson2 =
                cpr2.size() >= 10 && !TPerson::CprNrUkendt(cpr2) ? cpr2.substr(0, 10) : std::string();
            Form.NavnPerson2 = Kunde->Person2().Navn;
        }
        Form.GiftHeleAaretEnabled = Form.CivilTilstand == 0;
        Form.AlderPerson2 = AlderTekst(Form.CprPerson2);
    }
    UpdatePerson2();
}

// Lets one answer, whether person 2 can be used, govern the fields, the host's command and the age
// text, so that the three agree. Call it after changes to the civil status or the taxation.
void TKundePanelModel::UpdatePerson2() {
    if (!Kunde)
        return;
    Form.Person2Enabled = Person2Kan();
    if (Host.EnablePerson2)
        Host.EnablePerson2(Form.Person2Enabled);
    Form.AlderPerson2 = Form.Person2Enabled ? AlderTekst(Form.CprPerson2) : std::string();
}

// Form already holds the new status here. Example: married with the box ticked, then unmarried:
// the customer keeps 1 and the box is cleared and disabled. Then living together: the box is
// disabled, so the 1 is left alone. Then married again: the box comes back ticked.
void TKundePanelModel::CivilClick() {
    const bool gift = Form.CivilTilstand == 0;
    if (gift) {
        Form.GiftHeleAaretEnabled = true;
        Form.GiftHeleAaret = Kunde && Kunde->GiftHeleAaret != 0;
    } else {
        // The state is kept only while the box was in use: a second status
        // change away from "Gift" must not overwrite it with the cleared box.
        if (Form.GiftHeleAaretEnabled && Kunde)
            Kunde->GiftHeleAaret = Form.GiftHeleAaret ? 1 : 0;
        Form.GiftHeleAaretEnabled = false;
        Form.GiftHeleAaret = false;
    }
    sidsteCivil_ = Form.CivilTilstand;
    if (Form.CivilTilstand != 1) {
        selectPerson(Kunde ? Kunde->PersonValgt : 0);
        UpdatePerson2();
        return;
    }
    selectPerson(0);
    // Person2Enabled still tells how things stood before the click, since UpdatePerson2 has not
    // run yet. The question is asked only if person 2 was in use and has a number or a name to
    // lose.
    if (!Form.Person2Enabled || !Loaded ||
        (TrimBoth(Form.CprPerson2).empty() && TrimBoth(Form.NavnPerson2).empty())) {
        UpdatePerson2();
        return;
    }
    const int answer =
        ShowMessage("Du har valgt ugift og person 2 vil derfor blive låst. Ønsker du at nulstille "
                    "personens data?",
                    MsgDlgType::Warning, mbYesNoCancel);
    // Cancel sets the status to married and runs the rule again. That call returns before the
    // question, so it is not asked twice, and it brings back the stored state of the box.
    if (answer == mrCancel) {
        Form.CivilTilstand = 0;
        CivilClick();
        return;
    }
    // Yes clears person 2 in the form and in the customer at once, without waiting for a commit.
    // No keeps the data and merely locks the fields.
    if (answer == mrYes) {
        Form.CprPerson2.clear();
        Form.AlderPerson2.clear();
        Form.NavnPerson2.clear();
        if (Kunde) {
            Kunde->DeletePersonData(pPerson2);
            // An empty field keeps the stored number at the commit, so the reset clears it here.
            Kunde->Person2().CprNr.clear();
        }
    }
    UpdatePerson2();
}

// Without shares and bonds the choice stays in the form until the commit. With them the user is
// asked first, and an accepted change goes into the customer right away.
void TKundePanelModel::BeskatningChange(const std::string& kind) {
    if (!Kunde || (Kunde->CountAktier(true) == 0 && Kunde->CountObligationer(2, true) == 0)) {
        Form.Beskatning = kind;
        AnvendBeskatning();
        return;
    }
    const int answer = ShowMessage(
        "At ændre skatteyder kan få betydning for beregningsprincippet, og dermed papires stamdata,\r\n"
        "både vedr. aktier og obligationer. Ønskre du at ændre skatteyderen?",
        MsgDlgType::Warning, mbYes | mbNo);
    if (answer == mrNo) {
        Form.Beskatning = beskatningTekst(Kunde->Beskatning);
        return;
    }
    // The new taxation is stored before the two status calls, so that they work on it and not on
    // the old one.
    Kunde->Beskatning = kind == kSelskab ? 2 : 1;
    Kunde->BeregnStatusSkift();
    Kunde->ClearStatusSkift();
    Form.Beskatning = kind;
    AnvendBeskatning();
}

// Returns false when the number is refused, and the panel then puts the focus back in the field.
// An empty number or one of zeros alone becomes "00000000"; others lose their blanks, so "12
// 34567" becomes "1234567".
bool TKundePanelModel::CvrExit() {
    const std::string text = withoutBlanks(Form.CvrNr);
    if (!text.empty() && !allDigits(text)) {
        ShowMessage("CVR-nummeret skal være et tal.", MsgDlgType::Error, mbOK);
        return false;
    }
    Form.CvrNr = !text.empty() && std::stoll(text) != 0 ? text : "00000000";
    return true;
}

void TKundePanelModel::EmailChanged() {
    Form.SendMailEnabled = IsValidEmail(TrimBoth(Form.Email));
}

void TKundePanelModel::StartdatoExit() {
    // Leaving the field with the same text as on entry asks nothing and changes nothing.
    if (Form.Startdato == startdatoVedEnter_)
        return;
    const double ny = datoAf(Form.Startdato);
    // A text that is no date is the date field's own error; the period stays.
    if (ny <= 0)
        return;
    const double nySlut = PeriodeSlut(ny);
    if (!erMaanedsUltimo(nySlut))
        ShowMessage("Automatisk kursopdatering anvender kun månedens ultimokurs.", MsgDlgType::Confirmation,
                    mbOK);
    const double gammel = datoAf(startdatoVedEnter_);
    const double gammelSlut = gammel > 0 ? PeriodeSlut(gammel) : 0;
    // The period ends are compared by day and month without the year: 31 December 2010 gives
    // "3112". Moving the start from 1 January 2010 to 1 January 2011 thus gives the same text
    // twice.
    const std::string gammelDdmm = gammel > 0 ? FormatDateTimeStr("ddmm", gammelSlut) : std::string();
    const std::string nyDdmm = FormatDateTimeStr("ddmm", nySlut);
    // With no customer, no valid earlier date or no papers concerned, the end date simply follows
    // the start and no question is needed.
    if (!Kunde || gammelDdmm.empty() || !Kunde->HasPapirMedPeriodeDatoer(gammelDdmm, nyDdmm)) {
        Form.Slutdato = KundeDatoTekst(nySlut);
        return;
    }
    std::vector<std::string> aktierNy, obligationerNy, aktierGamle, obligationerGamle;
    Kunde->GetPapirerMedPeriodeDatoer(gammelDdmm, nyDdmm, aktierNy, obligationerNy, aktierGamle,
                                      obligationerGamle);
    // Stays true when all four lists are empty, so the change then goes through without a
    // question.
    bool staar = true;
    if (!aktierNy.empty() || !obligationerNy.empty() || !aktierGamle.empty() || !obligationerGamle.empty()) {
        std::string msg = "Ændring af regnskabsperiode fra " + punktumDato(gammel) + "-" +
                          punktumDato(gammelSlut) + " til " + punktumDato(ny) + "-" + punktumDato(nySlut) +
                          " medfører at\r\nnedenstående parpirs modificeret lagerkurser ændres.";
        auto liste = [&msg](const std::vector<std::string>& koder, const char* overskrift) {
            if (koder.empty())
                return;
            msg += overskrift;
            for (const std::string& k : koder)
                msg += k + ", ";
        };
        liste(aktierNy, "\r\n\r\nFølgende aktiers modificeret lagerkurser slettes, da kursen nu tages fra de "
                        "årlige oplysninger:\r\n");
        liste(obligationerNy,
              "\r\n\r\nFølgende obligationers modificeret lagerkurser slettes, da kursen nu tages "
              "fra de årlige oplysninger:\r\n");
        liste(aktierGamle,
              "\r\n\r\nFølgende aktiers modificeret lagerkurser mangler, da de ikke længere tages fra "
              "de årlige oplysninger:\r\n");
        liste(obligationerGamle, "\r\n\r\nFølgende obligationers modificeret lagerkurser mangler, da de ikke "
                                 "længere tages fra de årlige oplysninger:\r\n");
        msg += "\r\n\r\nØnsker du alligevel at ændre regnskabsperioden?";
        staar = ShowMessage(msg, MsgDlgType::Warning, mbYes | mbNo) == mrYes;
    }
    // The start goes back to the text it had on entry. The end date has not been touched yet, so
    // the two still belong together.
    if (!staar) {
        Form.Startdato = startdatoVedEnter_;
        return;
    }
    // The limits follow the period only once the new period stands.
    Kunde->FlytGranseDatoer(gammelDdmm, nyDdmm);
    Form.Slutdato = KundeDatoTekst(nySlut);
    // The customer still has its old start date, as the commit has not run. Whole days are
    // compared, so a time of day in the stored date does not count as a change.
    if (std::floor(ny) != std::floor(Kunde->StartDato))
        Kunde->DeleteModificeredeKurser(nySlut);
}

TKundeFelt TKundePanelModel::CheckForm(bool silent) {
    // Keeps the message in Fejl also when silent, so that the caller can pass it on, and returns
    // the field to focus. The first fault found ends the check.
    auto fejl = [this, silent](const char* msg, TKundeFelt felt) {
        Fejl = msg;
        if (!silent)
            ShowMessage(msg, MsgDlgType::Error, mbOK);
        return felt;
    };
    if (Form.Beskatning == kSelskab) {
        const std::string cvr = withoutBlanks(Form.CvrNr);
        if (!cvr.empty() && !allDigits(cvr))
            return fejl("CVR-nummeret skal være et tal.", TKundeFelt::CvrNr);
    }
    if (datoAf(Form.Startdato) <= 0)
        return fejl("Startdatoen er ugyldig.", TKundeFelt::Startdato);
    const std::string post = TrimBoth(Form.PostNr);
    // At most four digits are let through, so the stoi in FormToObj stays within range. An empty
    // number is allowed.
    if (!post.empty() && (!allDigits(post) || post.size() > 4))
        return fejl("Postnummeret skal være et tal.", TKundeFelt::PostNr);
    return TKundeFelt::Ingen;
}

// Nothing is written unless the whole form passes the check. After that only fields differing from
// Vist reach the customer, which leaves stored values the form shows differently as they were.
bool TKundePanelModel::FormToObj(TKunde& kunde, bool silent, TKundeFelt& fejlFelt) {
    fejlFelt = CheckForm(silent);
    if (fejlFelt != TKundeFelt::Ingen)
        return false;
    auto aendret = [this](auto TKundeForm::*felt) { return Form.*felt != Vist.*felt; };
    if (Form.Beskatning != kSelskab) {
        // The CVR field is hidden for a person, so the form takes the stored number back and the
        // customer's stays unchanged.
        Form.CvrNr = kunde.CVRNr;
        // A change of taxation also writes the number, even if its text is unchanged, because the
        // company branch clears the stored one.
        if (aendret(&TKundeForm::CprPerson1) || aendret(&TKundeForm::Beskatning))
            kunde.Person1().CprNr = TrimBoth(RemoveChar(Form.CprPerson1, '-'));
    } else {
        if (aendret(&TKundeForm::CvrNr) || aendret(&TKundeForm::Beskatning)) {
            const std::string cvr = withoutBlanks(Form.CvrNr);
            kunde.CVRNr = cvr.empty() || std::stoll(cvr) == 0 ? "00000000" : cvr;
        }
        // A company has no CPR number. A number stored as unknown ("0101000000", as the sibling program
        // writes it) already says so and stays as the file has it: a commit that changed nothing writes the
        // bytes the file had.
        if (!TPerson::CprNrUkendt(kunde.Person1().CprNr))
            kunde.Person1().CprNr.clear();
        Form.CprPerson1.clear();
    }
    if (aendret(&TKundeForm::NavnPerson1))
        kunde.Person1().Navn = Form.NavnPerson1;
    const std::string cpr2 = TrimBoth(RemoveChar(Form.CprPerson2, '-'));
    if (!cpr2.empty() && aendret(&TKundeForm::CprPerson2))
        kunde.Person2().CprNr = cpr2;
    if (aendret(&TKundeForm::NavnPerson2))
        kunde.Person2().Navn = Form.NavnPerson2;
    std::string* adr[4] = {&kunde.Adr1, &kunde.Adr2, &kunde.Adr3, &kunde.Adr4};
    for (int i = 0; i < 4; ++i)
        if (Form.Adr[i] != Vist.Adr[i])
            *adr[i] = Form.Adr[i];
    // The reverse of ObjToForm: "0800" is stored as 800 and an empty text as 0.
    if (aendret(&TKundeForm::PostNr)) {
        const std::string post = TrimBoth(Form.PostNr);
        kunde.PostNr = post.empty() ? 0 : std::stoi(post);
    }
    if (aendret(&TKundeForm::By))
        kunde.By = Form.By;
    if (aendret(&TKundeForm::Tlf))
        kunde.Tlf = Form.Tlf;
    if (aendret(&TKundeForm::Email))
        kunde.Email = Form.Email;
    if (aendret(&TKundeForm::CivilTilstand))
        kunde.CivilTilstand = static_cast<std::uint8_t>(Form.CivilTilstand);
    // The box is written only while in use. For the other statuses the customer keeps the value
    // CivilClick saved, ready for a return to married.
    if (Form.GiftHeleAaretEnabled &&
        (aendret(&TKundeForm::GiftHeleAaret) || aendret(&TKundeForm::CivilTilstand)))
        kunde.GiftHeleAaret = Form.GiftHeleAaret ? 1 : 0;
    if (aendret(&TKundeForm::Beskatning))
        kunde.Beskatning = Form.Beskatning == kSelskab ? 2 : 1;
    const double start = datoAf(Form.Startdato);
    // Both tests are needed: "01-01-2011" and "01/01/2011" differ as texts but are the same day,
    // and then the period and the rates are left alone.
    if (aendret(&TKundeForm::Startdato) && std::floor(start) != std::floor(kunde.StartDato)) {
        PeriodeAendret = true;
        const double slut = datoAf(Form.Slutdato);
        kunde.StartDato = start;
        // The end date from the form is used if it is valid, else it is worked out from the start.
        // Both dates are in place before the automatic rates are fetched.
        kunde.SlutDato = slut > 0 ? slut : PeriodeSlut(start);
        Form.Slutdato = KundeDatoTekst(kunde.SlutDato);
        kunde.HentAutoKurser();
        kunde.HentAutoValutaKurser();
    }
    // The written state becomes the new basis for comparison, so a second commit without edits
    // writes none of these fields again.
    Vist = Form;
    return true;
}

// The form is written to the customer first and the customer validated afterwards. When validation
// refuses, the customer therefore already holds the new values. With no customer, or when not
// standing alone, there is nothing to do and the answer is true.
bool TKundePanelModel::Commit(bool silent, TKundeFelt& fejlFelt) {
    fejlFelt = TKundeFelt::Ingen;
    Fejl.clear();
    if (!Kunde || !StandAlone())
        return true;
    if (!FormToObj(*Kunde, silent, fejlFelt))
        return false;
    std::int32_t code = -1;
    if (!Kunde->Validate(nullptr, 1, 0, 0, Fejl, code)) {
        if (!silent)
            ShowMessage(Fejl, MsgDlgType::Error, mbOK);
        fejlFelt = FeltOfValideringskode(code);
        return false;
    }
    // Clears any text the validation may have left, since the panel copies Fejl to Refusal after a
    // successful commit too.
    Fejl.clear();
    return true;
}

} // namespace kursvang
