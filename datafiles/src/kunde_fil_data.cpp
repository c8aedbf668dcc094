#include "kursvang/datafiles/kunde_fil_data.h"

#include "kursvang/datafiles/kunde_defaults.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/stamdata_record.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/xml_transformer.h"
#include "kursvang/platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kursvang {
namespace {

std::unique_ptr<TStrmBookMarkHeader> TransferHeader(std::int32_t version, const char* versionStr) {
    auto h = std::make_unique<TStrmBookMarkHeader>();
    h->Version = version;
    h->SetVersionStr(versionStr);
    // The two texts stand the other way round than in the customer block's header.
    h->SetDescStr(KundeFilProgramId());
    h->SetWrProgId(kKundeFilProgramTitle);
    h->WrProgVersion = kKundeFilWrProgVersion;
    return h;
}

// The master data a save writes: the file's own block or the defaults, with
// the customer copied over it. Raises when existing master data cannot be read.
std::unique_ptr<TPrvdStamdataObj> StamdataOfSave(const std::string& fileName, const TObjStrmBase& kunde,
                                                 const KundeFilModel& model) {
    KundeFilContext& context = CurrentKundeFilContext();
    std::unique_ptr<TPrvdStamdataObj> block = StamdataForSave(fileName, [&](TPrvdStamdataObj& b) {
        SetDefaultStamdataRecord(b.Record, 0, context.stdFlag, kProgramYear, context.stdProcent);
        // A new customer's master data: the defaults stamp the current user
        // and today as its creator, and the following saves write them back.
        if (KundeCreatorForgotten(context)) {
            context.kundeInitialer = b.GetOprOpr();
            context.kundeOprettet = StamdataU16(b.Record, stamdata::kOprDato);
        }
    });
    TKundeStamdata data;
    KundePersoner personer;
    model.GetStamdata(kunde, data, personer);
    CopyKundeToStamdata(data, personer, context, *block);
    return block;
}

} // namespace

void BeregnOverfoerselTal(OverfoerselTal& tal, const OverfoerselBeregning& beregn) {
    try {
        beregn(tal.pr, tal.sk);
    } catch (const Exception& e) {
        ShowBeregningFejl(e);
        tal.fejl = e.what();
    }
}

void BeregnOverfoerselTalTilGem(const TObjStrmBase& kunde, const KundeFilModel& model, OverfoerselTal& tal,
                                const OverfoerselBeregning& beregn) {
    TKundeStamdata data;
    KundePersoner personer;
    model.GetStamdata(kunde, data, personer);
    // Only a customer taxed as a person hands figures to the tax program.
    if (data.Beskatning == 1) {
        BeregnOverfoerselTal(tal, beregn);
    }
}

std::unique_ptr<TStrmBookMarkHeader> MakeAnlaeg2PrBookMarkHeader() {
    return TransferHeader(kAPData2PrVersion, "4.30");
}

std::unique_ptr<TStrmBookMarkHeader> MakeAnlaeg2SkBookMarkHeader() {
    return TransferHeader(kASData2SkVersion, "1.05");
}

WriteAnlaegDataResult WriteAnlaegData(const std::string& fileName, TObjStrmBase& kunde,
                                      const OverfoerselTal* overfoersel, const TPrvdStamdataObj* stamdata) {
    WriteAnlaegDataResult result;
    const OverfoerselTal ingen;
    const OverfoerselTal& tal = overfoersel != nullptr ? *overfoersel : ingen;
    result.transferFejl = tal.fejl.has_value();
    TAnlaegDataBlockObj block;
    block.SetKunde(&kunde);
    auto prHeader = MakeAnlaeg2PrBookMarkHeader();
    auto skHeader = MakeAnlaeg2SkBookMarkHeader();
    KundeFilBlocks blocks;
    blocks.stamdata = stamdata;
    blocks.anlaeg = &block;
    blocks.anlaeg2Pr = &tal.pr;
    blocks.anlaeg2PrHeader = prHeader.get();
    blocks.anlaeg2Sk = &tal.sk;
    blocks.anlaeg2SkHeader = skHeader.get();
    KundeFilSaveResult saved;
    try {
        saved = SaveKundeFilBlocks(fileName, blocks);
    } catch (const EKundeFilIBrug&) {
        throw; // says what the user can do about it
    } catch (const std::exception&) {
        throw Exception("WriteAnlaegData fejlede");
    }
    result.kundeWritten = saved.kundeWritten;
    result.transferWritten = saved.transferWritten;
    result.stamdataWritten = saved.stamdataWritten;
    result.errorText = saved.errorText;
    return result;
}

WriteAnlaegDataResult SaveKundeFil(const std::string& fileName, TObjStrmBase& kunde,
                                   const KundeFilModel& model, const OverfoerselTal* overfoersel) {
    std::unique_ptr<TPrvdStamdataObj> stamdata;
    std::string stamdataError;
    if (CurrentKundeFilContext().standAlone) {
        try {
            stamdata = StamdataOfSave(fileName, kunde, model);
        } catch (const Exception& e) {
            stamdataError = e.what();
        }
    }
    WriteAnlaegDataResult result = WriteAnlaegData(fileName, kunde, overfoersel, stamdata.get());
    if (!stamdataError.empty()) {
        result.errorText = result.errorText.empty() ? stamdataError : stamdataError + "\n" + result.errorText;
    }
    return result;
}

