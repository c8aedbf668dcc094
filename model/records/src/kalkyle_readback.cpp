#include "kursvang/model/kalkyle_readback.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kalkyle_felter.h"
#include "kursvang/model/xml_log.h"

#include <cstdint>
#include <string>

namespace kursvang::convert {

namespace {

using fields::ReadFields;

// A text field is Windows-1252 and ends at its first NUL or its last byte.
template <std::size_t N>
std::string back(const char (&field)[N]) {
    return xmllog::text(field, N);
}

double dateBack(const char* field) {
    return RecDateToDate(field);
}

// The library numbers the persons 0 and 1; anything but 0 is person 2.
TPersonNavn personBack(std::int32_t nr) {
    return nr != 0 ? pPerson2 : pPerson1;
}

// The model keeps a flag's byte as the library gave it: the low byte of the library's wider field.
std::uint8_t lowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

template <class A, class R>
void valutaBack(const R& r, A& a) {
    // The currency is a record of its own, set through its setters.
    a.Valuta().SetValutaKode(back(r.Valuta));
    a.Valuta().SetValutaKurs(r.ValKursUdb);
}

} // namespace

void ReadAarligOplAktieRec(const TDekAarligOplAktieRec& r, TAarligOplAktie& a) {
    ReadFields(r, felter::kAarligOplAktie, a);
    a.KursDato = dateBack(r.Dato);
    valutaBack(r, a);
    a.Person = personBack(r.Ejer);
    // Only the library's 1 reports the holding; any other value is none.
    a.IndberettetTilSkat = r.EjerskabOver5Pct == 1 ? 1 : 0;
}

void ReadAarligOplOblRec(const TDekAarligOplOblRec& r, TAarligOplObligation& a) {
    ReadFields(r, felter::kAarligOplObl, a);
    a.KursDato = dateBack(r.Dato);
    a.Person = personBack(r.Person);
    valutaBack(r, a);
    a.IndberettetTilSkat = lowByte(r.IndbTilSkat);
}

void ReadSalgLinie(const TDekSalgLinie& r, TAvanceObj& line) {
    ReadFields(r, felter::kSalgLinie, line);
    line.BevDato = dateBack(r.BevDato);
    line.KursDato = dateBack(r.KursDato);
    line.FaktiskKurs = lowByte(r.FaktiskKurs);
}

void ReadSimAvanceLinie(const TDekSimAvanceLinie& r, TSingSimAvance& row) {
    ReadFields(r, felter::kSimAvanceLinie, row);
}

void ReadGraenseRec(const TDekGraenseRec& r, TGransePrAktieObj& aktie) {
    aktie.Fondskode = back(r.AktFond);
    aktie.AvanceIndgangsvrdiFaktisk = lowByte(r.AvanceIndgangsvrdiFaktisk) != 0;
}

void ReadGranseVardiRec(const TDekGranseVardiRec& r, TGranseObj& vaerdi) {
    ReadFields(r, felter::kGranseVardi, vaerdi);
}

} // namespace kursvang::convert
