#pragma once
// Internet access for the rest of the program: the connection control (there
// is no dial-up on Linux, so the computer always counts as online) and a
// thread that fetches one address into one file.

#include "kursvang/foundation/exception.h"
#include "kursvang/services/update/http_fetch.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace kursvang {

// The agent text of the download thread and the update check.
inline constexpr const char* kUpdateAgent = "Kursvang 2016 (Linux)";

class ConnectionErrorException : public Exception {
public:
    ConnectionErrorException()
        : Exception("Error while connecting to the Internet") {}
};
class WinNetException : public Exception {
public:
    WinNetException()
        : Exception("Unable to initialize Wininet") {}
};
class CannotOpenURLException : public Exception {
public:
    explicit CannotOpenURLException(const std::string& url)
        : Exception("Cannot open URL " + url) {}
};
class HttpErrorException : public Exception {
public:
    explicit HttpErrorException(const std::string& status)
        : Exception("HTTP server returned error: " + status) {}
};
// A body that did not arrive whole (cut short, too slow, too large), with the
// transfer library's own description.
class TransferErrorException : public Exception {
public:
    using Exception::Exception;
};

// The body of a fetch, or the exception of its failure: WinNetException,
// CannotOpenURLException, HttpErrorException (a status other than 200 and
// 302) or TransferErrorException (TransferFailureText).
std::string CheckedBody(const HttpRequest& request, HttpResponse&& response);

// Connection control. Linux keeps its network up by itself: the computer is
// online, nothing is ever dialled and so nothing is hung up.
class TOnlineCtrl {
public:
    static constexpr const char* kHangUpQuestion = "Ønsker du at lukke forbindelsen til Internettet?";

    bool IsOnline() const { return true; }
    // 1 online already, 0 dialled, 2 dialling failed.
    std::uint8_t Connect();
    // True unless hanging up a dialled connection failed.
    bool Disconnect(bool ask);
    int DialCount() const { return dialCount_; }

private:
    int dialCount_ = 0;
};

struct TThreadParam {
    double Percent = 0;
};

// Fetches one address into one file on a worker thread, started by the
// constructor. The file is the fetched bytes followed by CR LF; missing
// folders are created. A failed fetch writes nothing.
class TDownloadThread {
public:
    using ProgressHandler = std::function<void(const TThreadParam&)>;
    using ErrorHandler = std::function<void(const std::exception&)>;
    // Runs a handler on the main thread and returns when it has run. Left
    // empty, handlers run on the worker itself.
    using HandOver = std::function<void(const std::function<void()>&)>;

    struct Options {
        std::string agent = kUpdateAgent;
        HttpLimits limits = HttpLimits::SmallFile();
        std::string caFile; // trusted certificates for "https://"; empty: the system's
        HandOver handOver;
        // Asked while the transfer runs; true ends it (nothing is written).
        std::function<bool()> stopRequested;
    };

    TDownloadThread(std::string url, std::string fileName, ProgressHandler onProgress, ErrorHandler onError);
    TDownloadThread(std::string url, std::string fileName, ProgressHandler onProgress, ErrorHandler onError,
                    Options options);
    ~TDownloadThread(); // waits for the worker
    TDownloadThread(const TDownloadThread&) = delete;
    TDownloadThread& operator=(const TDownloadThread&) = delete;

    // Waits until the download has ended.
    void WaitFor();
    // Drops the progress record; the download itself is not interrupted.
    void Cancel();
    // 0 while running, 1 once the work has ended (whatever its outcome).
    int ReturnValue() const { return returnValue_.load(); }

    // The whole-number percentage to report, or -1 when none: the share of
    // the announced length received, halves to even, reported only when it
    // exceeds the last reported one. No announced length means no progress.
    static int NextPercent(std::int64_t received, std::int64_t contentLength, int lastReported,
                           double& percent);

private:
    void execute();
    std::string fetch();

    std::string url_;
    std::string fileName_;
    ProgressHandler onProgress_;
    ErrorHandler onError_;
    Options options_;
    std::unique_ptr<TThreadParam> progress_;
    std::atomic<int> returnValue_{0};
    std::thread worker_;
};

// The help link of this program version from the maker's update server
// ("/vaerdipapir/info.xml" below serverBase), fetched into "info.xml" in the
// folder of price data, read and deleted again. Empty when the server gives
// none, cannot be reached or serverBase is empty (then nothing is asked).
std::string FetchFaqLink(const std::string& serverBase, const std::string& stamdataFolder,
                         const std::string& programId, const std::string& versionNumber,
                         TDownloadThread::Options options = {});

} // namespace kursvang
