// Operations of the customer across its securities, subgroups, persons and limits.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kunde_xml.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/vaerdipapir_rules.h"
#include "kursvang/model/xml_transformer.h"

#include <algorithm>
#include <cmath>

namespace kursvang {

void GemKundeFilForAarsrulning();

namespace {

int compareFondskoder(const TBusinessObj* a, const TBusinessObj* b) {
    return CompareFondskode(static_cast<const TVaerdiPapir*>(a)->Fondskode,
                            static_cast<const TVaerdiPapir*>(b)->Fondskode);
}

// Compares in upper case, so names that differ only in the case of plain letters tie. The result
// is cut down to -1, 0 or 1, since compare() promises no more than its sign.
int compareUndergrupper(const TBusinessObj* a, const TBusinessObj* b) {
    const int c = UpperAscii(static_cast<const TUndergruppeObj*>(a)->Tekst)
                      .compare(UpperAscii(static_cast<const TUndergruppeObj*>(b)->Tekst));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

const TVaerdiPapir* papirAt(const TBusinessObjList& l, std::int32_t i) {
    return static_cast<const TVaerdiPapir*>(l.GetItem(i));
}

bool harBevaegelser(const TVaerdiPapir& p) {
    return p.CountBevaegelser(2) > 0;
}

// Leaves the year out, so 31-12-2014 and 31-12-2015 both read 3112 and count as the same date in
// the period checks below.
std::string ddmm(double date) {
    return FormatDateTimeStr("ddmm", date);
}

} // namespace

// An index outside the list gives null instead of an error. The cast is unchecked, so T must be
// the type the list holds.
template <class T>
T* TKunde::papir(const TBusinessObjList& list, std::int32_t index) const {
    if (index < 0 || index >= list.Count())
        return nullptr;
    return static_cast<T*>(list.GetItem(index));
}

void TKunde::SortAktier() {
    aktier_->Sort(compareFondskoder);
}
void TKunde::SortObligationer() {
    obligationer_->Sort(compareFondskoder);
}
void TKunde::SortUndergrupper() {
    undergrupper_->Sort(compareUndergrupper);
}

// ---- Counting and finding ----

std::int32_t TKunde::CountAktier(bool all) const {
    // A list that is not there counts as empty, which CountAktierForPerson() does not allow for.
    if (!aktier_)
        return 0;
    if (all)
        return aktier_->Count();
    // This count is no upper bound for GetAktie(): with movements on shares 0 and 2 out of 3 it
    // gives 2, and a loop up to it would miss the last share.
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < aktier_->Count(); ++i)
        if (harBevaegelser(*papirAt(*aktier_, i)))
            ++n;
    return n;
}

// Kind 2 takes both persons together. For other kinds the flag all has no effect, and bonds with
// movements for the one person are counted.
std::int32_t TKunde::CountObligationer(std::int32_t kind, bool all) const {
    if (kind == 2) {
        if (!obligationer_)
            return 0;
        if (all)
            return obligationer_->Count();
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < obligationer_->Count(); ++i)
            if (harBevaegelser(*papirAt(*obligationer_, i)))
                ++n;
        return n;
    }
    const TPersonNavn p = UsePersonToBool(kind) ? pPerson2 : pPerson1;
    return CountObligationerForPerson(p);
}

std::int32_t TKunde::CountAktierForPerson(TPersonNavn person) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < aktier_->Count(); ++i)
        if (papirAt(*aktier_, i)->HarBevaegelserPerson(person))
            ++n;
    return n;
}

bool TKunde::HarNoteretAktieFoer2006(TPersonNavn person) const {
    const double foer2006 = EncodeDate(2006, 1, 1);
    for (std::int32_t i = 0; i < aktier_->Count(); ++i) {
        const TVaerdiPapir& a = *papirAt(*aktier_, i);
        if (!a.Noteret)
            continue;
        for (const TPersonNavn p : {pPerson1, pPerson2}) {
            // With CivilTilstand 2 the person asked about is judged alone. Otherwise an early
            // movement by either person is enough, whichever of them was asked about.
            if (CivilTilstand == 2 && p != person)
                continue;
            const TBevagelse* foerste = a.GetFoersteBevaegelse(p);
            // The limit itself is not included: a first movement on 31-12-2005 counts whatever its
            // time of day, one on 1-1-2006 does not.
            if (foerste && std::floor(foerste->Dato) < foer2006)
                return true;
        }
    }
    return false;
}

std::int32_t TKunde::CountObligationerForPerson(TPersonNavn person) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < obligationer_->Count(); ++i)
        if (papirAt(*obligationer_, i)->HarBevaegelserPerson(person))
            ++n;
    return n;
}

