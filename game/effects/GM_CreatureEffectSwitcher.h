// The render-effect switcher placed over a creature's nodes: it brackets their drawing and puts them through
// the creature-effect phases of its current effect (1 stealth, 4, 5 and 15 among those the actors use).
// Stand-in: it keeps its effect and velocity and records its calls; it changes no render state yet.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"

class gmCreatureEffectSwitcher : public gxSceneStateSwitcher {
 public:
  static constexpr int c_effectNone = 0;
  static constexpr int c_effectStealth = 1;

  gmCreatureEffectSwitcher();
  ~gmCreatureEffectSwitcher() override;

  void SetEffect(int effect);
  int GetEffect() const { return m_effect; }
  void Update();
  mlVector3D m_velocity = mlVector3DZero;

  // Level-of-detail actors skip the cell visibility test while this is set.
  static bool s_vitrionSensorOverride;
  static bool s_effectsEnabled;

 private:
  int m_effect = c_effectNone;
};
