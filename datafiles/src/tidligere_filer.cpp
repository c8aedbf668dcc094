/*
 * Finds, checks and stores the links from a customer file to the files of the two years before it.
 * Load takes the links kept in the file's transfer block and searches the disk for those that are
 * blank, and Save writes them back to the file that Load accepted. The check functions are
 * separate, so a caller can test the chosen files in between.
 */
#include "kursvang/datafiles/tidligere_filer.h"

#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/text_utils.h"

#include <filesystem>

namespace kursvang {
namespace {

// The error-code overload keeps file system errors from throwing; they count as not found, as do
// folders.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

} // namespace

std::string FindTidligereFil(const std::string& kundeFil, int year) {
    if (kundeFil.empty()) {
        return {};
    }
    // For a file ending in "K" and the year 2023 the extension becomes "3DK".
    const std::string wanted = ForceFileExt(kundeFil, std::to_string(year % 10) + "D" + kundeFil.back());
    const std::string found = ResolveKundeFil(wanted);
    return FileExists(found) ? found : std::string();
}

bool CheckTidligereFil(const std::string& file, int year) {
    if (!FileExists(file)) {
        return false;
    }
    // One digit cannot tell 2013 from 2023, so the start date below decides.
    const std::string ext = FileExtOnly(FileNameOnly(file));
    if (ext.empty() || ext.substr(0, 1) != std::to_string(year % 10)) {
        return false;
    }
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    try {
        stamdata = LoadPrvdStamdata(file);
    } catch (const std::exception&) {
        return false;
    }
    if (!stamdata) {
        return false;
    }
    const std::uint16_t start = StamdataU16(stamdata->Record, stamdata::kStartDag1);
    // With no start date there is nothing to contradict the digit, so the file passes.
    if (start == 0) {
        return true;
    }
    int day = 0;
    int month = 0;
    int y = 0;
    DayNoToDMY(start, day, month, y);
    return KundeFilAarTekst(y, ext[0]) == std::to_string(year);
}

bool TidligereFilerOk(const std::string& sidste, const std::string& forrige, int year,
                      const TidligereCheck& check) {
    // An empty path passes, but a named file fails when no check function is given.
    auto passes = [&](const std::string& file, int y) { return file.empty() || (check && check(file, y)); };
    return passes(sidste, year - 1) && passes(forrige, year - 2);
}

bool TidligereFilerModel::Load(const std::string& kundeFil, int year) {
    if (!FileExists(kundeFil)) {
        return false;
    }
    // Set after the existence test, so a failed Load leaves the model unchanged.
    kundeFil_ = kundeFil;
    std::unique_ptr<TPrvdOverfoerselObj> block;
    try {
        block = LoadPrvdOverfoersel(kundeFil);
    } catch (const std::exception&) {
        // An unreadable block counts as blank, and the search takes over.
        block.reset();
    }
    sidste = block ? block->SidsteAar.GetValue() : std::string();
    forrige = block ? block->ForrigeAar.GetValue() : std::string();
    if (sidste.empty()) {
        sidste = FindTidligereFil(kundeFil, year - 1);
    }
    if (forrige.empty()) {
        forrige = FindTidligereFil(kundeFil, year - 2);
    }
    return true;
}

bool TidligereFilerModel::Save(std::string* error) {
    // Start from the block as it is, so the sibling programs' places stay.
    std::unique_ptr<TPrvdOverfoerselObj> block;
    try {
        block = LoadPrvdOverfoersel(kundeFil_);
    } catch (const std::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        // Stops here, since a fresh block would wipe the other places.
        return false;
    }
    if (!block) {
        block = std::make_unique<TPrvdOverfoerselObj>();
    }
    block->SidsteAar.SetValue(sidste);
    block->ForrigeAar.SetValue(forrige);
    try {
        return SavePrvdOverfoersel(kundeFil_, *block, error);
    } catch (const std::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return false;
    }
}

} // namespace kursvang
