#pragma once
// A plain TCP client on loopback for the load tests: it can pick its own source address in
// 127.0.0.0/8 (so one test machine plays many peers), send bytes at its own pace, and tell
// whether the server has closed on it.

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_server {

class RawConnection {
  public:
    /// Connects to 127.0.0.1:`port` from `source` (a 127.x.y.z address). connected() tells.
    RawConnection(int port, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    [[nodiscard]] bool connected() const { return fd_ >= 0; }
    /// Sends all of `bytes`; false once the server has stopped taking them.
    bool send(std::string_view bytes);
    /// Whether the server closed or reset the connection, waiting at most `waitMs`.
    bool closedByServer(int waitMs = 0);
    /// Everything the server sends until it closes, waiting at most `waitMs` in all.
    std::string readAll(int waitMs);

  private:
    int fd_ = -1;
};

/// An HTTP/1.1 form POST of `body` to `path`, as the game's client would frame it.
std::string FormPost(const std::string& path, const std::string& body);

/// Raises this process's open-file limit to its hard limit (load tests hold many sockets).
void RaiseOpenFileLimit();

/// The server's resident memory high-water mark in bytes, from /proc; 0 when unreadable.
std::size_t PeakResidentBytes(int pid);

}  // namespace testing_server
