#pragma once
// The start-up price update: compares the local "Version.xml" of the price
// database with the server's, downloads the six price files when they differ,
// has the price database reload itself and reports to the main window through
// pairs of message 1025 (2 status, 3 progress, 4 done).
//
// A download goes into a set folder of its own beside the price files
// (price_set.h), is checked (status, whole body, announced size, every
// record) and loaded there, and becomes current by one rename: a failed or
// stopped run leaves the old set whole, which the next run tries to replace
// again, and the prices loaded from it.
//
// A server can hold the update only so long and take only so much memory:
// sizes announced beyond kMaxPriceFileBytes are refused before any price file
// is fetched, each price file goes to its file as it arrives and is cut off
// as soon as it passes its announced size, "Version.xml" at a small cap; each
// file has a deadline scaled to its size and the whole run one of its own.

#include "kursvang/services/update/http_fetch.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace kursvang {

class TAutoKurser;
class PriceSetFile;

// Where the worker's messages go. Post is called on the worker and must not
// wait for the main thread; the main window queues each pair to itself.
class PriceUpdateSink {
public:
    virtual ~PriceUpdateSink() = default;
    virtual void Post(int kind, int value) = 0;
};

// The first parameters of the messages.
inline constexpr int kPostStatus = 2;
inline constexpr int kPostProgress = 3;
inline constexpr int kPostDone = 4;

// Status codes of the worker (their texts are the main window's).
enum KursStatus : int {
    ksResultFejl = 1,      // downloaded and loaded with errors: see the registry log
    ksResultOpdateret = 2, // correctly updated and loaded
    ksResultImporteret = 3,
    ksTjekkerVersion = 4,
    ksDownloaderAktieIdx = 5, // 5..10 one per price file
    ksOpretterIndex = 11,
    ksKursdataKlar = 12,
};

// The status text of a code, "" for 0 and unknown codes.
std::string KursStatusText(int code);

// The price database the run reloads.
class PriceDatabase {
public:
    virtual ~PriceDatabase() = default;
    // Loads the price files of folder as the current set; false (and the old
    // set kept) when they cannot be loaded, with LastError saying why.
    virtual bool LoadFrom(const std::string& folder) = 0;
    virtual std::string LastError() const = 0;
};

// The program's price database through its generation switch: readers see
// the old set or the new one, never a mix.
class AutoKurserDatabase final : public PriceDatabase {
public:
    explicit AutoKurserDatabase(TAutoKurser& kurser)
        : kurser_(kurser) {}
    bool LoadFrom(const std::string& folder) override;
    std::string LastError() const override;

private:
    TAutoKurser& kurser_;
};

// The largest price file an update accepts. A data file holds 789 bytes per
// security: 128 MiB is room for some 170,000 securities, many times what the
// price server carries, while a server announcing more is refused before any
// price file is fetched.
inline constexpr std::int64_t kMaxPriceFileBytes = 128LL * 1024 * 1024;

struct PriceUpdateSettings {
    std::string serverBase; // "Server"/"KursServer"; empty: no request at all
    bool downloadKurser = true;
    // The user asked for the update ("Opdater ultimo kurser"): without a server
    // the run fails as any run that cannot reach it. Otherwise (the program's
    // start) the prices on disk are loaded without a word.
    bool serverAsked = false;
    std::string folder; // the price files, "XMLStamdata" below the program folder
    std::string agent;  // the application title
    std::string caFile; // "Server"/"Certifikater": trusted certificates for "https://"
    // Connection and stall limits; total and maxBytes are set per file.
    HttpLimits limits;
    // Each file's deadline: its announced size at minBytesPerSecond, at least
    // minFileTime ("Server"/"DownloadMinSekunder", "Server"/"DownloadMinBytesPrSekund").
    std::chrono::milliseconds minFileTime{60000};
    std::int64_t minBytesPerSecond = 4096;
    // The whole run's deadline ("Server"/"KursopdateringMaxSekunder").
    std::chrono::milliseconds runTime{300000};
    // The largest size Version.xml may announce for one price file.
    std::int64_t maxPriceFileBytes = kMaxPriceFileBytes;
    // Called at each step of installing a downloaded set (kSetStep...; for
    // tests that stop a run there). May be empty.
    std::function<void(const char* step)> onInstallStep;

    // Read on the main thread before the worker starts.
    static PriceUpdateSettings FromProgramSettings();
};

// The base address of the price server from the settings ("Server",
// "KursServer"); empty when not configured.
std::string KursServerBase();

// The file of trusted certificates from the settings ("Server",
// "Certifikater"); empty: the system's.
std::string TrustedCertificatesFile();

// One run of the update on the calling thread. Separate from the thread so
// that tests drive it step by step.
class PriceUpdateRun {
public:
    static constexpr const char* kRemotePath = "/vaerdipapir/kursopdatering3/";
    static constexpr std::int32_t kMagicLocalVersion = 50; // never contacts the server

    PriceUpdateRun(PriceUpdateSettings settings, PriceUpdateSink& sink, PriceDatabase& database,
                   std::stop_token stop = {});
    void Execute();

    bool Failed() const { return failed_; }
    bool Updated() const { return updated_; }
    // Body bytes that arrived from the server during the run (also those of
    // a body that was cut off).
    std::int64_t BytesReceived() const { return bytesReceived_; }

private:
    void post(int kind, int value);
    void postPair(int status, int percent);
    void rebuild(const std::string& folder);
    bool stopRequested() const { return stop_.stop_requested(); }
    HttpResponse get(HttpRequest& request, std::int64_t maxBytes, std::int64_t announcedSize);
    static std::string checked(const HttpRequest& request, HttpResponse&& response);
    // A small file whole (Version.xml).
    std::string fetch(const std::string& remote, std::int64_t maxBytes);
    // A price file of the announced size into `file` as it arrives, then CR LF.
    void fetchInto(const std::string& remote, std::int64_t announcedSize, PriceSetFile& file);

    PriceUpdateSettings settings_;
    PriceUpdateSink& sink_;
    PriceDatabase& database_;
    std::stop_token stop_;
    std::chrono::steady_clock::time_point runDeadline_;
    bool failed_ = false;
    bool updated_ = false;
    std::int64_t bytesReceived_ = 0;
};

// The update on its own thread, owned by the main window. The destructor asks
// a running update to stop (a transfer aborts within about a second) and waits
// for it; nothing is posted once a stop was asked.
class TOpstartThread {
public:
    TOpstartThread(PriceUpdateSettings settings, PriceUpdateSink& sink, PriceDatabase& database);
    ~TOpstartThread();
    TOpstartThread(const TOpstartThread&) = delete;
    TOpstartThread& operator=(const TOpstartThread&) = delete;

    bool Running() const { return running_.load(); }
    void RequestStop() { worker_.request_stop(); }
    void Wait();

private:
    std::atomic<bool> running_{true};
    std::jthread worker_;
};

} // namespace kursvang
