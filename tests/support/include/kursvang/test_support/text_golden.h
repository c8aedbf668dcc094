#pragma once
// A text compared with its golden file line by line, so that a failure names the first line that differs
// instead of printing two whole files. KURSVANG_UPDATE_GOLDEN=1 writes the golden anew after an intended
// change.

#include <string>

namespace kursvang::test_support {

struct TextGoldenResult {
    bool rewritten = false; // the golden was written anew from the text
    std::string difference; // the first difference; empty when the text is the golden
};

/// Compares `actual` with the golden file at `path`. A line of the golden that begins with `sectionMark`
/// (when not zero) names the section the lines below it belong to, and a difference names it too.
TextGoldenResult CompareWithTextGolden(const std::string& path, const std::string& actual,
                                       char sectionMark = 0);

} // namespace kursvang::test_support
