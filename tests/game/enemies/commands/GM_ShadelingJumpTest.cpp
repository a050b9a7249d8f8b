// The soldiers' jump over the command tests' body, with a mixer and without one, on a floor whose surface
// flags the test sets: the three animations in turn, the body on the curve as the in-air animation plays, the
// landing at the curve's end (at once for an in-air clip of no length), the landing sound chosen by the ground
// and played once per jump at its time in the landing, and the early stop.
#include "game/enemies/commands/GM_ShadelingJump.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/enemies/commands/GM_ShadelingLandingSound.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/enemies/commands/TS_JumpBody.h"

#include <gtest/gtest.h>

#include <iterator>

namespace shadelingJumpTest {

using J = gmShadelingJump;
using tsJumpBody::Anim;
// At 30 frames a second the 0.2 s take-off is 6 steps and the 0.6 s arc 18. The frame counts and
// tolerances below are worked out from this step, so changing it means redoing them.
constexpr float c_dt = 1.0f / 30.0f;

class ShadelingJump : public tsJumpBody::Fixture {
 protected:
  // Replaces the default ids 22, 23 and 24 with clips of the test fixture. The tests call it
  // before Initialise, because a landing sound gets its trigger there and only for a body that has
  // the landing animation.
  static void UseTestAnims(J& jump, int inAir = Anim::Arc) {
    jump.GetData()->takeOffAnim = Anim::TakeOff;
    jump.GetData()->inAirAnim = inAir;
    jump.GetData()->landingAnim = Anim::Land;
  }
  // A sound of 0 means none. With bySurface set, the ground's flags pick the sound and the id
  // given here is not the one played: 12 becomes 21 over flags 0x20000.
  static void WithSound(J& jump, int sound, float time, bool bySurface) {
    jump.GetData()->sound = sound;
    jump.GetData()->soundTime = time;
    jump.GetData()->surfaceSound = bySurface;
  }
  // From (0, 0, 0) over (5, 0, 4) to (10, 0, 0).
  static utCubicBezierData Hop() {
    // Both inner control points are the same, so the height at t is 12 * t * (1 - t): it peaks at
    // 3 for t = 0.5, where x is 5, and not at the control points' 4.
    return utCubicBezierData(mlVector3DZero, mlVector3D(5, 0, 4), mlVector3D(5, 0, 4), mlVector3D(10, 0, 0));
  }
  // One frame as the body runs it: its animations, then its command.
  static void Frame(J& jump, tsCommand::Actor& actor, float dt = c_dt) {
    // The mixer goes first so that the command reads this frame's animation time, not the last
    // one's. A body without a mixer skips this, and its tests move the controller with Advance
    // before each call.
    if (actor.GetMixer() != nullptr) actor.GetMixer()->UpdateAnimation(dt);
    jump.Update(dt);
  }