bool SaveKundeStamdata(const std::string& fileName, const TObjStrmBase& kunde, const KundeFilModel& model,
                       std::string* error) {
    if (!CurrentKundeFilContext().standAlone) {
        return false;
    }
    KundeFilSaveResult saved;
    try {
        std::unique_ptr<TPrvdStamdataObj> stamdata = StamdataOfSave(fileName, kunde, model);
        KundeFilBlocks blocks;
        blocks.stamdata = stamdata.get();
        saved = SaveKundeFilBlocks(fileName, blocks);
    } catch (const std::exception& e) {
        saved.errorText = e.what();
    }
    if (error != nullptr) {
        *error = saved.errorText;
    }
    return saved.stamdataWritten;
}

bool LoadKundeStamdata(const std::string& fileName, TObjStrmBase& kunde, const KundeFilModel& model) {
    std::unique_ptr<TPrvdStamdataObj> block;
    ReadKundeFilPart(fileName, "stamdata", [&] { block = LoadPrvdStamdata(fileName); });
    if (!block) {
        // No master data to remember a creator from: not those of the customer before.
        ForgetKundeCreator();
        return false;
    }
    TKundeStamdata data;
    KundePersoner personer;
    model.GetStamdata(kunde, data, personer);
    CopyStamdataToKunde(*block, data, personer, CurrentKundeFilContext());
    model.SetStamdata(kunde, data, personer);
    return true;
}

namespace {

// The customer's XML into the transformer: the customer with each security's
// transfer rows, then the ANLAEG2SK fields; what failed, one text each.
std::vector<std::string> WriteKundeXmlInto(TXmlTransformer& transformer, TObjStrmBase& kunde,
                                           const KundeFilModel& model, const OverfoerselTal& overfoersel,
                                           bool quiet) {
    std::vector<std::string> missing;
    const bool transferOk = !overfoersel.fejl.has_value();
    if (!transferOk) {
        // The export goes on: the customer's own elements are still written,
        // and the result tells the caller that the transfer figures are missing.
        missing.push_back("overførselstallene til skatteprogrammet (" + CutAtNullChar(*overfoersel.fejl) +
                          ")");
    }
    try {
        model.WriteKundeXml(kunde, transformer, transferOk ? &overfoersel.pr : nullptr);
        if (transferOk) {
            overfoersel.sk.WriteXml(transformer);
        }
    } catch (const Exception& e) {
        ShowBeregningFejl(e);
        missing.push_back("en del af kundens XML (" + CutAtNullChar(e.what()) + ")");
    }
    if (!quiet) {
        transformer.EndDocument();
    }
    return missing;
}

// The folder of an export file, made when missing.
void MakeFolderOf(const std::string& fileName) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
}

} // namespace

KundeXmlFil::KundeXmlFil(const std::string& fileName, TObjStrmBase& kunde, const KundeFilModel& model,
                         const OverfoerselTal& overfoersel, const std::string& programName,
                         const std::string& versionText, bool quiet)
    : fileName_(fileName) {
    MakeFolderOf(fileName);
    platform::RemoveOrphanWorkFiles(fileName);
    work_ = platform::WorkFile::Create(fileName, "", error_);
    TXmlTransformer transformer(programName, versionText, !quiet, NowDateTime());
    // A failed write is remembered and raised by Commit: raised here, it would
    // pass for a failed calculation of the part being written.
    transformer.SendTo([this](std::string_view bytes) {
        if (error_ == 0 && !platform::WriteAll(work_.Fd(), bytes)) {
            error_ = errno;
        }
    });
    missing_ = WriteKundeXmlInto(transformer, kunde, model, overfoersel, quiet);
    transformer.Flush();
    if (error_ == 0 && !platform::WriteAll(work_.Fd(), "\r\n")) {
        error_ = errno;
    }
}

std::string KundeXmlFil::TryCommit() {
    if (error_ == 0 && !work_.Replace(fileName_, false, error_)) {
        work_.Discard();
    }
    if (error_ != 0) {
        work_.Discard();
        return std::strerror(error_);
    }
    return {};
}

void KundeXmlFil::Commit() {
    if (const std::string reason = TryCommit(); !reason.empty()) {
        throw Exception("Filen " + fileName_ + " kunne ikke skrives: " + reason);
    }
}

ExportKundeXMLStatus ExportKundeXML(const std::string& fileName, TObjStrmBase& kunde,
                                    const KundeFilModel& model, const OverfoerselTal& overfoersel,
                                    const std::string& programName, const std::string& versionText,
                                    bool quiet) {
    KundeXmlFil xml(fileName, kunde, model, overfoersel, programName, versionText, quiet);
    xml.Commit();
    return xml.Status();
}

} // namespace kursvang
