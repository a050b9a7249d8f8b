// The render-effect switcher placed over a creature's nodes. While the traversal passes it with an effect
// set, it captures the creature's nodes into a sub-list of the creature-effects list and files the sub-list
// into the phases its effect draws in, each with the render mode of that pass; drawing a phase calls it
// before and after the captured nodes, and it sets and resets the list's render mode.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"

class gmDisplayList_CreatureEffects;

class gmCreatureEffectSwitcher : public gxSceneStateSwitcher {
 public:
  static constexpr int c_effectNone = 0;
  static constexpr int c_effectStealth = 1;

  // One pass of an effect: the phase it draws in and the list's render mode while it does.
  struct Pass {
    int phase;
    int renderMode;
  };
  static constexpr int c_maxPasses = 2;

  gmCreatureEffectSwitcher();
  ~gmCreatureEffectSwitcher() override;

  void SetEffect(int effect);
  int GetEffect() const { return m_effect; }
  void Update();
  mlVector3D m_velocity = mlVector3DZero;
  // The projected shadow's strength under the current effect (full until effects dim it).
  float GetShadowIntensity() const { return 1.0f; }

  // Captures the subtree into a sub-list of the creature-effects list when an effect is set.
  void Cull() override;
  // Around the captured nodes of one pass: the pass's render mode, then mode 0 and no override.
  virtual void PreRender(int phase, int index);
  virtual void PostRender(int phase, int index);
  // The list it captured into this frame (null when it captured nothing).
  gmDisplayList_CreatureEffects* GetCaptureList() const { return m_list; }

  // The passes of an effect (none for effect 0: the nodes draw in phase 1 as they are).
  static int GetPasses(int effect, Pass (&passes)[c_maxPasses]);

  // Level-of-detail actors skip the cell visibility test while this is set.
  static bool s_vitrionSensorOverride;
  // While on, every creature shows its energy-sensor render effect.
  static void VitrionSensorOverride(bool on) { s_vitrionSensorOverride = on; }
  static bool s_effectsEnabled;

 private:
  int m_effect = c_effectNone;

 protected:
  gmDisplayList_CreatureEffects* m_list = nullptr;
};