  // The name given here is the one by which the landing sound test sets the surface flags.
  tsLevelCollision::LevelCollision m_floor{tsLevelCollision::Floor(), {"Floor"}};
};

TEST_F(ShadelingJump, TheDefaultsPlayTheSoldiersAnimationsAndMakeNoSound) {
  tsCommand::Actor& actor = Make();
  J jump(&actor);
  EXPECT_EQ(jump.GetData()->takeOffAnim, 22);
  EXPECT_EQ(jump.GetData()->inAirAnim, 23);
  EXPECT_EQ(jump.GetData()->landingAnim, 24);
  EXPECT_EQ(jump.GetData()->sound, 0);
  EXPECT_FALSE(jump.GetData()->surfaceSound);
  jump.Initialise();
  EXPECT_EQ(jump.GetTrigger(), nullptr) << "no sound, no trigger";
  EXPECT_FALSE(jump.IsActive());
  EXPECT_TRUE(jump.Interruptable());
  // A sound set on a body that has the landing animation gets its trigger.
  J withSound(&actor);
  UseTestAnims(withSound);
  WithSound(withSound, 12, 0.1f, true);
  withSound.Initialise();
  EXPECT_NE(withSound.GetTrigger(), nullptr);
}

TEST_F(ShadelingJump, TheBodyTakesOffFliesTheCurveAsItsArcPlaysAndLandsAtItsEnd) {
  // The same flight is checked with both sources of animation time. Only the controller run looks
  // at animCalls; the mixer run asks the mixer what is playing.
  for (const bool mixer : {true, false}) {
    SCOPED_TRACE(mixer ? "mixer" : "controllers");
    tsCommand::Actor& actor = mixer ? Make() : MakeWithJumpControllers();
    J jump(&actor);
    UseTestAnims(jump);
    jump.Initialise();
    EXPECT_TRUE(jump.Start(Hop()));
    EXPECT_EQ(actor.GetActiveCommand(), &jump);
    EXPECT_EQ(jump.GetState(), J::State_TakeOff);
    EXPECT_TRUE(jump.IsActive());
    EXPECT_TRUE(jump.IsMoving());
    if (!mixer) EXPECT_EQ(actor.animCalls.back(), "start " + std::to_string(Anim::TakeOff));
    // The take-off (0.2 s) ends: the arc starts and the body leaves the ground.
    int frames = 0;
    // The cap of 30 frames makes a take-off that does not end fail at the state check below
    // instead of hanging the test.
    while (jump.GetState() == J::State_TakeOff && frames++ < 30) {
      if (!mixer) Advance(actor, Anim::TakeOff, c_dt);
      Frame(jump, actor);
    }
    ASSERT_EQ(jump.GetState(), J::State_InAir);
    // 0.2 s is 6 frames; the other two allow for rounding and for the frame in which the state
    // changes.
    EXPECT_LE(frames, 8);
    if (mixer) EXPECT_TRUE(actor.GetMixer()->IsPlaying(Anim::Arc));
    if (!mixer) EXPECT_EQ(actor.animCalls.back(), "start " + std::to_string(Anim::Arc));
    // Half of the 0.6 s arc: the body is at the curve's middle, off the ground.
    for (int i = 0; i < 9; ++i) {
      if (!mixer) Advance(actor, Anim::Arc, c_dt);
      Frame(jump, actor);
    }
    EXPECT_EQ(actor.GetGroundMode(), 0);
    // Nine of the arc's 18 frames give 0.5. One frame is 1/18, about 0.056, so the tolerance lets
    // the arc be a single frame ahead or behind.
    EXPECT_NEAR(jump.GetProgress(), 0.5f, 0.06f);
    const mlVector3D middle = Place(actor);
    // The expected point is taken at the progress the jump itself reports, so this checks that the
    // body is on the curve whichever frame the arc began in.
    EXPECT_NEAR(middle.x, Hop().GetPoint(jump.GetProgress()).x, 1e-3f);
    EXPECT_GT(middle.z, 2.5f);
    // The frame count runs on from the loops before, so 100 here and 200 below limit the whole
    // jump and not one phase.
    while (jump.GetState() == J::State_InAir && frames++ < 100) {
      if (!mixer) Advance(actor, Anim::Arc, c_dt);
      Frame(jump, actor);
    }
    ASSERT_EQ(jump.GetState(), J::State_Landing);
    EXPECT_NEAR(Place(actor).x, 10.0f, 1e-3f);
    EXPECT_NEAR(Place(actor).z, 0.0f, 1e-3f);
    EXPECT_EQ(actor.GetGroundMode(), 0) << "still off while it lands";
    while (jump.IsActive() && frames++ < 200) {
      if (!mixer) Advance(actor, Anim::Land, c_dt);
      Frame(jump, actor);
    }
    EXPECT_FALSE(jump.IsActive());
    EXPECT_EQ(jump.GetState(), J::State_Idle);
    EXPECT_EQ(actor.GetGroundMode(), 1);
  }
}

TEST_F(ShadelingJump, AnArcOfNoLengthLandsAtTheCurvesEndInItsFirstFrameInTheAir) {
  for (const bool mixer : {true, false}) {
    SCOPED_TRACE(mixer ? "mixer" : "controllers");
    tsCommand::Actor& actor = mixer ? Make() : MakeWithJumpControllers();
    J jump(&actor);
    // With a clip of zero length, progress taken as time over length would be 0/0. The jump has to
    // report 1 instead and put the body at the curve's end, which the check for NaN below guards.
    UseTestAnims(jump, Anim::Zero);
    jump.Initialise();
    jump.Start(Hop());
    while (jump.GetState() == J::State_TakeOff) {
      if (!mixer) Advance(actor, Anim::TakeOff, c_dt);
      Frame(jump, actor);
    }
    // This is the single frame in the air: the loop above stops as soon as the take-off is over,
    // before the arc has had a frame of its own.
    Frame(jump, actor);
    EXPECT_EQ(jump.GetState(), J::State_Landing);
    EXPECT_FLOAT_EQ(jump.GetProgress(), 1.0f);
    const mlVector3D at = Place(actor);
    EXPECT_FALSE(std::isnan(at.x));
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
  }
}

TEST_F(ShadelingJump, TheGroundsFlagsChooseTheLandingSoundInTheirOrder) {
  struct Case {
    unsigned int flags;
    int sound;
  };
  // The mixed cases fix the order: 0x8000 with 0x4 gives 15, so 0x4 is looked at before 0x8000,
  // and 0x20000 with 0x8000 gives 18, so 0x8000 comes before 0x20000. No flags, or one that has no
  // sound such as 0x800, fall back to 18.
  const Case cases[] = {{0x8000 | 0x4, 15}, {0x4, 15}, {0x1, 15}, {0x8000, 18}, {0x20000, 21},
                        {0x10000, 15},      {0x20000 | 0x8000, 18}, {0, 18}, {0x800, 18}};
  for (const Case& c : cases) EXPECT_EQ(gmShadelingLandingSound::ForSurface(c.flags), c.sound) << std::hex << c.flags;
}

TEST_F(ShadelingJump, TheLandingSoundPlaysOnceAJumpATenthIntoTheLandingFromTheGroundThere) {
  struct Case {
    const char* name;
    unsigned int flags;
    bool bySurface;
    int sound;
  };
  const Case cases[] = {
      {"rock and grass: grass first", 0x8000 | 0x4, true, 15},
      {"no flags", 0, true, 18},
      {"snow", 0x20000, true, 21},
      {"its own sound whatever the ground", 0x20000, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tsLevelCollision::LevelCollision::Flags("Floor", static_cast<int>(c.flags));
    tsCommand::Actor& actor = Make();
    Soldier soldier(actor);
    J jump(&actor);
    UseTestAnims(jump);
    WithSound(jump, 12, 0.1f, c.bySurface);
    jump.Initialise();
    // The second round reuses the same command without another Initialise, so the trigger has to
    // be ready again after each Start. The count adds up over the jumps, hence the comparison with
    // round.
    for (int round = 1; round <= 2; ++round) {
      jump.Start(Hop());
      float landingTime = -1.0f;
      int frames = 0;
      while (jump.IsActive() && frames++ < 200) {
        // Comparing the count before and after the frame finds the frame that played the sound,
        // and the mixer then still holds the landing's time for that frame.
        const int before = jump.GetLandingSoundCount();
        Frame(jump, actor);
        if (jump.GetLandingSoundCount() != before) landingTime = actor.GetMixer()->GetTime(Anim::Land);
      }
      EXPECT_EQ(jump.GetLandingSoundCount(), round) << "once per jump";
      EXPECT_EQ(jump.GetLastLandingSound(), c.sound);
      EXPECT_GE(landingTime, 0.1f);
      // The sound comes in the first frame at or past 0.1 s, so it can be late by up to one step;
      // the last term is for rounding.
      EXPECT_LT(landingTime, 0.1f + c_dt + 1e-4f);
    }
  }
  // Puts the flags back to 0, so the last case's 0x20000 is not left on the floor.
  tsLevelCollision::LevelCollision::Flags("Floor", 0);
}

TEST_F(ShadelingJump, ASnapStopInTheAirLeavesTheBodyWhereItIsWithGroundFollowingOn) {
  tsCommand::Actor& actor = Make();
  J jump(&actor);
  UseTestAnims(jump);
  WithSound(jump, 12, 0.1f, false);
  jump.Initialise();
  jump.Start(Hop());
  // 14 frames are 0.47 s: about 6 for the take-off and 8 of the arc's 18, which puts the body near
  // the top of the curve, well above the 1 unit asked for below.
  for (int i = 0; i < 14; ++i) Frame(jump, actor);
  ASSERT_EQ(jump.GetState(), J::State_InAir);
  const mlVector3D at = Place(actor);
  EXPECT_GT(at.z, 1.0f);
  jump.SnapStop();
  EXPECT_FALSE(jump.IsActive());
  EXPECT_EQ(jump.GetState(), J::State_Idle);
  EXPECT_EQ(actor.GetGroundMode(), 1);
  // One second is longer than what was left of the arc, so a command that still followed the
  // curve, or still had its sound to play, would show here.
  for (int i = 0; i < 30; ++i) Frame(jump, actor);
  EXPECT_FLOAT_EQ(Place(actor).x, at.x);
  EXPECT_FLOAT_EQ(Place(actor).z, at.z);
  EXPECT_EQ(jump.GetLandingSoundCount(), 0) << "stopped before it landed";
}

}  // namespace shadelingJumpTest
