#include "game/environment/ECO_Quadtree.h"

#include "foundation/maths/ML_Frustum.h"
#include "game/environment/ECO_Visitor.h"

void ecoQuadtree::Query(ecoVisitor* visitor, const mlxFrustum& frustum) const {
  if (visitor == nullptr) return;
  for (const Instance& instance : m_instances) {
    if (frustum.Test(instance.position) != mlxFrustum::kOutside)
      visitor->Visit(instance.position, instance.type, instance.scale);
  }
}
