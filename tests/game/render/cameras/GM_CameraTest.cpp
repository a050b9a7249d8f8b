// The camera: the weighted blend of its scripts, their smoothstep tweens on the camera clock, the
// orientation it builds from the look and up vectors, the sweep that keeps it out of the scene (retraction,
// settling, the lift off what it hit), the floor of water and the options file that sizes the sweep.
#include "game/render/cameras/GM_Camera.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "game/render/cameras/GM_CameraScriptOptions.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/camera/TL_CameraOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The clip origin is put at the position itself, so a sweep between the two has no length and the
// blend tests see the position just as it was given. The script comes back as a pointer so that a
// test can go on changing it after it is registered.
gmCameraScript* Script(gmCamera& camera, const mlVector3D& position, const mlVector3D& focus, float weight) {
  auto* script = new gmCameraScript;
  script->SetPosition(position);
  script->SetClipOrigin(position);
  script->SetFocusPoint(focus);
  script->SetWeight(weight);
  camera.RegisterScript(script);
  return script;
}

// Reads the node's own transform rather than a camera getter, so the tests check what the update
// wrote into the scene node.
mlVector3D Position(const gmCamera& camera) {
  return camera.GetLocalToParentTransform()->GetTranslation();
}

// Row 0 of the matrix is the look direction, the row order that RowsAreForwardSideAndTop checks on
// the quaternion itself.
mlVector3D Forward(const gmCamera& camera) {
  return camera.GetLocalToParentTransform()->GetMatrix().row0;
}

// Calls are recorded as text, arguments included, so a test compares the whole call. With no such
// call the result is an empty string, which fails a comparison instead of reading past the end of
// the list.
std::string LastRenderValue(const tsRecordingDevice& device) {
  const std::vector<std::string> calls = device.CallsNamed("SetRenderValue");
  return calls.empty() ? std::string() : calls.back();
}

// Base for the tests that touch camera state shared by the whole process. The widescreen flag, the
// interpolation freeze, the clipping switch and the retraction distance are not members of a
// camera, so a new camera does not reset them; without the resets in TearDown they would carry
// over into the next test.
class Camera : public ::testing::Test {
 protected:
  void TearDown() override {
    g_isWidescreen = false;
    gxSceneNodeMotionInterpolator::s_freezeInterpolation = false;
    gmCamera::CollisionSceneClippingOn(false);
    gmCamera::CollisionSceneRetractionOn(0.0f);
  }
  tsRecordingDevice device;
};

TEST_F(Camera, StartsAtNinetyDegreesAndDrawsFromHalfAUnit) {
  gmCamera camera(2);
  EXPECT_EQ(camera.GetPlayerIndex(), 2);
  EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 90.0f);
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  camera.GetClipRange(nearDistance, farDistance);
  EXPECT_EQ(nearDistance, 0.5f);
  EXPECT_EQ(farDistance, 20000.0f);
  EXPECT_EQ(camera.Effect(gmCamera::CameraEffect_None), 0);
  const gmCameraScript script;
  EXPECT_FLOAT_EQ(script.GetFieldOfView(), 90.0f);
  EXPECT_FLOAT_EQ(script.GetMotionBlurWeight(), 0.3f);
  EXPECT_TRUE(script.IsActive());
  EXPECT_FLOAT_EQ(script.GetOffsetFromTarget().x, -6.0f);
  EXPECT_FLOAT_EQ(script.GetOffsetFromTarget().z, 3.5f);
}

