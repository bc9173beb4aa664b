#include "eng/TextFormat.h"

#include <charconv>
#include <cstring>

namespace eng {
namespace {

constexpr int kDefaultPrecision = 6;

// The conversion at `p` (just past '%'): its precision for %f, or -1 for none; `p` ends on the
// conversion letter. Null when it is none this formatter takes.
const char* ParseConversion(const char* p, int& precision) {
    precision = -1;
    if (*p == '0') ++p;  // the zero flag without a width pads nothing
    if (*p == '.') {
        ++p;
        if (*p < '0' || *p > '9') return nullptr;
        precision = *p++ - '0';
        if (*p >= '0' && *p <= '9') return nullptr;
    }
    if (*p == 'f') return p;
    if ((*p == 'd' || *p == 's') && precision < 0) return p;
    return nullptr;
}

}  // namespace

int formatSimple(char* out, std::size_t size, const char* format, std::va_list args) {
    if (size == 0) return -1;
    char* at = out;
    char* const last = out + size - 1;  // room kept for the terminator
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '%') {
            if (at == last) return -1;
            *at++ = *p;
            if (*p == '%') ++p;
            continue;
        }
        int precision = -1;
        // The plain "%d" of nearly every HUD text goes straight on.
        p = p[1] == 'd' ? p + 1 : ParseConversion(p + 1, precision);
        if (p == nullptr) return -1;
        std::to_chars_result written{};
        if (*p == 'd') {
            written = std::to_chars(at, last, va_arg(args, int));
        } else if (*p == 'f') {
            const int digits = precision < 0 ? kDefaultPrecision : precision;
            written =
                std::to_chars(at, last, va_arg(args, double), std::chars_format::fixed, digits);
        } else {
            const char* text = va_arg(args, const char*);
            if (text == nullptr) return -1;
            const std::size_t length = std::strlen(text);
            if (length > std::size_t(last - at)) return -1;
            std::memcpy(at, text, length);
            written = {at + length, std::errc()};
        }
        if (written.ec != std::errc()) return -1;
        at = written.ptr;
    }
    *at = '\0';
    return int(at - out);
}

}  // namespace eng
