// The ragdoll cameras (alive within 4 to 15 and at least 5 up; the death camera's rise and circling; the
// reverse camera's hand-over when the robot is down; the planet clamp) and the sequences (the Fusebond swing
// on the camera clock, the warp-out camera before the gate).
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_FerronisRagdollCameraScript.h"
#include "game/render/cameras/GM_FusebondSequenceScript.h"
#include "game/render/cameras/GM_RagdollCameraScript.h"
#include "game/render/cameras/GM_ReverseRagdollCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/cameras/GM_WarpOutSequenceScript.h"
#include "tests/game/render/TS_CameraScriptFixture.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_TempDataRoot.h"

#include <cmath>
#include <memory>

namespace {

using namespace camtest;

// Gathers the tests of the three ragdoll cameras around one robot at the origin, so offsets from
// its centre read directly as world axes. A test makes the robot die by changing the mission
// status, which lives in the episode data shared through gmMetaGame, so the fixture saves that
// status and puts it back for whatever runs next.
class Ragdoll : public RobotTest {
 protected:
  Ragdoll() : robot(0, scene, 0, mlVector3D(0.0f, 0.0f, 0.0f), 0.0f, 1.0f) {}
  void SetUp() override {
    RobotTest::SetUp();
    episode = gmMetaGame::GetEpisodeData();
    status = episode->GetMissionStatus();
    // Each test starts with a mission in play; the death cases switch to c_statusOutOfEnergy
    // themselves.
    episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusPlaying);
  }
  void TearDown() override {
    episode->SetMissionStatus(status);
    RobotTest::TearDown();
  }
  mlVector3D Centre() const { return gmCameraScriptUtil::RagdollCentre(robot); }
  // The camera position the script wanted this update, given that it moved half way from `camera`.
  static mlVector3D Desired(const gmCameraScript& script, const mlVector3D& camera) {
    // Solves position = camera + (desired - camera) / 2 for desired: with the camera 4 across and
    // the script at 3.5, the wanted place is 3. It holds for a script that moves exactly half way
    // in one update and for no other share.
    return script.GetPosition() * 2.0f - camera;
  }

  gmMorphonCreature robot;
  gmMetaGameEpisodeData* episode = nullptr;
  int status = 0;
};

TEST_F(Ragdoll, AliveTheDistanceReturnsInto4To15HalvingTheGapAtLeast5Up) {
  // The cases below expect the living branch, so a robot without vitrion stops the test here
  // instead of giving misleading distances.
  ASSERT_GT(episode->GetHeliantData()->GetVitrionLevel(), 0.0f);
  gmRagdollCameraScript script;
  script.SetTarget(&robot, nullptr);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), character.m_cameraFieldOfView);
  const mlVector3D c = Centre();
  // The centre is the mean of three heights, (0.5 + 0.75 + 1) / 3 = 0.75 of the character's
  // height, raised by 0.5.
  EXPECT_NEAR(c.z, (0.5f + 0.75f + 1.0f) / 3.0f * character.m_height + 0.5f, 1e-5f);
  // The expected distance is the midpoint between the present one and the nearest value within 4
  // to 15: 40 aims for 15 and gives 27.5, 1 aims for 4 and gives 2.5. Inside the range, and at 15
  // itself, nothing changes.
  const struct {
    float distance, height, expected;
  } cases[] = {{40.0f, 20.0f, 27.5f}, {1.0f, 6.0f, 2.5f}, {10.0f, 2.0f, 10.0f}, {15.0f, 0.0f, 15.0f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.distance);
    Activate(script);
    // Seen from the side (+Y), at a height above the centre.
    const mlVector3D camera = c + mlVector3D(0.0f, k.distance, k.height);
    Update(script, kStep, camera);
    const mlVector3D d = script.GetPosition() - script.GetFocusPoint();
    // Distance counts across the ground alone; the height is judged separately below.
    EXPECT_NEAR(std::hypot(d.x, d.y), k.expected, 1e-3f);
    EXPECT_GE(d.z, 5.0f - 1e-4f) << "at least 5 above the focus";
    // The floor of 5 applies after the height is halved: 20 becomes 10, while 6 halves to 3 and is
    // lifted to 5.
    EXPECT_NEAR(d.z, std::max(5.0f, 0.5f * k.height), 1e-3f);
    EXPECT_FALSE(script.IsDeathMode());
  }
  // While the robot gets up the camera waits.
  robot.SetRagdollRecovering(true);
  const mlVector3D held = script.GetPosition();
  Update(script, kStep, c + mlVector3D(0.0f, 90.0f, 0.0f));
  ExpectNear(script.GetPosition(), held, 0.0f);
  // Cleared so that the next check depends on the fade; with the flag left set, the recovery alone
  // would hold the camera.
  robot.SetRagdollRecovering(false);
  // Nothing at all while it fades out.
  script.Tween(0.0f, 1.0f);
  Update(script, kStep, c + mlVector3D(0.0f, 90.0f, 0.0f));
  ExpectNear(script.GetPosition(), held, 0.0f);
}

