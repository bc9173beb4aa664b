#include "HttpFrontend.h"

#include <httplib.h>

#include <set>
#include <string>

#include "GameService.h"

namespace server {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr std::size_t kTwoMiB = 2u << 20;

// Replies the transport tests need: oversized (with and without a length), an error status, and
// an echo of exactly what arrived.
void AddTestRoutes(httplib::Server& http) {
    http.Post("/test/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(kTwoMiB, 'b'), kTextType);
    });
    http.Post("/test/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            kTextType, [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                const std::string block(64 * 1024, 'c');
                if (sent >= kTwoMiB) {
                    sink.done();
                    return true;
                }
                sent += block.size();
                return sink.write(block.data(), block.size());
            });
    });
    http.Post("/test/status500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken on purpose", kTextType);
    });
    http.Post("/test/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::string text;
        for (const auto& [name, value] : req.headers) text += name + ": " + value + "\n";
        text += "\n" + req.body;
        res.set_content(text, kTextType);
    });
}

}  // namespace

void AddRoutes(httplib::Server& http, GameService& service, const ServerConfig& config) {
    std::set<std::string> paths;
    for (const wire::EndpointInfo& info : wire::Endpoints()) paths.emplace(info.path);
    for (const std::string& path : paths) {
        http.Post(path, [&service, path](const httplib::Request& req, httplib::Response& res) {
            const Reply reply = service.handle(path, req.body);
            res.status = reply.status;
            res.set_content(reply.body, kTextType);
        });
    }
    if (config.testEndpoints) AddTestRoutes(http);
    // Unknown paths still go through the service, which refuses them with a log line.
    http.Post(".*", [&service](const httplib::Request& req, httplib::Response& res) {
        const Reply reply = service.handle(req.path, req.body);
        res.status = reply.status;
        res.set_content(reply.body, kTextType);
    });
    http.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.status = 405;
        res.set_content("error: only POST is served\n", kTextType);
    });
}

}  // namespace server
