// C exports of the new unit values, the bond computations and the read-back of
// sales lines: a thin skin over the computations.
#include "accrued_interest.h"
#include "bond_gains.h"
#include "bond_statements.h"
#include "kalkyle/kalkyle.h"
#include "new_unit_values.h"
#include "sales_lines.h"
#include "session_state.h"

using namespace kalkyle;

extern "C" {

// Without a share part in the session the call does nothing. The null test is the whole check
// here, so an empty share list is passed on too.
void Kalkyle_BeregnNyeStykvaerdier(void) {
    if (TAktieAll* a = shareState())
        NyeStykvaerdier(*a);
}

// Reads share row 0, whatever other rows there are. The bound is NBev and not the size of Bev,
// which handOverShare makes one row longer: with NBev 4, index 4 gives 0.
double Kalkyle_Modtag_NyeStykvaerdier(int32_t i) {
    const TAktieAll* a = shareState();
    if (a == nullptr || a->Antal < 1)
        return 0;
    const TAktieRec& row = a->Rows[0];
    if (i < 0 || i >= row.NBev)
        return 0;
    return row.Bev[static_cast<size_t>(i)].AntalNy;
}

// The first argument is ignored. Termin goes on as a non-const pointer, so the caller has to pass
// memory that may be written to.
double Kalkyle_BeregnObligationBevHandelsrente(void*, const char* ValoerDato, char* Termin, int32_t Tilskriv,
                                               double RenteSats, double NomBelob) {
    if (ValoerDato == nullptr || Termin == nullptr)
        return 0;
    return BeregnHandelsrente(ValoerDato, Termin, Tilskriv, RenteSats, NomBelob);
}

void Kalkyle_BeregnAarlObligation(void) {
    if (TObligationAll* o = bondState())
        BeregnAarligeObligationer(*o);
}

// The years go on unchanged; a zero is not replaced by 2016 as shareGains does for shares.
void Kalkyle_BeregnAvanceObligation(int32_t FraAar, int32_t TilAar) {
    if (TObligationAll* o = bondState())
        BeregnAvanceObligation(*o, FraAar, TilAar);
}

int32_t Kalkyle_Count_SalgsLinier(const TDekCountSalgsLinier* query) {
    return query != nullptr ? TaelSalgsLinier(*query) : 0;
}

void Kalkyle_Modtag_SalgsLinier(TDekSalgLinie* out, const TDekModtagSalgsLinier* query) {
    if (out != nullptr && query != nullptr)
        ModtagSalgsLinie(*out, *query);
}

void Kalkyle_Modtag_TDekSalgsLinieSummer(TDekSalgsLinieSummer* out, int32_t person) {
    if (out != nullptr)
        ModtagSalgsLinieSummer(*out, person);
}

} // extern "C"
