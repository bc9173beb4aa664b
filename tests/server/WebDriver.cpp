/*
 * Runs a browser by sending JSON commands over HTTP to a driver process and reading back the
 * "value" of its replies. The constructor forks the driver, learns its port from its log file and
 * opens a session; the public calls then build a path under that session and go through command().
 * An empty session id is what marks the object as unusable, and failures leave their reason in
 * error_. The destructor undoes this in reverse: session, process group, then the temporary folder
 * that both processes write to.
 */
#include "WebDriver.h"

#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "PageFetch.h"

namespace testing_server {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kDriver = "/usr/bin/chromedriver";
constexpr const char* kBrowser = "/usr/bin/chromium";
// A loaded two-core machine can take many seconds to start a browser; nothing here waits on a
// fixed time, only up to these bounds.
constexpr auto kDriverStart = std::chrono::seconds(30);
constexpr long kCommandSeconds = 60;
// The W3C protocol's key for an element reference.
constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The "value" member is kept for error replies too, so a caller can print it; it stays null when
// no readable reply came. ok needs HTTP status 200 as well.
struct WebDriver::Answer {
    bool ok = false;
    json value;
};

WebDriver::WebDriver(const std::string& acceptLanguage) {
    if (!startDriver()) return;
    // The browser runs as root in containers, where its sandbox cannot start.
    const json arguments = {
        "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
        "--no-first-run", "--hide-scrollbars", "--window-size=1000,900",
        "--user-data-dir=" + dir_ + "/profile", "--accept-lang=" + acceptLanguage,
        // Nothing but the test's own pages on the network.
        "--disable-background-networking", "--disable-component-update", "--disable-sync"};
    // The JSON library turns a braced list into an object when every element is a pair starting
    // with a string, otherwise into an array. That is why the doubled braces matter here, and why
    // the plain strings in arguments become an array.
    const json capabilities = {{"capabilities",
                                {{"alwaysMatch",
                                  {{"browserName", "chrome"},
                                   {"goog:chromeOptions",
                                    {{"binary", kBrowser},
                                     {"args", arguments},
                                     {"prefs", {{"intl.accept_languages", acceptLanguage}}}}}}}}}};
    const Answer answer = command("POST", "/session", capabilities.dump());
    if (!answer.ok || !answer.value.contains("sessionId")) {
        // command() has already set error_ if the request failed. A 200 reply without a session id
        // leaves it empty, so that case gets its message here.
        if (error_.empty()) error_ = "no session: " + answer.value.dump();
        return;
    }
    session_ = answer.value["sessionId"].get<std::string>();
}

WebDriver::~WebDriver() {
    // This has to come before the signals, while the driver can still answer and close the browser
    // itself.
    if (!session_.empty()) command("DELETE", "/session/" + session_);
    // Without this check the initial -1 would turn kill(-driver_) into a signal to process 1, and
    // 0 would signal the test's own group.
    if (driver_ > 0) {
        // The driver's process group holds the browser too, should it have been left behind.
        kill(-driver_, SIGTERM);
        int status = 0;
        bool reaped = false;
        // Polls up to 100 times, 20 ms apart, giving the driver about two seconds to end by
        // itself.
        for (int i = 0; i < 100 && !reaped; ++i) {
            reaped = waitpid(driver_, &status, WNOHANG) == driver_;
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Sent even when the driver has been reaped, since browser processes may still be in its
        // group. SIGKILL cannot be caught, so the blocking waitpid below does not hang on a driver
        // that ignored SIGTERM.
        kill(-driver_, SIGKILL);
        if (!reaped) waitpid(driver_, &status, 0);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

bool WebDriver::startDriver() {
    if (access(kDriver, X_OK) != 0 || access(kBrowser, X_OK) != 0) {
        error_ = std::string(kDriver) + " or " + kBrowser + " is missing (scripts/packages.txt)";
        return false;
    }
    // mkdtemp writes the chosen name over the X characters, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-browser-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "no temporary folder";
        return false;
    }
    // Stored before the fork, so the destructor removes the folder even if a later step fails.
    dir_ = pattern;
    const std::string log = dir_ + "/driver.log";
    driver_ = fork();
    if (driver_ == 0) {
        // Parent and child both make this call, so the group exists whichever runs first. If the
        // child has already reached execl, the parent's call fails without harm because the group
        // is set by then.
        setpgid(0, 0);
        // A file, not a pipe: the driver keeps writing after its first lines.
        if (!freopen(log.c_str(), "w", stdout)) _exit(126);
        // Error output joins the same log, which becomes part of the message when the start fails.
        dup2(STDOUT_FILENO, STDERR_FILENO);
        // Port 0 lets the driver take a free port, so parallel tests do not collide; the log is
        // where the number is found.
        execl(kDriver, kDriver, "--port=0", static_cast<char*>(nullptr));
        // exit would run the static destructors copied from the test program, such as the one of
        // IsolatedHome, which deletes a folder the parent still uses.
        _exit(127);
    }
    if (driver_ < 0) {
        error_ = "fork failed";
        return false;
    }
    setpgid(driver_, driver_);
    const std::string marker = "started successfully on port ";
    for (const auto deadline = Clock::now() + kDriverStart; Clock::now() < deadline;) {
        const std::string text = ReadAll(log);
        const std::size_t at = text.find(marker);
        // The log can be read halfway through a write. Waiting for the period after the number
        // keeps "port 451" from being taken for the port when "port 45123." is on its way.
        if (at != std::string::npos && text.find('.', at + marker.size()) != std::string::npos) {
            base_ =
                "http://127.0.0.1:" + std::to_string(std::atoi(text.c_str() + at + marker.size()));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "chromedriver did not start: " + ReadAll(log);
    return false;
}

// error_ holds the latest failure and is not cleared by a later success, so it means something
// only right after a call that failed. Without a base address nothing is sent and the earlier
// error stays.
WebDriver::Answer WebDriver::command(const std::string& method, const std::string& path,
                                     const std::string& body) {
    Answer answer;
    if (base_.empty()) return answer;
    // The protocol wants a JSON object with every POST, so commands without parameters, such as
    // refresh and click, send "{}".
    const Fetched reply =
        Fetch(base_ + path, method, {"Content-Type: application/json; charset=utf-8"},
              method == "POST" && body.empty() ? "{}" : body, kCommandSeconds);
    if (reply.status == 0) {
        error_ = method + " " + path + ": " + reply.error;
        return answer;
    }
    // The false argument makes bad JSON come back as a discarded value instead of an exception.
    const json parsed = json::parse(reply.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("value")) {
        error_ = method + " " + path + ": unreadable answer " + reply.body.substr(0, 200);
        return answer;
    }
    answer.value = parsed["value"];
    answer.ok = reply.status == 200;
    if (!answer.ok) error_ = method + " " + path + ": " + reply.body.substr(0, 300);
    return answer;
}

// Building the body as JSON escapes quotes and backslashes in the URL.
bool WebDriver::navigate(const std::string& url) {
    return command("POST", "/session/" + session_ + "/url", json{{"url", url}}.dump()).ok;
}

bool WebDriver::refresh() {
    return command("POST", "/session/" + session_ + "/refresh").ok;
}

// A page without a title and a failed command both give an empty string; text(), attribute() and
// currentUrl() work the same way.
std::string WebDriver::title() {
    const Answer answer = command("GET", "/session/" + session_ + "/title");
    return answer.ok && answer.value.is_string() ? answer.value.get<std::string>() : "";
}

std::string WebDriver::currentUrl() {
    const Answer answer = command("GET", "/session/" + session_ + "/url");
    return answer.ok && answer.value.is_string() ? answer.value.get<std::string>() : "";
}

// No match is a success with an empty array, not an error. The ids belong to the page they were
// found on, so look elements up again after navigate() or refresh().
std::vector<std::string> WebDriver::findAll(const std::string& css) {
    const Answer answer = command("POST", "/session/" + session_ + "/elements",
                                  json{{"using", "css selector"}, {"value", css}}.dump());
    std::vector<std::string> found;
    if (!answer.ok || !answer.value.is_array()) return found;
    for (const json& element : answer.value)
        if (element.contains(kElementKey)) found.push_back(element[kElementKey].get<std::string>());
    return found;
}

// Going through findAll() means a missing element leaves error_ alone; the protocol's
// single-element command would answer with an error.
std::optional<std::string> WebDriver::find(const std::string& css) {
    std::vector<std::string> found = findAll(css);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::string WebDriver::text(const std::string& element) {
    const Answer answer = command("GET", "/session/" + session_ + "/element/" + element + "/text");
    return answer.ok && answer.value.is_string() ? answer.value.get<std::string>() : "";
}

// A missing attribute arrives as JSON null and so reads the same as an empty one.
std::string WebDriver::attribute(const std::string& element, const std::string& name) {
    const Answer answer =
        command("GET", "/session/" + session_ + "/element/" + element + "/attribute/" + name);
    return answer.ok && answer.value.is_string() ? answer.value.get<std::string>() : "";
}

bool WebDriver::click(const std::string& element) {
    return command("POST", "/session/" + session_ + "/element/" + element + "/click").ok;
}

std::vector<unsigned char> WebDriver::screenshot() {
    const Answer answer = command("GET", "/session/" + session_ + "/screenshot");
    std::vector<unsigned char> png;
    if (!answer.ok || !answer.value.is_string()) return png;
    const std::string base64 = answer.value.get<std::string>();
    // Base64 turns 4 characters into at most 3 bytes, so a buffer as long as the text is always
    // enough; the real length is cut to afterwards.
    png.resize(base64.size());
    std::size_t length = 0;
    // With no ignored characters and no end pointer, any stray character makes the decoding fail,
    // so a partly decoded picture is not returned.
    if (sodium_base642bin(png.data(), png.size(), base64.data(), base64.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        png.clear();
        return png;
    }
    png.resize(length);
    return png;
}

// A std::string must not be built from a null pointer, so an unset variable is turned into empty
// text first.
std::string ScreenshotDir() {
    const char* dir = std::getenv("TW_SITE_SCREENSHOTS");
    return dir ? dir : "";
}

}  // namespace testing_server
