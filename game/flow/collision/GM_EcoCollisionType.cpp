/*
 * Hands out collision model clones from a pool filled once by Initialise, so that taking and
 * returning one allocates nothing. The first m_clonesInUse entries of the pool are out and the
 * rest are free.
 */
#include "game/flow/collision/GM_EcoCollisionType.h"

#include "collision/PL_CollisionModel.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Collection.h"

gmEcoCollisionType::~gmEcoCollisionType() {
  // The clones belong to this type; the prototype is only borrowed and is not deleted.
  for (int i = 0; i < m_poolCount; ++i) delete m_pool[i];
}

void gmEcoCollisionType::Initialise(const ecoCollection& collection, int type, plCollisionMaterial* material) {
  const plCollisionModel* prototype = collection.GetType(type).collisionModel.get();
  m_prototype = prototype;
  m_material = prototype != nullptr ? material : nullptr;
  if (m_material == nullptr) return;
  for (m_poolCount = 0; m_poolCount < c_poolSize; ++m_poolCount) {
    m_pool[m_poolCount] = collection.CloneCollisionModel(type);
    // The count stops at the first clone that could not be made, so entries below m_poolCount are
    // never null.
    if (m_pool[m_poolCount] == nullptr) break;
  }
}

plCollisionModel* gmEcoCollisionType::TakeClone() {
  if (m_clonesInUse >= m_poolCount) return nullptr;
  return m_pool[m_clonesInUse++];
}

void gmEcoCollisionType::ReturnClone(plCollisionModel* clone) {
  for (int i = 0; i < m_clonesInUse; ++i) {
    if (m_pool[i] != clone) continue;
    // With A, B, C in use, returning A leaves C, B in use and A first among the free.
    --m_clonesInUse;
    m_pool[i] = m_pool[m_clonesInUse];
    m_pool[m_clonesInUse] = clone;
    return;
  }
  qorPlatformOutputDebugString("gmEcoCollisionType: a clone given back that is not in use\n");
  qorFatalErrorMinimal();
}
