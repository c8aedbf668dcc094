#pragma once
// The one set-up object of a run: program title and year, the command line,
// the sibling tax program, the folders, the start mode, the open customer
// file's name and lock, the user's initials, and the file-level work on
// customer files (open by name with take-over from an earlier year, read,
// save, lock, XML export).
//
// It asks the user only through the user-interface seam, and reaches the main
// window and the customer-list window through the small interfaces below, so
// that tests drive it without windows.

#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/setup_services.h"
#include "kursvang/foundation/product_names.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/session/konverter_run.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kursvang {

class TAutoKurser;

/// What the set-up object needs of the main window.
class SetupHost {
public:
    virtual ~SetupHost() = default;
    /// Closes the window's customer (the start panel shows again).
    virtual void CloseKunde() = 0;
    /// Starts a new customer in the window; with a name, saves it at once
    /// under that full path.
    virtual void NewKunde(const std::string& saveAs) = 0;
    /// Selects person 2 (true) or person 1.
    virtual void SelectPerson(bool person2) = 0;
    /// Asks for the name of a new file (save dialog); empty when cancelled.
    virtual std::string AskSaveFileName(const std::string& folder, const std::string& proposed,
                                        const std::string& filter) = 0;
    /// Removes a file name (without folder) from the recent-files list.
    virtual void RemoveFromFileHistory(const std::string& /*fileName*/) {}
    /// Removes the start panel's last-used entry with that path; true when
    /// one was removed.
    virtual bool RemoveLastUsed(const std::string& /*path*/, const std::string& /*description*/) {
        return false;
    }
    /// The data-folder dialog; true when the data folder is valid afterwards.
    virtual bool EditDataPlaceringer() { return false; }
    /// Shows the status window with a text during a long file operation; an
    /// empty text hides it.
    virtual void Status(const std::string& /*text*/) {}
};

/// What the set-up object needs of the customer-list windows. The program
/// installs the real list; until then a stand-in reports an empty list.
class KundeListeService {
public:
    virtual ~KundeListeService() = default;
    /// Shows the list of a mode (1 local, 2 archive) for the user to choose
    /// from. The result is the list window's code: 0 closed, with the chosen
    /// customer's file in `chosen` (empty when none was chosen), -1
    /// cancelled, 1 or 2 the list the user asked for next. A list without
    /// entries is not shown: `empty` tells so.
    virtual int ShowKundeListe(int mode, std::string& chosen, bool& empty) = 0;
    /// Rebuilds and reloads a list (1 local, 2 archive) from the customer
    /// files; true when it has entries afterwards.
    virtual bool RebuildKundeListe(int mode) = 0;
    /// Writes a customer file's entry into the local list; false with an
    /// error text when that failed.
    virtual bool UpdateKundeListe(const std::string& file, std::string& error) = 0;
};

/// The stand-in until the customer-list windows join: no customers.
class NoKundeListe : public KundeListeService {
public:
    int ShowKundeListe(int, std::string& chosen, bool& empty) override {
        chosen.clear();
        empty = true;
        return 0;
    }
    bool RebuildKundeListe(int) override { return false; }
    bool UpdateKundeListe(const std::string&, std::string&) override { return true; }
};

struct SetupOptions {
    /// The program title ("Kursvang 2016"; the converter passes its own).
    std::string title = "Kursvang 2016";
    /// The converter's quiet run: never asks, never shows.
    bool quiet = false;
    /// The converter's "/xml" and "/txtlog": the calculation log's switches.
    bool xmlLog = false;
    bool textLog = false;
    /// The product name in the XML export.
    std::string xmlProgramName = "Brimmel Kursvang 2016";
    /// The names the texts give the sibling tax program and this program's customer files.
    ProductNames names;
};

/// The converter's options: its own title and the product names of its texts
/// and its XML.
SetupOptions ConverterSetupOptions();

class TAnSetupObj;
class KalkyleForbindelse;
class KundensBeregning;

