/*
 * Fills in the named codes, written as %name%, that report headers and footers carry for dates,
 * customers, numbers and the firm. One parser takes its values from a customer object and the path
 * of its file, the other from a replaceable data source and the program's globals.
 * ReplacePrintCodes and ReportUserCodes::Answer both let a parser fill the cell text first and put
 * the page numbers in afterwards. ReportUserCodes keeps its definitions and its parser between
 * calls, and InstallReportUserCodes ties such an object to the callback of a print job.
 */
#include "kursvang/reports/report_codes.h"

#include "kursvang/datafiles/firma_info.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/model/kunde.h"

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace kursvang::reports {

namespace {

// A static inside the function is built at the first call, so the source can be set during
// start-up whatever the order of the program's other statics. It is an empty function until
// SetStdSkatStamdataSource fills it.
std::function<StdSkatStamdata()>& StamdataSource() {
    static std::function<StdSkatStamdata()> source;
    return source;
}

// Callers pass the bare name and the percent signs are added here: "Dato" is found in a text as
// "%Dato%".
void Add(TPrtTextParser& parser, const std::string& name, const std::string& value) {
    parser.Parser().Codes.Add(std::make_unique<print::TKode>(name, "%" + name + "%", value));
}

std::string FileNameOf(const std::string& path) {
    // Both separators: a path may come from a list written on the other system.
    const auto at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string CprText(std::uint32_t packed) {
    return PackedToCpr(packed);
}

/// Whether the customer is a couple with a second person to print: not a company, not
/// unmarried, and person 2 named. Anyone else gets person 1's values alone, so that a header
/// never ends in a dangling " - ".
bool ToPersoner(const TKunde* kunde) {
    return kunde && kunde->Beskatning != 2 && kunde->CivilTilstand != 1 && !kunde->Person2().Navn.empty();
}

} // namespace

std::string PrintCodeDate() {
    return FormatDateTimeStr("dd-mm-yyyy", NowDateTime());
}

std::string PrintCodeTime() {
    return FormatDateTimeStr("hh:nn:ss", NowDateTime());
}

// "1234567890" becomes "123456-7890". A text shorter than six characters gets the dash at its end,
// so an empty number gives "-".
std::string CprWithDash(const std::string& cpr) {
    if (cpr.size() < 6)
        return cpr + "-";
    return cpr.substr(0, 6) + "-" + cpr.substr(6);
}

// The name ends at its first dot: "data/1042.ab1" gives "1042". Without a dot find returns npos,
// and substr then takes the whole name.
std::string KundenummerOfPath(const std::string& path) {
    const std::string name = FileNameOf(path);
    return name.substr(0, name.find('.'));
}

// The last character of the path is the number, so "1042.ab1" gives "1". The empty path is caught
// first because size() - 1 would wrap round and substr would throw.
std::string LoebenummerOfPath(const std::string& path) {
    return path.empty() ? std::string() : path.substr(path.size() - 1);
}

// The customer is held by pointer and may be null; when it is set it must outlive the parser.
TPrintKodeParser::TPrintKodeParser(TPrintDlg& dlg, const TKunde* kunde, std::string kundeFilSti)
    : TPrtTextParser(dlg)
    , kunde_(kunde)
    , kundeFilSti_(std::move(kundeFilSti)) {}

void TPrintKodeParser::RegisterCodes() {
    // With no customer both numbers become "-" and both names stay empty, while the date, the time
    // and the codes taken from the path are filled as usual.
    const std::string cpr1 = CprWithDash(kunde_ ? kunde_->Person1().CprNr : std::string());
    const std::string cpr2 = CprWithDash(kunde_ ? kunde_->Person2().CprNr : std::string());
    const std::string navn1 = kunde_ ? kunde_->Person1().Navn : std::string();
    const std::string navn2 = kunde_ ? kunde_->Person2().Navn : std::string();
    const bool toPersoner = ToPersoner(kunde_);
    Add(*this, "Dato", PrintCodeDate());
    Add(*this, "Klokken", PrintCodeTime());
    Add(*this, "Cpr-nummer person 1", cpr1);
    // Person 2's own codes are filled even for a customer printed as one person; toPersoner
    // governs just the two joined codes.
    Add(*this, "Cpr-nummer person 2", cpr2);
    Add(*this, "Cpr-numre", toPersoner ? cpr1 + " - " + cpr2 : cpr1);
    Add(*this, "Kundenavn 1", navn1);
    Add(*this, "Kundenavn 2", navn2);
    Add(*this, "Kundenavne", toPersoner ? navn1 + " - " + navn2 : navn1);
    Add(*this, "Programnavn", "Kursvang 2016");
    Add(*this, "Kundenummer", KundenummerOfPath(kundeFilSti_));
    Add(*this, "Løbenummer", LoebenummerOfPath(kundeFilSti_));
}

// A later call replaces the earlier source. TStdSkatKodeParser calls the source anew whenever it
// registers its codes, so changed data shows from the next registration on.
void SetStdSkatStamdataSource(std::function<StdSkatStamdata()> source) {
    StamdataSource() = std::move(source);
}

void TStdSkatKodeParser::RegisterCodes() {
    // The first pair of parentheses fetches the stored function and the second calls it. Calling
    // an empty std::function throws, hence the test and the default data.
    const StdSkatStamdata data = StamdataSource() ? StamdataSource()() : StdSkatStamdata{};
    // One person is marked by 2 in this field, whereas ToPersoner reads 1 in CivilTilstand as
    // unmarried; the two numberings must be kept apart.
    const bool enPerson = data.CivilStatus == 2;
    const std::string cpr1 = CprText(data.Cpr1), cpr2 = CprText(data.Cpr2);
    const TFirmaInfo& firma = FirmaInfo();
    std::string kundeNr = KundeFilNavn();
    // Takes out the first dot and up to three characters after it: "1042.ab1" becomes "1042".
    if (const auto dot = kundeNr.find('.'); dot != std::string::npos)
        kundeNr.erase(dot, 4);
    Add(*this, "Dato", PrintCodeDate());
    Add(*this, "Cpr-numre", enPerson ? cpr1 : cpr1 + " - " + cpr2);
    Add(*this, "Cpr-nummer person 1", cpr1);
    Add(*this, "Cpr-nummer person 2", cpr2);
    Add(*this, "Firmaemail", firma.Email);
    Add(*this, "Firmafax", firma.Fax);
    Add(*this, "Firmanavn", FirmaNavn());
    Add(*this, "Firmatelefon", firma.Telefon);
    Add(*this, "Firmaadresse 1", firma.Adresse1);
    Add(*this, "Firmaadresse 2", firma.Adresse2);
    Add(*this, "Klokken", PrintCodeTime());
    Add(*this, "Kundenavne", enPerson ? data.Navn1 : data.Navn1 + " og " + data.Navn2);
    Add(*this, "Kundenavn 1", data.Navn1);
    Add(*this, "Kundenavn 2", data.Navn2);
    Add(*this, "Kundenummer", kundeNr);
    Add(*this, "Løbenummer", LoebenummerOfPath(KundeFilNavn()));
    Add(*this, "Løbenummer tekst", "");
    Add(*this, "Programnavn", ApplicationTitle());
}

void ReplacePrintCodes(TPrintDlg& dlg, int pageKind, int cellNo, int page, int pageCount,
                       TPrtTextParser* parser, std::string& text) {
    // Declared outside the if so that a parser made here is still alive when GetCellText runs
    // through the plain pointer.
    std::unique_ptr<TStdSkatKodeParser> own;
    if (!parser) {
        own = std::make_unique<TStdSkatKodeParser>(dlg);
        parser = own.get();
    }
    parser->GetCellText(pageKind, cellNo, text);
    print::ReplacePageCodes(text, page, pageCount);
}

/// The definition file of one kind (header or footer), read again only when the file changed on disk.
class ReportUserCodes::Definition {
public:
    Definition(std::unique_ptr<TPrintDlg> dlg, const std::string& folder, const char* fileName)
        : dlg_(std::move(dlg)) {
        // An empty folder means the program's own. The path is just stored here; the file is read
        // at the first call of Cells.
        const std::string base = folder.empty() ? ProgramFolder() : folder;
        dlg_->FileName = (std::filesystem::path(base) / fileName).string();
    }
    /// The cells of page kind 0 (first page) or 1 (the others) as the file holds them now.
    const print::TPrtCellList& Cells(int pageKind) {
        struct stat st {};
        const bool exists = ::stat(dlg_->FileName.c_str(), &st) == 0;
        // When stat fails, st keeps its zeros and exists is false. A file that is deleted or turns
        // up later therefore changes the stamp and is loaded again.
        const Stamp now{exists, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        // A missing file gives a stamp equal to the default one, so without read_ the first Load
        // would be skipped for it.
        if (!read_ || now != stamp_) {
            dlg_->Load();
            stamp_ = now;
            read_ = true;
        }
        return pageKind == 0 ? dlg_->PrtCellsPageOne : dlg_->PrtCellsRemainPages;
    }
    TPrintDlg& Dlg() { return *dlg_; }

private:
    // Size, inode and nanoseconds stand beside the seconds so that a file rewritten within the
    // same second, or replaced by another under its name, can still be told apart.
    struct Stamp {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        time_t seconds = 0;
        long nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::unique_ptr<TPrintDlg> dlg_;
    Stamp stamp_;
    bool read_ = false;
};

ReportUserCodes::ReportUserCodes(const std::string& folder, const TKunde* kunde, std::string kundeFilSti)
    : header_(std::make_unique<Definition>(std::make_unique<print::TPrintHeaderDlg>(), folder,
                                           print::kHeaderFileName))
    , footer_(std::make_unique<Definition>(std::make_unique<print::TPrintFooterDlg>(), folder,
                                           print::kFooterFileName))
    , kunde_(kunde)
    , kundeFilSti_(std::move(kundeFilSti)) {}

// Defined here, where Definition is a complete type, because the unique_ptr members need that to
// delete it.
ReportUserCodes::~ReportUserCodes() = default;

// The code is both input and answer: a text that does not parse as a header or footer code is left
// as it came.
void ReportUserCodes::Answer(int page, int totalPages, std::string& code) {
    const print::HeadFootCode hf = print::ParseHeadFootCode(code);
    if (!hf.valid)
        return;
    // The codes hold the date and time: registered again when the clock shows another second.
    std::string clock = PrintCodeDate() + ' ' + PrintCodeTime();
    if (!parser_ || clock != clock_) {
        // The header's dialog serves footer codes too, since the cells to read are handed to
        // CellText separately.
        parser_ = std::make_unique<TPrintKodeParser>(header_->Dlg(), kunde_, kundeFilSti_);
        clock_ = std::move(clock);
    }
    const print::TPrtCellList& cells = (hf.footer ? *footer_ : *header_).Cells(page > 1 ? 1 : 0);
    std::string text;
    parser_->CellText(cells, hf.cellNo, text);
    print::ReplacePageCodes(text, page, totalPages);
    code = std::move(text);
}

// Builds everything for one answer and drops it again, so the definition file is read at each
// call. For a whole print job InstallReportUserCodes keeps the object instead.
void AnswerReportUserCode(const std::string& folder, const TKunde* kunde, const std::string& kundeFilSti,
                          int page, int totalPages, std::string& code) {
    ReportUserCodes(folder, kunde, kundeFilSti).Answer(page, totalPages, code);
}

void InstallReportUserCodes(print::TProgPrint& print, std::string folder, const TKunde* kunde,
                            std::string kundeFilSti) {
    // The callback must be copyable, which an object with unique_ptr members is not, so the copies
    // share one through a shared_ptr. The customer is still a plain pointer and has to live as
    // long as the callback is used.
    auto answers = std::make_shared<ReportUserCodes>(folder, kunde, std::move(kundeFilSti));
    print.OnGetUserCode2 = [answers](print::TProgPrint&, std::uint8_t, int page, int totPages,
                                     std::string& code) { answers->Answer(page, totPages, code); };
}

} // namespace kursvang::reports
