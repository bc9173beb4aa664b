#include "Routes.h"

#include <charconv>
#include <string>

#include "FormParser.h"
#include "GameService.h"
#include "site/Site.h"

namespace server {

namespace {

// Replies the transport tests need: a reply of a chosen size (with or without a length), an
// error status, and an echo of exactly what arrived. Body of /test/bytes: "bytes=N" or
// "bytes=N&chunked=1".
HttpAnswer TestBytes(const HttpRequestView& request) {
    const FormResult form = ParseForm(request.body);
    const auto bytes = form.fields.find("bytes");
    std::size_t size = 0;
    if (!form.ok || bytes == form.fields.end() ||
        std::from_chars(bytes->second.data(), bytes->second.data() + bytes->second.size(), size)
                .ec != std::errc() ||
        size > (8u << 20)) {
        return {400, "error: bad size\n", false};
    }
    const bool chunked = form.fields.count("chunked") != 0;
    return {200, std::string(size, chunked ? 'c' : 'b'), chunked};
}

HttpAnswer TestEcho(const HttpRequestView& request) {
    std::string text;
    for (const auto& [name, value] : request.headers) text += name + ": " + value + "\n";
    text += "\n";
    text += request.body;
    return {200, text, false};
}

HttpAnswer TestRoute(const HttpRequestView& request, bool& matched) {
    matched = true;
    if (request.path == "/test/bytes") return TestBytes(request);
    if (request.path == "/test/echo") return TestEcho(request);
    if (request.path == "/test/status500") return {500, "broken on purpose", false};
    matched = false;
    return {};
}

}  // namespace

HttpHandler MakeRequestHandler(GameService& service, const ServerConfig& config, site::Site* site) {
    const bool testEndpoints = config.testEndpoints;
    return [&service, testEndpoints, site](const HttpRequestView& request) -> HttpAnswer {
        if (site && request.method != "POST" && site::IsSitePath(request.path))
            return site->answer(request);
        if (testEndpoints) {
            bool matched = false;
            HttpAnswer answer = TestRoute(request, matched);
            if (matched) return answer;
        }
        if (request.path == kHealthPath) {
            if (service.healthy()) return {200, "ok\n", false};
            return {503, "error: the store does not answer\n", false};
        }
        // Unknown paths still go through the service, which refuses them with a log line.
        const Reply reply = service.handle(request.path, request.body, request.clientAddress);
        return {reply.status, reply.body, false};
    };
}

}  // namespace server
