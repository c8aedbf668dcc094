#pragma once
// The sample object-stream file: a header text, three bookmarked sections
// (one with a bookmark header) holding a list, a string list and a font, and
// one section replaced afterwards, so that the file shows the order a
// replaced section leaves behind. The write time is fixed.

#include "kursvang/foundation/strm_dsk_obj.h"

#include <memory>
#include <string>
#include <vector>

namespace kursvang::fixtures {

/// The write time stamped into the sample's bookmark header: 1-1-2016 12:00.
inline constexpr double kSampleWriteTime = 42370.5;

/// The objects of the sample's sections, by bookmark name, in bookmark order.
struct SampleSection {
    std::string name;
    std::unique_ptr<TObjStrmBase> object;
    bool hasHeader;
};
std::vector<SampleSection> SampleSections();

/// Writes the sample file.
void WriteStreamSample(const std::string& fileName);

} // namespace kursvang::fixtures