// Each script counts by its weight over the total, and the look vectors are normalised before they
// are blended. For weights 0.25 and 0.75 the position is (4 x 0.25, 4 x 0.75) = (1, 3), the field
// of view is 10 + 60 = 70, and the look vector (0.25, 0.75) scaled back to length 1 is about
// (0.316, 0.949).
TEST_F(Camera, WeightsBlendOutputsAndNormalisedLookVectors) {
  struct Case {
    float weightA, weightB;  // A looks along +X from far off its focus, B along +Y
    mlVector3D expectedPosition;
    mlVector3D expectedForward;
    float expectedFieldOfView;
  };
  const float n = 1.0f / std::sqrt(0.25f * 0.25f + 0.75f * 0.75f);
  const Case cases[] = {
      {0.25f, 0.75f, {1.0f, 3.0f, 0.0f}, {0.25f * n, 0.75f * n, 0.0f}, 0.25f * 40.0f + 0.75f * 80.0f},
      // Weights are shares of their total.
      {1.0f, 3.0f, {1.0f, 3.0f, 0.0f}, {0.25f * n, 0.75f * n, 0.0f}, 0.25f * 40.0f + 0.75f * 80.0f},
      {0.5f, 0.5f, {2.0f, 2.0f, 0.0f}, {std::sqrt(0.5f), std::sqrt(0.5f), 0.0f}, 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weightA);
    gmCamera camera(0);
    // A's focus lies 100 away, B's 1 away: normalised, neither dominates by its length.
    gmCameraScript* a = Script(camera, mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(104.0f, 0.0f, 0.0f), c.weightA);
    gmCameraScript* b = Script(camera, mlVector3D(0.0f, 4.0f, 0.0f), mlVector3D(0.0f, 5.0f, 0.0f), c.weightB);
    a->SetFieldOfView(40.0f);
    b->SetFieldOfView(80.0f);
    camera.UpdateScripts(1.0f / 30.0f);
    // Weights 1 and 3 give shares 0.25 and 0.75, so the second case must match the first although
    // its total is 4.
    const float shareA = c.weightA / (c.weightA + c.weightB);
    const float shareB = c.weightB / (c.weightA + c.weightB);
    EXPECT_FLOAT_EQ(Position(camera).x, 4.0f * shareA);
    EXPECT_FLOAT_EQ(Position(camera).y, 4.0f * shareB);
    EXPECT_NEAR(Forward(camera).x, c.expectedForward.x, 1e-5f);
    EXPECT_NEAR(Forward(camera).y, c.expectedForward.y, 1e-5f);
    EXPECT_NEAR(Forward(camera).z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), c.expectedFieldOfView);
    // The focus is blended as a point, not as a direction: at a share of 0.25 its x is 104 x 0.25
    // = 26, and B adds nothing because its focus has x = 0.
    EXPECT_FLOAT_EQ(camera.GetLastBlendedFocus().x, 104.0f * shareA);
  }
}

TEST_F(Camera, OneScriptWithTheShakeGivesItsOutputsExactly) {
  for (const bool widescreen : {false, true}) {
    SCOPED_TRACE(widescreen);
    g_isWidescreen = widescreen;
    // Both passes share one device, so the calls of the first are dropped before the second looks
    // for its last render value.
    device.ClearCalls();
    gmCamera camera(0);
    // Any weight of a lone script is a share of 1: its outputs come through unscaled.
    gmCameraScript* script = Script(camera, mlVector3D(1.5f, -2.25f, 3.125f), mlVector3D(9.0f, -2.25f, 3.125f), 0.37f);
    script->SetFieldOfView(60.0f);
    script->SetMotionBlurWeight(0.45f);
    auto* shake = new gmShakeScript;
    camera.RegisterScript(shake);
    // The shake's weight must stay out of the total. If it counted, the other script's share would
    // be 0.37 / 1.37, about 0.27, and the exact position checks below would fail.
    shake->SetWeight(1.0f);
    camera.UpdateScripts(1.0f / 30.0f);
    EXPECT_EQ(Position(camera).x, 1.5f);
    EXPECT_EQ(Position(camera).y, -2.25f);
    EXPECT_EQ(Position(camera).z, 3.125f);
    EXPECT_FLOAT_EQ(Forward(camera).x, 1.0f);
    // The blended angle is kept apart from the widened one, so this stays 60 in both passes while
    // GetFieldOfView changes.
    EXPECT_EQ(camera.GetFieldOfViewBeforeWidescreen(), 60.0f);
    // Widescreen widens 60 to 80.
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), widescreen ? 80.0f : 60.0f);
    EXPECT_EQ(LastRenderValue(device), "SetRenderValue(19, 0.75)") << "the shake adds its own 0.3";
  }
}

