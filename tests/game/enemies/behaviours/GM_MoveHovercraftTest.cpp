// The hovercraft's glide over the command tests' body: how far ahead its target runs for each turn rate, the
// stop within half a frame's travel of the curve's end, a glide round a corner on a navigation map (on the
// curve, out of the missing cell, to the end), the move animation on a mixer and without one, the stops, and
// the fatal path result.
#include "game/enemies/behaviours/GM_MoveHovercraft.h"

#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/support/TS_ProcessState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hovercraftTest {

constexpr float c_pi = 3.14159265f;

class Hovercraft : public tsCommand::Fixture {
 protected:
  Hovercraft() {
    tsResetProcessState();
    gmEventSystem::Startup();
  }
  ~Hovercraft() override {
    m_soldiers.clear();
    gmEventSystem::Shutdown();
    tsResetProcessState();
  }
  // A body at `at` facing +x with its creature, and a glide on it at `speed` (the actor owns it).
  gmMoveHovercraft& Craft(const mlVector3D& at, float speed, float turnRate, bool withMixer = true) {
    tsCommand::Actor& body = Make(withMixer);
    m_soldiers.push_back(std::make_unique<tsCommand::Soldier>(body));
    body.SetPosition(at);
    auto* hover = new gmMoveHovercraft(&body);
    hover->Data().maxSpeed = speed;
    hover->Data().turnRate = turnRate;
    body.AddCommand(hover);
    return *hover;
  }
  tsCommand::Actor& Body() { return *m_actors.back(); }
  // A straight path with no sectors from the body to `end`.
  utPathResult& Path(const mlVector3D& end) {
    m_paths.push_back(std::make_unique<utPathResult>());
    utPathResult& path = *m_paths.back();
    path.m_startPosition = Body().GetPosition();
    path.m_endPosition = end;
    return path;
  }

  std::vector<std::unique_ptr<tsCommand::Soldier>> m_soldiers;
  std::vector<std::unique_ptr<utPathResult>> m_paths;
};

TEST_F(Hovercraft, ItsRecordIsUnboundedAtTurnRateOneWithoutAnimation) {
  gmMoveHovercraft::MoveData data;
  EXPECT_FLOAT_EQ(data.maxSpeed, 3.4e37f);
  EXPECT_FLOAT_EQ(data.turnRate, 1.0f);
  EXPECT_EQ(data.word, 0u);
  EXPECT_EQ(data.object, nullptr);
  EXPECT_EQ(data.moveAnim, -1);
  gmMoveHovercraft& hover = Craft(mlVector3DZero, 5.0f, 1.0f);
  EXPECT_FALSE(hover.IsActive());
  EXPECT_FALSE(hover.IsMoving());
  EXPECT_FLOAT_EQ(hover.GetDirection().x, 1.0f);
  EXPECT_FLOAT_EQ(hover.GetMaxSpeed(), 5.0f);
  EXPECT_FLOAT_EQ(hover.GetAverageSpeed(), 5.0f);
  EXPECT_FLOAT_EQ(hover.GetSpeedMultiplier(), 1.0f);
  hover.SetSpeedMultiplier(3.0f);
  EXPECT_FLOAT_EQ(hover.GetMaxSpeed(), 5.0f) << "the glide keeps no multiplier of its own";
  EXPECT_EQ(hover.GetSteeringPath(), nullptr);
}

TEST_F(Hovercraft, TheTargetRunsTwoToFourFramesOfTravelAheadByTheTurnRate) {
  struct Case {
    float turnRate;
    float factor;
  };
  // 4 units of travel a frame along a 60-unit straight path; the caret steps an eighth of the curve at a time.
  const Case cases[] = {{0.25f, 4.0f}, {0.5f, 4.0f}, {0.8f, 2.5f}, {1.0f, 2.0f}, {2.0f, 2.0f}, {4.0f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turnRate);
    gmMoveHovercraft& hover = Craft(mlVector3DZero, 4.0f, c.turnRate);
    hover.Start(&Path(mlVector3D(60, 0, 0)));
    hover.Update(1.0f);  // picks up its speed and glides one frame
    ASSERT_NEAR(Body().GetPosition().x, 4.0f, 1e-3f);
    hover.Update(1.0f);
    const float ahead = hover.GetTarget().x - 4.0f;
    const float lookAhead = c.factor * 4.0f;
    EXPECT_GE(ahead, lookAhead);
    EXPECT_LT(ahead, lookAhead + 8.0f) << "the first caret step past the look-ahead";
  }
}

