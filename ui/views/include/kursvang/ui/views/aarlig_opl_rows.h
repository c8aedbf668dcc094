#pragma once
// The row copies the yearly-information table edits: one row per security and
// under it one row per yearly record. The table's cells are bound to these
// fields; the model gets them back only when the table writes its rows back.

#include "kursvang/ui/tables/table_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kursvang {

struct TTabDatAktieAarOpl;
struct TTabDatOblAarOpl;

// The checked state of the "reported to tax" byte as the table shows it. The
// model keeps the byte as it came (the calculation library may hand back 2);
// an unchanged check box writes that byte back untouched.
struct IndberetningFelt {
    bool Vist = false;
    std::uint8_t Raa = 0;
    void Hent(std::uint8_t raa) {
        Raa = raa;
        Vist = raa != 0;
    }
    std::uint8_t Byte() const { return Vist == (Raa != 0) ? Raa : static_cast<std::uint8_t>(Vist ? 1 : 0); }
};

// One yearly record of a share.
struct TAktieListOpl : TTableData {
    TTabDatAktieAarOpl* Ejer = nullptr;
    std::int32_t Aar = 0;
    double KursDato = 0;
    double Kurs = 0;
    double UdbytteUdlodningKI = 0;
    double UdbytteUdlodningAI = 0;
    double UdbytteUdlodningEjSkat = 0;
    double UdbytteUdlodningSkat = 0;
    double ValutaKurs = 0;
    bool UsedAutoValutaKurs = false;
    bool ErPerson1 = false;
    bool ErPerson2 = false;
    double UdbytteKI25 = 0;
    double UdbytteAI25 = 0;
    double UdbytteSkat25 = 0;
    double UdbytteEjSkat25 = 0;
    IndberetningFelt Indberettet;
    bool UsedAutoKurs = false;
    bool UseMinusAngivelse = false;
};

// One share.
struct TTabDatAktieAarOpl : TTableData {
    std::string Fondskode;
    std::string Navn;
    std::string TomTekst;
    std::string StregTekst = "-";
    std::vector<std::unique_ptr<TAktieListOpl>> Aarslinjer;
    bool HarBevP1 = false;
    bool HarBevP2 = false;
    bool ErDKK = false;
    bool ValutaIDatabase = false;
    bool Udfoldet = false;
    bool InvBevis = false;
    bool Noteret = false;
    std::string ValutaKode;
    bool Pgf19Aktie = false;
};

// One yearly record of a bond. RenteValuta is the interest in the bond's own
// currency: the interest over the rate when copied, 0 when the rate is 0.
struct TOblListOpl : TTableData {
    double Kurs = 0;
    double ValutaKurs = 0;
    bool UsedAutoValutaKurs = false;
    double Indeks = 0;
    double UdbytteUdlodningKI = 0;
    double Rente = 0;
    std::int32_t Aar = 0;
    bool ErPerson1 = false;
    bool ErPerson2 = false;
    double UdbytteUdlodningEjSkat = 0;
    TTabDatOblAarOpl* Ejer = nullptr;
    double RenteValuta = 0;
    bool UsedAutoKurs = false;
    bool UseMinusAngivelse = false;
    double UdbytteUdlodningAI = 0;
    double UdbytteUdlodningSkat = 0;
    IndberetningFelt Indberettet;
};

// One bond.
struct TTabDatOblAarOpl : TTableData {
    std::string Fondskode;
    std::string TomTekst;
    std::string StregTekst = "-";
    std::string Navn;
    std::vector<std::unique_ptr<TOblListOpl>> Aarslinjer;
    bool HarBevP1 = false;
    bool HarBevP2 = false;
    bool ErDKK = false;
    bool ValutaIDatabase = false;
    bool Udfoldet = false;
    std::string ValutaKode;
    bool InvBevis = false;
    bool HarFraDato = false;
};

} // namespace kursvang
