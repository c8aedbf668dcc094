/*
 * Finds a customer's file in another income year's folder and builds this year's file from it. The
 * search walks year folders by their offset from 2016, and the take-over turns the offset it finds
 * into a source path, or uses the picked file when no customer list is in use. Master data must
 * load before anything is written; the target is settled next, and the writes come last. The
 * status window is hidden before most questions and whenever the take-over ends.
 */
#include "kursvang/ui/session/earlier_year.h"

#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/session/path_parts.h"
#include "kursvang/ui/session/setup_obj.h"

#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;
using namespace ui_paths;

namespace {

// Only the first "%d" is replaced; text without one comes back unchanged.
std::string formatD(std::string text, int value) {
    const auto p = text.find("%d");
    if (p != std::string::npos)
        text.replace(p, 2, std::to_string(value));
    return text;
}

// The host's status window for a scope; hidden at its end, or before a
// question when told.
class StatusShown {
public:
    StatusShown(SetupHost* host, const std::string& text)
        : host_(host) {
        if (host_)
            host_->Status(text);
    }
    // Covers every early return; after an explicit Hide, shown_ keeps the window from being
    // cleared twice.
    ~StatusShown() { Hide(); }
    StatusShown(const StatusShown&) = delete;
    StatusShown& operator=(const StatusShown&) = delete;
    void Hide() {
        if (host_ && shown_)
            host_->Status({});
        shown_ = false;
    }

private:
    SetupHost* host_;
    bool shown_ = true;
};

} // namespace

// The year gives both the folder and the extension: offset -1 with running number '1' means 2015,
// so the path ends in "2015/" plus the file name with extension ".5D1".
std::string EarlierYearFile(const std::string& dataSti, const std::string& kundeFil, int offset,
                            char runningNumber) {
    const int year = 2016 + offset;
    return ResolveKundeFil(
        withSlash(dataSti) + std::to_string(year) + "/" +
        replaceExtension(fileNameOf(kundeFil), "." + std::to_string(year % 10) + "D" + runningNumber));
}

// On success offset holds the year found; on failure it is merely the last one tried, so callers
// must check the result first.
bool FindEarlierYearFile(const std::string& dataSti, const std::string& kundeFil, int& offset,
                         char runningNumber) {
    auto yearFolder = [&](int off) { return withSlash(dataSti) + std::to_string(2016 + off); };
    offset = 1;
    // Climbs past the unbroken run of later year folders, so the walk down starts at the newest of
    // them.
    while (dirExists(yearFolder(offset)))
        ++offset;
    for (int guard = 0; guard < 200; ++guard) {
        --offset;
        // Offset 0 is 2016 itself and is skipped: with folders for 2017 and 2018 the walk goes 2,
        // 1, -1, -2.
        if (offset == 0)
            offset = -1;
        // Positive offsets are passed over without a file test, since a later year can't be a
        // source.
        if (offset <= 0 && fileExists(EarlierYearFile(dataSti, kundeFil, offset, runningNumber)))
            return true;
        // The first gap in the year folders ends the search, even if older folders lie beyond it.
        if (!dirExists(yearFolder(offset)))
            return false;
    }
    return false;
}

bool TakeOverFromEarlierYear(TAnSetupObj& setup, const std::string& name, const std::string& picked,
                             const KundeReader& read, std::string& target) {
    // Master data (and the customer) of the same customer number in an
    // earlier income year become this year's file.
    SetupHost* host = setup.Host();
    StatusShown status(host, "Henter stamdata fra andet indkomstår...");
    const bool liste = IsKundelisteUsed();
    const std::string kundeNr = RemoveExtension(fileNameOf(name));
    std::string source;
    std::string newName = KundeFilNavn(kundeNr, setup.AarCiffer, 1);
    int sourceYear = 0;
    bool found = false;
    if (liste) {
        int offset = 0;
        found = FindEarlierYearFile(setup.GetDataSti(), kundeNr, offset, '1');
        if (found) {
            source = EarlierYearFile(setup.GetDataSti(), kundeNr, offset, '1');
            sourceYear = 2016 + offset;
            // Offsets -1 and -2 (2015 and 2014) pass silently; from -3 (2013) back the user is
            // warned.
            if (offset < -2)
                ShowMessage(
                    "Den kundefil du har valgt eksisterer ikke i indeværende år.\r\nDer bliver overført "
                    "stamdata fra " +
                        std::to_string(sourceYear) +
                        ".\r\nDu bør kontrollere de overførte stamdata grundigt!",
                    MsgDlgType::Warning, mbOK);
            target = withSlash(setup.GetDataSti()) + setup.Aar + "/" + newName;
        }
    } else {
        source = picked;
        found = fileExists(source);
        newName = replaceExtension(fileNameOf(source), "." + setup.AarCiffer + "D1");
        const std::string ext = source.substr(source.find_last_of('.') + 1);
        // The third character from the end of the extension is the year digit: "5D1" gives 2015.
        // Without a digit there, sourceYear stays 0.
        if (ext.size() >= 3 && ext[ext.size() - 3] >= '0' && ext[ext.size() - 3] <= '9')
            sourceYear = 2010 + (ext[ext.size() - 3] - '0');
    }
    if (!found) {
        status.Hide();
        if (ShowMessage("Kundenummer findes ikke. Ønsker du at oprette kunden?", MsgDlgType::Confirmation,
                        mbYes | mbNo) == mrYes &&
            host)
            host->NewKunde(withSlash(setup.GetKundeSti()) + (liste ? newName : fileNameOf(name)));
        return false;
    }
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    try {
        stamdata = LoadPrvdStamdata(source);
    } catch (const std::exception&) {
        // A read that throws ends in the same branch as one that returns nothing.
        stamdata.reset();
    }
    if (!stamdata) {
        status.Hide();
        const int answer = ShowMessage(formatD("Der er fundet en datafil fra %d, men der opstod en fejl ved "
                                               "læsning af filen. Ønsker du at oprette kunden igen i ",
                                               sourceYear) +
                                           setup.Aar + "?",
                                       MsgDlgType::Confirmation, mbYes | mbNo);
        if (answer == mrYes && host)
            host->NewKunde({});
        else if (host)
            host->CloseKunde();
        return false;
    }
    SetStamdataAar(false, setup.Aar, *stamdata);
    std::unique_ptr<TKunde> sourceKunde = read(source);
    TPrvdOverfoerselObj overfoersel;
    // Only sources from 2015 or 2014 are recorded in the transfer data; older ones leave both
    // fields unset.
    if (sourceYear == 2015)
        overfoersel.SidsteAar.SetValue(source);
    else if (sourceYear == 2014)
        overfoersel.ForrigeAar.SetValue(source);
    if (!liste) {
        status.Hide();
        const std::string chosen =
            host ? host->AskSaveFileName(setup.GetKundeSti(), newName,
                                         setup.Options().names.product + " kundefil (*." + setup.AarCiffer +
                                             "D1)|*." + setup.AarCiffer + "D1|")
                 : std::string();
        // Without a host, or with no name chosen, it stops here before any file is written.
        if (chosen.empty())
            return false;
        setup.SetKundeSti(folderOf(chosen));
        target = chosen;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing.
    fs::create_directories(folderOf(target), ec);
    try {
        SavePrvdOverfoersel(target, overfoersel);
        SavePrvdStamdata(target, *stamdata);
        // The customer may be null after the read; the transfer and master data are then still
        // written.
        if (sourceKunde)
            WriteAnlaegData(target, *sourceKunde, nullptr);
    } catch (const std::exception& e) {
        status.Hide();
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        return false;
    }
    return true;
}

} // namespace kursvang