// Covers the two ways to have nothing to blend: no scripts, and scripts whose weights add up to 0.
// In both the position set by hand must survive, where a division by the total would give values
// that are not finite. No motion blur value goes to the device either.
TEST_F(Camera, NoWeighedScriptLeavesTheCameraWhereItIs) {
  gmCamera camera(0);
  camera.SetPosition(mlVector3D(7.0f, 8.0f, 9.0f));
  camera.UpdateScripts(1.0f / 30.0f);
  EXPECT_EQ(Position(camera).x, 7.0f) << "no script at all";
  Script(camera, mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f), 0.0f);
  Script(camera, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(4.0f, 0.0f, 0.0f), 0.0f);
  camera.UpdateScripts(1.0f / 30.0f);
  EXPECT_EQ(Position(camera).x, 7.0f) << "a total weight of 0 divides nothing";
  EXPECT_TRUE(std::isfinite(Forward(camera).x));
  EXPECT_TRUE(device.CallsNamed("SetRenderValue").empty());
}

TEST_F(Camera, TweensFollowTheSmoothstepOnTheCameraClock) {
  const float step = gmCameraScript::CameraClockStep();
  ASSERT_GT(step, 0.0f);
  gmCamera camera(0);
  gmCameraScript* script = Script(camera, mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f), 0.2f);
  // The extra 0.001 keeps the tenth update just short of the end despite rounding in the summed
  // steps, so all ten updates in the loop find the tween running and the eleventh finishes it.
  const float duration = 10.0f * step + 0.001f;
  script->Tween(0.8f, duration);
  float elapsed = 0.0f;
  for (int update = 1; update <= 10; ++update) {
    SCOPED_TRACE(update);
    // dt is the view's time; the tween runs on the camera clock whatever dt says.
    camera.UpdateScripts(update % 2 == 0 ? 0.0f : 5.0f);
    elapsed += step;
    const float t = elapsed / duration;
    // The weight goes from 0.2 to 0.8, hence the 0.6. At the fifth update t is about 0.5, the
    // smoothstep gives about 0.5 and the weight is about 0.5.
    EXPECT_FLOAT_EQ(script->GetWeight(), 0.2f + 0.6f * (3.0f * t * t - 2.0f * t * t * t));
    EXPECT_TRUE(script->IsTweening());
  }
  camera.UpdateScripts(0.0f);
  EXPECT_FALSE(script->IsTweening());
  // Compared exactly: the end of a tween sets the target itself, not the last value of the curve.
  EXPECT_EQ(script->GetWeight(), 0.8f);
  // Fading out ends inactive; a tween of no length ends at the next update.
  script->Tween(0.0f, 0.0f);
  EXPECT_TRUE(script->IsFadingOut());
  camera.UpdateScripts(0.0f);
  EXPECT_EQ(script->GetWeight(), 0.0f);
  EXPECT_FALSE(script->IsActive());
  // The fade left the script inactive, so this is a real activation. The mark it leaves lasts
  // until the next update, which clears it.
  script->SetActive(true);
  EXPECT_TRUE(script->IsJustActivated());
  camera.UpdateScripts(0.0f);
  EXPECT_FALSE(script->IsJustActivated());
}

// Registering beyond the limit is neither fatal nor an overwrite: the call has no effect and the
// count stays at 32.
TEST_F(Camera, AThirtyThirdScriptIsNotRegistered) {
  gmCamera camera(0);
  for (int i = 0; i < gmCamera::c_maxScripts; ++i) camera.RegisterScript(new gmCameraScript);
  gmCameraScript extra;
  camera.RegisterScript(&extra);
  EXPECT_EQ(camera.GetScriptCount(), 32);
}

