/*
 * Walks the whole instance list for each query and hands every match to the visitor in the order
 * of adding; a visitor must not add or clear instances meanwhile, since that could invalidate the
 * loop's iterators.
 */
#include "game/environment/ECO_Quadtree.h"

#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Sphere.h"
#include "game/environment/ECO_Rectangle.h"
#include "game/environment/ECO_Visitor.h"

void ecoQuadtree::Query(ecoVisitor* visitor, const mlxFrustum& frustum) const {
  if (visitor == nullptr) return;
  for (const Instance& instance : m_instances) {
    // Only the position is tested, so a large instance that reaches into the view from outside is
    // left out.
    if (frustum.Test(instance.position) != mlxFrustum::kOutside)
      visitor->Visit(instance.position, instance.type, instance.scale);
  }
}

void ecoQuadtree::Query(ecoVisitor* visitor, const mlxSphere& sphere) const {
  if (visitor == nullptr) return;
  const float r2 = sphere.GetRadius() * sphere.GetRadius();
  for (const Instance& instance : m_instances) {
    const mlVector3D d = instance.position - sphere.GetCentre();
    // Comparing squares avoids a square root; the surface counts as inside: radius 5 admits the
    // offset (3, 4, 0), as 25 <= 25.
    if (d.x * d.x + d.y * d.y + d.z * d.z <= r2) visitor->Visit(instance.position, instance.type, instance.scale);
  }
}

void ecoQuadtree::Query(ecoVisitor* visitor, const ecoRectangle& rectangle) const {
  if (visitor == nullptr) return;
  for (const Instance& instance : m_instances) {
    if (rectangle.Contains(instance.position)) visitor->Visit(instance.position, instance.type, instance.scale);
  }
}
