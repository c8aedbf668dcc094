#pragma once
// The open customer of a run, and its one owner: the customer being worked
// on, the copy that tells whether it was changed, the file it belongs to and
// the lock held for that file, and what is done to them: open a customer file
// (with the take-over from an earlier year), read one, start a new customer,
// save it, save it as, close it, export it as XML, and what a quiet
// conversion came to. Plain C++ without Qt: the main window shows the session
// and asks the user which file, the converter runs it without a window, and
// every message goes through the program's ask/notify interface; what the
// session must ask of the window goes through the set-up object's host. The
// session also checks the customer and runs the gains calculations on it.

#include "kursvang/model/kunde.h"
#include "kursvang/model/kundens_beregning.h"
#include "kursvang/ui/session/customer_file_lock.h"
#include "kursvang/ui/session/konverter_run.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace kursvang {

class EKundeFilIBrug;

class KalkyleForbindelse;
class TAnSetupObj;
class TCallDll;

/// The calculations a session runs on its customer. An empty entry runs the
/// calculation library through the customer's own calculation; tests put in their own.
struct SessionCalculations {
    /// The limit control (1: entry values must be entered first).
    std::function<int(TKunde&)> GranseKontrol;
    std::function<void(TKunde&)> AvanceAktie;
    std::function<void(TKunde&)> AvanceObligation;
    std::function<void(TKunde&, int aktieIndex)> SimAvance;
};

class CustomerSession {
public:
    explicit CustomerSession(TAnSetupObj& setup);
    ~CustomerSession();
    CustomerSession(const CustomerSession&) = delete;
    CustomerSession& operator=(const CustomerSession&) = delete;

    /// The open customer; null when none is open.
    TKunde* Kunde() const { return kunde_.get(); }
    /// The copy of the customer as it was last read or saved (none in the
    /// quiet converter, which never saves).
    TKunde* Reference() const { return reference_.get(); }
    bool IsOpen() const { return kunde_ != nullptr; }
    /// The file the open customer belongs to (empty for a new, unsaved one).
    const std::string& FileName() const { return fileName_; }
    /// Names the file the next save writes (a new customer saved at once under a given name).
    void SetFileName(const std::string& file) { fileName_ = file; }
    /// True when the customer differs from its copy as last read or saved,
    /// or was marked unsaved since.
    bool IsModified() const;
    /// The open customer no longer is what its file holds, though it may
    /// equal its copy (it was taken over from another file): it counts as
    /// changed until it is saved or another customer is opened.
    void MarkUnsaved() { unsaved_ = kunde_ != nullptr; }

    /// The run's calculation library (none: the customers calculate nothing),
    /// from which every customer the session opens gets its own calculation,
    /// owned beside it; a customer read without being opened gets one for its read.
    void SetKalkyle(KalkyleForbindelse* kalkyle);
    /// The bridge of the open customer's calculation; null when none.
    TCallDll* Bridge() const;

    /// The calculations run instead of the library's (empty entries: the library).
    void SetCalculations(SessionCalculations calculations);

    /// Checks the customer at each of `levels` in turn; the first failure is
    /// shown and false returned. False without a customer. Every check of the
    /// session's knows whose master data the customer carries: in a run the
    /// sibling program started, a CPR number it keeps as "0101000000" is given.
    bool Validate(std::initializer_list<std::int32_t> levels) const;
    /// The same check of the customer's bonds alone.
    bool ValidateObligationer(std::initializer_list<std::int32_t> levels) const;
    /// The check of the customer before its gains are calculated, the
    /// window's (the converter's is KontrolFoerKonvertering): fields 0 to 2 of the customer and
    /// of everything it holds (a sale beyond the holding fails it). The first
    /// failure is shown and, in the quiet run, is why the conversion fails;
    /// false then, and without a customer.
    bool KontrolFoerAvance();
    /// The same; `fejlFelt` takes the field code of the failing check (-1 when it passes or names none).
    bool KontrolFoerAvance(std::int32_t& fejlFelt);
    /// The converter's check before it exports: only the checks of the
    /// securities and their movements whose failure makes the figures handed
    /// over wrong refuse it (FejlDerStopperEksporten), each judged on its own;
    /// whatever else the window's checks ask of the user converts as the file
    /// holds it. The first such failure is why the conversion fails; false
    /// then, and without a customer.
    bool KontrolFoerKonvertering();
    /// Shows the customer's warnings (levels 0 to 2), one message each.
    void ShowWarnings() const;
    /// The limit control of the customer: 1 when entry values must be entered
    /// first; 0 without a customer.
    int GranseKontrol();
    /// The gains of the selected person's shares, of the bonds, and the
    /// simulated gains of the share at `aktieIndex`. A failure of the system's
    /// own kinds is shown with the common calculation-error message; true when
    /// the calculation ran through (false without a customer).
    bool BeregnAvanceAktier();
    bool BeregnAvanceObligationer();
    bool BeregnSimAvance(int aktieIndex);

