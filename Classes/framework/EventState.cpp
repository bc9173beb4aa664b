/*
 * Flattens a scene's shared game, shot, item and timer fields into a list of named entries, then
 * lets the concrete event add its own. The scene is taken by const reference, so the list is a
 * snapshot of the moment of the call.
 */
#include "framework/EventState.h"

#include "framework/EventLayer.h"

std::vector<EventStateEntry> EventState(const EventLayer& e) {
    std::vector<EventStateEntry> state{
        {"m_iGameMode", e.m_iGameMode},
        {"m_bPlaying", e.m_bPlaying},
        {"m_iRound", e.m_iRound},
        {"m_iPoint", e.m_iPoint},
        {"m_iTime", e.m_iTime},
        {"m_iBall", e.m_iBall},
        {"m_iBallOnField", e.m_iBallOnField},
        {"m_iBallSerial", e.m_iBallSerial},
        {"m_iShotState", e.m_iShotState},
        {"m_iEarnCoin", e.m_iEarnCoin},
        {"m_iUseItem", e.m_iUseItem},
        {"m_iBonusBall", e.m_iBonusBall},
        {"m_fPauseTime", e.m_fPauseTime},
        {"m_fClearTime", e.m_fClearTime},
        {"m_iHazardState", e.m_iHazardState},
        {"m_bContinue", e.m_bContinue},
        {"m_bItembox", e.m_bItembox},
        {"m_iItemboxTime", e.m_iItemboxTime},
        {"m_bTouchBall", e.m_bTouchBall},
        {"m_fTouchTime", e.m_fTouchTime},
        {"m_iContinueRound", e.m_iContinueRound},
        {"m_iContinuePoint", e.m_iContinuePoint},
        {"m_iShownBall", e.m_iShownBall},
        {"m_fShownCoin", e.m_fShownCoin},
        {"m_fGoalTop", e.m_fGoalTop},
        {"m_fGoalBottom", e.m_fGoalBottom},
        {"m_fMsgTime", e.m_fMsgTime},
        {"m_iSelectItem", e.m_iSelectItem},
    };
    // Protected in EventLayer, so this call relies on the friend declaration there. The override
    // receives the filled list itself, and must append to it rather than assign, or the shared
    // entries are lost.
    e.AddEventState(state);
    return state;
}
