// The set-up object: start mode, folders, the sibling program, the services
// of the run.

#include "kursvang/ui/session/setup_obj.h"

#include "kursvang/datafiles/anlaeg_block.h"
#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/auto_kurser_opslag.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/ui/session/err_logger.h"
#include "kursvang/ui/session/path_parts.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

using namespace ui_paths;

// One function-local pointer serves both accessors below. It is null until SetAnSetupObj stores an
// object, and the object stays owned by whoever created it.
TAnSetupObj*& setupSlot() {
    static TAnSetupObj* setup = nullptr;
    return setup;
}

} // namespace

SetupOptions ConverterSetupOptions() {
    SetupOptions options;
    options.title = "Ostrim:Kursvang 2016";
    options.xmlProgramName = "Brimmel Ostrim:Kursvang 2016";
    options.names = {.skat = "Ostrim:Skat", .product = "Ostrim:Dazeviruri"};
    return options;
}

TAnSetupObj* AnSetupObj() {
    return setupSlot();
}

void SetAnSetupObj(TAnSetupObj* setup) {
    setupSlot() = setup;
}

// The initialiser of a static runs once per process, so a second set-up object registers nothing
// twice. If a registration throws, the static stays uninitialised and the next call starts again
// from the top.
void RegisterCustomerFileServices() {
    static const bool done = [] {
        if (!PrvdLoadList())
            CreatePrvdLoadList();
        TPrvdObjLoad::Register(std::make_unique<TASObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAPObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAnlaegObjLoad>());
        RegisterKundeClasses();
        return true;
    }();
    (void)done;
}

// The order of the steps matters. The command line and the years come before the searches that use
// them, FindSkatProgram and InitPaths come before DecideStartMode, which replaces some of their
// results, and the customer-file context is filled from the settled values.
TAnSetupObj::TAnSetupObj(SetupOptions options)
    : options_(std::move(options)) {
    SetApplicationTitle(options_.title);
    SetSetupServices(&services_);
    Stop = false;
    RegisterCustomerFileServices();
    ReadCommandLine(RTParams);
    // A '|' in the handed-over name stands for a space: "A|B" becomes "A B".
    for (char& c : RTParams.KundeFilNavn)
        if (c == '|')
            c = ' ';
    Aar = kProgramYear;
    KortAar = kProgramYear2;
    // The second character of the short year: "16" gives "6". An empty short year would make
    // substr throw.
    AarCiffer = KortAar.substr(1, 1);
    FindSkatProgram();
    SetPathSettingKey("System");
    InitPaths();
    // After InitPaths, since a start with a handed-over customer replaces the year folder worked
    // out there.
    StartetViaSkat = DecideStartMode();
    StdProcent = 24.0;
    KursOpdateringKoerer = false;
    // The customer-file frame reads what the program contributes to a save.
    KundeFilContext& context = CurrentKundeFilContext();
    // These are copies taken once, so a later change of StandAlone or StdProcent does not reach
    // the context by itself.
    context.standAlone = StandAlone;
    context.stdProcent = StdProcent;
    context.stdFlag = StdProcentFlag != 0;
    // Locking can be switched off in the settings (a single-user set-up).
    InitNoLocking();
}

// The lookup is built anew for each database and dropped with a null one, so the two members
// change as a pair.
void TAnSetupObj::SetPrisDatabase(TAutoKurser* db) {
    prisDatabase_ = db;
    kurser_ = db != nullptr ? std::make_unique<AutoKurserOpslag>(*db) : nullptr;
}

// Records the start mode under the application title, then withdraws the pointers other code could
// still reach. An exception leaving a destructor would end the program, hence the catch of
// everything.
TAnSetupObj::~TAnSetupObj() {
    try {
        bool warned = false, ok = true;
        WriteBoolSetting(true, 0, ApplicationTitle(), 1, "Generel", "IsStandAlone", true, "", "", "",
                         StandAlone, warned, ok);
    } catch (...) {
        // A settings store that cannot be written must not stop the program's end.
    }
    // services_ dies with this object, so its registration must go; services or a set-up object
    // installed by others in the meantime are left alone.
    if (&CurrentSetupServices() == &services_)
        SetSetupServices(nullptr);
    if (AnSetupObj() == this)
        SetAnSetupObj(nullptr);
}

std::string TSetupObjServices::Initialer() const {
    // Before the user has logged in, the program-wide initials answer.
    return setup_.Initialer.empty() ? SetupServices::Initialer() : setup_.Initialer;
}

std::string TSetupObjServices::DataAarSti() const {
    return setup_.GetKundeSti();
}

void TSetupObjServices::RemoveFromFileHistory(const std::string& fileName) {
    if (SetupHost* host = setup_.Host())
        host->RemoveFromFileHistory(fileName);
}

bool TSetupObjServices::RemoveLastUsed(const std::string& path, const std::string& description) {
    SetupHost* host = setup_.Host();
    return host != nullptr && host->RemoveLastUsed(path, description);
}

std::string TAnSetupObj::GetStartKundeFil() const {
    return RTParams.KundeFilNavn;
}

