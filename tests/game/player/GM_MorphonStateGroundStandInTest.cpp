// The robot's stand-in idle state: it walks along the shaped move stick at the character's walk speed, faces
// the way it walks, and stands on the ground the probe finds: a plane high or low, a slope, a step under part of
// its footprint; without ground it keeps its height.
#include "game/player/GM_MorphonStateGroundStandIn.h"

#include "animation/AN_AnimationManager.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonInput.h"
#include "tests/support/TS_RobotFigures.h"
#include "tests/game/player/TS_AxisInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

using StickInput = tsPlayer::AxisInput;

// The ground as a height field: z of the surface under x, y (NaN: none), with the normal a test gives.
struct Field {
  std::function<float(float, float)> height;
  mlVector3D normal = mlVector3D(0.0f, 0.0f, 1.0f);
  gmMorphonData::GroundTest Test() const {
    return [this](const mlVector3D& start, const mlVector3D& end, bool, gmMorphonDataGroundTestResult& out) {
      const float z = height(start.x, start.y);
      if (std::isnan(z) || z > start.z || z < end.z) return false;
      out.point = mlVector3D(start.x, start.y, z);
      out.normal = normal;
      return true;
    };
  }
};

class GroundStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(500, 50, 50);
    if (!figures.Load()) GTEST_SKIP() << "no source folder";
    robot = std::make_unique<gmMorphonActor>(0);
    robot->GetMorphonData().input = &input;
  }
  void TearDown() override {
    robot.reset();
    figures.Release();
    anAnimationManager::Shutdown();
  }
  void Start(const mlVector3D& at, const Field& ground) {
    field = ground;
    robot->GetMorphonData().groundTest = field.Test();
    robot->Teleport(at, mlQuaternionIdentity);
    // The ground states own state 0 now: the stand-in is put in its place for these tests.
    robot->SetState(-1);
    robot->GetStateMachine().ReplaceState(
        gmMorphonActor::State_Idle, std::make_unique<gmMorphonStateGroundStandIn>("Idle", &robot->GetMorphonData()));
    robot->SetState(gmMorphonActor::State_Idle);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) robot->MorphonUpdate(kStep);
  }
  static constexpr float kStep = 1.0f / 30.0f;
  const float walk = gmMetaGameHeliantStaticData().m_maxWalkSpeed;
  ts::RobotFigures figures;
  StickInput input;
  Field field;
  std::unique_ptr<gmMorphonActor> robot;
};

TEST_F(GroundStandIn, ItWalksAlongTheStickAtTheWalkSpeedFacingTheWayItGoes) {
  const Field flat{[](float, float) { return 0.0f; }};
  // Stick axes 41 (y, pushed up is negative) and 42 (x): the move vector's x is away, its y to the left.
  const struct {
    float axis41, axis42;
    float dx, dy;
  } cases[] = {{-1.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, -1.0f},
               {0.0f, -1.0f, 0.0f, 1.0f}, {-0.7071068f, -0.7071068f, 0.7071068f, 0.7071068f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.axis41 << " " << c.axis42);
    Start(mlVector3D(3.0f, -2.0f, 0.0f), flat);
    input.axes = {{41, c.axis41}, {42, c.axis42}};
    Frames(30);
    const mlVector3D at = robot->GetPosition();
    EXPECT_NEAR(at.x, 3.0f + c.dx * walk, 2e-3f);
    EXPECT_NEAR(at.y, -2.0f + c.dy * walk, 2e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    const float heading = std::atan2(c.dy, c.dx);
    EXPECT_NEAR(std::remainder(robot->GetMorphonData().feetAngle - heading, 6.2831853f), 0.0f, 1e-4f);
    const mlVector3D forward = robot->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(forward.x, c.dx, 1e-3f);
    EXPECT_NEAR(forward.y, c.dy, 1e-3f);
    // Let go: it stops where it is, still facing that way.
    input.axes.clear();
    Frames(10);
    EXPECT_NEAR(robot->GetPosition().x, at.x, 1e-4f);
    EXPECT_NEAR(robot->GetPosition().y, at.y, 1e-4f);
    EXPECT_NEAR(std::remainder(robot->GetMorphonData().feetAngle - heading, 6.2831853f), 0.0f, 1e-4f);
  }
}

TEST_F(GroundStandIn, ItStandsOnTheGroundFoundUnderItsFootprint) {
  input.axes.clear();
  // Dropped above a plane, started below one (within the probe's reach above), on a slope, off-centre on a
  // step that holds part of its footprint, and over nothing at all.
  const struct {
    const char* what;
    Field ground;
    mlVector3D start;
    float z;
  } cases[] = {
      {"above a plane", Field{[](float, float) { return 2.0f; }}, mlVector3D(-7.0f, 4.0f, 3.5f), 2.0f},
      {"a step below a plane", Field{[](float, float) { return 1.0f; }}, mlVector3D(5.0f, 5.0f, 0.6f), 1.0f},
      {"on a slope", Field{[](float x, float) { return 0.5f * x; }}, mlVector3D(4.0f, 0.0f, 2.5f), 2.0f},
      // Only x >= 10 is high (1 up): astride its edge the robot stands on what is under its centre.
      {"astride a step, centre on it", Field{[](float x, float) { return x >= 10.0f ? 1.0f : 0.0f; }},
       mlVector3D(10.1f, 0.0f, 1.5f), 1.0f},
      {"astride a step, centre off it", Field{[](float x, float) { return x >= 10.0f ? 1.0f : 0.0f; }},
       mlVector3D(9.9f, 3.0f, 0.2f), 0.0f},
      // Nothing under its centre (a hole 0.2 across), ground all round: the probe's combined ground.
      {"over a small hole", Field{[](float x, float y) {
         return std::fabs(x - 2.0f) < 0.1f && std::fabs(y) < 0.1f ? NAN : 0.5f;
       }},
       mlVector3D(2.0f, 0.0f, 1.0f), 0.5f},
      {"over nothing", Field{[](float, float) { return NAN; }}, mlVector3D(1.0f, 1.0f, 6.0f), 6.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.start, c.ground);
    Frames(3);
    EXPECT_NEAR(robot->GetPosition().z, c.z, 1e-3f);
    EXPECT_NEAR(robot->GetPosition().x, c.start.x, 1e-4f) << "standing still";
  }
}

}  // namespace