/// What the customer-list windows ask of the set-up object: the user's
/// initials, the data folder of the income year, and the recent-files and
/// last-used lists of the main window.
class TSetupObjServices : public SetupServices {
public:
    explicit TSetupObjServices(TAnSetupObj& setup)
        : setup_(setup) {}
    std::string Initialer() const override;
    std::string DataAarSti() const override;
    void RemoveFromFileHistory(const std::string& fileName) override;
    bool RemoveLastUsed(const std::string& path, const std::string& description) override;

private:
    TAnSetupObj& setup_;
};

class TAnSetupObj {
public:
    explicit TAnSetupObj(SetupOptions options = {});
    ~TAnSetupObj();
    TAnSetupObj(const TAnSetupObj&) = delete;
    TAnSetupObj& operator=(const TAnSetupObj&) = delete;

    // ---- fields ----
    bool StandAlone = true;
    std::string SkatSti;
    std::string KortAar = "16";
    std::string Aar = "2016";
    std::string AarCiffer = "6";
    bool StartetViaSkat = false;
    bool KundeAaben = false;
    std::uint8_t StdProcentFlag = 0;
    double StdProcent = 24.0;
    std::string Initialer;
    std::string KundeInitialer;
    std::uint16_t DagsDato = 0;
    bool XPStil = true;
    bool Stop = false;
    bool KursOpdateringKoerer = false;

    const SetupOptions& Options() const { return options_; }
    bool Quiet() const { return options_.quiet; }

    // ---- paths ----
    std::string GetDataSti() const { return paths_.DataSti; }
    std::string GetArkivSti() const { return paths_.ArkivSti; }
    std::string GetKundeSti() const { return paths_.DataAarSti; }
    std::string GetArkivKundeSti() const { return paths_.ArkivAarSti; }
    std::string GetSystemSti() const { return paths_.SystemSti; }
    std::string GetProgramSti() const { return paths_.ProgramSti; }
    void SetKundeSti(const std::string& folder) { paths_.DataAarSti = folder; }
    TGlobalRec& Paths() { return paths_; }
    /// The handed-over customer file name, without folder.
    std::string GetStartKundeFil() const;
    /// The handed-over folder, without trailing separator.
    std::string GetStartKundeSti() const;

    std::string GetKundeFilNavn() const { return kundeFilNavn_; }
    void SetKundeFilNavn(const std::string& name) { kundeFilNavn_ = name; }
    void ClearKundeFilNavn() { kundeFilNavn_.clear(); }

    // ---- start-up ----
    void FindSkatProgram();
    void InitPaths();
    bool DecideStartMode();
    bool CheckStartMode();

    // ---- customer files ----
    /// The run's calculation library (not owned; none: nothing is calculated
    /// here), from which a customer read here gets its own calculation for as
    /// long as it is worked on here; the open customer has the session's.
    void SetKalkyle(KalkyleForbindelse* kalkyle) { kalkyle_ = kalkyle; }
    KalkyleForbindelse* Kalkyle() const { return kalkyle_; }
    void SetHost(SetupHost* host) { host_ = host; }
    SetupHost* Host() const { return host_; }
    void SetKundeListe(KundeListeService* list) { liste_ = list ? list : &noListe_; }
    KundeListeService& KundeListe() { return *liste_; }
    /// The program's price database (not owned; the program hands its own in
    /// at start-up): the customers read here take their automatic prices from
    /// it, and the windows show it. Without one nothing is found.
    void SetPrisDatabase(TAutoKurser* db);
    TAutoKurser* PrisDatabase() const { return prisDatabase_; }
    /// The model's look-ups over that database; nullptr when there is none.
    const KursOpslag* Kurser() const { return kurser_.get(); }

