// The four shape lists load through the engine's shape cache, name one body per resolution and
// match their pictures: every fixture lies inside its picture, on painted pixels.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "ShapeWorld.h"
#include "TestAssets.h"
#include "eng/ShapeCache.h"

using namespace testassets;

namespace {

// Ties a shape list to its pictures by position: names[i] belongs to the i-th resolution in 480,
// 720, 1080 order, and the painted-picture test relies on that order when it pairs its own
// resolutions array with these names.
struct ShapeList {
    const char* plist;
    const char* names[3];  // for 480, 720, 1080
    const char* picture;   // printf pattern over the resolution
};

const ShapeList kLists[] = {
    {"Image/goalpost/goalpost.plist",
     {"goalpost200", "goalpost300", "goalpost450"},
     "Image/goalpost/%d/goalpost-1.png"},
    {"Image/Basketball/basket.plist",
     {"basket480", "basket720", "basket1080"},
     "Image/Basketball/%d/goalpost.png"},
    {"Image/Golf/golf.plist",
     {"golfclub480", "golfclub720", "golfclub1080"},
     "Image/Golf/%d/golfclub.png"},
    {"Image/Soccer/kitty.plist",
     {"kitty480", "kitty720", "kitty1080"},
     "Image/Soccer/%d/motion1.png"},
};

// The pattern must hold exactly one %d. snprintf cuts the result to 95 characters plus the
// terminator, so a longer path would come out shortened and fail to open.
std::string pictureAt(const char* pattern, int res) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, res);
    return buf;
}

// A body point (points from the body origin, y up) in picture pixels (origin top left).
b2Vec2 onPicture(cairo_surface_t* s, b2Vec2 anchor, b2Vec2 p) {
    const float w = static_cast<float>(cairo_image_surface_get_width(s));
    const float h = static_cast<float>(cairo_image_surface_get_height(s));
    // The anchor is a fraction of the picture's size, measured from the bottom left, and y is
    // flipped at the end. In a 200x100 picture with anchor (0.5, 0.5), the body point (10, 20)
    // lands on pixel (110, 30).
    return {anchor.x * w + p.x, h - (anchor.y * h + p.y)};
}

// The borders count as inside, with a hundredth of a pixel to spare for float rounding, because a
// shape may reach exactly to the picture's edge.
bool inside(cairo_surface_t* s, b2Vec2 anchor, b2Vec2 p) {
    const b2Vec2 q = onPicture(s, anchor, p);
    constexpr float eps = 0.01f;
    return q.x >= -eps && q.y >= -eps && q.x <= cairo_image_surface_get_width(s) + eps &&
           q.y <= cairo_image_surface_get_height(s) + eps;
}

// Alpha of the picture's pixel under a body point; -1 off the picture.
int alphaAt(cairo_surface_t* s, b2Vec2 anchor, b2Vec2 p) {
    const b2Vec2 q = onPicture(s, anchor, p);
    const int x = static_cast<int>(q.x), y = static_cast<int>(q.y);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) ||
        y >= cairo_image_surface_get_height(s))
        return -1;
    // Rows may be padded, so the row start comes from the stride and not from width times four.
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return row[x * 4 + 3];  // ARGB32 in native (little-endian) order: alpha is the fourth byte
}

}  // namespace

TEST(ShapeLists, EachListLoadsWithOneBodyPerResolution) {
    for (const auto& list : kLists) {
        ASSERT_TRUE(loadShapes(list.plist)) << list.plist;
        for (const char* name : list.names)
            EXPECT_TRUE(eng::ShapeCache::shared().has(name)) << list.plist << " lacks " << name;
    }
}

TEST(ShapeLists, FixturesLieOnThePaintedPicture) {
    const int resolutions[] = {480, 720, 1080};
    for (const auto& list : kLists) {
        ASSERT_TRUE(loadShapes(list.plist));
        for (int i = 0; i < 3; ++i) {
            // One picture pixel equals one point here: no screen scale is applied to the shape or
            // the picture.
            const std::string picture = pictureAt(list.picture, resolutions[i]);
            cairo_surface_t* s = cairo_image_surface_create_from_png(path(picture).c_str());
            // Cairo reports a failed load through the surface's status, not a null pointer, so
            // this comes before any size or pixel is read.
            ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << picture;
            const b2Vec2 anchor = eng::ShapeCache::shared().anchorPoint(list.names[i]);
            b2World world(b2Vec2(0, 0));
            b2Body* body = addShapeBody(world, list.names[i], {0, 0}, b2_staticBody);
            int fixtures = 0;
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++fixtures) {
                // The cast below is valid only for polygons, so any other shape has to end the
                // test here.
                ASSERT_EQ(f->GetType(), b2Shape::e_polygon) << list.names[i];
                const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
                for (int v = 0; v < poly->m_count; ++v) {
                    // Box2D keeps vertices in metres relative to the body: 1.5 m becomes 48
                    // points.
                    const b2Vec2 p = kPtm * poly->m_vertices[v];
                    EXPECT_TRUE(inside(s, anchor, p)) << list.names[i] << " vertex " << p.x << ","
                                                      << p.y << " is off the picture";
                }
                // Only the centroid is sampled, since a polygon's edges may overhang transparent
                // pixels. It must be more than half opaque, and the -1 for a point off the picture
                // fails as well.
                EXPECT_GT(alphaAt(s, anchor, kPtm * poly->m_centroid), 128)
                    << list.names[i] << ": a fixture sits on an unpainted part of " << picture;
            }
            // A body without fixtures would skip every check in the loop and pass.
            EXPECT_GT(fixtures, 0) << list.names[i];
            cairo_surface_destroy(s);
        }
    }
}
