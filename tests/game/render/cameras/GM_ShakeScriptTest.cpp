// The camera shake: shakes of one preset gather in one record held to its limit, each axis oscillates on its
// own period and dies away, the camera moves by the offset without turning, and only a camera at the
// standard field of view shakes.
#include "game/render/cameras/GM_ShakeScript.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "game/render/cameras/GM_CameraShakeParameters.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/scene/GX_Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// -0.1 x amplitude x the fast cosine of the phase, as the script reckons it.
float Offset(float amplitude, float phase, float period, float scale) {
  // The sign comes from the scale, passed as -0.1. A third of a period is 120 degrees with cosine
  // -0.5, so amplitude 0.93 gives about +0.0465.
  return amplitude * mlCosFast(mlAngleNormalise(mlTwoPi * phase / period)) * scale;
}

// Sets up one view whose camera is driven by an ordinary script at a known place, with the shake
// added on top. Any departure of the camera from (1, 2, 3) is therefore the shake's doing.
class Shake : public ::testing::Test {
 protected:
  void SetUp() override {
    views.CreateView(1, &scene);
    view = views.GetView(0);
    camera = view->GetCamera();
    shake = view->GetShakeScript();
    // The camera's own script, at the standard field of view, looking along +X from (1, 2, 3).
    script = new gmCameraScript;
    script->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    script->SetFocusPoint(mlVector3D(11.0f, 2.0f, 3.0f));
    script->SetFieldOfView(55.0f);
    script->SetWeight(1.0f);
    // The view works with the script from here on; the fixture keeps the pointer so that a test
    // can change the field of view.
    view->InstallScript(gmView::Fixed, script);
    script->SetActive(true);
    // The shake judges the field of view that the previous update left on the camera. This update
    // with dt 0 puts 55 there first, with the shake switched off so that it takes no part.
    shake->SetActive(false);
    camera->UpdateScripts(0.0f);
    shake->SetActive(true);
  }
  // The flag is global, so the widescreen test would otherwise change the tests after it.
  void TearDown() override { g_isWidescreen = false; }

  gxScene scene;
  gmViewManager views;
  gmView* view = nullptr;
  gmCamera* camera = nullptr;
  gmShakeScript* shake = nullptr;
  gmCameraScript* script = nullptr;
};

TEST_F(Shake, ItIsAnAdditiveScriptThatAddsNoFieldOfViewOrUp) {
  EXPECT_TRUE(shake->IsAdditive());
  // The values of an additive script are added to the camera's own, so zero leaves the field of
  // view and the up vector as they are.
  EXPECT_EQ(shake->GetFieldOfView(), 0.0f);
  EXPECT_EQ(shake->GetUpVector().z, 0.0f);
  EXPECT_FLOAT_EQ(shake->GetMotionBlurWeight(), 0.3f);
  EXPECT_EQ(shake->GetRecordCount(), 0);
}

