#pragma once
// What the server's parts had to say while one request was being answered, gathered on the
// answering thread so that the request's log line carries it: one event, one line, instead of a
// refusal line and a request line that a busy log would interleave with other requests' lines.

#include <string>

namespace server {

class RequestNotes {
  public:
    /// Collects the notes of this thread until destroyed; scopes do not nest.
    RequestNotes();
    ~RequestNotes();
    RequestNotes(const RequestNotes&) = delete;
    RequestNotes& operator=(const RequestNotes&) = delete;

    /// Adds `note` to the request being answered on this thread; false when there is none.
    static bool add(const std::string& note);
    /// The notes so far, "; " between them; empty when there were none.
    [[nodiscard]] const std::string& text() const { return text_; }

  private:
    std::string text_;
    RequestNotes* previous_;
};

}  // namespace server
