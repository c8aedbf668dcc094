/*
 * Computes the gains on bond sales, gives the sales lines their tax classes and adds the amounts
 * to the person's tax lines on the bond row. BeregnAvanceObligation resets the movements, then
 * runs Realisation and the mark-to-market pass per bond and person. Realisation uses up RestNom
 * and rewrites KursOmk in the bond's own movements, and the mark-to-market pass starts from what
 * it leaves, so their order matters. Both passes put their records into state.Salg. The
 * small-amount rule runs later through AnvendBagatelgraense, which changes classes in those
 * records, clears booked lines and keeps a flag per person so that it runs once per computation.
 */
#include "bond_gains.h"

#include "bond_helpers.h"
#include "bond_mtm.h"
#include "rounding.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace kalkyle {

namespace {

// Dates of the rules, as day numbers.
const int k01011998 = DagNummer(1, 1, 1998);
const int k28121990 = DagNummer(28, 12, 1990);
const int k17061992 = DagNummer(17, 6, 1992);
const int k27012010 = DagNummer(27, 1, 2010);
const int k01012011 = DagNummer(1, 1, 2011);

bool foer(int a, int b) {
    return a < b;
}
bool efter(const char* a, int b) {
    return DagNummer(a) > b;
}

// The acquisition price of movement k under the old-bond price floors.
double Anskaffelseskurs(TObligationRec& bond, const TBevagelseOblRec& k, int person, int beskatning) {
    // A floor applies when it is above the price, but BenytKurs can also lower one. Once a parcel
    // has been lifted to K160692 the flag stays set, and later parcels from before 17 June 1992
    // take K160692 whatever their own price. With LaanMidler 1 and K160692 at 95, parcels at 90
    // and then 98 both become 95, while in the order 98 then 90 they become 98 and 95. The dates
    // are strict: a parcel bought on the limit date itself gets no floor.
    double kurs = k.KursOmk;
    if (beskatning == 1 && bond.K311297 > kurs && foer(k.DatoNr, k01011998))
        kurs = bond.K311297;
    if (beskatning == 2 && bond.K311290 > kurs && foer(k.DatoNr, k28121990))
        kurs = bond.K311290;
    int16_t& benyt = bond.BenytKurs[person & 1];
    if (bond.LaanMidler == 1 && benyt == 0 && bond.K160692 > kurs && foer(k.DatoNr, k17061992)) {
        kurs = bond.K160692;
        benyt = 1;
    }
    if (benyt == 1 && bond.LaanMidler == 1 && foer(k.DatoNr, k17061992))
        kurs = bond.K160692;
    return kurs;
}

// Average rule: the person's open parcels before sale j take their average price
// when the bond is registered with the securities depository.
void Gennemsnitsregel(TObligationRec& bond, size_t j, int person) {
    // The weight is what is still open, so used-up parcels count for nothing: 1000 open at 90 and
    // 3000 open at 98 give 3840 / 4000 * 100 = 96. The average is written into KursOmk, so the
    // next sale averages it with parcels bought since, and the mark-to-market pass starts from it
    // too.
    double value = 0, nominal = 0;
    for (size_t k = 0; k < j; ++k) {
        const TBevagelseOblRec& m = bond.Bev[k];
        if (m.Person == person && m.NomVaerdi > 0) {
            value += 0.01 * m.RestNom * m.KursOmk;
            nominal += m.RestNom;
        }
    }
    // With no open nominal the average below would divide by zero.
    if (nominal == 0 || bond.VPRegistreret != 1)
        return;
    const double average = value / nominal * 100;
    for (size_t k = 0; k < j; ++k) {
        TBevagelseOblRec& m = bond.Bev[k];
        if (m.Person == person && m.RestNom > 0)
            m.KursOmk = average;
    }
}

// q must be above zero, because the price is found by division. The cost is rounded first and the
// price derived from it, so the line agrees with itself: 150 at 98.765 costs 148.15 and shows a
// price of about 98.7667. The sales amount is not rounded here.
TSalgLinie Parcellinie(const TBevagelseOblRec& parcel, double q, double salgsKurs) {
    TSalgLinie l;
    l.NomSalg = q;
    std::memcpy(l.BevDato, parcel.Dato, 9);
    std::memcpy(l.KursDato, parcel.Dato, 9);
    l.AnskfSum = Afrund(parcel.KursOmk * 0.01 * q, 2);
    l.Kurs = l.AnskfSum / q * 100;
    l.SalgsSum = q * salgsKurs * 0.01;
    l.Avance = l.SalgsSum - l.AnskfSum;
    return l;
}

// The realisation pass of one bond and person: every sale made while the person
// is taxed by realisation is matched first in, first out.
void Realisation(TObligationAll& state, TObligationRec& bond, int person) {
    const TBeregningsprincip& bp = bond.Beregningsprincip;
    const bool company = state.Beskatning == 2;
    TSalgRec rec;
    kopierTekst(rec.Isin, bond.AktFond);
    rec.Modificeret = bp.Modificeret;
    rec.Flag = bond.Person[person & 1].IndbTilSkat;
    rec.State = 0;
    bool firstSale = true;
    // Every movement before this one is a sale, another person's or used up.
    size_t foersteAabne = 0;
    std::vector<TSalgLinie> parcels;
    // An upper bound for the reservation: sales outside the wanted years or under the other
    // principle are counted as well.
    size_t sales = 0;
    for (const auto& m : bond.Bev)
        sales += m.Person == person && m.RestNom < 0;
    rec.Datoer.reserve(sales);
    for (size_t j = 0; j < bond.Bev.size(); ++j) {
        TBevagelseOblRec& sale = bond.Bev[j];
        // Sales dated under the other principle keep their RestNom here; the mark-to-market pass
        // collects them.
        if (sale.Person != person || sale.RestNom >= 0 || bp.PrincipPaaDato(person, sale.Dato) != 0)
            continue;
        TSalgLinie sum;
        std::memcpy(sum.KursDato, sale.Dato, 9);
        std::memcpy(sum.BevDato, sale.Dato, 9);
        sum.NomSalg = -sale.RestNom;
        sum.Kurs = sale.KursOmk;
        // The floors go in once, before the average rule. Applied again at a later sale, they
        // could lift prices that have already been averaged.
        if (firstSale) {
            for (size_t k = 0; k < j; ++k)
                bond.Bev[k].KursOmk = Anskaffelseskurs(bond, bond.Bev[k], person, state.Beskatning);
            firstSale = false;
        }
        if (company || (bp.Modificeret == 0 && bond.InvBevis == 1))
            Gennemsnitsregel(bond, j, person);

        // First in, first out over the person's earlier parcels; parcels already
        // used up are passed over, and a remainder no parcel covers makes no line.
        // Nothing before the first open parcel can open again, so the walk starts there.
        parcels.clear();
        // c is the nominal still to be covered. A sale of 1500 against open parcels of 1000 and
        // 800 takes 1000 and then 500, which leaves 300 open for the next sale.
        double c = -sale.RestNom;
        while (foersteAabne < j &&
               !(bond.Bev[foersteAabne].Person == person && bond.Bev[foersteAabne].RestNom > 0))
            ++foersteAabne;
        for (size_t k = foersteAabne; k < j && c > 0; ++k) {
            TBevagelseOblRec& p = bond.Bev[k];
            if (p.Person != person || p.RestNom <= 0)
                continue;
            if (p.RestNom >= c) {
                parcels.push_back(Parcellinie(p, c, sum.Kurs));
                p.RestNom -= c;
                c = 0;
            } else {
                parcels.push_back(Parcellinie(p, p.RestNom, sum.Kurs));
                c -= p.RestNom;
                p.RestNom = 0;
            }
        }
        double anskf = 0;
        for (const TSalgLinie& l : parcels)
            anskf += l.AnskfSum;
        // Adds up the rounded parcel costs, so the sum line agrees with the lines under it; the
        // rounding here removes floating-point residue.
        sum.AnskfSum = Afrund(anskf, 2);
        sum.Nedslag = 0;
        sum.SalgsSum = 0.01 * sum.NomSalg * sum.Kurs;
        sum.Avance = sum.SalgsSum - sum.AnskfSum;

        // A company is classed and booked once on the total of the sale. A person is classed
        // parcel by parcel on the purchase date, yet booked on the sale date, so one sale can
        // spread over several classes.
        if (company) {
            const int klasse = SkattetypeDagNr(bond, sum.Avance, 2, sale.DatoNr, person);
            sum.Beskatning = klasse;
            for (TSalgLinie& l : parcels)
                l.Beskatning = klasse;
            BogfoerSkatDagNr(bond, klasse, sum.Avance, 0, sale.DatoNr, person);
        } else {
            for (TSalgLinie& l : parcels) {
                const int koebt = DagNummer(l.BevDato);
                l.Beskatning = SkattetypeDagNr(bond, l.Avance, 1, koebt, person);
                // A parcel bought before 2011 books its whole gain as a second amount.
                if (foer(koebt, k01012011))
                    BogfoerSkatDagNr(bond, l.Beskatning, 0, l.Avance, sale.DatoNr, person);
                else
                    BogfoerSkatDagNr(bond, l.Beskatning, l.Avance, 0, sale.DatoNr, person);
            }
        }
        // Set after the booking. Class 20 keeps the sum line out of the class-0 total in
        // Bagatelgraense, which would otherwise count the gain twice.
        sum.Beskatning = kSumLinie;
        // The years limit what is listed, not what is matched: an earlier sale must still use up
        // its parcels, or later sales would be set against the wrong ones.
        const int year = IndkomstAarAfDato(sale.Dato);
        if (state.FraAar <= year && year <= state.TilAar) {
            // The entry is the start and length of the sale's run of lines, so it must be made
            // before the lines are added. With 3 lines present, a sale over 2 parcels gets {3, 3}:
            // its sum line at 3 and its parcels at 4 and 5.
            rec.Datoer.push_back(
                {static_cast<uint32_t>(rec.Linier.size()), static_cast<uint32_t>(parcels.size() + 1)});
            rec.Linier.push_back(sum);
            rec.Linier.insert(rec.Linier.end(), parcels.begin(), parcels.end());
        }
    }
    if (!rec.Datoer.empty())
        state.Salg[person & 1].Rec.push_back(std::move(rec));
}

bool HarBevaegelseIEnObligation(const TObligationAll& state, int person) {
    for (const auto& b : state.Rows)
        if (HarBevaegelse(b, person))
            return true;
    return false;
}

} // namespace

