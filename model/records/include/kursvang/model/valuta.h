// The currency of a security, a movement or a yearly record: code, rate
// against the krone (the krone itself is 100) and the automatic-rate flag.
#pragma once

#include "kursvang/foundation/business_obj.h"

#include <functional>
#include <memory>
#include <string>

namespace kursvang {

class TXmlTransformer;
class TXmlMapper;

class TValuta : public TBusinessObj {
public:
    using ChangeEvent = std::function<void(TValuta&)>;

    TValuta() = default;
    KURSVANG_BUSINESS_CLASS(TValuta)
    std::uint16_t RegId() const override { return 16700; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;

    const std::string& GetValutaKode() const { return valutaKode_; }
    double GetValutaKurs() const { return valutaKurs_; }
    // Store the value and fire the matching event when one is assigned.
    void SetValutaKode(const std::string& value);
    void SetValutaKurs(double value);

    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const;

    bool UsedAutoValutaKurs = false;
    ChangeEvent OnValutaKodeChange;
    ChangeEvent OnValutaKursChange;

private:
    std::string valutaKode_ = "DKK";
    double valutaKurs_ = 100;
};

} // namespace kursvang
