// One phase of the creature list: entries go to the shared list; drawing draws the shared list's phase
// between this list's behaviour hooks.
#pragma once
#include "graphics/scene/GX_DisplayList.h"

class gmDisplayList_CreatureEffects;

class gmDisplayList_CreatureEffectsProxy : public gxDisplayList {
 public:
  gmDisplayList_CreatureEffectsProxy(gmDisplayList_CreatureEffects* shared, int phase)
      : m_shared(shared), m_phase(phase) {}

  void Clear() override {}
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  void Render() override;
  void Reserve(int) override {}
  void Release() override {}
  // The entries of its phase.
  int GetNodeCount() const override;

  gmDisplayList_CreatureEffects* GetSharedList() const { return m_shared; }
  int GetPhase() const { return m_phase; }

 private:
  gmDisplayList_CreatureEffects* m_shared;
  int m_phase;
};
