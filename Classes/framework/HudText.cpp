#include "framework/HudText.h"

#include <cstdarg>
#include <cstdio>

std::string HudText(const char* format, ...) {
    char text[256];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}
