/*
 * Measures text line by line with FreeType and decodes the UTF-8 it reads. measure finds or
 * creates a SizedFace for the file and size, and lineWidth then adds up cached glyph advances and
 * kerning. Sizes of one file share a single FT_Face, which holds only one size at a time, so
 * setSize has to come before any call that depends on it. The caches live in one static Library
 * and are used under its mutex.
 */
#include "FontMeasure.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "eng/Log.h"

namespace eng::fonts {
namespace {

// One face at one size: its line metrics and, filled as glyphs are first met, each code point's
// glyph and hinted advance. Loading a hinted glyph runs the font's bytecode, which costs far more
// than everything else a label does, and the HUD re-measures the same digits every second.
struct SizedFace {
    FT_Face face = nullptr;
    // In 26.6 fixed point, so 12.5 points is 800.
    FT_F26Dot6 size = 0;
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
    struct Glyph {
        FT_UInt index = 0;
        FT_Pos advance = 0;
    };
    std::unordered_map<char32_t, Glyph> glyphs;
};

struct Library {
    FT_Library ft = nullptr;
    std::map<std::string, FT_Face> faces;
    // Map entries do not move, so a SizedFace pointer stays valid while others are added.
    std::map<std::pair<std::string, FT_F26Dot6>, SizedFace> sized;
    // The size each face was last set to: FT_Set_Char_Size is called only when it changes.
    std::map<FT_Face, FT_F26Dot6> currentSize;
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
    bool setSize(FT_Face f, FT_F26Dot6 size) {
        auto [it, added] = currentSize.try_emplace(f, size);
        if (!added && it->second == size) return true;
        // At 72 dpi one point is one pixel. If the call fails, the entry made above must go, or
        // the next request would take the early return although the size was not set.
        if (FT_Set_Char_Size(f, 0, size, 72, 72) != 0) {
            currentSize.erase(f);
            return false;
        }
        it->second = size;
        return true;
    }
    SizedFace* sizedFace(const std::string& path, FT_F26Dot6 size) {
        auto key = std::make_pair(path, size);
        if (auto it = sized.find(key); it != sized.end()) return &it->second;
        FT_Face f = face(path);
        if (!f || !setSize(f, size)) return nullptr;
        SizedFace& s = sized[key];
        s.face = f;
        s.size = size;
        s.ascender = float(f->size->metrics.ascender) / 64.0f;
        // FreeType counts the descender as negative below the baseline, so the sign is turned:
        // -256 becomes 4.
        s.descender = -float(f->size->metrics.descender) / 64.0f;
        s.lineHeight = float(f->size->metrics.height) / 64.0f;
        return &s;
    }
    SizedFace::Glyph glyph(SizedFace& s, char32_t cp) {
        if (auto it = s.glyphs.find(cp); it != s.glyphs.end()) return it->second;
        SizedFace::Glyph g;
        g.index = FT_Get_Char_Index(s.face, FT_ULong(cp));
        // Another size may have been used on this face since, so the size is set again before
        // loading. A glyph that fails to load is cached with advance 0 and not tried again.
        if (setSize(s.face, s.size) && FT_Load_Glyph(s.face, g.index, FT_LOAD_DEFAULT) == 0)
            g.advance = s.face->glyph->advance.x;
        s.glyphs.emplace(cp, g);
        return g;
    }
};

Library& library() {
    static Library lib;
    return lib;
}

float lineWidth(Library& lib, SizedFace& s, const std::string& line) {
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    bool kerning = FT_HAS_KERNING(s.face);
    for (std::size_t i = 0; i < line.size();) {
        char32_t cp = nextCodePoint(line, i);
        const SizedFace::Glyph g = lib.glyph(s, cp);
        if (kerning && previous && g.index) {
            FT_Vector delta;
            // glyph may have answered from its cache without touching the face, and kerning is
            // scaled to the face's current size.
            if (lib.setSize(s.face, s.size) &&
                FT_Get_Kerning(s.face, previous, g.index, FT_KERNING_DEFAULT, &delta) == 0)
                pen += delta.x;
        }
        pen += g.advance;
        previous = g.index;
    }
    // The sum stays in 1/64 units until here: advances 640 and 576 with kerning -64 give 1152,
    // returned as 18.
    return float(pen) / 64.0f;
}

}  // namespace

char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The count of continuation bytes the lead byte announces, or -1 for a byte that cannot start
    // a sequence.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // Malformed input uses up one byte only, so decoding resumes at the very next byte and
    // callers' loops keep advancing. i must be inside the string on entry.
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload. For E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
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
    SizedFace* face = lib.sizedFace(fontFile, FT_F26Dot6(std::lround(size * 64)));
    if (!face) return false;
    out.ascender = face->ascender;
    out.descender = face->descender;
    out.lineHeight = face->lineHeight;
    out.lines.clear();
    std::size_t start = 0;
    // Runs at least once, so empty text gives one empty line of width 0, and "a" followed by a
    // newline gives two lines.
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        float width = lineWidth(lib, *face, line);
        out.lines.push_back({std::move(line), width});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace eng::fonts
