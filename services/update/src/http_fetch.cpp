/*
 * Performs one blocking HTTP GET through libcurl and words its failures for the user. HttpGet sets
 * up the handle and runs it; during the run libcurl calls onWrite for data and onProgress for the
 * stop test, both on the calling thread and both working on the same Transfer. The outcome is
 * reported in the fields of HttpResponse, not by exceptions. TransferFailureText later turns those
 * fields into a message, using the limits from the same request.
 */
#include "kursvang/services/update/http_fetch.h"

#include <algorithm>
#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string_view>

namespace kursvang {

namespace {

// The server reads are handed on in blocks of this size, so progress grows
// in the same steps whatever buffer size libcurl chooses.
constexpr std::size_t kBlockSize = 1025;

// What the libcurl callbacks get as their user pointer. It owns nothing; the request, the response
// and the handle all belong to the running HttpGet.
struct Transfer {
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    CURL* curl = nullptr;
};

// Takes one chunk from libcurl. Any return value other than the number of bytes offered ends the
// transfer with CURLE_WRITE_ERROR, which is how the size cap and a failing onBody stop it.
std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::int64_t kept = t->response->received;
    // Counted before the cap is tested, so received includes a refused chunk. With a cap of 1000,
    // 900 bytes kept and 200 arriving, received becomes 1100 while the body stays at 900.
    t->response->received += static_cast<std::int64_t>(bytes);
    const std::int64_t cap = t->request->limits.maxBytes;
    if (cap > 0 && kept + static_cast<std::int64_t>(bytes) > cap) {
        // Not one byte more is kept: the transfer ends here.
        t->response->tooLarge = true;
        return 0;
    }
    // The length is known only once the headers are in, so it is asked for here and not before the
    // transfer. It stays negative if the server does not announce one.
    if (t->response->contentLength < 0) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length >= 0) {
            t->response->contentLength = length;
        }
    }
    std::size_t done = 0;
    while (done < bytes) {
        // A chunk of 2500 bytes is passed on as 1025, 1025 and 450.
        const std::size_t block = std::min(kBlockSize, bytes - done);
        // With an onBody sink the data is streamed to it and response.body stays empty.
        if (t->request->onBody) {
            if (!t->request->onBody(std::string_view(data + done, block))) {
                t->response->sinkFailed = true;
                return 0;
            }
        } else {
            t->response->body.append(data + done, block);
        }
        done += block;
        if (t->request->onBlock) {
            // Reports the running total including this block, after the block has been stored.
            t->request->onBlock(kept + static_cast<std::int64_t>(done), t->response->contentLength);
        }
    }
    return bytes;
}

// libcurl calls this regularly, also while no data arrives, so a stop request is noticed during a
// stall. A nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->request->stopRequested && t->request->stopRequested()) {
        t->response->aborted = true;
        return 1;
    }
    return 0;
}

// Loopback addresses never go through a proxy: the test server and a local
// mirror are reached directly whatever the environment says.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            list = std::string(value) + "," + list;
            break;
        }
    }
    return list;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What a failed transfer's code means, in the words of the messages and logs the user reads; the
// transfer library's own description stays in HttpResponse::error.
std::string danishReason(CURLcode code, const HttpResponse& response, long maxRedirects) {
    switch (code) {
    case CURLE_OK:
        return {};
    case CURLE_COULDNT_RESOLVE_HOST:
        return "serverens navn kunne ikke findes";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "proxyserverens navn kunne ikke findes";
    case CURLE_COULDNT_CONNECT:
        return "der kunne ikke oprettes forbindelse til serveren";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: {
        std::string text = "forbindelsen blev lukket, før hele filen var modtaget";
        // The missing count is given only when the length is known: 5000 announced and 3000
        // received gives 2000. An unknown length is negative and fails the test.
        if (response.contentLength > response.received)
            text += " (" + std::to_string(response.contentLength - response.received) + " bytes manglede)";
        return text;
    }
    case CURLE_SEND_ERROR:
        return "forespørgslen kunne ikke sendes til serveren";
    case CURLE_TOO_MANY_REDIRECTS:
        return "serveren viderestillede mere end " + std::to_string(maxRedirects) + " gange";
    case CURLE_OPERATION_TIMEDOUT:
        return "tidsgrænsen blev overskredet";
    case CURLE_FILESIZE_EXCEEDED:
        return "filen er større, end der ventes";
    case CURLE_WRITE_ERROR:
        return "det modtagne kunne ikke gemmes";
    case CURLE_ABORTED_BY_CALLBACK:
        return "overførslen blev afbrudt";
    case CURLE_PEER_FAILED_VERIFICATION:
        return "serverens certifikat kunne ikke godkendes";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return "der kunne ikke oprettes en sikker forbindelse til serveren";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return "adressen kan ikke bruges";
    case CURLE_WEIRD_SERVER_REPLY:
        return "serverens svar kunne ikke forstås";
    default:
        return "overførslen mislykkedes (fejlkode " + std::to_string(static_cast<int>(code)) + ")";
    }
}

