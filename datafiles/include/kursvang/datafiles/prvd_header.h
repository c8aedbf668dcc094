#pragma once
// The private-data header: the user text of a private-data file's stream
// header. Thirteen parts joined by the character with code 2 (at most 240
// characters): the magic "PRVD STREAM", the file version, the mode "NORM" or
// "SYST", the versions of block types 1 to 9 and a free text.

#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

inline constexpr char kPrvdSeparator = '\x02';
inline constexpr std::uint8_t kPrvdHeaderMaxLen = 240;
inline constexpr const char* kPrvdMagic = "PRVD STREAM";

/// The block type of a block name (exact comparison): "OPERATOERLIST" 1,
/// "STAMDATA" 3, "SKATKUNDE"/"UNDERSKUD" 4, "VIRKKUNDE" 5, "PRKUNDE" 6,
/// "DØDSBO" 7, "LBNRKOMMENTAR" 8, "OVERFOERSEL" 9, any other name 2. Type 0
/// stands for the file itself.
int PrvdBlockType(std::string_view name);

/// The version this program writes for a block type (0 to 9); 0 for others.
std::int32_t PrvdWrittenVersion(int blockType);

/// True when a block of that type and version may be read or replaced.
bool AcceptPrvdVersion(std::int32_t version, int blockType);

struct PrvdHeaderInfo {
    std::int32_t version = 100;
    std::string freeText;
    int mode = 0; // 0 "NORM", 1 "SYST"
};

/// Reads the version of a block type from a header text. Never reports an
/// error: a text that is no private-data header reads as version 100.
PrvdHeaderInfo ParsePrvdHeader(std::string_view headerText, int blockType);

/// The full header of a new file with this program's version table and the
/// free text as part 12. Raises ESSISTooLong ("SetSubStr:String too long")
/// when the joined text would exceed 240 characters.
std::string BuildPrvdHeader(std::string_view freeText);

/// Brings a header up to 13 parts and sets the version of one block type
/// (the file version for type 0). Versions the old header held for other
/// types are kept; only positions it lacked are filled from the version table.
std::string UpdatePrvdHeader(std::string_view headerText, int blockType, std::int32_t version);

/// UpdatePrvdHeader with this program's version of the type.
std::string UpdatePrvdHeaderVersion(std::string_view headerText, int blockType);

} // namespace kursvang
