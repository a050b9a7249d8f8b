// Player 0's creature walked by the left stick as the game's input hands it on (commands 74 and 75, game
// mode): away from the camera for the stick pushed up, to its right for the stick pushed right, standing
// inside the dead zone and in any other command mode, turned the way it walks.
#include "game/player/GM_MorphonCreature.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_SymbolMaps.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class MorphonCreatureWalk : public ::testing::Test {
 protected:
  void SetUp() override { m_pad.Start(); }
  void TearDown() override { m_pad.Stop(); }
  void Frame() { m_pad.Frame(); }

  static constexpr float kStep = testsupport::GameCommandPad::kStep;
  testsupport::GameCommandPad m_pad;
  testsupport::PadSource& m_pads = m_pad.pads;
  gmInputManager& m_input = m_pad.input;
};

TEST_F(MorphonCreatureWalk, TheLeftStickWalksItAsTheCameraSeesIt) {
  // Without a view the camera looks along +X: its right is -Y.
  struct Case {
    const char* name;
    std::uint8_t x, y;  // the left stick's bytes
    int mode;
    float dx, dy;  // the way it goes, per unit
    float heading;
  };
  const Case cases[] = {
      {"up", 128, 0, 2, 1.0f, 0.0f, 0.0f},
      {"down", 128, 255, 2, -1.0f, 0.0f, 180.0f},
      {"right", 255, 128, 2, 0.0f, -1.0f, -90.0f},
      {"left", 0, 128, 2, 0.0f, 1.0f, 90.0f},
      {"centred", 128, 128, 2, 0.0f, 0.0f, -90.0f},
      {"inside the dead zone", 140, 118, 2, 0.0f, 0.0f, -90.0f},
      {"front-end mode", 255, 128, 1, 0.0f, 0.0f, -90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_input.SetCommandMode(c.mode);
    m_pads.pads[0].axes[2] = c.x;
    m_pads.pads[0].axes[3] = c.y;
    Frame();
    gxSceneNode scene;
    gmMorphonCreature creature(0, scene, 0, mlVector3D(1.0f, 2.0f, 0.5f), -90.0f, 1.0f);
    EXPECT_EQ(creature.GetPosition().z, 0.0f) << "on the ground";
    const int frames = 30;
    for (int i = 0; i < frames; ++i) creature.Update(kStep);
    const float moved = gmMorphonCreature::c_walkSpeed * kStep * frames;
    EXPECT_NEAR(creature.GetPosition().x, 1.0f + c.dx * moved, 0.05f);
    EXPECT_NEAR(creature.GetPosition().y, 2.0f + c.dy * moved, 0.05f);
    EXPECT_EQ(creature.IsMoving(), c.dx != 0.0f || c.dy != 0.0f);
    EXPECT_NEAR(std::remainder(creature.GetHeadingDegrees() - c.heading, 360.0f), 0.0f, 1.0f);
  }
}

// On the sample level's collision scene: the ramp (x 4 to 6) rises from the ground at y 2 to 1.0 at y 6.
TEST_F(MorphonCreatureWalk, ItStandsOnWhatTheCollisionSceneFindsUpTheRampAndDown) {
  tsTempDataRoot root;
  root.Write("collision/scenematerial.tmd", ts::SampleDataFile("collision/scenematerial.tmd"));
  root.Write("collision/SceneMaterialDescription.tdb", ts::SampleDataFile("collision/SceneMaterialDescription.tdb"));
  root.Write("CollisionScene.CollisionScene", ts::SampleCollisionSceneFile());
  dbDictionaryManager::Startup(true);
  gmCollisionManager::Startup();
  gmCollisionSceneManager::GetInstance()->LoadCollisionScene();
  gxSceneNode scene;
  // Walking along the ramp's middle, the ramp's height is (y - 2) / 4 between y 2 and 6.
  const auto rampHeight = [](float y) { return std::clamp((y - 2.0f) / 4.0f, 0.0f, 1.0f); };
  for (const float startX : {4.5f, 5.0f, 5.7f}) {
    SCOPED_TRACE(startX);
    gmMorphonCreature creature(0, scene, 0, mlVector3D(startX, 0.0f, 3.0f), 90.0f, 1.0f);
    EXPECT_NEAR(creature.GetPosition().z, 0.0f, 0.01f) << "it starts on the ground";
    m_pads.pads[0].axes[2] = 0;  // left: +y
    m_pads.pads[0].axes[3] = 128;
    Frame();
    float highest = 0.0f;
    while (creature.GetPosition().y < 5.95f) {
      creature.Update(kStep);
      const mlVector3D& p = creature.GetPosition();
      if (p.y < 5.95f) {
        EXPECT_NEAR(p.z, rampHeight(p.y), 0.02f) << "at y " << p.y;
      }
      highest = std::max(highest, p.z);
    }
    EXPECT_NEAR(highest, 1.0f, 0.03f) << "the ramp's high end";
    // Back down the slope to the ground.
    m_pads.pads[0].axes[2] = 255;  // right: -y
    Frame();
    while (creature.GetPosition().y > 0.0f) {
      creature.Update(kStep);
      const mlVector3D& p = creature.GetPosition();
      EXPECT_NEAR(p.z, rampHeight(p.y), 0.02f) << "at y " << p.y;
    }
    EXPECT_NEAR(creature.GetPosition().z, 0.0f, 0.01f);
    m_pads.pads[0].axes[2] = 128;
    Frame();
  }
  // Off the ramp's high end it drops to the ground; a box top higher than a step stays under it.
  {
    gmMorphonCreature creature(0, scene, 0, mlVector3D(5.0f, 7.0f, 1.0f), 90.0f, 1.0f);
    EXPECT_NEAR(creature.GetPosition().z, 0.0f, 0.01f);
    gmMorphonCreature beside(0, scene, 0, mlVector3D(3.0f, 0.0f, 0.0f), 90.0f, 1.0f);
    EXPECT_NEAR(beside.GetPosition().z, 0.0f, 0.01f) << "inside box A, whose top is a whole unit up";
    gmMorphonCreature onTop(0, scene, 0, mlVector3D(3.0f, 0.0f, 0.8f), 90.0f, 1.0f);
    EXPECT_NEAR(onTop.GetPosition().z, 1.0f, 0.01f) << "within a step of box A's top";
  }
  gmCollisionManager::Shutdown();
  dbDictionaryManager::Shutdown();
}

}  // namespace
