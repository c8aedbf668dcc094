#pragma once
// The customer's stored master data and its record in the customer file, for every file version.
//
// The master data are the plain fields of the customer record; the objects that follow them (persons,
// securities, subgroups, limits and the lists older versions kept) are read by the customer itself in the
// order that KundeObjekterFor gives for the file version.

#include "kursvang/model/program_aar.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

class TStrmDskObj;

struct TKundeStamdata {
    std::int32_t Reserved1 = 0;               // stored, never interpreted
    std::array<std::uint8_t, 16> Reserved2{}; // stored, never interpreted
    std::string KundeNr;
    std::string Adr1, Adr2, Adr3, Adr4;
    std::int32_t PostNr = 0;
    std::string By;
    std::string Tlf;
    std::string CVRNr = "00000000";
    std::uint8_t CivilTilstand = 0; // 0 married, 1 unmarried, 2 cohabiting
    std::uint8_t GiftHeleAaret = 1;
    std::uint8_t Beskatning = 1;   // 1 person, 2 company
    std::uint8_t RgnSkPrincip = 1; // 1 to 4
    std::int32_t GrnsOverSkrid = 0;
    double OnskAfskPct[2] = {30.0, 30.0}; // per person, percent
    std::int32_t DrftPeriodisering = 0;
    std::int32_t EjenPeriodisering = 0;
    double StartDato = 0; // day number; Init sets 01-01-2016
    double SlutDato = 0;  // day number; Init sets 31-12-2016
    std::uint8_t PersonValgt = 0;
    std::string LastUsedDriftsFondskode;
    std::uint8_t VurderPrincip = 1;
    std::uint8_t VrdiAnskafsum = 1;
    std::uint8_t AnskafsumPrincip = 0;
    std::string Email;
    std::uint8_t StatusSkiftTjekket = 0;

    // The defaults of a new customer (the accounting period of the program year included).
    void SetStamdataDefaults();
    // Every stored field equal (texts exactly, doubles by value).
    bool StamdataEquals(const TKundeStamdata& other) const;
};

// The objects after the master data, in file order.
enum class KundeObjekt {
    Person1,
    Person2,
    Aktier,
    Obligationer,
    Undergrupper,
    AktieGranserPerson,
    GranserAllOld, // one person's limits (14600) of the oldest files, wrapped into a new container
    SkippedList,   // a list read in full and freed
    FremFortOld,   // an old object (16600) kept and never used
};

std::vector<KundeObjekt> KundeObjekterFor(int fileVersion);

// Reads the master data of a record of the given file version (the business-object part has been read).
void ReadKundeStamdata(TStrmDskObj& strm, int fileVersion, TKundeStamdata& data);
// Writes the master data in the current form (items 2 to 18).
void WriteKundeStamdata(TStrmDskObj& strm, const TKundeStamdata& data);

} // namespace kursvang
