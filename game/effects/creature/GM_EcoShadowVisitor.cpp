#include "game/effects/creature/GM_EcoShadowVisitor.h"

#include "game/environment/ECO_Collection.h"

bool gmEcoShadowVisitor::s_isInShadow = false;
bool gmEcoShadowVisitor::s_decided = false;

void gmEcoShadowVisitor::Begin() {
  s_isInShadow = false;
  s_decided = false;
}

void gmEcoShadowVisitor::Visit(const mlVector3D&, int typeIndex, float) {
  if (s_decided) return;
  s_decided = true;
  const ecoCollection* collection = ecoCollection::s_instance;
  if (collection == nullptr || typeIndex < 0 || typeIndex >= ecoCollection::c_typeCount) return;
  if (collection->GetType(typeIndex).shadowSize > 0.0f) s_isInShadow = true;
}
