/*
 * Connects a manifest entry's recipe id to the function that paints it. findRecipe gathers the
 * recipe groups into one lookup table on first use, and both other functions go through it.
 * checkPicture reports the first reason an entry cannot be drawn as declared; renderPicture does
 * not call it, so callers run the check themselves before painting.
 */
#include "Recipes.h"

#include <algorithm>
#include <map>

#include "Geometry.h"

namespace assetgen {

DrawFn findRecipe(const std::string& id) {
    static const std::map<std::string, DrawFn> table = [] {
        std::map<std::string, DrawFn> t;
        for (auto group :
             {buttonRecipes(), boxRecipes(), itemRecipes(), menuSceneryRecipes(),
              goalKickSceneryRecipes(), cansSceneryRecipes(), basketballSceneryRecipes(),
              golfSceneryRecipes(), shootingSceneryRecipes(), headingSceneryRecipes(),
              ballsRecipes(), canPropsRecipes(), fieldPropsRecipes(), golfPropsRecipes(),
              shootingPropsRecipes(), characterRecipes(), hudRecipes(), bodyRecipes(),
              particleRecipes()})
            for (const auto& r : group) t[r.id] = r.draw;
        return t;
    }();
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

cairo_surface_t* renderPicture(const Entry& e) {
    DrawFn fn = findRecipe(e.recipe);
    if (!fn) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    fn(cr, e);
    cairo_destroy(cr);
    // Pending drawing must be flushed before the caller reads the pixels directly. The surface
    // outlives the context, which held its own reference.
    cairo_surface_flush(s);
    return s;
}

std::string checkPicture(const Entry& e) {
    if (!findRecipe(e.recipe)) return "unknown recipe '" + e.recipe + "'";
    // A caption in a missing font would silently come out as boxes; refuse instead.
    for (const char* key : {"caption", "text", "title", "price"}) {
        const std::string value = e.param(key);
        if (value.empty()) continue;
        // The same test as in caption, so the font checked is the one that will draw the text.
        const bool korean =
            std::any_of(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; });
        if (fontFile(korean ? Font::Korean : Font::Caption).empty())
            return std::string("the ") + (korean ? "Korean" : "caption") +
                   " font is not installed (see scripts/packages.txt)";
    }
    const std::string body = e.param("body");
    if (!body.empty()) {
        const int res = static_cast<int>(e.number("res", 720));
        const BodyShape s = shapeFor(body, res);
        if (s.name.empty()) return "unknown body '" + body + "'";
        // Sizes must match the rounded outline exactly: a goal at 480 is 130 x 300 scaled by two
        // thirds, so the row must declare 87 x 200.
        if (s.width != e.width || s.height != e.height)
            return "declared " + std::to_string(e.width) + "x" + std::to_string(e.height) +
                   " but the " + s.name + " outline is " + std::to_string(s.width) + "x" +
                   std::to_string(s.height);
    }
    if (e.recipe == "net") {
        const NetSize n = netSize(static_cast<int>(e.number("res", 720)));
        if (n.width != e.width || n.height != e.height)
            return "net size differs from the hoop's net at this resolution";
    }
    return {};
}

}  // namespace assetgen
