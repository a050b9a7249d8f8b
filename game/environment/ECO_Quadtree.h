// Where the ecosystem's vegetation instances stand, asked by frustum.
// Stand-in: a plain list of instances that a query walks whole.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class ecoRectangle;
class ecoVisitor;
class mlxFrustum;
class mlxSphere;

class ecoQuadtree {
 public:
  struct Instance {
    mlVector3D position;
    int type;
    float scale;
  };

  void Add(const mlVector3D& position, int type, float scale) { m_instances.push_back({position, type, scale}); }
  void Clear() { m_instances.clear(); }
  int GetCount() const { return static_cast<int>(m_instances.size()); }

  // Calls the visitor for every instance whose position lies inside the frustum.
  void Query(ecoVisitor* visitor, const mlxFrustum& frustum) const;
  // Calls the visitor for every instance whose position lies within the sphere.
  void Query(ecoVisitor* visitor, const mlxSphere& sphere) const;
  // Calls the visitor for every instance whose position lies in the rectangle (x and y).
  void Query(ecoVisitor* visitor, const ecoRectangle& rectangle) const;

 private:
  std::vector<Instance> m_instances;
};
