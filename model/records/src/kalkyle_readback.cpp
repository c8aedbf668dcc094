#include "kursvang/model/kalkyle_readback.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/avance.h"

#include <string>
#include <string_view>
#include <utility>

namespace kursvang::convert {

namespace {

template <std::size_t N>
std::string back(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return Cp1252ToUtf8(std::string_view(field, n));
}

double dateBack(const char* field) {
    return RecDateToDate(field);
}

} // namespace

void ReadAarligOplAktieRec(const TDekAarligOplAktieRec& r, TAarligOplAktie& a) {
    a.KursDato = dateBack(r.Dato);
    a.SetKurs(r.Kurs);
    a.Valuta().SetValutaKode(back(r.Valuta));
    a.Valuta().SetValutaKurs(r.ValKursUdb);
    a.UdbytteUdlodningKI = r.UdbytteKI;
    a.UdbytteUdlodningAI = r.UdbytteAI;
    a.UdbytteUdlodningEjSkat = r.UdbytteEjSkat;
    a.UdbytteUdlodningSkat = r.UdbytteSkat;
    a.Person = r.Ejer != 0 ? pPerson2 : pPerson1;
    a.UdbytteKI25 = r.UdbytteKI25;
    a.UdbytteAI25 = r.UdbytteAI25;
    a.UdbytteSkat25 = r.Udbytteskat25;
    a.UdbytteEjSkat25 = r.UdbytteEjSkat25;
    a.Aar = r.Aar;
    a.IndberettetTilSkat = r.EjerskabOver5Pct == 1 ? 1 : 0;
}

void ReadAarligOplOblRec(const TDekAarligOplOblRec& r, TAarligOplObligation& a) {
    a.Aar = r.Aar;
    a.KursDato = dateBack(r.Dato);
    a.SetKurs(r.Kurs);
    a.Rente = r.Rente;
    a.Person = r.Person != 0 ? pPerson2 : pPerson1;
    a.Valuta().SetValutaKode(back(r.Valuta));
    a.Valuta().SetValutaKurs(r.ValKursUdb);
    a.UdbytteUdlodningKI = r.UdbytteKI;
    // The statement keeps the low byte of the library's value as it is.
    a.IndberettetTilSkat = static_cast<std::uint8_t>(static_cast<std::uint16_t>(r.IndbTilSkat) & 0xFF);
    a.UdbytteUdlodningAI = r.UdbytteAI;
    a.UdbytteUdlodningEjSkat = r.UdbytteEjSkat;
    a.UdbytteUdlodningSkat = r.UdbytteSkat;
    a.Indeks = r.Indeks;
}

void ReadSalgLinie(const TDekSalgLinie& r, TAvanceObj& line) {
    line.Beskatning = r.Beskatning;
    line.BevDato = dateBack(r.BevDato);
    line.NomSalg = r.NomSalg;
    line.KursDato = dateBack(r.KursDato);
    line.SetKurs(r.Kurs);
    line.FaktiskKurs = static_cast<std::uint8_t>(r.FaktiskKurs & 0xFF);
    line.SalgsSum = r.SalgsSum;
    line.AnskfSum = r.AnskfSum;
    line.SkattefriUdbytte = r.SkattefriUdbytte;
    line.Nedslag = r.Nedslag;
    line.Avance = r.Avance;
}

} // namespace kursvang::convert