constexpr long kMaxRedirects = 5;

} // namespace

// libcurl's global setup must happen once before any handle is used. Downloads may start on
// several threads, and call_once makes the others wait until the first has finished.
void InitHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Removes all trailing slashes from the base but adds none, so the path must bring its own: "a//"
// and "/b" give "a/b".
std::string JoinUrl(const std::string& base, const std::string& path) {
    std::string joined = base;
    while (!joined.empty() && joined.back() == '/') {
        joined.pop_back();
    }
    return joined + path;
}

// Returns normally for every libcurl failure; the caller has to look at initFailed, opened, status
// and complete, as CheckedBody does.
HttpResponse HttpGet(const HttpRequest& request) {
    InitHttp();
    HttpResponse response;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        response.initFailed = true;
        response.error = "libcurl kunne ikke startes";
        response.reason = "overførslen kunne ikke startes";
        return response;
    }
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    headers.reset(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    if (headers) {
        // Appending to a list that is not empty keeps its head, so the return value is not needed.
        // If the append fails, the first header still stands.
        curl_slist_append(headers.get(), "Pragma: no-cache");
    }
    Transfer transfer{&request, &response, curl.get()};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string noProxy = noProxyList();

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Limits both the first address and any redirect target to HTTP and HTTPS, so a server cannot
    // redirect to another scheme such as a local file.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps libcurl from using signals for its timeouts, which is needed because transfers run on
    // worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.limits.connect.count()));
    // Together with the next option this is the stall guard: less than 1 byte per second for the
    // whole window ends the transfer. libcurl reads the window in seconds, the connection and
    // overall limits in milliseconds.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.limits.lowSpeedTime.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limits.total.count()));
    if (request.limits.maxBytes > 0) {
        // Refuses a file whose announced length is over the cap before its body is read. onWrite
        // enforces the same cap on what actually arrives, which covers servers that announce no
        // length.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxBytes));
    }
    // Certificates and host names are checked (libcurl's defaults, stated here).
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
        // Clears the default certificate directory, so that the given file is the source of trust
        // and is not merely added to it.
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // Progress callbacks are off by default; without this onProgress would not be called and a
    // stop request would have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    // A status of 0 means that no HTTP response was received at all.
    response.opened = status != 0;
    if (response.opened) {
        response.statusText = std::to_string(status);
    }
    // Tells only that the transfer ran to its end. An error status such as 404 does not make
    // libcurl fail here, so callers must test status as well.
    response.complete = result == CURLE_OK;
    // The earlier value is kept because a cap hit in onWrite comes back as CURLE_WRITE_ERROR, not
    // as CURLE_FILESIZE_EXCEEDED.
    response.tooLarge = response.tooLarge || result == CURLE_FILESIZE_EXCEEDED;
    if (result == CURLE_OPERATION_TIMEDOUT) {
        // libcurl ends the stall guard, the overall limit and the connection
        // limit with the same code; its message names the stall guard's
        // ("Operation too slow. Less than 1 bytes/sec transferred the last N
        // seconds"). Its clocks cannot tell them apart: on a loaded machine the
        // transfer time it reports can read short of the stall window that ended it.
        response.stalled = std::string_view(errorBuffer).starts_with("Operation too slow");
        response.timedOut = !response.stalled;
    }
    if (result != CURLE_OK) {
        // The buffer has the more specific text, but libcurl does not fill it for every error; the
        // general text for the code then stands in.
        response.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(result);
        response.reason = danishReason(result, response, kMaxRedirects);
    }
    return response;
}

// Gives at most one decimal, with a Danish comma, and cuts off the rest: 1500 ms is "1,5
// sekunder", 1250 ms is "1,2 sekunder". Only exactly 1000 ms takes the singular.
std::string SecondsText(std::chrono::milliseconds time) {
    const long long ms = time.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        text += "," + std::to_string(ms % 1000 / 100);
    }
    return text + (ms == 1000 ? " sekund" : " sekunder");
}

// Meant for a response that is not complete. The specific causes are tested first, since they can
// name the limit that was hit; other failures fall back on the reason from danishReason.
std::string TransferFailureText(const HttpRequest& request, const HttpResponse& response) {
    if (response.tooLarge) {
        return request.url + " er større end de " + std::to_string(request.limits.maxBytes) +
               " bytes, der ventes; overførslen blev afbrudt efter " + std::to_string(response.received) +
               " bytes";
    }
    if (response.timedOut) {
        return request.url + " blev ikke hentet inden for tidsgrænsen på " +
               SecondsText(request.limits.total);
    }
    if (response.stalled) {
        return request.url + " blev ikke hentet: serveren sendte intet i " +
               SecondsText(request.limits.lowSpeedTime) + " (grænsen for en overførsel, der står stille)";
    }
    return request.url + " blev ikke hentet helt: " +
           (response.reason.empty() ? std::string("overførslen sluttede for tidligt") : response.reason);
}

} // namespace kursvang
