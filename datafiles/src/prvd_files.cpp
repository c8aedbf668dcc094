/*
 * Loads and saves single blocks of a private-data file, each call through its own short-lived
 * TPrivDataObj, and can put the backup in place of a customer file that has no STAMDATA block. A
 * load gives null when the block is absent or of another class. The STAMDATA record is in memory
 * order for callers and in file order on disk, so it is exchanged after loading and around saving.
 */
#include "kursvang/datafiles/prvd_files.h"

#include "kursvang/datafiles/priv_data.h"
#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/settings.h"

#include <filesystem>

namespace kursvang {
namespace {

template <class T>
std::unique_ptr<T> LoadOne(const std::string& fileName, const std::string& blockName) {
    TPrivDataObj prvd;
    std::unique_ptr<TObjStrmBase> obj = prvd.LoadBlock(fileName, blockName);
    auto* typed = dynamic_cast<T*>(obj.get());
    if (typed == nullptr) {
        return nullptr;
    }
    // Ownership moves only after the cast has succeeded. On the null path above, `obj` still owns
    // the block and deletes it.
    obj.release();
    return std::unique_ptr<T>(typed);
}

bool FileExists(const std::string& fileName) {
    std::error_code ec;
    return std::filesystem::exists(fileName, ec);
}

bool SaveOne(const std::string& fileName, const TPrvdDataBlockObj& block, std::string* error) {
    TPrivDataObj prvd;
    // Existence is looked up once, so the two flags passed to SaveBlock agree even if the file
    // appears or vanishes in between.
    const bool exists = FileExists(fileName);
    const bool ok = prvd.SaveBlock(fileName, !exists, block, exists);
    // The text is assigned after a success too, so nothing from an earlier call stays in the
    // caller's string.
    if (error != nullptr) {
        *error = prvd.ErrorText();
    }
    return ok;
}

} // namespace

std::unique_ptr<TPrvdStamdataObj> LoadPrvdStamdata(const std::string& fileName) {
    auto block = LoadOne<TPrvdStamdataObj>(fileName, "STAMDATA");
    if (block) {
        ExchangeStamdataOrder(block->Record);
    }
    return block;
}

bool SavePrvdStamdata(const std::string& fileName, TPrvdStamdataObj& block, std::string* error) {
    // The record is written in file order and handed back in memory order, also on an exception.
    struct Exchanged {
        explicit Exchanged(TPrvdStamdataObj& b)
            : block(b) {
            ExchangeStamdataOrder(block.Record);
        }
        ~Exchanged() { ExchangeStamdataOrder(block.Record); }
        TPrvdStamdataObj& block;
    } exchanged(block);
    // The block's record is in file order while SaveOne runs, so no other thread may read it until
    // this returns.
    return SaveOne(fileName, block, error);
}

std::unique_ptr<TPrvdOprListObj> LoadPrvdOperatoerList(const std::string& fileName) {
    TPrivDataObj prvd;
    if (!prvd.LoadAll(fileName)) {
        return nullptr;
    }
    const std::int32_t index = prvd.IndexOfBlock("OPERATOERLIST");
    if (index < 0) {
        return nullptr;
    }
    auto* list = dynamic_cast<TPrvdOprListObj*>(prvd.BlockAt(index));
    // The list found belongs to `prvd`, which ends with this function, so the caller gets a copy.
    return list != nullptr ? CloneAs(*list) : nullptr;
}

bool SavePrvdOperatoerList(const std::string& fileName, TPrvdOprListObj& list, std::string* error) {
    // The list is stored under the name LoadPrvdOperatoerList searches for, which is why the
    // parameter is not const. The other savers leave the bookmark as the caller set it.
    list.SetBookMarkStr("OPERATOERLIST");
    return SaveOne(fileName, list, error);
}

std::unique_ptr<TPrvdLbnrKommentarObj> LoadPrvdLbnrKommentar(const std::string& fileName) {
    return LoadOne<TPrvdLbnrKommentarObj>(fileName, "LBNRKOMMENTAR");
}

bool SavePrvdLbnrKommentar(const std::string& fileName, const TPrvdLbnrKommentarObj& block,
                           std::string* error) {
    return SaveOne(fileName, block, error);
}

std::unique_ptr<TPrvdOverfoerselObj> LoadPrvdOverfoersel(const std::string& fileName) {
    return LoadOne<TPrvdOverfoerselObj>(fileName, "OVERFOERSEL");
}

bool SavePrvdOverfoersel(const std::string& fileName, const TPrvdOverfoerselObj& block, std::string* error) {
    return SaveOne(fileName, block, error);
}

std::string GetKundelisteFilNavn(int kind) {
    // Kind 0 names the customer file, and every other value the backup.
    return ReadStrSetting(0, std::string(), 0, "Kundeliste", kind == 0 ? "Kundefil" : "Backup", "", "", "",
                          false, "");
}

// Returns true only when the backup has been copied. False with an empty text means there was
// nothing to do: a file name is not configured, or the customer file has its STAMDATA. False with
// a text means a failure.
bool RestoreKundefilFromBackup(std::string* error) {
    const std::string file = GetKundelisteFilNavn(0);
    const std::string backup = GetKundelisteFilNavn(1);
    const auto report = [error](const std::string& text) {
        if (error != nullptr) {
            *error = text;
        }
        return false;
    };
    // Clears the caller's text first, so that the early returns below leave it empty.
    report("");
    if (file.empty() || backup.empty()) {
        return false;
    }
    try {
        // Null without an exception is the one result that leads on to the backup: the file could
        // be read but gave no STAMDATA.
        if (LoadPrvdStamdata(file)) {
            return false;
        }
    } catch (const std::exception& e) {
        if (!FileExists(file)) {
            return report("Kundefilen " + file + " findes ikke: " + e.what());
        }
        // A file that exists but cannot be read is damaged: the caller gets
        // the read's error, and the file stays as it is for whoever can
        // rescue it; the backup is never copied over it.
        return report("Kundefilen " + file +
                      " kunne ikke læses og er ikke erstattet af sikkerhedskopien: " + e.what());
    }
    try {
        // The backup is loaded before anything is copied, so one without STAMDATA cannot take the
        // customer file's place.
        if (!LoadPrvdStamdata(backup)) {
            return report("Sikkerhedskopien " + backup + " har ingen stamdata.");
        }
        if (!CopyFileKeepDate(backup, file, true)) {
            return report("Sikkerhedskopien " + backup + " kunne ikke kopieres.");
        }
    } catch (const std::exception& e) {
        return report("Kundefilen kunne ikke hentes fra sikkerhedskopien " + backup + ": " + e.what());
    }
    return true;
}

} // namespace kursvang
