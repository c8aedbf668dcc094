// Loading and writing one block behind a bookmark header, as the two transfer
// blocks are kept.
#pragma once

#include "kursvang/datafiles/priv_data.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace kursvang::header_block_io {

// The block of the named section, or nullptr when it is missing, refused by
// the validator or of another class.
template <class Block>
std::unique_ptr<Block> Load(const std::string& fileName, const std::string& blockName,
                            TPrvdBlockHeaderValidatorObj& validator) {
    TPrivDataObj prvd;
    std::unique_ptr<TStrmBookMarkHeader> header;
    std::unique_ptr<TObjStrmBase> obj = prvd.LoadBlockWithHeader(fileName, blockName, header, validator);
    auto* block = dynamic_cast<Block*>(obj.get());
    if (block == nullptr) {
        return nullptr;
    }
    obj.release();
    return std::unique_ptr<Block>(block);
}

// The version a block is written with: its number and its text.
struct WrittenVersion {
    std::int32_t version;
    const char* versionStr;
};

// Writes the block behind a new bookmark header of the given version,
// replacing an existing section whatever its version. Stream errors pass.
inline bool Write(const std::string& fileName, WrittenVersion written, const std::string& descStr,
                  const std::string& wrProgId, const TPrvdDataBlockObj& block,
                  TPrvdBlockHeaderValidatorObj& validator, std::int32_t wrProgVersion, const Clock* clock,
                  std::string* error) {
    TStrmBookMarkHeader header;
    header.SetDescStr(descStr);
    header.SetWrProgId(wrProgId);
    header.Version = written.version;
    header.SetVersionStr(written.versionStr);
    header.WrProgVersion = wrProgVersion;
    TPrivDataObj prvd;
    prvd.WriteClock = clock;
    std::error_code ec;
    const bool ok = prvd.SaveBlockWithHeader(fileName, !std::filesystem::exists(fileName, ec), validator,
                                             header, block, false);
    if (error != nullptr) {
        *error = prvd.ErrorText();
    }
    return ok;
}

} // namespace kursvang::header_block_io
