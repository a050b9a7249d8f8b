// The robot's close-combat combo: one "Melee" animation holds every blow of the character's combo. Each blow
// has its striking node, a collision window in which a damage sphere rides on that node, a window in which a
// press of 58 asks for the next blow, and its end; the combo goes on only when asked in time and a target
// stands within 6 in a 70° by 50° cone, else the robot is idle again. The robot keeps aiming and slides to a
// stop; no companion is used meanwhile.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonStateAim.h"

class gmMorphonStateMelee : public gmMorphonStateAim {
 public:
  // Its name is the idle's: the combo shows as idle to whoever asks for the state's name.
  static constexpr const char* c_name = "Idle";
  static constexpr const char* c_animation = "Melee";
  static constexpr int c_commandMelee = 58;
  static constexpr int c_stateIdle = 0;
  static constexpr int c_camera = 5;
  static constexpr float c_cameraBlend = 0.3f;
  static constexpr float c_fadeIn = 0.1f;
  static constexpr float c_targetRange = 6.0f;
  static constexpr float c_targetAngle = 1.2217305f;
  static constexpr float c_targetElevation = 0.8726646f;

  explicit gmMorphonStateMelee(gmMorphonData* data);

  int GetHitCount() const { return m_hitCount; }
  int GetCurrentHit() const { return m_currentHit; }
  bool IsComboRequested() const { return m_comboRequested; }
  bool IsSphereLive() const { return m_sphereLive; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoPostPostUpdate(gmMorphonData& data, float dt) override;

 private:
  void ImpactWithNode(gmMorphonData& data, const mlVector3D& position, bool firstImpact);
  void SphereOff(gmMorphonData& data);

  int m_hitCount = 0;
  int m_currentHit = 0;
  bool m_firstImpact = true;
  bool m_comboRequested = false;
  bool m_sphereLive = false;
};
