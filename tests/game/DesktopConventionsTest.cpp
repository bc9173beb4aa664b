// What the desktop window adds to an event: play stops when the window cannot be seen, a trip
// to the background comes back to the open pause box, and Esc answers the box on top as its
// cancel button would.

#include "desktop/DesktopConventions.h"

#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "EventFlowSupport.h"
#include "GameItem.h"
#include "TesaMessageBox.h"
#include "eng/Scene.h"
#include "shared/Globals.h"

using eventflow::EventFlowTest;

namespace {

class DesktopConventionsTest : public EventFlowTest {
  protected:
    const TesaMessageBox& PauseBox() const { return *scene->m_PauseBox; }
};

TEST_F(DesktopConventionsTest, AnUnseenWindowOpensThePauseBoxAndComingBackKeepsItOpen) {
    Start();
    StartStageGame();
    ASSERT_TRUE(scene->m_bPlaying);
    const int time = scene->m_iTime;
    desktop::pauseEventWhenUnseen();
    harness.frame();
    EXPECT_TRUE(PauseBox().TesaBoxIsOpen());
    EXPECT_TRUE(harness.director().isPaused());
    // Minimised and restored: the game delegate's own trip away and back.
    AppDelegate app(nullptr);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(harness.director().isPaused()) << "the clock must not run under the pause box";
    harness.advance(3);
    EXPECT_EQ(scene->m_iTime, time);
    // Losing focus again while the box is up opens nothing more.
    desktop::pauseEventWhenUnseen();
    EXPECT_EQ(g_OpenMessageboxCount, 1);
}

TEST_F(DesktopConventionsTest, ComingBackWithNoBoxOpenResumesAsBefore) {
    Start();
    StartStageGame();
    AppDelegate app(nullptr);
    app.applicationDidEnterBackground();
    EXPECT_TRUE(harness.director().isPaused());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(harness.director().isPaused());
}

TEST_F(DesktopConventionsTest, EscClosesTheTopBoxAsItsCancelButtonWould) {
    Start();
    StartStageGame();
    desktop::pauseEventWhenUnseen();
    harness.frame();
    ASSERT_TRUE(PauseBox().TesaBoxIsOpen());
    EXPECT_TRUE(desktop::closeTopBoxOfEvent()) << "the pause box's no button resumes";
    EXPECT_FALSE(PauseBox().TesaBoxIsOpen());
    EXPECT_FALSE(harness.director().isPaused());
    EXPECT_EQ(g_iBuyState, 0) << "not its lobby button";
    EXPECT_FALSE(desktop::closeTopBoxOfEvent()) << "nothing open: the scene's own back key";
}

TEST_F(DesktopConventionsTest, EscOnAOneButtonBoxPressesItsOnlyButton) {
    Start();
    ASSERT_TRUE(Press("Button/startbtn.png"));
    ASSERT_TRUE(scene->m_RoundBox->TesaBoxIsOpen());
    EXPECT_TRUE(desktop::closeTopBoxOfEvent());
    EXPECT_FALSE(scene->m_RoundBox->TesaBoxIsOpen());
}

TEST_F(DesktopConventionsTest, EscAnswersTheBoxOnTopOfAnotherFirst) {
    Start();
    ASSERT_TRUE(Press("Button/startbtn.png"));
    ASSERT_TRUE(scene->m_RoundBox->TesaBoxIsOpen());
    scene->m_PauseBox->TesaBoxOpen(nullptr);  // a second box over the round box
    ASSERT_TRUE(PauseBox().TesaBoxIsOpen());
    EXPECT_TRUE(desktop::closeTopBoxOfEvent());
    EXPECT_FALSE(PauseBox().TesaBoxIsOpen());
    EXPECT_TRUE(scene->m_RoundBox->TesaBoxIsOpen()) << "the box beneath waits for its own answer";
    EXPECT_TRUE(harness.director().isPaused());
}

TEST_F(DesktopConventionsTest, OutsideAnEventNothingIsClosedOrOpened) {
    harness.run(eng::Scene::create());
    EXPECT_FALSE(desktop::closeTopBoxOfEvent());
    desktop::pauseEventWhenUnseen();
    EXPECT_EQ(g_OpenMessageboxCount, 0);
}

}  // namespace
