#pragma once
// The HTTP transport of the real game: libcurl's multi interface, advanced only from poll() on
// the thread that owns the client, so completions never need a lock.

#include <cstddef>
#include <memory>

#include "eng/HttpClient.h"

namespace eng {

/// Limits of one transport. Zero means "no limit" for the time-outs only.
struct CurlTransportOptions {
    long connectTimeoutMs = 5000;         ///< time to establish the connection
    long totalTimeoutMs = 15000;          ///< whole request, connection included
    std::size_t maxReplyBytes = 1 << 20;  ///< a longer reply fails the request
};

/// Creates a transport for HttpClient::setTransport(). Initialises libcurl and ignores SIGPIPE
/// the first time it is called; call it from the main thread before any other thread starts.
/// Handles http and https base addresses; redirects are not followed.
[[nodiscard]] std::unique_ptr<HttpTransport> makeCurlTransport(
    const CurlTransportOptions& options = {});

}  // namespace eng
