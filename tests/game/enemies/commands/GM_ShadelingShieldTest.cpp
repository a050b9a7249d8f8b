// The soldiers' shield over the command tests' body, with a mixer and without one: raise, hold and lower
// (the raise played back from its end when there is no lower animation), blows that count only while held,
// the pushing blow's slide and the clear path it needs, the block animation's speed, and the hold's
// pause-and-reverse swing on a body without a mixer.
#include "game/enemies/commands/GM_ShadelingShield.h"

#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/enemies/commands/GM_ShadelingShieldStaticData.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/game/enemies/commands/TS_SlideMap.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Mode = gmShadelingShield::Mode;

// Raise ALERT (1 s, holds its last frame), hold LOOP (1 s, looped), block HIT (0.5 s).
gmShadelingShieldStaticData Record(int lower = -1, float speed = 1.0f) {
  gmShadelingShieldStaticData data;
  data.raiseAnim = tsCommand::Alert;
  data.holdAnim = tsCommand::Loop;
  // With -1 there is no lowering animation, and the shield lowers by playing the raise backwards;
  // any other index names the animation it lowers with.
  data.lowerAnim = lower;
  data.blockImpactAnim = tsCommand::Hit;
  data.blockImpactSpeed = speed;
  return data;
}

// Make gives a body with a mixer and MakeWithControllers one without. The helpers below take the
// shield and the body as arguments and keep no state, so a test can run several pairs in turn.
class ShadelingShield : public tsCommand::Fixture {
 protected:
  // Runs the body's mixer and the shield `dt` at a time, `count` times or until `until` holds.
  template <typename Until>
  static int Run(gmShadelingShield& shield, tsCommand::Actor& actor, float dt, int count, Until until) {
    int updates = 0;
    // `until` is asked before each step, so the result is the number of updates that were needed:
    // 0 when the condition already holds, and `count` when it did not come true in time.
    while (updates < count && !until()) {
      // The mixer moves first, so that the shield's update sees the animation where this step
      // leaves it. With the order swapped the shield would work from the previous step's
      // animation. A body without a mixer has nothing to advance here.
      if (actor.GetMixer() != nullptr) actor.GetMixer()->UpdateAnimation(dt);
      shield.Update(dt);
      ++updates;
    }
    return updates;
  }
  static int RunTo(gmShadelingShield& shield, tsCommand::Actor& actor, Mode mode) {
    // The cap of 200 updates of 0.05 is ten seconds, far longer than the one-second animations, so
    // a mode that is not reached ends the loop and fails the caller's check instead of hanging the
    // test.
    return Run(shield, actor, 0.05f, 200, [&] { return shield.GetMode() == mode; });
  }
  static mlVector3D Place(const tsCommand::Actor& actor) { return actor.GetPosition(); }
};

TEST_F(ShadelingShield, AMixerBodyRaisesHoldsAndLowersByPlayingTheRaiseBackFromItsEnd) {
  tsCommand::Actor& actor = Make();
  const gmShadelingShieldStaticData data = Record();
  gmShadelingShield shield(&actor, &data);
  shield.Initialise();
  EXPECT_FALSE(shield.IsActive());
  gmAnimationMixer& mixer = *actor.GetMixer();
  ASSERT_TRUE(shield.Start(0.0f));
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Raising);
  EXPECT_TRUE(shield.IsActive());
  EXPECT_TRUE(shield.IsMoving());
  EXPECT_TRUE(mixer.IsPlaying(tsCommand::Alert));
  // The one-second raise ends into the hold.
  const int updates = RunTo(shield, actor, Mode::Mode_Holding);
  // The raise should take 20 updates: 20 × 0.05 = 1.0. The tolerance of 0.06 lets it end one
  // update early or late but not two.
  EXPECT_NEAR(updates * 0.05f, 1.0f, 0.06f);
  EXPECT_TRUE(mixer.IsPlaying(tsCommand::Loop));
  // Held as long as the AI wants.
  Run(shield, actor, 0.1f, 30, [] { return false; });
  // Thirty updates of 0.1 carry the one-second loop through three rounds, so the end of the hold
  // animation does not end the hold.
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Holding);
  shield.Stop();
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Lowering);
  EXPECT_TRUE(mixer.IsPlaying(tsCommand::Alert));
  // The raise and this lowering share one animation, so IsPlaying alone cannot tell them apart;
  // the direction and the starting point do. Both are read before the mixer moves again, while the
  // animation still stands at its end.
  EXPECT_TRUE(mixer.GetPlayReverse(tsCommand::Alert));
  EXPECT_NEAR(mixer.GetPercent(tsCommand::Alert), 1.0f, 1e-4f) << "from its end";
  EXPECT_TRUE(shield.IsActive()) << "until the lowering has played";
  const int down = RunTo(shield, actor, Mode::Mode_Null);
  EXPECT_NEAR(down * 0.05f, 1.0f, 0.06f);
  EXPECT_FALSE(shield.IsActive());
}

