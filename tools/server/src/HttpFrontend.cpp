/*
 * Serves HTTP over libmicrohttpd, gathering each request whole and passing it to a single handler
 * function. The library calls OnRequest repeatedly for one request: the first call judges the
 * head, the next ones append body pieces to a RequestContext, and the last one runs the handler
 * and queues its reply. State is shared by the callbacks and holds the handler, limits, logs and
 * connection deadlines, so it has to outlive the daemon. Refusals made from the head skip the
 * handler but leave through the same Queue function as ordinary answers.
 */
#include "HttpFrontend.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "ConnectionDeadlines.h"
#include "RequestNotes.h"

namespace server {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

// One request's body as it arrives; freed when libmicrohttpd reports the request finished.
struct RequestContext {
    // Grows piece by piece in OnRequest, which keeps it at or below maxBodyBytes. The handler's
    // view points into it, so it must stay unchanged while the handler runs.
    std::string body;
    // Set before a reply is queued. Further calls for the same request then discard their data
    // instead of answering twice.
    bool answered = false;
    std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();
};

// Turns a socket address into text without a port. A missing address or another family gives "?",
// which is not a numeric address, so code that parses the result must cope with that.
std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!address) return "?";
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
        return text;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& a6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        // A dual-stack listener sees IPv4 peers as ::ffff:a.b.c.d; they are the same peer.
        if (IN6_IS_ADDR_V4MAPPED(&a6)) {
            inet_ntop(AF_INET, &a6.s6_addr[12], text, sizeof text);
        } else {
            inet_ntop(AF_INET6, &a6, text, sizeof text);
        }
        return text;
    }
    return "?";
}

std::string PeerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return AddressText(info ? info->client_addr : nullptr);
}

// Called once per header. MHD_YES keeps the iteration going, and a header sent without a value is
// stored with an empty one, since building a std::string from null is undefined.
MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(cls);
    headers->emplace_back(key ? key : "", value ? value : "");
    return MHD_YES;
}

// Hands out the body from `position`, the count of bytes already delivered. With a body of 100
// bytes and a `max` of 40, successive calls return 40, 40 and 20, and the call at position 100
// ends the stream. An empty body ends at once.
ssize_t ReadChunked(void* cls, uint64_t position, char* buffer, size_t max) {
    const auto* body = static_cast<const std::string*>(cls);
    if (position >= body->size()) return MHD_CONTENT_READER_END_OF_STREAM;
    const std::size_t count = std::min<std::size_t>(max, body->size() - position);
    std::memcpy(buffer, body->data() + position, count);
    return static_cast<ssize_t>(count);
}

void FreeChunked(void* cls) {
    delete static_cast<std::string*>(cls);
}

// Builds the library's response from `answer` and queues it. Both forms copy the body, because
// `answer` is gone before the library has finished sending. The chunked copy belongs to the
// response, which releases it through FreeChunked.
MHD_Result Queue(MHD_Connection* connection, const HttpAnswer& answer) {
    MHD_Response* response =
        answer.chunked
            ? MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 64 * 1024, ReadChunked,
                                                new std::string(answer.body), FreeChunked)
            : MHD_create_response_from_buffer(
                  answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            answer.contentType.empty() ? kTextType : answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    // One request per connection: the game sends seconds apart, and a kept-alive socket would
    // only count against the connection caps.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    // Drops only this function's reference; a queued response lives on until the library has sent
    // it.
    MHD_destroy_response(response);
    return queued;
}

// A request refused by the front end itself, before any handler saw it.
struct Refused {
    int status;
    std::string why;
    HttpAnswer answer() const { return {status, "error: " + why + "\n", false}; }
};

// True only if the whole text is a decimal number that fits. "12x", "+5", an empty text and an
// overflowing value all give false.
bool ParseLength(const char* text, unsigned long long& out) {
    const char* end = text + std::strlen(text);
    const auto [last, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && last == end;
}

}  // namespace

// Outlives the daemon, whose callbacks hold a bare pointer to it. With more than one thread,
// several of them use it at once, so the handler must bear concurrent calls.
struct HttpFrontend::State {
    HttpHandler handler;
    FrontendLimits limits;
    LogSink log;
    RequestLogger requestLog;
    // Must stay declared after `limits` and `log`: members are built in declaration order, and the
    // constructor reads both to build this one.
    ConnectionDeadlines deadlines;
    LogRateLimit libraryLog;

