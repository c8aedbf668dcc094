// The checks of a security and its movements, each by a name of its own, and one step of them as a check runs
// it: the window's run stops at the first failure (a later check runs only while none failed, unless it
// replaces that message) and shows its message; a run that hears every check (the converter's) is told each
// failure, and no check is left out because another failed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kursvang {

/// Every check of a security and its movements, in the order a security's check runs them at each level: the
/// security's own, its movements' (the movement's, then a share's or a bond's), the security's after them.
enum class Kontrol : std::uint8_t {
    // Level 0.
    IsinMangler,
    Pgf19Indkomstaar,
    DatoMangler,
    DatoEfterIdag,
    AntalNul,
    StykstoerrelseNul,
    AktietypeMangler,
    BeloebMangler,
    ValoerdatoMangler,
    ValoerdatoFoerDato,
    IndeksUdenforGraenser,
    TerminsdatoMangler,
    // Level 1.
    PapirtypeUgyldig,
    IsinUgyldig,
    NegativeOmkostninger,
    SalgUdenKoebForPerson,
    SalgFoerFoersteBevaegelse,
    SalgUdenKoeb,
    FoersteBevaegelseIkkeKoeb,
    NegativBeholdning,
    FoersteAktietype,
    PersonensFoersteAktietype,
    SolgtMereEndKoebt,
    AfregningskursMangler,
    NegativSum,
};

/// Hears each check that fails in a run that checks everything, with the message the window would show for
/// it.
using KontrolFund = std::function<void(Kontrol kontrol, const std::string& tekst)>;

/// One step of a check, writing into the step's message and field.
class KontrolTrin {
public:
    /// `fund`: the run that hears every check (none: the window's run, which stops at the first failure).
    KontrolTrin(const KontrolFund* fund, std::string& message, std::int32_t& errorField)
        : fund_(fund)
        , message_(message)
        , errorField_(errorField) {}

    /// Whether the step's next check runs: while none failed, and always in a run that hears every check.
    bool Videre() const { return fund_ != nullptr || message_.empty(); }

    /// A failed check: told to the run that hears every check; the step's message and field unless a check
    /// failed before.
    void Fejl(Kontrol kontrol, const std::string& tekst, std::int32_t felt) {
        if (fund_ != nullptr)
            (*fund_)(kontrol, tekst);
        if (message_.empty()) {
            message_ = tekst;
            errorField_ = felt;
        }
    }

    /// A failed check whose message takes the place of one set before in the step.
    void Erstat(Kontrol kontrol, const std::string& tekst, std::int32_t felt) {
        if (fund_ != nullptr)
            (*fund_)(kontrol, tekst);
        message_ = tekst;
        errorField_ = felt;
    }

private:
    const KontrolFund* fund_;
    std::string& message_;
    std::int32_t& errorField_;
};

} // namespace kursvang
