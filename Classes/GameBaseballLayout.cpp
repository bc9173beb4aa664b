/*
 * Works out where the racks, boxes and cans of a layout stand, without touching a world.
 * PlanLayout draws the can colour first, then takes a stage round from the fixed tables or places
 * a ranking round at random. Both paths list a target's bodies rack first and then upward, and
 * CreateTarget makes them in that order. The draws come from one callback, so their order is part
 * of the result: adding or moving one changes the layouts that follow from the same sequence.
 */
#include "GameBaseballLayout.h"

#include "data/BaseballLayouts.h"

namespace {

struct Heights {
    float rack, box, can;  // points: picture heights times the scale
};

Heights HeightsOf(const LayoutScreen& screen, const char* canPicture) {
    return {screen.pictureHeight(kRackPicture) * screen.scale,
            screen.pictureHeight(kBoxPicture) * screen.scale,
            screen.pictureHeight(canPicture) * screen.scale};
}

int KindOf(StackPiece::Kind kind) {
    switch (kind) {
        case StackPiece::Kind::Can:
            return BODY_CAN;
        case StackPiece::Kind::Box:
            return BODY_BOX;
        case StackPiece::Kind::TopBox:
            return BODY_TOPBOX;
    }
    return BODY_CAN;
}

PlannedTarget StageTarget(const TargetPlacement& placement, const LayoutScreen& screen,
                          const char* canPicture, const Heights& hs) {
    const float x = placement.rackX * screen.width;
    const float y = placement.rackY * screen.height;
    PlannedTarget target;
    target.bodies.push_back({BODY_RACK, kRackPicture, {x, y}});
    const StackPieces& stack = TargetStackPieces[static_cast<std::size_t>(placement.stack)];
    bool hasCan = false;
    for (std::size_t i = 0; i < stack.count; ++i) {
        const StackPiece& piece = stack.pieces[i];
        const int kind = KindOf(piece.kind);
        hasCan = hasCan || kind == BODY_CAN;
        // r, b and c count rack, box and can heights above the rack's position. With heights 20,
        // 40 and 60, a piece with r 0.5, b 1 and c 0.5 sits at y + 10 + 40 + 30 = y + 80.
        const float cy = y + piece.r * hs.rack + piece.b * hs.box + piece.c * hs.can;
        target.bodies.push_back({kind, kind == BODY_CAN ? canPicture : kBoxPicture, {x, cy}});
    }
    // A target of boxes alone starts as cleared, so the round does not wait for it, yet a fall of
    // its box still fails.
    target.state = hasCan ? TARGET_CAN : TARGET_CLEAR;
    return target;
}

void PlanStage(int round, const LayoutScreen& screen, LayoutPlan& plan) {
    // Rounds count from 1 and the table from 0; PlanLayout has already checked the range.
    const BaseballLayout& layout = BaseballLayouts[static_cast<std::size_t>(round - 1)];
    // Red here changes the picture and its height, not the kind: StageTarget still plans BODY_CAN.
    const char* can = layout.redCans ? kRedCanPicture : plan.canPicture;
    const Heights hs = HeightsOf(screen, can);
    for (std::size_t t = 0; t < layout.count; ++t)
        plan.targets.push_back(StageTarget(layout.targets[t], screen, can, hs));
}

void PlanRanking(const LayoutScreen& screen, const std::function<float()>& random,
                 LayoutPlan& plan) {
    const float d = random();
    // An even split: a draw of 0.5 or more gives layout A, anything lower layout B.
    const RankingLayout& layout = 2 * d - 1 >= 0 ? RankingLayoutA : RankingLayoutB;
    const float w = screen.width;
    const float h = screen.height;
    const float box = screen.pictureHeight(kBoxPicture) * screen.scale;
    for (std::size_t i = 0; i < layout.count; ++i) {
        // Each target draws x, then y, then its can colour.
        const float x = random() * kRankingXRange * w + kRankingXOffset * w;
        const float y = random() * layout.yRange * h + layout.yOffsets[i] * h;
        PlannedTarget target;
        target.bodies.push_back({BODY_RACK, kRackPicture, {x, y}});
        // Climbs by whole picture heights from the rack's position: with the rack at 100, a box
        // height of 40 and a can height of 60, the box is at 140 and the can at 200.
        float top = y;
        if (layout.boxUnderCan) {
            top += box;
            target.bodies.push_back({BODY_BOX, kBoxPicture, {x, top}});
        }
        const float e = random();
        const bool plain = 2 * e - 1 >= 0;
        const char* picture = plain ? plan.canPicture : kRedCanPicture;
        top += screen.pictureHeight(picture) * screen.scale;
        target.bodies.push_back({plain ? BODY_CAN : BODY_REDCAN, picture, {x, top}});
        plan.targets.push_back(std::move(target));
    }
}

}  // namespace

LayoutPlan PlanLayout(int round, const LayoutScreen& screen, const std::function<float()>& random) {
    LayoutPlan plan;
    const int k = int(random() * 10);
    // A draw of 0.37 gives index 3. The clamp keeps the index within 0 to 9 even for a draw
    // outside [0, 1).
    plan.canPicture = kLayoutCanPictures[k < 0 ? 0 : (k > 9 ? 9 : k)];
    if (round >= 1 && round <= kBaseballLayoutCount) {
        PlanStage(round, screen, plan);
    } else if (round == kRankingLayoutRound) {
        PlanRanking(screen, random, plan);
    }
    return plan;
}