TEST_F(Hovercraft, ItStopsWhenLessThanHalfOfThisFramesTravelIsLeft) {
  struct Case {
    float left, dt;
    bool stops;
  };
  // Half a frame's travel at speed 5: 0.5 x 5 x (1 + dt) x dt.
  const Case cases[] = {{0.27f, 0.1f, true}, {0.28f, 0.1f, false}, {0.085f, 1.0f / 30.0f, true},
                        {0.09f, 1.0f / 30.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    gmMoveHovercraft& hover = Craft(mlVector3DZero, 5.0f, 1.0f);
    hover.Start(&Path(mlVector3D(c.left, 0, 0)));
    hover.SetData(mlVectorX);
    ASSERT_TRUE(hover.IsActive());
    hover.Update(c.dt);
    EXPECT_EQ(!hover.IsActive(), c.stops);
    if (c.stops) {
      EXPECT_EQ(Body().GetPosition().x, 0.0f) << "stopped where it was";
      EXPECT_FALSE(hover.Stopping()) << "the stop is over";
      EXPECT_FALSE(hover.IsModeActive());
    } else {
      EXPECT_NEAR(Body().GetPosition().x, 5.0f * c.dt, 1e-4f);
    }
  }
}

TEST_F(Hovercraft, ItGlidesRoundACornerOnItsCurveToTheEnd) {
  // Three cells of an L: (0, 0), (1, 0) and (0, 1); the cell (1, 1) is missing, across the straight line.
  auto map = tsPathfind::Grid(2, {{1, 1}});
  const mlVector3D from(15, 5, 2), to(5, 15, 2);
  gmAStarSearchImmediate engine(map.get(), 380);
  utPathResult* path = engine.DoSearch(from, to, map->GetSector3D(from, nullptr, 0), map->GetSector3D(to, nullptr, 0),
                                       nullptr);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->m_portals.size(), 2u);
  for (const float turnRate : {0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(turnRate);
    gmMoveHovercraft& hover = Craft(from, 5.0f, turnRate);
    Body().SetOrientation(mlQuaternion(mlAxis::Z, c_pi));  // facing its first leg
    hover.Initialise();
    hover.Start(path);
    int updates = 0;
    float nearestCorner = 100.0f;
    float largestTurn = 0.0f;
    float heading = c_pi;
    while (hover.IsActive() || updates == 0) {
      hover.Update(1.0f / 30.0f);
      ++updates;
      ASSERT_LT(updates, 600);
      const mlVector3D p = Body().GetPosition();
      EXPECT_FALSE(p.x > 10.5f && p.y > 10.5f) << "never over the missing cell: " << p.x << ", " << p.y;
      nearestCorner = std::min(nearestCorner, std::hypot(p.x - 10.0f, p.y - 10.0f));
      const float now = std::atan2(hover.GetDirection().y, hover.GetDirection().x);
      largestTurn = std::max(largestTurn, std::fabs(std::remainder(now - heading, 2.0f * c_pi)));
      heading = now;
    }
    const mlVector3D end = Body().GetPosition();
    EXPECT_NEAR(std::hypot(end.x - to.x, end.y - to.y), 0.0f, 0.2f) << "at the end of the curve";
    EXPECT_GT(nearestCorner, 0.5f) << "it rounds the corner on the curve, not through its point";
    EXPECT_LT(largestTurn, 0.35f) << "the heading turns a share of the way each update, never at once";
    // 20 units of legs less what the curve cuts off, at 5 a second.
    EXPECT_GT(updates / 30.0f, 2.5f);
    EXPECT_LT(updates / 30.0f, 4.2f);
  }
  path->Release();
}

TEST_F(Hovercraft, TheMoveAnimationPlaysWhileItGlidesOnTheMixerOrThroughTheActor) {
  {
    gmMoveHovercraft& hover = Craft(mlVector3DZero, 5.0f, 1.0f);
    hover.Data().moveAnim = tsCommand::Loop;
    hover.Start(&Path(mlVector3D(50, 0, 0)));
    EXPECT_TRUE(tsCommand::Wanted(*Body().GetMixer(), tsCommand::Loop));
    EXPECT_EQ(Body().GetActiveCommand(), &hover);
    hover.Update(0.1f);
    hover.Stop();
    EXPECT_TRUE(hover.Stopping());
    EXPECT_FALSE(tsCommand::Wanted(*Body().GetMixer(), tsCommand::Loop));
    hover.Update(0.1f);
    EXPECT_FALSE(hover.IsActive());
    EXPECT_FALSE(hover.Stopping());
  }
  {
    gmMoveHovercraft& hover = Craft(mlVector3DZero, 5.0f, 1.0f, false);
    hover.Data().moveAnim = tsCommand::Loop;
    hover.Start(&Path(mlVector3D(50, 0, 0)));
    hover.Update(0.1f);
    hover.Stop();
    hover.Stop();
    hover.SnapStop();
    const std::string loop = std::to_string(tsCommand::Loop);
    EXPECT_EQ(Body().animCalls, (std::vector<std::string>{"start " + loop, "stop " + loop, "stop " + loop}))
        << "a second stop while stopping does nothing";
  }
  {
    gmMoveHovercraft& hover = Craft(mlVector3DZero, 5.0f, 1.0f, false);
    hover.Start(&Path(mlVector3D(50, 0, 0)));
    hover.Update(0.1f);
    EXPECT_TRUE(hover.IsActive());
    hover.Stop();
    hover.SnapStop();
    EXPECT_TRUE(Body().animCalls.empty()) << "no animation: none started or stopped";
  }
}

TEST_F(Hovercraft, SnapStopHaltsAtOnceAndTheGlideCanStartAgain) {
  gmMoveHovercraft& hover = Craft(mlVector3DZero, 5.0f, 1.0f);
  hover.Start(&Path(mlVector3D(50, 0, 0)));
  hover.Update(0.1f);
  ASSERT_TRUE(hover.IsMoving());
  hover.SnapStop();
  EXPECT_FALSE(hover.IsActive());
  EXPECT_FALSE(hover.IsModeActive());
  const float x = Body().GetPosition().x;
  hover.Update(0.1f);
  EXPECT_EQ(Body().GetPosition().x, x) << "idle: nothing moves";
  hover.Start(&Path(mlVector3D(50, 0, 0)));
  hover.Update(0.1f);
  EXPECT_NEAR(Body().GetPosition().x, x + 0.5f, 1e-4f);
  EXPECT_NEAR(hover.CurrentVelocity().x, 5.0f, 1e-4f);
}

TEST_F(Hovercraft, APathWithoutPortalsBetweenTwoSectorsIsFatal) {
  auto map = tsPathfind::Corridor(2);
  gmMoveHovercraft& hover = Craft(mlVector3D(5, 5, 0), 5.0f, 1.0f);
  utPathResult& same = Path(mlVector3D(8, 5, 0));
  same.m_startSector = same.m_endSector = map->GetSector(0u);
  hover.Start(&same);
  EXPECT_TRUE(hover.IsModeActive()) << "one sector needs no portal";
  utPathResult& broken = Path(mlVector3D(15, 5, 0));
  broken.m_startSector = map->GetSector(0u);
  broken.m_endSector = map->GetSector(1u);
  EXPECT_EXIT(hover.Start(&broken), ::testing::ExitedWithCode(1), "joins sector 0 to sector 1");
}

}  // namespace hovercraftTest