    /// Opens a customer file into the current customer; true on success.
    bool OpenKunde(const std::string& name, bool showMessages);
    /// The customer-list loop; true when a customer was opened. An empty
    /// list is rebuilt from the customer files (the data folders are asked
    /// for first when there are none), and an empty local list offers the
    /// archive.
    bool ChooseKunde();
    /// Rebuilds a list (1 local, 2 archive); false, after saying so, when it
    /// is empty or could not be rebuilt.
    bool RebuildKundeListe(int mode);
    /// Saves the current customer; `failed` reports a refused write. True
    /// only when every write the save needs succeeded.
    bool SaveKunde(const std::string& file, bool& failed);
    /// Reads a customer from a file (nullptr when none; `notFound` when the
    /// file is missing). A customer of an older program's file gets its
    /// bonds' accrued interest computed anew (on a calculation made for it
    /// here for the read); then the price database is applied to it, before anything
    /// else is read into it.
    std::unique_ptr<TKunde> LoadKunde(const std::string& file, bool& notFound, bool copyPeriod, bool convert);
    /// Searches the year folders from the newest down to the year before this
    /// one for the file of `runningNumber` of the customer number that
    /// `KundeFilNavn` holds; true with its year as `offset` from 2016.
    bool FindEarlierYearFile(int& offset, char runningNumber);
    /// That file in the year 2016 + `offset`, found whatever the case of its name.
    std::string EarlierYearFile(int offset, char runningNumber) const;
    /// Moves the customer-file lock to the file; true means refused (the lock
    /// held so far is kept then).
    bool MoveKundeLock(const std::string& file);
    /// Releases the lock held for the open customer file.
    void ReleaseKundeLock();
    /// The lock file held now (empty when none).
    std::string HeldLockFile() const { return lockFile_; }
    /// Exports the current customer as XML into "VP" of the per-user data
    /// root; the file written (empty when nothing was written). The quiet
    /// converter writes only a whole export: when the export, or a
    /// calculation since BeginConversion, failed it writes nothing and notes
    /// the failure.
    std::string Kunde2Xml();
    /// The file the last export wrote (empty when none).
    std::string LastExport() const { return lastExport_; }

    // ---- the converter's quiet conversion ----
    /// Starts a conversion: no failure noted yet, and calculation errors
    /// count from here.
    void BeginConversion();
    /// Notes why the conversion fails (the first note wins).
    void NoteConversionFailure(int exitCode, const std::string& line);
    const std::optional<ConverterFailure>& ConversionFailure() const { return conversionFailure_; }

    /// The customer a read left behind (the main window takes it over).
    std::unique_ptr<TKunde> TakeCurrentKunde() { return std::move(loaded_); }
    TKunde* CurrentKunde() const { return current_; }
    void SetCurrentKunde(TKunde* kunde) { current_ = kunde; }

private:
    // A lock taken for a file about to be opened, beside the lock held before.
    struct TakenKundeLock {
        bool taken = false;
        std::string before;
    };
    // Locks `file` while the lock held so far stays held; true means refused.
    bool takeKundeLock(const std::string& file, TakenKundeLock& taken);
    // Keeps the taken lock and releases the one held before (`keep`), or
    // releases the taken lock and holds the one of before again.
    void settleKundeLock(const TakenKundeLock& taken, bool keep);
    bool takeOverFromEarlierYear(const std::string& name, bool showMessages, std::string& target);
    void closeHostKunde();
    // A calculation made for a customer read here, kept by the caller while it calculates; none when the
    // customer has one already (the open customer's is the session's) or there is no library.
    std::unique_ptr<KundensBeregning> beregningFor(TKunde& kunde) const;

    SetupOptions options_;
    TGlobalRec paths_;
    std::string kundeFilNavn_;
    std::string lockFile_;
    std::string lastExport_;
    SetupHost* host_ = nullptr;
    TAutoKurser* prisDatabase_ = nullptr;
    std::unique_ptr<const KursOpslag> kurser_;
    KalkyleForbindelse* kalkyle_ = nullptr;
    NoKundeListe noListe_;
    TSetupObjServices services_{*this};
    KundeListeService* liste_ = &noListe_;
    std::unique_ptr<TKunde> loaded_;
    TKunde* current_ = nullptr;
    std::optional<ConverterFailure> conversionFailure_;
    std::size_t calcErrorsBefore_ = 0;
};

/// The set-up object of the run (nullptr before the main block creates it).
TAnSetupObj* AnSetupObj();
void SetAnSetupObj(TAnSetupObj* setup);

/// Registers the private-data loaders, the model's classes and the
/// customer-file frame (idempotent).
void RegisterCustomerFileServices();

/// The six files a complete installation has.
std::vector<std::string> RequiredInstallationFiles(const std::string& programFolder,
                                                   const std::string& systemFolder);

} // namespace kursvang
