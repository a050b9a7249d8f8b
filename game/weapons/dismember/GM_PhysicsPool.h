// Physics bodies, collision models and collision paths made once for a level and lent to what needs a short
// physical life (blown-off limbs, the world's incidental objects). Models are pooled by shape (spheres, boxes,
// cylinders); each shape's paths stay bound to a model of that shape, so that a returned path finds its pool.
// Borrowing from an empty pool is fatal: borrowers check the free counts first.
#pragma once
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelCylinder.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_Physics.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "foundation/util/UT_ObjectPoolLite.h"

class gmPhysicsPool {
 public:
  gmPhysicsPool(int kinematicParticles, int dynamicBodies, int physicsObjects, int spheres, int boxes, int cylinders);
  ~gmPhysicsPool();
  gmPhysicsPool(const gmPhysicsPool&) = delete;
  gmPhysicsPool& operator=(const gmPhysicsPool&) = delete;

  plPhysicsDynamicBody* GetDynamicBodyObject() { return m_dynamicBodies.GetObject(); }
  void ReturnDynamicBodyObject(plPhysicsDynamicBody* body) { m_dynamicBodies.ReturnObject(body); }
  int GetDynamicBodyObjectGetFreeCount() const { return m_dynamicBodies.GetFreeCount(); }
  plPhysics* GetPhysicsObject() { return m_physicsObjects.GetObject(); }
  void ReturnPhysicsObject(plPhysics* physics) { m_physicsObjects.ReturnObject(physics); }
  int GetPhysicsObjectGetFreeCount() const { return m_physicsObjects.GetFreeCount(); }
  int GetKinematicParticleObjectGetFreeCount() const { return m_kinematicParticles.GetFreeCount(); }

  // A model or path of a pooled shape (0 sphere, 2 box, 3 cylinder); null, and nothing taken, for another.
  plCollisionModel* GetCollisionModelObject(int type);
  plCollisionModelPath* GetCollisionModelPathObject(int type);
  // Back to the pool of the model's own shape (of the path's source model); other shapes are ignored.
  void ReturnCollisionModelObject(plCollisionModel* model);
  void ReturnCollisionModelPathObject(plCollisionModelPath* path);
  // 0 for a shape that is not pooled.
  int GetCollisionModelObjectGetFreeCount(int type) const;
  int GetCollisionModelPathObjectGetFreeCount(int type) const;

  // What every path of a shape is bound to between loans.
  static const plCollisionModelSphere s_defaultCollisionModelSphere;
  static const plCollisionModelBox s_defaultCollisionModelBox;
  static const plCollisionModelCylinder s_defaultCollisionModelCylinder;

 private:
  // The path pool of a pooled shape, null for another.
  utObjectPoolLite<plCollisionModelPath>* PathPool(int type);
  const utObjectPoolLite<plCollisionModelPath>* PathPool(int type) const;
  // Takes every path out, binds each to `model` and returns them all.
  static void BindPaths(utObjectPoolLite<plCollisionModelPath>& pool, const plCollisionModel& model);

  int m_kinematicParticleCount;
  int m_dynamicBodyCount;
  int m_physicsObjectCount;
  int m_sphereCount;
  int m_boxCount;
  int m_cylinderCount;
  utObjectPoolLite<plPhysicsKinematicParticle> m_kinematicParticles;
  utObjectPoolLite<plPhysicsDynamicBody> m_dynamicBodies;
  utObjectPoolLite<plPhysics> m_physicsObjects;
  utObjectPoolLite<plCollisionModelSphere> m_spheres;
  utObjectPoolLite<plCollisionModelBox> m_boxes;
  utObjectPoolLite<plCollisionModelCylinder> m_cylinders;
  utObjectPoolLite<plCollisionModelPath> m_spherePaths;
  utObjectPoolLite<plCollisionModelPath> m_boxPaths;
  utObjectPoolLite<plCollisionModelPath> m_cylinderPaths;
};
