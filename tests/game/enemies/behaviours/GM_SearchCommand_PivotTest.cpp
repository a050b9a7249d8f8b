// The pivot search over the command tests' body: the sweep's legs and their lengths at the drone's values,
// the body's yaw through the sweep from wherever it faced, the beam's rise and fall and its effect's start and
// end, a body without a node, and the stops.
#include "game/enemies/behaviours/GM_SearchCommand_Pivot.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace searchPivotTest {

constexpr float c_pi = 3.14159265f;
constexpr float c_dt = 1.0f / 30.0f;
// 45 degrees to either side of the start heading, so the sweep from one side to the other covers
// 90.
constexpr float c_half = c_pi / 4.0f;

float Heading(const gmActorSimple& actor) {
  const mlVector3D x = actor.GetOrientation().TransformVectorX();
  return std::atan2(x.y, x.x);
}

class SearchPivot : public tsCommand::Fixture {
 protected:
  struct Sweep {
    std::map<int, int> updatesInState;  // by the state an update began in
    // Both start outside the -pi to pi range of a wrapped yaw, so the first update replaces them.
    float most = -10.0f, least = 10.0f;  // yaw from the start heading
    int beamFullAfter = -1;              // sweep updates until the beam reached 1
  };
  // Runs a started search to its end. The state is read before each update, so the update that
  // changes legs counts for the leg it began in. A whole search takes about 150 updates, and the
  // cap of 1000 only stops one that never ends.
  static Sweep RunOut(gmSearchCommand_Pivot& search, gmActorSimple& actor, float startHeading) {
    Sweep sweep;
    int updates = 0, sweepUpdates = 0;
    while (search.IsActive() && updates < 1000) {
      const int state = search.GetState();
      search.Update(c_dt);
      ++updates;
      ++sweep.updatesInState[state];
      // The difference can pass half a turn when the heading wraps. From -2.5, a turn of -0.785
      // reads as a heading of 2.998, a difference of 5.498, which the loops bring back to -0.785.
      float yaw = Heading(actor) - startHeading;
      while (yaw > c_pi) yaw -= 2.0f * c_pi;
      while (yaw < -c_pi) yaw += 2.0f * c_pi;
      sweep.most = std::max(sweep.most, yaw);
      sweep.least = std::min(sweep.least, yaw);
      if (state == gmSearchCommand_Pivot::State_Sweep) {
        ++sweepUpdates;
        // Only the first full update is kept; -1 remains if the beam never fills.
        if (sweep.beamFullAfter < 0 && search.GetBeam() >= 1.0f) sweep.beamFullAfter = sweepUpdates;
      }
    }
    return sweep;
  }
};

TEST_F(SearchPivot, ItsRecordIsTheDronesHalfAngleAndTurnSpeedWithNoBeam) {
  tsCommand::Actor& actor = Make();
  gmSearchCommand_Pivot search(&actor);
  EXPECT_FLOAT_EQ(search.Data().halfAngle, c_half);
  EXPECT_FLOAT_EQ(search.Data().turnSpeed, c_pi / 2.0f);
  EXPECT_EQ(search.Data().beamEffect, nullptr);
  EXPECT_FLOAT_EQ(g_beamLengthIncrement, 0.1f);
  EXPECT_EQ(search.GetState(), gmSearchCommand_Pivot::State_Idle);
  EXPECT_FALSE(search.IsActive());
  EXPECT_FALSE(search.IsMoving());
}

