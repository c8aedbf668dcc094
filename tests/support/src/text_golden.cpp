/*
 * Compares a text with its golden file line by line and stops at the first difference. When the
 * update variable is set, whatever its value, the text is written as the new golden and nothing is
 * compared.
 */
#include "kursvang/test_support/text_golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kursvang::test_support {

TextGoldenResult CompareWithTextGolden(const std::string& path, const std::string& actual, char sectionMark) {
    if (std::getenv("KURSVANG_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return {true, {}};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string golden = content.str();
    // A missing file and an empty one both read as empty, and both count as no golden.
    if (golden.empty())
        return {false, "no golden at " + path};
    std::istringstream a(actual);
    std::istringstream g(golden);
    std::string la;
    std::string lg;
    std::string section;
    for (int line = 1; std::getline(g, lg); ++line) {
        // Set before the comparison, so a difference in the section line itself names that section
        // too.
        if (sectionMark != 0 && !lg.empty() && lg[0] == sectionMark)
            section = lg + ", ";
        if (!std::getline(a, la))
            return {false, section + "line " + std::to_string(line) + " missing: " + lg};
        if (la != lg)
            return {false, section + "line " + std::to_string(line) + ": " + la + " (golden: " + lg + ")"};
    }
    // The golden has run out here, so a further line is surplus.
    if (std::getline(a, la))
        return {false, "more lines than the golden: " + la};
    return {};
}

} // namespace kursvang::test_support
