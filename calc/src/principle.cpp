/*
 * Keeps each person's tax principle and any recorded change to mark-to-market, and answers whether
 * mark-to-market holds in a year or on a date. SetAntalKurser must size the price table before
 * SetKurs fills it. The lowest bit of the person number picks the entry.
 */
#include "principle.h"

namespace kalkyle {

void TBeregningsprincip::SetPrincipSkift(int person, int aar, const char* startDato) {
    const int p = person & 1;
    PrincipSkift[p] = 1;
    IndkomstAar[p] = aar;
    SkiftDato[p] = FlytTilAar(aar, startDato);
}

void TBeregningsprincip::SetAntalKurser(int n) {
    // Emptying first makes resize zero every row, so no old price survives a new count.
    ModificeretLagerprincipKurser.clear();
    ModificeretLagerprincipKurser.shrink_to_fit();
    if (n > 0)
        ModificeretLagerprincipKurser.resize(static_cast<size_t>(n));
}

void TBeregningsprincip::SetKurs(int i, const TDekLagerprincipKursRec& row) {
    // An index outside the table is ignored; the table never grows here.
    if (i < 0 || i >= AntalKurser())
        return;
    TLagerprincipKurs& k = ModificeretLagerprincipKurser[static_cast<size_t>(i)];
    std::memcpy(k.Dato, row.Dato, 9);
    k.Dato[8] = '\0';
    k.Kurs = row.Kurs;
    k.ValKurs = row.ValKurs;
}

bool TBeregningsprincip::LagerIAar(int person, int aar) const {
    const int p = person & 1;
    if (BeregningsPrincip[p] != 0)
        return true;
    // With a change from 2010, year 2009 gives false, 2010 and 0 true.
    return PrincipSkift[p] != 0 && (aar == 0 || aar >= IndkomstAar[p]);
}

int TBeregningsprincip::PrincipPaaDato(int person, const char* dato) const {
    const int p = person & 1;
    // This test comes first, so a change that applies gives 1 even over principle 2.
    if (PrincipSkift[p] != 0 && SammenlignDato(dato, SkiftDato[p].c_str()) <= 0)
        return 1;
    return BeregningsPrincip[p];
}

bool TBeregningsprincip::LagerPaaDato(int person, const char* dato) const {
    return BeregningsPrincip[person & 1] != 0 || PrincipPaaDato(person, dato) != 0;
}

bool TBeregningsprincip::HarPrincip2() const {
    return BeregningsPrincip[0] == 2 || BeregningsPrincip[1] == 2;
}

} // namespace kalkyle
