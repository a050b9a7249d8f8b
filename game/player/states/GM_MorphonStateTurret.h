// The robot manning a gun turret of the level: pinned to the turret's seat, it turns the aim with both sticks
// through rate springs (no auto-centring), the turret follows the aim, command 59 fires both guns together
// every 0.5 s and command 58 fires them in turn every 0.25 s (gun 1 first). Jump (47) leaves in a jump; leaving
// gives the turret back. No companion can be used meanwhile.
#pragma once
#include "foundation/maths/UT_Spring.h"
#include "game/player/states/GM_MorphonState.h"

#include <array>

class gmMetaGameHeliantStaticData;

class gmMorphonStateTurret : public gmMorphonState {
 public:
  static constexpr const char* c_name = "Turret";
  static constexpr const char* c_driverPose = "DriverPose";
  static constexpr int c_commandJump = 47;
  static constexpr int c_commandFireAlternate = 58;
  static constexpr int c_commandFirePaired = 59;
  static constexpr int c_stateJump = 3;
  static constexpr int c_camera = 5;
  static constexpr float c_blendTime = 0.3f;
  static constexpr float c_springStiffness = 20.0f;
  static constexpr float c_springDamping = 9.0f;
  static constexpr float c_coolDown = 0.5f;
  static constexpr float c_alternateCoolDown = 0.25f;
  static constexpr float c_deadBand = 0.0005f;
  static constexpr float c_degreesToRadians = 0.0174533f;
  // The aim cone that slows the turn: 10° across by 15° up and down, within 100 times the zoom factor.
  static constexpr float c_slowConeRange = 100.0f;
  static constexpr float c_slowConeAngle = 0.1745329f;
  static constexpr float c_slowConeElevation = 0.2617994f;

  explicit gmMorphonStateTurret(gmMorphonData* data);

  // The aim turned by both sticks through the rate springs.
  void UpdateTurning(gmMorphonData& data, float dt);

  float GetCoolDown(int weapon) const { return m_coolDown[static_cast<std::size_t>(weapon & 1)]; }
  // Set: gun 0 fires next in alternating fire; clear: gun 1.
  bool GetAlternateSelector() const { return m_alternate; }
  const utSpring& GetPitchSpring() const { return m_pitchRate; }
  const utSpring& GetYawSpring() const { return m_yawRate; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  utSpring m_pitchRate{0.0f, c_springStiffness, c_springDamping};
  utSpring m_yawRate{0.0f, c_springStiffness, c_springDamping};
  std::array<float, 2> m_coolDown{};
  bool m_alternate = false;
};