TEST_F(Ragdoll, DyingWithoutRestTheDeathCameraStays5UpAndDoesNotCircle) {
  // The robot is never marked stationary in this test, so the script sees a death without rest
  // through all 60 updates.
  episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusOutOfEnergy);
  gmRagdollCameraScript script;
  script.SetTarget(&robot, nullptr);
  Activate(script);
  const mlVector3D c = Centre();
  // The same camera is passed every time, 4 across along +X, so the wanted place must stay on that
  // bearing; circling would show as a y component.
  const mlVector3D camera = c + mlVector3D(4.0f, 0.0f, 1.0f);
  for (int i = 0; i < 60; ++i) {
    Update(script, kStep, camera);
    // Measured from the focus before this update's lift of one unit: 3 across towards the camera, 5 up.
    const mlVector3D focus = script.GetFocusPoint() - mlVector3D(0.0f, 0.0f, 1.0f);
    ExpectNear(Desired(script, camera) - focus, mlVector3D(3.0f, 0.0f, 5.0f), 1e-4f);
  }
  EXPECT_TRUE(script.IsDeathMode());
  EXPECT_EQ(script.GetRestTime(), 0.0f);
  // The lifts and the smoothing settle the focus 2.5 above the ragdoll's centre.
  ExpectNear(script.GetFocusPoint(), c + mlVector3D(0.0f, 0.0f, 2.5f), 1e-3f);
}

TEST_F(Ragdoll, AfterSixSecondsOfRestTheDeathCameraIs12UpCirclingAt35DegreesASecond) {
  episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusOutOfEnergy);
  // Rest time builds up while the ragdoll is stationary; this flag is what separates this case
  // from the one before.
  robot.SetRagdollStationary(true);
  gmRagdollCameraScript script;
  script.SetTarget(&robot, nullptr);
  Activate(script);
  const mlVector3D c = Centre();
  const mlVector3D camera = c + mlVector3D(4.0f, 0.0f, 1.0f);
  for (int i = 0; i < 200; ++i) Update(script, kStep, camera);
  EXPECT_FLOAT_EQ(script.GetRestTime(), 6.0f);
  // Undoes the half-way step and the last lift, as in the case without rest, leaving the offset
  // from the focus that the script aimed for.
  const mlVector3D desired = Desired(script, camera) - (script.GetFocusPoint() - mlVector3D(0.0f, 0.0f, 1.0f));
  // Rest raises the wanted height from 5 to 12 but leaves the 3 across as it was, checked below.
  EXPECT_NEAR(desired.z, 12.0f, 1e-3f);
  // One update's turn, not 200 of them: the bearing is taken afresh from the camera passed, which
  // stays on +X at angle 0, so the turns do not add up.
  EXPECT_NEAR(std::atan2(desired.y, desired.x), kStep * 35.0f * kDegrees, 1e-4f);
  EXPECT_NEAR(std::hypot(desired.x, desired.y), 3.0f, 1e-4f);
}

