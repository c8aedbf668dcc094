/*
 * Serves canned and, on request, faulty HTTP answers on the loopback address. One acceptor thread
 * waits for connections and starts a thread for each, which reads one request head, looks up the
 * path, sends the answer and closes. Answers and counts are shared with the test's thread under
 * one mutex. An eventfd carries the order to stop: it is written once and not read back, so it
 * stays readable and wakes each thread that polls it. The threads must be joined before the
 * descriptors are closed, since they still poll them.
 */
#include "loopback_http_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kursvang::test {

namespace {

std::string reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send() may take only part of the data, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a vanished client into an error here, where SIGPIPE would end the
        // whole test program.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    return addr;
}

int boundSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket");
    }
    // Port 0 asks the system for a free port; getsockname() then reads back which one it gave.
    sockaddr_in addr = loopback(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = boundSocket(port_);
    // A constructor that throws gets no destructor call, so the socket has to be closed here.
    if (::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("listen");
    }
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
    ::close(listenFd_);
    ::close(stopFd_);
}

std::string LoopbackHttpServer::ClosedPortUrl() {
    int port = 0;
    const int fd = boundSocket(port);
    ::close(fd); // bound but never listening, and now free again
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackHttpServer::Answer(const std::string& path, LoopbackAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

std::string LoopbackHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int LoopbackHttpServer::Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

int LoopbackHttpServer::TotalRequests() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, count] : requests_) {
        total += count;
    }
    return total;
}

std::string LoopbackHttpServer::LastAgent() const {
    std::lock_guard lock(mutex_);
    return lastAgent_;
}

void LoopbackHttpServer::Stop() {
    // Only the first call does the work, so the destructor can follow an explicit Stop().
    if (stopping_.exchange(true)) {
        return;
    }
    const std::uint64_t one = 1;
    (void)!::write(stopFd_, &one, sizeof one);
    // The acceptor is joined first: it alone adds to connections_, so after this the list can be
    // walked without a lock.
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (std::thread& t : connections_) {
        t.join();
    }
    connections_.clear();
}

bool LoopbackHttpServer::waitStop(std::chrono::milliseconds duration) {
    pollfd p{stopFd_, POLLIN, 0};
    // A negative duration waits without limit, and 0 only looks whether the stop has come. The
    // result is true when it has.
    const int timeout = duration.count() < 0 ? -1 : static_cast<int>(duration.count());
    return ::poll(&p, 1, timeout) > 0;
}

void LoopbackHttpServer::acceptLoop() {
    while (true) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            continue;
        }
        // The stop is looked at first, so a connection waiting at the same moment is no longer
        // accepted.
        if (fds[1].revents != 0) {
            return;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string request;
    char buffer[2048];
    // The head can arrive in pieces, so the whole text so far is searched again after each one.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[1].revents != 0) {
            ::close(fd);
            return;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // In "GET /f.txt HTTP/1.1" the spaces are at 3 and 10, so the path starts at 4 and is 6
    // characters long.
    const std::size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    LoopbackAnswer answer;
    {
        // The answer is copied under the lock and sent after it is released, so a slow or held
        // answer does not block the test's own calls.
        std::lock_guard lock(mutex_);
        ++requests_[path];
        if (const std::size_t agent = request.find("User-Agent: "); agent != std::string::npos) {
            lastAgent_ = request.substr(agent + 12, request.find("\r\n", agent) - agent - 12);
        }
        const auto it = answers_.find(path);
        if (it != answers_.end()) {
            answer = it->second;
        } else {
            answer.status = 404;
            answer.body = "not here";
        }
    }
    if (answer.noAnswer || (answer.delay.count() > 0 && waitStop(answer.delay))) {
        if (answer.noAnswer) {
            waitStop(std::chrono::milliseconds(-1));
        }
        ::close(fd);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) {
        head += name + ": " + value + "\r\n";
    }
    if (!answer.noContentLength) {
        // A cut does not lower the announced length: a body of 5000 bytes with cutAfter 1500
        // announces 5000 and sends 1500.
        head += "Content-Length: " + std::to_string(answer.body.size() + answer.filler + answer.extraLength) +
                "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    const std::size_t sent =
        answer.cutAfter ? std::min(*answer.cutAfter, answer.body.size()) : answer.body.size();
    // The body, then the filler, in portions: whole, or trickled.
    auto sendBody = [&]() {
        std::string filler;
        std::uint64_t fillerLeft = answer.filler;
        std::size_t at = 0;
        // A portion is at least 1 byte, or a trickle of 0 bytes would never get to the end.
        // Without a trickle it is 65536 bytes.
        const std::size_t portion =
            answer.trickle.count() > 0 ? std::max<std::size_t>(answer.trickleBytes, 1) : std::size_t{1} << 16;
        while (at < sent || fillerLeft > 0) {
            bool ok = true;
            if (at < sent) {
                const std::size_t n = std::min(portion, sent - at);
                ok = sendAll(fd, answer.body.data() + at, n);
                at += n;
            } else {
                const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(portion, fillerLeft));
                filler.assign(n, 'F');
                ok = sendAll(fd, filler.data(), n);
                fillerLeft -= n;
            }
            // Checked after each portion, so that a filler of hundreds of megabytes is given up
            // soon after Stop().
            if (!ok || stopping_.load()) {
                return false;
            }
            if (answer.trickle.count() > 0 && waitStop(answer.trickle)) {
                return false;
            }
        }
        return true;
    };
    if (sendAll(fd, head.data(), head.size()) && sendBody() && answer.stall) {
        waitStop(std::chrono::milliseconds(-1));
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace kursvang::test
