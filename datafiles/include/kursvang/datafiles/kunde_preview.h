#pragma once
// The customer-file open dialog's rules: the filter of one income year's
// customer files and the short preview of a selected customer file (year,
// name, running number, comment, civil status, names and CPR numbers).

#include "kursvang/foundation/exception.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kursvang {

class EVelkarPreviewNotInitialized : public Exception {
public:
    EVelkarPreviewNotInitialized()
        : Exception("VelkarPreview not initialized") {}
};

/// Stores the program name of the filter texts and the base (income) year.
void InitVelkarPreview(const std::string& programName, int baseYear);
bool VelkarPreviewInitialized();
std::string VelkarPreviewProgramName();
int VelkarPreviewBaseYear();
/// For tests: back to the state before InitVelkarPreview.
void ResetVelkarPreview();

/// One entry of an open dialog's filter: what the user reads, and the mask.
struct FileFilterEntry {
    std::string description;
    std::string mask;
};

/// The filter for a year index (the year is base year + index - 2) and a set
/// of year indexes (bit n for index n): only the year's customer files and all
/// files when the set is exactly that index, else also every year's customer files.
std::vector<FileFilterEntry> VelkarFilter(const std::string& programName, int baseYear, int aarIndex,
                                          std::uint8_t filterAar);
/// The extensions that get a preview: digit, "D", digit 1 to 9 ("0D1" .. "9D9").
std::vector<std::string> CustomPreviewExtensions();
/// Whether a file name's extension is digit, "D" in either case, digit.
bool HasPreviewExtension(const std::string& fileName);

/// The income year a customer file belongs to, from the year of its period
/// start and the year digit of its name ("2016" for 2015 and "6").
std::string KundeFilAarTekst(int periodStartYear, char aarCiffer);

/// The preview lines of a customer file ("\t" between label and value);
/// empty when the file is no readable customer file or has no period start.
std::vector<std::string> KundeFilPreviewLines(const std::string& path);

} // namespace kursvang