TEST_F(SearchPivot, OutInHalfASecondAcrossInFourBackInHalfWhereverTheBodyFaced) {
  // The last heading, -2.5, makes the right-hand side of the sweep cross the wrap at -pi.
  for (const float startHeading : {0.0f, 1.0f, -2.5f}) {
    SCOPED_TRACE(startHeading);
    tsCommand::Actor& actor = Make();
    actor.SetOrientation(mlQuaternion(mlAxis::Z, startHeading));
    gmSearchCommand_Pivot search(&actor);
    search.Initialise();
    EXPECT_TRUE(search.Start());
    EXPECT_TRUE(search.IsActive());
    EXPECT_EQ(search.GetState(), gmSearchCommand_Pivot::State_TurnOut);
    EXPECT_EQ(actor.GetActiveCommand(), &search);
    const Sweep sweep = RunOut(search, actor, startHeading);
    // 45 degrees at 90 degrees a second take half a second, which is 15 updates. The sweep then
    // covers 90 degrees at 22.5 a second, in four seconds. The later legs are allowed one and a
    // half updates either way, as a leg can only end on a whole update.
    EXPECT_EQ(sweep.updatesInState.at(gmSearchCommand_Pivot::State_TurnOut), 15) << "45 degrees out";
    EXPECT_NEAR(sweep.updatesInState.at(gmSearchCommand_Pivot::State_Sweep) * c_dt, 4.0f, 1.5f * c_dt)
        << "to the far side at a quarter of the speed";
    EXPECT_NEAR(sweep.updatesInState.at(gmSearchCommand_Pivot::State_Return) * c_dt, 0.5f, 1.5f * c_dt);
    EXPECT_EQ(search.GetState(), gmSearchCommand_Pivot::State_Done);
    EXPECT_FALSE(search.IsActive());
    EXPECT_NEAR(sweep.most, c_half, 2e-3f) << "the first turn goes anticlockwise, to the left";
    EXPECT_NEAR(sweep.least, -c_half, 2e-3f);
    // It ends on the update that brings the sweep back to the middle or just past it: within the smoothed
    // step's steepest slope (2.25) times one update's turn of where it faced.
    const float end = std::remainder(Heading(actor) - startHeading, 2.0f * c_pi);
    EXPECT_GE(end, 0.0f);
    // One update turns 3 degrees, so at the steepest slope the body may end up to 6.75 degrees
    // past the middle.
    EXPECT_LE(end, 2.25f * c_dt * c_pi / 2.0f + 1e-4f) << "back about where it faced";
    // The growth is per update and not scaled by time: ten updates are a third of a second here,
    // and would be less at a higher frame rate.
    EXPECT_EQ(sweep.beamFullAfter, 10) << "the beam grows a tenth each update of the sweep";
    EXPECT_EQ(search.GetBeam(), 0.0f) << "and shrinks back while it returns";
  }
}

TEST_F(SearchPivot, TheYawFollowsTheSweepThroughATwiceSmoothedStep) {
  struct Case {
    float angle, yaw;
  };
  // The last two angles lie outside the sweep, at -90 and 135 degrees, and are held at its ends.
  const Case cases[] = {
      {-c_half, -c_half}, {0.0f, 0.0f}, {c_half, c_half}, {-2.0f * c_half, -c_half}, {3.0f * c_half, c_half},
  };
  for (const Case& c : cases) EXPECT_NEAR(gmSearchCommand_Pivot::SweepYaw(c.angle, c_half), c.yaw, 1e-6f) << c.angle;
  // Slow near the ends, fastest through the middle.
  const float d = 0.01f;
  // Each smoothing is flat at its ends, so two of them all but stop the yaw. This step is 0.0064
  // of the range, which the first smoothing shrinks to about 0.00012 and the second to far less.
  const float nearEnd = gmSearchCommand_Pivot::SweepYaw(c_half, c_half) - gmSearchCommand_Pivot::SweepYaw(c_half - d, c_half);
  // In the middle each smoothing has a slope of 1.5, together 2.25, hence the bound of 2 below.
  // The step straddles the middle to catch the steepest part.
  const float middle = gmSearchCommand_Pivot::SweepYaw(d / 2.0f, c_half) - gmSearchCommand_Pivot::SweepYaw(-d / 2.0f, c_half);
  EXPECT_LT(nearEnd, 0.01f * d);
  EXPECT_GT(middle, 2.0f * d);
  // Odd about the middle.
  EXPECT_NEAR(gmSearchCommand_Pivot::SweepYaw(0.3f, c_half), -gmSearchCommand_Pivot::SweepYaw(-0.3f, c_half), 1e-6f);
}

