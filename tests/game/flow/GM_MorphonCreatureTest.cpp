// Player 0's creature walked by the left stick as the game's input hands it on (commands 74 and 75, game
// mode): away from the camera for the stick pushed up, to its right for the stick pushed right, standing
// inside the dead zone and in any other command mode, turned the way it walks.
#include "game/flow/GM_MorphonCreature.h"

#include "game/flow/GM_InputConfigUtil.h"
#include "game/flow/GM_InputManager.h"
#include "game/flow/GM_Options.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_SymbolMaps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MorphonCreatureWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::WriteSampleSymbolMaps(m_environment);
    gmInputConfigUtil::InitConfigMaps();
    gmOptions::Startup();
    m_pads.pads[0].kind = platform::pad::Kind::DualShock2;
    m_input.Startup(gmInputManagerSymbolMapConversion_TextOnly);
    m_input.SetCommandMode(2);
    for (int i = 0; i < 12; ++i) Frame();
  }
  void TearDown() override {
    m_input.Shutdown();
    gmOptions::Shutdown();
  }
  void Frame() {
    gxPerformanceManager::CountDisplayRefresh();
    gxPerformanceManager::CountDisplayRefresh();
    platform::pad::SetFrame(++m_frame);
    m_input.Update(kStep);
  }

  static constexpr float kStep = 1.0f / 30.0f;
  testsupport::PadPortEnvironment m_environment;
  testsupport::PadSource m_pads;
  gmInputManager m_input;
  unsigned m_frame = 0;
};

TEST_F(MorphonCreatureWalk, TheLeftStickWalksItAsTheCameraSeesIt) {
  // Without a view the camera looks along +X: its right is -Y.
  struct Case {
    const char* name;
    std::uint8_t x, y;  // the left stick's bytes
    int mode;
    float dx, dy;       // the way it goes, per unit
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

}  // namespace
