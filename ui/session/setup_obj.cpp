// The set-up object: start mode, folders, and the file-level work on
// customer files.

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

TAnSetupObj*& setupSlot() {
    static TAnSetupObj* setup = nullptr;
    return setup;
}

std::string formatD(std::string text, int value) {
    const auto p = text.find("%d");
    if (p != std::string::npos)
        text.replace(p, 2, std::to_string(value));
    return text;
}

bool isReadOnly(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    // Tests run as root, for whom access() always grants writing: the file's
    // own write bits decide, as the read-only attribute does elsewhere.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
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

TAnSetupObj::TAnSetupObj(SetupOptions options)
    : options_(std::move(options)) {
    SetApplicationTitle(options_.title);
    SetSetupServices(&services_);
    Stop = false;
    kundeFilNavn_.clear();
    RegisterCustomerFileServices();
    ReadCommandLine(RTParams);
    for (char& c : RTParams.KundeFilNavn)
        if (c == '|')
            c = ' ';
    Aar = kProgramYear;
    KortAar = kProgramYear2;
    AarCiffer = KortAar.substr(1, 1);
    FindSkatProgram();
    SetPathSettingKey("System");
    InitPaths();
    StartetViaSkat = DecideStartMode();
    StdProcent = 24.0;
    KursOpdateringKoerer = false;
    // The customer-file frame reads what the program contributes to a save.
    KundeFilContext& context = CurrentKundeFilContext();
    context.standAlone = StandAlone;
    context.stdProcent = StdProcent;
    context.stdFlag = StdProcentFlag != 0;
    // Locking can be switched off in the settings (a single-user set-up).
    InitNoLocking();
}

void TAnSetupObj::SetPrisDatabase(TAutoKurser* db) {
    prisDatabase_ = db;
    kurser_ = db != nullptr ? std::make_unique<AutoKurserOpslag>(*db) : nullptr;
}

TAnSetupObj::~TAnSetupObj() {
    try {
        bool warned = false, ok = true;
        WriteBoolSetting(true, 0, ApplicationTitle(), 1, "Generel", "IsStandAlone", true, "", "", "",
                         StandAlone, warned, ok);
    } catch (...) {
        // A settings store that cannot be written must not stop the program's end.
    }
    ReleaseKundeLock();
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
    paths_.SystemSti = GetShortPath(paths_.SystemSti);
    paths_.DataSti = GetShortPath(paths_.DataSti);
    paths_.ArkivSti = GetShortPath(paths_.ArkivSti);
    if (IsKundelisteUsed())
        paths_.DataAarSti = paths_.DataSti.empty() ? std::string() : withSlash(paths_.DataSti) + Aar;
    paths_.ArkivAarSti = paths_.ArkivSti.empty() ? std::string() : withSlash(paths_.ArkivSti) + Aar;
}

bool TAnSetupObj::DecideStartMode() {
    const std::string folder = withSlash(RTParams.KundeSti);
    // The sibling program may hand the file over in a case other than its name's.
    const std::string path =
        RTParams.KundeFilNavn.empty() ? std::string() : ResolveKundeFil(folder + RTParams.KundeFilNavn);
    const bool viaSkat = RTParams.StartKode == "4" && !RTParams.KundeFilNavn.empty() && fileExists(path);
    if (viaSkat)
        RTParams.KundeFilNavn = fileNameOf(path);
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

std::unique_ptr<KundensBeregning> TAnSetupObj::beregningFor(TKunde& kunde) const {
    if (!kalkyle_ || kunde.GetBeregning())
        return nullptr;
    return kalkyle_->BeregningFor(kunde);
}

void TAnSetupObj::closeHostKunde() {
    if (host_)
        host_->CloseKunde();
}

bool TAnSetupObj::OpenKunde(const std::string& name, bool showMessages) {
    {
        bool warned = false, ok = true;
        try {
            WriteIntSetting(true, 0, ApplicationTitle(), 1, "Generel", "LastOpendFileVer", true, "", "", "",
                            0, warned, ok);
        } catch (...) {
        }
    }
    const bool liste = IsKundelisteUsed();
    // A number typed or listed in upper case finds the file whatever the case of its name.
    std::string target = ResolveKundeFil(liste ? withSlash(GetKundeSti()) + fileNameOf(name) : name);
    bool convert = false;

    if (!fileExists(target)) {
        const std::string last = GetLastChar(fileNameOf(name));
        const char c = last.empty() ? '9' : last[0];
        const int runningNumber = (c >= '0' && c <= '9') ? c - '0' : 9;
        if (runningNumber >= 2) {
            if (showMessages)
                ShowMessage(
                    formatD("Kundenummer findes ikke med dette løbenummer i dette indkomstår (%d). Du bør "
                            "genopbygge kundelisten.",
                            2016),
                    MsgDlgType::Information, mbOK);
            closeHostKunde();
            return false;
        }
        if (runningNumber == 0) {
            ShowMessage("Kundenummer findes ikke. Du bør genopbygge kundelisten.", MsgDlgType::Information,
                        mbOK);
            closeHostKunde();
            return false;
        }
        std::string newTarget;
        if (!takeOverFromEarlierYear(name, showMessages, newTarget))
            return false;
        target = newTarget;
        convert = true;
    }

    if (!fileExists(target)) {
        if (showMessages)
            ShowMessage("Kundefil ikke fundet: " + target, MsgDlgType::Warning, mbOK);
        return false;
    }
    // The file is locked before it is read, and the lock of the customer open
    // so far goes only once this one is read: a file that cannot be read
    // leaves the open customer locked and is not left locked itself.
    TakenKundeLock taken;
    if (StandAlone && takeKundeLock(target, taken))
        return false;
    bool read = false;
    struct Settle {
        TAnSetupObj& setup;
        const TakenKundeLock& taken;
        const bool& read;
        ~Settle() { setup.settleKundeLock(taken, read); }
    } settle{*this, taken, read};
    // The file's own customer block decides whether it comes from an older
    // program (below 680) and is converted: the version of the block read
    // before belongs to another file, and would convert (and write back with
    // its dates a year on) a current file opened after an old one.
    try {
        const AnlaegBlockInfo block = ExamineAnlaegBlock(target);
        if (block.status != AnlaegBlockStatus::Absent && block.version < 680)
            convert = true;
    } catch (const std::exception&) {
        // A damaged file is reported by the read below.
    }
    bool notFound = false;
    std::unique_ptr<TKunde> kunde = LoadKunde(target, notFound, false, convert);
    if (!kunde)
        return false;
    kundeFilNavn_ = target;
    if (convert) {
        // A customer stored by an older program is written back at once in
        // the current layout (the quiet converter never writes).
        if (!Quiet()) {
            OverfoerselTal overfoersel;
            const auto beregning = beregningFor(*kunde);
            BeregnOverfoerselTalTilGem(*kunde, overfoersel);
            WriteAnlaegData(target, *kunde, &overfoersel);
        }
    }
    if (notFound) {
        kunde = MakeBusinessObj<TKunde>(nullptr);
        kundeFilNavn_ = target;
    }
    // "&Husk senest valgte række": the table panels go back to the places the customer remembers.
    kunde->GenskabTabelPosition = ReadAppBool(0, "DefaultSetting", "HuskTabel", true) ? 1 : 0;
    read = true;
    loaded_ = std::move(kunde);
    current_ = loaded_.get();
    KundeAaben = true;
    if (host_)
        host_->SelectPerson(current_->PersonValgt == 1);
    return true;
}

namespace {

// The host's status window for a scope; hidden at its end, or before a
// question when told.
class StatusShown {
public:
    StatusShown(SetupHost* host, const std::string& text)
        : host_(host) {
        if (host_)
            host_->Status(text);
    }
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

bool TAnSetupObj::takeOverFromEarlierYear(const std::string& name, bool showMessages, std::string& target) {
    // Master data (and the customer) of the same customer number in an
    // earlier income year become this year's file.
    StatusShown status(host_, "Henter stamdata fra andet indkomstår...");
    const bool liste = IsKundelisteUsed();
    const std::string kundeNr = RemoveExtension(fileNameOf(name));
    std::string source;
    std::string newName = KundeFilNavn(kundeNr, AarCiffer, 1);
    int sourceYear = 0;
    bool found = false;
    const std::string keptName = kundeFilNavn_;
    if (liste) {
        kundeFilNavn_ = kundeNr;
        int offset = 0;
        found = FindEarlierYearFile(offset, '1');
        if (found)
            source = EarlierYearFile(offset, '1');
        kundeFilNavn_ = keptName;
        if (found) {
            sourceYear = 2016 + offset;
            if (offset < -2)
                ShowMessage(
                    "Den kundefil du har valgt eksisterer ikke i indeværende år.\r\nDer bliver overført "
                    "stamdata fra " +
                        std::to_string(sourceYear) +
                        ".\r\nDu bør kontrollere de overførte stamdata grundigt!",
                    MsgDlgType::Warning, mbOK);
            target = withSlash(GetDataSti()) + Aar + "/" + newName;
        }
    } else {
        source = kundeFilNavn_;
        found = fileExists(source);
        newName = replaceExtension(fileNameOf(source), "." + AarCiffer + "D1");
        const std::string ext = source.substr(source.find_last_of('.') + 1);
        if (ext.size() >= 3 && ext[ext.size() - 3] >= '0' && ext[ext.size() - 3] <= '9')
            sourceYear = 2010 + (ext[ext.size() - 3] - '0');
    }
    if (!found) {
        status.Hide();
        if (showMessages &&
            ShowMessage("Kundenummer findes ikke. Ønsker du at oprette kunden?", MsgDlgType::Confirmation,
                        mbYes | mbNo) == mrYes &&
            host_)
            host_->NewKunde(withSlash(GetKundeSti()) + (liste ? newName : fileNameOf(name)));
        return false;
    }
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    try {
        stamdata = LoadPrvdStamdata(source);
    } catch (const std::exception&) {
        stamdata.reset();
    }
    if (!stamdata) {
        status.Hide();
        if (showMessages) {
            const int answer =
                ShowMessage(formatD("Der er fundet en datafil fra %d, men der opstod en fejl ved læsning "
                                    "af filen. Ønsker du at oprette kunden igen i ",
                                    sourceYear) +
                                Aar + "?",
                            MsgDlgType::Confirmation, mbYes | mbNo);
            if (answer == mrYes && host_)
                host_->NewKunde({});
            else
                closeHostKunde();
        }
        return false;
    }
    SetStamdataAar(false, Aar, *stamdata);
    bool notFound = false;
    std::unique_ptr<TKunde> sourceKunde = LoadKunde(source, notFound, false, false);
    TPrvdOverfoerselObj overfoersel;
    if (sourceYear == 2015)
        overfoersel.SidsteAar.SetValue(source);
    else if (sourceYear == 2014)
        overfoersel.ForrigeAar.SetValue(source);
    if (!liste) {
        status.Hide();
        const std::string chosen = host_
                                       ? host_->AskSaveFileName(GetKundeSti(), newName,
                                                                options_.names.product + " kundefil (*." +
                                                                    AarCiffer + "D1)|*." + AarCiffer + "D1|")
                                       : std::string();
        if (chosen.empty())
            return false;
        SetKundeSti(folderOf(chosen));
        target = chosen;
    }
    std::error_code ec;
    fs::create_directories(folderOf(target), ec);
    try {
        SavePrvdOverfoersel(target, overfoersel);
        SavePrvdStamdata(target, *stamdata);
        if (sourceKunde)
            WriteAnlaegData(target, *sourceKunde, nullptr);
    } catch (const std::exception& e) {
        status.Hide();
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        return false;
    }
    return true;
}

bool TAnSetupObj::ChooseKunde() {
    int mode = 1;
    int rebuiltMode = 0;
    while (mode == 1 || mode == 2) {
        std::string chosen;
        bool empty = false;
        const int code = liste_->ShowKundeListe(mode, chosen, empty);
        if (!empty) {
            if (code == 0 && chosen.empty())
                return false;
            if (code == 0) {
                if (OpenKunde(chosen, true))
                    return true;
                mode = 1;
            } else if (code == 1 || code == 2) {
                mode = code;
            } else {
                return false;
            }
            rebuiltMode = 0;
            continue;
        }
        // A list that stays empty after its rebuild is not rebuilt again.
        if (rebuiltMode == mode)
            return false;
        if (GetKundeSti().empty() && host_)
            host_->EditDataPlaceringer();
        rebuiltMode = mode;
        if (RebuildKundeListe(mode))
            continue;
        if (mode == 1 && !GetArkivKundeSti().empty() &&
            ShowMessage("Vil du gå til arkiv-kundelisten nu?", MsgDlgType::Confirmation, mbYes | mbNo) ==
                mrYes) {
            mode = 2;
            continue;
        }
        return false;
    }
    return false;
}

bool TAnSetupObj::RebuildKundeListe(int mode) {
    bool filled = false;
    bool failed = false;
    try {
        filled = liste_->RebuildKundeListe(mode);
    } catch (const std::exception&) {
        failed = true;
    }
    if (filled)
        return true;
    const char* text = "Der er opstået en fejl ifm. rebuild af kundelisten.";
    if (!failed && mode == 1)
        text = "Kundelisten indeholder ingen kunder.";
    else if (!failed && mode == 2)
        text = "Arkivkundelisten indeholder ingen kunder.";
    ShowMessage(text, MsgDlgType::Information, mbOK);
    return false;
}

std::unique_ptr<TKunde> TAnSetupObj::LoadKunde(const std::string& file, bool& notFound, bool copyPeriod,
                                               bool convert) {
    notFound = false;
    if (!fileExists(file)) {
        notFound = true;
        return nullptr;
    }
    if (isReadOnly(file)) {
        const std::string text =
            "Du forsøger at åbne en kundefil der er skrivebeskyttet, dette er desværre ikke muligt.\r\nFjern "
            "skrivebeskyttelsen og prøv igen.";
        NoteConversionFailure(kExitFailed, "Kundefilen " + file + " er skrivebeskyttet: " + text);
        ShowMessage(text, MsgDlgType::Error, mbOK | mbCancel);
        return nullptr;
    }
    // A file that is no customer file (or holds nothing of a customer) is
    // refused: it never becomes an empty customer that a later save would
    // write over the file.
    auto refuse = [&](int exitCode, const std::string& text) -> std::unique_ptr<TKunde> {
        NoteConversionFailure(exitCode, text);
        ShowMessage(text, MsgDlgType::Error, mbOK);
        return nullptr;
    };
    std::unique_ptr<TKunde> kunde;
    try {
        kunde = LoadAnlaegData(file);
        if (kunde) {
            // What is calculated while the customer is read here runs on a calculation made for it.
            const auto beregning = beregningFor(*kunde);
            // A customer of an older program's file has its bonds' accrued interest computed anew, by the
            // run's calculation (reading the file computed nothing); the prices come after it, as they always
            // have.
            if (kunde->HandelsrenterBeregnesVedAabning() && kunde->GetBeregning())
                kunde->BeregnHandelsrenterVedAabning();
            kunde->SetKurser(kurser_.get());
            kunde->AnvendKurserEfterIndlaesning();
            LoadKundeStamdata(file, *kunde, TKundeFilModel{});
            if (copyPeriod && current_) {
                kunde->StartDato = current_->StartDato;
                kunde->SlutDato = current_->SlutDato;
            }
            if (kundeFilNavn_.empty())
                kundeFilNavn_ = file;
            if (convert) {
                if (kunde->CountAktier(true) > 0)
                    kunde->BeregnAarligOplAktier();
                if (kunde->CountObligationer(2, true) > 0)
                    kunde->BeregnAarligOplObligationer();
                kunde->FlytFraTilDatoerEtAar();
            }
        } else {
            // The converter exports this program's customer: a file without
            // one (the sibling's file of a customer never entered here) has
            // nothing to export.
            if (Quiet())
                return refuse(kExitNotCustomerFile, "Kundefilen " + file +
                                                        " indeholder ingen værdipapirdata og kan ikke "
                                                        "konverteres til XML.");
            // A customer file the sibling program made holds master data only.
            kunde = MakeBusinessObj<TKunde>(nullptr);
            if (!LoadKundeStamdata(file, *kunde, TKundeFilModel{}))
                return refuse(kExitNotCustomerFile,
                              "Filen " + file +
                                  " indeholder hverken kundedata eller stamdata og kan ikke åbnes.");
            kundeFilNavn_ = file;
        }
    } catch (const EIkkeKundeFil& e) {
        return refuse(kExitNotCustomerFile, e.what());
    } catch (const std::exception& e) {
        NoteConversionFailure(kExitFailed,
                              "Kundefilen " + file + " kunne ikke læses: " + CutAtNullChar(e.what()));
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        return nullptr;
    }
    return kunde;
}

std::string TAnSetupObj::EarlierYearFile(int offset, char runningNumber) const {
    const int year = 2016 + offset;
    return ResolveKundeFil(
        withSlash(GetDataSti()) + std::to_string(year) + "/" +
        replaceExtension(fileNameOf(kundeFilNavn_), "." + std::to_string(year % 10) + "D" + runningNumber));
}

bool TAnSetupObj::FindEarlierYearFile(int& offset, char runningNumber) {
    auto yearFolder = [&](int off) { return withSlash(GetDataSti()) + std::to_string(2016 + off); };
    offset = 1;
    while (dirExists(yearFolder(offset)))
        ++offset;
    for (int guard = 0; guard < 200; ++guard) {
        --offset;
        if (offset == 0)
            offset = -1;
        if (offset <= 0 && fileExists(EarlierYearFile(offset, runningNumber)))
            return true;
        if (!dirExists(yearFolder(offset)))
            return false;
    }
    return false;
}

bool TAnSetupObj::SaveKunde(const std::string& file, bool& failed) {
    failed = false;
    if (!current_) {
        failed = true;
        return false;
    }
    CurrentKundeFilContext().standAlone = StandAlone;
    bool stamdataOk = true;
    if (StandAlone) {
        std::error_code ec;
        fs::create_directories(folderOf(file), ec);
        if (!dirExists(folderOf(file))) {
            failed = true;
            ShowMessage("Filen kan ikke gemmes idet datastien ikke eksisterer, denne skal rettes under "
                        "'System' menuen "
                        "og derefter 'Stihenvisninger...'.",
                        MsgDlgType::Error, mbOK);
            return false;
        }
    }
    WriteAnlaegDataResult result;
    try {
        // One replacement of the file: master data (stand-alone only), the
        // customer block and the transfer blocks with the figures computed here.
        OverfoerselTal overfoersel;
        const auto beregning = beregningFor(*current_);
        BeregnOverfoerselTalTilGem(*current_, overfoersel);
        result = SaveKundeFil(file, *current_, TKundeFilModel{}, &overfoersel);
    } catch (const std::exception& e) {
        failed = true;
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        return false;
    }
    if (StandAlone) {
        stamdataOk = result.stamdataWritten;
        if (stamdataOk) {
            std::string error;
            if (!liste_->UpdateKundeListe(file, error) && IsKundelisteUsed())
                ShowMessage("Der opstod problemer med opdatering af kundelisten.\r\r" + error,
                            MsgDlgType::Warning, mbOK);
        }
    }
    if (!result.kundeWritten || !stamdataOk) {
        failed = true;
        if (!result.errorText.empty())
            ShowMessage(result.errorText, MsgDlgType::Error, mbOK);
        return false;
    }
    kundeFilNavn_ = file;
    return true;
}

bool TAnSetupObj::MoveKundeLock(const std::string& file) {
    // The new file is locked before the old lock goes: a refused lock leaves
    // the open customer locked.
    TakenKundeLock taken;
    if (takeKundeLock(file, taken))
        return true;
    settleKundeLock(taken, true);
    return false;
}

bool TAnSetupObj::takeKundeLock(const std::string& file, TakenKundeLock& taken) {
    taken = {};
    if (NoLocking())
        return false;
    const std::string lock = KundeLockFileName(file);
    if (!lockFile_.empty() && lock == lockFile_ && HoldsKundeLock(lock))
        return false;
    if (!LockKundeFil(RemoveExtension(fileNameOf(file)), lock, false, true, 2))
        return true;
    taken = {true, lockFile_};
    lockFile_ = lock;
    return false;
}

void TAnSetupObj::settleKundeLock(const TakenKundeLock& taken, bool keep) {
    if (!taken.taken)
        return;
    if (keep) {
        if (!taken.before.empty() && taken.before != lockFile_)
            UnlockKundeFil(taken.before);
        return;
    }
    UnlockKundeFil(lockFile_);
    lockFile_ = taken.before;
}

void TAnSetupObj::ReleaseKundeLock() {
    if (!lockFile_.empty()) {
        UnlockKundeFil(lockFile_);
        lockFile_.clear();
    }
}

void TAnSetupObj::BeginConversion() {
    conversionFailure_.reset();
    lastExport_.clear();
    calcErrorsBefore_ = TErrLogger::Instance().Lines().size();
}

void TAnSetupObj::NoteConversionFailure(int exitCode, const std::string& line) {
    if (Quiet() && !conversionFailure_)
        conversionFailure_ = ConverterFailure{exitCode, line};
}

std::string TAnSetupObj::Kunde2Xml() {
    if (!current_ || kundeFilNavn_.empty())
        return {};
    const std::string file = KundeXmlFile(kundeFilNavn_);
    if (const auto refused = XmlWouldReplaceKundeFil(kundeFilNavn_)) {
        NoteConversionFailure(kExitFailed, *refused);
        ShowMessage(*refused, MsgDlgType::Error, mbOK);
        return {};
    }
    try {
        OverfoerselTal overfoersel;
        const auto beregning = beregningFor(*current_);
        BeregnOverfoerselTal(*current_, overfoersel);
        if (!Quiet()) {
            ExportKundeXML(file, *current_, TKundeFilModel{}, overfoersel, options_.xmlProgramName,
                           GetVersionText(), false);
        } else {
            // Written into a work file as it is built; it replaces the
            // export only when whole.
            KundeXmlFil xml(file, *current_, TKundeFilModel{}, overfoersel, options_.xmlProgramName,
                            GetVersionText(), true);
            // A calculation that failed on the way (since the file was
            // opened; its message went to the log) leaves figures out too.
            if (xml.Missing().empty()) {
                const std::vector<std::string> errors = TErrLogger::Instance().Lines();
                const std::string prefix = kundeFilNavn_ + ": ";
                for (std::size_t i = std::min(calcErrorsBefore_, errors.size()); i < errors.size(); ++i) {
                    const std::string& e = errors[i];
                    xml.Missing().push_back("tal fra en beregning (" +
                                            (e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : e) + ")");
                }
            }
            if (!xml.Missing().empty()) {
                std::string what;
                for (const std::string& m : xml.Missing())
                    what += (what.empty() ? "" : "; ") + m;
                NoteConversionFailure(kExitPartial, "Eksporten af " + kundeFilNavn_ +
                                                        " er ufuldstændig, og der er ikke skrevet nogen "
                                                        "XML. Mangler: " +
                                                        what);
                return {};
            }
            if (const std::string reason = xml.TryCommit(); !reason.empty()) {
                NoteConversionFailure(kExitFailed, "XML-filen " + file + " kunne ikke skrives: " + reason);
                return {};
            }
        }
    } catch (const std::exception& e) {
        NoteConversionFailure(kExitFailed,
                              "XML-filen " + file + " kunne ikke skrives: " + CutAtNullChar(e.what()));
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
        return {};
    }
    lastExport_ = file;
    return file;
}

std::vector<std::string> RequiredInstallationFiles(const std::string& programFolder,
                                                   const std::string& systemFolder) {
    const std::string p = withSlash(programFolder);
    return {p + "Indstillinger/Ostrim.ini", withSlash(systemFolder) + "pbk2011.xml", p + "libKalkyle.so",
            p + kHelpFileName};
}

} // namespace kursvang