TEST_F(ShadelingShield, ALowerAnimationIsPlayedForwardsInsteadOfTheRaise) {
  for (const bool raising : {false, true}) {
    SCOPED_TRACE(raising ? "stopped while raising" : "stopped while holding");
    tsCommand::Actor& actor = Make();
    const gmShadelingShieldStaticData data = Record(tsCommand::Recover);
    gmShadelingShield shield(&actor, &data);
    shield.Start(0.0f);
    // Without this run no update has happened since Start, so Stop meets the shield at the very
    // beginning of its raise. The lower animation is expected either way on a body with a mixer.
    if (!raising) RunTo(shield, actor, Mode::Mode_Holding);
    shield.Stop();
    gmAnimationMixer& mixer = *actor.GetMixer();
    EXPECT_TRUE(mixer.IsPlaying(tsCommand::Recover));
    EXPECT_FALSE(mixer.GetPlayReverse(tsCommand::Recover));
    const int down = RunTo(shield, actor, Mode::Mode_Null);
    EXPECT_NEAR(down * 0.05f, 0.5f, 0.06f) << "the half-second lower animation";
  }
}

TEST_F(ShadelingShield, BlowsWhileRaisingOrLoweringChangeNothing) {
  tsCommand::Actor& actor = Make();
  const gmShadelingShieldStaticData data = Record();
  gmShadelingShield shield(&actor, &data);
  gmAnimationMixer& mixer = *actor.GetMixer();
  shield.Start(0.0f);
  shield.ApplyMeleeImpact(1);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Raising);
  // A blow that comes too early is not even remembered: kind 1 was given and the kind stays 0.
  // Compare a held blow without a block animation, which does record its kind.
  EXPECT_EQ(shield.GetImpactKind(), 0);
  EXPECT_FALSE(mixer.IsPlaying(tsCommand::Hit));
  RunTo(shield, actor, Mode::Mode_Holding);
  shield.Stop();
  // Taken after Stop, so that whatever movement follows could only come from the lowering or from
  // the blow.
  const mlVector3D before = Place(actor);
  shield.ApplyMeleeImpact(1);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Lowering);
  EXPECT_EQ(shield.GetImpactKind(), 0);
  EXPECT_FALSE(mixer.IsPlaying(tsCommand::Hit));
  Run(shield, actor, 0.05f, 5, [] { return false; });
  // Five updates cover a quarter of a second. A push falling from 60 to 0 over half a second would
  // have covered (60 + 30) / 2 × 0.25 = 11.25 units by then, so a slide could not go unnoticed.
  // The comparison is exact because x should not be written with a new value at all.
  EXPECT_EQ(Place(actor).x, before.x) << "no push-back";
}

