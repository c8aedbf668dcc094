// Upkeep of a security: income years, the yearly records that movements need, automatic prices, the
// modified mark-to-market prices of the last three years and the year roll-over.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/papir_upkeep.h"
#include "kursvang/model/program_aar.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/model/vaerdipapir_rules.h"

#include <algorithm>
#include <cmath>

namespace kursvang {

namespace {

// Files whose name holds one of these codes move the persons' income years on at the roll-over.
const std::vector<std::string>& indkomstAarKoder() {
    // Built once on the first call; callers get a reference to this one list, which lives until
    // the program ends.
    static const std::vector<std::string> codes{"P-A-2-2-2-1", "P-A-2-2-2-2", "P-A-2-2-2-3", "P-A-2-2-2-4",
                                                "P-I-2-2-2",   "P-O-2-1-2",   "S-O-2-2"};
    return codes;
}

// ... and these move the dates of the modified mark-to-market prices on.
const std::vector<std::string>& modKursKoder() {
    static const std::vector<std::string> codes{
        "P-A-2-3-1",   "P-A-2-3-2",   "P-A-2-3-3",   "P-A-2-3-4",   "P-I-2-3-1-1", "P-I-2-3-1-2",
        "P-I-2-3-1-3", "P-I-2-3-1-4", "P-I-2-3-2-1", "P-I-2-3-2-2", "P-I-2-3-2-3", "P-I-2-3-2-4",
        "S-A-2-5-1",   "S-A-2-5-2",   "S-A-2-5-3",   "S-A-2-5-4",   "S-I-2-3-1-1", "S-I-2-3-1-2",
        "S-I-2-3-1-3", "S-I-2-3-1-4", "S-I-2-3-2-1", "S-I-2-3-2-2", "S-I-2-3-2-3", "S-I-2-3-2-4"};
    return codes;
}

double dateInYear(int year, double date) {
    return DateInYear(std::to_string(year), date);
}

std::string ddmm(double date) {
    return FormatDateTimeStr("ddmm", date);
}

} // namespace

// Gives code outside this file access to the list, which itself sits in the unnamed namespace.
const std::vector<std::string>& VaerdiPapirIndkomstAarKoder() {
    return indkomstAarKoder();
}
const std::vector<std::string>& VaerdiPapirModKursKoder() {
    return modKursKoder();
}

// Returns 0 when there is no customer view. A dato of zero or less means the date is taken from
// the movements: the earlier of both persons' first dates for types 1 and 2, otherwise person 1's
// alone.
std::int32_t TVaerdiPapir::GetIndkomstAar(double dato) const {
    const KundeView* k = Kunde();
    if (!k)
        return 0;
    if (dato <= 0) {
        const double d1 = GetFoersteBevaegelsesDato(pPerson1);
        dato = (VaerdipapirType == 1 || VaerdipapirType == 2)
                   ? std::min(d1, GetFoersteBevaegelsesDato(pPerson2))
                   : d1;
    }
    return IndkomstAarForDato(dato, k->GetStartDato(), k->GetSlutDato());
}

// Trims each person's records to start at the income year of that person's first movement; a
// person without movements loses them all. With a first movement in income year 2015, the records
// for 2013 and 2014 go and 2015 stays.
void TVaerdiPapir::SletAarligOplUdenBevaegelser() {
    for (TPersonNavn p : {pPerson1, pPerson2}) {
        const bool harBevaegelser = CountBevaegelserPerson(p) > 0;
        std::int32_t fra = 0;
        if (harBevaegelser)
            fra = GetIndkomstAar(GetFoersteBevaegelsesDato(p));
        // Runs backwards because a deletion shifts the later items down, which would make a
        // forward loop skip one.
        for (std::int32_t i = aarligeOpl_->Count() - 1; i >= 0; --i) {
            auto* r = static_cast<TAarligOpl*>(aarligeOpl_->GetItem(i));
            if (r->Person != p)
                continue;
            if (!harBevaegelser || r->Aar < fra)
                aarligeOpl_->Delete(i).reset();
        }
    }
}

// Fills the gaps from each person's first income year up to and including kProgramAar. Years that
// already have a record are left untouched, so running it again adds no duplicates.
void PapirUpkeep::OpretManglendeAarligOpl() {
    const KundeView* k = p_.Kunde();
    if (!k || p_.bevaegelser_->Count() == 0)
        return;
    const std::int32_t g = k->GetAktieAarForBeregning();
    const bool efterProgramAar = IsAfterProgramYear(k->GetSlutDato());
    for (TPersonNavn p : {pPerson1, pPerson2}) {
        // The same income-year rule as the calculation library, so that the records made here are the ones
        // it expects.
        const std::int32_t a =
            IndkomstAarForDato(p_.GetFoersteBevaegelsesDato(p), k->GetStartDato(), k->GetSlutDato());
        for (std::int32_t aar = a; aar <= kProgramAar; ++aar) {
            if (p_.IndexOfAarligOpl(aar, p) >= 0)
                continue;
            std::unique_ptr<TAarligOpl> r = p_.CreateAarligOpl();
            if (!r)
                return;
            r->Person = p;
            r->Aar = aar;
            // The price date keeps the day and month of the customer's end date. If that end date
            // lies after the program year, the record for 2016 gets a price date in 2017,
            // otherwise in 2016.
            r->KursDato = dateInYear(efterProgramAar ? aar + 1 : aar, k->GetSlutDato());
            double kurs = 0;
            const std::int32_t id = r->MaanedId(k->GetSlutDato());
            const bool fundet = p_.VaerdipapirType == 1 ? k->Kurser().AktieKurs(p_.Fondskode, id, kurs)
                                                        : k->Kurser().ObligationKurs(p_.Fondskode, id, kurs);
            if (fundet) {
                r->SetKurs(kurs);
                r->UsedAutoKurs = true;
            } else {
                r->SetKurs(0);
                r->UsedAutoKurs = false;
                // A missing price is treated differently from year g on. With g = 2016, a record
                // for 2015 keeps UsedAutoKurs false, while one for 2016 gets both flags set
                // alongside its price of 0.
                if (aar >= g) {
                    r->UsedAutoKurs = true;
                    r->UseMinusAngivelse = true;
                }
            }
            r->Valuta().SetValutaKurs(100);
            r->Valuta().SetValutaKode(p_.GetValutaKode());
            // Ownership passes to the security here, so r must not be used afterwards.
            p_.AddAarligOpl(std::move(r));
        }
    }
    p_.SortAarligOpl();
}

// Trimming comes first, then filling. With no movements at all, the first step empties both
// persons' records and the second returns at once.
void PapirUpkeep::OpdaterAarligOpl() {
    p_.SletAarligOplUdenBevaegelser();
    OpretManglendeAarligOpl();
}

// Looks for a share interval first and tries bonds only if both bounds come back as 0. Records
// whose month id lies before the first known price keep the price they have.
void PapirUpkeep::HentAutoKurser(const KursOpslag& kurser, double slutDato) {
    int first = 0, last = 0;
    kurser.AktieInterval(p_.Fondskode, first, last);
    if (first == 0 && last == 0)
        kurser.ObligationInterval(p_.Fondskode, first, last);
    if (first == 0 || last == 0)
        return;
    for (std::int32_t i = 0; i < p_.aarligeOpl_->Count(); ++i) {
        auto* r = static_cast<TAarligOpl*>(p_.aarligeOpl_->GetItem(i));
        if (r->MaanedId(slutDato) >= first)
            r->HentAutoKurs(kurser, slutDato);
    }
}

void PapirUpkeep::HentAutoValutaKurser(const KursOpslag& kurser, double dato) {
    for (std::int32_t i = 0; i < p_.aarligeOpl_->Count(); ++i)
        static_cast<TAarligOpl*>(p_.aarligeOpl_->GetItem(i))->HentAutoValutaKurs(kurser, dato);
}

// A FraDato of 0 means no period is set, and then TilDato stays put as well.
void PapirUpkeep::FlytPgf19Periode() {
    if (p_.FraDato == 0)
        return;
    p_.FraDato = IncOneYear(p_.FraDato);
    p_.TilDato = IncOneYear(p_.TilDato);
}

// Ensures a price on TilDato's day and month for each year from 2014 to kProgramAar, then drops
// entries outside those years.
void PapirUpkeep::CreateModificeredeKurser() {
    bool tilfoejet = false;
    for (int aar = 2014; aar <= kProgramAar; ++aar) {
        const double d = dateInYear(aar, p_.TilDato);
        if (p_.HasModificeretKursPaaDato(d))
            continue;
        auto e = p_.CreateModificeretKurs();
        e->Dato = d;
        e->SetKurs(0);
        e->ValKurs = 100;
        p_.AddModificeretKurs(std::move(e));
        tilfoejet = true;
    }
    if (tilfoejet)
        p_.SortModificeredeKurser();
    auto udenfor = [](const TBusinessObj* o) {
        const int y = YearOfDate(static_cast<const TModificeretLagerprincipKurser*>(o)->Dato);
        return y < 2014 || y > kProgramAar;
    };
    // Only the two ends of the list are examined, so the trimming relies on date order. The count
    // is tested first, so an emptied list is never indexed.
    while (p_.modKurser_->Count() > 0 && udenfor(p_.modKurser_->GetItem(0)))
        p_.modKurser_->Delete(0).reset();
    while (p_.modKurser_->Count() > 0 && udenfor(p_.modKurser_->GetItem(p_.modKurser_->Count() - 1)))
        p_.modKurser_->Delete(p_.modKurser_->Count() - 1).reset();
}

// Rebuilds the prices from the yearly records, discarding whatever was there. It runs only when
// TilDato and the customer's end date share day and month; the year is ignored.
void PapirUpkeep::OpdaterModificeredeKurser() {
    const KundeView* k = p_.Kunde();
    if (!k || ddmm(p_.TilDato) != ddmm(k->GetSlutDato()))
        return;
    p_.ClearModificeredeKurser();
    CreateModificeredeKurser();
    for (std::int32_t i = 0; i < p_.modKurser_->Count(); ++i) {
        auto* e = static_cast<TModificeretLagerprincipKurser*>(p_.modKurser_->GetItem(i));
        const int aar = YearOfDate(e->Dato);
        for (std::int32_t j = 0; j < p_.aarligeOpl_->Count(); ++j) {
            auto* r = static_cast<TAarligOpl*>(p_.aarligeOpl_->GetItem(j));
            if (r->Aar != aar)
                continue;
            e->SetKurs(r->Kurs);
            // Other types keep the 100 set at creation, as does a year without a yearly record,
            // whose price also stays 0.
            if (p_.VaerdipapirType == 1)
                e->ValKurs = r->Valuta().GetValutaKurs();
            // The first record found for the year decides, whichever person it belongs to.
            break;
        }
    }
}

void TVaerdiPapir::OpdaterAfledteData() {
    OpdaterModificeredeKurser();
}

// The file's name decides which dates and years move on. Movements are rolled before the first
// year is read, because the shifting of yearly records depends on their new dates.
void TVaerdiPapir::Aarsrulning(const AabenKundeFil& fil) {
    if (fil.NavnIndeholder(indkomstAarKoder())) {
        // Zero stands for no year and must stay zero.
        if (IndkomstAarP1 > 0)
            ++IndkomstAarP1;
        if (IndkomstAarP2 > 0)
            ++IndkomstAarP2;
    }
    if (fil.NavnIndeholder(modKursKoder()))
        for (std::int32_t i = 0; i < modKurser_->Count(); ++i)
            static_cast<TModificeretLagerprincipKurser*>(modKurser_->GetItem(i))->Aarsrulning();
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Aarsrulning(fil);
    std::int32_t f = GetFoersteBevaegelsesAar();
    if (const KundeView* k = Kunde(); k && IsAfterProgramYear(k->GetSlutDato()))
        --f;
    for (TPersonNavn p : {pPerson1, pPerson2}) {
        if (f > 2017)
            continue;
        // Downwards, so that each record takes the values its predecessor had before the roll-over.
        for (std::int32_t y = 2017; y >= f; --y) {
            const std::int32_t iy = IndexOfAarligOpl(y, p);
            const std::int32_t iforrige = IndexOfAarligOpl(y - 1, p);
            // Both records must exist. With f = 2015, 2017 takes over from 2016, 2016 from 2015,
            // and 2015 from 2014 if that record is there.
            if (iy >= 0 && iforrige >= 0)
                GetAarligOpl(iy)->OvertagForrigeAar(*GetAarligOpl(iforrige), fil);
        }
    }
    // Has to come last: a record from before the first movement's year may still have been needed
    // as a source above.
    SletAarligOplUdenBevaegelser();
}

} // namespace kursvang
