// The base of every stored object of the securities model, and the customer
// file version that chooses which stored layout the load constructors read.
#pragma once

#include "kursvang/foundation/business_obj.h"
#include "kursvang/model/kontroller.h"

#include <cstdint>

namespace kursvang {

// The newest stored layout; writers always write it.
inline constexpr std::int32_t kNyesteFilVersion = 716;

// The version of the customer block being read (process-wide; the
// customer-file frame sets it before the customer is read).
std::int32_t AnlaegFilVersion();
void SetAnlaegFilVersion(std::int32_t version);

// Sets the version for a scope (tests, nested reads) and restores it.
class ScopedAnlaegFilVersion {
public:
    explicit ScopedAnlaegFilVersion(std::int32_t version);
    ~ScopedAnlaegFilVersion();
    ScopedAnlaegFilVersion(const ScopedAnlaegFilVersion&) = delete;
    ScopedAnlaegFilVersion& operator=(const ScopedAnlaegFilVersion&) = delete;

private:
    std::int32_t previous_;
};

// The declarations every stored model record overrides.
#define KURSVANG_MODEL_RECORD(Name, Id)                                                                      \
    KURSVANG_BUSINESS_CLASS(Name)                                                                            \
    std::uint16_t RegId() const override {                                                                   \
        return Id;                                                                                           \
    }                                                                                                        \
    void Init(TBusinessObj* owner, std::uint8_t mode) override;                                              \
    void Save(TStrmDskObj& strm) const override;                                                             \
    void Load(TStrmDskObj& strm) override;                                                                   \
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;

#define KURSVANG_MODEL_COMPARE                                                                               \
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key, std::int32_t extra)         \
        const override;

// The `extra` of a comparison that leaves out what the calculation wrote into the customer to show it (the
// sales lines of the gains; the simulation's rows are never compared): whether the user changed anything.
inline constexpr std::int32_t kUdenBeregnedeTal = 1;

// A check run over many securities and their movements: today's date, read once when the run is made, for
// every movement it checks, and the run that hears every check when there is one (`fund`: each failure is
// told to it, and none is left out because another failed; a run that hears them changes nothing it checks).
// Handed as the context of the securities' checks; a security checked without one reads the clock once for
// its movements and stops at its first failure.
//
// Handed to the customer's own check, it also says whose master data the customer carries. In a run the
// sibling tax program started they are that program's and cannot be mended here: a CPR number it keeps as
// "0101000000" is a number given. Where the user types the master data, that stored form is a number never
// typed and is asked for.
class TKontrolKoersel final : public TObjBase {
public:
    enum class Stamdata { Egne, Overdragne };
    explicit TKontrolKoersel(Stamdata stamdata = Stamdata::Egne, const KontrolFund* fund = nullptr);
    double Idag() const { return idag_; }
    bool StamdataOverdraget() const { return stamdata_ == Stamdata::Overdragne; }
    const KontrolFund* Fund() const { return fund_; }

private:
    double idag_;
    Stamdata stamdata_;
    const KontrolFund* fund_;
};

// The run that hears every check, of a check's context (none: the window's run).
const KontrolFund* KontrolFundAf(const TObjBase* context);

class TFrrBasis : public TBusinessObj {
public:
    KURSVANG_BUSINESS_CLASS(TFrrBasis)
    // Makes this object the owner of every object it owns; called after
    // loading and after a copy.
    virtual void LinkChildren() {}
};

} // namespace kursvang