    /// The check for changes of taxation principle that follows an opening (unless the setting
    /// DefaultSetting/VisPrincipskifteDialog is off): the first check of a file changes the principles the
    /// rules ask for, and `save` writes the customer at once, so that the next opening finds nothing to
    /// change. The lines (PrincipSkiftLinjer) of the changes the customer's marks report, at every opening
    /// while they report one; none when they report none.
    std::vector<std::string> PrincipSkiftVedAabning(const std::function<void()>& save);
    /// The customer's recorded changes of taxation principle as the principle-change window lists them:
    /// "Aktier:" and a line per share, then, for bonds, an empty line, "Obligationer:" and a line per bond.
    std::vector<std::string> PrincipSkiftLinjer() const;

    /// The yearly information of the customer's shares (`aktier`) or bonds
    /// calculated again. Nothing without a customer.
    void BeregnAarligOpl(bool aktier);
    /// Rolls the customer over into the next year; the yearly information of
    /// the kinds of securities it holds is calculated again.
    void Aarsrulning();
    /// Sets the period the gains are calculated for (0 to 0: the customer's year).
    void SetAvancePeriode(double fra, double til);
    /// The simulated gains of every share in turn, as the library's comparison
    /// log wants them: a share the simulation cannot take ends the run quietly.
    void BeregnSimAvanceAlleAktier();
    /// The library's own test of the share transfer on the customer.
    void TestOverfoerAktier();
    /// Deletes every share but the one with the ISIN code `isin`. A code that
    /// names none of the customer's shares deletes nothing and is shown; false then.
    bool BeholdKunAktie(const std::string& isin);

    /// Takes the prices and exchange rates a finished price update fetched into
    /// the customer's yearly records (nothing while an update still runs).
    void ApplyFetchedPrices();

    /// Opens the customer file `name` with the program's questions: a file
    /// missing this year is taken over from the same customer's file of an
    /// earlier year (without the customer list from `picked`, the file the
    /// user chose; by default the open customer's file), a file of an older
    /// program is converted and written back, and the file is locked before
    /// it is read. True when a customer was read and is open now. A file that
    /// cannot be opened or read leaves the customer that was open as it was:
    /// its changes, its file's name and its lock. A customer number without a
    /// file this year may end it first, through the window: it is closed when
    /// the running number is 0 or 2 and up, or when the earlier year's file
    /// cannot be read and the user does not make the customer anew; it gives
    /// way to a new customer when the user makes one.
    bool Open(const std::string& name, const std::string& picked = {});
    /// The customer-list loop; true when a customer was opened. An empty list
    /// is rebuilt from the customer files (the data folders are asked for
    /// first when there are none), and an empty local list offers the archive.
    bool OpenFromList();
    /// Reads a customer from a file without opening it (nullptr when none;
    /// `notFound` when the file is missing): the transfer from an earlier year
    /// and the take-over read this way. A customer of an older program's file
    /// gets its bonds' accrued interest computed anew (on a calculation made
    /// for it for the read); then the price database is applied to it, before
    /// anything else is read into it. `copyPeriod` gives it the open
    /// customer's accounting period; `convert` rolls it over into this year.
    std::unique_ptr<TKunde> Read(const std::string& file, bool& notFound, bool copyPeriod, bool convert);
    /// Makes `loaded` the open customer (a new, empty one when null). A
    /// customer read from a file gets its current unit values calculated.
    void Adopt(std::unique_ptr<TKunde> loaded);
    /// Told before the open customer is replaced by another: whoever shows
    /// it lets go of it then (a refused open replaces nothing).
    void OnReplace(std::function<void()> letGo) { onReplace_ = std::move(letGo); }
    /// Closes the customer: the lock goes and no file is named any more.
    void Close();

