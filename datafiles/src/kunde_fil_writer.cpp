/*
 * Replaces or adds sections in a customer file by writing the whole file anew. The old header
 * text, the index and the bytes of the sections to keep are first read into memory, and the future
 * header is checked for readability. Only then is the file opened for writing. Kept sections are
 * copied as raw bytes without being interpreted, while new ones are saved through their block
 * objects, and the index is rebuilt from the positions they end up at.
 */
#include "kursvang/datafiles/kunde_fil_writer.h"

#include "kursvang/datafiles/prvd_blocks.h"
#include "kursvang/datafiles/prvd_header.h"
#include "prvd_file_ops.h"

#include <algorithm>
#include <filesystem>

namespace kursvang {
namespace {

struct KeptSection {
    KundeFilLayout::Section where;
    std::string bytes;
};

// The layout, and with `bytes` the bytes of every section whose name is not
// among `replaced` (the first section of each such name is about to be
// replaced; its bytes are not needed).
KundeFilLayout ReadLayout(const std::string& fileName, std::vector<std::string>* bytes,
                          const std::vector<std::string>& replaced = {}) {
    KundeFilLayout layout;
    std::error_code ec;
    // A file an interrupted creation left holds nothing to keep: it is written anew.
    if (!std::filesystem::exists(fileName, ec) || prvd_detail::IsUnfinishedFile(fileName)) {
        return layout;
    }
    layout.exists = true;
    TPrvdStrmObj strm;
    strm.OpenReadStrmEx(fileName);
    try {
        layout.headerText = strm.ReadHeaderStr();
        const auto fileSize = static_cast<std::int64_t>(std::filesystem::file_size(fileName));
        if (prvd_detail::LostItsSections(strm, fileSize)) {
            throw ESDDamagedFile(prvd_detail::DamagedText(fileName));
        }
        bool hasTail = false;
        const std::int64_t dataEnd = prvd_detail::DataEnd(strm, fileSize, hasTail);
        TStrmBookMarks& marks = strm.BookMarks();
        for (std::int32_t i = 0; i < marks.Count(); ++i) {
            const TStrmBookMark* m = marks.GetBookMark(i);
            KundeFilLayout::Section s;
            s.name = m->GetName();
            s.value = m->Value;
            s.position = m->Position;
            // A section reaches the next greater position, or the tail.
            std::int64_t end = dataEnd;
            // The index need not be in position order, so every bookmark is compared. With
            // positions 100, 250 and 180 and data ending at 400, the sections end at 180, 400 and
            // 250.
            for (std::int32_t j = 0; j < marks.Count(); ++j) {
                const std::int32_t p = marks.GetBookMark(j)->Position;
                if (p > s.position && p < end) {
                    end = p;
                }
            }
            // A position past the data gives a negative length: at 450 with data ending at 400,
            // `end` stays 400. Such a file is rejected, as is a section that starts inside the
            // stream header.
            if (s.position < TStrmDskObj::kHeaderSize || end > dataEnd || end < s.position) {
                throw ESDDamagedFile(prvd_detail::DamagedText(fileName));
            }
            s.length = static_cast<std::int32_t>(end - s.position);
            layout.sections.push_back(s);
        }
        if (bytes != nullptr) {
            // Each name is used up by its first match, so a second section of that name is kept.
            // With A replaced and sections A, B, A, the result is an empty string, B's bytes and
            // the second A's bytes.
            std::vector<std::string> pending = replaced;
            for (const auto& s : layout.sections) {
                auto it = std::find(pending.begin(), pending.end(), s.name);
                if (it != pending.end()) {
                    pending.erase(it);
                    // The empty placeholder keeps `bytes` parallel to layout.sections, which the
                    // writer relies on when it looks up bytes by section index.
                    bytes->emplace_back();
                    continue;
                }
                strm.SetStrmPos(s.position);
                bytes->push_back(strm.ReadBytes(s.length));
            }
        }
        strm.CloseStrm();
    } catch (...) {
        strm.AbortStrm();
        throw;
    }
    return layout;
}

} // namespace

// Gives the first match when a name occurs more than once, and -1 when it does not occur.
int KundeFilLayout::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

KundeFilLayout ReadKundeFilLayout(const std::string& fileName) {
    // Without a byte buffer no section contents are read. A missing or unfinished file gives a
    // layout with `exists` false, not an exception.
    return ReadLayout(fileName, nullptr);
}

std::string KundeFilHeaderAfter(const KundeFilLayout& layout, const std::vector<KundeFilSection>& sections,
                                const std::string& freeText) {
    // An existing file keeps its header text, so `freeText` counts only for a new one. The version
    // updates then build on each other, and a negative headerBlockType leaves the header as it is.
    std::string header = layout.exists ? layout.headerText : BuildPrvdHeader(freeText);
    for (const auto& s : sections) {
        if (s.headerBlockType >= 0) {
            header = UpdatePrvdHeaderVersion(header, s.headerBlockType);
        }
    }
    return header;
}

bool KundeFilStaysReadable(const KundeFilLayout& layout, const std::vector<KundeFilSection>& sections) {
    if (!layout.exists) {
        return true;
    }
    // The test is made on the header as it will be after the write, first for block type 0 and
    // then for the type of each section's name.
    const std::string header = KundeFilHeaderAfter(layout, sections);
    if (!prvd_detail::ReadableHeader(header, 0)) {
        return false;
    }
    for (const auto& s : sections) {
        if (!prvd_detail::ReadableHeader(header, PrvdBlockType(s.name))) {
            return false;
        }
    }
    return true;
}

void WriteKundeFilSections(const std::string& fileName, const std::vector<KundeFilSection>& sections,
                           const std::string& freeText) {
    std::vector<std::string> oldBytes;
    std::vector<std::string> replaced;
    for (const auto& s : sections) {
        if (std::find(replaced.begin(), replaced.end(), s.name) == replaced.end()) {
            replaced.push_back(s.name);
        }
    }
    // Has to come before OpenWriteStrm: the kept bytes must be in memory before the same file name
    // is opened for writing. The readability check below also precedes it, so a refusal leaves the
    // file untouched.
    const KundeFilLayout layout = ReadLayout(fileName, &oldBytes, replaced);
    if (!KundeFilStaysReadable(layout, sections)) {
        throw Exception(prvd_detail::ForeignHeaderText(fileName, "Kundefilen"));
    }
    const std::string header = KundeFilHeaderAfter(layout, sections, freeText);

    // The bookmark list as the successive writes leave it: each written
    // section's old entry (the first of its name) leaves the list, keeping
    // its value for the new one, which goes to the end.
    struct Mark {
        std::string name;
        std::uint16_t value = 0;
        int kept = -1;    // index into layout.sections
        int written = -1; // index into `sections`
        std::int32_t newPosition = 0;
    };
    std::vector<Mark> marks;
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        marks.push_back({layout.sections[i].name, layout.sections[i].value, static_cast<int>(i), -1, 0});
    }
    // With the old index A (value 5), B (value 0) and sections A and C written, the list becomes B
    // (0), A (5), C (0). A name new to the file gets value 0.
    for (std::size_t w = 0; w < sections.size(); ++w) {
        std::uint16_t value = 0;
        auto old = std::find_if(marks.begin(), marks.end(),
                                [&](const Mark& m) { return m.name == sections[w].name; });
        if (old != marks.end()) {
            value = old->value;
            marks.erase(old);
        }
        marks.push_back({sections[w].name, value, -1, static_cast<int>(w), 0});
    }