TEST_F(ShadelingShield, AHeldBlowPlaysTheBlockThenHoldsAgainAndOnlyAPushingOneSlidesTheSoldierBack) {
  struct Case {
    // Kind 0 only plays the block; kind 1 also pushes the soldier back.
    int kind;
    // The expected change in x. The body faces +x, so a push backwards is negative.
    float slide;
  };
  // The push-back's speed falls from 60 to 0 over the half-second block: 30 × 0.5 units in all.
  for (const Case c : {Case{0, 0.0f}, Case{1, -15.0f}}) {
    SCOPED_TRACE(c.kind);
    tsCommand::Actor& actor = Make();
    const gmShadelingShieldStaticData data = Record();
    gmShadelingShield shield(&actor, &data);
    gmAnimationMixer& mixer = *actor.GetMixer();
    shield.Start(0.0f);
    RunTo(shield, actor, Mode::Mode_Holding);
    // Taken once the shield is held, so that the slide is measured over the block alone.
    const mlVector3D before = Place(actor);
    shield.ApplyMeleeImpact(c.kind);
    EXPECT_EQ(shield.GetMode(), Mode::Mode_Impact);
    EXPECT_EQ(shield.GetImpactKind(), c.kind) << "no ground found: the push-back stays";
    EXPECT_TRUE(mixer.IsPlaying(tsCommand::Hit));
    // A blow on the block itself is ignored.
    shield.ApplyMeleeImpact(1 - c.kind);
    // The second blow was of the other kind (1 - 0 = 1, 1 - 1 = 0), so had it been accepted, the
    // kind would have changed in both cases.
    EXPECT_EQ(shield.GetImpactKind(), c.kind);
    // The fine step matters for the slide as well as for the time. If the falling speed is taken
    // at one end of each step, the sum misses 15 by 60 × 0.01 / 2 = 0.3, inside the tolerance of
    // 0.5; with steps of 0.05 it would miss by 1.5.
    const int updates = Run(shield, actor, 0.01f, 200, [&] { return shield.GetMode() == Mode::Mode_Holding; });
    EXPECT_NEAR(updates * 0.01f, 0.5f, 0.02f);
    EXPECT_TRUE(mixer.IsPlaying(tsCommand::Loop));
    EXPECT_NEAR(Place(actor).x - before.x, c.slide, 0.5f);
    EXPECT_FLOAT_EQ(Place(actor).y, before.y);
  }
}

TEST_F(ShadelingShield, APushingBlowWithNoClearPathBehindPlaysTheBlockWithoutSliding) {
  EXPECT_NE(ts::LoadStripScene({ts::FlatStrip(-40, -40, 40, 40, 0.0f, "Ground")}, {"Ground"}), nullptr);
  // The inner block closes before Shutdown, so the map is destroyed while the collision manager is
  // still running. Keep that nesting when adding cases.
  gmCollisionManager::Startup();
  {
    // Walkable up to x = 3; the soldier faces -x, so its push-back of 15 heads out of the walkable area, or
    // into it when it faces +x.
    tsSlide::SlideMap map(3.0f);
    struct Case {
      float heading;
      // The kind expected after the blow. A blow of kind 1 is given in both cases, and 0 means
      // that the shield turned it into a plain block because the way back was not clear.
      int kind;
      float slide;
    };
    // At a heading of pi the soldier's back is towards +x, and 15 units from x = 0 goes past the
    // edge at 3. At heading 0 the push ends at x = -15, which is walkable.
    for (const Case c : {Case{3.14159265f, 0, 0.0f}, Case{0.0f, 1, -15.0f}}) {
      SCOPED_TRACE(c.heading);
      tsCommand::Actor& actor = Make();
      mlQuaternion facing;
      facing.SetRotationAxisAndAngle(mlVector3D(0.0f, 0.0f, 1.0f), c.heading);
      // The heading has to be set before the blow, since it decides which way the push goes and so
      // which ground is tested.
      actor.SetOrientation(facing);
      const gmShadelingShieldStaticData data = Record();
      gmShadelingShield shield(&actor, &data);
      shield.Start(0.0f);
      RunTo(shield, actor, Mode::Mode_Holding);
      shield.ApplyMeleeImpact(1);
      EXPECT_EQ(shield.GetMode(), Mode::Mode_Impact);
      EXPECT_EQ(shield.GetImpactKind(), c.kind);
      EXPECT_TRUE(actor.GetMixer()->IsPlaying(tsCommand::Hit));
      Run(shield, actor, 0.01f, 200, [&] { return shield.GetMode() == Mode::Mode_Holding; });
      // Measures the place along the soldier's own facing, so a slide backwards is negative for
      // both headings: at pi the facing is -x and the sign of x is turned round.
      const float along = c.heading == 0.0f ? Place(actor).x : -Place(actor).x;
      EXPECT_NEAR(along, c.slide, 0.5f);
    }
  }
  gmCollisionManager::Shutdown();
}