// The request waits in the camera until the next update, which consumes it and sets the freeze.
// The update after that finds nothing pending and clears the freeze again.
TEST_F(Camera, ATeleportFreezesTheInterpolationForOneUpdate) {
  gmCamera camera(0);
  Script(camera, mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f), 1.0f);
  camera.Teleport();
  EXPECT_TRUE(camera.IsTeleportPending());
  camera.UpdateScripts(0.0f);
  EXPECT_TRUE(gxSceneNodeMotionInterpolator::s_freezeInterpolation);
  EXPECT_FALSE(camera.IsTeleportPending());
  camera.UpdateScripts(0.0f);
  EXPECT_FALSE(gxSceneNodeMotionInterpolator::s_freezeInterpolation);
}

// The side is up x forward and the top is forward x side. For a look along (0, -3, 0) the forward
// row is (0, -1, 0), the side (1, 0, 0) and the top (0, 0, 1); the directions of length 2 and 3
// show that the input need not be normalised.
TEST(CameraOrientation, RowsAreForwardSideAndTop) {
  struct Case {
    mlVector3D direction, up;
    mlVector3D forward, side, top;
  };
  const Case cases[] = {
      {{2, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, -3, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{1, 0, -1}, {0, 0, 1}, {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}, {0, 1, 0}, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction.x + 10 * c.direction.y + 100 * c.direction.z);
    const mlQuaternion q = CalcCameraOrientation(c.direction, c.up);
    mlVector3D rows[3];
    mlInternal::RotationRows(q, rows[0], rows[1], rows[2]);
    const mlVector3D expected[3] = {c.forward, c.side, c.top};
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(rows[r].x, expected[r].x, 1e-5f) << r;
      EXPECT_NEAR(rows[r].y, expected[r].y, 1e-5f) << r;
      EXPECT_NEAR(rows[r].z, expected[r].z, 1e-5f) << r;
    }
  }
  // Straight down along the up vector the side and top fall back to (0, 0, 1): no rotation stands, but
  // nothing undefined comes out either.
  const mlQuaternion down = CalcCameraOrientation(mlVector3D(0, 0, -1), mlVector3D(0, 0, 1));
  for (const float component : {down.w, down.x, down.y, down.z}) EXPECT_TRUE(std::isfinite(component));
}

// A wall the sweep meets at a chosen fraction of its way; it notes the radius and the ignore mask it saw.
// Its ray test is water at height 0, for the floor probe.
class WallDatabase : public plCollisionSceneDatabase {
 public:
  // One material serves both tests, so a hit on the wall reports the same water surface as the
  // floor probe.
  WallDatabase() {
    material = plCollisionScene::CreateSceneMaterial("CameraWall");
    material->SetTypeAttributes(0x01000000);
    material->surfaceType = 0x40000;  // water
  }
  bool HasRayTest() override { return true; }
  bool HasCylinderTest() override { return true; }
  // The radius and mask are noted before the hit is decided, so a sweep that misses is recorded
  // too. A contact is written only if it is nearer than the one already in the result, and its
  // normal points straight up, which is why the lift in the tests below is along z.
  void TestCylinder(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1, float radius) override {
    radii.push_back(radius);
    masks.push_back(plCollisionScene::s_geometryIgnoreMask);
    if (hitAt >= 0.0f && hitAt < result.time) {
      result.SetContact(hitAt, 0.0f, p0 + (p1 - p0) * hitAt, mlVector3D(0, 0, 1));
      result.material = material;
    }
  }
  // Hits only a ray that starts at or above height 0 and ends below it. From z = 300 to z = -100
  // the fraction is 300 / 400 = 0.75.
  void TestRay(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) override {
    if (!water || p0.z < 0.0f || p1.z >= 0.0f) return;
    const float t = p0.z / (p0.z - p1.z);
    if (t < result.time) {
      result.SetContact(t, 0.0f, p0 + (p1 - p0) * t, mlVector3D(0, 0, 1));
      result.material = material;
    }
  }
  // A fraction of the sweep from 0 to 1; a negative value means there is no wall.
  float hitAt = -1.0f;
  bool water = false;
  std::vector<float> radii;
  std::vector<int> masks;
};

