// One phase of the creature-effects list: what the traversal adds here is filed into that phase; drawing
// draws the phase between this list's behaviour hooks when it holds anything.
#pragma once
#include "graphics/scene/GX_DisplayList.h"

class gmDisplayList_CreatureEffects;

class gmDisplayListProxy_CreatureEffects : public gxDisplayList {
 public:
  gmDisplayListProxy_CreatureEffects(gmDisplayList_CreatureEffects* shared, int phase)
      : m_shared(shared), m_phase(phase) {}

  void Clear() override;
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  void Render() override;
  void Reserve(int count) override;
  void Release() override;
  // The items of its phase.
  int GetNodeCount() const override;

  gmDisplayList_CreatureEffects* GetSharedList() const { return m_shared; }
  int GetPhase() const { return m_phase; }

 private:
  gmDisplayList_CreatureEffects* m_shared;
  int m_phase;
};
