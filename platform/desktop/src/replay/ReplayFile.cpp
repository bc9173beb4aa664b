/*
 * Turns a replay into text and back, and loads and saves it as a file. The text is one JSON value
 * a line: a header object, arrays that begin with a frame number and a kind code, and an end
 * object with counts, the run's hash and a checksum of all the text before it. Writing goes
 * through Encoder, reading through the table of kinds, so codes and field order must agree between
 * the two. Reading stops at the first problem and reports it with its line. Saving goes by way of
 * a temporary file.
 */
#include "desktop/replay/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop::replay {
namespace {

using nlohmann::json;

// The shortest text that reads back as the same float keeps touch lines short.
double shortFloat(float value) {
    // A float widened to double would print with its extra digits, 0.1f as 0.10000000149011612.
    // Going through the float's own shortest text gives the double that prints as 0.1.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no ending zero, so the text is cut at result.ptr before strtod reads it.
    return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

// Indexed by the value of the touch phase, so the order must follow that enum, and each code must
// have its row in kKinds.
constexpr const char* kPhaseCodes[] = {"d", "m", "u", "c"};

// Appends an entry's code and fields to a line that already holds the frame number. The fields
// land from position 2 on, where the decoders look for them; a new entry type needs an operator
// here and a row in kKinds.
struct Encoder {
    json& line;
    void operator()(const TouchInput& t) const {
        line.push_back(kPhaseCodes[static_cast<int>(t.phase)]);
        line.push_back(t.id);
        line.push_back(shortFloat(t.point.x));
        line.push_back(shortFloat(t.point.y));
    }
    void operator()(const BackKeyInput&) const { line.push_back("b"); }
    void operator()(const EditText& e) const {
        line.insert(line.end(), {"t", e.tag, e.placeholder, e.text, e.byReturnKey});
    }
    void operator()(const PurchaseTaken& p) const {
        line.insert(line.end(), {"p", p.data, p.signature});
    }
    void operator()(const HttpRequestMade& r) const {
        line.insert(line.end(), {"q", r.path, r.bodyDigest});
    }
    void operator()(const HttpReply& r) const {
        line.insert(line.end(), {"r", r.request, r.succeeded, r.code, r.body, r.error});
    }
    void operator()(const FrameCheck& c) const { line.insert(line.end(), {"h", c.hash}); }
    void operator()(const Notification& n) const { line.insert(line.end(), {"n", n.name, n.text}); }
    void operator()(const LifeCycle& l) const { line.push_back(l.away ? "bg" : "fg"); }
    void operator()(const CountryChange& c) const { line.insert(line.end(), {"cc", c.code}); }
    void operator()(const EditTyped& e) const {
        line.insert(line.end(), {"ty", e.tag, e.placeholder, e.text});
    }
};

// Frame times go on lines of this many frames, one line a checkpoint's worth.
constexpr std::size_t kTicksPerLine = 60;

std::string dumpLine(const json& value) {
    // Server replies may hold invalid UTF-8; the file must still be one line of JSON.
    return value.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

// Fields such as host, country and from are written only when they differ from the default, and
// readHeader takes their absence as that default. Object keys keep the order given here.
std::string headerLine(const Header& h) {
    nlohmann::ordered_json line = {
        {"format", kFormatName},  {"version", kFormatVersion},
        {"program", h.program},   {"event", h.event},
        {"mode", h.mode},         {"size", {h.size.width, h.size.height}},
        {"dt", shortFloat(h.dt)}, {"seed", h.seed}};
    if (h.frameTicks) line["ticks"] = kTicksPerSecond;
    if (h.host == Host::Window) line["host"] = "window";
    if (h.country) line["country"] = *h.country;
    if (h.testFieldAccessCodes) line["testFields"] = *h.testFieldAccessCodes;
    if (h.watchFrom != 0) line["from"] = h.watchFrom;
    line["start"] = {h.startRound, h.startPoint};
    line["saved"] = h.saved;
    return line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

// Null for everything but a move, which lets writeReplay use the result both as a test and as the
// point.
const TouchInput* asMove(const Entry& entry) {
    const auto* touch = std::get_if<TouchInput>(&entry.value);
    return touch && touch->phase == eng::TouchPhase::Moved ? touch : nullptr;
}

// ---- reading ----

bool fail(std::string& error, std::size_t lineNumber, const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

bool isInt(const json& v) {
    return v.is_number_integer();
}

bool isTextList(const json& v) {
    return v.is_array() &&
           std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_string(); });
}

// The JSON library writes NaN and infinity as null, so such a value is refused here and not read
// as a number.
std::optional<float> floatAt(const json& v) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return std::nullopt;
    return static_cast<float>(v.get<double>());
}

// Each kind: its code, its field count after the code, and the parser of those fields.
using Decoder = bool (*)(const json& a, EntryValue& out);

// Reads positions 2 to 4 without looking at the size. Its callers see to that: decodeEntry
// compares the field count first, and decodeMoves passes an array of five.
template <eng::TouchPhase Phase>
bool decodeTouch(const json& a, EntryValue& out) {
    const auto x = floatAt(a[3]), y = floatAt(a[4]);
    // The id is compared as a long long, so that one too large for an int is refused before it is
    // narrowed. The range is 0 to 1048576.
    if (!isInt(a[2]) || a[2].get<long long>() < 0 || a[2].get<long long>() > 1 << 20 || !x || !y)
        return false;
    out = TouchInput{Phase, a[2].get<int>(), {*x, *y}};
    return true;
}

bool decodeBack(const json&, EntryValue& out) {
    out = BackKeyInput{};
    return true;
}

bool decodeText(const json& a, EntryValue& out) {
    if (!isInt(a[2]) || !a[3].is_string() || !a[4].is_string() || !a[5].is_boolean()) return false;
    // Read wide and checked against the 32-bit range, so the cast below cannot change the value.
    const auto tag = a[2].get<long long>();
    if (tag < INT32_MIN || tag > INT32_MAX) return false;
    out = EditText{static_cast<int>(tag), a[3].get<std::string>(), a[4].get<std::string>(),
                   a[5].get<bool>()};
    return true;
}

bool decodeTyped(const json& a, EntryValue& out) {
    if (!isInt(a[2]) || !a[3].is_string() || !a[4].is_string()) return false;
    const auto tag = a[2].get<long long>();
    if (tag < INT32_MIN || tag > INT32_MAX) return false;
    out = EditTyped{static_cast<int>(tag), a[3].get<std::string>(), a[4].get<std::string>()};
    return true;
}

bool decodePurchase(const json& a, EntryValue& out) {
    if (!a[2].is_string() || !a[3].is_string()) return false;
    out = PurchaseTaken{a[2].get<std::string>(), a[3].get<std::string>()};
    return true;
}

bool decodeRequest(const json& a, EntryValue& out) {
    if (!a[2].is_string() || !a[3].is_string()) return false;
    out = HttpRequestMade{a[2].get<std::string>(), a[3].get<std::string>()};
    return true;
}

bool decodeReply(const json& a, EntryValue& out) {
    // The request's number must be unsigned because it counts requests, while the code may be any
    // integer.
    if (!a[2].is_number_unsigned() || !a[3].is_boolean() || !isInt(a[4]) || !a[5].is_string() ||
        !a[6].is_string())
        return false;
    out = HttpReply{a[2].get<std::size_t>(), a[3].get<bool>(), a[4].get<long>(),
                    a[5].get<std::string>(), a[6].get<std::string>()};
    return true;
}

bool decodeCheck(const json& a, EntryValue& out) {
    if (!a[2].is_string()) return false;
    out = FrameCheck{a[2].get<std::string>()};
    return true;
}

bool decodeNotification(const json& a, EntryValue& out) {
    if (!a[2].is_string() || !a[3].is_string()) return false;
    out = Notification{a[2].get<std::string>(), a[3].get<std::string>()};
    return true;
}

template <bool Away>
bool decodeLifeCycle(const json&, EntryValue& out) {
    out = LifeCycle{Away};
    return true;
}

bool decodeCountry(const json& a, EntryValue& out) {
    if (!a[2].is_string()) return false;
    out = CountryChange{a[2].get<std::string>()};
    return true;
}

// One kind of entry: a line must have fields + 2 elements, counting the frame and the code, before
// decode may index into it. The shape is what the error message shows.
struct Kind {
    std::string_view code;
    std::size_t fields;
    Decoder decode;
    const char* shape;
};

// The "m" row serves only for its error text: moves of a valid length go to decodeMoves before the
// table is searched. Frame times ("f") have no row, as they are not entries.
constexpr Kind kKinds[] = {
    {"d", 3, decodeTouch<eng::TouchPhase::Began>, "[frame, \"d\", id, x, y]"},
    {"m", 3, decodeTouch<eng::TouchPhase::Moved>, "[frame, \"m\", id, x, y, ...]"},
    {"u", 3, decodeTouch<eng::TouchPhase::Ended>, "[frame, \"u\", id, x, y]"},
    {"c", 3, decodeTouch<eng::TouchPhase::Cancelled>, "[frame, \"c\", id, x, y]"},
    {"b", 0, decodeBack, "[frame, \"b\"]"},
    {"t", 4, decodeText, "[frame, \"t\", tag, placeholder, text, byReturnKey]"},
    {"p", 2, decodePurchase, "[frame, \"p\", data, signature]"},
    {"q", 2, decodeRequest, "[frame, \"q\", path, bodyDigest]"},
    {"r", 5, decodeReply, "[frame, \"r\", request, succeeded, code, body, error]"},
    {"h", 1, decodeCheck, "[frame, \"h\", hash]"},
    {"n", 2, decodeNotification, "[frame, \"n\", name, text]"},
    {"bg", 0, decodeLifeCycle<true>, "[frame, \"bg\"]"},
    {"fg", 0, decodeLifeCycle<false>, "[frame, \"fg\"]"},
    {"cc", 1, decodeCountry, "[frame, \"cc\", country]"},
    {"ty", 3, decodeTyped, "[frame, \"ty\", tag, placeholder, text]"},
};

// A line of frame times: the ticks of `frame` and the frames after it, which must follow the
// frames already read without a gap.
std::string decodeTicks(const json& a, std::uint64_t frame, std::vector<std::uint32_t>& out) {
    // A time's place in the list is its frame, with frame 1 at index 0. After 60 times the next
    // line must therefore start at frame 61; a gap or a repeat would shift all the later ones.
    if (frame != out.size() + 1)
        return "frame times start at frame " + std::to_string(frame) + ", the times before end " +
               "at frame " + std::to_string(out.size());
    // The bound of at least 3 makes the loop run once even for a line without times. For [1, "f"]
    // the size is 2, so position 2 is missing and the line is refused instead of being taken as
    // empty.
    for (std::size_t at = 2; at < std::max<std::size_t>(a.size(), 3); ++at) {
        if (at >= a.size() || !a[at].is_number_unsigned() ||
            a[at].get<std::uint64_t>() > kMostFrameTicks)
            return "a \"f\" entry must be [frame, \"f\", ticks, ...] with at most " +
                   std::to_string(kMostFrameTicks) + " ticks a frame";
        out.push_back(a[at].get<std::uint32_t>());
    }
    return {};
}

// A line of moves holds one point per frame after its first; they become one entry each.
std::string decodeMoves(const json& a, std::uint64_t frame, std::vector<Entry>& out) {
    // Each point is put into this five-element array in turn, so it passes the same checks as a
    // single touch. [10, "m", 0, 5, 5, 6, 6] becomes a move to (5, 5) in frame 10 and one to (6,
    // 6) in frame 11.
    json one = json::array({a[0], a[1], a[2], nullptr, nullptr});
    for (std::size_t at = 3; at < a.size(); at += 2, ++frame) {
        one[3] = a[at];
        one[4] = a[at + 1];
        Entry entry{frame, {}};
        if (!decodeTouch<eng::TouchPhase::Moved>(one, entry.value))
            return "a \"m\" entry must be [frame, \"m\", id, x, y, ...]";
        out.push_back(std::move(entry));
    }
    return {};
}

// Appends what a line holds to the entries and returns an empty text, or returns the problem.
// After a problem the list may already hold the first points of a line of moves.
std::string decodeEntry(const json& a, std::uint64_t previousFrame, std::vector<Entry>& out) {
    if (!a.is_array() || a.size() < 2 || !a[0].is_number_unsigned() || !a[1].is_string())
        return "an entry must be an array [frame, kind, ...]";
    const auto frame = a[0].get<std::uint64_t>();
    // An equal frame is fine, since one frame can hold several entries.
    if (frame < previousFrame) return "frame " + std::to_string(frame) + " goes back";
    const auto code = a[1].get<std::string>();
    // Frame, code and id plus pairs of coordinates make an odd size of 5 or more. Any other size
    // falls through to the table, misses its count and gets the error there.
    if (code == "m" && a.size() >= 5 && a.size() % 2 == 1) return decodeMoves(a, frame, out);
    for (const Kind& kind : kKinds) {
        if (kind.code != code) continue;
        Entry entry{frame, {}};
        if (a.size() != kind.fields + 2 || !kind.decode(a, entry.value))
            return std::string("a \"") + code + "\" entry must be " + kind.shape;
        out.push_back(std::move(entry));
        return {};
    }
    return "unknown entry kind \"" + code + "\"";
}

// Looks only at the start of the line; the times themselves are checked by decodeTicks.
bool isTicksLine(const json& a) {
    return a.is_array() && a.size() >= 2 && a[0].is_number_unsigned() && a[1] == "f";
}

// Checks the format and version before the fields, so that a header of another version is reported
// as such and not as lacking something. Returns an empty text when all is well.
std::string readHeader(const json& line, Header& h) {
    if (!line.is_object() || !line.contains("format") || line["format"] != kFormatName)
        return "not a Tumblewick replay (the first line is no replay header)";
    if (!line.contains("version") || !isInt(line["version"]))
        return "the header has no format version";
    const auto version = line["version"].get<long long>();
    if (version < kOldestFormatVersion || version > kFormatVersion)
        return "replay format version " + line["version"].dump() + ", this program reads version " +
               std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion);
    // A missing key reads as null, which fails the type tests below. Required fields therefore
    // need no separate test for presence.
    const auto& size = line.value("size", json());
    const auto& start = line.value("start", json());
    // Everything is checked before anything is read, because the conversions further down would
    // throw on a value of the wrong type.
    if (!line.value("program", json()).is_string() || !isInt(line.value("event", json())) ||
        !isInt(line.value("mode", json())) || !isInt(line.value("seed", json())) ||
        !size.is_array() || size.size() != 2 || !floatAt(size[0]) || !floatAt(size[1]) ||
        !floatAt(line.value("dt", json())) || !line.value("saved", json()).is_object() ||
        (line.contains("country") && !line["country"].is_string()) ||
        (line.contains("host") && line["host"] != "window") ||
        (line.contains("ticks") && line["ticks"] != kTicksPerSecond) ||
        (line.contains("testFields") && !isTextList(line["testFields"])) ||
        (line.contains("from") && !line["from"].is_number_unsigned()) || !start.is_array() ||
        start.size() != 2 || !isInt(start[0]) || !isInt(start[1]))
        return "the header needs program, event, mode, size [w, h], dt, seed, start [round, "
               "points] and saved (and at most host \"window\", ticks " +
               std::to_string(kTicksPerSecond) + ", country, testFields [names] and from)";
    h.startRound = start[0].get<int>();
    h.startPoint = start[1].get<int>();
    h.program = line["program"].get<std::string>();
    h.event = line["event"].get<int>();
    h.mode = line["mode"].get<int>();
    h.seed = line["seed"].get<long>();
    h.size = {*floatAt(size[0]), *floatAt(size[1])};
    h.dt = *floatAt(line["dt"]);
    if (line.contains("country")) h.country = line["country"].get<std::string>();
    // Being there is enough: the check above let only the one tick rate through.
    h.frameTicks = line.contains("ticks");
    h.watchFrom = line.value("from", std::uint64_t{0});
    h.host = line.contains("host") ? Host::Window : Host::Headless;
    if (line.contains("testFields"))
        h.testFieldAccessCodes = line["testFields"].get<std::vector<std::string>>();
    h.saved = nlohmann::ordered_json(line["saved"]);
    // Integers and strings are the two types readSavedState writes.
    for (const auto& [key, value] : h.saved.items()) {
        if (!value.is_number_integer() && !value.is_string())
            return "saved value \"" + key + "\" must be an integer or a string";
    }
    // These ranges need the converted values: event 0 to 6, mode 0 to 2, dt above 0 and at most 1,
    // and both sides of the window above 0.
    if (h.event < 0 || h.event > 6 || h.mode < 0 || h.mode > 2 || !(h.dt > 0 && h.dt <= 1) ||
        !(h.size.width > 0) || !(h.size.height > 0))
        return "the header's event, mode, size or dt is out of range";
    return {};
}

// Checks the end line against what was read. The body is all the text before that line, including
// the newline of the one before, which are the same bytes writeReplay hashed.
std::string readEnd(const json& line, std::string_view body, std::size_t entries, Replay& out) {
    const json& end = line["end"];
    if (!end.is_object() || !end.value("frames", json()).is_number_unsigned() ||
        !end.value("entries", json()).is_number_unsigned() ||
        !end.value("hash", json()).is_string() || !end.value("sum", json()).is_string())
        return "the end line needs frames, entries, hash and sum";
    const std::string sum = hashHex(body);
    // The checksum is compared before the counts, so that altered text is reported as damage and
    // not as a count that does not fit.
    if (end["sum"] != sum)
        return "the replay is damaged: its checksum is " + sum + ", the end line says " +
               end["sum"].get<std::string>();
    // This counts lines, not entries: a line of moves is one however many points it holds, and
    // lines of frame times count too.
    if (end["entries"] != entries)
        return "the end line counts " + end["entries"].dump() + " entry lines, the file holds " +
               std::to_string(entries);
    out.frames = end["frames"].get<std::uint64_t>();
    out.runHash = end["hash"].get<std::string>();
    // A replay cannot be shown from a frame it does not reach.
    if (out.header.watchFrom > out.frames)
        return "the header shows the game from frame " + std::to_string(out.header.watchFrom) +
               ", the replay ends at frame " + std::to_string(out.frames);
    // Each frame needs its own time once the header announces them.
    if (out.header.frameTicks && out.frameTicks.size() != out.frames)
        return "the replay holds the times of " + std::to_string(out.frameTicks.size()) +
               " frames, its end line counts " + std::to_string(out.frames);
    return {};
}

}  // namespace

