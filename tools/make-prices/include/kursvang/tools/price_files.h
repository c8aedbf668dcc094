// Writes price databases in the exact file format the program reads: three
// index files, three data files and "Version.xml". Used by the make-prices
// tool (demo data) and by the tests and benchmarks of the price database.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kursvang::tools {

struct PriceSecurity {
    std::string Isin;
    std::string Navn;
    std::string ValutaKode = "DKK";
    std::string Termin;        // bonds: "dd/mm"
    std::uint8_t Tilskriv = 0; // bonds: TTilskrivType
    double RenteSats = 0;
    std::uint8_t Noteret = 1;
    std::uint8_t InvBevis = 0;
    std::uint8_t Pgf19 = 0;
    std::array<double, 86> Kurser{}; // December 2009 .. January 2017
};

struct PriceCurrency {
    std::string Kode;
    std::string Navn;
    std::array<double, 51> Kurser{}; // November 2012 .. January 2017
};

struct PriceDatabase {
    int CurrentVersion = 1;
    std::vector<PriceSecurity> Aktier;
    std::vector<PriceSecurity> Obligationer;
    std::vector<PriceCurrency> Valutaer;
};

// The ISIN check digit of a code (the program's rule); the last character
// of the text is a placeholder and is ignored.
char IsinCheckDigit(const std::string& codeWithPlaceholder);
// "DK00" + seven digits + check digit.
std::string MakeDanishIsin(int number);

// A deterministic synthetic database: Danish and foreign shares, bonds and
// currencies with monthly prices. The same seed gives the same bytes.
PriceDatabase MakeSyntheticPrices(int shares, int bonds, std::uint32_t seed);

// The bytes of each file. Index entries are written in code order, data
// records in the order of the vectors, so record numbers matter.
std::vector<std::uint8_t> IndexFileBytes(const std::vector<PriceSecurity>& papirer);
std::vector<std::uint8_t> IndexFileBytes(const std::vector<PriceCurrency>& valutaer);
std::vector<std::uint8_t> PapirDataBytes(const std::vector<PriceSecurity>& papirer);
std::vector<std::uint8_t> ValutaDataBytes(const std::vector<PriceCurrency>& valutaer);

// Writes the six files and, when asked, "Version.xml" with their sizes.
void WritePriceDatabase(const PriceDatabase& db, const std::string& folder, bool withVersionXml = true);

} // namespace kursvang::tools