    enum class SaveResult { Saved, LockRefused, Failed };
    /// Saves the customer into `file`. The file is locked before it is written
    /// (another user's open customer is never replaced; a save as keeps the
    /// old lock until the new one holds); a save that fails keeps the name and
    /// the lock of before. `writing` is told when the write begins (true) and
    /// ends (false).
    SaveResult SaveTo(const std::string& file, const std::function<void(bool writing)>& writing = {});

    /// Exports the customer as XML into "VP" of the per-user data root; the
    /// file written (empty when nothing was written). The quiet converter
    /// writes only a whole export: when the export, or a calculation since
    /// BeginConversion, failed it writes nothing and notes the failure; nor
    /// when, after the limit control the export runs, a person's limits still
    /// lack an entry price the gains need (PersonerUdenIndgangsvaerdier).
    std::string ExportXml();
    /// The lock file held for the open customer's file (empty when none).
    const std::string& HeldLockFile() const { return lock_.Held(); }

    /// Starts a quiet conversion: no failure noted yet, and calculation errors count from here.
    void BeginConversion();
    /// Notes why the quiet conversion fails (the first note wins; nothing outside the quiet run).
    void NoteConversionFailure(int exitCode, const std::string& line);
    /// What the conversion came to: its failure, the XML written.
    const ConversionOutcome& Conversion() const { return conversion_; }

    /// True when the sibling tax program started this run and gets the
    /// customer back when it ends: the customer's changes are then always
    /// kept, so the user is never asked whether to save them.
    bool HandedOver() const;
    /// The end of the run. When the changes are to be kept (`keep`, always
    /// for a handed-over customer) and a customer is open, it is checked
    /// (fields 0 to 2, the first failure shown as an error), its gains
    /// period is cleared, its share and bond gains are calculated (a failure
    /// of either is shown and the other still runs) and it is saved through
    /// `save`. A failed check keeps the run, but a handed-over customer whose
    /// own master data fail it (which cannot be mended in that run) asks
    /// whether to end without saving; so does a handed-over customer that
    /// could not be saved. On the way out the lock of the file is released.
    /// True when the run may end.
    bool FinishRun(bool keep, const std::function<bool()>& save);
    /// Releases the lock of the open customer's file (the customer stays open).
    void ReleaseLock();
    /// True when a run the sibling program started ends with the remarks on
    /// what the transfer does not carry (unless the user turned them off).
    bool ShowsTransferRemarks() const;

private:
    // The check run of the customer's checks: whose master data it carries (the sibling program's in a run
    // that program started).
    TKontrolKoersel kontrolKoersel() const;
    // Makes the calculation of the customer just made the open one.
    void bindCalculation();
    // The open customer and its calculation go (the calculation first).
    void dropCustomer();
    // The copy of the customer as it is now becomes the one changes are told by.
    void keepReference();
    // The open's read: the customer of `name` read, locked and named; none when refused.
    std::unique_ptr<TKunde> readForOpen(const std::string& name, const std::string& picked);
    // Read, and for an open (`forOpen`) the file read is named while none is.
    std::unique_ptr<TKunde> readFile(const std::string& file, bool& notFound, bool copyPeriod, bool convert,
                                     bool forOpen);
    // Says that the file could not be read (in the window, and in the converter's line with its folder).
    void reportUnreadable(const std::string& file, const std::string& text);
    // A file another program held past the wait.
    void reportHeld(const std::string& file, const EKundeFilIBrug& held);
    // Rebuilds a list (1 local, 2 archive); false, after saying so, when it is empty or could not be rebuilt.
    bool rebuildKundeListe(int mode);
    // Writes the customer into `file`; true only when every write the save needs succeeded.
    bool write(const std::string& file);
    // A calculation made for a customer read here, kept by the caller while it calculates; none when the
    // customer has one already (the open customer's) or there is no library.
    std::unique_ptr<KundensBeregning> beregningFor(TKunde& kunde) const;

    TAnSetupObj& setup_;
    KalkyleForbindelse* kalkyle_ = nullptr;
    SessionCalculations calculations_;
    std::unique_ptr<TKunde> kunde_;
    // Made with the open customer and bound to it; it goes before the customer.
    std::unique_ptr<KundensBeregning> beregning_;
    std::unique_ptr<TKunde> reference_;
    bool unsaved_ = false;
    std::string fileName_;
    CustomerFileLock lock_;
    std::function<void()> onReplace_;
    ConversionOutcome conversion_;
    std::size_t calcErrorsBefore_ = 0;
};

} // namespace kursvang
