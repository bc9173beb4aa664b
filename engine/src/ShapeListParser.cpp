/*
 * Reads a plist of bodies into ShapeCache shapes and rejects content that Box2D would assert on or
 * silently change. Control runs downwards from parseShapeList() through readBody() and
 * readFixture() to the polygon and circle readers, with the pixel-to-metre ratio read first
 * because the lengths below depend on it. A fault throws Malformed from wherever it is found;
 * readBody() adds the body and fixture to the message, and parseShapeList() turns it into false
 * and an error text.
 */
#include "ShapeListParser.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "Plist.h"

namespace eng::detail {

namespace {

using Fixture = ShapeCache::Fixture;

// Raised at the first fault; carries the message without its body/fixture prefix.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kMinPolygonPoints = 3;
// b2PolygonShape has a fixed array of this many vertices.
constexpr int kMaxPolygonPoints = b2_maxPolygonVertices;

// Material values are never negative; Box2D asserts on a negative density.
float optionalMaterial(pugi::xml_node dict, std::string_view key, float fallback) {
    pugi::xml_node node = plist::value(dict, key);
    // An absent key keeps the default; a key that is present but wrong is an error, so a typing
    // mistake is not hidden by the default.
    if (!node) return fallback;
    const auto v = plist::number(node);
    if (!v || *v < 0.0) throw Malformed(std::string(key) + " is not a number of 0 or more");
    return static_cast<float>(*v);
}

// The bounds are inclusive and are checked in long long, before the caller narrows the result to
// 16 bits.
long long optionalInteger(pugi::xml_node dict, std::string_view key, long long fallback,
                          long long lowest, long long highest) {
    pugi::xml_node node = plist::value(dict, key);
    if (!node) return fallback;
    const auto v = plist::integer(node);
    if (!v || *v < lowest || *v > highest)
        throw Malformed(std::string(key) + " is not an integer from " + std::to_string(lowest) +
                        " to " + std::to_string(highest));
    return *v;
}

// `ptm` is pixels per metre: with 32, the point (64, 16) becomes (2, 0.5). readPtmRatio() has made
// sure it is above zero.
b2Vec2 toMetres(const std::pair<double, double>& p, float ptm) {
    return {static_cast<float>(p.first) / ptm, static_cast<float>(p.second) / ptm};
}

constexpr float kMinPolygonArea = b2_linearSlop * b2_linearSlop;  // square metres

// Shoelace sum, signed by winding: the unit square (0,0) (1,0) (1,1) (0,1) gives 0 + 1 + 1 + 0 =
// 2, twice its area, and -2 when listed the other way round. Callers compare the absolute value.
float twiceArea(const std::vector<b2Vec2>& pts) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) sum += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    return sum;
}

// Strictly convex in either winding, with no corners close enough for Box2D to weld them.
bool isConvex(const std::vector<b2Vec2>& pts) {
    // Expects at least three points, which readPolygon() checks first. The index wraps, so the
    // last corners are tested against the first ones.
    const std::size_t n = pts.size();
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2 e1 = pts[(i + 1) % n] - pts[i];
        const b2Vec2 e2 = pts[(i + 2) % n] - pts[(i + 1) % n];
        // Checking e1 is enough, because it becomes each edge in turn as `i` goes round.
        if (e1.LengthSquared() <= b2_linearSlop * b2_linearSlop) return false;
        const float cross = b2Cross(e1, e2);
        // Zero means the corner does not turn: (0,0) (1,0) (2,0) has edges (1,0) and (1,0), whose
        // cross product is 0.
        if (cross == 0.0f) return false;
        const int s = cross > 0.0f ? 1 : -1;
        // The first corner sets the winding; a later turn the other way is a dent.
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    // Turning one way at every corner still allows a star that winds twice; its turns add up to
    // more than a full circle.
    double turned = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2 e1 = pts[(i + 1) % n] - pts[i];
        const b2Vec2 e2 = pts[(i + 2) % n] - pts[(i + 1) % n];
        turned += std::fabs(std::atan2(b2Cross(e1, e2), b2Dot(e1, e2)));
    }
    // A convex outline turns 360 degrees in total, a five-pointed star 5 x 144 = 720. The small
    // margin absorbs rounding in the sum.
    return turned < 2.0 * b2_pi + 1e-3;
}

