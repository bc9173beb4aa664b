#pragma once
// Binds the game service to HTTP routes.

namespace httplib {
class Server;
}

namespace server {

class GameService;
struct ServerConfig;

/// Routes every endpoint path to `service`; other paths get a logged 404, other methods a
/// logged 405. With config.testEndpoints also the "/test/" routes. Both must outlive `http`.
void AddRoutes(httplib::Server& http, GameService& service, const ServerConfig& config);

}  // namespace server
