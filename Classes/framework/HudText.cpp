#include "framework/HudText.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "eng/Label.h"

namespace {

constexpr std::size_t kTextCapacity = 256;

// The HUD's own formats are plain text with "%d" (and "%%"). Filled in here they cost a tenth
// of vsnprintf, which otherwise took a fifth of a frame's game logic: every HUD label is
// refreshed every frame. Anything else, or a text that would not fit, returns false and is
// left to vsnprintf, so the result is always exactly what vsnprintf gives.
bool FormatPlainInts(char (&out)[kTextCapacity], const char* format, std::va_list args) {
    char* at = out;
    char* const last = out + kTextCapacity - 1;  // room kept for the terminator
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '%') {
            if (at == last) return false;
            *at++ = *p;
            if (*p == '%') ++p;
            continue;
        }
        if (p[1] != 'd') return false;
        ++p;
        const auto written = std::to_chars(at, last, va_arg(args, int));
        if (written.ec != std::errc()) return false;
        at = written.ptr;
    }
    *at = '\0';
    return true;
}

void Format(char (&text)[kTextCapacity], const char* format, std::va_list args) {
    std::va_list plain;
    va_copy(plain, args);
    const bool done = FormatPlainInts(text, format, plain);
    va_end(plain);
    if (!done) std::vsnprintf(text, sizeof text, format, args);
}

}  // namespace

std::string HudText(const char* format, ...) {
    char text[kTextCapacity];
    std::va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    return text;
}

void SetHudText(eng::Label* label, const char* format, ...) {
    if (!label) return;
    char text[kTextCapacity];
    std::va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    if (label->string() != text) label->setString(text);
}