TEST_F(Ragdoll, TheReverseCameraRises15CirclingAt90AndConsultsOnlyTheMissionStatus) {
  // The reverse camera is given the boss as its target, while the robot it stands behind comes
  // from the player manager. Both must therefore exist before the first update.
  StandingCreature boss(0x4000000, mlVector3D(30.0f, 0.0f, 0.0f));
  gmPlayerManager::SetPlayer(
      std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(0.0f, 0.0f, 0.0f), 0.0f, 1.0f));
  // The manager owns the creature, so this reference is good until the Clear at the end of the
  // test.
  gmMorphonCreature& player = *gmPlayerManager::GetPlayerCreature(0);
  gmReverseRagdollCameraScript script;
  script.SetTarget(&boss, nullptr);
  ExpectNear(script.GetFocusPoint(), boss.m_position, 0.0f);
  Activate(script);
  Update(script, kStep, mlVector3D(-5.0f, 0.0f, 10.0f));
  // Alive, off the ground and without a collision scene: beyond the robot from the boss, 14 out and 3 up.
  ExpectNear(script.GetPosition(), mlVector3D(-14.0f, 0.0f, 3.0f), 1e-4f);
  ExpectNear(script.GetFocusPoint(), boss.m_position, 0.0f);
  // The status is the one thing changed to bring on death; the vitrion level is left alone.
  episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusOutOfEnergy);
  player.SetRagdollStationary(true);
  const mlVector3D camera(20.0f, 4.0f, 1.0f);
  for (int i = 0; i < 200; ++i) Update(script, kStep, camera);
  EXPECT_TRUE(script.IsDeathMode());
  // Measured from the boss's own position, with no lift to take off.
  const mlVector3D desired = Desired(script, camera) - boss.m_position;
  EXPECT_NEAR(desired.z, 15.0f, 1e-3f);
  const mlVector3D from = camera - boss.m_position;
  // The camera lies at (-10, 4) from the boss, a bearing of about 158 degrees. Normalising the
  // difference keeps the comparison right if a turn crosses the jump from pi to -pi.
  EXPECT_NEAR(mlAngleNormalise(std::atan2(desired.y, desired.x) - std::atan2(from.y, from.x)), kStep * mlHalfPi, 1e-4f);
  // Drops the player while the scene it was built in still exists.
  gmPlayerManager::Clear();
}

TEST_F(Ragdoll, TheReverseCameraHandsOverWithACutOnceTheRobotIsDown) {
  tsTempDataRoot root;
  // The files have to be in the temporary root before the managers start and the collision scene
  // is loaded from them.
  root.Write("collision/scenematerial.tmd", ts::SampleDataFile("collision/scenematerial.tmd"));
  root.Write("collision/SceneMaterialDescription.tdb", ts::SampleDataFile("collision/SceneMaterialDescription.tdb"));
  root.Write("CollisionScene.CollisionScene", ts::SampleCollisionSceneFile());
  dbDictionaryManager::Startup(true);
  gmCollisionManager::Startup();
  gmCollisionSceneManager::GetInstance()->LoadCollisionScene();
  {
    // The inner scope ends the script, the boss and the views before the collision and dictionary
    // managers are shut down.
    gmViewManager views;
    views.CreateView(1, &scene);
    gmView& view = *views.GetView(0);
    gmPlayerManager::SetPlayer(
        std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(7.0f, 0.0f, 6.0f), 0.0f, 1.0f));
    gmMorphonCreature& player = *gmPlayerManager::GetPlayerCreature(0);
    StandingCreature boss(0x4000000, mlVector3D(20.0f, 0.0f, 6.0f));
    gmReverseRagdollCameraScript script;
    script.SetTarget(&boss, nullptr);
    Activate(script);
    // The slot starts out asking for the reverse camera, so a later change of its requested type
    // must come from the script's own update.
    view.SetCameraScriptType(4, gmView::ReverseRagdoll, 0.8f, false);
    // The boss level with the flying robot: the camera 14 beyond it and 3 above, over the ground's 5.
    const auto fly = [&](float height) {
      player.Teleport(mlVector3D(7.0f, 0.0f, height));
      boss.m_position.z = height;
      Update(script);
    };
    fly(6.0f);
    ExpectNear(script.GetPosition(), mlVector3D(-7.0f, 0.0f, 9.0f), 1e-4f);
    EXPECT_EQ(view.GetSlot(4).requestedType, gmView::ReverseRagdoll);
    // Lower, the camera is held 5 above the ground; the robot still more than a unit up.
    fly(1.5f);
    // Here 1.5 + 3 = 4.5 would be below the limit, so the camera is raised to 5; at height 6 the
    // result of 9 needed no help.
    ExpectNear(script.GetPosition(), mlVector3D(-7.0f, 0.0f, 5.0f), 1e-3f);
    EXPECT_EQ(view.GetSlot(4).requestedType, gmView::ReverseRagdoll);
    // Within a unit of the ground: the ragdoll camera, with a cut.
    fly(0.5f);
    EXPECT_EQ(view.GetSlot(4).requestedType, gmView::Ragdoll);
    // A tween time of 0 makes the change a cut.
    EXPECT_EQ(view.GetSlot(4).tweenTime, 0.0f);
    EXPECT_FALSE(view.GetSlot(4).shakes) << "the ragdoll camera does not shake";
    gmPlayerManager::Clear();
  }
  // Shut down in the reverse order of starting.
  gmCollisionManager::Shutdown();
  dbDictionaryManager::Shutdown();
}