class CameraClipping : public Camera {
 protected:
  // The collision scene is started first, since building the wall creates a scene material and the
  // wall is then registered as a database. Clipping is switched on for every test here and
  // switched off again by the base TearDown.
  void SetUp() override {
    gmCollisionSceneManager::Startup();
    wall = new WallDatabase;
    plCollisionScene::RegisterDatabase(wall);
    gmCamera::CollisionSceneClippingOn(true);
  }
  // This replaces the base TearDown, so it has to call it, or clipping and the retraction distance
  // would stay set for later tests.
  void TearDown() override {
    gmCollisionSceneManager::Shutdown();
    Camera::TearDown();
  }
  // The camera 10 behind its clip origin at (0, 0, 5).
  mlVector3D Clip(gmCamera& camera, float hitAt) {
    wall->hitAt = hitAt;
    // The line runs along x and is 10 long, so a hit fraction times 10 is the distance from the
    // clip origin: 0.25 means 2.5 away, at x = -2.5.
    mlVector3D position(-10.0f, 0.0f, 5.0f);
    mlVector3D origin(0.0f, 0.0f, 5.0f);
    camera.ClipToCollisionScene(position, origin);
    return position;
  }
  WallDatabase* wall = nullptr;
};

TEST_F(CameraClipping, AHitAtTheRetractionDistanceRetractsToTheClipOrigin) {
  struct Case {
    float retraction;
    float hitAt;
    bool retracted;
    float x;  // where the camera ends up along the line
  };
  const Case cases[] = {
      {2.5f, 0.25f, true, 0.0f},   // t x d = 2.5, exactly the retraction distance
      {2.0f, 0.25f, false, -2.5f},  // beyond it: at the hit
      {0.0f, 0.6f, false, -6.0f},
      {0.0f, -1.0f, false, -10.0f},  // no hit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retraction + c.hitAt);
    gmCamera camera(0);
    // The distance is shared by all cameras, so each case sets it anew, the cases with 0 included.
    gmCamera::CollisionSceneRetractionOn(c.retraction);
    const mlVector3D at = Clip(camera, c.hitAt);
    EXPECT_EQ(camera.IsRetracted(), c.retracted);
    // A clipped point is lifted 0.25; the camera goes as far along its own line as that point lies from the
    // clip origin.
    const float lifted = c.hitAt >= 0.0f && !c.retracted ? std::sqrt(c.x * c.x + 0.25f * 0.25f) : -c.x;
    EXPECT_FLOAT_EQ(at.x, -lifted);
    EXPECT_FLOAT_EQ(at.z, 5.0f) << "along the line from the clip origin";
    if (c.hitAt >= 0.0f) {
      EXPECT_FLOAT_EQ(camera.GetSmoothedClipDistance(), lifted);
      EXPECT_TRUE(camera.IsSettling());
    }
  }
  EXPECT_EQ(wall->radii.front(), 0.3f) << "without options the sweep is 0.3 wide";
  EXPECT_EQ(wall->masks.front(), 0x8) << "what the camera sees through is ignored";
  EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0) << "and the mask is restored";
}