TAktie* TKunde::GetAktie(std::int32_t index) const {
    return papir<TAktie>(*aktier_, index);
}
TObligation* TKunde::GetObligation(std::int32_t index) const {
    return papir<TObligation>(*obligationer_, index);
}

// The pointer belongs to the list and is good until the share is deleted. An unknown code gives
// null, which callers have to test for.
TAktie* TKunde::FindAktie(const std::string& isin) const {
    const std::int32_t i = IndexOfFondskode(*aktier_, isin);
    return i < 0 ? nullptr : GetAktie(i);
}

TObligation* TKunde::FindObligation(const std::string& isin) const {
    const std::int32_t i = IndexOfFondskode(*obligationer_, isin);
    return i < 0 ? nullptr : GetObligation(i);
}

// Goes from name to code and from code to share, so of several shares with the same name the first
// in the list is found.
TAktie* TKunde::FindAktieByNavn(const std::string& navn) const {
    std::string isin;
    return FindPapirFondskode(*aktier_, navn, isin) ? FindAktie(isin) : nullptr;
}

TObligation* TKunde::FindObligationByNavn(const std::string& navn) const {
    std::string isin;
    return FindPapirFondskode(*obligationer_, navn, isin) ? FindObligation(isin) : nullptr;
}

// The code has to match exactly, case included, while names are compared in upper case. The list
// is sorted but searched from the front, and the first of several equal codes wins.
std::int32_t TKunde::IndexOfFondskode(const TBusinessObjList& list, const std::string& isin) {
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (papirAt(list, i)->Fondskode == isin)
            return i;
    return -1;
}

// On a miss navn is left as the caller had it, so the return value has to be looked at before the
// text is used.
bool TKunde::FindPapirNavn(const TBusinessObjList& list, const std::string& isin, std::string& navn) {
    const std::int32_t i = IndexOfFondskode(list, isin);
    if (i < 0)
        return false;
    navn = papirAt(list, i)->GetNavn();
    return true;
}

bool TKunde::FindPapirFondskode(const TBusinessObjList& list, const std::string& navn, std::string& isin) {
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (UpperAscii(papirAt(list, i)->GetNavn()) == UpperAscii(navn)) {
            isin = papirAt(list, i)->Fondskode;
            return true;
        }
    return false;
}

// ---- Adding and deleting ----

std::unique_ptr<TAktie> TKunde::CreateAktie() {
    return MakeBusinessObj<TAktie>(this);
}
std::unique_ptr<TObligation> TKunde::CreateObligation() {
    return MakeBusinessObj<TObligation>(this);
}

// The bare pointer is taken before the move, as aktie is empty afterwards. Sorting gives the
// shares new positions, so an index fetched earlier may now name another share, whereas the
// returned pointer still names the new one.
TAktie* TKunde::AddAktie(std::unique_ptr<TAktie> aktie) {
    TAktie* a = aktie.get();
    a->SetOwner(this);
    aktier_->Add(std::move(aktie));
    SortAktier();
    return a;
}

TObligation* TKunde::AddObligation(std::unique_ptr<TObligation> obligation) {
    TObligation* o = obligation.get();
    o->SetOwner(this);
    obligationer_->Add(std::move(obligation));
    SortObligationer();
    return o;
}

// Takes the pointer by reference and sets it to null, so the caller is not left with the address
// of a share that is gone.
void TKunde::DeleteAktie(TAktie*& aktie) {
    if (!aktie)
        return;
    // Entry 0 is taken until none is left, so the loop ends only because DeleteBevaegelse()
    // shortens the list. The qualified call picks the base class's GetBevaegelse().
    while (aktie->CountBevaegelser(2) > 0)
        aktie->DeleteBevaegelse(aktie->TVaerdiPapir::GetBevaegelse(0));
    while (aktie->CountAarligOpl() > 0)
        aktie->DeleteAarligOpl(aktie->TVaerdiPapir::GetAarligOpl(0));
    // Has to come before the removal below, since the code is read from the share that is about to
    // be destroyed.
    granser_->RemoveFondskode(aktie->Fondskode);
    // Remove() hands the ownership back, and reset() destroys the share at once.
    aktier_->Remove(aktie).reset();
    aktie = nullptr;
}

// Follows DeleteAktie() but without the step for the limits, which are kept for shares.
void TKunde::DeleteObligation(TObligation*& obligation) {
    if (!obligation)
        return;
    while (obligation->CountBevaegelser(2) > 0)
        obligation->DeleteBevaegelse(obligation->TVaerdiPapir::GetBevaegelse(0));
    while (obligation->CountAarligOpl() > 0)
        obligation->DeleteAarligOpl(obligation->TVaerdiPapir::GetAarligOpl(0));
    obligationer_->Remove(obligation).reset();
    obligation = nullptr;
}

