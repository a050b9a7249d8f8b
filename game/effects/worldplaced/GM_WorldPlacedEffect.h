// One effect that the level places, by name (matched without regard to case): the placement nodes that use
// it and the archive's handle, fetched once with the meshes of its one placement when it has only one.
#pragma once
#include "game/effects/worldplaced/GM_WorldPlacedEffectHandle.h"

#include <string>

class gmWorldPlacedEffectNode;

class gmWorldPlacedEffect : public gmWorldPlacedEffectHandle {
 public:
  explicit gmWorldPlacedEffect(std::string name) : m_name(std::move(name)) {}

  // Once: with exactly one placement node, the mesh surfaces of its subtree become the effect's mesh list.
  void CreateDDEffect();
  const gmDataDrivenEffectHandle* GetDDEffect() const override { return m_effectHandle; }

  const std::string& GetName() const { return m_name; }
  int GetNodeCount() const { return m_nodeCount; }
  void AddNode(gmWorldPlacedEffectNode* node) {
    m_lastNode = node;
    ++m_nodeCount;
  }

 private:
  gmWorldPlacedEffectNode* m_lastNode = nullptr;
  int m_nodeCount = 0;
  const gmDataDrivenEffectHandle* m_effectHandle = nullptr;
  std::string m_name;
};
