#pragma once
// ANLAEG2PR: the year's figures per security that the sibling tax program
// reads: rows for shares, investment certificates and bonds. The stored
// layout and its versions are read by that program; version 430 is written,
// 400 to 430 are read.
//
// In the amount names Primo and Ultimo mean at the start and end of the year,
// AI share income and KI capital income, Tilgang purchases, Afgang sales.
// Every amount is a double as the file stores it.

#include "kursvang/datafiles/prvd_blocks.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kursvang {

class TXmlTransformer;

inline constexpr std::int32_t kAPData2PrVersion = 430;

/// Base of the transfer items of this block family (identifier 15110).
class TAPBasisObj : public TPrvdBaseObj {
public:
    const char* ClassName() const override { return "TAPBasisObj"; }
    std::uint16_t RegId() const override { return 15110; }
    std::unique_ptr<TObjBase> Clone() const override { return std::make_unique<TAPBasisObj>(); }
};

/// What the three row classes share: the texts that identify the security
/// and its custody account, and the share of person 1 (-1 in a new row; the
/// XML counts a row as person 1's unless it is 0).
class TAPRowBase : public TPrvdBaseObj {
public:
    const std::string& GetTekst() const { return tekst_.GetValue(); }
    void SetTekst(const std::string& s) { tekst_.SetValue(s); }
    const std::string& GetSeNrRegNr() const { return seNrRegNr_.GetValue(); }
    void SetSeNrRegNr(const std::string& s) { seNrRegNr_.SetValue(s); }
    const std::string& GetKontoNrDepotNr() const { return kontoNrDepotNr_.GetValue(); }
    void SetKontoNrDepotNr(const std::string& s) { kontoNrDepotNr_.SetValue(s); }
    const std::string& GetFondsKode() const { return fondsKode_.GetValue(); }
    void SetFondsKode(const std::string& s) { fondsKode_.SetValue(s); }

    double AndelPerson1 = -1;

protected:
    void AssignRow(TAPRowBase& d) const;
    bool SameRow(const TAPRowBase& o) const;
    void SaveTekstAndel(TStrmDskObj& strm) const;
    void LoadTekstAndel(TStrmDskObj& strm);
    void SaveAccounts(TStrmDskObj& strm) const;
    void LoadAccounts(TStrmDskObj& strm);
    void XmlTekstAndel(TXmlTransformer& t) const;
    void XmlAccounts(TXmlTransformer& t) const;

private:
    TObjString tekst_;
    TObjString seNrRegNr_;
    TObjString kontoNrDepotNr_;
    TObjString fondsKode_;
};

/// The 22 amounts that close the share and certificate rows.
struct TAPAfslutning {
    double SkatPlKursAvanceAIPrimo = 0, SkatPlKursAvanceAIUltimo = 0;
    double FradBeretTabAIPrimo = 0, FradBeretTabAIUltimo = 0;
    double SkatPlKursAvanceKIPrimo = 0, SkatPlKursAvanceKIUltimo = 0;
    double FradBeretTabKIPrimo = 0, FradBeretTabKIUltimo = 0;
    double RealGevinstTabPrimo = 0, RealGevinstTabUltimo = 0;
    double TilgangNomVaerdiPrimo = 0, TilgangNomVaerdiUltimo = 0;
    double TilgangKoebsPrisPrimo = 0, TilgangKoebsPrisUltimo = 0;
    double AfgangNomVaerdiPrimo = 0, AfgangNomVaerdiUltimo = 0;
    double AfgangSalgsprisPrimo = 0, AfgangSalgsprisUltimo = 0;
    double KursReguVedrAfgangPrimo = 0, KursReguVedrAfgangUltimo = 0;
    double KursReguVedrPrimoBehold = 0, KursReguVedrUltimoBehold = 0;
};

