/*
 * Builds the texts a file dialog needs for customer files: the filter entries, the endings that
 * have a preview, and the preview lines themselves. The preview lines come from the customer
 * file's own data, with the running number and the last digit of the year taken from the file
 * name's ending. Separately, a small state shared by the whole process remembers a program name
 * and a base year, from InitVelkarPreview until ResetVelkarPreview.
 */
#include "kursvang/datafiles/kunde_preview.h"

#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/text_utils.h"

#include <mutex>

namespace kursvang {
namespace {

// One instance per process, made on first use by State(). The mutex guards the other three fields,
// so they are read and written only under it.
struct PreviewState {
    std::mutex mutex;
    std::string programName;
    int baseYear = 0;
    bool initialized = false;
};

PreviewState& State() {
    static PreviewState state;
    return state;
}

// "1234567890" becomes "123456-7890"; a text of any other length is returned without a dash.
std::string CprWithDash(std::uint32_t packed) {
    const std::string cpr = PackedToCpr(packed);
    return cpr.size() == 10 ? cpr.substr(0, 6) + "-" + cpr.substr(6) : cpr;
}

} // namespace

// The three fields change under one lock. The getters lock one at a time, however, so two getter
// calls in a row can fall on either side of a reset.
void InitVelkarPreview(const std::string& programName, int baseYear) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().programName = programName;
    State().baseYear = baseYear;
    State().initialized = true;
}

bool VelkarPreviewInitialized() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().initialized;
}

std::string VelkarPreviewProgramName() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().programName;
}

int VelkarPreviewBaseYear() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().baseYear;
}

void ResetVelkarPreview() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().initialized = false;
    State().programName.clear();
    State().baseYear = 0;
}

std::vector<FileFilterEntry> VelkarFilter(const std::string& programName, int baseYear, int aarIndex,
                                          std::uint8_t filterAar) {
    // Index 2 stands for the base year itself. Base year 2020 with index 1 gives 2019, digit "9"
    // and the mask "*.9D*".
    const std::string year = std::to_string(baseYear + aarIndex - 2);
    const std::string digit = year.substr(year.size() - 1);
    std::vector<FileFilterEntry> filter;
    filter.push_back({programName + " " + year + " kundefil (*." + digit + "D*)", "*." + digit + "D*"});
    // filterAar has one bit per year index. The wider entry for other years is left out when the
    // only bit set is that of this index, for example the value 2 for index 1. The range test
    // comes first so that the shift stays within the eight bits.
    const bool onlyThisYear = aarIndex >= 0 && aarIndex < 8 && filterAar == (1u << aarIndex);
    if (!onlyThisYear) {
        filter.push_back({programName + " kundefil (*.*D*)", "*.*D*"});
    }
    filter.push_back({"Alle filer (*.*)", "*.*"});
    return filter;
}

std::vector<std::string> CustomPreviewExtensions() {
    std::vector<std::string> out;
    // Ten year digits times nine running numbers give 90 endings, "0D1" to "9D9".
    for (char first = '0'; first <= '9'; ++first) {
        for (char last = '1'; last <= '9'; ++last) {
            out.push_back(std::string{first, 'D', last});
        }
    }
    return out;
}

bool HasPreviewExtension(const std::string& fileName) {
    const std::string ext = FileExtOnly(FileNameOnly(fileName));
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return ext.size() == 3 && digit(ext[0]) && (ext[1] == 'D' || ext[1] == 'd') && digit(ext[2]);
}

std::string KundeFilAarTekst(int periodStartYear, char aarCiffer) {
    int year = periodStartYear;
    // The file name holds only the last digit of the year, and the period may start the year
    // before. Start 2019 with '0' moves on to 2020 and gives "2020"; start 2019 with '9' stays and
    // gives "2019".
    const int d = aarCiffer - '0';
    if (d < year % 10) {
        ++year;
    }
    return std::to_string(year / 10) + aarCiffer;
}

// An empty result means no preview: the ending does not fit, the data cannot be read, or the
// period has no start day. The ending is tested first because the code further down takes the year
// digit and running number from fixed places in it.
std::vector<std::string> KundeFilPreviewLines(const std::string& path) {
    std::vector<std::string> lines;
    if (!HasPreviewExtension(path)) {
        return lines;
    }
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    try {
        stamdata = LoadPrvdStamdata(path);
    } catch (const std::exception&) {
        return lines;
    }
    if (!stamdata) {
        return lines;
    }
    const std::uint16_t start = StamdataU16(stamdata->Record, stamdata::kStartDag1);
    if (start == 0) {
        return lines;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    DayNoToDMY(start, day, month, year);
    const std::string ext = FileExtOnly(FileNameOnly(path));
    lines.push_back("Dazeviruri " + KundeFilAarTekst(year, ext[0]) + " kundefil");
    lines.push_back("");
    lines.push_back("Filnavn:\t" + TextBefore(FileNameOnly(path), "."));
    lines.push_back("Løbenummer:\t" + ext.substr(2, 1));
    try {
        if (auto k = LoadPrvdLbnrKommentar(path); k && !k->Kommentar.GetValue().empty()) {
            lines.push_back("Kommentar:");
            lines.push_back(k->Kommentar.GetValue());
        }
    } catch (const std::exception&) {
        // The comment is extra; the rest of the preview stands without it.
    }
    lines.push_back("");
    const int civil = StamdataByte(stamdata->Record, stamdata::kCivilStatus);
    lines.push_back(std::string("Civilstand: ") + (civil == 1   ? "Gift"
                                                   : civil == 2 ? "Ugift"
                                                   : civil == 3 ? "Samlevende"
                                                                : ""));
    const auto cpr1 = static_cast<std::uint32_t>(StamdataI32(stamdata->Record, stamdata::kCpr1));
    const auto cpr2 = static_cast<std::uint32_t>(StamdataI32(stamdata->Record, stamdata::kCpr2));
    lines.push_back("");
    // Code 2 has one person. Other codes, unknown ones included, show both persons, and an unknown
    // code leaves the text after "Civilstand" empty.
    if (civil == 2) {
        lines.push_back(CutToChars("Navn:\t" + stamdata->GetNavn(), 86));
        lines.push_back("Cpr:\t" + PackedToCpr(cpr1));
    } else {
        lines.push_back("Person 1");
        lines.push_back(CutToChars("Navn:\t" + stamdata->GetNavn(), 86));
        lines.push_back("Cpr:\t" + CprWithDash(cpr1));
        lines.push_back("");
        lines.push_back("Person 2");
        lines.push_back(CutToChars("Navn:\t" + stamdata->GetNavn2(), 86));
        lines.push_back("Cpr:\t" + CprWithDash(cpr2));
    }
    return lines;
}

} // namespace kursvang
