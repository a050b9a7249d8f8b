#include "game/actors/GM_EcoTreeVisitor.h"

#include "game/environment/eco/ECO_Collection.h"

bool gmEcoTreeVisitor::s_isNearTree = false;
float gmEcoTreeVisitor::s_highestTreePoint = 0.0f;

bool gmEcoTreeVisitor::Visit(const mlVector3D& position, int typeIndex, float scale) {
  s_isNearTree = true;
  float typeHeight = 0.0f;
  // The type's height at scale 1: the top of its mesh as loaded.
  if (ecoCollection::s_instance != nullptr && typeIndex >= 0 && typeIndex < ecoCollection::c_typeCount)
    typeHeight = ecoCollection::s_instance->GetType(typeIndex).meshBox.GetUpper().z;
  s_highestTreePoint = position.z + scale * typeHeight;
  return true;
}
