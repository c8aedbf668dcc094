#pragma once
// The one set-up object of a run: program title and year, the command line,
// the sibling tax program, the folders, the start mode and the user's
// initials, with the services the run wires to them (the program's price
// database, the window and the customer-list window through the small
// interfaces below). The open customer, its file and its lock belong to the
// customer session (customer_session.h).
//
// It asks the user only through the user-interface seam, so that tests drive
// it without windows.

#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/setup_services.h"
#include "kursvang/foundation/command_line.h"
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

/// What the customer session and the customer-list windows need of the main
/// window; the set-up object holds the window that answers.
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

/// What the customer session needs of the customer-list windows. The program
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
    std::uint8_t StdProcentFlag = 0;
    double StdProcent = 24.0;
    std::string Initialer;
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

    // ---- start-up ----
    void FindSkatProgram();
    void InitPaths();
    bool DecideStartMode();
    bool CheckStartMode();

    // ---- services of the run ----
    void SetHost(SetupHost* host) { host_ = host; }
    SetupHost* Host() const { return host_; }
    void SetKundeListe(KundeListeService* list) { liste_ = list ? list : &noListe_; }
    KundeListeService& KundeListe() { return *liste_; }
    /// The program's price database (not owned; the program hands its own in
    /// at start-up): the customers the session reads take their automatic
    /// prices from it, and the windows show it. Without one nothing is found.
    void SetPrisDatabase(TAutoKurser* db);
    TAutoKurser* PrisDatabase() const { return prisDatabase_; }
    /// The model's look-ups over that database; nullptr when there is none.
    const KursOpslag* Kurser() const { return kurser_.get(); }

private:
    SetupOptions options_;
    TGlobalRec paths_;
    SetupHost* host_ = nullptr;
    TAutoKurser* prisDatabase_ = nullptr;
    std::unique_ptr<const KursOpslag> kurser_;
    NoKundeListe noListe_;
    TSetupObjServices services_{*this};
    KundeListeService* liste_ = &noListe_;
};

/// The customer file a hand-over names: the folder and name of "/K=" (a "|"
/// in the name read as a blank), found as the program finds every customer
/// file, whatever the case of its name; empty when none is handed over.
std::string HandedOverPath(const RTParamRec& rec);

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