TEST_F(ShadelingShield, TheBlockSpeedScalesItsLengthAndItsPlay) {
  struct Case {
    float speed;
    float length;
  };
  // The length is the half-second clip divided by the speed: 0.5 / 2 = 0.25. A speed of 0 is not
  // divided by but gives the length of speed 1.
  for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}, Case{0.0f, 0.5f}}) {
    SCOPED_TRACE(c.speed);
    tsCommand::Actor& actor = Make();
    const gmShadelingShieldStaticData data = Record(-1, c.speed == 0.0f ? 1.0f : c.speed);
    // Both records are declared before the shield, so the one whose pointer it is given outlives
    // it.
    gmShadelingShieldStaticData zero = data;
    zero.blockImpactSpeed = c.speed;
    gmShadelingShield shield(&actor, c.speed == 0.0f ? &zero : &data);
    EXPECT_FLOAT_EQ(shield.GetBlockImpactLength(), c.length);
    // The zero speed is checked for its length only, and no shield is raised for that case.
    if (c.speed == 0.0f) continue;
    shield.Start(0.0f);
    RunTo(shield, actor, Mode::Mode_Holding);
    shield.ApplyMeleeImpact(0);
    const int updates = Run(shield, actor, 0.01f, 200, [&] { return shield.GetMode() == Mode::Mode_Holding; });
    EXPECT_NEAR(updates * 0.01f, c.length, 0.02f);
  }
  // No block animation: no length, and a held blow is only noted.
  tsCommand::Actor& actor = Make();
  gmShadelingShieldStaticData none = Record();
  none.blockImpactAnim = -1;
  gmShadelingShield shield(&actor, &none);
  EXPECT_EQ(shield.GetBlockImpactLength(), 0.0f);
  shield.Start(0.0f);
  RunTo(shield, actor, Mode::Mode_Holding);
  shield.ApplyMeleeImpact(1);
  // With no animation to time it, the blow does not lead into the impact mode; the shield simply
  // goes on holding.
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Holding);
  EXPECT_EQ(shield.GetImpactKind(), 1);
}

TEST_F(ShadelingShield, ABodyWithoutAMixerRaisesAndLowersThroughItsOwnCallsAndNeverTakesABlow) {
  tsCommand::Actor& actor = MakeWithControllers();
  gmShadelingShieldStaticData data = Record(tsCommand::Recover);
  gmShadelingShield shield(&actor, &data);
  // The record does name a block animation, yet the length is 0, because the block is played on a
  // mixer and this body has none.
  EXPECT_EQ(shield.GetBlockImpactLength(), 0.0f);
  shield.Start(0.0f);
  EXPECT_EQ(actor.animCalls, std::vector<std::string>{"start " + std::to_string(tsCommand::Alert)});
  anAnimationController* raise = actor.GetAnimationActor()->GetController(tsCommand::Alert);
  // Nothing in this test advances the controllers, so their playing state and time are set by hand
  // to stand for the animation's progress.
  raise->SetPlaying(true);
  shield.Update(0.1f);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Raising);
  // At 0.95 the raise is 0.05 short of its one-second end, less than the 0.1 step of the next
  // update, and that update moves the shield on to the hold.
  raise->SetTime(0.95f);
  shield.Update(0.1f);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Holding);
  EXPECT_EQ(actor.animCalls.back(), "start " + std::to_string(tsCommand::Loop));
  shield.ApplyMeleeImpact(1);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Holding);
  EXPECT_EQ(shield.GetImpactKind(), 1);
  // Emptied so that the comparison below covers only the calls that Stop makes, in their order:
  // the raise and the hold are both stopped before the lowering starts.
  actor.animCalls.clear();
  shield.Stop();
  const std::vector<std::string> lowered = {"stop " + std::to_string(tsCommand::Alert),
                                            "stop " + std::to_string(tsCommand::Loop),
                                            "start " + std::to_string(tsCommand::Recover)};
  EXPECT_EQ(actor.animCalls, lowered);
  anAnimationController* lower = actor.GetAnimationActor()->GetController(tsCommand::Recover);
  lower->SetPlaying(true);
  shield.Update(0.01f);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Lowering);
  // Again 0.05 short of the end, here of the half-second lower animation, with a step of 0.1 to
  // come.
  lower->SetTime(0.45f);
  shield.Update(0.1f);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Null);
  // Stopped while still raising it starts no lower animation.
  shield.Start(0.0f);
  actor.animCalls.clear();
  shield.Stop();
  // Only starts of the lower animation are counted, since Stop may still make stop calls. This
  // differs from the body with a mixer, where a shield stopped while raising does play its lower
  // animation.
  EXPECT_EQ(std::count(actor.animCalls.begin(), actor.animCalls.end(), "start " + std::to_string(tsCommand::Recover)), 0);
  EXPECT_EQ(shield.GetMode(), Mode::Mode_Lowering);
}

