/*
 * Latches a static flag once a visited vegetation object lies close enough to the player; nothing
 * here clears it, so it must be false before a query starts.
 */
#include "game/effects/creature/GM_EcoPlayerShadowVisitor.h"

#include "foundation/maths/ML_Sphere.h"
#include "game/environment/eco/ECO_Collection.h"

bool gmEcoPlayerShadowVisitor::s_isInShadow = false;
const mlxSphere* gmEcoPlayerShadowVisitor::s_playerSphere = nullptr;

bool gmEcoPlayerShadowVisitor::Visit(const mlVector3D& position, int typeIndex, float) {
  // The first object that shades the player decides; the rest can only agree.
  if (s_isInShadow || s_playerSphere == nullptr) return true;
  const ecoCollection* collection = ecoCollection::s_instance;
  if (collection == nullptr || typeIndex < 0 || typeIndex >= ecoCollection::c_typeCount) return true;
  // A shadowScale of 0.5 reaches 5 units: an object 4 away shades, one exactly 5 away does not.
  const float reach = c_shadowReach * collection->GetType(typeIndex).shadowScale;
  const mlVector3D d = position - s_playerSphere->GetCentre();
  if (d.x * d.x + d.y * d.y + d.z * d.z < reach * reach) s_isInShadow = true;
  return true;
}
