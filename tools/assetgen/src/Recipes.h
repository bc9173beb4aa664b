#pragma once
// Picture recipes: a recipe id from the manifest names a function that paints the entry's
// picture onto a transparent canvas of the entry's size. Recipes are grouped by subject, one
// source file per group under draw/.

#include <cairo.h>

#include <span>
#include <string>

#include "Manifest.h"
#include "Paint.h"

namespace assetgen {

using DrawFn = void (*)(cairo_t* cr, const Entry& e);

struct Recipe {
    const char* id;
    DrawFn draw;
};

std::span<const Recipe> buttonRecipes();
std::span<const Recipe> boxRecipes();
std::span<const Recipe> itemRecipes();
std::span<const Recipe> menuSceneryRecipes();
std::span<const Recipe> goalKickSceneryRecipes();
std::span<const Recipe> cansSceneryRecipes();
std::span<const Recipe> basketballSceneryRecipes();
std::span<const Recipe> golfSceneryRecipes();
std::span<const Recipe> shootingSceneryRecipes();
std::span<const Recipe> headingSceneryRecipes();
std::span<const Recipe> particleRecipes();
std::span<const Recipe> ballsRecipes();
std::span<const Recipe> canPropsRecipes();
std::span<const Recipe> fieldPropsRecipes();
std::span<const Recipe> golfPropsRecipes();
std::span<const Recipe> shootingPropsRecipes();
std::span<const Recipe> characterRecipes();
std::span<const Recipe> hudRecipes();
std::span<const Recipe> bodyRecipes();

/// The drawing function of a picture recipe id; null when unknown.
[[nodiscard]] DrawFn findRecipe(const std::string& id);

/// Paints `e` into a new ARGB surface of its size (the caller destroys it); null for an unknown
/// recipe.
[[nodiscard]] cairo_surface_t* renderPicture(const Entry& e);

/// Why `e` cannot be drawn as declared (unknown recipe, size differing from the body outline it
/// is painted from); empty when it can.
[[nodiscard]] std::string checkPicture(const Entry& e);

}  // namespace assetgen