    State(HttpHandler h, FrontendLimits l, LogSink sink)
        : handler(std::move(h)),
          limits(std::move(l)),
          log(std::move(sink)),
          deadlines(limits.requestDeadline, log),
          libraryLog(log) {}

    // Decided from the request head alone, before a byte of the body is read.
    std::optional<Refused> refusalOfHead(MHD_Connection* c, std::string_view method,
                                         std::string_view path) const {
        // A load balancer's health check is the one GET of the game's side; it has no body.
        if (method == MHD_HTTP_METHOD_GET && path == kHealthPath) return std::nullopt;
        // GET and HEAD pass only for paths that servesGet accepts; an unset servesGet accepts
        // none. POST passes for any path, and unknown paths are left to the handler.
        const bool read = method == MHD_HTTP_METHOD_GET || method == MHD_HTTP_METHOD_HEAD;
        // The site's pages pass the same body checks below as the game's forms.
        if (!(read && limits.servesGet && limits.servesGet(path)) &&
            method != MHD_HTTP_METHOD_POST) {
            return Refused{405, "only POST is served"};
        }
        const char* encoding =
            MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_ENCODING);
        // The game never compresses its forms; inflating one would undo the body cap.
        if (encoding && std::strcmp(encoding, "identity") != 0) {
            return Refused{415, "compressed bodies are not accepted"};
        }
        const char* length =
            MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        // Only an early exit: with a cap of 65536, a declared 65536 passes and 65537 is refused. A
        // missing or unreadable length passes here, and OnRequest then enforces the cap by
        // counting.
        unsigned long long declared = 0;
        if (length && ParseLength(length, declared) && declared > limits.maxBodyBytes) {
            return Refused{413, "body over " + std::to_string(limits.maxBodyBytes) + " bytes"};
        }
        return std::nullopt;
    }

    std::string clientOf(MHD_Connection* c,
                         const std::vector<std::pair<std::string, std::string>>& headers) const {
        const std::string peer = PeerAddress(c);
        // Without configured proxies the forwarding header is ignored, since any client can write
        // whatever it likes there.
        if (limits.trustedProxies.empty()) return peer;
        std::vector<std::string> forwarded;
        for (const auto& [name, value] : headers) {
            // Header names are case-insensitive in HTTP. A request may carry this header several
            // times, so every value is kept in arrival order.
            if (strcasecmp(name.c_str(), "X-Forwarded-For") == 0) forwarded.push_back(value);
        }
        return ForwardedClient(peer, forwarded, limits.trustedProxies);
    }

    void record(std::string_view method, std::string_view path, int status,
                const RequestContext& ctx, std::string_view client, std::string_view notes) {
        const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - ctx.arrived);
        requestLog({method, path, status, duration, client, notes});
    }

    // Runs the handler on a complete request. `method` and `path` are views of the library's
    // strings and the body is a view of `ctx`, so a handler must copy whatever it wants to keep
    // after returning.
    MHD_Result answer(MHD_Connection* c, std::string_view method, std::string_view path,
                      RequestContext& ctx) {
        ctx.answered = true;
        deadlines.answered(c);
        HttpRequestView view{method, path, ctx.body, {}, {}};
        MHD_get_connection_values(c, MHD_HEADER_KIND, CollectHeader, &view.headers);
        view.clientAddress = clientOf(c, view.headers);
        HttpAnswer reply;
        // Must exist before the handler runs, so that what is noted while answering can be read
        // back afterwards.
        RequestNotes notes;
        try {
            reply = handler(view);
        } catch (const std::exception&) {
            // The exception's own text goes neither to the client nor to the log; both get a fixed
            // message.
            RequestNotes::add("internal error while answering a request");
            reply = Refused{500, "internal error"}.answer();
        }
        // With a request logger the notes travel inside the record. Without one they become a log
        // line of their own, and a request with no notes logs nothing.
        if (requestLog) {
            record(method, path, reply.status, ctx, view.clientAddress, notes.text());
        } else if (!notes.text().empty()) {
            log(notes.text());
        }
        return Queue(c, reply);
    }

    // Answers from the head alone. The address logged is that of the direct peer, as forwarding
    // headers are not consulted here.
    MHD_Result refuseHead(MHD_Connection* c, std::string_view method, std::string_view path,
                          RequestContext& ctx, const Refused& refusal) {
        ctx.answered = true;
        deadlines.answered(c);
        if (requestLog) {
            record(method, path, refusal.status, ctx, PeerAddress(c), refusal.why);
        } else {
            log("refused " + std::string(method) + " (" + std::to_string(refusal.status) +
                "): " + refusal.why);
        }
        return Queue(c, refusal.answer());
    }
};

