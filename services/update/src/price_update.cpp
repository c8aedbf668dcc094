#include "kursvang/services/update/price_update.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/update/download_thread.h"
#include "kursvang/services/update/kurs_data_log.h"

#include <filesystem>
#include <fstream>

namespace kursvang {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStagingPrefix = ".kursopdatering-";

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

void writeWithCrLf(const fs::path& path, const std::string& body) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    out.write("\r\n", 2);
    out.close();
    if (!out) {
        throw Exception("Filen " + path.string() + " kan ikke skrives");
    }
}

// A staging folder left by a run that was killed is of no use to anyone.
void removeLeftoverStaging(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(kStagingPrefix, 0) == 0) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

class StagingFolder {
public:
    explicit StagingFolder(const fs::path& folder) {
        fs::create_directories(folder);
        std::string pattern = (folder / (std::string(kStagingPrefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw Exception("Kan ikke oprette bibliotek: " + pattern);
        }
        path_ = pattern;
    }
    ~StagingFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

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

PriceUpdateSettings PriceUpdateSettings::FromProgramSettings() {
    PriceUpdateSettings settings;
    settings.serverBase = KursServerBase();
    settings.downloadKurser = ReadAppBool(0, "DefaultSetting", "DownloadKurser", true);
    settings.folder = (fs::path(ProgramFolder()) / "XMLStamdata").string();
    settings.agent = ApplicationTitle();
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

void PriceUpdateRun::Execute() {
    KursDataLog history;
    bool donePosted = false;
    bool loadTried = false;
    const fs::path folder(settings_.folder);
    const fs::path versionFile = folder / kPriceVersionFile;

    // Fetches one remote file whole, or raises with the download texts.
    auto fetch = [this](const std::string& remote) {
        HttpRequest request;
        request.url = JoinUrl(settings_.serverBase, std::string(kRemotePath) + remote);
        request.agent = settings_.agent;
        request.limits = settings_.limits;
        request.stopRequested = [this] { return stopRequested(); };
        HttpResponse response = HttpGet(request);
        if (response.aborted) {
            throw Exception("Kursopdateringen blev afbrudt");
        }
        if (response.initFailed) {
            throw WinNetException();
        }
        if (!response.opened) {
            throw CannotOpenURLException(request.url);
        }
        if (!response.Accepted()) {
            throw HttpErrorException(response.statusText);
        }
        return std::move(response.body);
    };

    try {
        history.Load();
        log("LocalStamdataDir: " + folder.string());
        log("LocalStamDataVersionFil: " + versionFile.string());
        removeLeftoverStaging(folder);

        if (!settings_.downloadKurser || settings_.serverBase.empty()) {
            postPair(ksOpretterIndex, 95);
            loadTried = true;
            rebuild(folder.string());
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
                rebuild(folder.string());
                postPair(ksKursdataKlar, 100);
                post(kPostDone, 0);
                donePosted = true;
            } else {
                post(kPostStatus, ksTjekkerVersion);
                history.Add("version.xml downloades og gemmes lokalt");
                StagingFolder staging(folder);
                const fs::path newVersionFile = staging.path() / kPriceVersionFile;
                writeWithCrLf(newVersionFile, fetch(kPriceVersionFile));
                history.Add("Forsøger at downloade versionsoplysninger");
                TKursopdateringInfo server = info;
                bool ok = false;
                const int verServer = ReadLocalVersionFile(newVersionFile, server, ok);
                if (!ok) {
                    throw Exception("Versionsfilen fra kursserveren kan ikke læses");
                }

                bool download = verLocal != verServer;
                for (const PriceFile& file : kPriceFiles) {
                    if (LocalFileSize(folder / file.local) != server.*file.size + 2) {
                        download = true;
                    }
                }

                if (download) {
                    for (const PriceFile& file : kPriceFiles) {
                        postPair(file.status, file.progress);
                        const std::string body = fetch(file.remote);
                        if (static_cast<std::int64_t>(body.size()) != server.*file.size) {
                            throw Exception(std::string(file.remote) + " fra kursserveren fylder " +
                                            std::to_string(body.size()) + " bytes, men Version.xml angiver " +
                                            std::to_string(server.*file.size));
                        }
                        writeWithCrLf(staging.path() / file.local, body);
                    }
                    postPair(ksOpretterIndex, 95);
                    // The new set is loaded from the staging folder, checked against its
                    // own Version.xml, before a single old file is replaced.
                    rebuild(staging.path().string());
                    loadTried = true;
                    for (const PriceFile& file : kPriceFiles) {
                        fs::rename(staging.path() / file.local, folder / file.local);
                    }
                    // Last: until here the old version makes the next run try again.
                    fs::rename(newVersionFile, versionFile);
                    updated_ = true;
                    postPair(ksKursdataKlar, 100);
                } else {
                    fs::rename(newVersionFile, versionFile);
                    postPair(ksOpretterIndex, 95);
                    loadTried = true;
                    rebuild(folder.string());
                    postPair(ksKursdataKlar, 100);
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
            if (!database_.LoadFrom(folder.string())) {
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
