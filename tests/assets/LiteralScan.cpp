/*
 * Walks source text one character at a time, stepping over comments and character literals, and
 * keeps the string literals that look like asset names. Each can then be looked up in a list of
 * names, either exactly or through a regex built from its printf conversions. The scan and the
 * literal reader share one position, left on the closing quote so that the loop's own increment
 * steps past it.
 */
#include "LiteralScan.h"

#include <regex>

namespace testassets {

namespace {

bool looksLikeAsset(const std::string& s) {
    static const std::regex re(
        R"(^(Image|Button|Item|Messagebox|Particles|Sounds|fonts)/.*\.(png|ogg|plist|ttf) *$)");
    return std::regex_match(s, re);
}

// The literal's value with simple escapes resolved; `i` starts after the opening quote.
std::string readLiteral(const std::string& src, size_t& i) {
    std::string out;
    // A line end also stops the reading, so an unclosed literal cannot swallow the lines after it.
    for (; i < src.size() && src[i] != '"' && src[i] != '\n'; ++i) {
        if (src[i] == '\\' && i + 1 < src.size()) {
            // Taking the escaped character here keeps \" from ending the literal.
            const char c = src[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += src[i];
        }
    }
    return out;
}

// Turns conversions into regex parts and escapes the rest: "round%02d.png" becomes
// "round[0-9]+\.png". A % that starts no known conversion stays as it is.
std::string regexFor(const std::string& literal) {
    std::string re;
    for (size_t i = 0; i < literal.size(); ++i) {
        const char c = literal[i];
        if (c == '%' && i + 1 < literal.size()) {
            size_t j = i + 1;
            while (j < literal.size() && (std::isdigit(static_cast<unsigned char>(literal[j]))))
                ++j;
            if (j < literal.size() && (literal[j] == 'd' || literal[j] == 'i')) {
                re += "[0-9]+";
                i = j;
                continue;
            }
            if (j < literal.size() && literal[j] == 's') {
                re += ".+";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
        re += c;
    }
    return re;
}

}  // namespace

std::vector<std::string> assetLiterals(const std::string& src) {
    std::vector<std::string> found;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            // Leaving matters here: the loop's increment would wrap npos to 0 and start the scan
            // over.
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (src[i] == '\'') {
            // Character literals, so that '"' does not open a string.
            i = src.find('\'', i + (src.compare(i, 2, "'\\") == 0 ? 3 : 2));
            if (i == std::string::npos) break;
        } else if (src[i] == '"') {
            ++i;
            std::string lit = readLiteral(src, i);
            if (looksLikeAsset(lit)) found.push_back(lit);
        }
    }
    return found;
}

bool coveredBy(const std::string& literal, const std::vector<std::string>& names) {
    // Without a conversion the comparison is exact, so a trailing space counts.
    if (literal.find('%') == std::string::npos) {
        for (const auto& n : names)
            if (n == literal) return true;
        return false;
    }
    const std::regex re(regexFor(literal));
    for (const auto& n : names)
        if (std::regex_match(n, re)) return true;
    return false;
}

}  // namespace testassets
