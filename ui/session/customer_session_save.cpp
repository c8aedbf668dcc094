// The session's writing of the open customer: save, save as, the XML export,
// and what a quiet conversion came to.

#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kundens_graenser.h"
#include "kursvang/model/person.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/err_logger.h"
#include "kursvang/ui/session/path_parts.h"
#include "kursvang/ui/session/setup_obj.h"

#include <algorithm>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;
using namespace ui_paths;

namespace {

// The persons whose limits lack entry prices, by number and name ("person 1 (Jens Lund) og person 2 (Inger
// Lund)"); empty when none lacks one.
std::string personerUdenIndgangsvaerdier(const TKunde& kunde) {
    const std::vector<TPersonNavn> personer = PersonerUdenIndgangsvaerdier(kunde);
    std::string tekst;
    for (std::size_t i = 0; i < personer.size(); ++i) {
        const TPerson& person = personer[i] == pPerson1 ? kunde.Person1() : kunde.Person2();
        const std::string navn = TrimBoth(person.Navn);
        // The first name gets no separator, the last gets " og " and those between get ", ". The
        // test for the first must come before the test for the last: a single person is both, and
        // the text would otherwise begin with " og ".
        tekst += (i == 0                     ? ""
                  : i + 1 == personer.size() ? " og "
                                             : ", ") +
                 std::string("person ") + (personer[i] == pPerson1 ? "1" : "2") +
                 (navn.empty() ? "" : " (" + navn + ")");
    }
    return tekst;
}

} // namespace

// Moves the lock to the target, writes, and only then makes the target the session's file. A
// refused lock returns before anything is written or `writing` is called, with the old name and
// lock as they were. A failed write puts both back, so a save under a new name that fails leaves
// the customer tied to its earlier file.
CustomerSession::SaveResult CustomerSession::SaveTo(const std::string& file,
                                                    const std::function<void(bool writing)>& writing) {
    if (!kunde_)
        return SaveResult::Failed;
    const std::string keptName = fileName_;
    if (setup_.StandAlone && lock_.MoveTo(file))
        return SaveResult::LockRefused;
    if (writing)
        writing(true);
    const bool saved = write(file);
    // Called before the result is looked at, so the caller also hears the end of a write that
    // returned false.
    if (writing)
        writing(false);
    if (!saved) {
        fileName_ = keptName;
        // When the save was to the same file, its lock is already held and this changes nothing. A
        // customer without an earlier name has no lock to go back to, so the one on the target is
        // released instead.
        if (setup_.StandAlone && !keptName.empty())
            lock_.MoveTo(keptName);
        else if (setup_.StandAlone && keptName.empty())
            lock_.Release();
        return SaveResult::Failed;
    }
    fileName_ = file;
    // The customer as just written becomes the one IsModified compares with, and unsaved_ is
    // cleared. After a failed save this is not reached, so the changes still count as unsaved.
    keepReference();
    return SaveResult::Saved;
}

// Needs an open customer, which SaveTo has checked. Returns true only when the customer block was
// written and, in a stand-alone run, the master data as well.
bool CustomerSession::write(const std::string& file) {
    CurrentKundeFilContext().standAlone = setup_.StandAlone;
    if (setup_.StandAlone) {
        std::error_code ec;
        // The error code keeps a failure from throwing; the folder check that follows decides,
        // whether the folder was there before or has just been made.
        fs::create_directories(folderOf(file), ec);
        if (!dirExists(folderOf(file))) {
            ShowMessage("Filen kan ikke gemmes idet datastien ikke eksisterer, denne skal rettes under "
                        "'System' menuen "
                        "og derefter 'Stihenvisninger...'.",
                        MsgDlgType::Error, mbOK);
            return false;
        }
    }
    if (dirExists(file)) {
        ShowMessage(
            "Kunden kan ikke gemmes i " + file +
                ": der står en mappe med det navn. Kunden er ikke gemt, men dine ændringer er bevaret.",
            MsgDlgType::Error, mbOK);
        return false;
    }
    WriteAnlaegDataResult result;
    try {
        // One replacement of the file: master data (stand-alone only), the
        // customer block and the transfer blocks with the figures computed here.
        OverfoerselTal overfoersel;
        // Not read here, but it must live until the figures are computed and the file is written.
        // beregningFor gives null when the customer already has a calculation, or when the session
        // has no connection to make one from.
        const auto beregning = beregningFor(*kunde_);
        BeregnOverfoerselTalTilGem(*kunde_, overfoersel);
        result = SaveKundeFil(file, *kunde_, TKundeFilModel{}, &overfoersel);
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        return false;
    }
    bool stamdataOk = true;
    if (setup_.StandAlone) {
        // Counts in a stand-alone run only; otherwise stamdataOk stays true whatever the result
        // says of the master data.
        stamdataOk = result.stamdataWritten;
        if (stamdataOk) {
            std::string error;
            // The file is already written at this point, so a list that cannot be updated gives at
            // most a warning, and none when the list is not in use. The save still succeeds.
            if (!setup_.KundeListe().UpdateKundeListe(file, error) && IsKundelisteUsed())
                ShowMessage("Der opstod problemer med opdatering af kundelisten.\r\r" + error,
                            MsgDlgType::Warning, mbOK);
        }
    }
    if (!result.kundeWritten || !stamdataOk) {
        if (!result.errorText.empty())
            ShowMessage(result.errorText, MsgDlgType::Error, mbOK);
        return false;
    }
    return true;
}

