#include "framework/HudText.h"

#include <cstdarg>
#include <cstdio>

#include "eng/Label.h"
#include "eng/TextFormat.h"

namespace {

constexpr std::size_t kTextCapacity = 256;

// Every HUD label is refreshed every frame: its formats ("%d", the wind's "%0.1f") are filled
// in without vsnprintf, which otherwise took a fifth of a frame's game logic. Anything else, or
// a text that would not fit, is left to vsnprintf, so the result is always what it gives.
void Format(char (&text)[kTextCapacity], const char* format, std::va_list args) {
    std::va_list plain;
    va_copy(plain, args);
    const bool done = eng::formatSimple(text, sizeof text, format, plain) >= 0;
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