std::vector<b2Vec2> readPolygon(pugi::xml_node array, int index, float ptm) {
    const std::string which = "polygon " + std::to_string(index);
    if (!array || std::string_view(array.name()) != "array")
        throw Malformed(which + " is not an array of points");
    std::vector<b2Vec2> pts;
    for (pugi::xml_node p = array.first_child(); p; p = p.next_sibling()) {
        // Comments and stray text between the points are nodes too and must not count as points.
        if (p.type() != pugi::node_element) continue;
        const auto xy = plist::point(p);
        if (!xy)
            throw Malformed(which + ": malformed point \"" + std::string(p.child_value()) + "\"");
        pts.push_back(toMetres(*xy, ptm));
    }
    const int n = static_cast<int>(pts.size());
    if (n < kMinPolygonPoints || n > kMaxPolygonPoints)
        throw Malformed(which + " has " + std::to_string(n) + " points (" +
                        std::to_string(kMinPolygonPoints) + " to " +
                        std::to_string(kMaxPolygonPoints) + " allowed)");
    // The corner test runs in metres, after scaling, because Box2D's slop is a length in metres.
    if (!isConvex(pts)) throw Malformed(which + " is not convex");
    // Box2D asserts on a polygon without area; a sliver passes the corner test but not this.
    if (std::fabs(twiceArea(pts)) < 2.0f * kMinPolygonArea)
        throw Malformed(which + " is too thin (no area)");
    return pts;
}

void readPolygons(pugi::xml_node dict, Fixture& f, float ptm) {
    pugi::xml_node polygons = plist::value(dict, "polygons");
    if (!polygons || std::string_view(polygons.name()) != "array")
        throw Malformed("POLYGON fixture without a polygons array");
    int index = 0;
    // `index` goes up for elements alone, so the number in a message is the polygon's place in the
    // array, counted from 1.
    for (pugi::xml_node p = polygons.first_child(); p; p = p.next_sibling())
        if (p.type() == pugi::node_element) f.polygons.push_back(readPolygon(p, ++index, ptm));
    if (f.polygons.empty()) throw Malformed("POLYGON fixture with no polygons");
}

void readCircle(pugi::xml_node dict, Fixture& f, float ptm) {
    pugi::xml_node circle = plist::value(dict, "circle");
    if (!circle || std::string_view(circle.name()) != "dict")
        throw Malformed("CIRCLE fixture without a circle dict");
    const auto radius = plist::number(plist::value(circle, "radius"));
    // Written as !(x > 0) so that NaN is refused as well.
    if (!radius || !(*radius > 0.0)) throw Malformed("circle radius missing or not positive");
    f.radius = static_cast<float>(*radius) / ptm;
    // The position is optional; without it the centre keeps the default of Fixture.
    if (pugi::xml_node position = plist::value(circle, "position")) {
        const auto xy = plist::point(position);
        if (!xy)
            throw Malformed("malformed circle position \"" + std::string(position.child_value()) +
                            "\"");
        f.center = toMetres(*xy, ptm);
    }
}

