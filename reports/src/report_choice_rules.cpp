/*
 * Holds the controls of the two choice pages, shares and bonds, and applies what a click on a box
 * does to the fields that depend on it. Each box change goes through Click, which stores the new
 * state and lets handle enable, fill or clear those fields. Restore replays remembered choices
 * along the same path, and State reads the controls back into a record. HuskValg decides whether
 * fields keep their contents when their box is unchecked.
 */
#include "kursvang/reports/report_choice_rules.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde.h"

namespace kursvang::reports {

namespace {

// The year an enabled year field gets when it has no text to keep.
const std::string kStandardAar = std::to_string(kProgramAar);

std::string Trimmed(const std::string& text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    // For "  2016 " the first character found is at 2 and the last at 5, so 5 - 2 + 1 = 4
    // characters are taken.
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

/// A date field holds a date unless it shows only the mask's separators.
bool HoldsDate(const std::string& text) {
    // An empty mask such as "  -  -    " is trimmed to "-  -" and counts as no date. Other text
    // counts as a date even when half typed, so it is not replaced by a default.
    const std::string t = Trimmed(text);
    return !t.empty() && t != "-  -" && t != "--";
}

} // namespace

std::string IngenSalgMessage(ChoicePage page) {
    return std::string("Der findes ingen ") + (page == ChoicePage::Aktier ? "aktier" : "obligationer") +
           " med salg for den valgte person. Derfor kan avanceberegningen ikke udføres.";
}

PageControls::PageControls() {
    // The dependent boxes wait for the box they belong to.
    for (ChoiceBox b : {ChoiceBox::RegnskabsnoteAlle, ChoiceBox::AnlaegsnoteAlle, ChoiceBox::BevaegTotalAlle,
                        ChoiceBox::AvanceDetail})
        box(b).enabled = false;
}

ReportChoiceRules::ReportChoiceRules(TKunde& kunde)
    : kunde_(kunde) {}

void ReportChoiceRules::Click(ChoicePage page, ChoiceBox box, bool checked) {
    // Stored before handle runs, because handle reads the new state from the control and not from
    // an argument.
    Page(page).box(box).checked = checked;
    handle(page, box);
}

void ReportChoiceRules::SetYear(ChoicePage page, ChoiceYear year, std::string text) {
    Page(page).year(year).text = std::move(text);
}

void ReportChoiceRules::SetDate(ChoicePage page, ChoiceDate date, std::string text) {
    Page(page).date(date).text = std::move(text);
}

void ReportChoiceRules::SetPrincip(ChoicePage page, int index) {
    Page(page).princip.index = index;
}

void ReportChoiceRules::SetPerson(std::uint8_t person) {
    // 1 is the second person, as handle reads it; every other value becomes 0, the first.
    Person = person == 1 ? 1 : 0;
}

void ReportChoiceRules::handle(ChoicePage page, ChoiceBox sender) {
    PageControls& p = Page(page);
    const bool aktier = page == ChoicePage::Aktier;
    // A gain report needs a sale of the chosen person. Only checking a box
    // is refused: unchecking one never shows the message.
    if ((sender == ChoiceBox::Avance || sender == ChoiceBox::AvanceDetail) && p.box(sender).checked) {
        const TPersonNavn person = Person == 1 ? pPerson2 : pPerson1;
        const bool harSalg = aktier ? kunde_.HasAktieSalg(person) : kunde_.HasObligationSalg(person);
        if (!harSalg) {
            // Choices being restored are refused silently, and ShowError is tested because it may
            // be unset.
            if (!Restoring && ShowError)
                ShowError(IngenSalgMessage(page));
            // Avance is the box cleared, whichever of the two was clicked. CollectChoices adds
            // neither gains report without it.
            p.box(ChoiceBox::Avance).checked = false;
        }
    }
    // Read after the refusal above, so a refused Avance is treated as unchecked and its detail box
    // and years are disabled again.
    const bool on = p.box(sender).checked;
    switch (sender) {
    case ChoiceBox::Status:
        enableYear(p.year(ChoiceYear::StatusPr), on);
        break;
    case ChoiceBox::Detail:
        // The defaults are the customer's own start and end dates.
        enableDate(p.date(ChoiceDate::DetailFra), on, kunde_.GetStartDato());
        enableDate(p.date(ChoiceDate::DetailTil), on, kunde_.GetSlutDato());
        break;
    case ChoiceBox::Regnskabsnote:
        enableAlle(p.box(ChoiceBox::RegnskabsnoteAlle), on);
        break;
    case ChoiceBox::Anlaegsnote:
        enableAlle(p.box(ChoiceBox::AnlaegsnoteAlle), on);
        break;
    case ChoiceBox::BevaegTotal:
        enableAlle(p.box(ChoiceBox::BevaegTotalAlle), on);
        break;
    case ChoiceBox::BevaegNom:
        enableYear(p.year(ChoiceYear::BevaegFra), on);
        enableYear(p.year(ChoiceYear::BevaegTil), on);
        break;
    case ChoiceBox::BevaegKurs:
        enableYear(p.year(ChoiceYear::BevaegKursFra), on);
        enableYear(p.year(ChoiceYear::BevaegKursTil), on);
        break;
    case ChoiceBox::Avance:
        enableAlle(p.box(ChoiceBox::AvanceDetail), on);
        enableYear(p.year(ChoiceYear::AvanceFra), on);
        enableYear(p.year(ChoiceYear::AvanceTil), on);
        // Only the share page switches this with its gains report.
        if (aktier)
            p.indgangsvaerdierEnabled = on;
        break;
    case ChoiceBox::Noter:
        enableCombo(p.princip, on, 0);
        break;
    default:
        break;
    }
}

void ReportChoiceRules::enableYear(TextControl& field, bool enabled) {
    field.enabled = enabled;
    if (enabled) {
        // With HuskValg on, a typed 2014 survives unchecking and checking the box again. With it
        // off, unchecking clears the field and checking writes the standard year.
        if (!(HuskValg && !Trimmed(field.text).empty()))
            field.text = kStandardAar;
    } else if (!HuskValg) {
        field.text.clear();
    }
}

void ReportChoiceRules::enableDate(TextControl& field, bool enabled, double def) {
    field.enabled = enabled;
    if (enabled) {
        if (!(HuskValg && HoldsDate(field.text)))
            field.text = DateToDanishText(def);
    } else if (!HuskValg) {
        field.text.clear();
    }
}

void ReportChoiceRules::enableAlle(BoxControl& box, bool enabled) {
    // With HuskValg on, the check mark stays on the disabled box. That selects no report, since
    // CollectChoices also asks for the main box.
    if (!HuskValg && box.checked && !enabled)
        box.checked = false;
    box.enabled = enabled;
}

void ReportChoiceRules::enableCombo(ComboControl& combo, bool enabled, int def) {
    // Index -1 means nothing is selected. With HuskValg on, an existing selection is kept, and a
    // missing one becomes the default even while the list is being disabled.
    if (!HuskValg)
        combo.index = enabled ? def : -1;
    else if (combo.index < 0)
        combo.index = def;
    combo.enabled = enabled;
}

void ReportChoiceRules::Restore(const ReportChoiceState& remembered, bool company) {
    Restoring = true;
    for (ChoicePage page : {ChoicePage::Aktier, ChoicePage::Obligationer}) {
        const PageChoices& r = page == ChoicePage::Aktier ? remembered.Aktier : remembered.Obligationer;
        PageControls& p = Page(page);
        // The texts are set before the boxes are clicked. With HuskValg on, the clicks keep them
        // and fill in only the empty ones; in the opposite order, an empty remembered text would
        // wipe out a default just filled in.
        p.year(ChoiceYear::StatusPr).text = r.StatusPr;
        p.year(ChoiceYear::BevaegFra).text = r.BevaegFra;
        p.year(ChoiceYear::BevaegTil).text = r.BevaegTil;
        p.year(ChoiceYear::BevaegKursFra).text = r.BevaegKursFra;
        p.year(ChoiceYear::BevaegKursTil).text = r.BevaegKursTil;
        p.year(ChoiceYear::AvanceFra).text = r.AvanceFra;
        p.year(ChoiceYear::AvanceTil).text = r.AvanceTil;
        p.date(ChoiceDate::DetailFra).text = r.DetailFra;
        p.date(ChoiceDate::DetailTil).text = r.DetailTil;
        p.princip.index = r.PrincipIndex;
        // The order must match the ChoiceBox values, because the loop below turns the index
        // straight into a box.
        const bool flags[kChoiceBoxCount] = {
            r.StamOpl,         r.Status,          r.Detail,       r.Regnskabsnote, r.RegnskabsnoteAlle,
            r.Anlaegsnote,     r.AnlaegsnoteAlle, r.BevaegNom,    r.BevaegKurs,    r.BevaegTotal,
            r.BevaegTotalAlle, r.Avance,          r.AvanceDetail, r.Noter};
        for (int i = 0; i < kChoiceBoxCount; ++i) {
            const auto b = static_cast<ChoiceBox>(i);
            // Compared afresh for each box, since clicking a main box can already have cleared the
            // dependent box that comes after it. A box already in its remembered state is not
            // clicked, so handle does not run for it.
            if (p.box(b).checked != flags[i])
                Click(page, b, flags[i]);
        }
    }
    // The remembered choice is dropped when the customer is not a company.
    Nettokurstabskonto = company && remembered.Nettokurstabskonto;
    Restoring = false;
}

// Texts of disabled fields are included, so what HuskValg kept on the page is remembered too.
// Restoring flags are not part of the record.
ReportChoiceState ReportChoiceRules::State() const {
    ReportChoiceState state;
    for (ChoicePage page : {ChoicePage::Aktier, ChoicePage::Obligationer}) {
        PageChoices& s = page == ChoicePage::Aktier ? state.Aktier : state.Obligationer;
        const PageControls& p = Page(page);
        auto on = [&p](ChoiceBox b) { return p.box(b).checked; };
        s.StamOpl = on(ChoiceBox::StamOpl);
        s.Status = on(ChoiceBox::Status);
        s.Detail = on(ChoiceBox::Detail);
        s.Regnskabsnote = on(ChoiceBox::Regnskabsnote);
        s.RegnskabsnoteAlle = on(ChoiceBox::RegnskabsnoteAlle);
        s.Anlaegsnote = on(ChoiceBox::Anlaegsnote);
        s.AnlaegsnoteAlle = on(ChoiceBox::AnlaegsnoteAlle);
        s.BevaegNom = on(ChoiceBox::BevaegNom);
        s.BevaegKurs = on(ChoiceBox::BevaegKurs);
        s.BevaegTotal = on(ChoiceBox::BevaegTotal);
        s.BevaegTotalAlle = on(ChoiceBox::BevaegTotalAlle);
        s.Avance = on(ChoiceBox::Avance);
        s.AvanceDetail = on(ChoiceBox::AvanceDetail);
        s.Noter = on(ChoiceBox::Noter);
        s.StatusPr = p.year(ChoiceYear::StatusPr).text;
        s.BevaegFra = p.year(ChoiceYear::BevaegFra).text;
        s.BevaegTil = p.year(ChoiceYear::BevaegTil).text;
        s.BevaegKursFra = p.year(ChoiceYear::BevaegKursFra).text;
        s.BevaegKursTil = p.year(ChoiceYear::BevaegKursTil).text;
        s.AvanceFra = p.year(ChoiceYear::AvanceFra).text;
        s.AvanceTil = p.year(ChoiceYear::AvanceTil).text;
        s.DetailFra = p.date(ChoiceDate::DetailFra).text;
        s.DetailTil = p.date(ChoiceDate::DetailTil).text;
        s.PrincipIndex = p.princip.index;
    }
    state.Nettokurstabskonto = Nettokurstabskonto;
    return state;
}

} // namespace kursvang::reports
