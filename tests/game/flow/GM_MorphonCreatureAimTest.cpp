// The aim player 0's creature writes every frame while the torso's aiming is a stand-in: the point it
// targets (its aim angles, 100 units out) and that point's distance from view 0's camera, or from the robot
// when there is no view; no weapon has a target.
#include "game/flow/GM_MorphonCreature.h"

#include "foundation/maths/ML_Transform.h"
#include "game/player/GM_MorphonData.h"
#include "game/render/GM_ViewManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MorphonCreatureAim : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pad.Start();
    m_pad.input.SetCommandMode(2);
    m_pad.Frame();
  }
  void TearDown() override { m_pad.Stop(); }

  static constexpr float kStep = testsupport::GameCommandPad::kStep;
  testsupport::GameCommandPad m_pad;
};

void ExpectNear(const mlVector3D& got, const mlVector3D& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(MorphonCreatureAim, TheAimFollowsTheAimAnglesAndIsMeasuredFromTheRobotWithoutAView) {
  struct Case {
    float pitch, yaw;
    mlVector3D direction;
  };
  const float r = std::sqrt(0.5f);
  // A negative pitch looks up.
  const Case cases[] = {{0.0f, 0.0f, mlVector3D(1.0f, 0.0f, 0.0f)},
                        {0.0f, 1.5707963f, mlVector3D(0.0f, 1.0f, 0.0f)},
                        {-0.7853982f, 0.0f, mlVector3D(r, 0.0f, r)},
                        {0.7853982f, 3.1415927f, mlVector3D(-r, 0.0f, -r)}};
  for (const Case& c : cases) {
    gxSceneNode scene;
    gmMorphonCreature creature(0, scene, 0, mlVector3D(1.0f, 2.0f, 0.0f), 0.0f, 1.0f);
    creature.GetMorphonData().targetFlags[0] = true;
    creature.SetAim(c.pitch, c.yaw);
    creature.Update(kStep);
    const gmMorphonData& data = creature.GetMorphonData();
    const mlVector3D at = creature.GetPosition();
    ExpectNear(data.aimPoint, at + c.direction * gmMorphonCreature::c_targetDistance);
    EXPECT_NEAR(data.aimDistance, gmMorphonCreature::c_targetDistance, 1e-3f) << c.pitch << " " << c.yaw;
    EXPECT_FALSE(data.targetFlags[0]);
    EXPECT_FALSE(data.targetFlags[1]);
  }
}

TEST_F(MorphonCreatureAim, WithAViewTheDistanceIsTheCamerasAndFollowsItFrameByFrame) {
  tsRecordingDevice device;
  device.displayModeInfo.width = 640;
  device.displayModeInfo.height = 448;
  gxScene scene;
  {
    gmViewManager views;
    views.CreateView(1, &scene);
    gmMorphonCreature creature(0, scene, 0, mlVector3D(0.0f, 0.0f, 0.0f), 0.0f, 1.0f);
    creature.SetAim(0.0f, 0.0f);
    // The camera behind the robot, then beside the aim point, then level with it off to one side.
    const float behind = 12.0f;
    const mlVector3D places[] = {mlVector3D(-behind, 0.0f, 0.0f), mlVector3D(96.0f, 0.0f, 0.0f),
                                 mlVector3D(100.0f, 30.0f, 40.0f)};
    const float distances[] = {100.0f + behind, 4.0f, 50.0f};
    for (int i = 0; i < 3; ++i) {
      views.GetCamera(0)->SetPosition(places[i]);
      creature.Update(kStep);
      const gmMorphonData& data = creature.GetMorphonData();
      ExpectNear(data.aimPoint, creature.GetPosition() + mlVector3D(gmMorphonCreature::c_targetDistance, 0.0f, 0.0f));
      EXPECT_NEAR(data.aimDistance, distances[i], 1e-3f) << "camera place " << i;
    }
  }
}

}  // namespace
