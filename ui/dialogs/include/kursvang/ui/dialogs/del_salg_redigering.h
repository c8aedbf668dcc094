#pragma once
// The partial split of a share worked out apart from the customer. The
// dialog writes the division into a copy of the share (with its lists, as
// the share's check adds up its movements) and checks it there; a refused
// check or a cancelled dialog so leaves the customer's share as it was.
// Applying writes only what the division changes (each movement's numbers
// and trading costs, and the code as the check trimmed it), so the share's
// movements, which the panels point at, stay the same objects.

#include <cstdint>
#include <memory>

namespace kursvang {

class TAktie;

class TDelSalgRedigering {
public:
    // Copies `aktie` with its lists; the copy has the same owner, so look-ups
    // of the customer work, but stands in none of its lists.
    explicit TDelSalgRedigering(const TAktie& aktie);
    ~TDelSalgRedigering();
    TDelSalgRedigering(const TDelSalgRedigering&) = delete;
    TDelSalgRedigering& operator=(const TDelSalgRedigering&) = delete;

    // The copy the dialog divides and checks.
    TAktie& Kopi() const { return *kopi_; }
    // The copy mode the copy was made with.
    static constexpr std::uint8_t KopiTilstand = 1;

    // Writes the division the copy holds into `aktie`, the share the copy
    // was made of.
    void Anvend(TAktie& aktie) const;

private:
    std::unique_ptr<TAktie> kopi_;
};

} // namespace kursvang