/// A share row (identifier 15120).
class TAPAktieObj : public TAPRowBase, public TAPAfslutning {
public:
    const char* ClassName() const override { return "TAPAktieObj"; }
    std::uint16_t RegId() const override { return 15120; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void WriteXml(TXmlTransformer& transformer) const;

    /// 0 "None", 1 "Noteret" (listed), 2 "EjNoteret" (unlisted), 3 "EjDepot" (not in custody).
    std::uint8_t AktieType = 0;
    double NomVaerdiPrimo = 0, NomVaerdiUltimo = 0, KursUltimo = 0;
    double KursVaerdiPrimo = 0, KursVaerdiUltimo = 0, AnskafSumPrimo = 0, AnskafSumUltimo = 0;
    double UdbytteUIndeholdtSkatPrimo = 0, UdbytteUIndeholdtSkatUltimo = 0;
    double UdbytteMIndeholdtSkatPrimo = 0, UdbytteMIndeholdtSkatUltimo = 0;
    /// Stored as a 16-bit number; the calculation records call it EjerOver5Pct.
    std::int16_t IndbTilSkat = 0;
};

/// An investment-certificate row (identifier 15140).
class TAPInvBevisObj : public TAPRowBase, public TAPAfslutning {
public:
    const char* ClassName() const override { return "TAPInvBevisObj"; }
    std::uint16_t RegId() const override { return 15140; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void WriteXml(TXmlTransformer& transformer) const;

    /// 0 "None", 1 "Aktiebaseret", 2 "Obligationsbaseret", 3 "Andet".
    std::uint8_t InvType = 0;
    double NomVaerdiPrimo = 0, NomVaerdiUltimo = 0, KursUltimo = 0;
    double KursVaerdiPrimo = 0, KursVaerdiUltimo = 0, AnskafSumPrimo = 0, AnskafSumUltimo = 0;
    double UdlodningAIPrimo = 0, UdlodningAIUltimo = 0;
    double UdlodningAIudenSkatPrimo = 0, UdlodningAIudenSkatUltimo = 0;
    double UdlodningKIPrimo = 0, UdlodningKIUltimo = 0;
    double UdlodningMIndeholdtSkatPrimo = 0, UdlodningMIndeholdtSkatUltimo = 0;
    double UdlodningKIudenSkatPrimo = 0, UdlodningKIudenSkatUltimo = 0;
    double UdlodningEjBeskatPrimo = 0, UdlodningEjBeskatUltimo = 0;
    /// 0 "None", 1 "DanskDepot", 2 "IkkeDanskDepot".
    std::uint8_t InvesteringsType = 0;
    /// 0 "None", 1 "IndberettetTilSkat", 2 "IkkeIndberettetTilSkat",
    /// 3 "UnoteretIndberettetTilSkat", 4 "UnoteretIkkeIndberettetTilSkat".
    std::uint8_t IndbTilSkat = 0;
};

/// A bond row (identifier 15130). Its type byte stands before the account
/// texts, unlike the other two rows.
class TAPObligationObj : public TAPRowBase {
public:
    const char* ClassName() const override { return "TAPObligationObj"; }
    std::uint16_t RegId() const override { return 15130; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void WriteXml(TXmlTransformer& transformer) const;

    /// 0 "None", 1 "SkatteFri", 2 "SkattePligtigNoteret", 3 "SkattePligtigUnoteret".
    std::uint8_t ObligationType = 0;
    double NomVaerdiPrimo = 0, NomVaerdiUltimo = 0, KursUltimo = 0;
    double IndeksFaktorUltimo = 0, KursIndeksFaktorUltimo = 0;
    double KursVaerdiPrimo = 0, KursVaerdiUltimo = 0, AnskafSumPrimo = 0, AnskafSumUltimo = 0;
    double RenteIndtaegtPrimo = 0, RenteIndtaegtUltimo = 0;
    double HandelsRenterPrimo = 0, HandelsRenterUltimo = 0;
    double SkatPlKursAvancePrimo = 0, SkatPlKursAvanceUltimo = 0;
    double RealGevinstTabPrimo = 0, RealGevinstTabUltimo = 0;
    double TilgangNomVaerdiPrimo = 0, TilgangNomVaerdiUltimo = 0;
    double TilgangKoebsPrisPrimo = 0, TilgangKoebsPrisUltimo = 0;
    double AfgangNomVaerdiPrimo = 0, AfgangNomVaerdiUltimo = 0;
    double AfgangSalgsprisPrimo = 0, AfgangSalgsprisUltimo = 0;
    double KursReguVedrAfgangPrimo = 0, KursReguVedrAfgangUltimo = 0;
    double KursReguVedrPrimoBehold = 0, KursReguVedrUltimoBehold = 0;
};

/// The block (identifier 15150, "ANLAEG2PR"): three owning lists, stored in
/// the order shares, investment certificates, bonds.
class TAPData2PrObj : public TPrvdDataBlockObj {
public:
    TAPData2PrObj();
    const char* ClassName() const override { return "TAPData2PrObj"; }
    std::uint16_t RegId() const override { return 15150; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    std::int32_t AktieCount() const { return aktier_.Count(); }
    std::int32_t InvBevisCount() const { return invBeviser_.Count(); }
    std::int32_t ObligationCount() const { return obligationer_.Count(); }
    /// Raise Exception "TAPData2PrObj.GetAktieObj: Index out of bounds: <index>" (and likewise).
    TAPAktieObj& GetAktieObj(std::int32_t index) const;
    TAPInvBevisObj& GetInvBevisObj(std::int32_t index) const;
    TAPObligationObj& GetObligationObj(std::int32_t index) const;
    void AddAktie(std::unique_ptr<TAPAktieObj> row) { aktier_.Add(std::move(row)); }
    void AddInvBevis(std::unique_ptr<TAPInvBevisObj> row) { invBeviser_.Add(std::move(row)); }
    void AddObligation(std::unique_ptr<TAPObligationObj> row) { obligationer_.Add(std::move(row)); }

    /// Writes a section per row of one ISIN code (person 1 unless the row's
    /// AndelPerson1 is 0), walking the shares, then the bonds, then the
    /// certificates, and stopping once rows of both persons were written.
    void WriteXMLForFondsKode(const std::string& fondsKode, TXmlTransformer& transformer) const;

    /// The block's rows by ISIN code, each code's as WriteXMLForFondsKode
    /// writes them, found in one walk: an export of many securities then
    /// writes each one's rows without a walk over every row. Points into the
    /// block: made for one export and gone with it.
    class RowsByFondsKode {
    public:
        explicit RowsByFondsKode(const TAPData2PrObj& block);
        void WriteXml(const std::string& fondsKode, TXmlTransformer& transformer) const;

    private:
        struct Row {
            const TAPRowBase* row;
            const char* sectionId;
            int person;
            void (*write)(const TAPRowBase& row, TXmlTransformer& transformer);
        };
        struct Rows {
            std::vector<Row> rows;
            bool done[2] = {false, false}; // a row of each person found: no more are written
        };
        template <class R>
        void add(const TObjList& list, const char* sectionId);
        std::unordered_map<std::string, Rows> byCode_;
    };

private:
    TObjList aktier_;
    TObjList invBeviser_;
    TObjList obligationer_;
};

/// Accepts stored ANLAEG2PR headers of the 2010 family up to 430 (400 to
/// 430), and remembers the version it examined, accepted or not. The rows
/// themselves read the layout of their section's header
/// (TStrmDskObj::SectionVersion).
class TAPData2PrValidatorObj : public TPrvdBlockHeaderValidatorObj {
public:
    const char* ClassName() const override { return "TAPData2PrValidatorObj"; }
    bool Accept(const std::string& headerText, const TStrmBookMarkHeader& header) override;

