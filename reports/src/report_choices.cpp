/*
 * Turns the choices of the two pages into a list of numbered reports, checks the dates behind them
 * and runs the builder registered for a number. CollectChoices empties and fills the list, and
 * PrintValider calls it before testing the fields. BuildReport then finds the builder in the one
 * shared table and passes it the matching list entry, which carries the dates and the principle.
 * Number 12 can be chosen, but BuildReport does not build it.
 */
#include "kursvang/reports/report_choices.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/papir_rapporter.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_frame.h"

#include <algorithm>

namespace kursvang::reports {

namespace {

constexpr const char* kAarMangler = "Årstal mangler drdeh.";

std::string Trimmed(const std::string& text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

/// "dd-mm" followed by the year text, as a date; 0 when it is no date.
double DayMonthInYear(const std::string& dayMonth, const std::string& year) {
    return StrToDateDef(dayMonth + Trimmed(year), 0);
}

double DateOf(const std::string& text) {
    return StrToDateDef(Trimmed(text), 0);
}

// 0 is the fallback for text that is no date, so only values above it count.
bool ValidDate(double date) {
    return date > 0;
}

} // namespace

const TPrValgObj* TPrValgListObj::Get(int index) const {
    // The range is tested before the cast, as a negative index would become a huge unsigned one.
    return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

const TPrValgObj* TPrValgListObj::FindNr(int nr) const {
    auto it = std::find_if(items_.begin(), items_.end(), [nr](const TPrValgObj& v) { return v.Nr == nr; });
    // Null when the number was not chosen, so callers must test the result.
    return it == items_.end() ? nullptr : &*it;
}

TPrValgObj& TPrValgListObj::Last() {
    // The list must not be empty: back() on an empty container is undefined.
    return items_.back();
}

TPrValgObj& TPrValgListObj::Add() {
    return items_.emplace_back();
}

std::vector<int> TPrValgListObj::Numbers() const {
    std::vector<int> numbers;
    for (const TPrValgObj& v : items_)
        numbers.push_back(v.Nr);
    return numbers;
}

void CollectChoices(const ReportChoiceState& state, const TKunde& kunde, TPrValgListObj& liste) {
    liste.Clear();
    const PageChoices& a = state.Aktier;
    const PageChoices& o = state.Obligationer;
    const double start = kunde.GetStartDato();
    const double slut = kunde.GetSlutDato();
    auto add = [&](int nr, double fra = 2, double til = 2) {
        // A number is listed once; a second add would leave the first entry and its dates as they
        // are.
        if (liste.FindNr(nr))
            return;
        TPrValgObj& v = liste.Add();
        v.Nr = static_cast<std::uint8_t>(nr);
        v.FraDato = fra;
        v.TilDato = til;
    };
    auto status = [&](const PageChoices& p) { return DateInYear(Trimmed(p.StatusPr), slut); };
    auto period = [&](const std::string& fra, const std::string& til) {
        return std::pair{DateInYear(Trimmed(fra), start), DateInYear(Trimmed(til), slut)};
    };
    // Checking "Alle" on either page is enough for the combined report, which replaces that page's
    // own. With BevaegTotal checked on both pages but "Alle" only for shares, the list gets 14 and
    // 23, not 6.
    const bool alle14 = (a.BevaegTotal && a.BevaegTotalAlle) || (o.BevaegTotal && o.BevaegTotalAlle);
    const bool alle15 = (a.Regnskabsnote && a.RegnskabsnoteAlle) || (o.Regnskabsnote && o.RegnskabsnoteAlle);
    const bool alle16 = (a.Anlaegsnote && a.AnlaegsnoteAlle) || (o.Anlaegsnote && o.AnlaegsnoteAlle);

    if (a.StamOpl)
        add(1);
    if (a.Status)
        add(2, status(a));
    if (a.Detail)
        add(7, DateOf(a.DetailFra), DateOf(a.DetailTil));
    if (a.Regnskabsnote && !a.RegnskabsnoteAlle)
        add(8);
    if (a.Anlaegsnote && !a.AnlaegsnoteAlle)
        add(9);
    if (a.BevaegNom) {
        auto [f, t] = period(a.BevaegFra, a.BevaegTil);
        add(3, f, t);
    }
    if (a.BevaegKurs) {
        auto [f, t] = period(a.BevaegKursFra, a.BevaegKursTil);
        add(4, f, t);
    }
    if (a.BevaegTotal && !a.BevaegTotalAlle)
        add(6);
    if (alle14)
        add(14);
    if (alle15)
        add(15);
    if (alle16)
        add(16);
    // The detailed report replaces the plain one, so the list gets 11 or 10 but not both.
    if (a.Avance)
        add(a.AvanceDetail ? 11 : 10, DayMonthInYear("01-01", a.AvanceFra),
            DayMonthInYear("31-12", a.AvanceTil));
    // Takes its dates from the share page's Detail fields, whether or not the Detail box is
    // checked.
    if (state.Nettokurstabskonto)
        add(12, DateOf(a.DetailFra), DateOf(a.DetailTil));
    if (a.Noter) {
        add(13);
        // The last entry is the 13 just added: the list started empty and 13 is added nowhere
        // else, so add cannot have skipped it. List index 0 becomes principle 1, and -1 for no
        // selection becomes 0, which AnvendNoterPrincip ignores.
        liste.Last().Princip = a.PrincipIndex + 1;
    }
    if (o.StamOpl)
        add(17);
    if (o.Status)
        add(18, status(o));
    if (o.Detail)
        add(19, DateOf(o.DetailFra), DateOf(o.DetailTil));
    if (o.BevaegNom) {
        auto [f, t] = period(o.BevaegFra, o.BevaegTil);
        add(20, f, t);
    }
    if (o.BevaegKurs) {
        auto [f, t] = period(o.BevaegKursFra, o.BevaegKursTil);
        add(21, f, t);
    }
    if (o.BevaegTotal && !o.BevaegTotalAlle)
        add(23);
    if (o.Regnskabsnote && !o.RegnskabsnoteAlle)
        add(24);
    if (o.Anlaegsnote && !o.AnlaegsnoteAlle)
        add(25);
    if (o.Avance)
        add(o.AvanceDetail ? 27 : 26, DayMonthInYear("01-01", o.AvanceFra),
            DayMonthInYear("31-12", o.AvanceTil));
    if (o.Noter) {
        add(28);
        liste.Last().Princip = o.PrincipIndex + 1;
    }
}

ChoiceCheck PrintValider(const ReportChoiceState& state, const TKunde& kunde, TPrValgListObj& liste) {
    // The list is filled before any test, so it holds the choices even when the check fails.
    CollectChoices(state, kunde, liste);
    if (liste.Count() == 0)
        return {false, true, "Ingen udskrifter valgt."};
    for (const PageChoices* p : {&state.Aktier, &state.Obligationer}) {
        // Only fields whose box is checked are tested, so text left under an unchecked box cannot
        // stop the printing. After the first failure the page's other tests are skipped.
        bool ok = true;
        if (p->Status)
            ok = ValidDate(DayMonthInYear("01-01", p->StatusPr));
        if (ok && p->Detail)
            ok = ValidDate(DateOf(p->DetailFra)) && ValidDate(DateOf(p->DetailTil));
        if (ok && p->BevaegNom)
            ok = ValidDate(DayMonthInYear("01-01", p->BevaegFra)) &&
                 ValidDate(DayMonthInYear("31-12", p->BevaegTil));
        if (ok && p->BevaegKurs)
            ok = ValidDate(DayMonthInYear("01-01", p->BevaegKursFra)) &&
                 ValidDate(DayMonthInYear("31-12", p->BevaegKursTil));
        if (!ok)
            return {false, false, kAarMangler};
    }
    return {};
}

bool IsLandscapeReport(int nr) {
    static constexpr int kLandscape[] = {2, 6, 7, 9, 11, 12, 14, 16, 18, 19, 23, 25, 27};
    // A number not in the list is portrait, so a new wide report must be added above.
    return std::find(std::begin(kLandscape), std::end(kLandscape), nr) != std::end(kLandscape);
}

ReportBuilderTable& ReportBuilderTable::Instance() {
    // Created on the first call, so code that registers builders during static initialisation
    // finds a finished table.
    static ReportBuilderTable table;
    return table;
}

const ReportBuilder* ReportBuilderTable::Find(int nr) const {
    auto it = builders_.find(nr);
    return it == builders_.end() ? nullptr : &it->second;
}

std::vector<int> ReportBuilderTable::Numbers() const {
    std::vector<int> numre;
    for (const auto& [nr, builder] : builders_)
        if (nr != 12)
            numre.push_back(nr);
    return numre;
}

// Returns true only when the customer's principle was changed; a principle equal to the current
// one gives false.
bool AnvendNoterPrincip(TKunde& kunde, int nr, const TPrValgListObj& liste) {
    if (nr != 13 && nr != 28)
        return false;
    const TPrValgObj* valg = liste.FindNr(nr);
    // Only a principle the customer may hold (its check asks for 1 to 3); the lists offer no other.
    if (!valg || valg->Princip < rpKursvardi || valg->Princip > rpAnskafSumFifo ||
        valg->Princip == kunde.RgnSkPrincip)
        return false;
    kunde.RgnSkPrincip = static_cast<std::uint8_t>(valg->Princip);
    return true;
}

void BuildReport(int nr, TMSExcel* excel, print::THiPrintNT& builder, const std::string& folder,
                 std::uint8_t person, const TPrValgListObj& liste, RapportKoersel& koersel,
                 const std::string& kundeFilSti) {
    // Runs before the lookup, so a number without a builder still leaves the print builder
    // prepared. This overload does not apply the list's principle; a caller with its own run must
    // do that first.
    PrepareReport(builder, folder, excel == nullptr);
    if (const ReportBuilder* build = ReportBuilderTable::Instance().Find(nr); build && nr != 12)
        (*build)(
            BuildArgs{builder, person, nr, excel, liste.FindNr(nr), koersel.Kunde(), kundeFilSti, koersel});
}

void BuildReport(int nr, TMSExcel* excel, print::THiPrintNT& builder, const std::string& folder,
                 std::uint8_t person, const TPrValgListObj& liste, TKunde& kunde,
                 const std::string& kundeFilSti, const TReportSettings& indstillinger) {
    // Applied before the run is created, so the run starts with the chosen principle. The customer
    // keeps it after the report.
    AnvendNoterPrincip(kunde, nr, liste);
    RapportKoersel koersel(kunde, indstillinger);
    BuildReport(nr, excel, builder, folder, person, liste, koersel, kundeFilSti);
}

} // namespace kursvang::reports
