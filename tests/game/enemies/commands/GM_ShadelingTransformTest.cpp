// The changes of form over the command tests' body, with a mixer over a 1 s "TRANSFORM" and two robot
// animations, or without a mixer with those as named controllers reached through the body's GetAnim: the
// course the carried body takes (risen 8 into the vehicle form, on the ground under the target back to the
// robot form), the speed scale each change and each snap leaves, the wait for a body that is not ready, the
// hand-over of the robot animations on a body without a mixer, and the fatal state.
#include "game/enemies/commands/GM_ShadelingTransformToRobot.h"
#include "game/enemies/commands/GM_ShadelingTransformToVehicle.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace shadelingTransformTest {

using V = gmShadelingTransformToVehicle;
using R = gmShadelingTransformToRobot;
// Fifty frames a second. The tolerances below are given in frames, so they follow this value.
constexpr float c_dt = 0.02f;

// The values serve twice: as rows of c_table for a mixer, and as controller indices on a body
// without one, where MakeBody registers the rows in order. An animation added here needs its row
// at the same position.
enum Anim : int { Transform, Robot1, Robot2, AnimCount };
const gmAnimData c_table[AnimCount] = {
    {"TRANSFORM", anAnimationPlaybackType_Hold, 2},
    {"ROBOT1", anAnimationPlaybackType_Loop, 2},
    {"ROBOT2", anAnimationPlaybackType_Loop, 2},
};

class FormChange : public tsCommand::Fixture {
 protected:
  FormChange() {
    // The lengths live here and the playback types in the table, and the two are joined by name. A
    // row whose name is not among these sources would find no animation when MakeBody looks it up.
    const std::pair<const char*, float> sources[] = {{"TRANSFORM", 1.0f}, {"ROBOT1", 2.0f}, {"ROBOT2", 2.0f}};
    for (const auto& [name, length] : sources) m_set->AddAnimationSource(new an_test::TestSource(name, length));
  }

  // A body with a mixer over the table, or without one whose controllers are its rows by name.
  tsCommand::Actor& MakeBody(bool withMixer) {
    tsCommand::Actor& actor = Make(false);
    if (withMixer) {
      auto* mixer = new gmAnimationMixer;
      // The mixer is started on the body's animation actor and filled from the table before the
      // body takes it, so the commands added later find it complete.
      mixer->Startup(actor.GetAnimationActor(), "CommandTest", nullptr);
      mixer->SetupAnimations(c_table, AnimCount, nullptr);
      actor.UseMixer(mixer);
    } else {
      // The order of registration fixes the indices that Controller takes, so the loop has to
      // follow the table's order.
      for (const gmAnimData& row : c_table)
        actor.GetAnimationActor()->RegisterAnimation(m_set->FindAnimationSource(qorString(row.name)));
    }
    return actor;
  }
  static anAnimationController& Controller(tsCommand::Actor& actor, int anim) {
    return *actor.GetAnimationActor()->GetController(anim);
  }
  template <typename T>
  static T& Add(tsCommand::Actor& actor) {
    // The record is filled before the command is added, so that whatever the command looks up on
    // being added already finds its animations chosen.
    auto& command = *new T(&actor);
    command.GetData()->transformAnim = Transform;
    // The two commands' records have different members, and `if constexpr` compiles only the
    // branch that fits T; a plain `if` would not build.
    if constexpr (std::is_same_v<T, V>) {
      command.GetData()->firstRobotAnim = Robot1;
      command.GetData()->secondRobotAnim = Robot2;
    } else {
      command.GetData()->robotAnim = Robot1;
    }
    actor.AddCommand(&command);
    return command;
  }
  template <typename T>
  static void Frame(T& command, tsCommand::Actor& actor, float dt = c_dt) {
    // The mixer is advanced before the command, so that the command reads this frame's animation
    // progress when it places the body.
    if (actor.GetMixer() != nullptr) actor.GetMixer()->UpdateAnimation(dt);
    command.Update(dt);
  }
  // Frames until the command ends (at most `limit` seconds); the seconds it took.
  template <typename T>
  static float RunToEnd(T& command, tsCommand::Actor& actor, float limit = 5.0f) {
    float t = 0.0f;
    // The limit keeps a command that does not end by itself from looping for ever. The longest
    // change here takes two seconds, so a result near five means that it did not end.
    while (command.IsActive() && t < limit) {
      Frame(command, actor);
      t += c_dt;
    }
    return t;
  }
};