    /// The income year of a format version (100..199 -> 2007 ... 900..999 -> 2015), 0 for none.
    static std::int32_t FormatYear(std::int32_t version);
    /// The version this validator examined last (0 before any).
    std::int32_t LastVersion() const { return lastVersion_; }

private:
    std::int32_t lastVersion_ = 0;
};

/// Loader of the identifiers 15110 to 15150.
class TAPObjLoad : public TPrvdObjLoad {
public:
    const char* ClassName() const override { return "TAPObjLoad"; }
    std::unique_ptr<TObjStrmBase> CreateObj(std::uint16_t id, TStrmDskObj& strm) override;
};

/// The ANLAEG2PR block of a file, or nullptr when it is missing or refused.
std::unique_ptr<TAPData2PrObj> LoadAPData2Pr(const std::string& fileName, TAPData2PrValidatorObj& validator);

/// Writes the block behind a bookmark header of version 430 ("4.30"),
/// replacing an existing section whatever its version. Stream errors pass.
bool WriteAPData2Pr(const std::string& fileName, const std::string& descStr, const std::string& wrProgId,
                    const TAPData2PrObj& block, TAPData2PrValidatorObj& validator, std::int32_t wrProgVersion,
                    const Clock* clock = nullptr, std::string* error = nullptr);

} // namespace kursvang
