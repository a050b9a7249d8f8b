// The sidekick in the air: pulled a little toward the player each frame, its horizontal speed limited, under
// a gravity that eases toward −70; it lands on ground no steeper than 45 degrees (or right under its feet)
// into Idle. The arc animation follows the vertical speed.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateFall : public gmSidekickState {
 public:
  static constexpr float c_sidekickGravity = -70.0f;
  // The launch speed that reaches a height of 6 under that gravity.
  static constexpr float c_fallJumpSpeed = 28.982753f;
  static constexpr float c_pullPerFrame = 0.1f;
  static constexpr float c_minimumHorizontalLimit = 20.0f;
  static constexpr float c_gravityEase = 0.2f;
  static constexpr float c_arcEase = 0.1f;
  static constexpr float c_castRadius = 0.5f;
  static constexpr float c_castTop = 3.0f;
  static constexpr float c_castBottom = 0.5f;
  static constexpr int c_castSceneTypes = 0x0F000000;
  static constexpr int c_castIgnore = 0xC0440;
  static constexpr float c_flatEnough = 0.707f;

  explicit gmSidekickStateFall(gmSidekickData& data, float jumpSpeed = c_fallJumpSpeed);
  float GetJumpSpeed() const { return m_jumpSpeed; }
  float GetGravityField() const { return m_gravity; }

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoPostUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;
  void DoStop(gmSidekickData& data) override;
  void ApplyArc(const gmSidekickData& data);
  // The landing: onto the ground, the land animation, Idle.
  void Land(gmSidekickData& data);

  hiState* m_arcAnim = nullptr;
  hiState* m_landAnim = nullptr;
  float m_gravity = c_sidekickGravity;
  float m_jumpSpeed;
  // Jump's: the time since the apex of the jump.
  float m_descentMarker = 0.0f;
};