TEST_F(FormChange, AChangeToVehicleCarriesTheBodyAlongItsVelocityRisenEightAndLeavesTheGround) {
  struct Case {
    const char* what;
    mlVector3D velocity;
    float timeScale;
    bool move;
    bool leave;
    mlVector3D end;  // from (1, 2, 3)
  };
  // The end is the start plus the velocity times the animation's stretched length, plus 8 up.
  // Running, slowed: 1 + 3 × 1 s × 2 = 7 in x and 3 + 8 = 11 in z. Falling: 2 + 1 = 3 in y and 3 -
  // 2 + 8 = 9 in z. A body that is not moved keeps its place whatever its velocity.
  const Case cases[] = {
      {"standing", {0, 0, 0}, 1.0f, true, true, {1, 2, 11}},
      {"running, slowed", {3, 0, 0}, 2.0f, true, true, {7, 2, 11}},
      {"falling", {0, 1, -2}, 1.0f, true, false, {1, 3, 9}},
      {"not moved", {3, 0, 0}, 1.0f, false, true, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tsCommand::Actor& actor = MakeBody(true);
    tsCommand::Soldier soldier(actor);
    actor.SetPosition(mlVector3D(1, 2, 3));
    // Begins on the ground, so that leaving it shows as a change to 0 and staying shows as 1.
    actor.SetGroundMode(1);
    actor.SetGlobalSpeedScale(0.5f);
    tsCommand::GiveVelocity(soldier, actor, c.velocity);
    V& change = Add<V>(actor);
    EXPECT_EQ(change.GetTransformController(), nullptr) << "a mixer body plays through its mixer";
    change.GetData()->timeScale = c.timeScale;
    change.GetData()->moveActor = c.move;
    change.GetData()->leaveTheGround = c.leave;
    ASSERT_TRUE(change.Start(false));
    EXPECT_TRUE(change.IsActive());
    EXPECT_TRUE(change.IsMoving());
    EXPECT_EQ(actor.GetActiveCommand(), &change);
    // The change multiplies the scale it finds by 1.6: 0.5 × 1.6 = 0.8. Starting from 0.5 rather
    // than 1 tells multiplying apart from setting a fixed value.
    EXPECT_FLOAT_EQ(actor.GetGlobalSpeedScale(), 0.8f);
    EXPECT_TRUE(actor.GetMixer()->IsPlaying(Transform));
    // Half way along the animation, half way along the course.
    float t = 0.0f;
    // Stops on the first frame at or past the middle; the time limit ends the loop if the
    // animation does not move.
    while (actor.GetMixer()->GetPercent(Transform) < 0.5f && t < 5.0f) {
      Frame(change, actor);
      t += c_dt;
    }
    EXPECT_NEAR(t, 0.5f * c.timeScale, 1.5f * c_dt) << "the time scale stretches the animation";
    const float f = actor.GetMixer()->GetPercent(Transform);
    // The place is worked out from the fraction actually reached, since the loop can overshoot the
    // middle by a frame. At 0.51 the running body should be at x = 1 + 6 × 0.51 = 4.06 and z = 3 +
    // 8 × 0.51 = 7.08.
    const mlVector3D half = mlInterpolate(f, mlVector3D(1, 2, 3), c.move ? c.end : mlVector3D(1, 2, 3));
    EXPECT_NEAR(actor.GetPosition().z, half.z, 1e-3f);
    EXPECT_NEAR(actor.GetPosition().x, half.x, 1e-3f);
    RunToEnd(change, actor);
    EXPECT_FALSE(change.IsActive());
    // The tolerance allows an end one frame short of the target: at a time scale of 1 a frame
    // covers 8 × 0.02 = 0.16 units of the rise.
    EXPECT_NEAR(actor.GetPosition().x, c.end.x, 0.2f);
    EXPECT_NEAR(actor.GetPosition().y, c.end.y, 0.2f);
    EXPECT_NEAR(actor.GetPosition().z, c.end.z, 0.2f);
    // The ground mode follows its own flag and not the movement: the falling case is carried
    // upwards and still keeps mode 1.
    EXPECT_EQ(actor.GetGroundMode(), c.leave ? 0 : 1);
    EXPECT_FLOAT_EQ(actor.GetMixer()->GetPercent(Transform), 1.0f) << "the vehicle pose holds";
    EXPECT_FLOAT_EQ(actor.GetGlobalSpeedScale(), 0.8f);
    // Updates after the end change nothing.
    actor.SetGroundMode(2);
    Frame(change, actor);
    // Mode 2 is neither the starting value nor the one a change leaves, so a finished command that
    // put the body in mode 0 again would show here.
    EXPECT_EQ(actor.GetGroundMode(), 2);
  }
}

TEST_F(FormChange, ASnapToVehicleStillSpeedsUpAndASnapToRobotLeavesTheSpeed) {
  for (const bool mixer : {true, false}) {
    SCOPED_TRACE(mixer ? "mixer" : "controllers");
    tsCommand::Actor& actor = MakeBody(mixer);
    actor.SetGlobalSpeedScale(1.0f);
    V& toVehicle = Add<V>(actor);
    R& toRobot = Add<R>(actor);
    EXPECT_EQ(toVehicle.GetTransformController() != nullptr, !mixer);
    EXPECT_EQ(toRobot.GetTransformController() != nullptr, !mixer);
    EXPECT_TRUE(toVehicle.Start(true));
    EXPECT_FALSE(toVehicle.IsActive());
    // The snap ends at once but applies the same factor as a played change: 1.0 × 1.6.
    EXPECT_FLOAT_EQ(actor.GetGlobalSpeedScale(), 1.6f);
    if (mixer) {
      EXPECT_TRUE(actor.GetMixer()->IsPlaying(Transform));
      EXPECT_FLOAT_EQ(actor.GetMixer()->GetPercent(Transform), 1.0f);
    } else {
      const anAnimationController& c = Controller(actor, Transform);
      EXPECT_TRUE(c.IsPlaying());
      // Without a mixer the vehicle pose is kept by a controller that is playing but paused at its
      // last frame, so both flags are needed to recognise it.
      EXPECT_TRUE(c.IsPaused());
      EXPECT_EQ(c.GetPlaybackType(), anAnimationPlaybackType_Hold);
      EXPECT_FLOAT_EQ(c.GetTime(), 1.0f);
    }
    EXPECT_TRUE(toRobot.Start(true));
    EXPECT_FALSE(toRobot.IsActive());
    EXPECT_FLOAT_EQ(actor.GetGlobalSpeedScale(), 1.6f) << "not divided";
    if (mixer)
      EXPECT_FALSE(tsCommand::Wanted(*actor.GetMixer(), Transform));
    else
      EXPECT_FALSE(Controller(actor, Transform).IsPlaying());
    // A real change back divides it out again.
    toRobot.Start(false);
    // 1.6 / 1.6 = 1.0, and the division comes with Start itself because the body is ready. The
    // snap before it left the factor in place, so it is removed once and not twice.
    EXPECT_FLOAT_EQ(actor.GetGlobalSpeedScale(), 1.0f);
  }
}

TEST_F(FormChange, AChangeToRobotWaitsWhileTheBodyIsNotReadyAndBeginsAFrameAfterItIs) {
  for (const bool mixer : {true, false}) {
    SCOPED_TRACE(mixer ? "mixer" : "controllers");
    tsCommand::Actor& actor = MakeBody(mixer);
    R& change = Add<R>(actor);
    // The scale that a change to vehicle leaves on a body that began at 1, so the change back
    // should bring it to 1.
    actor.SetGlobalSpeedScale(1.6f);
    actor.readyForTransform = false;
    ASSERT_TRUE(change.Start(false));
    EXPECT_TRUE(change.IsActive());
    EXPECT_EQ(actor.GetActiveCommand(), &change);
    // Asks the mixer or the controller, whichever this body plays through, so the checks below
    // serve both kinds.
    auto playing = [&] {
      return mixer ? actor.GetMixer()->IsPlaying(Transform) : Controller(actor, Transform).IsPlaying();
    };
    for (int i = 0; i < 5; ++i) {
      Frame(change, actor);
      EXPECT_EQ(change.GetState(), R::State_WaitingForReady);
    }
    EXPECT_FALSE(playing()) << "no animation while it waits";
    EXPECT_FLOAT_EQ(actor.GetGlobalSpeedScale(), 1.6f);
    actor.readyForTransform = true;
    Frame(change, actor);
    // The states advance one per frame: the frame that finds the body ready only moves to
    // State_Ready, and the following one starts the animation and divides the speed scale. Code
    // that expects the change to begin with the ready answer would be a frame early.
    EXPECT_EQ(change.GetState(), R::State_Ready);
    EXPECT_FALSE(playing()) << "the answer is seen this frame, the change begins the next";
    Frame(change, actor);
    EXPECT_EQ(change.GetState(), R::State_Transforming);
    EXPECT_TRUE(playing());
    EXPECT_FLOAT_EQ(actor.GetGlobalSpeedScale(), 1.0f);
    if (!mixer) {
      const anAnimationController& c = Controller(actor, Transform);
      // The change back has no animation of its own here: it plays the vehicle transformation
      // backwards, so its start is time 1.0.
      EXPECT_TRUE(c.IsBackwards());
      EXPECT_EQ(c.GetPlaybackType(), anAnimationPlaybackType_Once);
      EXPECT_FLOAT_EQ(c.GetTime(), 1.0f) << "from its end";
      // Without a mixer the owner ends it.
      for (int i = 0; i < 80; ++i) Frame(change, actor);
      // Eighty frames are 1.6 seconds, longer than the one-second animation, so its length passing
      // does not end the command on this body; Stop does.
      EXPECT_TRUE(change.IsActive());
      change.Stop();
      EXPECT_FALSE(change.IsActive());
    }
  }
}

TEST_F(FormChange, AChangeToRobotCarriesTheBodyWithItsHorizontalVelocityOntoTheGroundUnderTheTarget) {
  tsLevelCollision::LevelCollision level({ts::FlatStrip(-50, -50, 50, 50, -2.0f, "Floor")}, {"Floor"});
  struct Case {
    const char* what;
    bool move;
    mlVector3D end;  // from (0, 0, 3), 2 s of animation at (4, 0, -5) units a second
  };
  // The target is 2 s × 4 = 8 along x. The fall of 5 a second is left out: carried along it would
  // give 3 - 10 = -7, but the height comes from the floor at -2.
  for (const Case c : {Case{"moved", true, {8, 0, -2}}, Case{"not moved", false, {0, 0, 3}}}) {
    SCOPED_TRACE(c.what);
    tsCommand::Actor& actor = MakeBody(true);
    tsCommand::Soldier soldier(actor);
    actor.SetPosition(mlVector3D(0, 0, 3));
    // Begins off the ground, so the mode of 1 at the end has to come from the change.
    actor.SetGroundMode(0);
    tsCommand::GiveVelocity(soldier, actor, mlVector3D(4, 0, -5));
    R& change = Add<R>(actor);
    change.GetData()->timeScale = 2.0f;
    change.GetData()->moveActor = c.move;
    change.Start(false);
    // Checked for both cases: the target is worked out at the start even when the body will not be
    // moved to it.
    EXPECT_NEAR(change.GetTargetPosition().x, 8.0f, 1e-4f);
    EXPECT_NEAR(change.GetTargetPosition().z, -2.0f, 1e-3f) << "on the floor under the target";
    EXPECT_TRUE(actor.GetMixer()->GetPlayReverse(Transform));
    EXPECT_FLOAT_EQ(actor.GetMixer()->GetPercent(Transform), 1.0f);
    for (int i = 0; i < 50; ++i) Frame(change, actor);  // a second of the two
    // The animation runs from its end to its beginning, so the progress of the change is one minus
    // its percentage: a percentage of 0.75 would mean a quarter done.
    const float f = 1.0f - actor.GetMixer()->GetPercent(Transform);
    EXPECT_NEAR(f, 0.5f, 0.03f);
    EXPECT_NEAR(actor.GetPosition().x, c.move ? 8.0f * f : 0.0f, 1e-3f);
    // The second added is the fifty frames already run above.
    const float seconds = RunToEnd(change, actor) + 1.0f;
    EXPECT_NEAR(seconds, 2.0f, 3 * c_dt);
    EXPECT_FALSE(change.IsActive());
    EXPECT_NEAR(actor.GetPosition().x, c.end.x, 0.2f);
    EXPECT_NEAR(actor.GetPosition().z, c.end.z, 0.2f);
    EXPECT_EQ(actor.GetGroundMode(), 1) << "back on the ground";
    // Both checks ask what the mixer still wants: the transformation has been let go and the robot
    // animation has taken its place.
    EXPECT_FALSE(tsCommand::Wanted(*actor.GetMixer(), Transform));
    EXPECT_TRUE(tsCommand::Wanted(*actor.GetMixer(), Robot1)) << "the robot animation";
  }
}

TEST_F(FormChange, WithoutAMixerTheChangeToVehicleHandsThePlayingRobotAnimationsOverAndWaitsForItsOwner) {
  struct Case {
    bool firstPlaying;
    bool secondPlaying;
  };
  // The three cases are one robot animation playing, both, and neither. Only with neither is there
  // nothing to fade from, and the transformation then begins without a tween.
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.firstPlaying) + std::to_string(c.secondPlaying));
    tsCommand::Actor& actor = MakeBody(false);
    tsCommand::Soldier soldier(actor);
    actor.SetPosition(mlVector3D(1, 1, 1));
    tsCommand::GiveVelocity(soldier, actor, mlVector3D(5, 0, 0));
    V& change = Add<V>(actor);
    ASSERT_EQ(change.GetTransformController(), &Controller(actor, Transform));
    anAnimationController& transform = Controller(actor, Transform);
    // A time and direction left over from an earlier play, so that the checks after Start prove
    // that both are reset.
    transform.SetTime(0.7f);
    transform.SetBackwards(true);
    Controller(actor, Robot1).SetPlaying(c.firstPlaying);
    Controller(actor, Robot2).SetPlaying(c.secondPlaying);
    change.Start(false);
    EXPECT_TRUE(change.IsActive());
    EXPECT_FLOAT_EQ(transform.GetTime(), 0.0f);
    EXPECT_FALSE(transform.IsBackwards());
    EXPECT_EQ(transform.GetPlaybackType(), anAnimationPlaybackType_Hold);
    EXPECT_TRUE(transform.IsPlaying());
    EXPECT_FALSE(transform.IsPaused());
    const bool any = c.firstPlaying || c.secondPlaying;
    EXPECT_EQ(transform.GetTweenType() != anAnimationTweenType_None, any) << "fades in only over a robot animation";
    EXPECT_EQ(Controller(actor, Robot1).GetTweenType() != anAnimationTweenType_None, c.firstPlaying);
    EXPECT_EQ(Controller(actor, Robot2).GetTweenType() != anAnimationTweenType_None, c.secondPlaying);
    if (c.firstPlaying) {
      // The tween is advanced by hand on this controller: 0.1 of the 0.2 second fade should halve
      // its weight from 1.
      Controller(actor, Robot1).UpdateTween(0.1f);
      EXPECT_NEAR(Controller(actor, Robot1).GetWeight(), 0.5f, 0.01f) << "half way through 0.2 s";
    }
    for (int i = 0; i < 100; ++i) change.Update(c_dt);
    EXPECT_TRUE(change.IsActive()) << "its owner stops it";
    // A hundred frames are two seconds. Carried at 5 units a second for the one-second animation,
    // the body would have moved to x = 6.
    EXPECT_NEAR(actor.GetPosition().x, 1.0f, 1e-5f) << "a body without a mixer is not carried";
    change.Stop();
    EXPECT_FALSE(change.IsActive());
  }
}

