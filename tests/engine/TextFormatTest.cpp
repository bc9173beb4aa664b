// The quick formatter gives exactly what vsnprintf gives for the conversions it takes, and
// declines everything else (the callers then use vsnprintf).

#include "eng/TextFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// The quick text, or "<declined>".
std::string Quick(std::size_t size, const char* format, ...) {
    // Filled with a character other than zero, so that for n below size the check of out[n] finds
    // a terminator only if the formatter wrote one.
    std::string out(size, '?');
    std::va_list args;
    va_start(args, format);
    const int n = eng::formatSimple(out.data(), size, format, args);
    va_end(args);
    // This has to come before the indexing: a negative n cast to size_t would be a huge index.
    if (n < 0) return "<declined>";
    EXPECT_EQ(out[std::size_t(n)], '\0');
    return out.substr(0, std::size_t(n));
}

// The attribute lets the compiler check the arguments against the format. Quick goes without it,
// as it is also handed a deliberately broken format.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char text[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

struct FormatCase {
    const char* format;
    std::string got;
    std::string printed;
};

// The arguments are expanded twice, once for each formatter, so they should have no side effects.
// At least one argument must follow the format.
#define FORMAT_CASE(format, ...)                                             \
    FormatCase {                                                             \
        format, Quick(256, format, __VA_ARGS__), Printf(format, __VA_ARGS__) \
    }

TEST(TextFormatTest, TakenConversionsGiveWhatVsnprintfGives) {
    // The reference is computed at run time, so rounding is compared with the platform's own.
    // 0.125 is an exact half at two digits, while 2.675 is stored slightly below its half and
    // 0.005 slightly above. Both -0.0 and -0.001 must keep their sign and print as -0.00.
    const FormatCase cases[] = {
        FORMAT_CASE("TOUCHES:%d", 2),
        FORMAT_CASE("Prior:%d ", 0),
        FORMAT_CASE("%d|%d", INT_MIN, INT_MAX),
        FORMAT_CASE("MOVETouch:%0.2f", 640.0),
        FORMAT_CASE("MOVECHAR:%0.2f", -12.345),
        FORMAT_CASE("%0.2f %0.2f %0.2f", 0.125, 2.675, 0.005),  // halves, as stored in binary
        FORMAT_CASE("%0.2f", -0.0),
        FORMAT_CASE("%0.2f", -0.001),
        FORMAT_CASE("WIND : %0.1fm/s", -14.95),
        FORMAT_CASE("speed:%f", 3.0 / 7),
        FORMAT_CASE("%.0f|%.3f", 2.5, 1e12),
        FORMAT_CASE("%s completed", "ITEM"),
        FORMAT_CASE("%s", ""),
        FORMAT_CASE("100%% : %d", 7),
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.got, c.printed);
    }
}

// The buffer has ample room for all of these, so a refusal can only come from the format or, for
// %s, from the null argument.
TEST(TextFormatTest, DeclinesWhatItDoesNotTake) {
    EXPECT_EQ(Quick(256, "%5d", 42), "<declined>");
    EXPECT_EQ(Quick(256, "%-3d", 4), "<declined>");
    EXPECT_EQ(Quick(256, "%x", 255), "<declined>");
    EXPECT_EQ(Quick(256, "%ld", 5L), "<declined>");
    EXPECT_EQ(Quick(256, "%.2d", 5), "<declined>");
    EXPECT_EQ(Quick(256, "%8.2f", 1.0), "<declined>");
    EXPECT_EQ(Quick(256, "%.10f", 1.0), "<declined>");
    EXPECT_EQ(Quick(256, "%s", static_cast<const char*>(nullptr)), "<declined>");
    EXPECT_EQ(Quick(256, "trailing %", 1), "<declined>");
}

// The size counts the terminator. In 8 bytes the seven digits of 1234567 just fit, while 12345678
// needs nine; 12345.00 is also eight characters long and is declined. A size of 1 still holds the
// empty text.
TEST(TextFormatTest, DeclinesATextThatDoesNotFit) {
    EXPECT_EQ(Quick(8, "%d", 1234567), "1234567");
    EXPECT_EQ(Quick(8, "%d", 12345678), "<declined>");
    EXPECT_EQ(Quick(8, "abcdefgh"), "<declined>");
    EXPECT_EQ(Quick(8, "%s", "abcdefgh"), "<declined>");
    EXPECT_EQ(Quick(8, "%0.2f", 12345.0), "<declined>");
    EXPECT_EQ(Quick(1, ""), "");
}

}  // namespace