    // Physical order: the kept sections as they lay in the file, then the
    // written ones in the order of writing.
    std::vector<Mark*> physical;
    for (auto& m : marks) {
        if (m.kept >= 0) {
            physical.push_back(&m);
        }
    }
    std::stable_sort(physical.begin(), physical.end(), [&](const Mark* a, const Mark* b) {
        return layout.sections[static_cast<std::size_t>(a->kept)].position <
               layout.sections[static_cast<std::size_t>(b->kept)].position;
    });
    for (auto& m : marks) {
        if (m.written >= 0) {
            physical.push_back(&m);
        }
    }

    TPrvdStrmObj strm;
    strm.OpenWriteStrm(fileName);
    try {
        strm.WriteHeaderStr(header);
        for (Mark* m : physical) {
            // Taken before the section's header is saved, so the bookmark points at that header
            // and not at the block behind it.
            m->newPosition = strm.GetStrmPos();
            if (m->kept >= 0) {
                strm.WriteBytes(oldBytes[static_cast<std::size_t>(m->kept)]);
                continue;
            }
            const KundeFilSection& s = sections[static_cast<std::size_t>(m->written)];
            if (s.header != nullptr) {
                s.header->SetBookMarkStr(s.name);
                s.header->Save(strm);
            } else {
                strm.SetSectionVersion(0); // a section without a header has no version of its own
            }
            s.block->Save(strm);
        }
        // The bookmarks can be added only now that all positions are known. They follow the order
        // of `marks`, which may differ from the physical order when the old index was not sorted
        // by position.
        for (const Mark& m : marks) {
            TStrmBookMark& b = strm.BookMarks().AddNew(m.name);
            b.Position = m.newPosition;
            b.Value = m.value;
        }
        strm.CloseStrm();
    } catch (...) {
        strm.AbortStrm();
        throw;
    }
}

} // namespace kursvang