TEST_F(Shake, ShakesOfOnePresetGatherAndAreHeldToItsLimit) {
  // One row per AddShake on the same script, so each row builds on those before it: records is the
  // count afterwards, record the index to look at.
  struct Step {
    mlVector3D amplitude;
    const gmCameraShakeParameters* preset;
    int records;
    int record;
    mlVector3D expected;
  };
  // The limit holds each axis by itself and in both directions. In the third row y goes from 2 to
  // 2 - 7 = -5 and is held to -2, while x and z stay.
  const Step steps[] = {
      {{0.0f, 1.5f, 1.5f}, &gmCameraShakeParameters_HighFrequencyShake, 1, 0, {0.0f, 1.5f, 1.5f}},
      // The second in the frame: 3.0 up is held to 2.0, -0.5 across stays.
      {{-0.5f, 1.5f, 1.5f}, &gmCameraShakeParameters_HighFrequencyShake, 1, 0, {-0.5f, 2.0f, 2.0f}},
      {{0.0f, -7.0f, 0.0f}, &gmCameraShakeParameters_HighFrequencyShake, 1, 0, {-0.5f, -2.0f, 2.0f}},
      {{20.0f, 0.0f, 0.0f}, &gmCameraShakeParameters_LowFrequencyShake, 2, 1, {10.0f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, 0.5f}, &gmCameraShakeParameters_HighFrequencyPositionShake, 3, 2, {0.0f, 0.0f, 0.1f}},
  };
  for (const Step& s : steps) {
    shake->AddShake(s.amplitude, *s.preset);
    EXPECT_EQ(shake->GetRecordCount(), s.records);
    const mlVector3D& a = shake->GetRecord(s.record).amplitude;
    EXPECT_EQ(a.x, s.expected.x);
    EXPECT_EQ(a.y, s.expected.y);
    EXPECT_EQ(a.z, s.expected.z);
  }
  // Parameters that differ only in their limit share a record, which keeps its own limit.
  gmCameraShakeParameters wider = gmCameraShakeParameters_HighFrequencyShake;
  wider.limit = 50.0f;
  // 2 + 9 = 11 is within the 50 passed here but above the record's own 2, and the record's limit
  // wins.
  shake->AddShake(mlVector3D(0.0f, 0.0f, 9.0f), wider);
  EXPECT_EQ(shake->GetRecordCount(), 3);
  EXPECT_EQ(shake->GetRecord(0).amplitude.z, 2.0f);
  // Eight records at most: a ninth kind of shake is lost.
  for (int i = 0; i < 8; ++i) {
    // The decay alone sets these apart, which is enough for a record each. Three exist already, so
    // i = 0 to 4 fill indices 3 to 7 and the last three are dropped.
    gmCameraShakeParameters other = gmCameraShakeParameters_LowFrequencyShake;
    other.decay = 0.5f + 0.01f * static_cast<float>(i);
    shake->AddShake(mlVector3D(1.0f, 0.0f, 0.0f), other);
  }
  EXPECT_EQ(shake->GetRecordCount(), 8);
  // 0.5 + 0.01 x 4, the last one that found room; later shakes do not push out earlier ones.
  EXPECT_EQ(shake->GetRecord(7).parameters.decay, 0.54f);
}

TEST_F(Shake, AnUpwardShakeMovesTheCameraWithoutTurningIt) {
  const float dt = 1.0f / 30.0f;
  shake->AddShake(mlVector3D(0.0f, 0.0f, 1.0f), gmCameraShakeParameters_HighFrequencyShake);
  camera->UpdateScripts(dt);
  // The amplitude decays before it is used, so the first offset already has 0.93 in place of 1.
  const float offset = Offset(0.93f, dt, 0.1f, -0.1f);
  // Checks the helper against the standard cosine, so that an error in the fast cosine cannot hide
  // on both sides of the comparisons below.
  EXPECT_NEAR(offset, -0.1f * 0.93f * std::cos(mlTwoPi * dt / 0.1f), 1e-3f);
  EXPECT_FLOAT_EQ(shake->GetPosition().z, offset);
  EXPECT_FLOAT_EQ(shake->GetFocusPoint().z, offset);
  EXPECT_EQ(shake->GetPosition().x, 0.0f);
  const mlTransform& at = *camera->GetLocalToParentTransform();
  EXPECT_FLOAT_EQ(at.GetTranslation().z, 3.0f + offset);
  EXPECT_FLOAT_EQ(at.GetTranslation().x, 1.0f);
  EXPECT_FLOAT_EQ(at.GetMatrix().row0.x, 1.0f) << "position and focus move together";
  // Rumble follows the decayed amplitude: 0.93 / 2 / 15 = 0.031.
  EXPECT_FLOAT_EQ(shake->GetRumbleStrength(), 0.93f / 2.0f / 15.0f);
  EXPECT_NEAR(shake->GetRumbleStrength(), 0.031f, 1e-6f);
  // The second update: the phase goes on, the amplitude decays again.
  camera->UpdateScripts(dt);
  // Two thirds of a period is 240 degrees, again with cosine -0.5, so the offset differs from the
  // first by the second decay alone.
  EXPECT_FLOAT_EQ(shake->GetPosition().z, Offset(0.93f * 0.93f, 2.0f * dt, 0.1f, -0.1f));
  // Past a whole period the phase wraps.
  for (int i = 0; i < 2; ++i) camera->UpdateScripts(dt);
  EXPECT_LT(shake->GetRecord(0).phase.z, 0.1f);
  // Four updates make 0.1333, less one period of 0.1 leaves 0.0333. The x axis has a longer period
  // and has not wrapped yet.
  EXPECT_NEAR(shake->GetRecord(0).phase.z, 4.0f * dt - 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(shake->GetRecord(0).phase.x, 4.0f * dt) << "each axis keeps its own period";
}

TEST_F(Shake, OnlyACameraAtTheStandardFieldOfViewShakes) {
  const float dt = 1.0f / 30.0f;
  script->SetFieldOfView(60.0f);
  // Puts 60 on the camera before the shake is added, by the same quiet update as in SetUp.
  shake->SetActive(false);
  camera->UpdateScripts(0.0f);
  shake->SetActive(true);
  shake->AddShake(mlVector3D(0.0f, 0.0f, 1.0f), gmCameraShakeParameters_HighFrequencyShake);
  camera->UpdateScripts(dt);
  EXPECT_EQ(shake->GetPosition().z, 0.0f);
  EXPECT_EQ(shake->GetRumbleStrength(), 0.0f);
  // Neither decay nor phase moves while the field of view is wrong, so the shake is postponed and
  // not used up.
  EXPECT_EQ(shake->GetRecord(0).amplitude.z, 1.0f) << "the record waits";
  EXPECT_EQ(shake->GetRecord(0).phase.z, 0.0f);
  EXPECT_FLOAT_EQ(camera->GetLocalToParentTransform()->GetTranslation().z, 3.0f);
  // Back at 55 it plays out from where it stood.
  script->SetFieldOfView(55.0f);
  camera->UpdateScripts(dt);
  // Two updates, but one step of shaking: the first still finds 60 from the update before and puts
  // 55 in place, the second shakes.
  camera->UpdateScripts(dt);
  EXPECT_FLOAT_EQ(shake->GetPosition().z, Offset(0.93f, dt, 0.1f, -0.1f));
}

TEST_F(Shake, WidescreenShakesAtTheStandardFieldOfViewBeforeItIsWidened) {
  g_isWidescreen = true;
  camera->UpdateScripts(0.0f);
  // The camera now reads about 73.3, so a comparison of this widened value with 55 would stop
  // every shake in widescreen.
  EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 55.0f * 1.3333333f);
  shake->AddShake(mlVector3D(0.0f, 0.0f, 1.0f), gmCameraShakeParameters_HighFrequencyShake);
  camera->UpdateScripts(1.0f / 30.0f);
  EXPECT_NE(shake->GetPosition().z, 0.0f);
}

