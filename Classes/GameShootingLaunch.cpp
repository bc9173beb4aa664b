/*
 * Turns a round number and a stream of random draws into at most one launch plan, without touching
 * bodies or sprites. PlanTarget settles kind, picture and flight in that order, PlanObstacle
 * settles the bomb's kind and then its own arc, and both end in Place, which applies the side. The
 * draws come from one sequence, so adding, dropping or moving one changes the launches that follow
 * for the same seed.
 */
#include "GameShootingLaunch.h"

#include "GameShootingKinds.h"
#include "data/ShootingPictures.h"

namespace shooting {

namespace {

constexpr int kFirstBombRound = 4;
constexpr float kSpin = 3;  // rad/s of spinning cans and second bombs

// Where and how a launch leaves its edge, before the side is applied.
struct Flight {
    bool fromRight = false;
    float height = 0;  // fraction of h
    float climb = 0;   // m/s, already scaled
    float speed = 0;   // m/s, horizontal, already scaled
};

// Ranking mode borrows round 5, 6 or 7 anew for each launch: a draw of 0.5 gives int(1.5) + 5 = 6.
// Other rounds pass through without using a draw.
int RankingRound(int round, const Draw& random) {
    if (round != kRankingRound) return round;
    return int(random() * 3) + 5;
}

bool SideRightBySign(const Draw& random) {
    // Draws above 0.5 mean right, the reverse of the side test in the later rounds.
    return 2 * random() - 1 > 0;
}

// Rounds 3 and 4: the right edge has three lanes, the left edge two.
struct Lane {
    float height;
    float climb;
};
constexpr Lane kHighLane{0.8f, 5};
constexpr Lane kMiddleLane{0.5f, 10};
constexpr Lane kLowLane{0.3f, 15};

Lane RightLane(float f) {
    if (f < 0.33f) return kHighLane;
    // A draw of exactly 0.33 fails both tests and takes the low lane.
    if (f > 0.33f && f < 0.66f) return kMiddleLane;
    return kLowLane;
}

Lane LeftLane(float g) {
    return g > 0.33f ? kHighLane : kLowLane;
}

// The horizontal speed of rounds 3 and 4, times the scale.
constexpr float kEarlySpeed[] = {20, 20, 23, 25};

std::optional<Flight> FlightFor(int round, const Draw& random, float scale) {
    Flight flight;
    if (round >= 1 && round <= 4) {
        flight.speed = kEarlySpeed[round - 1] * scale;
        flight.fromRight = SideRightBySign(random);
        Lane lane{0.8f, 5};
        // The && keeps round 1 from making this draw. In round 2 it picks between the two lanes
        // evenly.
        if (round == 2 && !SideRightBySign(random)) lane = {0.4f, 10};
        // The side has to be drawn first, since it decides which lanes the next draw chooses from.
        if (round >= 3) lane = flight.fromRight ? RightLane(random()) : LeftLane(random());
        flight.height = lane.height;
        flight.climb = lane.climb * scale;
        return flight;
    }
    if (round < 5 || round > 15) return std::nullopt;
    const float f = random();
    // Round 5 with f = 0.5 gives 15 + 15 + 0 = 30, and f moves it by up to 5 either way.
    flight.speed = (3.0f * float(round) + 15 + (2 * f - 1) * 5) * scale;
    (void)random();  // a draw the pattern makes and never uses
    // l runs from 0 to 7: 0 starts at 0.1 h climbing at 18, 7 starts at 0.8 h climbing at 4, so
    // low launches climb harder.
    const int l = int(random() * 8);
    flight.height = float(l + 1) / 10;
    flight.climb = 2.0f * float(9 - l) * scale;
    flight.fromRight = random() < 0.5f;
    return flight;
}

const LaunchPicture& OrdinaryPicture(const TargetFamily& family, const Draw& random) {
    switch (family.pick) {
        case OrdinaryPick::ModThree:
            // Ten values over three pictures: the first comes up for 0, 3, 6 and 9, the others
            // three times in ten each.
            return family.ordinary[static_cast<std::size_t>(int(random() * 10) % 3)];
        case OrdinaryPick::Sign:
            return family.ordinary[2 * random() - 1 >= 0 ? 0 : 1];
        case OrdinaryPick::Only:
            break;
    }
    return family.ordinary[0];
}

float CanSpin(int round, bool fromRight) {
    if (round == 4) return kSpin;
    if (round == 9 || round == 14) return fromRight ? kSpin : -kSpin;
    return 0;
}

Launch Place(int kind, const char* picture, const Flight& flight, eng::Size screen, float spin) {
    Launch launch;
    launch.kind = kind;
    launch.picture = picture;
    // The edge and the velocity's sign come from the same flag, so a launch heads into the screen.
    launch.point = {flight.fromRight ? screen.width : 0, flight.height * screen.height};
    launch.velocity = {flight.fromRight ? -flight.speed : flight.speed, flight.climb};
    launch.spin = spin;
    return launch;
}

// Which bomb a draw gives, by round: at most `lastRound`, a bomb above `bombAbove` (or from it
// when `inclusive`), else a second bomb from `secondFrom`, else none.
struct BombOdds {
    int lastRound;
    float bombAbove;
    bool inclusive;
    float secondFrom;
};
// Above any draw, which stays below 1, so rows with it give no second bomb.
constexpr float kNever = 2;
constexpr BombOdds kBombOdds[] = {
    {5, 0.6f, false, kNever},
    {7, 0.4f, false, kNever},
    {9, 0.6f, false, 0.2f},
    {kRankingRound, 0.5f, true, 0},
};

int BombKind(int round, float d) {
    for (const BombOdds& odds : kBombOdds) {
        // The first row that reaches the round decides, so rows must stay sorted by lastRound.
        // Round 8 with d = 0.3 lands in the third row: not above 0.6, but at least 0.2, so a
        // second bomb.
        if (round > odds.lastRound) continue;
        const bool bomb = odds.inclusive ? d >= odds.bombAbove : d > odds.bombAbove;
        if (bomb) return BODY_BOMB;
        return d >= odds.secondFrom ? BODY_BOMB2 : 0;
    }
    return 0;
}

}  // namespace

std::optional<Launch> PlanTarget(int round, const Draw& random, eng::Size screen, float scale) {
    round = RankingRound(round, random);
    const float c = random();
    int kind = 0;
    if (c < 0.15f) kind = BODY_BONUS_TARGET;
    if (c > 0.3f && c < 0.9f) kind = BODY_TARGET;
    // Draws from 0.15 to 0.3 and from 0.9 up leave kind at 0. The return comes before the picture
    // and flight draws, so an empty call uses fewer of them.
    if (kind == 0 || round < 1) return std::nullopt;
    // Families repeat every five rounds; 5, 10 and 15 share index 0.
    const TargetFamily& family = kTargetFamilies[static_cast<std::size_t>(round % 5)];
    const LaunchPicture& picture =
        kind == BODY_BONUS_TARGET ? family.bonus : OrdinaryPicture(family, random);
    const std::optional<Flight> flight = FlightFor(round, random, scale);
    if (!flight) return std::nullopt;
    const char* file = flight->fromRight ? picture.fromRight : picture.fromLeft;
    return Place(kind, file, *flight, screen, CanSpin(round, flight->fromRight));
}

std::optional<Launch> PlanObstacle(int round, float clearTime, const Draw& random, eng::Size screen,
                                   float scale) {
    if (round < kFirstBombRound || clearTime != 0) return std::nullopt;
    if (round == kRankingRound) {
        round = RankingRound(round, random);
        (void)random();  // a draw ranking mode makes and never uses
    }
    const int kind = BombKind(round, random());
    if (kind == 0) return std::nullopt;
    const int l = int(random() * 8);
    const float j = random();
    const float unscaled = kind == BODY_BOMB ? 20.0f : 15.0f;
    Flight flight;
    flight.height = float(l + 1) / 10;
    flight.climb = 2.0f * float(9 - l) * scale;
    // At scale 1, j = 0.75 gives 2.5 + 20 = 22.5 for a bomb and 17.5 for a second bomb.
    flight.speed = (2 * j - 1) * 5 * scale + unscaled;
    flight.fromRight = random() < 0.5f;
    const char* picture = kind == BODY_BOMB ? kBombPicture : kSecondBombPicture;
    return Place(kind, picture, flight, screen, kind == BODY_BOMB2 ? kSpin : 0);
}

}  // namespace shooting
