#pragma once
// Writing several sections of a customer file at once. The result has exactly
// the sections, bookmarks and header that the same blocks written one after
// the other would leave (each replaced section cut out and appended anew at
// the end, keeping its bookmark value; the header's version brought up to
// date for each plain block), but it is written once, as a new file beside
// the old one, forced to the disk and renamed over it: a save interrupted at
// any moment leaves the old file or the new one, never a mix.

#include "kursvang/foundation/obj_base.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

/// One section to write.
struct KundeFilSection {
    /// The bookmark name (the block's name).
    std::string name;
    /// The record written into the section (with its class identifier).
    const TObjStrmBase* block = nullptr;
    /// Written ahead of the block when given (its BookMarkStr is set to the
    /// name and its time stamped when written).
    TStrmBookMarkHeader* header = nullptr;
    /// For a plain block: the block type whose version the private-data header
    /// is brought up to date for; -1 leaves the header alone.
    int headerBlockType = -1;
};

/// The layout of an existing private-data file: its header text and its
/// sections in the order of the bookmark list.
struct KundeFilLayout {
    struct Section {
        std::string name;
        std::uint16_t value = 0;
        std::int32_t position = 0;
        std::int32_t length = 0;
    };
    bool exists = false;
    std::string headerText;
    std::vector<Section> sections;
    /// The index of the first section of that name, or -1.
    int IndexOf(const std::string& name) const;
};

/// Reads the layout of a file (exists false when there is none, or when it is
/// shorter than a stream header: an interrupted creation left it, and the
/// next write replaces it). A file whose
/// stream header is valid but which has lost its list of sections raises
/// ESDDamagedFile; other stream errors pass to the caller.
KundeFilLayout ReadKundeFilLayout(const std::string& fileName);

/// The private-data header that writing `sections` into the file of `layout`
/// leaves: the file's own, brought up to date for each plain block, or a new
/// one (`freeText` as its part 12) when there is no file.
std::string KundeFilHeaderAfter(const KundeFilLayout& layout, const std::vector<KundeFilSection>& sections,
                                const std::string& freeText = {});

/// Whether the program would still read the file after writing `sections`
/// into it. A file of another program keeps its header text, which the
/// program's own header check may refuse (the whole file, or the type of a
/// written block): such a write is refused.
bool KundeFilStaysReadable(const KundeFilLayout& layout, const std::vector<KundeFilSection>& sections);

/// Writes the sections into the file as described above; a file that does not
/// exist is created with a new private-data header (`freeText` as its part
/// 12). Sections of the file that are not named keep their bytes, their
/// bookmark values and their order. A write the program could not read back
/// (KundeFilStaysReadable) raises Exception with a Danish text and writes
/// nothing. Stream errors pass to the caller and leave the old file as it was.
void WriteKundeFilSections(const std::string& fileName, const std::vector<KundeFilSection>& sections,
                           const std::string& freeText = {});

} // namespace kursvang
