#include "kursvang/services/update/price_update.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/platform/shared_file_waits.h"
#include "kursvang/services/update/download_thread.h"
#include "kursvang/services/update/kurs_data_log.h"
#include "kursvang/services/update/price_set.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace kursvang {

namespace {

namespace fs = std::filesystem;

struct PriceFile {
    const char* local;
    const char* remote;
    int status;
    int progress;
    std::int64_t TKursopdateringInfo::*size;
};

// In the order they are fetched, with the status and progress posted before each.
const PriceFile kPriceFiles[] = {
    {kAktieIdxFile, "aktie.txt", 5, 0, &TKursopdateringInfo::SizeAktie},
    {kOblIdxFile, "obl.txt", 6, 5, &TKursopdateringInfo::SizeObl},
    {kValutaIdxFile, "valuta.txt", 7, 10, &TKursopdateringInfo::SizeValuta},
    {kAktieDataFile, "aktiedata.txt", 8, 15, &TKursopdateringInfo::SizeAktieData},
    {kOblDataFile, "obldata.txt", 9, 35, &TKursopdateringInfo::SizeOblData},
    {kValutaDataFile, "valutadata.txt", 10, 40, &TKursopdateringInfo::SizeValutaData},
};

void log(const std::string& line) {
    WriteLogLine("", line);
}

std::string quoted(const std::string& label, std::int64_t value) {
    return label + ": '" + std::to_string(value) + "'";
}

// 0 for a missing file, else its size in bytes.
std::int64_t LocalFileSize(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// The version of a descriptor (0 when the file is missing or unreadable);
// info is filled as far as the file could be read, ok says whether all of it was.
int ReadLocalVersionFile(const fs::path& path, TKursopdateringInfo& info, bool& ok) {
    ok = false;
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    log((exists ? "FileExists yes: " : "FileExists no: ") + path.string());
    if (!exists) {
        return 0;
    }
    return ReadKursopdateringXml(path.string(), ok, info);
}

// A fetched file as it is stored: its bytes and CR LF.
std::string withCrLf(const std::string& body) {
    return body + "\r\n";
}

} // namespace

std::string KursStatusText(int code) {
    switch (code) {
    case 1:
        return "Kurser blev downloadet og importeret med fejl. Se mere i system menuen under 'Vis "
               "registreringsdatabase'.";
    case 2:
        return "Kurser blev korrekt opdateret og importeret";
    case 3:
        return "Kurser er importeret og klar til brug";
    case 4:
        return "Tjekker stamdata og kurser (version)";
    case 5:
        return "Downloader kursdatafiler (aktie.idx)";
    case 6:
        return "Downloader kursdatafiler (obl.idx)";
    case 7:
        return "Downloader kursdatafiler (valuta.idx)";
    case 8:
        return "Downloader kursdatafiler (aktiedata.dat)";
    case 9:
        return "Downloader kursdatafiler (obldata.dat)";
    case 10:
        return "Downloader kursdatafiler (valutadata.dat)";
    case 11:
        return "Opretter index til kursdata";
    case 12:
        return "Kursdata klar til brug";
    default:
        return "";
    }
}

bool AutoKurserDatabase::LoadFrom(const std::string& folder) {
    // The database reads the folder it is pointed at; point it at the given
    // one for this load only. Only the price update reloads while the program runs.
    const std::string previous = kurser_.Folder();
    kurser_.SetFolder(folder);
    const bool ok = kurser_.LoadPrices();
    kurser_.SetFolder(previous);
    return ok;
}

std::string AutoKurserDatabase::LastError() const {
    return kurser_.LastLoadError();
}

std::string KursServerBase() {
    return ReadAppStr(0, "Server", "KursServer", "");
}

std::string TrustedCertificatesFile() {
    return ReadAppStr(0, "Server", "Certifikater", "");
}

PriceUpdateSettings PriceUpdateSettings::FromProgramSettings() {
    PriceUpdateSettings settings;
    settings.serverBase = KursServerBase();
    settings.downloadKurser = ReadAppBool(0, "DefaultSetting", "DownloadKurser", true);
    settings.folder = (fs::path(ProgramFolder()) / "XMLStamdata").string();
    settings.agent = ApplicationTitle();
    settings.caFile = TrustedCertificatesFile();
    // Settings below 1 fall back to the defaults: a limit of nothing would end every run at once.
    auto positive = [](const char* name, std::int64_t def) {
        const std::int64_t value = ReadAppInt(0, "Server", name, static_cast<std::int32_t>(def));
        return value > 0 ? value : def;
    };
    settings.minFileTime =
        std::chrono::seconds(positive("DownloadMinSekunder", settings.minFileTime.count() / 1000));
    settings.minBytesPerSecond = positive("DownloadMinBytesPrSekund", settings.minBytesPerSecond);
    settings.runTime =
        std::chrono::seconds(positive("KursopdateringMaxSekunder", settings.runTime.count() / 1000));
    return settings;
}

PriceUpdateRun::PriceUpdateRun(PriceUpdateSettings settings, PriceUpdateSink& sink, PriceDatabase& database,
                               std::stop_token stop)
    : settings_(std::move(settings))
    , sink_(sink)
    , database_(database)
    , stop_(std::move(stop)) {}

void PriceUpdateRun::post(int kind, int value) {
    if (!stopRequested()) {
        sink_.Post(kind, value);
    }
}

void PriceUpdateRun::postPair(int status, int percent) {
    post(kPostStatus, status);
    post(kPostProgress, percent);
}

void PriceUpdateRun::rebuild(const std::string& folder) {
    if (!database_.LoadFrom(folder)) {
        throw Exception(database_.LastError());
    }
}

HttpResponse PriceUpdateRun::get(HttpRequest& request, std::int64_t maxBytes, std::int64_t announcedSize) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(runDeadline_ - steady_clock::now());
    if (left <= milliseconds(0)) {
        throw Exception("Kursopdateringen blev ikke færdig inden for " + SecondsText(settings_.runTime));
    }
    // A file may take the time its size needs at a slow line, at least a
    // minute; never longer than the run has left.
    const milliseconds sized(announcedSize / std::max<std::int64_t>(settings_.minBytesPerSecond, 1) * 1000);
    const milliseconds own = std::max(settings_.minFileTime, sized);
    request.agent = settings_.agent;
    request.caFile = settings_.caFile;
    request.limits = settings_.limits;
    request.limits.total = std::min(own, left);
    request.limits.maxBytes = maxBytes;
    request.stopRequested = [this] { return stopRequested(); };
    HttpResponse response = HttpGet(request);
    bytesReceived_ += response.received;
    if (response.aborted) {
        throw Exception("Kursopdateringen blev afbrudt");
    }
    if (response.timedOut && left <= own) {
        throw Exception("Kursopdateringen blev ikke færdig inden for " + SecondsText(settings_.runTime) +
                        ": " + TransferFailureText(request, response));
    }
    return response;
}

