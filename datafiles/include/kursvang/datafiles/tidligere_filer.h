#pragma once
// Where a customer's files of the two previous income years lie. A customer
// file keeps both places in its OVERFOERSEL block, so that the sibling
// programs can take figures over from them.

#include <functional>
#include <string>

namespace kursvang {

/// The customer file of another year beside `kundeFil`: its extension
/// replaced by "." + (year mod 10) + "D" + its running number; empty when no
/// such file exists (its name compared without regard to case).
std::string FindTidligereFil(const std::string& kundeFil, int year);

/// Whether a file is a customer file of the income year: it exists, its year
/// digit is (year mod 10), it has master data, and its period starts in that
/// income year (a period start of 0 passes).
bool CheckTidligereFil(const std::string& file, int year);

using TidligereCheck = std::function<bool(const std::string& file, int year)>;

/// Whether OK may be chosen: each place is empty or passes the check for its
/// year (the previous year and the year before that). Without a check no
/// place passes.
bool TidligereFilerOk(const std::string& sidste, const std::string& forrige, int year,
                      const TidligereCheck& check);

/// The two places of a customer file, read from and written to its block.
class TidligereFilerModel {
public:
    /// False when the customer file does not exist. The proposals fill a
    /// place the block leaves empty.
    bool Load(const std::string& kundeFil, int year);
    /// Writes both places into the customer file; false with a text in `error`.
    bool Save(std::string* error);

    std::string sidste;
    std::string forrige;

private:
    std::string kundeFil_;
};

inline constexpr const char* kTidligereFilerSaveFailed =
    "Placeringen af tidligere års filer kunne ikke gemmes.";

} // namespace kursvang
