// Request bodies straight into the server's form reader and request handling, against a private
// in-memory database. The first byte picks the path; the rest is the body.

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AccountStore.h"
#include "FormParser.h"
#include "GameService.h"
#include "ServerConfig.h"
#include "shared/ServerRequest.h"

namespace {

// Holds what the inputs share. The service is built on *store and declared after it, so it is
// destroyed first.
struct Harness {
    Harness() {
        if (sodium_init() < 0) std::abort();
        // Low limits keep password hashing from taking up most of an input's time.
        config.pwhashOpsLimit = 1;
        config.pwhashMemLimit = 8192;
        std::string error;
        store = server::AccountStore::open(":memory:", error);
        if (!store) std::abort();
        service = std::make_unique<server::GameService>(config, *store, [](const std::string&) {});
        for (const auto& info : wire::Endpoints()) paths.emplace_back(info.path);
        // One path added beside the listed endpoints, to reach the handling of unknown paths.
        paths.emplace_back("/Tesa2/unknown.php");
    }
    server::ServerConfig config;
    std::unique_ptr<server::AccountStore> store;
    std::unique_ptr<server::GameService> service;
    std::vector<std::string> paths;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and then kept, so records one input stores are still there for
    // later ones.
    static Harness harness;
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    (void)server::ParseForm(body);
    // The remainder keeps the index in range: with 10 paths, a first byte of 23 picks paths[3].
    const std::string& path = harness.paths[data[0] % harness.paths.size()];
    const server::Reply reply = harness.service->handle(path, body, "127.0.0.1");
    if (reply.status < 200 || reply.status > 599 || reply.body.empty()) std::abort();
    return 0;
}
