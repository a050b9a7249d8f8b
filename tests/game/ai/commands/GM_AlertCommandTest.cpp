/*
 * Checks two animation-driven commands on a test actor: an alert that turns the body towards a
 * position while its animation plays, and a simple animation that just plays to its end. Each test
 * sets the animation id in the command's static data, starts the command and then steps it by
 * hand. The mixer is advanced before the command is updated, since the command follows the
 * progress the mixer reports. The outcome is read back from the body's heading, the command's
 * active state and the actor's active command.
 */
#include "game/ai/commands/GM_AlertCommand.h"

#include "game/ai/commands/GM_SimpleAnim.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float c_pi = 3.14159265f;

class AlertCommand : public tsCommand::Fixture {
 protected:
  // The body's heading: the angle of its forward axis in the horizontal plane.
  static float Heading(const tsCommand::Actor& actor) {
    // Row 0 of the local-to-parent matrix is the body's x axis in the parent's space: a body yawed
    // by 90 degrees has (0, 1) there, which gives pi/2.
    const mlMatrix3x4& m = actor.GetAnimationActor()->GetLocalToParentTransform()->GetMatrix();
    return std::atan2(m.row0.y, m.row0.x);
  }
};

TEST_F(AlertCommand, TheTurnIsTheSignedAngleFromTheBodysForwardAxis) {
  struct Case {
    const char* name;
    float heading;
    mlVector3D position;
    float turn;
  };
  // The turn is relative to the body: facing +y (pi/2), a target on -x lies at pi, so the turn is
  // +pi/2. For (1, 0, 1) the flat heading would be 0, but the angle to the raised direction is
  // pi/4.
  const Case cases[] = {
      {"behind", 0.0f, mlVector3D(-5, 0, 0), c_pi},
      {"ahead", 0.0f, mlVector3D(5, 0, 0), 0.0f},
      {"ahead and above: the angle is taken in 3-D", 0.0f, mlVector3D(1, 0, 1), c_pi / 4},
      {"left", 0.0f, mlVector3D(0, 5, 0), c_pi / 2},
      {"right", 0.0f, mlVector3D(0, -5, 0), -c_pi / 2},
      {"left of a body facing +y", c_pi / 2, mlVector3D(-3, 0, 0), c_pi / 2},
      {"on the body's own position", 0.0f, mlVector3D(0, 0, 0), 0.0f},
  };
  for (const Case& k : cases) {
    tsCommand::Actor& actor = Make();
    actor.GetAnimationActor()->SetOrientation(mlQuaternion(mlAxis::Z, k.heading));
    gmAlertCommand command(&actor);
    command.GetStaticData()->anim = tsCommand::Alert;
    EXPECT_TRUE(command.Start(k.position));
    EXPECT_NEAR(std::fabs(command.GetTurnAngle()), std::fabs(k.turn), 1e-3f) << k.name;
    // The sign is checked only where it means something: a turn of 0 has none, and at pi either
    // direction ends in the same heading.
    if (k.turn != 0.0f && std::fabs(k.turn) < 3.0f) {
      EXPECT_EQ(command.GetTurnAngle() > 0.0f, k.turn > 0.0f) << k.name;
    }
    EXPECT_TRUE(std::isfinite(command.GetTurnAngle())) << k.name;
    EXPECT_EQ(actor.GetActiveCommand(), &command);
  }
}

