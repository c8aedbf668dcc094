#pragma once
// Whole-file routines of the standard blocks: each reads or writes one block
// of a private-data file. Loads return nullptr when the file has no such
// block or its header refuses the block's version; a missing, busy or damaged
// file raises the stream error. Saves answer false when nothing was written,
// with a text for the user in `error` when given.

#include "kursvang/datafiles/standard_blocks.h"

#include <memory>
#include <string>

namespace kursvang {

/// The STAMDATA block in memory order.
std::unique_ptr<TPrvdStamdataObj> LoadPrvdStamdata(const std::string& fileName);
/// Writes STAMDATA (exchanged into file order for the write and back again:
/// the block is in memory order afterwards whatever the result). Creates the
/// file when it does not exist.
bool SavePrvdStamdata(const std::string& fileName, TPrvdStamdataObj& block, std::string* error = nullptr);

std::unique_ptr<TPrvdOprListObj> LoadPrvdOperatoerList(const std::string& fileName);
/// Names the list "OPERATOERLIST" and replaces only that section: the other
/// blocks of the file (the sibling programs keep theirs there) stay.
bool SavePrvdOperatoerList(const std::string& fileName, TPrvdOprListObj& list, std::string* error = nullptr);

std::unique_ptr<TPrvdLbnrKommentarObj> LoadPrvdLbnrKommentar(const std::string& fileName);
bool SavePrvdLbnrKommentar(const std::string& fileName, const TPrvdLbnrKommentarObj& block,
                           std::string* error = nullptr);

std::unique_ptr<TPrvdOverfoerselObj> LoadPrvdOverfoersel(const std::string& fileName);
bool SavePrvdOverfoersel(const std::string& fileName, const TPrvdOverfoerselObj& block,
                         std::string* error = nullptr);

/// The customer file (kind 0) or its backup (kind 1) named in the common
/// settings ("Kundeliste" / "Kundefil" or "Backup", current user, no INI
/// fallback); empty when not set.
std::string GetKundelisteFilNavn(int kind);

/// When the customer file named in the settings has no STAMDATA block and its
/// backup has one, copies the backup over it (keeping the backup's date).
/// Never raises: read and copy errors are caught and described in `error`.
/// A file that exists but cannot be read (damaged) is never replaced: the
/// answer is false and `error` holds the read's error. True when the file
/// was restored.
bool RestoreKundefilFromBackup(std::string* error = nullptr);

} // namespace kursvang
