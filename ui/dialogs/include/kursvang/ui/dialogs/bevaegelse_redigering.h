#pragma once
// An existing movement edited apart from the customer. The movement's checks
// (the holding, the first movement of a person, a sale before the first
// purchase, a second movement at the same moment) read the list of its
// security, so a lone copy of the movement would be checked against the list
// that still holds the original. The edit therefore works on a copy of the
// whole security in which the movement's copy stands at the original's
// place: checked there, the candidate gets the verdicts it would get in the
// customer's own security with the original changed, while the customer
// stays as it is until the accepted candidate is applied in one step.

#include <cstdint>
#include <memory>
#include <string>

namespace kursvang {

class TBevagelse;
class TVaerdiPapir;

class TBevaegelsesRedigering {
public:
    // Copies the security that owns `original` (the copy has the same
    // customer as owner, so look-ups of the customer work, but stands in none
    // of its lists). `original` must be one of its security's movements.
    explicit TBevaegelsesRedigering(const TBevagelse& original);
    ~TBevaegelsesRedigering();
    TBevaegelsesRedigering(const TBevaegelsesRedigering&) = delete;
    TBevaegelsesRedigering& operator=(const TBevaegelsesRedigering&) = delete;

    // The candidate: the movement's copy inside the security's copy. A dialog
    // writes its form into it.
    TBevagelse& Kandidat() const { return *kandidat_; }
    // The copy of the security the candidate's checks read.
    TVaerdiPapir& Papir() const { return *papir_; }

    // The candidate's check at `level` (0 the fields, 1 against the list),
    // with the message and the field the check gives.
    bool Valider(std::int32_t level, std::string& message, std::int32_t& errorField) const;

    // Writes the candidate into `original` (the movement the edit was made
    // of); the copy mode of the movement's Assign.
    static constexpr std::uint8_t KopiTilstand = 1;
    void Anvend(TBevagelse& original) const;

private:
    std::unique_ptr<TVaerdiPapir> papir_;
    TBevagelse* kandidat_ = nullptr;
};

} // namespace kursvang
