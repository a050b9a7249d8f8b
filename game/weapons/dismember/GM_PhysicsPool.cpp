/*
 * Creates fixed pools of bodies, models and paths, lends objects out by shape and takes them back.
 * A model returns by its own type, a path by the type of its source model, so a path must have a
 * source of its shape even before its first loan; the constructor sees to that. The counts given
 * at construction also decide which pools are created, accept returned models and are destroyed.
 */
#include "game/weapons/dismember/GM_PhysicsPool.h"

#include "foundation/support/QOR_MemoryManager.h"

#include <vector>

// One static model per shape serves as the source for all of that shape's paths, so it outlives
// any single loan.
const plCollisionModelSphere gmPhysicsPool::s_defaultCollisionModelSphere(mlVector3DZero, 1.0f);
const plCollisionModelBox gmPhysicsPool::s_defaultCollisionModelBox(mlVector3D(-1.0f, -1.0f, -1.0f),
                                                                   mlVector3D(1.0f, 1.0f, 1.0f));
const plCollisionModelCylinder gmPhysicsPool::s_defaultCollisionModelCylinder(1.0f, 1.0f, mlVector3D(0.0f, 0.0f, 1.0f));

gmPhysicsPool::gmPhysicsPool(int kinematicParticles, int dynamicBodies, int physicsObjects, int spheres, int boxes,
                             int cylinders)
    : m_kinematicParticleCount(kinematicParticles),
      m_dynamicBodyCount(dynamicBodies),
      m_physicsObjectCount(physicsObjects),
      m_sphereCount(spheres),
      m_boxCount(boxes),
      m_cylinderCount(cylinders) {
  // A pool with a count of zero is not created, and the destructor repeats the same tests so that
  // only created pools are destroyed.
  if (m_kinematicParticleCount > 0) m_kinematicParticles.Create(m_kinematicParticleCount);
  if (m_dynamicBodyCount > 0) m_dynamicBodies.Create(m_dynamicBodyCount);
  if (m_physicsObjectCount > 0) m_physicsObjects.Create(m_physicsObjectCount);
  if (m_sphereCount > 0) {
    m_spherePaths.Create(m_sphereCount);
    m_spheres.Create(m_sphereCount);
  }
  if (m_boxCount > 0) {
    m_boxPaths.Create(m_boxCount);
    m_boxes.Create(m_boxCount);
  }
  if (m_cylinderCount > 0) {
    m_cylinderPaths.Create(m_cylinderCount);
    m_cylinders.Create(m_cylinderCount);
  }
  // Runs after the pools are created, since binding works on the free paths; a shape with none is
  // skipped.
  BindPaths(m_spherePaths, s_defaultCollisionModelSphere);
  BindPaths(m_boxPaths, s_defaultCollisionModelBox);
  BindPaths(m_cylinderPaths, s_defaultCollisionModelCylinder);
}

gmPhysicsPool::~gmPhysicsPool() {
  if (m_kinematicParticleCount > 0) m_kinematicParticles.Destroy();
  if (m_dynamicBodyCount > 0) m_dynamicBodies.Destroy();
  if (m_physicsObjectCount > 0) m_physicsObjects.Destroy();
  if (m_sphereCount > 0) {
    m_spherePaths.Destroy();
    m_spheres.Destroy();
  }
  if (m_boxCount > 0) {
    m_boxPaths.Destroy();
    m_boxes.Destroy();
  }
  if (m_cylinderCount > 0) {
    m_cylinderPaths.Destroy();
    m_cylinders.Destroy();
  }
}

void gmPhysicsPool::BindPaths(utObjectPoolLite<plCollisionModelPath>& pool, const plCollisionModel& model) {
  // In the constructor nothing is on loan yet, so the free count covers every path of the pool.
  const int count = pool.GetFreeCount();
  if (count == 0) return;
  // The paths are held aside in a block from the top of memory while they are bound.
  qorMemoryManager::SetAllocateHigh(true);
  // All paths are taken out before any goes back. Returning each one as soon as it was bound could
  // let the pool hand out the same path again and leave others unbound.
  std::vector<plCollisionModelPath*> taken;
  taken.reserve(static_cast<std::size_t>(count));
  // The reserve has already allocated the whole block, so the push_backs below need no memory and
  // the high setting can end here.
  qorMemoryManager::SetAllocateHigh(false);
  for (int i = 0; i < count; ++i) taken.push_back(pool.GetObject());
  for (plCollisionModelPath* path : taken) path->SetSourceModel(&model);
  for (plCollisionModelPath* path : taken) pool.ReturnObject(path);
}