TEST_F(Ragdoll, OnAPlanetTheCameraNeverComesWithin12400OfTheOrigin) {
  robot.GetMorphonData().planetaryGravity = true;
  gmRagdollCameraScript script;
  script.SetTarget(&robot, nullptr);
  Activate(script);
  // Robot and camera are both close to the origin, so the place worked out is deep inside the
  // planet and must be pushed out to the limit.
  Update(script, kStep, mlVector3D(10.0f, 0.0f, 0.0f));
  EXPECT_NEAR(script.GetPosition().Magnitude(), 12400.0f, 0.05f);
  // The Ferronis camera clamps whatever the flag, its up pointing away from the centre.
  robot.GetMorphonData().planetaryGravity = false;
  // On the planet's +Z pole the direction away from the centre is +Z, which makes the expected up
  // vector and the lift easy to read.
  robot.Teleport(mlVector3D(0.0f, 0.0f, 12400.0f));
  robot.GetMorphonData().worldVelocity = mlVector3D(1.0f, 0.0f, 0.0f);
  gmFerronisRagdollCameraScript ferronis;
  ferronis.SetTarget(&robot, nullptr);
  // The camera is passed 40 along +Y, yet the result lies along +X: the velocity picks the side,
  // and the place is reached in one update.
  Update(ferronis, kStep, robot.GetPosition() + mlVector3D(0.0f, 40.0f, 0.0f));
  const mlVector3D focus = Centre();
  ExpectNear(ferronis.GetFocusPoint(), focus, 0.0f);
  // 15 along the velocity, then lifted to 25 above the focus; outside the planet already.
  ExpectNear(ferronis.GetPosition(), focus + mlVector3D(15.0f, 0.0f, 25.0f), 1e-2f);
  EXPECT_NEAR(ferronis.GetUpVector().z, 1.0f, 1e-5f);
  // At 100 from the centre even the lift of 25 leaves the camera far inside, so this creature
  // exercises the clamp that the pole did not need.
  gmMorphonCreature inside(0, scene, 0, mlVector3D(0.0f, 0.0f, 100.0f), 0.0f, 1.0f);
  ferronis.SetTarget(&inside, nullptr);
  Update(ferronis, kStep, mlVector3D(0.0f, 0.0f, 0.0f));
  EXPECT_NEAR(ferronis.GetPosition().Magnitude(), 12400.0f, 0.05f);
}

// Gives both sequences a robot at x 4, away from the origin, so that a place measured from the
// wrong object shows up.
class Sequences : public RobotTest {
 protected:
  Sequences() : robot(0, scene, 0, mlVector3D(4.0f, 0.0f, 0.0f), 0.0f, 1.0f) {}
  gmMorphonCreature robot;
};

TEST_F(Sequences, TheFusebondSwingRunsOnTheCameraClockOnceAroundInTwoSeconds) {
  gxSceneNode node;
  node.SetPosition(mlVector3D(4.0f, 0.0f, 0.0f));
  gmFusebondSequenceScript script;
  script.SetTarget(&robot, &node);
  Activate(script);
  const mlVector3D centre(4.0f, 0.0f, 4.5f);
  // Six across along +Y and two up, which fixes the swing's radius at 6, its start angle at a
  // quarter turn and its height at 2.
  const mlVector3D camera = centre + mlVector3D(0.0f, 6.0f, 2.0f);
  const float step = gmCameraScript::CameraClockStep();
  // The loop below advances by this step and would never end if it were 0.
  ASSERT_GT(step, 0.0f);
  // However long the dt the camera passes, the clock is the camera's.
  Update(script, 5.0f, camera);
  EXPECT_FLOAT_EQ(script.GetElapsed(), step);
  EXPECT_NEAR(script.GetStartAngle(), mlHalfPi, 1e-6f);
  ExpectNear(script.GetFocusPoint(), centre, 0.0f);
  float elapsed = step;
  while (elapsed < 1.0f) {
    Update(script, 5.0f, camera);
    elapsed += step;
  }
  // Half way round at one second: on the far side, same radius and height.
  const float s = gmCameraScriptUtil::SmoothStep(script.GetElapsed() / 2.0f);
  const float angle = mlHalfPi + mlTwoPi * s;
  ExpectNear(script.GetPosition(), centre + mlVector3D(6.0f * std::cos(angle), 6.0f * std::sin(angle), 2.0f), 1e-3f);
  // A dt of 0 still advances the clock. It stops at exactly 2, where the full turn brings the
  // camera back to where it started.
  for (int i = 0; i < 200; ++i) Update(script, 0.0f, camera);
  EXPECT_EQ(script.GetElapsed(), 2.0f);
  ExpectNear(script.GetPosition(), camera, 1e-3f);
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), g_gmBulletTimeFOV);
  EXPECT_FLOAT_EQ(script.GetMotionBlurWeight(), g_gmBulletTimeBlur);
}

