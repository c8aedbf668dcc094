#pragma once
// Saving, reading and exporting a whole customer: the master data, the
// customer block, the transfer blocks the sibling tax program reads, and the
// customer as an XML file.

#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_stamdata_copy.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/platform/atomic_file.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kursvang {

class TXmlTransformer;

/// What the frame needs of the customer object. The caller hands it in
/// (the model's adapter serves the program's customer; tests hand in a fake).
class KundeFilModel {
public:
    virtual ~KundeFilModel() = default;
    /// The customer's master data and persons.
    virtual void GetStamdata(const TObjStrmBase& kunde, TKundeStamdata& data,
                             KundePersoner& personer) const = 0;
    virtual void SetStamdata(TObjStrmBase& kunde, const TKundeStamdata& data,
                             const KundePersoner& personer) const = 0;
    /// Writes the customer's XML; each security adds the transfer rows of its
    /// ISIN code from `pr` (none when nullptr).
    virtual void WriteKundeXml(TObjStrmBase& kunde, TXmlTransformer& transformer,
                               const TAPData2PrObj* pr) const = 0;
};

/// A calculation of a customer's figures for the sibling tax program: it
/// appends the rows to ANLAEG2PR and sets the fields of ANLAEG2SK. Failures
/// raise the system's exceptions (kursvang::Exception and its kinds).
using OverfoerselBeregning = std::function<void(TAPData2PrObj& pr, TASData2SkObj& sk)>;

/// The figures for the sibling tax program, computed by the caller and handed
/// to a save or an export: the two transfer blocks, and why the calculation
/// failed when it did.
struct OverfoerselTal {
    TAPData2PrObj pr;
    TASData2SkObj sk;
    /// The failed calculation's text (it was shown with the common
    /// calculation-error message); the blocks hold what it left.
    std::optional<std::string> fejl;
};

/// Runs `beregn` into `tal`. A failure of the system's own kinds is shown
/// with the common calculation-error message and noted in `tal.fejl`; any
/// other exception passes on.
void BeregnOverfoerselTal(OverfoerselTal& tal, const OverfoerselBeregning& beregn);

/// The figures a save hands over: only a customer taxed as a person hands
/// figures to the tax program, so `beregn` runs only for one; any other
/// customer leaves `tal` empty.
void BeregnOverfoerselTalTilGem(const TObjStrmBase& kunde, const KundeFilModel& model, OverfoerselTal& tal,
                                const OverfoerselBeregning& beregn);

/// The bookmark headers of the transfer blocks: the program identifier as
/// description, the program title as the writing program, version 860.
std::unique_ptr<TStrmBookMarkHeader> MakeAnlaeg2PrBookMarkHeader();
std::unique_ptr<TStrmBookMarkHeader> MakeAnlaeg2SkBookMarkHeader();

struct WriteAnlaegDataResult {
    bool kundeWritten = false;
    bool transferWritten = false;
    /// The transfer figures handed in come from a failed calculation (it was
    /// shown with the common calculation-error message); the blocks were
    /// written as it left them.
    bool transferFejl = false;
    bool stamdataWritten = false;
    /// Why something asked for was not written (a refused customer block,
    /// master data that could not be read).
    std::string errorText;
};

/// Writes the customer block and both transfer blocks in one replacement of
/// the file. The transfer blocks hold the figures handed in (`overfoersel`,
/// see BeregnOverfoerselTalTilGem); without any they are written empty. With
/// a `stamdata` block it is written first, in the same replacement. A file
/// whose customer block is refused is left untouched (result without
/// kundeWritten, errorText set). A file another program still holds after
/// the save's wait raises EKundeFilIBrug, which says so in Danish; any other
/// failure of the write itself raises the general exception "WriteAnlaegData
/// fejlede". The file stays as it was in both cases.
WriteAnlaegDataResult WriteAnlaegData(const std::string& fileName, TObjStrmBase& kunde,
                                      const OverfoerselTal* overfoersel,
                                      const TPrvdStamdataObj* stamdata = nullptr);

/// The customer's save: when the program runs stand-alone, the master data
/// (the file's own STAMDATA, or the new-customer defaults when the file or
/// its STAMDATA section does not exist) with the customer copied over it;
/// then the customer and transfer blocks (see WriteAnlaegData); all in one
/// replacement of the file. Master data that exists but cannot be read is
/// not written (errorText says why); the customer is still saved.
WriteAnlaegDataResult SaveKundeFil(const std::string& fileName, TObjStrmBase& kunde,
                                   const KundeFilModel& model, const OverfoerselTal* overfoersel);

/// Writes only the master data of the customer (see SaveKundeFil). False
/// unless the program runs stand-alone, and when nothing was written (with
/// `error` set when given).
bool SaveKundeStamdata(const std::string& fileName, const TObjStrmBase& kunde, const KundeFilModel& model,
                       std::string* error = nullptr);

/// Copies the file's STAMDATA into the customer; false when there is none.
bool LoadKundeStamdata(const std::string& fileName, TObjStrmBase& kunde, const KundeFilModel& model);

enum class ExportKundeXMLStatus {
    Complete,
    /// The file was written, but the transfer calculation or part of the
    /// customer's XML failed (shown with the calculation-error message): the
    /// export lacks those elements.
    Partial,
};

/// The customer's XML written as it is built, a piece at a time, into a work
/// file beside `fileName` (its folder made when missing), so that a large
/// customer's document is never held whole.
/// Nothing replaces the file until Commit; a work file not committed goes
/// with the object. The document: the customer with each security's transfer
/// rows, then the ANLAEG2SK fields, from the figures handed in (a failed
/// calculation of them leaves both out, and Missing says so); `quiet` leaves
/// out the document head and root (the converter's output).
class KundeXmlFil {
public:
    KundeXmlFil(const std::string& fileName, TObjStrmBase& kunde, const KundeFilModel& model,
                const OverfoerselTal& overfoersel, const std::string& programName,
                const std::string& versionText, bool quiet = false);

    /// What failed and so is missing from the document, one text per failure
    /// (each also shown with the calculation-error message); empty when whole.
    const std::vector<std::string>& Missing() const { return missing_; }
    std::vector<std::string>& Missing() { return missing_; }
    ExportKundeXMLStatus Status() const {
        return missing_.empty() ? ExportKundeXMLStatus::Complete : ExportKundeXMLStatus::Partial;
    }
    /// Replaces the file by the document. Input-output errors, also those met
    /// while the document was written, raise kursvang::Exception.
    void Commit();
    /// The same without raising: the system's reason when the file could not
    /// be written, empty when it was.
    std::string TryCommit();

private:
    std::string fileName_;
    platform::WorkFile work_;
    int error_ = 0; // the first failed step's errno
    std::vector<std::string> missing_;
};

/// Builds and writes the customer's XML, also a partial one (see KundeXmlFil).
ExportKundeXMLStatus ExportKundeXML(const std::string& fileName, TObjStrmBase& kunde,
                                    const KundeFilModel& model, const OverfoerselTal& overfoersel,
                                    const std::string& programName, const std::string& versionText,
                                    bool quiet = false);

/// The customer's file holder of the open customer: one ANLAEG2SK block of
/// its own and a reference to the current customer.
class TFrrUtil {
public:
    TObjStrmBase* GetKunde() const { return kunde_; }
    void SetKunde(TObjStrmBase* kunde) { kunde_ = kunde; }
    TASData2SkObj& ASData2Sk() { return asData2Sk_; }

private:
    TASData2SkObj asData2Sk_;
    TObjStrmBase* kunde_ = nullptr;
};

} // namespace kursvang
