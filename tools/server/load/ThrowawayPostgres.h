#pragma once
// A PostgreSQL cluster of the test's own: initdb into a fresh temporary folder, the server
// listening only on a Unix socket in that folder (no TCP port to collide on), run as an
// unprivileged user when the tests run as root (PostgreSQL refuses to run as root). Stopped and
// deleted when the object goes, however the test ended.

#include <string>
#include <vector>

namespace testing_server {

class ThrowawayPostgres {
  public:
    /// `syncToDisk` keeps fsync on, for measurements; tests leave it off for speed.
    explicit ThrowawayPostgres(bool syncToDisk = false);
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    /// Empty when the cluster runs; else why it could not start (with the server's log).
    const std::string& error() const { return error_; }
    /// A database of its own, freshly created: a libpq URI for the server's --database.
    std::string newDatabase();

  private:
    bool run(const std::string& program, const std::vector<std::string>& args);
    std::string url(const std::string& database) const;

    std::string bin_;
    std::string dir_;
    std::string error_;
    bool started_ = false;
    int databases_ = 0;
};

}  // namespace testing_server
