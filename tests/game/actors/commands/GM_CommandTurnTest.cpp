// The turn on the spot over the command tests' body: how many updates a turn takes and which way it goes for
// targets on every side, the actor placed and turned anywhere, the rate's sign, and the stops.
#include "game/actors/commands/GM_CommandTurn.h"

#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace commandTurnTest {

constexpr float c_pi = 3.14159265f;
// At the rate of pi radians a second one such frame turns 6 degrees, which is where the expected
// update counts come from: 90 / 6 = 15.
constexpr float c_dt = 1.0f / 30.0f;

// The direction of the body's x axis in the ground plane, in radians: 0 along +x and positive
// towards +y. Any tilt is ignored. The result jumps between pi and -pi when the body faces -x, so
// compare headings through AngleBetween.
float Heading(const gmActorSimple& actor) {
  const mlVector3D x = actor.GetOrientation().TransformVectorX();
  return std::atan2(x.y, x.x);
}

// The signed difference a - b folded into (-pi, pi].
float AngleBetween(float a, float b) {
  // For 3.0 and -3.0 the plain difference is 6.0, which folds to about -0.283, the short way
  // across the -x axis. Exactly half a turn comes out as +pi.
  float d = a - b;
  while (d > c_pi) d -= 2.0f * c_pi;
  while (d <= -c_pi) d += 2.0f * c_pi;
  return d;
}

class CommandTurn : public tsCommand::Fixture {
 protected:
  struct Run {
    int updates = 0;
    // Updates until the body faced the target to within a thousandth of a radian.
    int facedAfter = -1;
    // Sign of the first step: +1 anticlockwise, -1 clockwise, 0 none.
    int firstTurn = 0;
    // Stays true when the first update did not turn, since there is then no direction to compare
    // with.
    bool monotonic = true;
  };
  // Updates the turn until it ends (at most 400 updates), following the heading's steps towards the heading
  // `goal` (radians).
  static Run RunOut(gmCommandTurn& turn, gmActorSimple& actor, float dt, float goal = 0.0f) {
    Run run;
    float before = Heading(actor);
    // The limit keeps a turn that never ends from hanging the test. The slowest case needs about
    // 30 updates.
    while (turn.IsActive() && run.updates < 400) {
      turn.Update(dt);
      ++run.updates;
      if (run.facedAfter < 0 && std::fabs(AngleBetween(Heading(actor), goal)) < 1e-3f) run.facedAfter = run.updates;
      // Measured from the heading before this update and folded, so that passing from pi to -pi
      // counts as a small step and not as almost a full turn back.
      const float step = AngleBetween(Heading(actor), before);
      // Changes below a millionth of a radian are rounding and count as no turn.
      const int sign = step > 1e-6f ? 1 : step < -1e-6f ? -1 : 0;
      if (run.updates == 1) run.firstTurn = sign;
      if (sign != 0 && run.firstTurn != 0 && sign != run.firstTurn) run.monotonic = false;
      before = Heading(actor);
    }
    return run;
  }
};

TEST_F(CommandTurn, TheRecordTurnsHalfATurnASecondOnNoAnimations) {
  tsCommand::Actor& actor = Make();
  gmCommandTurn turn(&actor);
  EXPECT_FLOAT_EQ(turn.Data().turnSpeed, c_pi);
  EXPECT_EQ(turn.Data().leftTurnAnim, -1);
  EXPECT_EQ(turn.Data().rightTurnAnim, -1);
  EXPECT_EQ(turn.Data().meleeTurnAnim, -1);
  EXPECT_FALSE(turn.IsActive());
  EXPECT_TRUE(turn.Interruptable());
}