Fixture readFixture(pugi::xml_node dict, float ptm) {
    if (!dict || std::string_view(dict.name()) != "dict") throw Malformed("not a dict");
    Fixture f;
    // Each field's own initial value is passed as the fallback, so the defaults live in
    // ShapeCache::Fixture alone.
    f.density = optionalMaterial(dict, "density", f.density);
    f.friction = optionalMaterial(dict, "friction", f.friction);
    f.restitution = optionalMaterial(dict, "restitution", f.restitution);
    // The range check makes the cast lossless: 70000 would otherwise wrap to 4464 and collide with
    // the wrong categories.
    f.filter.categoryBits = static_cast<uint16>(
        optionalInteger(dict, "filter_categoryBits", f.filter.categoryBits, 0, 0xFFFF));
    f.filter.maskBits =
        static_cast<uint16>(optionalInteger(dict, "filter_maskBits", f.filter.maskBits, 0, 0xFFFF));
    f.filter.groupIndex = static_cast<int16>(
        optionalInteger(dict, "filter_groupIndex", f.filter.groupIndex, -32768, 32767));
    if (pugi::xml_node sensor = plist::value(dict, "isSensor")) {
        const auto v = plist::boolean(sensor);
        if (!v) throw Malformed("isSensor is not <true/> or <false/>");
        f.isSensor = *v;
    }
    // A missing key yields an empty string here and so ends in the "unknown fixture_type" error.
    const std::string type = plist::value(dict, "fixture_type").child_value();
    if (type == "POLYGON") {
        f.type = Fixture::Type::Polygon;
        readPolygons(dict, f, ptm);
    } else if (type == "CIRCLE") {
        f.type = Fixture::Type::Circle;
        readCircle(dict, f, ptm);
    } else {
        throw Malformed("unknown fixture_type \"" + type + "\"");
    }
    return f;
}

ShapeCache::Shape readBody(const std::string& name, pugi::xml_node dict, float ptm) {
    const std::string where = "body \"" + name + "\"";
    if (!dict || std::string_view(dict.name()) != "dict") throw Malformed(where + " is not a dict");
    ShapeCache::Shape shape;
    if (pugi::xml_node anchor = plist::value(dict, "anchorpoint")) {
        const auto xy = plist::point(anchor);
        if (!xy)
            throw Malformed(where + ": malformed anchorpoint \"" +
                            std::string(anchor.child_value()) + "\"");
        // Not divided by `ptm`: the anchor is kept as written, in the same terms as the 0.5, 0.5
        // that anchorPoint() falls back to.
        shape.anchor = {static_cast<float>(xy->first), static_cast<float>(xy->second)};
    }
    pugi::xml_node fixtures = plist::value(dict, "fixtures");
    if (!fixtures || std::string_view(fixtures.name()) != "array")
        throw Malformed(where + " has no fixtures array");
    int index = 0;
    for (pugi::xml_node f = fixtures.first_child(); f; f = f.next_sibling()) {
        if (f.type() != pugi::node_element) continue;
        ++index;
        try {
            shape.fixtures.push_back(readFixture(f, ptm));
        } catch (const Malformed& e) {
            // Adds the place to the bare message, giving for example: body "crate", fixture 2:
            // circle radius missing or not positive.
            throw Malformed(where + ", fixture " + std::to_string(index) + ": " + e.what());
        }
    }
    return shape;
}

float readPtmRatio(pugi::xml_node root) {
    pugi::xml_node metadata = plist::value(root, "metadata");
    // The format entry may be left out, but when present it must be 1; the ratio is required.
    if (pugi::xml_node format = plist::value(metadata, "format")) {
        const auto v = plist::integer(format);
        if (!v || *v != 1)
            throw Malformed("unsupported format \"" + std::string(format.child_value()) + "\"");
    }
    const auto ptm = plist::number(plist::value(metadata, "ptm_ratio"));
    if (!ptm || !(*ptm > 0.0)) throw Malformed("metadata ptm_ratio missing or not positive");
    return static_cast<float>(*ptm);
}

}  // namespace

bool parseShapeList(const pugi::xml_document& doc, ShapeMap& shapes, std::string& error) {
    try {
        // child() on an empty node gives an empty node again, so one test covers both levels.
        pugi::xml_node root = doc.child("plist").child("dict");
        if (!root) throw Malformed("not a plist with a top-level dict");
        const float ptm = readPtmRatio(root);
        pugi::xml_node bodies = plist::value(root, "bodies");
        if (!bodies || std::string_view(bodies.name()) != "dict") throw Malformed("no bodies dict");
        plist::forEachEntry(bodies, [&](std::string_view name, pugi::xml_node body) {
            shapes[std::string(name)] = readBody(std::string(name), body, ptm);
        });
        return true;
    } catch (const Malformed& e) {
        // Other exceptions, such as running out of memory, pass through to the caller.
        error = e.what();
        return false;
    }
}

}  // namespace eng::detail
