/*
 * Sends one HTTP POST over a fresh loopback connection and reports how far it got. Post connects,
 * sends, reads to the end of the stream and parses, with one deadline passed through the network
 * stages so that they share a single limit. The socket is non-blocking; waiting happens in poll,
 * inside WaitFor. A failure returns early with the flags reached so far.
 */
#include "LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace server_load {

namespace {

using Clock = std::chrono::steady_clock;

class Socket {
  public:
    Socket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Waits for `events` on `fd` until `deadline`; false on timeout or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out again each turn, so an interrupted poll does not lengthen the wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        // A hang-up counts as ready, so the caller's next recv can take the remaining bytes or see
        // the end.
        if (n > 0) return (p.revents & (events | POLLHUP)) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

bool Connect(int fd, int port, Clock::time_point deadline) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, deadline)) return false;
    // Writable only means the attempt is over; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool SendAll(int fd, std::string_view data, Clock::time_point deadline) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which by default ends the process. A short write leaves the rest for the next turn.
        const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads until the peer closes; the server answers one request per connection.
bool ReceiveAll(int fd, std::string& out, Clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno == EAGAIN || errno == EINTR) {
            if (!WaitFor(fd, POLLIN, deadline)) return false;
        } else {
            return false;
        }
    }
}

// Splits "HTTP/1.1 200 OK\r\n...\r\n\r\nbody" and checks the body against Content-Length.
bool ParseReply(const std::string& raw, PostResult& result) {
    const std::size_t headEnd = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos || raw.size() < 12) {
        return false;
    }
    // The status starts after the 9 characters of "HTTP/1.1 "; the size check above covers its
    // three digits.
    const char* code = raw.data() + 9;
    if (std::from_chars(code, code + 3, result.status).ec != std::errc()) return false;
    result.body = raw.substr(headEnd + 4);
    const std::size_t length = raw.find("\r\nContent-Length: ");
    // Without the header, the closed connection alone marks the end; a match beyond the head
    // belongs to the body.
    if (length == std::string::npos || length > headEnd) return true;
    std::size_t expected = 0;
    const char* digits = raw.data() + length + 18;
    std::from_chars(digits, raw.data() + headEnd, expected);
    return expected == result.body.size();
}

}  // namespace

PostResult Post(int port, std::string_view path, std::string_view body,
                std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    PostResult result;
    Socket socket;
    if (socket.fd() < 0 || !Connect(socket.fd(), port, deadline)) return result;
    const int yes = 1;
    // Lets a last partial segment go out at once instead of waiting for an acknowledgement.
    setsockopt(socket.fd(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::string request = "POST ";
    request.append(path);
    request +=
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ";
    request += std::to_string(body.size());
    request += "\r\n\r\n";
    request.append(body);
    if (!SendAll(socket.fd(), request, deadline)) return result;
    // Set before reading, so a lost reply still shows that the server may have applied the change.
    result.sent = true;
    std::string raw;
    if (!ReceiveAll(socket.fd(), raw, deadline)) return result;
    // A cut reply may leave status and body filled, so callers must check answered first.
    result.answered = ParseReply(raw, result);
    return result;
}

}  // namespace server_load
