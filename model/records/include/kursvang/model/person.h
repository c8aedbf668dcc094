// A person of the customer: CPR number and name.
#pragma once

#include "kursvang/foundation/business_obj.h"
#include "kursvang/model/field_table.h"

#include <string>
#include <tuple>

namespace kursvang {

class TPerson : public TBusinessObj {
public:
    TPerson() = default;
    KURSVANG_BUSINESS_CLASS(TPerson)
    std::uint16_t RegId() const override { return 12700; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    // Equal names, and equal CPR numbers where an empty number and
    // "0101000000" both count as "unknown" on either side.
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;

    // The stored fields in stored order (the name first); neither is written
    // to XML by the person itself.
    static constexpr auto Felter() {
        using R = TPerson;
        using namespace felt;
        return std::tuple{
            MakeField("Navn", &R::Navn).NoXml(),
            MakeField("CprNr", &R::CprNr).NoXml().ComparedBy(SammeCprNr),
        };
    }

    // An empty number and "0101000000" both mean "unknown".
    static bool SammeCprNr(const std::string& a, const std::string& b);
    // No number: empty (blanks only) or "0101000000", which a customer file
    // stores for an empty one.
    static bool CprNrUkendt(const std::string& cpr);

    std::string CprNr;
    std::string Navn;
};

} // namespace kursvang
