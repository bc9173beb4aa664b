#pragma once
// The shooting event's body kinds, fixture tags and target records. They live in their own
// namespace: the other events give the same words (targets, tags) other meanings.

class b2Body;

namespace shooting {

/// Body kinds of the shooting event's factory; no other kind is made.
enum BodyKindId {
    BODY_BULLET = 1,
    BODY_TARGET = 4,
    BODY_BONUS_TARGET = 5,
    BODY_BOMB = 6,
    BODY_BOMB2 = 7,
};

/// Fixture tags; the ground carries none.
enum FixtureTagId {
    TAG_BULLET = 1,
    TAG_TARGET = 2,
    TAG_BONUS_TARGET = 3,
    TAG_BOMB = 4,
    TAG_BOMB2 = 5,
};

/// States of a target record.
inline constexpr int TARGET_LIVE = 2;  ///< in flight, falling or lying below the screen
inline constexpr int TARGET_HIT = 3;   ///< hit by a bullet; removed by the next record sweep

/// One target or bomb launched in this round, in creation order.
struct targetbody {
    int iSerial = 0;  ///< 1-based position in the list when it was appended
    b2Body* pBody = nullptr;
    int iState = TARGET_LIVE;
};

}  // namespace shooting
