#include "BoxPlaces.h"

namespace assetgen {

namespace {

constexpr double kRowFifth[] = {1.0 / 5};
constexpr double kRowSeventh[] = {1.0 / 7};
constexpr double kPauseRows[] = {1.0 / 5, 1.0 / 2, 4.0 / 5};
constexpr double kContinueRow[] = {2.0 / 10};

// Text sizes are those of the longest texts the scenes show in each box (three lines of
// 30-point text for the notices, the continue question's four lines).
constexpr BoxPlaces kPlaces[] = {
    {"notice", 0.5, 2.0 / 3, 55, 260, kRowFifth, 32},
    {"twoButtonsFifth", 0.5, 2.0 / 3, 40, 260, kRowFifth, 32},
    {"twoButtonsSeventh", 0.5, 2.0 / 3, 40, 260, kRowSeventh, 32},
    {"pause", 0.5, 2.0 / 3, 0, 0, kPauseRows, 32},
    {"continue", 0.65, 2.0 / 3, 72, 190, kContinueRow, 30},
};

}  // namespace

const BoxPlaces* findBoxPlaces(std::string_view name) {
    for (const BoxPlaces& places : kPlaces)
        if (places.name == name) return &places;
    return nullptr;
}

}  // namespace assetgen