namespace {

using State = HttpFrontend::State;

// Called by the library first with the head, then for each body piece, and finally with an upload
// size of zero. Setting the size to zero reports the piece as consumed, and returning MHD_NO
// closes the connection without a reply.
MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char* upload, size_t* uploadSize, void** requestCls) {
    State& state = *static_cast<State*>(cls);
    auto* ctx = static_cast<RequestContext*>(*requestCls);
    if (!ctx) {
        // Stored before the head is judged, so that OnRequestDone frees it even when the request
        // is refused at once.
        ctx = new RequestContext;
        *requestCls = ctx;
        if (auto refusal = state.refusalOfHead(connection, method, url)) {
            return state.refuseHead(connection, method, url, *ctx, *refusal);
        }
        return MHD_YES;
    }
    if (ctx->answered) {
        *uploadSize = 0;  // the rest of a refused body is dropped unread
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        // Chunked or unannounced bodies are only known by counting; the connection is dropped
        // at the first byte over the cap instead of reading the rest.
        if (ctx->body.size() + *uploadSize > state.limits.maxBodyBytes) {
            // The path is cut to 40 characters because its length is the client's choice.
            state.log("refused POST " + std::string(url).substr(0, 40) + ": body over " +
                      std::to_string(state.limits.maxBodyBytes) + " bytes; connection closed");
            return MHD_NO;
        }
        ctx->body.append(upload, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    // No data left means the body is complete. Requests without a body arrive here on their second
    // call.
    return state.answer(connection, method, url, *ctx);
}

void OnRequestDone(void*, MHD_Connection*, void** requestCls, MHD_RequestTerminationCode) {
    // The pointer is still null if the request ended before OnRequest saw it; deleting null does
    // nothing.
    delete static_cast<RequestContext*>(*requestCls);
    *requestCls = nullptr;
}

void OnConnection(void* cls, MHD_Connection* connection, void**,
                  MHD_ConnectionNotificationCode code) {
    State& state = *static_cast<State*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        // -1 marks a connection whose socket could not be learned.
        state.deadlines.started(connection, info ? info->connect_fd : -1);
    } else {
        state.deadlines.closed(connection);
    }
}

void OnLibraryLog(void* cls, const char* format, va_list args) {
    char line[512];
    // Messages longer than 511 characters are cut, and the text stays terminated.
    std::vsnprintf(line, sizeof line, format, args);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    static_cast<State*>(cls)->libraryLog.write(text);
}

struct Bound {
    sockaddr_storage address{};
    bool ipv6 = false;
};

// Fills `out` from a numeric address, trying IPv4 and then IPv6. inet_pton does no name lookup, so
// "localhost" gives false. Port and address are stored in network byte order, as bind expects.
bool ParseAddress(const std::string& text, int port, Bound& out) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out.address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.address);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        return true;
    }
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        out.ipv6 = true;
        return true;
    }
    return false;
}

// Rounds up to whole seconds, the library's unit, so its time-out never undercuts the deadline:
// 1500 ms gives 2 and 10000 ms gives 10. The minimum of 1 matters because the library reads 0 as
// no time-out.
unsigned DeadlineSeconds(std::chrono::milliseconds deadline) {
    return static_cast<unsigned>(std::max<long long>(1, (deadline.count() + 999) / 1000));
}

}  // namespace

HttpFrontend::HttpFrontend(HttpHandler handler, FrontendLimits limits, LogSink log)
    : state_(std::make_unique<State>(std::move(handler), std::move(limits), std::move(log))) {}