TEST_F(CameraClipping, ReleasedTheCameraEasesOutAFifteenthOfTheGapAFrame) {
  gmCamera camera(0);
  gmCamera::CollisionSceneRetractionOn(5.0f);
  // The hit at 3 is within the retraction distance of 5, so the camera goes to the clip origin.
  // The later hit at 9 would not retract a free camera, but this one is released only when the
  // sweep finds nothing.
  Clip(camera, 0.3f);
  ASSERT_TRUE(camera.IsRetracted());
  // Still hitting, beyond the retraction distance now: once retracted it stays at the origin.
  EXPECT_FLOAT_EQ(Clip(camera, 0.9f).x, 0.0f);
  float expected = 0.0f;
  int frames = 0;
  // The limit turns a camera that never settles into a failed count instead of an endless loop.
  while (camera.IsSettling() && frames < 1000) {
    const float x = Clip(camera, -1.0f).x;
    // From 0 the distance goes to 0.667, then to 0.667 + 9.333 / 15 = 1.289, and so on. It is
    // summed step by step, like the camera's own value, so that rounding builds up alike.
    expected += (10.0f - expected) * 0.0666667f;
    ++frames;
    ASSERT_FLOAT_EQ(camera.GetSmoothedClipDistance(), expected) << frames;
    ASSERT_FLOAT_EQ(x, -expected);
  }
  EXPECT_FALSE(camera.IsRetracted());
  EXPECT_LE(10.0f - camera.GetSmoothedClipDistance(), 0.001f);
  // 10 x (14/15)^n falls to 0.001 after 134 frames, not one sooner.
  EXPECT_EQ(frames, 134);
  EXPECT_GT(10.0f * std::pow(14.0f / 15.0f, 133.0f), 0.001f);
  EXPECT_LE(10.0f * std::pow(14.0f / 15.0f, 134.0f), 0.001f);
  // Settled, the camera is left alone.
  EXPECT_FLOAT_EQ(Clip(camera, -1.0f).x, -10.0f);
}

TEST_F(CameraClipping, ANearerHitWhileSettlingPullsInHalfTheGap) {
  gmCamera camera(0);
  Clip(camera, 0.8f);
  const float first = camera.GetSmoothedClipDistance();
  // The first hit is taken at once, about 8.004, with no easing from the full distance.
  EXPECT_FLOAT_EQ(first, std::sqrt(64.0f + 0.0625f));
  Clip(camera, 0.4f);
  const float nearer = std::sqrt(16.0f + 0.0625f);
  // From about 8.004 towards 4.008, half the gap leaves about 6.006. That is still beyond the new
  // hit, so pulling in takes several frames.
  EXPECT_FLOAT_EQ(camera.GetSmoothedClipDistance(), first + (nearer - first) * 0.5f);
  // A teleport snaps instead.
  camera.Teleport();
  Clip(camera, 0.2f);
  EXPECT_FLOAT_EQ(camera.GetSmoothedClipDistance(), std::sqrt(4.0f + 0.0625f));
}

TEST_F(CameraClipping, TheLiftIsAtMostTheClippedPointsDistanceFromTheOrigin) {
  gmCamera camera(0);
  wall->hitAt = 0.5f;
  mlVector3D position(0.2f, 0.0f, 0.0f);
  mlVector3D origin(0.0f, 0.0f, 0.0f);
  camera.ClipToCollisionScene(position, origin);
  // The hit at (0.1, 0, 0) is lifted by 0.1, not 0.25; the camera goes that far along the line.
  EXPECT_FLOAT_EQ(camera.GetSmoothedClipDistance(), std::sqrt(0.02f));
  EXPECT_FLOAT_EQ(position.x, std::sqrt(0.02f));
}

