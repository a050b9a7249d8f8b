// What the camera-script tests share: a creature that stands where a test puts it, facing any way, of any
// creature type; and the player's robot in an empty scene with pad 0 under the test's hand. Header-only.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_GameCommandPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace camtest {

constexpr float kStep = 1.0f / 30.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;

class StandingCreature : public gmCreatureBase {
 public:
  StandingCreature(std::uint64_t type, const mlVector3D& position, float yaw = 0.0f)
      : gmCreatureBase(nullptr, type), m_position(position), m_yaw(yaw) {}
  mlVector3D GetPosition() const override { return m_position; }
  mlQuaternion GetOrientation() const override {
    return mlQuaternion(std::cos(0.5f * m_yaw), 0.0f, 0.0f, std::sin(0.5f * m_yaw));
  }
  mlVector3D m_position;
  float m_yaw;
};

inline mlQuaternion RotationZ(float angle) {
  return mlQuaternion(std::cos(0.5f * angle), 0.0f, 0.0f, std::sin(0.5f * angle));
}

inline void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// One update of a script as the camera gives it: the tween, both hooks.
inline void Update(gmCameraScript& script, float dt = kStep, const mlVector3D& camera = mlVector3DZero,
                   const mlQuaternion& orientation = mlQuaternionIdentity) {
  script.Update(dt, camera, orientation, mlVector3DZero, 0.0f);
}

// Active at full weight, just activated.
inline void Activate(gmCameraScript& script) {
  script.SetActive(false);
  script.SetActive(true);
  script.SetWeight(1.0f);
}

class RobotTest : public ::testing::Test {
 protected:
  RobotTest() : character(*gmMetaGame::GetStaticData()->GetHeliantStaticData(0)) {}
  void SetUp() override { pad.Start(); }
  void TearDown() override { pad.Stop(); }
  // The pad's sticks as report bytes (128 centred), read by the next frame.
  void Sticks(std::uint8_t rightX, std::uint8_t rightY, std::uint8_t leftX, std::uint8_t leftY) {
    pad.pads.pads[0].axes[0] = rightX;
    pad.pads.pads[0].axes[1] = rightY;
    pad.pads.pads[0].axes[2] = leftX;
    pad.pads.pads[0].axes[3] = leftY;
    pad.Frame();
  }
  void Buttons(std::uint16_t buttons) {
    pad.pads.pads[0].buttons = buttons;
    pad.pads.pads[0].PressuresFromButtons();
    pad.Frame();
  }

  const gmMetaGameHeliantStaticData& character;
  testsupport::GameCommandPad pad;
  gxScene scene;
};

}  // namespace camtest
