/*
 * Fills object pools to their level sizes and lists them, so that shutdown can destroy each one.
 */
#include "game/ai/actions/GM_CreatureComponentsPool_InternalData.h"

#include "foundation/util/UT_ObjectPool.h"
#include "game/actors/pools/GM_ActorPoolManager.h"

void gmCreatureComponentsPool_InternalData::AddPool(utObjectPool* pool, float count) {
  // The fraction is dropped: a factor of 0.3 makes one object for 5 actors and none for 3.
  pool->Create(static_cast<int>(count));
  m_pools.push_back(pool);
}

void gmCreatureComponentsPool_InternalData::AddPool(utObjectPool* pool, float factor, std::uint64_t kindMask) {
  const gmActorPoolManager* actors = gmActorPoolManager::GetInstance();
  const int actorCount = actors != nullptr ? actors->GetNumberOfActors(kindMask) : 0;
  AddPool(pool, factor * static_cast<float>(actorCount));
}
