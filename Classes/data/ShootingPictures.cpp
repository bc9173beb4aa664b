/*
 * Lists the pictures of the five target families. The position in the array is the family number,
 * so the order is part of the data: round 7 gives 7 mod 5 = 2, the family whose bonus is
 * airplane1.png.
 */
#include "data/ShootingPictures.h"

namespace {

// Serves targets that look the same whichever way they fly.
constexpr LaunchPicture Both(const char* picture) {
    return {picture, picture};
}

}  // namespace

// Ordinary places beyond those given stay null, so the pick has to fit the list: ModThree needs
// three, Sign two and Only one.
const std::array<TargetFamily, kTargetFamilyCount> kTargetFamilies = {{
    {Both("Image/Shooting/target5.png"),
     OrdinaryPick::ModThree,
     {Both("Image/Shooting/target1.png"), Both("Image/Shooting/target2.png"),
      Both("Image/Shooting/target3.png")}},
    {{"Image/Shooting/airplainblue.png", "Image/Shooting/airplainblue-1.png"},
     OrdinaryPick::ModThree,
     {{{"Image/Shooting/airplainorange.png", "Image/Shooting/airplainorange-1.png"},
       {"Image/Shooting/p-airplaingreen.png", "Image/Shooting/p-airplaingreen-1.png"},
       {"Image/Shooting/p-airplainred.png", "Image/Shooting/p-airplainred-1.png"}}}},
    {{"Image/Shooting/airplane1.png", "Image/Shooting/airplane1-1.png"},
     OrdinaryPick::Only,
     {{{"Image/Shooting/airplane3.png", "Image/Shooting/airplane3-1.png"}}}},
    {{"Image/Shooting/airplane2.png", "Image/Shooting/airplane2-2.png"},
     OrdinaryPick::Only,
     {{{"Image/Shooting/airplane4.png", "Image/Shooting/airplane4-1.png"}}}},
    {Both("Image/Baseball/can-reds.png"),
     OrdinaryPick::Sign,
     {Both("Image/goalpost/can-orange.png"), Both("Image/goalpost/can-green.png")}},
}};
