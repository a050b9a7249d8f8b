// The soldiers' crouch over the command tests' body with a mixer ("HIT" 0.5 s as the squat, "RECOVER" 0.5 s
// as the stand): down, held for as long as it is asked, up from wherever the squat got to, the stand from
// the null mode that starts nothing, the snap stop, a table never set, and the fatal crouch of a body
// without a mixer.
#include "game/ai/commands/GM_CrouchCommand.h"

#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

namespace crouchCommandTest {

using C = gmCrouchCommand;
using tsCommand::Anim;
// At 0.05 s a frame, each 0.5 s clip lasts ten frames, the count the tests expect give or take
// one.
constexpr float c_dt = 0.05f;

class Crouch : public tsCommand::Fixture {
 protected:
  // A new command has -1 for both, so a test that skips this runs without animations.
  static void UseAnims(C& crouch) {
    crouch.GetAnims()->squat = Anim::Hit;
    crouch.GetAnims()->stand = Anim::Recover;
  }
  static bool Wanted(tsCommand::Actor& actor, int anim) { return tsCommand::Wanted(*actor.GetMixer(), anim); }
  // The mixer goes first, so the command can notice a clip's end in the very frame that reaches
  // it.
  static void Frame(C& crouch, tsCommand::Actor& actor, float dt = c_dt) {
    actor.GetMixer()->UpdateAnimation(dt);
    crouch.Update(dt);
  }
};

TEST_F(Crouch, ItSquatsHoldsTheSquatAsLongAsAskedAndStandsUpOnStop) {
  tsCommand::Actor& actor = Make();
  auto& crouch = *new C(&actor);
  UseAnims(crouch);
  actor.AddCommand(&crouch);
  EXPECT_EQ(crouch.GetMode(), C::Mode_Null);
  EXPECT_FALSE(crouch.IsActive());
  EXPECT_TRUE(crouch.Interruptable());
  EXPECT_TRUE(crouch.Start(0.0f));
  EXPECT_EQ(actor.GetActiveCommand(), &crouch);
  EXPECT_TRUE(Wanted(actor, Anim::Hit));
  EXPECT_EQ(crouch.GetMode(), C::Mode_WaitUntilSquatting);
  int frames = 0;
  // The limit of 100 frames, ten times the clip, ends the loop if the mode does not change; the
  // frame count then fails the test.
  while (crouch.GetMode() == C::Mode_WaitUntilSquatting && frames < 100) {
    Frame(crouch, actor);
    ++frames;
  }
  EXPECT_NEAR(frames, 10, 1) << "the squat's 0.5 s";
  EXPECT_EQ(crouch.GetMode(), C::Mode_Squatting);
  // Forty frames are 2 s, four times the clip. The 0 passed to Start does not shorten the hold;
  // the squat waits for Stop.
  for (int i = 0; i < 40; ++i) Frame(crouch, actor);
  EXPECT_EQ(crouch.GetMode(), C::Mode_Squatting) << "held";
  EXPECT_TRUE(crouch.IsActive());
  EXPECT_TRUE(crouch.IsMoving()) << "moving while it holds the squat";
  EXPECT_FALSE(Wanted(actor, Anim::Recover));
  crouch.Stop();
  EXPECT_FALSE(Wanted(actor, Anim::Hit));
  EXPECT_TRUE(Wanted(actor, Anim::Recover));
  EXPECT_EQ(crouch.GetMode(), C::Mode_WaitUntilStanding);
  frames = 0;
  while (crouch.IsActive() && frames < 100) {
    Frame(crouch, actor);
    ++frames;
  }
  EXPECT_NEAR(frames, 10, 1) << "active until the stand has played";
  EXPECT_FALSE(Wanted(actor, Anim::Recover)) << "the stand is stopped at its end";
  EXPECT_FALSE(crouch.IsMoving());
}

TEST_F(Crouch, AStopDuringTheDescentStandsUpAndOneFromTheNullModeStartsNothing) {
  struct Case {
    const char* what;
    int framesDown;  // before the stop; -1: never started
    bool stands;
  };
  // Three frames are 0.15 s of the 0.5 s squat; 0 stops right after Start, before the mixer has
  // moved; -1 skips both Start and the frame loop.
  for (const Case c : {Case{"going down", 3, true}, Case{"at once", 0, true}, Case{"never started", -1, false}}) {
    SCOPED_TRACE(c.what);
    tsCommand::Actor& actor = Make();
    auto& crouch = *new C(&actor);
    UseAnims(crouch);
    actor.AddCommand(&crouch);
    if (c.framesDown >= 0) crouch.Start(1.0f);
    for (int i = 0; i < c.framesDown; ++i) Frame(crouch, actor);
    crouch.Stop();
    EXPECT_EQ(Wanted(actor, Anim::Recover), c.stands);
    EXPECT_FALSE(Wanted(actor, Anim::Hit));
    // The mode is the same in the three cases, even with no stand playing. They part in the next
    // frame, where an unplayed stand counts as finished.
    EXPECT_EQ(crouch.GetMode(), C::Mode_WaitUntilStanding);
    EXPECT_TRUE(crouch.IsActive());
    Frame(crouch, actor);
    if (c.stands) {
      EXPECT_EQ(crouch.GetMode(), C::Mode_WaitUntilStanding) << "the stand still plays";
    } else {
      EXPECT_EQ(crouch.GetMode(), C::Mode_Null) << "nothing played: the next update ends it";
      EXPECT_FALSE(crouch.IsActive());
    }
  }
}

TEST_F(Crouch, ASnapStopEndsAtOnceFromAnyModeAndAnUnsetTableGoesStraightThrough) {
  // Two frames, 0.1 s, stop it on the way down; twelve, 0.6 s, are past the 0.5 s clip and stop it
  // in the held squat.
  for (const int framesDown : {2, 12}) {
    tsCommand::Actor& actor = Make();
    auto& crouch = *new C(&actor);
    UseAnims(crouch);
    actor.AddCommand(&crouch);
    crouch.Start(1.0f);
    for (int i = 0; i < framesDown; ++i) Frame(crouch, actor);
    crouch.SnapStop();
    EXPECT_EQ(crouch.GetMode(), C::Mode_Null);
    EXPECT_FALSE(Wanted(actor, Anim::Hit));
    EXPECT_FALSE(Wanted(actor, Anim::Recover));
  }
  // Indexes of -1: the mixer ignores the starts and finds them finished.
  tsCommand::Actor& actor = Make();
  auto& crouch = *new C(&actor);
  actor.AddCommand(&crouch);
  EXPECT_EQ(crouch.GetAnims()->squat, -1);
  EXPECT_EQ(crouch.GetAnims()->stand, -1);
  crouch.Start(1.0f);
  // With no clip to wait for, one frame takes it from the descent to the held squat, and one frame
  // after Stop ends the stand.
  Frame(crouch, actor);
  EXPECT_EQ(crouch.GetMode(), C::Mode_Squatting);
  crouch.Stop();
  Frame(crouch, actor);
  EXPECT_FALSE(crouch.IsActive());
}

TEST_F(Crouch, ACrouchOfABodyWithoutAMixerIsFatal) {
  tsCommand::Actor& actor = Make(false);
  // A local, as it is not registered with the actor. The fatal exit happens in a child process, so
  // the test's own process goes on.
  C crouch(&actor);
  EXPECT_EXIT(crouch.Start(1.0f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace crouchCommandTest
