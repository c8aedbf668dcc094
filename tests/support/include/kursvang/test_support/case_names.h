#pragma once
// Readable names for parameterised test cases: GoogleTest allows only
// letters, digits and "_" in a case name, so any text is folded into that.

#include <gtest/gtest.h>
#include <string>

namespace kursvang::test_support {

/// The text with every run of other characters turned into one "_" (Danish
/// letters become ae, oe, aa), without "_" at either end; "case" when nothing is left.
std::string CaseName(const std::string& text);

/// The name generator of INSTANTIATE_TEST_SUITE_P: a parameter with a `name`
/// member is named by it, any other by its printed value; the case's index
/// follows, so that names stay unique.
struct ReadableName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string text;
        if constexpr (requires { std::string(info.param.name); }) {
            text = std::string(info.param.name);
        } else {
            text = ::testing::PrintToString(info.param);
        }
        if (text.size() > 40) {
            text.resize(40);
        }
        return CaseName(text) + "_" + std::to_string(info.index);
    }
};

} // namespace kursvang::test_support