std::string PriceUpdateRun::checked(const HttpRequest& request, HttpResponse&& response) {
    // The price log says in Danish which file failed and why; the transfer
    // library's own words go to the text log.
    if (!response.error.empty()) {
        log(request.url + ": " + response.error);
    }
    if (!response.opened && (response.timedOut || response.stalled)) {
        // A server that took the request and never answered was ended by a
        // limit: the log names it, as for a server that stops mid-body.
        throw Exception(TransferFailureText(request, response));
    }
    if (response.initFailed || !response.opened) {
        throw Exception(request.url + " blev ikke hentet: " +
                        (response.reason.empty() ? std::string("serveren svarede ikke") : response.reason));
    }
    if (response.status != 200 && response.status != 302) {
        throw Exception(request.url + " blev ikke hentet: serveren svarede med HTTP-status " +
                        response.statusText);
    }
    if (!response.complete) {
        throw Exception(TransferFailureText(request, response));
    }
    return std::move(response.body);
}

std::string PriceUpdateRun::fetch(const std::string& remote, std::int64_t maxBytes) {
    HttpRequest request;
    request.url = JoinUrl(settings_.serverBase, std::string(kRemotePath) + remote);
    HttpResponse response = get(request, maxBytes, 0);
    return checked(request, std::move(response));
}

