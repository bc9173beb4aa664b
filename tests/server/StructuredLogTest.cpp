// The server's log lines: one event per line of key=value pairs that a collector can split
// without knowing the event, whatever bytes a request put into a value.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "LogLines.h"
#include "RequestLogLine.h"
#include "RequestNotes.h"
#include "StructuredLog.h"

namespace {

using server::FormatLogLine;
using server::LogLevel;
using testing_server::ParseLogLine;

std::chrono::system_clock::time_point At(int year, unsigned month, unsigned day, int hour,
                                         int minute, int second, int millis) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    return date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
}

TEST(StructuredLogTest, ALineStartsWithTimeLevelInstanceAndEvent) {
    const std::string line =
        FormatLogLine(At(2026, 12, 24, 7, 5, 9, 42), LogLevel::Warn, "host-a:8080", "request",
                      {{"route", "/Tesa2/notice.php"}, {"status", "200"}});
    EXPECT_EQ(line,
              "time=2026-12-24T07:05:09.042Z level=warn instance=host-a:8080 event=request "
              "route=/Tesa2/notice.php status=200");
}

TEST(StructuredLogTest, AnyValueReadsBackWholeAndCannotStartALineOrAKey) {
    static constexpr char kControl[] = "nul \0 and bell \x07 and del \x7f";
    const std::string values[] = {
        "plain",
        "",
        "two words",
        "a=b",
        "quote \" inside",
        "back\\slash",
        "line one\nlevel=error event=forged",
        "tab\tand\rreturn",
        std::string(kControl, sizeof kControl - 1),
        "안녕하세요",
        "\"",
        "trailing\\",
    };
    for (const std::string& value : values) {
        const std::string line = FormatLogLine(At(2026, 1, 2, 3, 4, 5, 6), LogLevel::Info, "i", "e",
                                               {{"msg", value}, {"after", "x"}});
        EXPECT_EQ(line.find('\n'), std::string::npos) << value;
        const auto fields = ParseLogLine(line);
        ASSERT_TRUE(fields) << line;
        EXPECT_EQ(fields->size(), 6u) << line;
        EXPECT_EQ(fields->at("msg"), value) << line;
        EXPECT_EQ(fields->at("after"), "x") << line;
        EXPECT_EQ(fields->at("level"), "info") << line;
    }
}

TEST(StructuredLogTest, NotesGatherOnlyWithinTheRequestOfTheirThread) {
    EXPECT_FALSE(server::RequestNotes::add("no request is being answered"));
    {
        server::RequestNotes notes;
        EXPECT_TRUE(server::RequestNotes::add("first"));
        EXPECT_TRUE(server::RequestNotes::add("second"));
        std::string elsewhere = "unset";
        std::thread([&] {
            elsewhere = server::RequestNotes::add("other thread") ? "kept" : "";
        }).join();
        EXPECT_EQ(elsewhere, "") << "another thread's note is not this request's";
        EXPECT_EQ(notes.text(), "first; second");
    }
    EXPECT_FALSE(server::RequestNotes::add("after the request"));
}

// What one request's line says: its level from the outcome, and whether it is written at all when
// only problems are logged.
TEST(StructuredLogTest, ARequestLineTakesItsLevelFromTheOutcome) {
    struct Case {
        int status;
        const char* notes;
        bool everyRequest;
        const char* level;  ///< nullptr: no line
    };
    const Case cases[] = {
        {200, "", true, "info"},
        {200, "", false, nullptr},
        {200, "upload ignored", true, "warn"},
        {200, "upload ignored", false, "warn"},
        {403, "", false, "warn"},
        {409, "order was credited", true, "warn"},
        {500, "", false, "error"},
        {503, "", true, "error"},
    };
    for (const Case& c : cases) {
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        server::StructuredLog log(out, "t");
        const std::string path(200, 'p');
        server::RequestLogLines(log, c.everyRequest)(
            {"POST", path, c.status, std::chrono::microseconds(1500), "198.51.100.3", c.notes});
        std::rewind(out);
        char buffer[2048] = {};
        const std::string line(buffer, std::fread(buffer, 1, sizeof buffer - 1, out));
        std::fclose(out);
        SCOPED_TRACE(std::to_string(c.status) + " '" + c.notes + "'");
        if (!c.level) {
            EXPECT_EQ(line, "");
            continue;
        }
        const auto fields = ParseLogLine(line.substr(0, line.find('\n')));
        ASSERT_TRUE(fields) << line;
        EXPECT_EQ(fields->at("level"), c.level);
        EXPECT_EQ(fields->at("event"), "request");
        EXPECT_EQ(fields->at("status"), std::to_string(c.status));
        EXPECT_EQ(fields->at("duration_ms"), "1.500");
        EXPECT_EQ(fields->at("client"), "198.51.100.3");
        EXPECT_EQ(fields->at("route"), std::string(80, 'p') + "...") << "a long path is cut";
        EXPECT_EQ(fields->count("note"), std::string(c.notes).empty() ? 0u : 1u);
    }
}

}  // namespace
