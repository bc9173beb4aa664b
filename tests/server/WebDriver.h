#pragma once
// A headless Chromium driven over the WebDriver protocol: chromedriver started as a child on a
// port it picks, one browser session on it, and the few commands the site's tests need. Every
// wait is bounded; the driver and the browser it started end with the object.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_server {

class WebDriver {
  public:
    /// Starts chromedriver and a session whose browser sends `acceptLanguage`; ok() tells
    /// whether it worked and error() why not.
    explicit WebDriver(const std::string& acceptLanguage = "en-US,en");
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    [[nodiscard]] bool ok() const { return !session_.empty(); }
    [[nodiscard]] const std::string& error() const { return error_; }

    /// Loads `url` and returns once the page has loaded.
    bool navigate(const std::string& url);
    /// Loads the current page again, as the browser's reload button does.
    bool refresh();
    std::string title();
    std::string currentUrl();
    /// Element ids of every match of a CSS selector, in document order.
    std::vector<std::string> findAll(const std::string& css);
    /// The first match, if any.
    std::optional<std::string> find(const std::string& css);
    /// The element's rendered text (what the reader sees).
    std::string text(const std::string& element);
    std::string attribute(const std::string& element, const std::string& name);
    bool click(const std::string& element);
    /// A PNG of the viewport; empty on failure.
    std::vector<unsigned char> screenshot();

  private:
    struct Answer;
    Answer command(const std::string& method, const std::string& path,
                   const std::string& body = "");
    bool startDriver();

    pid_t driver_ = -1;
    std::string dir_;
    std::string base_;
    std::string session_;
    std::string error_;
};

/// Where the browser tests are told (TW_SITE_SCREENSHOTS) to keep their screenshots; empty:
/// nowhere.
std::string ScreenshotDir();

}  // namespace testing_server
