// The base of the movement states in which the robot stands, walks, runs, falls or fights in robot form and
// aims at the same time: each frame it turns the aim yaw and pitch (the movement data's aimAngles z and y)
// by the look stick, slowed while a target lies in the aim cone, the pitch held within the character's
// limit; with no aiming input and the robot moving at least at walking pace the pitch eases back to the
// slope ahead along a critically damped spring. Then the movement data's own frame update runs.
#pragma once
#include "game/player/states/GM_MorphonState.h"

class gmMetaGameHeliantStaticData;
class gmMorphonStateHost;

class gmMorphonStateAim : public gmMorphonState {
 public:
  // The aim cone that slows the turn: 10° across by 15° up and down, within 100 times the zoom factor.
  static constexpr float c_slowConeAngle = 0.1745329f;
  static constexpr float c_slowConeElevation = 0.2617994f;
  static constexpr float c_slowConeRange = 100.0f;
  // Turn steps smaller than this are stick noise and change nothing.
  static constexpr float c_deadBand = 0.0005f;
  static constexpr float c_degreesToRadians = 0.0174533f;

  gmMorphonStateAim(const char* name, gmMorphonData* data);

  // Multiplies every aim turn; the look state sets the reciprocal of its zoom.
  void SetAimRateScale(float scale) { m_aimRateScale = scale; }
  float GetAimRateScale() const { return m_aimRateScale; }
  float GetYawRate() const { return m_yawRate; }
  float GetPitchRate() const { return m_pitchRate; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

  // The aiming update, then the movement data's update.
  void AimUpdate(gmMorphonData& data, float dt);
  // The movement data's post-update on the robot's body: turned, moved, the ground probed.
  static void MovementPostUpdate(gmMorphonData& data, float dt);

  static gmMorphonStateHost& Host(const gmMorphonData& data);
  static const gmMetaGameHeliantStaticData& Character(const gmMorphonData& data);
  // Whether the robot's input source reports `command` pressed this frame.
  static bool WasPressed(const gmMorphonData& data, int command);
  // Asks the robot for another state; the caller returns from its update at once.
  static void ChangeState(const gmMorphonData& data, int state);

 private:
  float m_aimRateScale = 1.0f;
  float m_yawRate = 0.0f;
  float m_pitchRate = 0.0f;
};
