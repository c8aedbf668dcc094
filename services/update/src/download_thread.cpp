/*
 * Downloads a file on a worker thread and looks up a help link in such a file. The TDownloadThread
 * constructor starts the worker at once; execute fetches the body, CheckedBody turns a bad
 * response into an exception, and the result is written to disk. Failures go to the error handler,
 * if there is one, and not to the thread that waits. FetchFaqLink uses this in a blocking way:
 * download, wait, read the XML, delete the file.
 */
#include "kursvang/services/update/download_thread.h"

#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/platform/atomic_file.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <filesystem>
#include <pugixml.hpp>

namespace kursvang {

namespace {

namespace fs = std::filesystem;

// Halves go to the even neighbour (the default rounding mode of the FPU,
// set explicitly so that no caller's mode leaks in).
int roundHalfEven(double value) {
    // For example, 2.5 becomes 2 and 3.5 becomes 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(rounded);
}

} // namespace

std::uint8_t TOnlineCtrl::Connect() {
    return IsOnline() ? 1 : 2;
}

bool TOnlineCtrl::Disconnect(bool /*ask*/) {
    // Nothing is ever dialled here, so there is nothing to hang up and no
    // reason to ask kHangUpQuestion.
    dialCount_ = 0;
    return true;
}

// The order of the tests decides which error is reported: a request that never started also counts
// as not opened, and a 404 is reported as such even if its body was cut short.
std::string CheckedBody(const HttpRequest& request, HttpResponse&& response) {
    if (response.initFailed) {
        throw WinNetException();
    }
    if (!response.opened) {
        throw CannotOpenURLException(request.url);
    }
    // A 302 passes this test; if it is left over from too many redirects, the transfer is
    // incomplete and the next test throws.
    if (response.status != 200 && response.status != 302) {
        throw HttpErrorException(response.statusText);
    }
    if (!response.complete) {
        throw TransferErrorException(TransferFailureText(request, response));
    }
    return std::move(response.body);
}

TDownloadThread::TDownloadThread(std::string url, std::string fileName, ProgressHandler onProgress,
                                 ErrorHandler onError)
    : TDownloadThread(std::move(url), std::move(fileName), std::move(onProgress), std::move(onError),
                      Options{}) {}

TDownloadThread::TDownloadThread(std::string url, std::string fileName, ProgressHandler onProgress,
                                 ErrorHandler onError, Options options)
    : url_(std::move(url))
    , fileName_(std::move(fileName))
    , onProgress_(std::move(onProgress))
    , onError_(std::move(onError))
    , options_(std::move(options)) {
    // The record must exist before the worker starts, since fetch looks at it to decide whether
    // progress is reported.
    if (onProgress_) {
        progress_ = std::make_unique<TThreadParam>();
    }
    // Started last, when all the members the worker reads are set.
    worker_ = std::thread([this] { execute(); });
}

TDownloadThread::~TDownloadThread() {
    // Destroying a std::thread that is still joinable ends the program, so the destructor waits.
    WaitFor();
}

void TDownloadThread::WaitFor() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

// Does not interrupt the transfer; that is up to options_.stopRequested, which HttpGet polls.
void TDownloadThread::Cancel() {
    // Only after the worker has ended may the record go, since it reports through it.
    WaitFor();
    progress_.reset();
}

// Returns the whole percentage to report, or -1 if there is no news. With 1025 of 41000 bytes,
// percent is 2.5 and rounds to 2: reported if the last report was 1, skipped if it was already 2.
// The unrounded value is left in percent.
int TDownloadThread::NextPercent(std::int64_t received, std::int64_t contentLength, int lastReported,
                                 double& percent) {
    if (contentLength <= 0) {
        return -1; // nothing to measure against
    }
    percent = static_cast<double>(received) / (static_cast<double>(contentLength) / 100.0);
    const int whole = roundHalfEven(percent);
    return whole > lastReported ? whole : -1;
}

std::string TDownloadThread::fetch() {
    HttpRequest request;
    request.url = url_;
    request.agent = options_.agent;
    request.limits = options_.limits;
    request.caFile = options_.caFile;
    request.stopRequested = options_.stopRequested;
    int last = 1; // the first report comes at 2
    if (progress_) {
        // Holding last by reference is sound because HttpGet returns only after the final block.
        request.onBlock = [this, &last](std::int64_t received, std::int64_t contentLength) {
            double percent = 0;
            const int next = NextPercent(received, contentLength, last, percent);
            if (next < 0) {
                return;
            }
            last = next;
            progress_->Percent = percent;
            const TThreadParam& record = *progress_;
            // The function passed on refers to the live record, so handOver should run it before
            // returning; the next block overwrites the value.
            if (options_.handOver) {
                options_.handOver([this, &record] { onProgress_(record); });
            } else {
                onProgress_(record);
            }
        };
    }
    return CheckedBody(request, HttpGet(request));
}

void TDownloadThread::execute() {
    try {
        TOnlineCtrl online;
        if (online.Connect() == 2) {
            throw ConnectionErrorException();
        }
        std::string body;
        try {
            body = fetch();
        } catch (...) {
            online.Disconnect(false);
            throw;
        }
        online.Disconnect(false);

        std::error_code ec;
        const fs::path target(fileName_);
        if (target.has_parent_path()) {
            fs::create_directories(target.parent_path(), ec); // a failure shows up at the write
        }
        // The file on disk is thus two bytes longer than the body received.
        body += "\r\n";
        if (!platform::writeFileAtomically(fileName_, body)) {
            throw EInOutError("Filen " + fileName_ + " kan ikke skrives", errno);
        }
    } catch (const std::exception& failure) {
        if (onError_) {
            if (options_.handOver) {
                // The exception exists only until this handler ends, so handOver must have run the
                // function by the time it returns.
                options_.handOver([this, &failure] { onError_(failure); });
            } else {
                onError_(failure);
            }
        }
    }
    // Set after success and failure alike: it tells that the worker is done, not how it went.
    returnValue_.store(1);
}

// Returns an empty link when no server is given, the file cannot be read or no entry matches both
// id and version.
std::string FetchFaqLink(const std::string& serverBase, const std::string& stamdataFolder,
                         const std::string& programId, const std::string& versionNumber,
                         TDownloadThread::Options options) {
    if (serverBase.empty()) {
        return {};
    }
    const std::string file = (fs::path(stamdataFolder) / "info.xml").string();
    {
        // Without handlers a failed download passes silently, and the code below goes by whether
        // the file is there.
        TDownloadThread download(JoinUrl(serverBase, "/vaerdipapir/info.xml"), file, nullptr, nullptr,
                                 std::move(options));
        download.WaitFor();
        download.Cancel();
    }
    std::string link;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        pugi::xml_document doc;
        if (doc.load_file(file.c_str())) {
            // Every entry counts in document order; the last match wins.
            for (const pugi::xpath_node& node : doc.select_nodes("//Program")) {
                const pugi::xml_node program = node.node();
                if (programId == program.attribute("Id").value() &&
                    versionNumber == program.attribute("Version").value()) {
                    // pugixml gives an empty text for a missing child, so a later match without a
                    // Faqlink clears the link found earlier.
                    link = program.child("Faqlink").text().get();
                }
            }
        }
        fs::remove(file, ec);
    }
    return link;
}

} // namespace kursvang