TEST_F(CameraClipping, TheCameraStaysAUnitAboveWater) {
  wall->water = true;
  struct Case {
    float z, expected;
  };
  const Case cases[] = {{0.4f, 1.0f}, {-0.5f, 1.0f}, {1.0f, 1.0f}, {3.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    gmCamera camera(0);
    mlVector3D position(2.0f, 0.0f, c.z);
    // With origin and position equal and no wall set, only the water floor can move the camera. A
    // start below the surface is raised as well, because the probe comes from far above.
    mlVector3D origin = position;
    camera.ClipToCollisionScene(position, origin);
    // The probe measures from 300 above: its float arithmetic leaves a few millionths.
    EXPECT_NEAR(position.z, c.expected, 2e-5f);
  }
  // Unclipped cameras skip the floor too.
  gmCamera::CollisionSceneClippingOn(false);
  gmCamera camera(0);
  mlVector3D position(2.0f, 0.0f, 0.4f);
  mlVector3D origin = position;
  camera.ClipToCollisionScene(position, origin);
  EXPECT_FLOAT_EQ(position.z, 0.4f);
}

// Writes the short form, so 0.5 becomes "0.5". It keeps six significant digits, enough for the
// radii used here.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Takes the default text and gives the first two option sets their own radii. The label must match
// the written default to the last digit; if it is not found, replace throws std::out_of_range.
std::string OptionsWithRadii(float first, float second) {
  std::string text = tl::ConvertCameraOptions("");
  const std::string label = "ClippingCylinderRadius: 0.300000012";
  const std::size_t a = text.find(label);
  const std::size_t b = text.find(label, a + 1);
  // The later match is replaced first. The new text differs in length, so replacing the earlier
  // one first would shift the later one and make its offset wrong.
  text.replace(b, label.size(), "ClippingCylinderRadius: " + Number(second));
  text.replace(a, label.size(), "ClippingCylinderRadius: " + Number(first));
  return text;
}

TEST_F(CameraClipping, TheFirstOptionSetSizesTheSweep) {
  {
    tsTempDataRoot root;
    root.Write("Camera/DefaultOptions.txt", OptionsWithRadii(0.5f, 0.9f));
    gmCameraScriptOptions::Startup();
    gmCamera camera(0);
    Clip(camera, -1.0f);
    EXPECT_EQ(wall->radii.back(), 0.5f) << "the second block has no say";
    EXPECT_EQ(gmCameraScriptOptions::GetInstance()->GetSet(1).clippingCylinderRadius, 0.9f);
    // The death test runs in a child process, so the options here stay started and still need the
    // Shutdown below.
    EXPECT_EXIT(gmCameraScriptOptions::Startup(), ::testing::ExitedWithCode(1), "started already");
    gmCameraScriptOptions::Shutdown();
    EXPECT_EXIT(gmCameraScriptOptions::Shutdown(), ::testing::ExitedWithCode(1), "not started");
  }
  // Without the file every default stays.
  tsTempDataRoot empty;
  // Possible only because the first part shut the options down; a second Startup without that ends
  // the process.
  gmCameraScriptOptions::Startup();
  EXPECT_EQ(gmCameraScriptOptions::GetInstance()->GetSet(0).fieldOfView, 50.0f);
  EXPECT_EQ(gmCameraScriptOptions::GetClippingCylinderRadius(), 0.3f);
  gmCameraScriptOptions::Shutdown();
}

// Each radius replaces the one in the first set only, and a single bad value is enough to stop the
// start. Startup runs only in the child process, so the loop can repeat it without a Shutdown.
TEST(CameraOptions, ABadRadiusIsFatalNamingTheFile) {
  for (const char* radius : {"-0.1", "nan", "inf"}) {
    SCOPED_TRACE(radius);
    std::string text = tl::ConvertCameraOptions("");
    const std::string label = "ClippingCylinderRadius: 0.300000012";
    text.replace(text.find(label), label.size(), std::string("ClippingCylinderRadius: ") + radius);
    tsTempDataRoot root;
    root.Write("Camera/DefaultOptions.txt", text);
    EXPECT_EXIT(gmCameraScriptOptions::Startup(), ::testing::ExitedWithCode(1), "DefaultOptions.txt");
  }
}

// An empty input gives the defaults, and converting that text again must change nothing.
TEST(CameraOptions, TheWriterWritesWhatTheReaderReads) {
  const std::string written = tl::ConvertCameraOptions("");
  EXPECT_NE(written.find("~ScriptOptions"), std::string::npos);
  EXPECT_EQ(tl::ConvertCameraOptions(written), written);
  // The radii 0.75 and 0.25 are exact in binary, so their short form is also what the writer
  // produces. A value such as 0.3 comes back as 0.300000012, and the texts would differ.
  const std::string changed = OptionsWithRadii(0.75f, 0.25f);
  EXPECT_EQ(tl::ConvertCameraOptions(changed), changed);
}

}  // namespace
