#pragma once
// The information asked at a sale (the prices of a security on the old
// reference days) edited apart from the customer. The dialog writes into
// and checks a copy of the whole security: the security's check at level 1
// adds up its movements, so the copy holds them too. The customer's
// security stays as it is until the accepted information is applied in one
// step; applying writes only what the dialog edits (and the code as the
// check trimmed it, as the check trims a security's own code), so the
// movements of the customer's security, which an open movement dialog may
// point at, stay the same objects.

#include <array>
#include <cstdint>
#include <memory>

namespace kursvang {

class TAktie;
class TObligation;
class TVaerdiPapir;

// The prices the sale-information dialogs ask for, by their names in the securities' field tables: a
// share's of 19 May 1993, a bond's of 31 Dec 1997, 16 Jun 1992 and 31 Dec 1990 (in that order).
std::array<double TAktie::*, 1> SalgsKurserAktie();
std::array<double TObligation::*, 3> SalgsKurserObligation();

class TSalgsOplysningRedigering {
public:
    // Copies `papir` with its lists; the copy has the same owner, so look-ups
    // of the customer work, but stands in none of its lists.
    explicit TSalgsOplysningRedigering(const TVaerdiPapir& papir);
    ~TSalgsOplysningRedigering();
    TSalgsOplysningRedigering(const TSalgsOplysningRedigering&) = delete;
    TSalgsOplysningRedigering& operator=(const TSalgsOplysningRedigering&) = delete;

    // The copy a dialog edits and checks.
    TVaerdiPapir& Kopi() const { return *kopi_; }
    // The copy mode the copy was made with.
    static constexpr std::uint8_t KopiTilstand = 1;

    // Writes the sale information of the copy (a share's price of 19 May
    // 1993, a bond's prices of 31 Dec 1997, 17 Jun 1992 and 28 Dec 1990) and
    // its code into `papir`, the security the copy was made of.
    void Anvend(TVaerdiPapir& papir) const;

private:
    std::unique_ptr<TVaerdiPapir> kopi_;
};

} // namespace kursvang