int Skattetype(const TObligationRec& bond, double gain, int beskatning, const char* acquired, int person) {
    // The date is read only where the class depends on it.
    if (beskatning != 1)
        return kSelskabsindkomst;
    return SkattetypeDagNr(bond, gain, beskatning, DagNummer(acquired), person);
}

// The order of the tests decides the class. With VedlNaering set, a zero gain or a loss is class 2
// before the purchase date is looked at. Otherwise, for a non-certificate bought before 27 January
// 2010, a loss of 500 is class 1, and a gain of 500 is class 1 when MindstRente is set and class 0
// when it is not. What remains is class 0.
int SkattetypeDagNr(const TObligationRec& bond, double gain, int beskatning, int acquired, int person) {
    if (beskatning != 1)
        return kSelskabsindkomst;
    const bool naering = bond.VedlNaering[person & 1] != 0;
    if (gain <= 0 && naering)
        return kPersonligIndkomst;
    const bool old = foer(acquired, k27012010) && bond.InvBevis == 0;
    if (old && gain < 0)
        return kSkattefrit;
    if (old && bond.MindstRente != 0)
        return (naering && bond.InvBevis == 1) ? kPersonligIndkomst : kSkattefrit;
    return kKapitalindkomst;
}

void BogfoerSkat(TObligationRec& bond, int klasse, double gain, double second, const char* dato, int person) {
    BogfoerSkatDagNr(bond, klasse, gain, second, DagNummer(dato), person);
}

