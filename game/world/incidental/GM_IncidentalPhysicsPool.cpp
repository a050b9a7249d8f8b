/*
 * Starts, stops and hands out the one pool picked by the gmIncidentalDummy tag; Get returns a
 * reference, so it stops through qorFatalError when there is no pool to refer to.
 */
#include "game/world/incidental/GM_IncidentalPhysicsPool.h"

#include "foundation/support/QOR_FatalError.h"

void gmIncidentalPhysicsPool::Startup() {
  gmPhysicsPoolManager<gmIncidentalDummy>::StartupPool(0, 0, c_rigidBodies, c_spheres, c_boxes, 0);
}

void gmIncidentalPhysicsPool::Shutdown() { gmPhysicsPoolManager<gmIncidentalDummy>::Shutdown(); }

gmPhysicsPool& gmIncidentalPhysicsPool::Get() {
  gmPhysicsPool* pool = gmPhysicsPoolManager<gmIncidentalDummy>::GetPool();
  if (pool == nullptr) qorFatalError("gmIncidentalPhysicsPool: the incidental physics pool is not started");
  return *pool;
}