TEST_F(ShadelingShield, TheHoldTurnsAtOnceAtItsFirstEndAndWaitsAtEveryLaterOne) {
  tsCommand::Actor& actor = MakeWithControllers();
  const gmShadelingShieldStaticData data = Record();
  gmShadelingShield shield(&actor, &data);
  shield.Start(0.0f);
  anAnimationController* raise = actor.GetAnimationActor()->GetController(tsCommand::Alert);
  raise->SetPlaying(true);
  raise->SetTime(1.0f);
  shield.Update(0.05f);
  ASSERT_EQ(shield.GetMode(), Mode::Mode_Holding);
  anAnimationController* hold = actor.GetAnimationActor()->GetController(tsCommand::Loop);
  hold->SetPlaying(true);
  // Inside the cycle nothing happens.
  hold->SetTime(0.5f);
  shield.Update(0.05f);
  EXPECT_FALSE(hold->IsBackwards());
  EXPECT_FALSE(hold->IsPaused());
  // The first end: the timer starts at 0, so it turns at once and draws a pause for the next end.
  hold->SetTime(0.995f);
  shield.Update(0.05f);
  EXPECT_TRUE(hold->IsBackwards());
  EXPECT_FALSE(hold->IsPaused());
  // The test knows the drawn pause only by its bounds, 0.3 to 1.5, so it keeps the value to
  // compare the real wait with.
  const float pause = shield.GetPauseTimer();
  EXPECT_GE(pause, 0.3f);
  EXPECT_LE(pause, 1.5f);
  // 0.01 of the way is not yet the backward end; just below it is, and it waits there paused.
  hold->SetTime(0.0101f);
  shield.Update(0.05f);
  EXPECT_FALSE(hold->IsPaused());
  // The timer has not moved, which shows that it runs down at the end of the swing and not on the
  // way there.
  EXPECT_EQ(shield.GetPauseTimer(), pause);
  hold->SetTime(0.005f);
  float waited = 0.0f;
  // The controller's time stays at 0.005, as nothing advances it, so each update finds the hold at
  // its backward end. The limit of 3 seconds is twice the longest pause.
  while (hold->IsBackwards() && waited < 3.0f) {
    shield.Update(0.01f);
    waited += 0.01f;
    // Asked again after the update, because the step that turns the hold forwards also ends its
    // pause.
    if (hold->IsBackwards()) {
      EXPECT_TRUE(hold->IsPaused());
    }
  }
  EXPECT_FALSE(hold->IsBackwards());
  EXPECT_FALSE(hold->IsPaused());
  // The wait is counted in whole steps of 0.01, so it may differ from the pause by one step.
  EXPECT_NEAR(waited, pause, 0.011f);
}

TEST_F(ShadelingShield, SnapStopAndSquatEndItAtOnceAndInitialiseClearsOnlyTheFirstTime) {
  tsCommand::Actor& actor = Make();
  const gmShadelingShieldStaticData data = Record();
  gmShadelingShield shield(&actor, &data);
  shield.Initialise();
  shield.Start(0.0f);
  RunTo(shield, actor, Mode::Mode_Holding);
  // No update follows: a snap goes straight to inactive, whereas Stop passes through the lowering
  // mode first.
  shield.SnapStop();
  EXPECT_FALSE(shield.IsActive());
  shield.Start(0.0f);
  RunTo(shield, actor, Mode::Mode_Holding);
  shield.ApplyMeleeImpact(1);
  // The blow of kind 1 has left something to lose. Had this second call cleared the shield as the
  // first may, the kind would read 0.
  shield.Initialise();
  EXPECT_EQ(shield.GetImpactKind(), 1) << "added again it keeps its state";
  EXPECT_TRUE(shield.SnapToSquat());
  EXPECT_FALSE(shield.IsActive());
}

}  // namespace