TEST_F(AlertCommand, TheBodyTurnsOnTheSpotEasedWithTheAnimation) {
  tsCommand::Actor& actor = Make();
  actor.GetAnimationActor()->SetPosition(mlVector3D(2, 3, 0));
  auto* owned = new gmAlertCommand(&actor);
  gmAlertCommand& command = *owned;
  command.GetStaticData()->anim = tsCommand::Alert;
  // The actor takes ownership here, so the reference is valid only until DeleteAllCommands at the
  // end of the test.
  actor.AddCommand(owned);
  command.Start(mlVector3D(2, 8, 0));
  ASSERT_NEAR(command.GetTurnAngle(), c_pi / 2, 1e-4f);
  gmAnimationMixer* mixer = actor.GetMixer();
  int updates = 0;
  while (command.IsActive() && updates < 100) {
    mixer->UpdateAnimation(0.1f);
    // Read between the two updates, so that this is the very progress the command is about to use.
    const float p = mixer->GetPercent(tsCommand::Alert);
    command.Update(0.1f);
    ++updates;
    if (!command.IsActive()) break;
    // Cosine easing: at p = 0.25 the weight is about 0.146 and the body has turned 13 degrees of
    // the 90, at p = 0.5 exactly 45.
    const float w = 0.5f * (1.0f - std::cos(c_pi * p));
    EXPECT_NEAR(Heading(actor), w * c_pi / 2, 1e-3f) << "progress " << p;
    EXPECT_TRUE(command.IsMoving());
  }
  EXPECT_EQ(updates, 9) << "ends one frame ahead of the 1 s animation's end";
  // The bound holds whether or not the ending update still turns the body: progress 0.8 gives 1.42
  // radians and 0.9 gives 1.53.
  EXPECT_GT(Heading(actor), 1.4f);
  EXPECT_FLOAT_EQ(actor.GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(actor.GetPosition().y, 3.0f);
  const float reached = Heading(actor);
  command.Update(0.1f);
  EXPECT_FLOAT_EQ(Heading(actor), reached) << "a finished command leaves the body alone";
  actor.DeleteAllCommands();
}

TEST_F(AlertCommand, SnapStopKeepsTheOrientationReachedAndAMissingAnimationEndsAtOnce) {
  tsCommand::Actor& actor = Make();
  gmAlertCommand command(&actor);
  command.GetStaticData()->anim = tsCommand::Alert;
  command.Start(mlVector3D(-5, 0, 0));
  // Half of the 1 s animation, so the body is stopped in mid-turn.
  actor.GetMixer()->UpdateAnimation(0.5f);
  command.Update(0.1f);
  const float reached = Heading(actor);
  command.SnapStop();
  EXPECT_FALSE(command.IsActive());
  EXPECT_FLOAT_EQ(Heading(actor), reached);

  // No animation is set on this command, so there is no progress to follow and its first update
  // has to end it.
  gmAlertCommand none(&actor);
  none.Start(mlVector3D(0, 5, 0));
  none.Update(0.02f);
  EXPECT_FALSE(none.IsActive()) << "an alert without its animation would otherwise stay active for good";
}

TEST_F(AlertCommand, WithoutAMixerItPlaysThroughTheActorAndNeedsTheAnimation) {
  tsCommand::Actor& actor = Make(false);
  gmAlertCommand command(&actor);
  command.GetStaticData()->anim = 0;
  if (actor.GetAnimationActor()->GetControllerCount() > 0) {
    command.Initialise();
    command.Start(mlVector3D(0, 5, 0));
    EXPECT_EQ(actor.animCalls, std::vector<std::string>{"start 0"});
  }
  gmAlertCommand missing(&actor);
  missing.GetStaticData()->anim = 99;
  // The exit happens in the death test's child process, so the fatal error does not end the test
  // run.
  EXPECT_EXIT(missing.Initialise(), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(AlertCommand, ASimpleAnimationEndsWithItsAnimationAndRefusesASecondStart) {
  tsCommand::Actor& actor = Make();
  gmSimpleAnimStaticData data{tsCommand::Alert, gmSoundID_None};
  gmSimpleAnim command(&actor, &data);
  command.Initialise();
  EXPECT_TRUE(command.Start());
  EXPECT_EQ(actor.GetActiveCommand(), &command);
  EXPECT_TRUE(actor.GetMixer()->IsPlaying(tsCommand::Alert));
  EXPECT_FALSE(command.Start()) << "already active";
  EXPECT_FALSE(command.StartCommand());
  EXPECT_FALSE(command.IsMoving());
  int updates = 0;
  while (command.IsActive() && updates < 100) {
    actor.GetMixer()->UpdateAnimation(0.1f);
    command.Update(0.1f);
    ++updates;
  }
  EXPECT_EQ(updates, 9);
  EXPECT_TRUE(command.StartCommand()) << "may start again once ended";

  // Start accepts an id that has no animation in the set; the command then ends on its first
  // update rather than refusing to start.
  for (int id : {-1, 42}) {
    gmSimpleAnimStaticData bad{id, gmSoundID_None};
    gmSimpleAnim invalid(&actor, &bad);
    EXPECT_TRUE(invalid.Start());
    invalid.Update(0.02f);
    EXPECT_FALSE(invalid.IsActive()) << id << " ends on its first update";
  }
}

TEST_F(AlertCommand, ASimpleAnimationWithoutAMixerIsFatal) {
  tsCommand::Actor& actor = Make(false);
  gmSimpleAnimStaticData data{tsCommand::Alert, gmSoundID_None};
  gmSimpleAnim command(&actor, &data);
  EXPECT_EXIT(command.Initialise(), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
