/*
 * Loads named collision shapes from XML shape lists and builds Box2D fixtures from them. A list
 * passes through pugixml and parseShapeList() before its bodies enter `shapes_`, so lengths are
 * already in metres and polygons already checked when addFixturesToBody() uses them. Lists add up
 * in the shared cache, and a body name loaded again replaces the earlier shape.
 */
#include "eng/ShapeCache.h"

#include <pugixml.hpp>

#include "ShapeListParser.h"
#include "eng/Assets.h"
#include "eng/Log.h"

namespace eng {

ShapeCache& ShapeCache::shared() {
    static ShapeCache cache;
    return cache;
}

bool ShapeCache::addShapesWithFile(const std::string& name) {
    error_.clear();
    auto fail = [&](const std::string& why) {
        error_ = "shape list " + name + ": " + why;
        log("%s", error_.c_str());
        return false;
    };
    if (!assets::exists(name)) {
        assets::noteMissing(name);
        return fail("file not found at " + assets::resolve(name));
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(assets::resolve(name).c_str());
    if (!parsed)
        return fail(std::string("not valid XML (") + parsed.description() + " at byte " +
                    std::to_string(parsed.offset) + ")");
    // Parsed into a separate map, so a list that fails halfway leaves the shapes already cached
    // untouched.
    detail::ShapeMap loaded;
    std::string why;
    if (!detail::parseShapeList(doc, loaded, why)) return fail(why);
    for (auto& [body, shape] : loaded) shapes_[body] = std::move(shape);
    return true;
}

bool ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const auto it = shapes_.find(name);
    if (!body || it == shapes_.end()) {
        log("shape cache: %s \"%s\"", body ? "no shape named" : "no body for shape", name.c_str());
        return false;
    }
    for (const Fixture& f : it->second.fixtures) {
        b2FixtureDef def;
        def.density = f.density;
        def.friction = f.friction;
        def.restitution = f.restitution;
        def.isSensor = f.isSensor;
        def.filter = f.filter;
        if (f.type == Fixture::Type::Circle) {
            b2CircleShape circle;
            circle.m_p = f.center;
            circle.m_radius = f.radius;
            def.shape = &circle;
            // Box2D clones the shape in CreateFixture(), so the local `circle` may go out of scope
            // afterwards.
            body->CreateFixture(&def);
            continue;
        }
        // A Box2D fixture holds one convex shape: a Fixture with three polygons becomes three
        // b2Fixtures with the same material and filter.
        for (const auto& points : f.polygons) {
            b2PolygonShape polygon;
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            def.shape = &polygon;
            body->CreateFixture(&def);
        }
    }
    return true;
}

b2Vec2 ShapeCache::anchorPoint(const std::string& name) const {
    const auto it = shapes_.find(name);
    return it == shapes_.end() ? b2Vec2(0.5f, 0.5f) : it->second.anchor;
}

bool ShapeCache::has(const std::string& name) const {
    return shapes_.contains(name);
}

}  // namespace eng
