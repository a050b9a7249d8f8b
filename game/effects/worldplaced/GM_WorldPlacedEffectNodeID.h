// A node of the tree of instance paths that lead to placements: the scene-node instance it stands for (null at
// the root), the paths below it and the placements met directly under it.
#pragma once
#include <vector>

class gxSceneNodeInstance;
class gmWorldPlacedEffectInstance;
class gmWorldPlacedEffectInstanceVisitor;

class gmWorldPlacedEffectNodeID {
 public:
  explicit gmWorldPlacedEffectNodeID(gxSceneNodeInstance* instance) : m_instance(instance) {}
  // Children first, then the own instances.
  ~gmWorldPlacedEffectNodeID();
  gmWorldPlacedEffectNodeID(const gmWorldPlacedEffectNodeID&) = delete;
  gmWorldPlacedEffectNodeID& operator=(const gmWorldPlacedEffectNodeID&) = delete;

  // Each child's subtree in order, then the own instances in order.
  void ForEachInstance(const gmWorldPlacedEffectInstanceVisitor& visitor) const;
  // The child standing for that instance, or null.
  gmWorldPlacedEffectNodeID* FindChild(const gxSceneNodeInstance* instance) const;

  gxSceneNodeInstance* GetInstance() const { return m_instance; }
  std::vector<gmWorldPlacedEffectNodeID*>& GetChildren() { return m_children; }
  std::vector<gmWorldPlacedEffectInstance*>& GetInstances() { return m_instances; }

 private:
  gxSceneNodeInstance* m_instance;
  std::vector<gmWorldPlacedEffectNodeID*> m_children;
  std::vector<gmWorldPlacedEffectInstance*> m_instances;
};