// Shared by borrowing, returning and counting, so a newly pooled shape needs a case here as well
// as in the model switches.
utObjectPoolLite<plCollisionModelPath>* gmPhysicsPool::PathPool(int type) {
  switch (type) {
    case plCollisionModel::kTypeSphere:
      return &m_spherePaths;
    case plCollisionModel::kTypeBox:
      return &m_boxPaths;
    case plCollisionModel::kTypeCylinder:
      return &m_cylinderPaths;
    default:
      return nullptr;
  }
}

const utObjectPoolLite<plCollisionModelPath>* gmPhysicsPool::PathPool(int type) const {
  // The cast only lets both overloads share one switch; the lookup changes nothing, and the result
  // is const again.
  return const_cast<gmPhysicsPool*>(this)->PathPool(type);
}

// Null means the shape is not pooled, not that its pool has run out.
plCollisionModel* gmPhysicsPool::GetCollisionModelObject(int type) {
  switch (type) {
    case plCollisionModel::kTypeSphere:
      return m_spheres.GetObject();
    case plCollisionModel::kTypeBox:
      return m_boxes.GetObject();
    case plCollisionModel::kTypeCylinder:
      return m_cylinders.GetObject();
    default:
      return nullptr;
  }
}

plCollisionModelPath* gmPhysicsPool::GetCollisionModelPathObject(int type) {
  utObjectPoolLite<plCollisionModelPath>* pool = PathPool(type);
  return pool != nullptr ? pool->GetObject() : nullptr;
}

// The type picks both the pool and the cast, so the model must really be of the class its type
// reports.
void gmPhysicsPool::ReturnCollisionModelObject(plCollisionModel* model) {
  if (model == nullptr) return;
  // A pool made empty never lent the model: it is not taken in (the pool would free what it never made).
  switch (model->GetType()) {
    case plCollisionModel::kTypeSphere:
      if (m_sphereCount > 0) m_spheres.ReturnObject(static_cast<plCollisionModelSphere*>(model));
      break;
    case plCollisionModel::kTypeBox:
      if (m_boxCount > 0) m_boxes.ReturnObject(static_cast<plCollisionModelBox*>(model));
      break;
    case plCollisionModel::kTypeCylinder:
      if (m_cylinderCount > 0) m_cylinders.ReturnObject(static_cast<plCollisionModelCylinder*>(model));
      break;
    default:
      break;
  }
}

void gmPhysicsPool::ReturnCollisionModelPathObject(plCollisionModelPath* path) {
  // A path without a source model cannot be matched to a pool and is ignored. The source is read
  // here, so it must still be alive.
  if (path == nullptr || path->GetSourceModel() == nullptr) return;
  utObjectPoolLite<plCollisionModelPath>* pool = PathPool(path->GetSourceModel()->GetType());
  // The object count guards against a pool that was never created, as the stored counts do for
  // models.
  if (pool != nullptr && pool->GetObjectCount() > 0) pool->ReturnObject(path);
}

// Borrowers check this before GetCollisionModelObject; an unpooled shape reads the same as an
// exhausted one.
int gmPhysicsPool::GetCollisionModelObjectGetFreeCount(int type) const {
  switch (type) {
    case plCollisionModel::kTypeSphere:
      return m_spheres.GetFreeCount();
    case plCollisionModel::kTypeBox:
      return m_boxes.GetFreeCount();
    case plCollisionModel::kTypeCylinder:
      return m_cylinders.GetFreeCount();
    default:
      return 0;
  }
}

// Paths are counted apart from models, although both pools of a shape start at the same size.
int gmPhysicsPool::GetCollisionModelPathObjectGetFreeCount(int type) const {
  const utObjectPoolLite<plCollisionModelPath>* pool = PathPool(type);
  return pool != nullptr ? pool->GetFreeCount() : 0;
}