void CustomerSession::BeginConversion() {
    conversion_ = {};
    // ExportXml takes log lines from this count on as errors of this conversion, so the count must
    // be taken before the file is opened.
    calcErrorsBefore_ = TErrLogger::Instance().Lines().size();
}

void CustomerSession::NoteConversionFailure(int exitCode, const std::string& line) {
    // The first failure is kept and later ones are dropped, so the cause is reported and not what
    // followed from it. Outside the quiet converter nothing is noted.
    if (setup_.Quiet() && !conversion_.failure)
        conversion_.failure = ConverterFailure{exitCode, line};
}

// Returns the path of the XML file, or an empty string when there is no named customer or the
// export failed. In a quiet run the two outcomes are also left in conversion_, as `exported` or
// `failure`.
std::string CustomerSession::ExportXml() {
    if (!kunde_ || fileName_.empty())
        return {};
    const std::string file = KundeXmlFile(fileName_);
    // Checked before anything is computed or opened for writing, so a refusal leaves the files as
    // they are.
    if (const auto refused = XmlWouldReplaceKundeFil(fileName_)) {
        NoteConversionFailure(kExitFailed, *refused);
        ShowMessage(*refused, MsgDlgType::Error, mbOK);
        return {};
    }
    try {
        OverfoerselTal overfoersel;
        const auto beregning = beregningFor(*kunde_);
        BeregnOverfoerselTal(*kunde_, overfoersel);
        const std::string& programName = setup_.Options().xmlProgramName;
        if (!setup_.Quiet()) {
            ExportKundeXML(file, *kunde_, TKundeFilModel{}, overfoersel, programName, GetVersionText(),
                           false);
        } else {
            // The figures of a sale over the limits would be worked out at prices of 0: a customer whose
            // limits lack prices after the export's own limit control hands over none.
            if (const std::string personer = personerUdenIndgangsvaerdier(*kunde_); !personer.empty()) {
                NoteConversionFailure(
                    kExitInvalidCustomer,
                    RefusedCustomerLine(fileName_, "der mangler indgangsværdier (kurser) for " + personer +
                                                       " til aktieavancen."));
                return {};
            }
            // Written into a work file as it is built; it replaces the
            // export only when whole.
            KundeXmlFil xml(file, *kunde_, TKundeFilModel{}, overfoersel, programName, GetVersionText(),
                            true);
            // A calculation that failed on the way (since the file was
            // opened; its message went to the log) leaves figures out too.
            if (xml.Missing().empty()) {
                const std::vector<std::string> errors = TErrLogger::Instance().Lines();
                const std::string prefix = fileName_ + ": ";
                // With 5 lines counted at the start and 7 now, the lines at index 5 and 6 are
                // taken. The min covers a log that has become shorter: with 3 lines left the loop
                // starts at 3 and takes none.
                for (std::size_t i = std::min(calcErrorsBefore_, errors.size()); i < errors.size(); ++i) {
                    const std::string& e = errors[i];
                    // The file name is cut from the front of a log line because the failure text
                    // built below already names the file.
                    xml.Missing().push_back("tal fra en beregning (" +
                                            (e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : e) + ")");
                }
            }
            if (!xml.Missing().empty()) {
                std::string what;
                for (const std::string& m : xml.Missing())
                    what += (what.empty() ? "" : "; ") + m;
                NoteConversionFailure(kExitPartial, "Eksporten af " + fileName_ +
                                                        " er ufuldstændig, og der er ikke skrevet nogen "
                                                        "XML. Mangler: " +
                                                        what);
                return {};
            }
            // An empty reason means the export was replaced; any other text says why it was not.
            if (const std::string reason = xml.TryCommit(); !reason.empty()) {
                NoteConversionFailure(
                    kExitFailed,
                    NotConvertedLine("XML-filen " + file + " kunne ikke skrives (" + reason + ")",
                                     fileName_));
                return {};
            }
        }
    } catch (const std::exception& e) {
        NoteConversionFailure(kExitFailed, NotConvertedLine("XML-filen " + file + " kunne ikke skrives (" +
                                                                CutAtNullChar(e.what()) + ")",
                                                            fileName_));
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        return {};
    }
    // Set last, so a path stands here only after an export that went through.
    conversion_.exported = file;
    return file;
}

} // namespace kursvang
