#pragma once
// The customer's stored master data and its record in the customer file, for every file version.
//
// The master data are the plain fields of the customer record; the objects that follow them (persons,
// securities, subgroups, limits and the lists older versions kept) are read by the customer itself in the
// order that KundeObjekterFor gives for the file version.

#include "kursvang/model/field_table.h"
#include "kursvang/model/program_aar.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace kursvang {

class TStrmDskObj;
class TXmlTransformer;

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

    // The stored fields in two runs around a block the walks cannot express:
    // the two percentages (an array) with the second written twice, the two
    // accrual settings written twice, and 16 reserved bytes. The block has
    // its own step beside each walk (kunde_stamdata.cpp). The XML section
    // writes the first run, the block, the second run; a value written both
    // as its number and as its text has its text as an item after it. A copy
    // is the struct's own (every member, arrays included), and so is a reset.
    static constexpr auto FelterFoer() {
        using R = TKundeStamdata;
        using namespace felt;
        return std::tuple{
            MakeField("KundeNr", &R::KundeNr),
            MakeField("Adr1", &R::Adr1),
            MakeField("Adr2", &R::Adr2),
            MakeField("Adr3", &R::Adr3),
            MakeField("Adr4", &R::Adr4),
            MakeField("PostNr", &R::PostNr),
            MakeField("By", &R::By),
            MakeField("Tlf", &R::Tlf),
            MakeField("CVRNr", &R::CVRNr),
            MakeField("CivilTilstand", &R::CivilTilstand).NoXml(),
            MakeXmlItem(&R::CivilTilstandXml),
            MakeField("GiftHeleAaret", &R::GiftHeleAaret).XmlFlag(1),
            MakeField("Beskatning", &R::Beskatning).XmlNamed("BeskatningId"),
            MakeXmlItem(&R::BeskatningXml),
            MakeField("RgnSkPrincip", &R::RgnSkPrincip).XmlNamed("RgnSkPrincipId"),
            MakeXmlItem(&R::RgnSkPrincipXml),
            MakeField("GrnsOverSkrid", &R::GrnsOverSkrid).XmlNamed("GrnsOverSkridId"),
            MakeXmlItem(&R::GrnsOverSkridXml),
        };
    }
    static constexpr auto FelterEfter() {
        using R = TKundeStamdata;
        using namespace felt;
        return std::tuple{
            MakeField("Reserved1", &R::Reserved1).NoXml(),
            MakeField("StartDato", &R::StartDato).Xml(Form::Date),
            MakeField("SlutDato", &R::SlutDato).Xml(Form::Date),
            MakeField("PersonValgt", &R::PersonValgt).NoXml(),
            MakeField("LastUsedDriftsFondskode", &R::LastUsedDriftsFondskode),
            MakeField("VurderPrincip", &R::VurderPrincip).XmlFlag(1),
            MakeField("VrdiAnskafsum", &R::VrdiAnskafsum).XmlFlag(1),
            MakeField("AnskafsumPrincip", &R::AnskafsumPrincip).XmlFlag(1),
            MakeField("Email", &R::Email),
            MakeField("StatusSkiftTjekket", &R::StatusSkiftTjekket).NoXml(),
        };
    }

    // The XML items of the first run (kunde_xml.cpp).
    static void CivilTilstandXml(TXmlTransformer& t, const TKundeStamdata& d);
    static void BeskatningXml(TXmlTransformer& t, const TKundeStamdata& d);
    static void RgnSkPrincipXml(TXmlTransformer& t, const TKundeStamdata& d);
    static void GrnsOverSkridXml(TXmlTransformer& t, const TKundeStamdata& d);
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