void TKunde::DeleteAktierExcept(const std::string& isin) {
    // Runs from the end because a deletion moves the later shares one place down; going forwards,
    // the one after a deleted share would be skipped.
    for (std::int32_t i = aktier_->Count() - 1; i >= 0; --i) {
        TAktie* a = GetAktie(i);
        if (a->Fondskode != isin)
            DeleteAktie(a);
    }
}

void TKunde::DeleteObligationerExcept(const std::string& isin) {
    for (std::int32_t i = obligationer_->Count() - 1; i >= 0; --i) {
        // The local pointer is what DeleteObligation() sets to null, so nothing may use o after
        // that call.
        TObligation* o = GetObligation(i);
        if (o->Fondskode != isin)
            DeleteObligation(o);
    }
}

// ---- Subgroups ----

std::int32_t TKunde::CountUndergrupper() const {
    return undergrupper_ ? undergrupper_->Count() : 0;
}

TUndergruppeObj* TKunde::GetUndergruppe(std::int32_t index) const {
    return papir<TUndergruppeObj>(*undergrupper_, index);
}

std::int32_t TKunde::IndexOfUndergruppe(std::int32_t nummer) const {
    for (std::int32_t i = 0; i < CountUndergrupper(); ++i)
        if (GetUndergruppe(i)->Nummer == nummer)
            return i;
    return -1;
}

std::unique_ptr<TUndergruppeObj> TKunde::CreateUndergruppe() {
    auto u = MakeBusinessObj<TUndergruppeObj>(this);
    // Takes the lowest free number: with 1, 2 and 4 in use it gives 3. The number is not reserved
    // until AddUndergruppe(), so two subgroups created before either is added get the same one.
    std::int32_t n = 1;
    while (IndexOfUndergruppe(n) >= 0)
        ++n;
    u->Nummer = n;
    return u;
}

TUndergruppeObj* TKunde::AddUndergruppe(std::unique_ptr<TUndergruppeObj> undergruppe) {
    TUndergruppeObj* u = undergruppe.get();
    u->SetOwner(this);
    // The list is kept sorted by name, so a subgroup's position changes as others are added.
    // Securities therefore refer to it by Nummer and not by position.
    undergrupper_->Add(std::move(undergruppe));
    SortUndergrupper();
    return u;
}

// Securities that carry the subgroup's number keep it. FindPapirMedUndergruppe() tells whether
// there is such a security, and CreateUndergruppe() may hand the freed number out again.
void TKunde::DeleteUndergruppe(TUndergruppeObj*& undergruppe) {
    undergrupper_->Remove(undergruppe).reset();
    undergruppe = nullptr;
}

void TKunde::GetUndergruppeNavne(std::vector<std::string>& strings) const {
    strings.clear();
    // The text for no subgroup takes position 0, so the subgroup at index i is found at i + 1 in
    // the strings.
    strings.push_back("[Ingen undergruppe tildelt]");
    for (std::int32_t i = 0; i < CountUndergrupper(); ++i)
        strings.push_back(GetUndergruppe(i)->Tekst);
}

const TUndergruppeObj* TKunde::FindUndergruppe(std::int32_t nummer) const {
    const std::int32_t i = IndexOfUndergruppe(nummer);
    return i >= 0 ? GetUndergruppe(i) : nullptr;
}

bool TKunde::HasValgteUndergrupper() const {
    for (std::int32_t i = 0; i < CountUndergrupper(); ++i)
        if (GetUndergruppe(i)->Udskriv)
            return true;
    return false;
}

// Shares are searched before bonds and the first hit ends the search, so the text names one
// security even if several use the subgroup. Without a hit the text is left untouched.
bool TKunde::FindPapirMedUndergruppe(std::int32_t nummer, std::string& text) const {
    for (std::int32_t i = 0; i < aktier_->Count(); ++i)
        if (papirAt(*aktier_, i)->Undergruppe == nummer) {
            text = "aktien med ISIN-koden: " + papirAt(*aktier_, i)->Fondskode;
            return true;
        }
    for (std::int32_t i = 0; i < obligationer_->Count(); ++i)
        if (papirAt(*obligationer_, i)->Undergruppe == nummer) {
            text = "obligationen med ISIN-koden: " + papirAt(*obligationer_, i)->Fondskode;
            return true;
        }
    return false;
}

// ---- Persons ----

