#pragma once
// Turns a shape-list plist into shapes, checking everything before anything is returned.

#include <pugixml.hpp>

#include <map>
#include <string>

#include "eng/ShapeCache.h"

namespace eng::detail {

using ShapeMap = std::map<std::string, ShapeCache::Shape>;

/// Fills `shapes` from `doc`. On malformed content returns false, leaves `shapes` as it may be
/// half filled (the caller discards it) and sets `error` to a message naming the body and fixture.
bool parseShapeList(const pugi::xml_document& doc, ShapeMap& shapes, std::string& error);

}  // namespace eng::detail
