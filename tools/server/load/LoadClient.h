#pragma once
// The load generator's HTTP client: one POST per loopback connection, the way the game sends its
// requests, on plain sockets so that thousands per second cost the client little.

#include <chrono>
#include <string>
#include <string_view>

namespace server_load {

struct PostResult {
    /// The reply arrived whole; false for a refused connection, a timeout or a cut reply.
    bool answered = false;
    /// The request was written out completely, so the server may have acted on it.
    bool sent = false;
    int status = 0;
    std::string body;
};

/// Posts `body` as a form to 127.0.0.1:`port` at `path` and reads the reply to its end, giving up
/// after `limit` in all.
PostResult Post(int port, std::string_view path, std::string_view body,
                std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace server_load