void TKunde::DeletePersonData(TPersonNavn person) {
    // Clears one person's settings and movements on a security and answers whether it is now
    // without movements. A security on which the other person still has movements is therefore
    // kept.
    auto ryd = [person](TVaerdiPapir& p) {
        if (person == pPerson1) {
            p.BeregningsPrincipP1 = 0;
            p.IndkomstAarP1 = 0;
        } else {
            p.BeregningsPrincipP2 = 0;
            p.IndkomstAarP2 = 0;
        }
        // Counted down, since deleting movement j moves the later ones and leaves those still to
        // be looked at in place.
        for (std::int32_t j = p.CountBevaegelser(2) - 1; j >= 0; --j) {
            TBevagelse* m = p.TVaerdiPapir::GetBevaegelse(j);
            if (m->Person == person)
                p.DeleteBevaegelse(m);
        }
        return p.CountBevaegelser(2) == 0;
    };
    // Again from the end, as DeleteAktie() shortens the list. A share that had no movements to
    // begin with goes too, because the test looks at what is left and not at what was removed.
    for (std::int32_t i = aktier_->Count() - 1; i >= 0; --i) {
        TAktie* a = GetAktie(i);
        if (ryd(*a))
            DeleteAktie(a);
    }
    for (std::int32_t i = obligationer_->Count() - 1; i >= 0; --i) {
        TObligation* o = GetObligation(i);
        if (ryd(*o))
            DeleteObligation(o);
    }
}

bool TKunde::HasAktieSalg(TPersonNavn p) const {
    for (std::int32_t i = 0; i < aktier_->Count(); ++i) {
        const TVaerdiPapir& a = *papirAt(*aktier_, i);
        // A share with a principle given for the person counts even without a sale, so a true
        // answer does not prove that anything was sold.
        if (a.HasSalg(p) || !a.ErPrincipUangivet(p))
            return true;
    }
    return false;
}

bool TKunde::HasObligationSalg(TPersonNavn p) const {
    for (std::int32_t i = 0; i < obligationer_->Count(); ++i) {
        const TVaerdiPapir& o = *papirAt(*obligationer_, i);
        if (o.HasSalg(p) || !o.ErPrincipUangivet(p))
            return true;
    }
    return false;
}

void TKunde::GetKundeNavne(std::vector<std::string>& strings) const {
    strings.clear();
    // With Beskatning 1 both persons are listed whatever CivilTilstand says, so the list has two
    // entries; otherwise the first person's name stands for the company.
    if (Beskatning == 1) {
        strings.push_back(PersonNavnToStr(pPerson1) + ": " + person1_->Navn);
        strings.push_back(PersonNavnToStr(pPerson2) + ": " + person2_->Navn);
    } else {
        strings.push_back("Selskab: " + person1_->Navn);
    }
}

// The answer and the message are separate: message is set in two of the cases, and without strict
// the second of them still answers true.
bool TKunde::CheckIndgangsvaerdier(std::string& message, bool strict) const {
    if (Beskatning == 2) {
        message = "Indgangsværdier er kun relevante for personer.";
        return false;
    }
    // Without limits the answer is false and message keeps what the caller put there. The test
    // also has to stand before the lookup below, which needs a set of limits to fetch.
    if (granser_->CountAktieGraenseAll() == 0)
        return false;
    const TAktieGranserAll& all = granser_->GetAktieGraenseAll(IndgangsvaerdiIndex());
    // One listed share is tested against the limits as many are: its entry values apply too.
    if (all.CountAktieGranser() > 0 && all.CountGranseDatoer() >= 1)
        return true;
    message = "Indgangsværdier er ikke relevante for den valgte person.";
    // With strict the missing limits give false; without it the same message comes with true, so
    // it then serves as a warning.
    return !strict;
}

void TKunde::CheckPerson2Data() {
    // The check goes on for Beskatning 2 or CivilTilstand 1. In the other cases person 2's data is
    // left alone.
    if (Beskatning != 2 && CivilTilstand != 1)
        return;
    for (TBusinessObjList* list : {aktier_.get(), obligationer_.get()}) {
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            double dato = 0;
            // A negative holding for person 2 on a single security is enough to remove that
            // person's data from the whole customer. The date found is not used.
            if (static_cast<TVaerdiPapir*>(list->GetItem(i))->FindNegativBeholdningsDato(pPerson2, dato)) {
                // Removing person 2's data may take securities out of the list; after it none is left.
                DeletePersonData(pPerson2);
                return;
            }
        }
    }
}

// ---- Calculations ----

