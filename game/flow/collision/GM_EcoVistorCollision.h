// The quadtree visitor that gives trees in the camera's frustum collision.
#pragma once
#include "game/environment/eco/ECO_Visitor.h"

class gmEcoCollisionSystem;

class ecoVistorCollision : public ecoVisitor {
 public:
  explicit ecoVistorCollision(gmEcoCollisionSystem& system) : m_system(system) {}
  // A tree that the previous frustum or a rectangle already held is left as it is; otherwise it gets the
  // next free instance, while any is free and its type collides.
  bool Visit(const mlVector3D& position, int type, float scale) override;

 private:
  gmEcoCollisionSystem& m_system;
};