std::string TAnSetupObj::GetStartKundeSti() const {
    return RTParams.KundeSti;
}

// The folder comes from the "InstalledIn" setting and counts when the year's program file is
// really there: for the short year "16" that is "VelkarSKAT16.exe". Otherwise SkatSti stays empty.
// DecideStartMode settles StandAlone afterwards, while SkatSti keeps what is found here.
void TAnSetupObj::FindSkatProgram() {
    StandAlone = true;
    SkatSti.clear();
    const std::string ini = withSlash(WindowsFolder()) + "VelkarSKAT" + KortAar + ".ini";
    const std::string folder = ReadStrSetting(0, "Velkar:Skat " + Aar + " Skattemodul", 2, "ProgramInfo",
                                              "InstalledIn", ini, "ExePath", "InstalledIn", false, "");
    if (!folder.empty() && fileExists(withSlash(folder) + "VelkarSKAT" + KortAar + ".exe")) {
        StandAlone = false;
        SkatSti = folder;
    }
}

void TAnSetupObj::InitPaths() {
    GetDataPaths(Aar, ProgramFolder() + "Indstillinger", "Ostrim.ini", paths_);
    // An installation that names no system folder keeps its system files
    // ("pbk2011.xml", the users file) in the program folder.
    if (paths_.SystemSti.empty())
        paths_.SystemSti = paths_.ProgramSti;
    // After the fallback above, so that the program folder is shortened too when it stands in.
    paths_.SystemSti = GetShortPath(paths_.SystemSti);
    paths_.DataSti = GetShortPath(paths_.DataSti);
    paths_.ArkivSti = GetShortPath(paths_.ArkivSti);
    if (IsKundelisteUsed())
        paths_.DataAarSti = paths_.DataSti.empty() ? std::string() : withSlash(paths_.DataSti) + Aar;
    paths_.ArkivAarSti = paths_.ArkivSti.empty() ? std::string() : withSlash(paths_.ArkivSti) + Aar;
}

std::string HandedOverPath(const RTParamRec& rec) {
    if (rec.KundeFilNavn.empty())
        return {};
    std::string name = rec.KundeFilNavn;
    for (char& c : name)
        if (c == '|')
            c = ' ';
    // The sibling program may hand the file over in a case other than its name's.
    return ResolveKundeFil(withSlash(rec.KundeSti) + name);
}

// A start counts as coming from the tax program when the start code is "4" and the handed-over
// file exists. Everything else runs stand-alone and keeps the year folder from InitPaths.
bool TAnSetupObj::DecideStartMode() {
    const std::string folder = withSlash(RTParams.KundeSti);
    const std::string path = HandedOverPath(RTParams);
    const bool viaSkat = RTParams.StartKode == "4" && !path.empty() && fileExists(path);
    // The name as resolved on disk replaces the handed-over one, whose case may differ, so that
    // later openings find the file.
    if (viaSkat)
        RTParams.KundeFilNavn = fileNameOf(path);
    // A quiet run skips the question and goes on stand-alone. Yes sets Stop for the caller to act
    // on; No continues.
    if (RTParams.StartKode == "4" && !viaSkat && !Quiet()) {
        const std::string text = "Kunden " + RTParams.KundeFilNavn + " eksisterer ikke i dit datakatalog (" +
                                 folder + "). Vil du vende tilbage til " + options_.names.skat +
                                 "? (Hvis ikke startes " + options_.names.product +
                                 " som 'stand alone' version).";
        if (ShowMessage(text, MsgDlgType::Confirmation, mbYes | mbNo) == mrYes)
            Stop = true;
    }
    if (viaSkat) {
        StandAlone = false;
        paths_.DataAarSti = RTParams.KundeSti;
    } else {
        StandAlone = true;
    }
    return viaSkat;
}

// A stand-alone run has no version range to meet. Outside the range the user is told and false
// comes back; ending the start is left to the caller.
bool TAnSetupObj::CheckStartMode() {
    if (StandAlone)
        return true;
    const std::string version = GetVersionNumber();
    if (IsRuntimeVersionInRange(version, MinRuntimeVersion, MaxRuntimeVersion))
        return true;
    ShowMessage(
        "Anlægskartotekmodulet har forkert versionsnummer: " + version +
            ". Det benyttede skattemodul accepterer kun et Anlægskartotekmodul med versionsnummer mellem " +
            MinRuntimeVersion + " og " + MaxRuntimeVersion + ". Opdatér snarest.",
        MsgDlgType::Information, mbOK);
    return false;
}

// Builds the paths without looking at the disk. The two folders may be the same, as when InitPaths
// falls back to the program folder.
std::vector<std::string> RequiredInstallationFiles(const std::string& programFolder,
                                                   const std::string& systemFolder) {
    const std::string p = withSlash(programFolder);
    return {p + "Indstillinger/Ostrim.ini", withSlash(systemFolder) + "pbk2011.xml", p + "libKalkyle.so",
            p + kHelpFileName};
}

} // namespace kursvang
