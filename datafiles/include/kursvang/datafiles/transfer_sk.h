#pragma once
// ANLAEG2SK: the amounts of the personal tax return that the sibling tax
// program reads, fifteen fields for each of the customer's two persons. The
// stored layout and its versions are read by that program; version 105 is
// written.

#include "kursvang/datafiles/prvd_blocks.h"

#include <cstdint>
#include <string>

namespace kursvang {

class TXmlTransformer;

inline constexpr std::int32_t kASData2SkVersion = 105;

/// Base of the transfer items of this block family (identifier 15010).
class TASBasisObj : public TPrvdBaseObj {
public:
    const char* ClassName() const override { return "TASBasisObj"; }
    std::uint16_t RegId() const override { return 15010; }
    std::unique_ptr<TObjBase> Clone() const override { return std::make_unique<TASBasisObj>(); }
};

/// The fifteen amounts of one person, named by the field of the tax return.
struct TASFelter {
    double Felt214 = 0; ///< capital income without withheld tax
    double Felt233 = 0; ///< capital income, dividends of bond-based funds
    double Felt239 = 0; ///< capital income from mixed and bond-investing funds
    double Felt247 = 0; ///< capital income, distributions with withheld tax
    double Felt310 = 0; ///< dividends, Danish unlisted shares in a Danish custody account
    double Felt312 = 0; ///< other share income, unlisted shares, without withheld tax
    double Felt316 = 0; ///< dividends, Danish unlisted shares not in custody
    double Felt327 = 0; ///< capital income without withheld tax, listed
    double Felt328 = 0; ///< capital income without withheld tax, unlisted
    double Felt330 = 0; ///< capital income from bond-based investment certificates
    double Felt501 = 0; ///< dividends, Danish listed shares in a Danish custody account
    double Felt502 = 0; ///< other share income, listed shares, without withheld tax
    double Felt505 = 0; ///< dividends, Danish listed shares not in custody
    double Felt532 = 0; ///< tax-free distribution
    double Felt624 = 0; ///< field 624
    bool operator==(const TASFelter&) const = default;
};

/// The block (identifier 15020, "ANLAEG2SK"). It is read and written in the
/// layout of its own section's bookmark header (TStrmDskObj::SectionVersion):
/// behind a header of version 105 with all 30 amounts, in a section without
/// a header in the oldest layout, which has no 239, 330, 327, 328 or 624.
class TASData2SkObj : public TPrvdDataBlockObj {
public:
    TASData2SkObj();
    const char* ClassName() const override { return "TASData2SkObj"; }
    std::uint16_t RegId() const override { return 15020; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    /// For person 1 and then person 2 a section "ASData2SkObj" with the
    /// fifteen amounts in field-number order.
    void WriteXml(TXmlTransformer& transformer) const;

    TASFelter P1;
    TASFelter P2;
};

/// Accepts a stored ANLAEG2SK header of version 105 or below, and remembers
/// the version it examined, accepted or not.
class TASData2SkValidatorObj : public TPrvdBlockHeaderValidatorObj {
public:
    const char* ClassName() const override { return "TASData2SkValidatorObj"; }
    bool Accept(const std::string& headerText, const TStrmBookMarkHeader& header) override;

    /// The version this validator examined last (0 before any).
    std::int32_t LastVersion() const { return lastVersion_; }

private:
    std::int32_t lastVersion_ = 0;
};

/// Loader of the identifiers 15010 and 15020.
class TASObjLoad : public TPrvdObjLoad {
public:
    const char* ClassName() const override { return "TASObjLoad"; }
    std::unique_ptr<TObjStrmBase> CreateObj(std::uint16_t id, TStrmDskObj& strm) override;
};

/// The ANLAEG2SK block of a file, or nullptr when it is missing or refused.
std::unique_ptr<TASData2SkObj> LoadASData2Sk(const std::string& fileName, TASData2SkValidatorObj& validator);

/// Writes the block behind a bookmark header of version 105 ("1.05"),
/// replacing an existing section whatever its version. Stream errors pass.
bool WriteASData2Sk(const std::string& fileName, const std::string& descStr, const std::string& wrProgId,
                    const TASData2SkObj& block, TASData2SkValidatorObj& validator, std::int32_t wrProgVersion,
                    const Clock* clock = nullptr, std::string* error = nullptr);

} // namespace kursvang