TEST_F(FormChange, MissingAnimationsEndTheChangeOnItsFirstUpdate) {
  tsCommand::Actor& actor = MakeBody(true);
  // Built directly and not through Add, which would fill in the animations; the records keep what
  // the constructors gave them.
  auto& toVehicle = *new V(&actor);
  auto& toRobot = *new R(&actor);
  actor.AddCommand(&toVehicle);
  actor.AddCommand(&toRobot);
  EXPECT_EQ(toRobot.GetTransformController(), nullptr);
  toVehicle.Start(false);
  Frame(toVehicle, actor);
  // Without an animation to wait for, one frame is enough to end the change, so a body that lacks
  // the clip is not left with an active command.
  EXPECT_FALSE(toVehicle.IsActive());
  toRobot.Start(false);
  Frame(toRobot, actor);
  EXPECT_FALSE(toRobot.IsActive());
}

TEST_F(FormChange, ARobotChangeInAStateOutsideItsTableIsFatal) {
  tsCommand::Actor& actor = MakeBody(true);
  R& change = Add<R>(actor);
  // Not being ready keeps Start in the waiting state, with no animation begun, until the state is
  // overwritten below.
  actor.readyForTransform = false;
  change.Start(false);
  change.SetState(3);
  // EXPECT_EXIT runs the update in a child process, so the fatal exit does not take the test
  // program with it. The exit code and the text on standard error must both match.
  EXPECT_EXIT(change.Update(c_dt), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace shadelingTransformTest