void TKunde::aarligOplAktier(const std::string& isin) {
    // The log reads the yearly records only.
    Beregning& beregning = StartetBeregning();
    if (isin.empty()) {
        OpdaterAarligOplAktier();
    } else if (TAktie* a = FindAktie(isin)) {
        a->OpdaterAarligOpl();
    }
    // The log is asked for last, so it reads the records the step above has just made. A code the
    // customer does not hold changes no record, but is still passed on to the log.
    beregning.LogAarligOplAktier(isin);
}

// Shows a failure to the user, whereas aarligOplAktier() lets it through so that a caller going
// over several shares can stop.
void TKunde::BeregnAarligOplAktier() {
    try {
        aarligOplAktier("");
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

void TKunde::BeregnAarligOplObligationer() {
    try {
        AnvendAarligOplObligationer(
            StartetBeregning().AarligOplObligationer("", GetBeregningsRamme().periode));
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

// Handles the two lists one after the other with the same steps. Since the catch sits inside the
// lambda, a failure among the shares is shown and the bonds still get their turn.
void TKunde::BeregnMarkeredeAarligOpl() {
    auto markerede = [](TBusinessObjList& list, auto alle, auto en) {
        try {
            // An empty list counts as fully marked, so alle is called for it as well.
            bool alleMarkeret = true;
            for (std::int32_t i = 0; i < list.Count(); ++i)
                alleMarkeret = alleMarkeret && static_cast<TVaerdiPapir*>(list.GetItem(i))->BeregnAarlige;
            if (alleMarkeret) {
                alle();
                // The marks go after the calculation has succeeded. If it fails they all stay, and
                // the same run can be asked for again.
                for (std::int32_t i = 0; i < list.Count(); ++i)
                    static_cast<TVaerdiPapir*>(list.GetItem(i))->BeregnAarlige = false;
                return;
            }
            for (std::int32_t i = 0; i < list.Count(); ++i) {
                auto* p = static_cast<TVaerdiPapir*>(list.GetItem(i));
                if (!p->BeregnAarlige)
                    continue;
                en(p->Fondskode);
                // Cleared one by one: if the third marked security fails, the first two are done
                // and unmarked, while the third and those after it keep their marks.
                p->BeregnAarlige = false;
            }
        } catch (const std::exception& e) {
            ShowBeregningFejl(e);
        }
    };
    markerede(
        *aktier_, [this] { aarligOplAktier(""); },
        [this](const std::string& isin) { aarligOplAktier(isin); });
    auto obligationer = [this](const std::string& isin) {
        AnvendAarligOplObligationer(
            StartetBeregning().AarligOplObligationer(isin, GetBeregningsRamme().periode));
    };
    // The same function serves both cases, as an empty code asks for the yearly statements of the
    // whole list.
    markerede(
        *obligationer_, [&] { obligationer(""); }, obligationer);
}

// Fills gaps only: a share that already has yearly records for the chosen person is skipped, even
// if its movements have changed since. Failures are not caught here but reach the caller.
void TKunde::BeregnAarligOplAktierPerson() {
    const TPersonNavn p = PersonValgtNavn();
    for (std::int32_t i = 0; i < aktier_->Count(); ++i) {
        const TVaerdiPapir& a = *papirAt(*aktier_, i);
        if (a.CountBevaegelserPerson(p) > 0 && a.CountAarligOplPerson(p) == 0)
            aarligOplAktier(a.Fondskode);
    }
}

void TKunde::BeregnAarligOplObligationerPerson() {
    const TPersonNavn p = PersonValgtNavn();
    for (std::int32_t i = 0; i < obligationer_->Count(); ++i) {
        const TVaerdiPapir& o = *papirAt(*obligationer_, i);
        // The answer is stored bond by bond, so after a failure the bonds before it have their
        // records and a new call goes on with the rest.
        if (o.CountBevaegelserPerson(p) > 0 && o.CountAarligOplPerson(p) == 0)
            AnvendAarligOplObligationer(
                StartetBeregning().AarligOplObligationer(o.Fondskode, GetBeregningsRamme().periode));
    }
}

void TKunde::BeregnNyeStykvaerdier() {
    try {
        for (std::int32_t i = 0; i < aktier_->Count(); ++i) {
            // The code is copied and the share looked up again afterwards, so nothing fetched
            // before the calculation is relied on once it has run.
            const std::string isin = papirAt(*aktier_, i)->Fondskode;
            const std::vector<double> vaerdier =
                StartetBeregning().NyeStykvaerdier(isin, GetBeregningsRamme().periode);
            if (TAktie* a = FindAktie(isin))
                a->AnvendNyeStykvaerdier(vaerdier);
        }
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

void TKunde::BeregnHandelsrenter() {
    try {
        // The trade interest is worked out on each bond first, so that the yearly statements are
        // asked for on bonds that already have it. A failure on one bond also stops the yearly
        // statements.
        for (std::int32_t i = 0; i < obligationer_->Count(); ++i)
            GetObligation(i)->BeregnHandelsrenter();
        AnvendAarligOplObligationer(
            StartetBeregning().AarligOplObligationer("", GetBeregningsRamme().periode));
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

// Works in three steps: yearly records, limits, carry-over. The calculation is started outside the
// try block, so a failure to start reaches the caller instead of being shown and stepped over.
OverfoerselResultat TKunde::BeregnOverfoersel() {
    (void)StartetBeregning();
    const BeregningsPeriode periode = GetBeregningsRamme().periode;
    // Stays empty if the yearly records or the limit check fail. The limits the customer already
    // has are then kept, and the carry-over is still worked out from them.
    std::optional<GraenseKontrolResultat> graenser;
    try {
        // Has to come before the limit check, since GranseKontrol() refreshes the shares' derived
        // data but does not ask for the yearly records.
        OpdaterAarligOplAktier();
        graenser = StartetBeregning().GranseKontrol(periode);
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
    if (graenser)
        AnvendGraenser(*graenser);
    // Taken again: the limits stored changed the customer.
    return StartetBeregning().Overfoersel(periode);
}

// ---- Period and dates ----

void TKunde::CheckRegnskabsperiode(bool ask) {
    int y, m, d, ey, em, ed;
    DecodeDate(StartDato, y, m, d);
    // A full period ends one year on, less a day: a start on 01-07-2015 gives 30-06-2016. The
    // start date is taken as given and is not changed.
    AddYearLessOneDay(d, m, y, ey, em, ed);
    const double e = EncodeDate(ey, em, ed);
    // The time of day is cut off, so an end date that falls on the right day passes without being
    // rewritten.
    if (std::floor(SlutDato) == e)
        return;
    if (!ask) {
        SlutDato = e;
        return;
    }
    const std::string text =
        "Regnskabsperioden er ikke et helt år (" + FormatDateTimeStr("dd-mm-yyyy", StartDato) + " - " +
        FormatDateTimeStr("dd-mm-yyyy", SlutDato) + ") for den valgte kunde, ønsker du at ændre slutdatoen?";
    // Any other reply than yes leaves the period as it is, so callers cannot count on a full year
    // after asking.
    if (ShowMessage(text, MsgDlgType::Warning, mbYes | mbNo) == mrYes)
        SlutDato = e;
}

void TKunde::FlytFraTilDatoerEtAar() {
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i)
            static_cast<TVaerdiPapir*>(l->GetItem(i))->FlytPgf19Periode();
}

void TKunde::DeleteModificeredeKurser(double date) {
    // The day and month alone are passed on, so the year of date plays no part in which changed
    // prices go.
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i)
            static_cast<TVaerdiPapir*>(l->GetItem(i))->DeleteModificeredeKurserPaaDagMaaned(ddmm(date));
}

bool TKunde::HasPapirMedPeriodeDatoer(const std::string& oldDdmm, const std::string& newDdmm) const {
    for (const TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i) {
            const TVaerdiPapir& p = *papirAt(*l, i);
            if (ddmm(p.TilDato) == oldDdmm)
                return true;
            if (p.CountModificeredeKurser() > 0) {
                // The first changed price stands for the security's whole set, and the later ones
                // are not looked at. The new date is tested here but not against TilDato above.
                const std::string first = ddmm(p.GetModificeretKurs(0)->Dato);
                if (first == oldDdmm || first == newDdmm)
                    return true;
            }
        }
    return false;
}

void TKunde::GetPapirerMedPeriodeDatoer(const std::string& oldDdmm, const std::string& newDdmm,
                                        std::vector<std::string>& aktierNy,
                                        std::vector<std::string>& obligationerNy,
                                        std::vector<std::string>& aktierGamle,
                                        std::vector<std::string>& obligationerGamle) const {
    // The vectors are added to and not cleared, so the caller hands them in empty. A security
    // counts as new when it has changed prices and already ends on the new date; as old, the end
    // date is enough.
    auto fill = [&](const TBusinessObjList& l, std::vector<std::string>& ny,
                    std::vector<std::string>& gamle) {
        for (std::int32_t i = 0; i < l.Count(); ++i) {
            const TVaerdiPapir& p = *papirAt(l, i);
            if (p.CountModificeredeKurser() > 0 && ddmm(p.TilDato) == newDdmm)
                ny.push_back(p.Fondskode);
            if (ddmm(p.TilDato) == oldDdmm)
                gamle.push_back(p.Fondskode);
        }
    };
    fill(*aktier_, aktierNy, aktierGamle);
    fill(*obligationer_, obligationerNy, obligationerGamle);
}

// True as soon as either end lies outside kProgramAar, so a period from 1 July of that year to 30
// June of the next is also caught.
bool TKunde::IsIkkeAar2016() const {
    return !(YearOfDate(StartDato) == kProgramAar && YearOfDate(SlutDato) == kProgramAar);
}

// ---- Years and flags ----

std::int32_t TKunde::GetFoersteAar(std::int32_t kind) const {
    // Kind 1 means the shares; any other value is taken as the bonds.
    const TBusinessObjList& l = kind == 1 ? *aktier_ : *obligationer_;
    // Starting from the program's year caps the answer: an empty list, or one whose movements lie
    // later, gives kProgramAar.
    std::int32_t aar = kProgramAar;
    for (std::int32_t i = 0; i < l.Count(); ++i)
        aar = std::min(aar, papirAt(l, i)->GetFoersteBevaegelsesAar());
    return aar;
}

std::int32_t TKunde::GetSidsteAar(std::int32_t kind) const {
    const TBusinessObjList& l = kind == 1 ? *aktier_ : *obligationer_;
    // An empty list gives 0, where GetFoersteAar() gives the program's year, so a caller has to
    // take 0 as no year.
    std::int32_t aar = 0;
    for (std::int32_t i = 0; i < l.Count(); ++i)
        aar = std::max(aar, papirAt(l, i)->GetSidsteBevaegelsesAar());
    return aar;
}

std::int32_t TKunde::GetFoersteBevaegelsesAar() const {
    // While an update has set this year, it is handed back and the shares are not looked at.
    if (foersteBevaegelsesAarUnderOpdatering_)
        return *foersteBevaegelsesAarUnderOpdatering_;
    if (aktier_->Count() == 0)
        return kProgramAar;
    double a = papirAt(*aktier_, 0)->GetFoersteBevaegelsesDato(pPerson1);
    for (std::int32_t i = 0; i < aktier_->Count(); ++i) {
        const double d0 = papirAt(*aktier_, i)->GetFoersteBevaegelsesDato(pPerson1);
        const double d1 = papirAt(*aktier_, i)->GetFoersteBevaegelsesDato(pPerson2);
        if (d0 < a || d1 < a) {
            if (d0 > 0 && d1 == 0)
                a = d0;
            else if (d1 > 0 && d0 == 0)
                a = d1;
            else
                a = std::min(d0, d1);
        }
    }
    return YearOfDate(a);
}

// Gives 0 when there are no shares, which is no year and must not be used as one.
std::int32_t TKunde::GetFoersteStatusAar() const {
    if (aktier_->Count() == 0)
        return 0;
    std::int32_t aar = papirAt(*aktier_, 0)->GetFoersteAarligOplAar();
    for (std::int32_t i = 1; i < aktier_->Count(); ++i)
        aar = std::min(aar, papirAt(*aktier_, i)->GetFoersteAarligOplAar());
    return aar;
}

void TKunde::SetPapirPersonFlag(std::int32_t kind, int slot, bool value) {
    TBusinessObjList& l = kind == 1 ? *aktier_ : *obligationer_;
    // The person is the one chosen on the customer at the moment of the call, so the choice has to
    // be made before the flags are set.
    for (std::int32_t i = 0; i < l.Count(); ++i)
        static_cast<TVaerdiPapir*>(l.GetItem(i))->SetPersonFlag(PersonValgtNavn(), slot, value);
}

bool TKunde::HasAntalKorrektioner() const {
    for (std::int32_t i = 0; i < aktier_->Count(); ++i)
        if (GetAktie(i)->HasAntalKorrektion())
            return true;
    return false;
}

std::int32_t TKunde::CountUnoteredeLagerAktier() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < aktier_->Count(); ++i) {
        const TAktie* a = GetAktie(i);
        // Looks at person 1's principle alone. Principle 1 is the one skiftTekster() words as
        // lagerbeskattet.
        if (a->SelskabAktieType == satPortefoelje && !a->Noteret && a->BeregningsPrincipP1 == 1)
            ++n;
    }
    return n;
}

// ---- Changes of taxation principle ----

void TKunde::BeregnStatusSkift() {
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i)
            static_cast<TVaerdiPapir*>(l->GetItem(i))->BeregnPrincipSkift();
}

namespace {
std::int32_t countSkift(const TBusinessObjList& l) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < l.Count(); ++i) {
        const TVaerdiPapir& p = *papirAt(l, i);
        // Counts changes and not securities: one that has changed principle for both persons
        // counts as 2.
        n += (p.PrincipSkiftP1 ? 1 : 0) + (p.PrincipSkiftP2 ? 1 : 0);
    }
    return n;
}
} // namespace

std::int32_t TKunde::CountAktieStatusSkift() const {
    return countSkift(*aktier_);
}
std::int32_t TKunde::CountObligationStatusSkift() const {
    return countSkift(*obligationer_);
}

bool TKunde::CheckStatusSkift(bool& first) {
    first = false;
    // The changes are worked out once and then read from the flags. With two changes the first
    // call sets first to true and answers true; a later call answers true with first false, so the
    // user can be told just once.
    if (StatusSkiftTjekket == 0) {
        BeregnStatusSkift();
        StatusSkiftTjekket = 1;
        first = CountAktieStatusSkift() + CountObligationStatusSkift() > 0;
    }
    return CountAktieStatusSkift() + CountObligationStatusSkift() > 0;
}

void TKunde::ClearStatusSkift() {
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i)
            static_cast<TVaerdiPapir*>(l->GetItem(i))->PrincipSkiftP1 = false;
}

namespace {
void skiftTekster(const TKunde& k, const TBusinessObjList& l, std::vector<std::string>& strings) {
    for (std::int32_t i = 0; i < l.Count(); ++i) {
        const TVaerdiPapir& p = *papirAt(l, i);
        // princip is the principle now in force, and the text names the other one as that left
        // behind: 1 reads as a change from realisation to lager, any other value as the reverse.
        auto linje = [&](std::uint8_t princip) {
            return p.Fondskode + " " + p.GetNavn() + ", " +
                   (princip == 1 ? "realisationsbeskattet til lagerbeskattet"
                                 : "lagerbeskattet til realisationsbeskattet");
        };
        std::string line;
        if (p.PrincipSkiftP1) {
            line = linje(p.BeregningsPrincipP1);
            if (k.Beskatning == 1 && k.CivilTilstand != 1)
                line += " (Person 1)";
        }
        if (p.PrincipSkiftP2) {
            line = linje(p.BeregningsPrincipP2);
            if (k.CivilTilstand != 1)
                line += " (person 2)";
        }
        if (p.PrincipSkiftP1 || p.PrincipSkiftP2)
            strings.push_back(line);
    }
}
} // namespace

void TKunde::GetAktieStatusSkiftTekster(std::vector<std::string>& strings) const {
    skiftTekster(*this, *aktier_, strings);
}
void TKunde::GetObligationStatusSkiftTekster(std::vector<std::string>& strings) const {
    skiftTekster(*this, *obligationer_, strings);
}

// ---- Prices and the year ----

void TKunde::SetKurser(const KursOpslag* kurser) {
    // Keeps the address and takes no ownership, so the price lookup has to outlive its use here or
    // be replaced by null.
    kurser_ = kurser;
}

const KursOpslag& TKunde::Kurser() const {
    // The stand-by lookup means that callers get a usable reference and need no test for null.
    return kurser_ != nullptr ? *kurser_ : IngenKurser();
}

void TKunde::HentAutoKurser() {
    // While a price update is running the call does nothing and says nothing about it, so the
    // securities keep the prices they had.
    if (CurrentModelContext().PriceUpdateRunning())
        return;
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i)
            static_cast<TVaerdiPapir*>(l->GetItem(i))->HentAutoKurser(Kurser(), SlutDato);
}

