// The level's vegetation: per vegetation type whether it collides, its collision model and the collision
// material it takes by name, and the quadtree of where its instances stand.
// Stand-in: filled by whoever builds the level's ecosystem (a test's fixture); the sample level has none.
#pragma once
#include "game/environment/ECO_Quadtree.h"

#include <memory>
#include <string>

class ecoVisitor;
class mlxSphere;
class plCollisionModel;

class ecoCollection {
 public:
  static constexpr int c_typeCount = 10;

  struct Type {
    bool hasCollision = false;
    // The model that clones are made of, in the instance's own coordinates.
    std::unique_ptr<plCollisionModel> collisionModel;
    std::string collisionMaterialName;
    // The type's height at scale 1.
    float height = 0.0f;
    // How far the type's shade reaches (creatures under it are lit as in shadow); 0 casts none.
    float shadowSize = 0.0f;
  };

  ecoCollection();
  ~ecoCollection();
  ecoCollection(const ecoCollection&) = delete;
  ecoCollection& operator=(const ecoCollection&) = delete;

  Type& GetType(int i) { return m_types[i]; }
  const Type& GetType(int i) const { return m_types[i]; }
  // A new copy of the type's model, or null without one.
  plCollisionModel* CloneCollisionModel(int type) const;
  ecoQuadtree& GetQuadtree() { return m_quadtree; }
  // Calls the visitor for every instance within the sphere.
  void Query(ecoVisitor* visitor, const mlxSphere& sphere) const { m_quadtree.Query(visitor, sphere); }

  static ecoCollection* s_instance;

 private:
  Type m_types[c_typeCount];
  ecoQuadtree m_quadtree;
};
