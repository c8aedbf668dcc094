// The customer applies what a calculation gave back: the one place where a calculation's results become
// part of the customer and its securities.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kalkyle_readback.h"
#include "kursvang/model/kunde.h"

namespace kursvang {

namespace {

// The person's sales lines are reached through the concrete type; a security that is neither share
// nor bond gives null and is passed over.
TNySalgPerson* nySalg(TVaerdiPapir* p, int person) {
    if (auto* a = dynamic_cast<TAktie*>(p))
        return a->GetNySalgPerson(person);
    if (auto* o = dynamic_cast<TObligation*>(p))
        return o->GetNySalgPerson(person);
    return nullptr;
}

// Reads the lines of one security and person into ns, reusing the lines it holds; none clears it.
void laesSalgsLinier(const TVaerdiPapir& papir, int person, const std::vector<TDekSalgLinie>& lines,
                     TNySalgPerson& ns) {
    if (lines.empty()) {
        ns.Clear();
        return;
    }
    // The holding at the end of 2005 belongs to the security and person, not to a line, so it is
    // fetched once and set on each line after the line is read.
    const double beholdning2005 =
        papir.NomBeholdningPaaDato(person == 0 ? pPerson1 : pPerson2, EncodeDate(2005, 12, 31));
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (static_cast<std::int32_t>(l) < ns.CountAvanceObj()) {
            TAvanceObj& line = ns.GetAvanceObj(static_cast<std::int32_t>(l));
            convert::ReadSalgLinie(lines[l], line);
            line.NomBeholdning31122005 = beholdning2005;
        } else {
            auto line = ns.CreateAvanceObj();
            convert::ReadSalgLinie(lines[l], *line);
            line->NomBeholdning31122005 = beholdning2005;
            ns.AddAvanceObj(std::move(line));
        }
    }
    while (ns.CountAvanceObj() > static_cast<std::int32_t>(lines.size()))
        ns.DeleteAvanceObj(ns.GetAvanceObj(ns.CountAvanceObj() - 1));
}

} // namespace

// Builds separate sales lines without an owner and leaves those on the security alone. Null means
// that the answer has no lines for this security and person.
std::shared_ptr<const TNySalgPerson> LaesSalgsLinier(const TVaerdiPapir& papir, std::size_t index,
                                                     std::uint8_t person, const SalgsLinier& salgsLinier) {
    const int p = person == 0 ? 0 : 1;
    if (index >= salgsLinier.perPapir.size() ||
        salgsLinier.perPapir[index][static_cast<std::size_t>(p)].empty())
        return nullptr;
    std::shared_ptr<TNySalgPerson> ns = MakeBusinessObj<TNySalgPerson>(nullptr);
    laesSalgsLinier(papir, p, salgsLinier.perPapir[index][static_cast<std::size_t>(p)], *ns);
    return ns;
}

void TKunde::anvendSalgsLinier(const TBusinessObjList& papirer, const SalgsLinier& salgsLinier) {
    const auto& perPapir = salgsLinier.perPapir;
    // Rows are matched to securities by position, so the list must stand in the same order as when
    // it was handed in. The shorter of the two ends the run.
    for (std::size_t i = 0; i < perPapir.size() && i < static_cast<std::size_t>(papirer.Count()); ++i) {
        auto* papir = static_cast<TVaerdiPapir*>(papirer.GetItem(static_cast<std::int32_t>(i)));
        for (int p = 0; p < 2; ++p)
            if (TNySalgPerson* ns = nySalg(papir, p))
                laesSalgsLinier(*papir, p, perPapir[i][static_cast<std::size_t>(p)], *ns);
    }
}

void TKunde::AnvendAvanceAktier(const AvanceAktierResultat& resultat) {
    // The sales lines are the calculation's answer only; the limits of a first check are handed in later.
    if (resultat.graenser)
        granser_->Anvend(*resultat.graenser);
    anvendSalgsLinier(*aktier_, resultat.salgsLinier);
}

void TKunde::AnvendAvanceObligationer(const AvanceObligationerResultat& resultat) {
    // Sales lines that were not asked for leave the old ones standing, whereas a row that came
    // back empty clears them.
    if (resultat.salgsLinier)
        anvendSalgsLinier(*obligationer_, *resultat.salgsLinier);
}

void TKunde::AnvendAarligOplObligationer(const AarligeOplObligationer& resultat) {
    for (const AarligOplObligationRaekke& raekke : resultat.raekker)
        if (TObligation* o = GetObligation(raekke.papirIndex))
            o->AnvendAarligOpl(raekke);
}

void TKunde::AnvendSimAvance(const SimAvanceResultat& resultat) {
    if (resultat.graenser)
        granser_->Anvend(*resultat.graenser);
    // The new list is filled before the old one is cleared, so a failure while reading a line
    // leaves the earlier simulation in place.
    auto liste = MakeBusinessObj<TSimAvance>(this);
    for (const TDekSimAvanceLinie& l : resultat.sim.Linie) {
        auto row = liste->CreateSingSimAvance();
        convert::ReadSimAvanceLinie(l, *row);
        liste->AddSingSimAvance(std::move(row));
    }
    SimAvance().Clear();
    SetSimAvance(std::move(liste));
    for (const AarligOplAktieRaekke& raekke : resultat.aarlige)
        if (TAktie* a = GetAktie(raekke.papirIndex))
            a->AnvendAarligOpl(raekke.recs);
    anvendSalgsLinier(*aktier_, resultat.salgsLinier);
}

} // namespace kursvang