void PriceUpdateRun::fetchInto(const std::string& remote, std::int64_t announcedSize, PriceSetFile& file) {
    HttpRequest request;
    request.url = JoinUrl(settings_.serverBase, std::string(kRemotePath) + remote);
    // Each block goes to the file as it arrives: the update never holds a
    // price file in memory, whatever size the server sends.
    std::exception_ptr writeFailure;
    request.onBody = [&file, &writeFailure](std::string_view block) {
        try {
            file.Append(block);
            return true;
        } catch (...) {
            writeFailure = std::current_exception();
            return false;
        }
    };
    // Cut off as soon as it passes what Version.xml announces (and a line end).
    HttpResponse response = get(request, announcedSize + 2, announcedSize);
    if (writeFailure) {
        std::rethrow_exception(writeFailure);
    }
    checked(request, std::move(response));
    if (file.Written() != announcedSize) {
        throw Exception(remote + " fra kursserveren fylder " + std::to_string(file.Written()) +
                        " bytes, men Version.xml angiver " + std::to_string(announcedSize));
    }
    file.Append("\r\n");
    file.Finish();
}

void PriceUpdateRun::Execute() {
    // A run of the update waits for other programs' locks on the settings (its price log) as an input of the
    // window does, with a bound of its own on its own thread: it never spends an input's, nor an input its.
    platform::SharedFileWaits settingsWaits(platform::kWindowSettingsWait);
    const platform::ScopedSharedFileWaits settingsRun(settingsWaits);
    KursDataLog history;
    bool donePosted = false;
    bool loadTried = false;
    runDeadline_ = std::chrono::steady_clock::now() + settings_.runTime;
    const fs::path folder(settings_.folder);

    try {
        history.Load();
        log("LocalStamdataDir: " + folder.string());
        // Another program sharing the folder may be updating it: its set is
        // not touched, and the prices on disk are loaded as they stand.
        PriceFolderLock hold(folder);
        if (!hold.Busy()) {
            RemoveStalePriceSets(folder);
        }
        const fs::path active = ActivePriceSetFolder(folder.string());
        const fs::path versionFile = active / kPriceVersionFile;
        log("LocalStamDataVersionFil: " + versionFile.string());

        if (settings_.downloadKurser && settings_.serverBase.empty() && settings_.serverAsked) {
            // Asked for by the user, an update without a server is a failed one, told as every other.
            throw Exception("Der er ikke angivet nogen kursserver, så kurserne kunne ikke hentes");
        }
        if (!settings_.downloadKurser || settings_.serverBase.empty() || hold.Busy()) {
            if (hold.Busy()) {
                history.Add("En anden kursopdatering kører; kurserne indlæses, som de er");
            }
            postPair(ksOpretterIndex, 95);
            loadTried = true;
            rebuild(active.string());
            postPair(ksKursdataKlar, 100);
        } else {
            TKursopdateringInfo info;
            bool localOk = false;
            const int verLocal = ReadLocalVersionFile(versionFile, info, localOk);
            log(quoted("verLocal", verLocal));
            log(quoted("til", info.EndId));
            log(quoted("fra", info.BeginId));
            log(quoted("AktieIdxSize", info.SizeAktie));
            log(quoted("OblIdxSize", info.SizeObl));
            log(quoted("ValutaIdxSize", info.SizeValuta));
            log(quoted("AktieSize", info.SizeAktieData));
            log(quoted("OblSize", info.SizeOblData));
            log(quoted("ValutaSize", info.SizeValutaData));

            if (verLocal == kMagicLocalVersion) {
                postPair(ksOpretterIndex, 95);
                loadTried = true;
                rebuild(active.string());
                postPair(ksKursdataKlar, 100);
                post(kPostDone, 0);
                donePosted = true;
            } else {
                post(kPostStatus, ksTjekkerVersion);
                history.Add("version.xml downloades og gemmes lokalt");
                NewPriceSet set(folder);
                const fs::path newVersionFile = set.Path() / kPriceVersionFile;
                set.Write(kPriceVersionFile, withCrLf(fetch(kPriceVersionFile, HttpLimits::kSmallFileBytes)));
                history.Add("Forsøger at downloade versionsoplysninger");
                TKursopdateringInfo server = info;
                bool ok = false;
                const int verServer = ReadLocalVersionFile(newVersionFile, server, ok);
                if (!ok) {
                    throw Exception("Versionsfilen fra kursserveren kan ikke læses");
                }
                for (const PriceFile& file : kPriceFiles) {
                    if (server.*file.size < 0) {
                        throw Exception("Versionsfilen fra kursserveren angiver en negativ størrelse for " +
                                        std::string(file.local));
                    }
                    // Refused before a byte is fetched: no server decides how
                    // much disk (or time) an update takes.
                    if (server.*file.size > settings_.maxPriceFileBytes) {
                        throw Exception(
                            "Versionsfilen fra kursserveren angiver " + std::to_string(server.*file.size) +
                            " bytes for " + std::string(file.local) + ", mere end de højst " +
                            std::to_string(settings_.maxPriceFileBytes) + " bytes, en kursfil kan fylde");
                    }
                }

                bool download = verLocal != verServer;
                for (const PriceFile& file : kPriceFiles) {
                    if (LocalFileSize(active / file.local) != server.*file.size + 2) {
                        download = true;
                    }
                }

                if (download) {
                    for (const PriceFile& file : kPriceFiles) {
                        postPair(file.status, file.progress);
                        PriceSetFile local = set.Open(file.local);
                        fetchInto(file.remote, server.*file.size, local);
                    }
                    postPair(ksOpretterIndex, 95);
                    // The new set is loaded (and every record checked) in its own
                    // folder, against its own Version.xml, before it becomes current.
                    rebuild(set.Path().string());
                    loadTried = true;
                    set.Install(settings_.onInstallStep);
                    updated_ = true;
                    postPair(ksKursdataKlar, 100);
                    // The history says how a run that asked the server ended,
                    // a good one as well as a failed one.
                    history.Add(KursStatusText(ksResultOpdateret));
                } else {
                    // The same set: its descriptor is replaced whole by the server's.
                    fs::rename(newVersionFile, versionFile);
                    postPair(ksOpretterIndex, 95);
                    loadTried = true;
                    rebuild(active.string());
                    postPair(ksKursdataKlar, 100);
                    history.Add(KursStatusText(ksResultImporteret));
                }
            }
        }
    } catch (const std::exception& e) {
        failed_ = true;
        history.Add(std::string("Fejl i TOpstartThread.Execute; ") + e.what());
        // The prices on disk are still good: a start without the server keeps
        // the last run's prices.
        if (!loadTried && !stopRequested()) {
            postPair(ksOpretterIndex, 95);
            if (!database_.LoadFrom(ActivePriceSetFolder(folder.string()))) {
                history.Add(database_.LastError());
            }
        }
        const int result = failed_ ? ksResultFejl : updated_ ? ksResultOpdateret : ksResultImporteret;
        history.Add(KursStatusText(result));
        post(kPostStatus, result);
    }

    try {
        history.Save();
    } catch (const std::exception& e) {
        log(std::string("KursDataLog kunne ikke gemmes: ") + e.what());
    }
    if (!donePosted) {
        post(kPostDone, 0);
    }
}

TOpstartThread::TOpstartThread(PriceUpdateSettings settings, PriceUpdateSink& sink, PriceDatabase& database)
    : worker_([this, settings = std::move(settings), &sink, &database](std::stop_token stop) mutable {
        PriceUpdateRun run(std::move(settings), sink, database, stop);
        run.Execute();
        running_.store(false);
    }) {}

TOpstartThread::~TOpstartThread() {
    worker_.request_stop();
    Wait();
}

void TOpstartThread::Wait() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

} // namespace kursvang
