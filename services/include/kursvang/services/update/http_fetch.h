#pragma once
// One HTTP GET on libcurl, shared by the price update, the download thread and
// the update check. The body is kept as bytes (NUL and 0x1A included); the
// caller decides what a failure means for it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kursvang {

// Limits of one fetch. A transfer slower than one byte per second for
// lowSpeedTime fails; a total of zero means no overall limit. A body that
// would pass maxBytes is cut off at once (a server announcing more is not
// read at all); zero means no cap.
struct HttpLimits {
    std::chrono::milliseconds connect{10000};
    std::chrono::seconds lowSpeedTime{30};
    std::chrono::milliseconds total{0};
    std::int64_t maxBytes = 0;

    // The cap of the small files: the help link, the price descriptor, the program version.
    static constexpr std::int64_t kSmallFileBytes = 256 * 1024;

    // The limits of the small files the program waits for (help link, program version).
    static HttpLimits SmallFile() {
        HttpLimits limits;
        limits.total = std::chrono::milliseconds(15000);
        limits.maxBytes = kSmallFileBytes;
        return limits;
    }
};

struct HttpRequest {
    std::string url;
    std::string agent;
    HttpLimits limits;
    // A file of trusted certificates (PEM) in place of the system's, for an
    // "https://" address; empty: the system's. The server's certificate and
    // name are always checked.
    std::string caFile;
    // Called with each block received (at most 1025 bytes) and the running
    // total; contentLength is -1 when the server announced none.
    std::function<void(std::int64_t received, std::int64_t contentLength)> onBlock;
    // When set, the body is handed on block by block as it arrives instead of
    // being kept in HttpResponse::body, so that a large file never stands in
    // memory whole. Answering false ends the transfer (sinkFailed).
    std::function<bool(std::string_view block)> onBody;
    // Asked while the transfer runs (at least once a second); true aborts it.
    std::function<bool()> stopRequested;
};

struct HttpResponse {
    bool initFailed = false; // libcurl could not be started
    bool opened = false;     // the server answered with a status line
    long status = 0;         // the final status after redirects
    std::string statusText;  // the status as text, "200"; empty when not opened
    std::string body;        // the bytes received
    bool complete = false;   // the body arrived whole, without a read error
    bool aborted = false;    // stopRequested ended the transfer
    bool tooLarge = false;   // the body would have passed limits.maxBytes
    bool timedOut = false;   // limits.total passed
    bool stalled = false;    // less than a byte a second for limits.lowSpeedTime
    bool sinkFailed = false; // request.onBody answered false
    std::int64_t contentLength = -1;
    std::int64_t received = 0; // body bytes that arrived (also those of a body cut off)
    std::string error;         // libcurl's description of a failure
    std::string reason; // what went wrong, in Danish (the texts the user reads); empty when nothing did

    // Only 200 and a 302 that could not be followed count, and only whole.
    bool Accepted() const { return opened && complete && (status == 200 || status == 302); }
};

// Prepares libcurl for the process; call once from main() before any thread
// starts. Fetches call it as well, so tests need not.
void InitHttp();

// Fetches url. Redirects are followed (at most 5), caches are asked not to
// answer, and a proxy from the environment is used except for loopback hosts.
// Throws nothing.
HttpResponse HttpGet(const HttpRequest& request);

// A time limit as the messages give it: "60 sekunder", "1,5 sekunder".
std::string SecondsText(std::chrono::milliseconds time);

// What went wrong with a fetch that was opened and answered 200 or 302 but
// did not arrive whole, in Danish (a body cut short, a time limit, a cap passed).
std::string TransferFailureText(const HttpRequest& request, const HttpResponse& response);

// The base address joined with a path that begins with "/": a trailing "/" of
// the base is dropped.
std::string JoinUrl(const std::string& base, const std::string& path);

} // namespace kursvang
