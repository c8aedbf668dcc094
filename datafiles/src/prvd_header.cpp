/*
 * Reads, builds and updates the header text of a private-data file and decides which versions are
 * accepted. The text is a row of parts: magic, file version, mode, the versions of block types 1
 * to 9, and a free text at the end. Block type t therefore sits at part t + 2, a rule that
 * parsing, building and updating share. Headers with fewer parts are still parsed, and an update
 * brings them to the full 13.
 */
#include "kursvang/datafiles/prvd_header.h"

#include "kursvang/foundation/sub_str_in_str.h"

#include <array>
#include <optional>

namespace kursvang {
namespace {

// Versions this program writes, by block type 0 to 9.
constexpr std::array<std::int32_t, 10> kVersionTable = {100, 100, 100, 102, 100, 100, 220, 102, 100, 100};

// The steps are uneven (151 stands between 150 and 155), so the versions are listed one by one. A
// new written version for type 6 has to be added here too, or the program refuses its own files.
constexpr std::array<std::int32_t, 25> kPrKundeVersions = {100, 110, 115, 120, 125, 130, 135, 140, 145,
                                                           150, 151, 155, 160, 165, 170, 175, 180, 185,
                                                           190, 195, 200, 205, 210, 215, 220};

// The number in the first three characters of a part: an optional sign and
// digits, nothing else. Nothing when they are no number.
std::optional<std::int32_t> LeadingNumber(std::string_view part) {
    // Only three characters count: "1005" gives 100 and "-12" gives -12, while "12a" gives
    // nothing.
    const std::string_view head = part.substr(0, 3);
    std::size_t i = 0;
    bool negative = false;
    if (i < head.size() && (head[i] == '-' || head[i] == '+')) {
        negative = head[i] == '-';
        ++i;
    }
    // Catches an empty part and a lone sign, which would otherwise pass the loop untouched and
    // come out as 0.
    if (i == head.size()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (; i < head.size(); ++i) {
        if (head[i] < '0' || head[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (head[i] - '0');
    }
    return negative ? -value : value;
}

} // namespace

int PrvdBlockType(std::string_view name) {
    if (name == "OPERATOERLIST") {
        return 1;
    }
    if (name == "STAMDATA") {
        return 3;
    }
    if (name == "SKATKUNDE" || name == "UNDERSKUD") {
        return 4;
    }
    if (name == "VIRKKUNDE") {
        return 5;
    }
    if (name == "PRKUNDE") {
        return 6;
    }
    // The literal is in two pieces because a hex escape takes in every hex digit after it, and the
    // D would become part of \x98.
    if (name == "D\xC3\x98"
                "DSBO") { // "DØDSBO", Ø being 0xD8 in the file
        return 7;
    }
    if (name == "LBNRKOMMENTAR") {
        return 8;
    }
    if (name == "OVERFOERSEL") {
        return 9;
    }
    // Any other name, including one in different case, is type 2.
    return 2;
}

std::int32_t PrvdWrittenVersion(int blockType) {
    if (blockType < 0 || blockType > 9) {
        // 0 is a version that AcceptPrvdVersion refuses for every type.
        return 0;
    }
    return kVersionTable[static_cast<std::size_t>(blockType)];
}

bool AcceptPrvdVersion(std::int32_t version, int blockType) {
    switch (blockType) {
    case 3:
    case 4:
    case 7:
        // Compared as unsigned 16-bit numbers: a negative version fails.
        return version >= 100 && version <= 120;
    case 6:
        for (std::int32_t v : kPrKundeVersions) {
            if (v == version) {
                return true;
            }
        }
        return false;
    case 0:
    case 1:
    case 2:
    case 5:
    case 8:
    case 9:
        return version == 100;
    default:
        return false;
    }
}

// A header that fails a check raises no error; the fields not reached keep the defaults of
// PrvdHeaderInfo. For a block type other than 0, the version is only looked up when there are more
// than three parts.
PrvdHeaderInfo ParsePrvdHeader(std::string_view headerText, int blockType) {
    PrvdHeaderInfo info;
    const TSubStrInStr parts(kPrvdSeparator, std::string(headerText), kPrvdHeaderMaxLen);
    const std::int32_t count = parts.GetCount();
    // Only the first 11 characters are compared, so part 0 may go on after the magic.
    bool bad = count == 0 || parts.GetSubStr(0).substr(0, 11) != kPrvdMagic;
    if (!bad) {
        if (count < 2) {
            bad = true;
        } else if (blockType == 0) {
            if (auto v = LeadingNumber(parts.GetSubStr(1))) {
                info.version = *v;
            } else {
                bad = true;
                info.version = 0;
            }
        }
    }
    if (!bad) {
        const std::string mode = count < 3 ? std::string() : parts.GetSubStr(2);
        if (count < 3) {
            bad = true;
        } else if (mode == "NORM") {
            info.mode = 0;
        } else if (mode == "SYST") {
            info.mode = 1;
        } else {
            bad = true;
        }
    }
    if (!bad && count > 3) {
        if (blockType != 0) {
            // In a full header type 6 reads part 8. With only five parts that position is missing
            // and the version counts as 100, whereas a part that is present but no number gives 0,
            // which is refused.
            const std::int32_t index = blockType + 2;
            info.version =
                index >= 0 && index < count ? LeadingNumber(parts.GetSubStr(index)).value_or(0) : 100;
        }
        info.freeText = parts.GetSubStr(count - 1);
    }
    return info;
}

std::string BuildPrvdHeader(std::string_view freeText) {
    TSubStrInStr parts(kPrvdSeparator, std::string(), kPrvdHeaderMaxLen);
    // Three leading parts, nine block versions and the free text make 13, so the free text is part
    // 12.
    parts.SetCount(13);
    parts.SetSubStr(0, kPrvdMagic);
    parts.SetSubStr(1, "100");
    parts.SetSubStr(2, "NORM");
    for (int type = 1; type <= 9; ++type) {
        parts.SetSubStr(type + 2, std::to_string(PrvdWrittenVersion(type)));
    }
    parts.SetSubStr(12, std::string(freeText));
    return parts.GetStr();
}

std::string UpdatePrvdHeader(std::string_view headerText, int blockType, std::int32_t version) {
    TSubStrInStr parts(kPrvdSeparator, std::string(headerText), kPrvdHeaderMaxLen);
    const std::int32_t oldCount = parts.GetCount();
    // The free text is the last part, wherever that is, so it has to be taken before SetCount
    // changes the number of parts.
    const std::string last = oldCount > 0 ? parts.GetSubStr(oldCount - 1) : std::string();
    parts.SetCount(13);
    if (oldCount == 0) {
        parts.SetSubStr(0, kPrvdMagic);
    }
    if (oldCount <= 1) {
        parts.SetSubStr(1, "100");
    }
    if (oldCount <= 2) {
        parts.SetSubStr(2, "NORM");
    }
    // Versions the old header recorded (among them the sibling programs'
    // blocks) stay; only positions it lacked, and that of its old free text,
    // are filled.
    for (int type = 1; type <= 9; ++type) {
        const std::int32_t part = type + 2;
        // With six old parts, parts 3 and 4 keep their versions. Part 5 held the free text and now
        // gets type 3's 102, parts 6 to 11 are filled likewise, and the free text moves to part
        // 12. With 13 old parts nothing is filled.
        if (part >= oldCount - 1) {
            parts.SetSubStr(part, std::to_string(PrvdWrittenVersion(type)));
        }
    }
    parts.SetSubStr(12, last);
    // Set last, so the given version wins over a kept or filled one. A type outside 0 to 9 changes
    // no version.
    if (blockType == 0) {
        parts.SetSubStr(1, std::to_string(version));
    } else if (blockType >= 1 && blockType <= 9) {
        parts.SetSubStr(blockType + 2, std::to_string(version));
    }
    return parts.GetStr();
}

std::string UpdatePrvdHeaderVersion(std::string_view headerText, int blockType) {
    return UpdatePrvdHeader(headerText, blockType, PrvdWrittenVersion(blockType));
}

} // namespace kursvang