TEST_F(Shake, AnInactiveScriptStillGathersButDoesNotDecay) {
  shake->SetActive(false);
  shake->AddShake(mlVector3D(0.0f, 0.0f, 1.0f), gmCameraShakeParameters_HighFrequencyShake);
  shake->AddShake(mlVector3D(0.0f, 0.0f, 0.5f), gmCameraShakeParameters_HighFrequencyShake);
  for (int i = 0; i < 5; ++i) camera->UpdateScripts(1.0f / 30.0f);
  // 1 + 0.5 stays below the limit of 2. Had the script been active, five decays would have brought
  // it down to about 1.04.
  EXPECT_EQ(shake->GetRecord(0).amplitude.z, 1.5f);
  EXPECT_FLOAT_EQ(camera->GetLocalToParentTransform()->GetTranslation().z, 3.0f);
}

TEST(ShakeDeath, APeriodNotAboveZeroIsFatal) {
  // NaN is in the list because it compares false with everything: it is caught by a check for
  // above 0, but would slip through one for 0 or less.
  for (const float period : {0.0f, -0.1f, std::nanf("")}) {
    gmShakeScript shake;
    gmCameraShakeParameters bad = gmCameraShakeParameters_LowFrequencyShake;
    bad.period.y = period;
    // The exit happens in a child process, so the loop goes on to the next period. The y axis
    // alone is bad, which shows that one faulty axis is enough.
    EXPECT_EXIT(shake.AddShake(mlVector3D(1.0f, 1.0f, 1.0f), bad), ::testing::ExitedWithCode(1), "not above 0");
  }
}

TEST(ShakeWithoutViews, NothingShakesWithoutView0) {
  gmShakeScript shake;
  // Full weight and a field of view of 55 rule out the other reasons for stillness; what is
  // lacking is a view.
  shake.SetWeight(1.0f);
  shake.AddShake(mlVector3D(0.0f, 0.0f, 1.0f), gmCameraShakeParameters_HighFrequencyShake);
  shake.Update(1.0f / 30.0f, mlVector3DZero, mlQuaternionIdentity, mlVector3DZero, 55.0f);
  EXPECT_EQ(shake.GetPosition().z, 0.0f);
  // The static lookup answers null without a view, so a caller has to check the result.
  EXPECT_EQ(gmShakeScript::GetViewShakeScript(0), nullptr);
}

}  // namespace
