#include "HttpFrontend.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

#include "FormParser.h"
#include "GameService.h"

namespace server {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
// Replies the transport tests need: a reply of a chosen size (with or without a length), an
// error status, and an echo of exactly what arrived. Body of /test/bytes: "bytes=N" or
// "bytes=N&chunked=1".
void AddTestRoutes(httplib::Server& http) {
    http.Post("/test/bytes", [](const httplib::Request& req, httplib::Response& res) {
        const FormResult form = ParseForm(req.body);
        const auto bytes = form.fields.find("bytes");
        std::size_t size = 0;
        if (!form.ok || bytes == form.fields.end() ||
            std::from_chars(bytes->second.data(), bytes->second.data() + bytes->second.size(), size)
                    .ec != std::errc() ||
            size > (8u << 20)) {
            res.status = 400;
            return;
        }
        if (form.fields.count("chunked") == 0) {
            res.set_content(std::string(size, 'b'), kTextType);
            return;
        }
        res.set_chunked_content_provider(
            kTextType, [size, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                if (sent >= size) {
                    sink.done();
                    return true;
                }
                const std::string block(std::min<std::size_t>(64 * 1024, size - sent), 'c');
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
        for (const auto& [name, value] : req.headers) {
            // The library files the peer's addresses among the headers; they were never sent.
            if (name.starts_with("REMOTE_") || name.starts_with("LOCAL_")) continue;
            text += name + ": " + value + "\n";
        }
        text += "\n" + req.body;
        res.set_content(text, kTextType);
    });
}

}  // namespace

void AddRoutes(httplib::Server& http, GameService& service, const ServerConfig& config,
               const LogSink& log) {
    std::set<std::string> paths;
    for (const wire::EndpointInfo& info : wire::Endpoints()) paths.emplace(info.path);
    const auto answer = [&service](const std::string& path) {
        return [&service, path](const httplib::Request& req, httplib::Response& res) {
            const Reply reply = service.handle(path.empty() ? req.path : path, req.body);
            res.status = reply.status;
            res.set_content(reply.body, kTextType);
        };
    };
    for (const std::string& path : paths) http.Post(path, answer(path));
    if (config.testEndpoints) AddTestRoutes(http);
    // Unknown paths still go through the service, which refuses them with a log line.
    http.Post(".*", answer(""));
    http.Get(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 405; });
    // Every error reply the service did not write itself (other methods, a body over the size
    // limit, a request the library could not read) is logged and explained here.
    http.set_error_handler([log](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        log("refused " + req.method + " (" + std::to_string(res.status) + ")");
        res.set_content("error: request refused (" + std::to_string(res.status) + ")\n", kTextType);
    });
    http.set_exception_handler(
        [log](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            log("internal error while answering a request");
            res.status = 500;
            res.set_content("error: internal error\n", kTextType);
        });
}

}  // namespace server
