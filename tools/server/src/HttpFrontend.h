#pragma once
// Binds the game service to HTTP routes.

namespace httplib {
class Server;
}

#include "LogSink.h"

namespace server {

class GameService;
struct ServerConfig;

/// Routes every endpoint path to `service`; other paths get a logged 404, other methods a
/// logged 405, and requests the HTTP library refuses itself (too large, unreadable) a logged
/// error reply. With config.testEndpoints also the "/test/" routes. All must outlive `http`.
void AddRoutes(httplib::Server& http, GameService& service, const ServerConfig& config,
               const LogSink& log);

}  // namespace server
