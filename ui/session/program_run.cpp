#include "kursvang/ui/session/program_run.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/setup_obj.h"

#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

void writeProgramStr(const std::string& section, const std::string& name, const std::string& value) {
    bool warned = false, ok = true;
    try {
        WriteStrSetting(true, 0, ApplicationTitle(), 1, section, name, true, "", "", "", value, warned, ok);
    } catch (const std::exception&) {
    }
}

void writeProgramBool(const std::string& section, const std::string& name, bool value) {
    bool warned = false, ok = true;
    try {
        WriteBoolSetting(true, 0, ApplicationTitle(), 1, section, name, true, "", "", "", value, warned, ok);
    } catch (const std::exception&) {
    }
}

} // namespace

CalcBridgeParts MakeCalcBridge(const SetupOptions& options) {
    CalcBridgeParts parts;
    parts.log = std::make_unique<TXMLLog>();
    parts.log->setProgramFolder(ProgramFolder());
    if (options.xmlLog) {
        parts.log->Master = true;
        parts.log->setAllSwitches(true);
    }
    if (options.textLog) {
        parts.log->TextLog = true;
        ShowMessage("OBS. programmet kan være meget langsomt idet der opdateres logfil (/txtlog).",
                    MsgDlgType::Information, mbOK);
    }
    parts.library = std::make_unique<KalkyleLibrary>();
    parts.kalkyle = std::make_unique<KalkyleForbindelse>(*parts.library, *parts.log);
    return parts;
}

void PrepareProgramRun(TXMLLog& log, KalkyleForbindelse* kalkyle,
                       const std::function<void()>& testModeCheck) {
    std::string folder = ProgramFolder();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    writeProgramStr("ProgramInfo", "InstalledIn", folder);
    std::string version = GetVersionText();
    GetVersionWithDll(version, kalkyle);
    writeProgramStr("ProgramInfo", "Version", version);
    if (log.IsEnabled())
        log.OpenDocument();

    InstallHelpFiles();
    const std::string root = UserDataRoot();
    std::error_code ec;
    fs::create_directories(root, ec);
    std::error_code isFolder;
    if (!fs::is_directory(root, isFolder))
        throw Exception("Kan ikke oprette bibliotek: " + root + " (" +
                        (ec         ? ec
                         : isFolder ? isFolder
                                    : std::make_error_code(std::errc::not_a_directory))
                            .message() +
                        ")");
    if (IsTestMode() && testModeCheck)
        testModeCheck();
    {
        bool warned = false, ok = true;
        try {
            WriteStrSetting(true, 0, "", 0, "DataPlaceringer", "LogFilSti", true, "", "", "", root, warned,
                            ok);
        } catch (const std::exception&) {
        }
    }
    // A crash file that cannot be checked must not stop the start: it is noted and passed over.
    if (const std::string problem = crash::EmptyOversizedCrashFile(); !problem.empty())
        CurrentUserInterface().Log(problem);
    writeProgramBool("DefaultSetting", "LangKundeID", true);
}

void ConvertHandedOver(TAnSetupObj& setup, CustomerSession& session) {
    setup.DagsDato = TodayDayNo();
    session.BeginConversion();
    // The quiet run starts no price update, yet the customer must open with the automatic prices the
    // window's opening gives it, or the XML would carry other figures than the window prints: the local
    // price set is loaded as it stands, from disk alone.
    if (TAutoKurser* prices = setup.PrisDatabase(); prices && !prices->LoadPrices())
        CurrentUserInterface().Log("Kursdata kunne ikke indlæses: " + prices->LastLoadError());
    const std::string file = setup.GetStartKundeSti() + "/" + setup.GetStartKundeFil();
    if (!session.Open(file))
        return;
    // What the opening of a customer checks; the quiet run neither saves nor shows.
    if (ReadAppBool(0, "DefaultSetting", "VisPrincipskifteDialog", true)) {
        bool first = false;
        session.Kunde()->CheckStatusSkift(first);
    }
    session.Kunde()->CheckRegnskabsperiode(true);
    // Figures the customer's securities and movements make wrong (a sale
    // beyond the holding, for one) are no figures to hand over; its own data
    // belong to the sibling tax program and never stop the export.
    if (!session.KontrolFoerKonvertering()) {
        session.Close();
        return;
    }
    session.ExportXml();
    session.Close();
}

} // namespace kursvang