TEST_F(CommandTurn, EachTargetIsFacedTheShorterWayAtTheRatesSizeInTheUpdatesItTakes) {
  struct Case {
    const char* what;
    float startHeading;  // degrees
    mlVector3D place;    // where the actor stands
    mlVector3D target;
    float rate;
    int updates;
    int firstTurn;
    float endHeading;  // degrees
  };
  // The counts are the angle divided by the step, rounded up: 45 / 6 = 7.5 gives 8, and 180 / 6
  // gives 30. At half the rate a step is 3 degrees, so 90 degrees take 30. Straight ahead still
  // costs one update, because only an update can find that nothing is left.
  const Case cases[] = {
      {"straight ahead ends on the first update", 0.0f, mlVector3DZero, mlVector3D(10, 0, 0), c_pi, 1, 0, 0.0f},
      {"a quarter turn left at pi, frames of 1/30 s", 0.0f, mlVector3DZero, mlVector3D(0, 10, 0), c_pi, 15, 1, 90.0f},
      {"a target to the right turns clockwise", 0.0f, mlVector3DZero, mlVector3D(5, -5, 0), c_pi, 8, -1, -45.0f},
      {"dead behind turns anticlockwise", 0.0f, mlVector3DZero, mlVector3D(-10, 0, 0), c_pi, 30, 1, 180.0f},
      {"a negative rate turns at its size", 0.0f, mlVector3DZero, mlVector3D(0, 10, 0), -c_pi, 15, 1, 90.0f},
      {"half the rate takes twice the updates", 0.0f, mlVector3DZero, mlVector3D(0, 10, 0), c_pi / 2.0f, 30, 1,
       90.0f},
      {"the target is taken from where the actor stands and faces", 90.0f, mlVector3D(5, 5, 0), mlVector3D(15, 5, 0),
       c_pi, 15, -1, 0.0f},
      {"a target above the actor counts only by its bearing", 0.0f, mlVector3D(0, 0, 2), mlVector3D(0, 10, 40), c_pi,
       15, 1, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tsCommand::Actor& actor = Make();
    actor.SetPosition(c.place);
    actor.SetOrientation(mlQuaternion(mlAxis::Z, c.startHeading * c_pi / 180.0f));
    gmCommandTurn turn(&actor);
    turn.Data().turnSpeed = c.rate;
    EXPECT_TRUE(turn.Start(c.target, false, mlVector3DZero));
    EXPECT_TRUE(turn.IsActive()) << "active from the start until the first update measures the turn";
    EXPECT_TRUE(turn.IsMoving());
    // Start only stores the target. The angle is worked out in the first Update, and until then
    // this marker stands in its place.
    EXPECT_EQ(turn.GetRemainingAngle(), gmCommandTurn::c_notMeasured);
    const float goal = c.endHeading * c_pi / 180.0f;
    const Run run = RunOut(turn, actor, c_dt, goal);
    // The node's rotations use the engine's fast sine and cosine: a step can fall short by about 1e-4 radians,
    // which the next update closes.
    EXPECT_EQ(run.facedAfter, c.updates);
    EXPECT_GE(run.updates, c.updates);
    // One more update is allowed for closing a last step that fell short.
    EXPECT_LE(run.updates, c.updates + 1);
    EXPECT_EQ(run.firstTurn, c.firstTurn);
    EXPECT_TRUE(run.monotonic) << "never turns back";
    // The difference is folded first, so a body ending at -pi also matches the goal of 180
    // degrees.
    EXPECT_NEAR(std::fabs(AngleBetween(Heading(actor), goal)), 0.0f, 5e-4f);
    EXPECT_EQ(turn.GetRemainingAngle(), 0.0f);
    EXPECT_NEAR(actor.GetPosition().x, c.place.x, 1e-5f) << "turns on the spot";
    EXPECT_NEAR(actor.GetPosition().y, c.place.y, 1e-5f);
  }
}

TEST_F(CommandTurn, EveryStepIsTheRateTimesTheFrameUntilTheLastOneClosesTheRest) {
  tsCommand::Actor& actor = Make();
  gmCommandTurn turn(&actor);
  turn.Start(mlVector3D(0, 10, 0), false, mlVector3DZero);
  // A tenth of a second turns 18 of the 90 degrees and leaves 72, which is 0.4 pi.
  turn.Update(0.1f);
  EXPECT_NEAR(Heading(actor), 0.1f * c_pi, 1e-4f);
  EXPECT_NEAR(turn.GetRemainingAngle(), 0.5f * c_pi - 0.1f * c_pi, 1e-5f) << "signed: still to turn left";
  // A full second would be enough for 180 degrees, but only the remaining 72 are turned, so a long
  // frame cannot overshoot.
  turn.Update(1.0f);
  EXPECT_NEAR(Heading(actor), 0.5f * c_pi, 5e-4f) << "a long frame stops facing the target";
  EXPECT_FALSE(turn.IsActive());
}

TEST_F(CommandTurn, TheTranslationStartFacesItsFirstPoint) {
  tsCommand::Actor& actor = Make();
  gmCommandTurn turn(&actor);
  // The second point lies at 45 degrees to the left. Turning clockwise to -90 degrees shows that
  // the first point alone sets the goal.
  EXPECT_TRUE(turn.StartBasedOnTranslation(mlVector3D(0, -10, 0), mlVector3D(50, 50, 0), true));
  const Run run = RunOut(turn, actor, c_dt, -0.5f * c_pi);
  EXPECT_EQ(run.facedAfter, 15);
  EXPECT_EQ(run.firstTurn, -1);
  EXPECT_NEAR(Heading(actor), -0.5f * c_pi, 5e-4f);
}

TEST_F(CommandTurn, AStoppedTurnIsIdleAndStaysSoWhileTheActorKeepsUpdatingIt) {
  using Stopper = void (*)(gmCommandTurn&);
  // Lambdas without captures convert to plain function pointers, so one loop can run all three
  // ways of stopping.
  const std::pair<const char*, Stopper> stops[] = {
      {"Stop", [](gmCommandTurn& t) { t.Stop(); }},
      {"SnapStop", [](gmCommandTurn& t) { t.SnapStop(); }},
      {"Initialise", [](gmCommandTurn& t) { t.Initialise(); }},
  };
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    tsCommand::Actor& actor = Make();
    gmCommandTurn turn(&actor);
    turn.Start(mlVector3D(0, 10, 0), false, mlVector3DZero);
    // One update turns 6 of the 90 degrees, so the stop falls in the middle of a turn with plenty
    // left to do.
    turn.Update(c_dt);
    ASSERT_TRUE(turn.IsActive());
    const float heading = Heading(actor);
    stop(turn);
    EXPECT_FALSE(turn.IsActive());
    EXPECT_FALSE(turn.IsMoving());
    // If the stop left the old target in force, this update would carry on turning and change the
    // heading.
    turn.Update(c_dt);
    EXPECT_FALSE(turn.IsActive()) << "an update after the stop starts no turn of its own";
    EXPECT_FLOAT_EQ(Heading(actor), heading);
  }
}

TEST_F(CommandTurn, StartingMakesItTheActorsActiveCommand) {
  tsCommand::Actor& actor = Make();
  // Made with new because it is handed to the actor through AddCommand, and the test does not
  // delete it. The commands in the other tests are locals that are never added.
  auto* turn = new gmCommandTurn(&actor);
  actor.AddCommand(turn);
  turn->Start(mlVector3D(0, 10, 0), false, mlVector3DZero);
  EXPECT_EQ(actor.GetActiveCommand(), turn);
}

}  // namespace commandTurnTest
