/*
 * Tells whether the open customer file's path contains any of the given texts; both overloads
 * share one template.
 */
#include "kursvang/model/aaben_kunde_fil.h"

namespace kursvang {
namespace {

template <typename Range>
bool contains(const std::string& path, const Range& texts) {
    if (path.empty())
        return false;
    // Empty texts are skipped because find would report them in every path.
    for (const auto& t : texts)
        if (!std::string_view(t).empty() && path.find(t) != std::string::npos)
            return true;
    return false;
}

} // namespace

bool AabenKundeFil::NavnIndeholder(std::initializer_list<std::string_view> texts) const {
    return contains(sti_, texts);
}

bool AabenKundeFil::NavnIndeholder(const std::vector<std::string>& texts) const {
    return contains(sti_, texts);
}

} // namespace kursvang
