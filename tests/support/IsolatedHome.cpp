// Linked into every test program: before anything runs, the XDG data and config folders point at
// a fresh temporary folder of this process, so no test reads or writes the developer's own saved
// game, keys or configuration, and tests running in parallel never share a settings file. Tests
// that exercise the XDG rules themselves set the variables again.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class IsolatedHome {
  public:
    IsolatedHome() {
        std::string pattern = std::filesystem::temp_directory_path() / "tw-test-home-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    }
    ~IsolatedHome() {
        if (folder_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

  private:
    std::string folder_;
};

const IsolatedHome isolatedHome;

}  // namespace
