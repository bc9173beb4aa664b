// Shape-list plists in the engine's shape-cache format, written from the shared geometry.

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Files.h"
#include "Geometry.h"

namespace assetgen {

namespace {

// Trims the three-decimal text: 0.500 becomes "0.5" and 100.000 becomes "100". The decimal point
// stops the zero stripping, so zeros of the whole part survive.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 prints as "-0.000" and trims to "-0", which is folded into
    // plain zero.
    return s == "-0" ? "0" : s;
}

std::string point(double x, double y) {
    return "{" + num(x) + "," + num(y) + "}";
}

void writeBody(std::ostringstream& o, const BodyShape& b) {
    o << "    <key>" << b.name << "</key>\n    <dict>\n";
    o << "      <key>anchorpoint</key><string>" << point(b.anchorX, b.anchorY) << "</string>\n";
    o << "      <key>fixtures</key>\n      <array>\n";
    // One fixture per convex piece keeps every piece a separate polygon for the contact rules.
    for (const auto& poly : b.polygons) {
        o << "        <dict>\n"
          << "          <key>density</key><real>" << num(b.density) << "</real>\n"
          << "          <key>friction</key><real>" << num(b.friction) << "</real>\n"
          << "          <key>restitution</key><real>" << num(b.restitution) << "</real>\n"
          << "          <key>filter_categoryBits</key><integer>1</integer>\n"
          << "          <key>filter_maskBits</key><integer>65535</integer>\n"
          << "          <key>filter_groupIndex</key><integer>0</integer>\n"
          << "          <key>isSensor</key><false/>\n"
          << "          <key>fixture_type</key><string>POLYGON</string>\n"
          << "          <key>polygons</key>\n          <array>\n            <array>";
        // Vertices go out in the body's own coordinates, without the toPicture conversion that the
        // drawing code applies.
        for (auto p : poly) o << "<string>" << point(p.x, p.y) << "</string>";
        o << "</array>\n          </array>\n        </dict>\n";
    }
    o << "      </array>\n    </dict>\n";
}

std::string writeText(const std::filesystem::path& out, const std::string& text) {
    std::ofstream f(out, std::ios::binary);
    f << text;
    // A failed open leaves the stream in a failed state and turns the write into a no-op, so one
    // test here reports both. An empty result means success.
    return f ? "" : "cannot write " + out.string();
}

}  // namespace

std::string shapeListText(const std::string& kind) {
    // The lookup at 720 is only a probe: an empty name marks an unknown kind, and the empty text
    // tells writeShapeList to report it.
    if (shapeFor(kind, 720).name.empty()) return {};
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      << "  <key>metadata</key>\n  <dict><key>format</key><integer>1</integer>"
      << "<key>ptm_ratio</key><real>32</real></dict>\n  <key>bodies</key>\n  <dict>\n";
    // Each resolution becomes its own body in the same dictionary, keyed by the name its shape
    // carries.
    for (int res : kResolutions) writeBody(o, shapeFor(kind, res));
    o << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

std::string writeShapeList(const Entry& e, const std::filesystem::path& out) {
    // The text is complete before the file is opened, so an unknown kind leaves an existing output
    // untouched.
    const std::string text = shapeListText(e.param("kind"));
    if (text.empty()) return "unknown shape kind '" + e.param("kind") + "'";
    return writeText(out, text);
}

}  // namespace assetgen