void TKunde::HentAutoValutaKurser() {
    if (CurrentModelContext().PriceUpdateRunning())
        return;
    // The same guard as for the prices: exchange rates are not fetched in the middle of a running
    // update.
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i)
            static_cast<TVaerdiPapir*>(l->GetItem(i))->HentAutoValutaKurser(Kurser(), SlutDato);
}

void TKunde::Aarsrulning(const AabenKundeFil& fil) {
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get()})
        for (std::int32_t i = 0; i < l->Count(); ++i)
            static_cast<TVaerdiPapir*>(l->GetItem(i))->Aarsrulning(fil);
    granser_->Aarsrulning(fil);
    // Saved last, when both the securities and the limits have been rolled on, so the file does
    // not hold a half-rolled customer.
    GemKundeFilForAarsrulning();
}

// ---- XML ----

void TKunde::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    // The master data is written first, then the shares and the bonds in list order, so the order
    // in the output follows the sorting by code.
    WriteKundeStamdataXml(xml, *this, {person1_->CprNr, person1_->Navn, person2_->CprNr, person2_->Navn});
    for (std::int32_t i = 0; i < aktier_->Count(); ++i)
        GetAktie(i)->WriteXml(xml, mapper);
    for (std::int32_t i = 0; i < obligationer_->Count(); ++i)
        GetObligation(i)->WriteXml(xml, mapper);
}

} // namespace kursvang
