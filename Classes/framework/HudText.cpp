#include "framework/HudText.h"

#include <cstdarg>
#include <cstdio>

#include "eng/Label.h"

namespace {
constexpr std::size_t kTextCapacity = 256;
}

std::string HudText(const char* format, ...) {
    char text[kTextCapacity];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void SetHudText(eng::Label* label, const char* format, ...) {
    if (!label) return;
    char text[kTextCapacity];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (label->string() != text) label->setString(text);
}
