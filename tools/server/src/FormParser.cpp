/*
 * Turns a request body into a map of decoded fields, or into an error with no fields. ParseForm
 * cuts out one pair at a time, has PercentDecode decode its name and value, and stops at the first
 * fault.
 */
#include "FormParser.h"

namespace server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

FormResult Refuse(std::string why) {
    FormResult result;
    result.error = std::move(why);
    return result;
}

}  // namespace

bool PercentDecode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c != '%') {
            out.push_back(c);
        } else {
            // The '%' and its two digits need three characters. i is below size(), so the
            // subtraction cannot wrap.
            if (text.size() - i < 3) return false;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            // "%4A" gives 4 * 16 + 10 = 74, the letter J.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        }
    }
    return true;
}

FormResult ParseForm(std::string_view body) {
    FormResult result;
    std::size_t start = 0;
    // start may equal size() so that a trailing '&' still yields an empty pair, refused for
    // lacking '='. After the last pair start is size() + 1, which ends the loop.
    while (!body.empty() && start <= body.size()) {
        if (result.fields.size() >= kMaxFormFields) return Refuse("too many fields");
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return Refuse("field without '='");
        std::string name;
        std::string value;
        // Decoding follows the split, so "%26" and "%3D" stay data instead of acting as
        // separators.
        if (!PercentDecode(pair.substr(0, eq), name) ||
            !PercentDecode(pair.substr(eq + 1), value)) {
            return Refuse("bad percent escape");
        }
        if (name.empty()) return Refuse("empty field name");
        // Names are compared decoded, so "a=1&%61=2" counts as a repeated field.
        if (!result.fields.emplace(std::move(name), std::move(value)).second) {
            return Refuse("repeated field");
        }
        start = end + 1;
    }
    result.ok = true;
    return result;
}

}  // namespace server