HttpFrontend::~HttpFrontend() {
    // The order matters: stopping the daemon closes its connections, and OnConnection still
    // reports those to `deadlines`. `state_` itself is freed only after this body ends.
    if (daemon_) MHD_stop_daemon(daemon_);
    state_->deadlines.stop();
}

void HttpFrontend::setRequestLogger(RequestLogger logger) {
    // Written without a lock while serving threads read it, hence the rule to set it before
    // listen().
    state_->requestLog = std::move(logger);
}

bool HttpFrontend::listen(const std::string& address, int port, std::string& error) {
    Bound bound;
    if (!ParseAddress(address, port, bound)) {
        error = "bind address " + address + " is not a numeric IPv4 or IPv6 address";
        return false;
    }
    const FrontendLimits& l = state_->limits;
    const bool tls = !l.tlsCertificate.empty() && !l.tlsKey.empty();
    if (tls && MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
        error = "this libmicrohttpd has no TLS support";
        return false;
    }
    // The inter-thread channel wakes every pool thread at stop; without it a thread asleep in
    // epoll was only woken by the listening socket's shutdown, which not every thread saw, and
    // the stop waited out the connection time-out (seen under load).
    unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG | MHD_USE_ITC;
    if (bound.ipv6) flags |= MHD_USE_IPv6;
    if (tls) flags |= MHD_USE_TLS;
    State* s = state_.get();
    // The logger goes first so that the library's complaints about later options reach it.
    std::vector<MHD_OptionItem> options{
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(OnLibraryLog), s},
        {MHD_OPTION_SOCK_ADDR, 0, &bound.address},
        {MHD_OPTION_CONNECTION_LIMIT, l.maxConnections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, l.maxConnectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, DeadlineSeconds(l.requestDeadline), nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, 511, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(OnRequestDone), s},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(OnConnection), s},
    };
    // The library's single polling thread suffices for 0 or 1, so the pool is requested only from
    // 2 up.
    if (l.threads > 1) options.push_back({MHD_OPTION_THREAD_POOL_SIZE, l.threads, nullptr});
    if (tls) {
        options.push_back(
            {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(l.tlsCertificate.c_str())});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(l.tlsKey.c_str())});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    daemon_ = MHD_start_daemon(flags, static_cast<uint16_t>(port), nullptr, nullptr, OnRequest, s,
                               MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!daemon_) {
        error = "cannot listen on " + address + ":" + std::to_string(port);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    // For port 0 this is the port the system picked; if the library cannot tell, the requested
    // number is kept.
    port_ = info ? info->port : port;
    state_->deadlines.start();
    return true;
}

void HttpFrontend::ServeOnce(int socket, const HttpHandler& handler, const FrontendLimits& limits) {
    // Lives on this stack frame, so the daemon must be stopped before returning. The log sink
    // discards everything.
    State state(handler, limits, [](const std::string&) {});
    MHD_Daemon* daemon =
        MHD_start_daemon(MHD_USE_NO_LISTEN_SOCKET, 0, nullptr, nullptr, OnRequest, &state,
                         MHD_OPTION_NOTIFY_COMPLETED, OnRequestDone, &state,
                         MHD_OPTION_NOTIFY_CONNECTION, OnConnection, &state, MHD_OPTION_END);
    if (!daemon) {
        // No daemon has taken over the socket yet, so it is closed here. Once passed to
        // MHD_add_connection, closing it is the library's job.
        close(socket);
        return;
    }
    // The caller passes no peer address, so the connection is presented as coming from 127.0.0.1.
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (MHD_add_connection(daemon, socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) ==
        MHD_YES) {
        // Bounded: a request that neither ends nor fails is given up with the daemon.
        for (int i = 0; i < 200 && state.deadlines.open() > 0; ++i) MHD_run(daemon);
    }
    MHD_stop_daemon(daemon);
}

// Text that is not a numeric address, including "?" from AddressText, counts as not loopback.
bool IsLoopbackAddress(const std::string& address) {
    Bound bound;
    if (!ParseAddress(address, 0, bound)) return false;
    if (!bound.ipv6) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&bound.address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&bound.address);
    if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) return v6->sin6_addr.s6_addr[12] == 127;
    return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
}

}  // namespace server