TEST_F(SearchPivot, TheBeamEffectStartsAtTheFarLeftAndEndsWhenTheSearchEnds) {
  tsCommand::Actor& actor = Make();
  gmSearchCommand_Pivot search(&actor);
  // The casts give each null pointer a type, so that the intended constructor is chosen.
  gmDataDrivenEffectInstance effect(static_cast<gmDataDrivenEffect*>(nullptr), static_cast<gmParameterSlot*>(nullptr),
                                    static_cast<gmEffectSceneNode*>(nullptr));
  search.Data().beamEffect = &effect;
  search.Start();
  EXPECT_FALSE(effect.IsStarted()) << "not while it turns out";
  int updates = 0;
  // The loop ends on the update that leaves the first leg. The effect must have started in that
  // same update, while the beam is still at 0.
  while (search.GetState() == gmSearchCommand_Pivot::State_TurnOut && updates < 100) {
    search.Update(c_dt);
    ++updates;
  }
  EXPECT_TRUE(effect.IsStarted());
  EXPECT_EQ(search.GetBeam(), 0.0f);
  while (search.IsActive() && updates < 1000) {
    search.Update(c_dt);
    ++updates;
    // Activity is asked again after the update, because the last one ends the search and its
    // effect together.
    if (search.IsActive()) EXPECT_TRUE(effect.IsStarted());
  }
  EXPECT_FALSE(effect.IsStarted());
  // A stop in the middle of the sweep ends the effect too.
  search.Start();
  while (search.GetState() != gmSearchCommand_Pivot::State_Sweep) search.Update(c_dt);
  // Without a running effect here, the check after the stop would prove nothing.
  ASSERT_TRUE(effect.IsStarted());
  search.Stop();
  EXPECT_FALSE(effect.IsStarted());
  EXPECT_EQ(search.GetState(), gmSearchCommand_Pivot::State_Done);
}

TEST_F(SearchPivot, EveryStopEndsTheSearchFromAnyLegAndAnUpdateAfterItTurnsNothing) {
  using Stopper = void (gmSearchCommand_Pivot::*)();
  // Both stops are tried from each of the three moving legs, six runs in all, each with a fresh
  // body and search.
  for (const Stopper stop : {&gmSearchCommand_Pivot::Stop, &gmSearchCommand_Pivot::SnapStop}) {
    for (const int leg : {gmSearchCommand_Pivot::State_TurnOut, gmSearchCommand_Pivot::State_Sweep,
                          gmSearchCommand_Pivot::State_Return}) {
      SCOPED_TRACE(leg);
      tsCommand::Actor& actor = Make();
      gmSearchCommand_Pivot search(&actor);
      search.Start();
      int updates = 0;
      while (search.GetState() != leg && updates < 1000) {
        search.Update(c_dt);
        ++updates;
      }
      // One more update puts the stop inside the leg and not on the change into it.
      search.Update(c_dt);
      (search.*stop)();
      EXPECT_FALSE(search.IsActive());
      // Taken after the stop, so that only a turn made by the later update could change it.
      const float heading = Heading(actor);
      search.Update(c_dt);
      EXPECT_FLOAT_EQ(Heading(actor), heading);
      EXPECT_EQ(search.GetState(), gmSearchCommand_Pivot::State_Done);
    }
  }
}

TEST_F(SearchPivot, ABodyWithoutANodeIsDoneOnTheFirstUpdate) {
  // Built directly from the prototype instead of through Make(), which leaves it without an
  // animation actor to turn.
  tsCommand::Actor actor(m_prototype.get());
  ASSERT_EQ(actor.GetAnimationActor(), nullptr);
  gmSearchCommand_Pivot search(&actor);
  search.Start();
  // Start still succeeds without a node; it is the first update that ends the search.
  EXPECT_TRUE(search.IsActive());
  search.Update(c_dt);
  EXPECT_EQ(search.GetState(), gmSearchCommand_Pivot::State_Done);
  EXPECT_FALSE(search.IsActive());
}

}  // namespace searchPivotTest