TEST_F(Sequences, AFusebondStartedFromAboveHasNoRadiusAndOnlyWidens) {
  // The node is left at its default place while the robot stands at x 4. The camera has no radius
  // over the node but would have 4 over the robot, so the swing must centre on the node.
  gxSceneNode node;
  gmFusebondSequenceScript script;
  script.SetTarget(&robot, &node);
  Activate(script);
  const mlVector3D above(0.0f, 0.0f, 12.0f);
  Update(script, kStep, above);
  for (int i = 0; i < 40; ++i) {
    Update(script, kStep, above);
    ExpectNear(script.GetPosition(), above, 1e-5f);
  }
  EXPECT_GT(script.GetFieldOfView(), character.m_cameraFieldOfView);
  EXPECT_GT(script.GetMotionBlurWeight(), g_defaultMotionBlur);
}

// Stands in for a warp gate with a fixed place and yaw, overriding the two getters through which
// its position and orientation are read.
class Gate : public gmCreatureWarpGate {
 public:
  Gate(const mlVector3D& position, float yaw) : gmCreatureWarpGate(nullptr), m_position(position), m_yaw(yaw) {}
  mlVector3D GetPosition() const override { return m_position; }
  mlQuaternion GetOrientation() const override { return RotationZ(m_yaw); }
  mlVector3D m_position;
  float m_yaw;
};

TEST_F(Sequences, EitherGateOrientationPlacesTheWarpOutCameraAlikeWithin5PercentAfter29Updates) {
  const mlVector3D gate(24.0f, 3.0f, 0.0f);
  mlVector3D places[2];
  for (int k = 0; k < 2; ++k) {
    Gate warpGate(gate, k == 0 ? 0.0f : mlPi);
    // The script picks the gate up in SetTarget, so the static pointer is needed for that call
    // alone. Clearing it straight after also keeps it from outliving this local gate.
    gmCreatureWarpGate::s_activeWarpGate = &warpGate;
    gmWarpOutSequenceScript script;
    script.SetTarget(&robot, nullptr);
    gmCreatureWarpGate::s_activeWarpGate = nullptr;
    Activate(script);
    const mlVector3D camera(0.0f, 0.0f, 10.0f);
    // The place 5 before the gate on the robot's side (-X) and 7 up.
    const mlVector3D place = gate + mlVector3D(-5.0f, 0.0f, 7.0f);
    Update(script, kStep, camera);
    // The gate is 20 ahead and 3 aside, so a direction from robot to gate would have x near 0.989.
    // Exactly 1 means the gate's own axis, with its sign chosen to be the same for yaw 0 and pi.
    EXPECT_NEAR(script.GetGateDirection().x, 1.0f, 1e-6f);
    for (int i = 1; i < 29; ++i) Update(script, kStep, camera);
    const float gap = (script.GetPosition() - place).Magnitude();
    EXPECT_LT(gap, 0.05f * (camera - place).Magnitude());
    // The same camera is passed every time, yet the gap shrinks by a tenth per update, so the
    // script moves on from its own last place. 0.9^29 is about 0.047, under the 5 percent; 28
    // updates would leave 0.052.
    EXPECT_NEAR(gap, std::pow(0.9f, 29.0f) * (camera - place).Magnitude(), 1e-3f);
    // Two units nearer the gate than the camera's place and at the same height, so the final view
    // is level.
    ExpectNear(script.GetFocusPoint(), gate + mlVector3D(-3.0f, 0.0f, 7.0f), 1e-5f);
    places[k] = script.GetPosition();
  }
  ExpectNear(places[0], places[1], 1e-5f);
}

}  // namespace