// The 64-bit FNV-1a hash as 16 hexadecimal digits with leading zeros, which with the ending zero
// fill the 17 characters. It is used for state hashes, body digests and the file's checksum, so a
// change here makes stored values stop matching.
std::string hashHex(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Builds the whole text in memory, since the end line needs the checksum of everything before it.
std::string writeReplay(const Replay& replay) {
    std::string text = headerLine(replay.header);
    const auto& entries = replay.entries;
    std::size_t lines = 0;
    std::size_t ticksWritten = 0;
    // Times are written only if the header announces them; readReplay refuses them otherwise.
    const auto& ticks = replay.header.frameTicks ? replay.frameTicks : std::vector<std::uint32_t>{};
    // Each line of frame times goes before the first entry of a frame it covers, so the frames
    // of the lines never go back.
    auto writeTicksUpTo = [&](std::uint64_t frame) {
        // The next time to write belongs to frame ticksWritten + 1. With 150 times, an entry at
        // frame 70 brings out the lines that start at 1 and 61, while the one that starts at 121
        // waits.
        while (ticksWritten < ticks.size() && ticksWritten + 1 <= frame) {
            json line = json::array({ticksWritten + 1, "f"});
            const std::size_t stop = std::min(ticks.size(), ticksWritten + kTicksPerLine);
            for (; ticksWritten < stop; ++ticksWritten) line.push_back(ticks[ticksWritten]);
            text += dumpLine(line);
            ++lines;
        }
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        writeTicksUpTo(entries[i].frame);
        json line = json::array({entries[i].frame});
        std::visit(Encoder{line}, entries[i].value);
        // A drag moves once a frame: its moves share one line, a point per frame.
        for (const TouchInput* first = asMove(entries[i]); first && i + 1 < entries.size();) {
            // Only neighbouring entries of the same finger in successive frames are joined. Moves
            // in frames 10, 11 and 13 give a line with two points and another with one, because a
            // gap could not be told from the line. The loop moves i itself, so the outer loop goes
            // on after the last point joined.
            const TouchInput* next = asMove(entries[i + 1]);
            if (!next || next->id != first->id || entries[i + 1].frame != entries[i].frame + 1)
                break;
            line.push_back(shortFloat(next->point.x));
            line.push_back(shortFloat(next->point.y));
            ++i;
        }
        text += dumpLine(line);
        ++lines;
    }
    // Frames after the last entry still have times to write.
    writeTicksUpTo(ticks.size());
    // Built last, as the line count and the checksum must cover all the text so far but not the
    // end line itself.
    const json end = {{"end",
                       {{"frames", replay.frames},
                        {"entries", lines},
                        {"hash", replay.runHash},
                        {"sum", hashHex(text)}}}};
    return text + dumpLine(end);
}

// Clears the result first and fills it as it goes, so after a false return it may be half filled
// and must not be used. The error names the line, counted from 1.
bool readReplay(std::string_view text, Replay& out, std::string& error) {
    out = Replay{};
    if (text.empty()) return fail(error, 1, "the file is empty, not a replay");
    std::size_t start = 0;
    std::size_t number = 0;
    std::uint64_t previousFrame = 0;
    std::size_t lines = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find('\n', start);
        ++number;
        // The writer ends each line with a newline, so text without one was cut off.
        if (stop == std::string_view::npos)
            return fail(error, number, "the replay is truncated: its last line is cut off");
        const std::string_view raw = text.substr(start, stop - start);
        // With exceptions turned off, bad JSON comes back as a discarded value, which the branches
        // below test for.
        const json line = json::parse(raw.begin(), raw.end(), nullptr, false);
        if (number == 1) {
            if (line.is_discarded())
                return fail(error, 1, "not a Tumblewick replay (the first line is not JSON)");
            if (auto problem = readHeader(line, out.header); !problem.empty())
                return fail(error, 1, problem);
        } else if (line.is_discarded()) {
            return fail(error, number, "the replay is damaged: the line is not JSON");
        } else if (line.is_object() && line.contains("end")) {
            // The end line has to be the last thing in the text; anything after it would escape
            // the checksum.
            if (stop + 1 != text.size())
                return fail(error, number + 1, "the replay goes on after its end line");
            if (auto problem = readEnd(line, text.substr(0, start), lines, out); !problem.empty())
                return fail(error, number, problem);
            return true;
        } else if (isTicksLine(line)) {
            // Without ticks in the header, readEnd would not compare the number of times with the
            // number of frames.
            if (!out.header.frameTicks)
                return fail(error, number, "frame times in a replay whose header has no ticks");
            const auto frame = line[0].get<std::uint64_t>();
            if (frame < previousFrame)
                return fail(error, number, "frame " + std::to_string(frame) + " goes back");
            if (auto problem = decodeTicks(line, frame, out.frameTicks); !problem.empty())
                return fail(error, number, problem);
            previousFrame = frame;
            ++lines;
        } else {
            if (auto problem = decodeEntry(line, previousFrame, out.entries); !problem.empty())
                return fail(error, number, problem);
            previousFrame = out.entries.back().frame;
            ++lines;
        }
        start = stop + 1;
    }
    // Success is returned only at the end line, so running out of text means it was lost, even if
    // each line so far was sound.
    return fail(error, number, "the replay is truncated: it has no end line");
}

bool loadReplay(const std::string& file, Replay& out, std::string& error) {
    // Binary mode keeps the bytes as they are; a translated line end would change the checksum.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open replay file " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!readReplay(text.str(), out, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

// Writes to a ".part" file beside the target and renames it when it is complete, so a failed write
// leaves an earlier replay of that name as it was.
bool saveReplay(const std::string& file, const Replay& replay, std::string& error) {
    const std::string temporary = file + ".part";
    {
        std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
        outFile << writeReplay(replay);
        // Flushed before the test, so that an error in writing out the buffer shows in the
        // stream's state. The block then closes the file before it is renamed.
        outFile.flush();
        if (!outFile) {
            error = "cannot write replay file " + file;
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, file, code);
    if (code) {
        error = "cannot write replay file " + file + ": " + code.message();
        // The message has been built by now, so the error code can be used again; a failure to
        // remove the temporary file is not reported.
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace desktop::replay
