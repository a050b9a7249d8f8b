/*
 * Settles a query on its first visited object through two static flags; without Begin beforehand,
 * the previous answer stands.
 */
#include "game/effects/creature/GM_EcoShadowVisitor.h"

#include "game/environment/eco/ECO_Collection.h"

bool gmEcoShadowVisitor::s_isInShadow = false;
bool gmEcoShadowVisitor::s_decided = false;

void gmEcoShadowVisitor::Begin() {
  s_isInShadow = false;
  s_decided = false;
}

bool gmEcoShadowVisitor::Visit(const mlVector3D&, int typeIndex, float) {
  if (s_decided) return true;
  // Set before the type check, so an unknown type also settles the query, as unshaded.
  s_decided = true;
  const ecoCollection* collection = ecoCollection::s_instance;
  if (collection == nullptr || typeIndex < 0 || typeIndex >= ecoCollection::c_typeCount) return true;
  if (collection->GetType(typeIndex).shadowScale > 0.0f) s_isInShadow = true;
  return true;
}