// For a certificate the second amount joins the first and follows its sign. A second amount of
// -300 then lands in the loss line, while for another bond of class 0 it lowers the gain line.
void BogfoerSkatDagNr(TObligationRec& bond, int klasse, double gain, double second, int n, int person) {
    if (bond.InvBevis != 0) {
        gain += second;
        second = 0;
    }
    const PeriodeTal& p = periodeTal();
    for (int block = 0; block < 2; ++block) {
        const int Y = bond.IndkAar - 1 + block;
        // Within income year Y: after the end of Y - 1 and before the start of Y + 1.
        if (!(DagNummer(p.e.d, p.e.m, Y - 1 + p.e.y - 2016) < n &&
              n < DagNummer(p.s.d, p.s.m, Y + 1 + p.s.y - 2016)))
            continue;
        const int gainLine = block * 2, lossLine = block * 2 + 1;
        // Classes 1 and 3 match no branch and leave the tax lines unchanged.
        if (klasse == kKapitalindkomst) {
            bond.SkatLinie(person, gain <= 0 ? lossLine : gainLine, kKI) += gain;
            bond.SkatLinie(person, gainLine, kKI) += second;
        } else if (klasse == kPersonligIndkomst) {
            bond.SkatLinie(person, gain <= 0 ? lossLine : gainLine, kPI) += gain;
        }
    }
}

namespace {

// FindObligation for many codes: the last row of each ISIN, read once.
class ObligationIndeks {
public:
    // Later rows overwrite earlier ones with the same code. The positions come from the session's
    // bond state and hold only while its rows are neither moved nor removed.
    ObligationIndeks() {
        if (const TObligationAll* o = bondState())
            for (size_t i = 0; i < o->Rows.size(); ++i)
                rows_[noegle(o->Rows[i].AktFond)] = static_cast<int>(i);
    }
    int find(const char* isin) const {
        const auto it = rows_.find(noegle(isin));
        return it == rows_.end() ? -1 : it->second;
    }

private:
    // The code up to its first NUL, at most 13 bytes, as the look-up compares it.
    static std::string noegle(const char* isin) { return std::string(isin, strnlen(isin, 13)); }
    std::unordered_map<std::string, int> rows_;
};

} // namespace

