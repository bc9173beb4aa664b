#include "FontMeasure.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <mutex>

#include "eng/Log.h"

namespace eng::fonts {
namespace {

struct Library {
    FT_Library ft = nullptr;
    std::map<std::string, FT_Face> faces;
    std::mutex mutex;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
    }
    ~Library() {
        for (auto& [path, face] : faces)
            if (face) FT_Done_Face(face);
        if (ft) FT_Done_FreeType(ft);
    }
    FT_Face face(const std::string& path) {
        auto it = faces.find(path);
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        if (!ft || FT_New_Face(ft, path.c_str(), 0, &f) != 0) {
            log("Font: cannot open %s", path.c_str());
            f = nullptr;
        }
        faces[path] = f;  // failures are remembered too: one log line per file
        return f;
    }
};

Library& library() {
    static Library lib;
    return lib;
}

float lineWidth(FT_Face face, const std::string& line) {
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    bool kerning = FT_HAS_KERNING(face);
    for (std::size_t i = 0; i < line.size();) {
        char32_t cp = nextCodePoint(line, i);
        FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(cp));
        if (kerning && previous && glyph) {
            FT_Vector delta;
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &delta) == 0)
                pen += delta.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
        previous = glyph;
    }
    return float(pen) / 64.0f;
}

}  // namespace

char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + std::size_t(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

bool containsHangul(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = nextCodePoint(utf8, i);
        if ((cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) ||
            (cp >= 0x3130 && cp <= 0x318F))
            return true;
    }
    return false;
}

bool measure(const std::string& fontFile, float size, const std::string& text, TextMetrics& out) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    FT_Face face = lib.face(fontFile);
    if (!face) return false;
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72) != 0) return false;
    out.ascender = float(face->size->metrics.ascender) / 64.0f;
    out.descender = -float(face->size->metrics.descender) / 64.0f;
    out.lineHeight = float(face->size->metrics.height) / 64.0f;
    out.lines.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        float width = lineWidth(face, line);
        out.lines.push_back({std::move(line), width});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace eng::fonts
