// The HUD's text formatting takes a fast path for its own plain "%d" formats; whatever the
// format, the text must be exactly what printf gives.

#include "framework/HudText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "eng/Label.h"

namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

struct HudCase {
    const char* format;
    std::string got;
    std::string printed;
};

#define HUD_CASE(format, ...)                                             \
    HudCase {                                                             \
        format, HudText(format, __VA_ARGS__), Printf(format, __VA_ARGS__) \
    }

TEST(HudTextTest, EveryFormatGivesWhatPrintfGives) {
    const std::string longText(300, 'x');
    const HudCase cases[] = {
        HUD_CASE("Time : %d    Ball : %d", 59, 20),
        HUD_CASE("Round : %d  Point : %d / %d", 12, 0, 150),
        HUD_CASE("     %d  ", 1234567),
        HUD_CASE("%d", INT_MIN),
        HUD_CASE("%d", INT_MAX),
        HUD_CASE("%d%d", -1, -2),
        HUD_CASE("100%% : %d", 7),
        HUD_CASE("%5d|%-3d|", 42, 7),           // widths: left to printf
        HUD_CASE("%s : %d", "PAUSE", 3),        // strings: left to printf
        HUD_CASE("%s%d", longText.c_str(), 9),  // longer than the kept 255 bytes
        HUD_CASE("%d %s", 1, longText.c_str()),
    };
    for (const HudCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.got, c.printed);
    }
}

TEST(HudTextTest, ALongPlainTextIsCutWhereVsnprintfCutsIt) {
    std::string format(254, 'a');
    format += "%d";
    const std::string got = HudText(format.c_str(), 12345);
    EXPECT_EQ(got.size(), 255u);
    EXPECT_EQ(got.substr(254), "1");
}

TEST(HudTextTest, SetHudTextFillsInTheLabel) {
    auto label = eng::Label::create("", "", 20);
    SetHudText(label.get(), "Point : %d", 3);
    EXPECT_EQ(label->string(), "Point : 3");
    SetHudText(label.get(), "Point : %d", 30);
    EXPECT_EQ(label->string(), "Point : 30");
    SetHudText(nullptr, "Point : %d", 30);  // a HUD not built yet is no crash
}

}  // namespace
