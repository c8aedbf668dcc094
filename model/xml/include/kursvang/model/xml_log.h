#pragma once
// Log of calculation calls: an XML document with one element per bridge operation (the records handed to
// the calculation library and read back, field by field) and a plain text file with one line per library
// call. Both are diagnostics and stay off unless switched on.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace kursvang {

// Switch numbers of the operations (1 to 18).
enum LogSwitch : int {
    swBeregnNyeStykvaerdier = 1,
    swBeregnAarlAktie = 2,
    swBeregnGranseKontrol = 3,
    swBeregnAvanceAktie = 4,
    swBeregnSimAvance = 5,
    swBeregnStatusAktie = 6,
    swBeregnOvsOgNoteAktie = 7,
    swBeregnNoteRegnskabAktie = 8,
    swBeregnTotalOvsAktie = 9,
    swBeregnAarlObligation = 10,
    swBeregnAvanceObligation = 11,
    swBeregnStatusObligation = 12,
    swBeregnOvsOgNoteObligation = 13,
    swBeregnNoteRegnskabObligation = 14,
    swBeregnTotalOvsObligation = 15,
    swBeregnOverfoerPRSkat = 16,
    swModtagVersionsNummer = 17,
    swBeregnAvanceAktieAlt = 18,
};

class TXMLLog {
public:
    TXMLLog();
    ~TXMLLog();
    TXMLLog(const TXMLLog&) = delete;
    TXMLLog& operator=(const TXMLLog&) = delete;

    bool Master = false;        // write the hand-in elements
    bool Sammenligning = false; // comparison mode: dates are written too
    bool TextLog = false;       // write the text log

    bool switchOn(int number) const;        // 1..18; false outside
    void setSwitch(int number, bool value); // ignored outside 1..18
    void setAllSwitches(bool value);

    // Master or any switch.
    bool IsEnabled() const;

    // The folder of DLLDATALOG.XML (the program folder) and of log.txt (the current folder unless set).
    void setProgramFolder(std::filesystem::path folder) { programFolder_ = std::move(folder); }
    void setTextLogFolder(std::filesystem::path folder) { textLogFolder_ = std::move(folder); }
    const std::filesystem::path& programFolder() const { return programFolder_; }

    // The texts of the "VersionsInformation" element: the program's version text (the program context's
    // unless set) and a reader of the library's interface version (asked once, when the root is made; the
    // bridges install one).
    void setVersionText(std::string text) { versionText_ = std::move(text); }
    void setLibraryVersionReader(std::function<double()> reader) { libraryVersion_ = std::move(reader); }
    // Each bridge over this log (one per customer's calculation, all over one library) attaches the reader
    // of its library; the reader goes with the last of them.
    void attachLibraryVersionReader(std::function<double()> reader) {
        if (libraryReaders_++ == 0)
            libraryVersion_ = std::move(reader);
    }
    void detachLibraryVersionReader() {
        if (libraryReaders_ > 0 && --libraryReaders_ == 0)
            libraryVersion_ = nullptr;
    }

    bool isOpen() const { return doc_ != nullptr; }

    // When enabled: a new empty document. Otherwise nothing.
    void OpenDocument();
    // When enabled and open: saves as DLLDATALOG.XML in the program folder and closes.
    void SaveAndClose();
    // The same with the given file name.
    void SaveToFileAndClose(const std::filesystem::path& fileName);

    // When enabled: adds an operation element named Name below the root (making the root and its
    // "VersionsInformation" first); a document is opened when none is. Returns an empty node when disabled.
    pugi::xml_node AddCallNode(std::string_view name);

    // When the text log is on: appends Line and a line end to log.txt.
    void WriteTextLog(std::string_view line);

    // The document text as it would be saved (for tests); empty when closed.
    std::string documentText() const;

    static constexpr const char* kLogFileName = "DLLDATALOG.XML";
    static constexpr const char* kTextLogFileName = "log.txt";

private:
    void saveTo(const std::filesystem::path& file);

    std::array<bool, 19> switches_{};
    std::unique_ptr<pugi::xml_document> doc_;
    std::filesystem::path programFolder_;
    std::filesystem::path textLogFolder_{"."};
    std::string versionText_;
    std::function<double()> libraryVersion_;
    int libraryReaders_ = 0;
};

// Value texts of the log.
namespace xmllog {
// Two decimals, halves away from zero, decimal comma, no thousands separator: 1234.5 -> "1234,50".
std::string amount(double value);
// A day number as "dd-mm-yyyy" (day 0 is 30-12-1899).
std::string date(double dayNumber);
// A record date field (9 bytes "ddmmyyyy" and NUL) as "dd-mm-yyyy" of its day number.
std::string recDate(const char* field);
// A record text field up to its first NUL, at most Size bytes, converted to UTF-8.
std::string text(const char* field, std::size_t size);

// Helpers that add a child element with a text.
void addText(pugi::xml_node parent, const char* name, std::string_view value);
void addInt(pugi::xml_node parent, const char* name, long long value);
void addAmount(pugi::xml_node parent, const char* name, double value);
void addPair(pugi::xml_node parent, const char* name, double p1, double p2);
} // namespace xmllog

} // namespace kursvang
