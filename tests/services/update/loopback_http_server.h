#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the download tests. It listens on a
// port the system chooses, answers each path as told, counts the requests per
// path and can misbehave on demand. Stop() (or the destructor) ends every
// connection and joins every thread, also those held open by a stalled answer.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kursvang::test {

struct LoopbackAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};
    std::chrono::milliseconds delay{0}; // before anything is sent
    // Content-Length announces body.size() + extraLength.
    std::size_t extraLength = 0;
    // No Content-Length: the end of the body is the end of the connection.
    bool noContentLength = false;
    // Only this many body bytes are sent, then the connection is closed, or
    // held open without a byte more until the server stops (stall).
    std::optional<std::size_t> cutAfter{};
    bool stall = false;
    // Accepts the request and never answers.
    bool noAnswer = false;
    // After the body, this many more bytes, made as they are sent (a huge
    // body without holding it); counted in Content-Length.
    std::uint64_t filler = 0;
    // The body (and filler) is sent trickleBytes at a time, one portion per
    // trickle interval.
    std::chrono::milliseconds trickle{0};
    std::size_t trickleBytes = 2;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Answer(const std::string& path, LoopbackAnswer answer);
    int Port() const { return port_; }
    std::string BaseUrl() const;
    // Requests per path, in the order the paths were first asked.
    int Requests(const std::string& path) const;
    int TotalRequests() const;
    std::string LastAgent() const;
    void Stop();

    // A base address on 127.0.0.1 where nothing listens.
    static std::string ClosedPortUrl();

private:
    void acceptLoop();
    void serve(int fd);
    bool waitStop(std::chrono::milliseconds duration);

    int listenFd_ = -1;
    int stopFd_ = -1; // eventfd, readable once stopping
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, LoopbackAnswer> answers_;
    std::map<std::string, int> requests_;
    std::string lastAgent_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace kursvang::test