// Two passes are needed, because the total must be known before any line can become class 4.
// Records with Modificeret set stay out of both.
void Bagatelgraense(TObligationAll& state, int person) {
    auto& records = state.Salg[person & 1].Rec;
    const ObligationIndeks indeks;
    double sum = 0;
    for (TSalgRec& rec : records) {
        if (rec.Modificeret != 0)
            continue;
        const int b = indeks.find(rec.Isin);
        const bool certificate = b >= 0 && state.Rows[static_cast<size_t>(b)].InvBevis != 0;
        for (const TSalgDato& entry : rec.Datoer) {
            for (TSalgLinie& l : rec.LinierAf(entry)) {
                if (l.Beskatning != kKapitalindkomst)
                    continue;
                // Added before the class changes, so a loss that becomes class 5 still counts in
                // the total.
                sum += l.Avance;
                if (l.Avance < 0 && rec.Flag == 0 && (certificate || efter(l.BevDato, k01012011)))
                    l.Beskatning = kIkkeFradrag;
            }
        }
    }
    // The limits belong to the band. Class-0 gains of 1500 and 900 with a loss of 700 sum to 1700
    // and fall within it; a sum of exactly 2000 does too.
    if (sum < -2000 || sum > 2000)
        return;
    for (TSalgRec& rec : records) {
        if (rec.Modificeret != 0)
            continue;
        for (const TSalgDato& entry : rec.Datoer)
            for (TSalgLinie& l : rec.LinierAf(entry))
                if (l.Beskatning == kKapitalindkomst && l.Avance != 0)
                    l.Beskatning = kUnderBagatelgraense;
        const int b = indeks.find(rec.Isin);
        if (b >= 0 && state.Rows[static_cast<size_t>(b)].InvBevis == 0) {
            TObligationRec& bond = state.Rows[static_cast<size_t>(b)];
            bond.SkatLinie(person, 2, kKI) = 0;
            bond.SkatLinie(person, 3, kKI) = 0;
        }
    }
}

void AnvendBagatelgraense(TObligationAll& state, int person) {
    if (person != 0 && person != 1)
        return;
    if (state.BagatelAnvendt[person])
        return;
    Bagatelgraense(state, person);
    state.BagatelAnvendt[person] = true;
}

void BeregnAvanceObligation(TObligationAll& state, int fraAar, int tilAar) {
    state.FraAar = fraAar == 0 ? 2016 : fraAar;
    state.TilAar = tilAar == 0 ? 2016 : tilAar;
    NulstilNominel(state, state.Antal);
    const int persons = state.Beskatning == 2 ? 1 : 2;
    bool active[2] = {false, false};
    for (int p = 0; p < 2; ++p) {
        // The sales tables are made anew; they grow with what is written into them.
        state.Salg[static_cast<size_t>(p)].Rec.clear();
        state.BagatelAnvendt[p] = false;
        active[p] = p < persons && HarBevaegelseIEnObligation(state, p);
    }
    // One work area serves every bond, which saves new allocations; each Beregn clears the lists
    // it uses.
    TLagerprincipArbejde arbejde;
    for (int b = 0; b < state.Antal; ++b) {
        TObligationRec& bond = state.Rows[static_cast<size_t>(b)];
        const TBeregningsprincip& bp = bond.Beregningsprincip;
        for (int p = 0; p < persons; ++p) {
            if (!active[p])
                continue;
            bool sale = false, negative = false;
            double holding = 0;
            // The running holding is tested after each movement, not just at the end: buying 1000,
            // selling 1200 and buying 500 ends at 300 but passes -200, so the bond is skipped for
            // this person. Afrund2 keeps floating-point residue from looking like a short
            // position.
            for (const auto& m : bond.Bev) {
                if (m.Person != p)
                    continue;
                sale = sale || m.NomVaerdi < 0;
                holding = Afrund2(holding + m.NomVaerdi);
                negative = negative || holding < 0;
            }
            if (!(bp.LagerIAar(p, state.TilAar) || sale) || negative)
                continue;
            // Must come before both passes, since they add to the tax lines rather than set them.
            bond.NulstilTotaler(p);
            if (bp.BeregningsPrincip[p] == 0)
                Realisation(state, bond, p);
            if (bp.LagerIAar(p, 0)) {
                auto mtm = LavLagerprincipObligation(state.Beskatning, p, bond, &arbejde);
                TSalgRec rec;
                if (mtm->Beregn(state.FraAar, state.TilAar, rec))
                    state.Salg[static_cast<size_t>(p)].Rec.push_back(std::move(rec));
            }
        }
    }
}

} // namespace kalkyle
