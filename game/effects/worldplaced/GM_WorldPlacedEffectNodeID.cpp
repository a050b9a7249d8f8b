/*
 * Owns and walks one level of the path tree, reaching deeper levels by recursion through the
 * children.
 */
#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeID.h"

#include "game/effects/worldplaced/GM_WorldPlacedEffectInstance.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstanceVisitor.h"

// Deleting the root therefore frees the whole tree; the scene-node instance is only pointed at and
// is left alone.
gmWorldPlacedEffectNodeID::~gmWorldPlacedEffectNodeID() {
  for (gmWorldPlacedEffectNodeID* child : m_children) delete child;
  for (gmWorldPlacedEffectInstance* instance : m_instances) delete instance;
}

void gmWorldPlacedEffectNodeID::ForEachInstance(const gmWorldPlacedEffectInstanceVisitor& visitor) const {
  for (gmWorldPlacedEffectNodeID* child : m_children) child->ForEachInstance(visitor);
  for (gmWorldPlacedEffectInstance* instance : m_instances) visitor.Visit(instance);
}

gmWorldPlacedEffectNodeID* gmWorldPlacedEffectNodeID::FindChild(const gxSceneNodeInstance* instance) const {
  // Paths match by instance address, so two instances of one prototype get separate children.
  for (gmWorldPlacedEffectNodeID* child : m_children)
    if (child->m_instance == instance) return child;
  return nullptr;
}
