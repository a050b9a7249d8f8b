/*
 * Keeps the named pools in one map that exists between Startup and Shutdown, making each pool when
 * it is first asked for. Shutdown destroys the pools and their actors, so pointers to either must
 * not be used afterwards.
 */
#include "game/actors/GM_ActorPoolManager.h"

#include "game/actors/GM_ActorPoolBase.h"

gmActorPoolManager::Data* gmActorPoolManager::s_data = nullptr;

void gmActorPoolManager::Startup() {
  if (s_data == nullptr) s_data = new Data;
}

void gmActorPoolManager::Shutdown() {
  delete s_data;
  s_data = nullptr;
}

gmActorPoolBase* gmActorPoolManager::GetPool(const std::string& name) {
  if (s_data == nullptr) return nullptr;
  auto found = s_data->pools.find(name);
  if (found != s_data->pools.end()) return found->second.get();
  const bool suspended = name == c_suspendedPoolName;
  // The placeholder pool starts with no room and lends nothing until CreateSuspended or
  // SetPoolCapacity raises its capacity.
  auto pool = std::make_unique<gmActorPoolBase>(name, suspended ? 0 : c_defaultCapacity, suspended);
  // Taken before the move below, which leaves `pool` empty.
  gmActorPoolBase* result = pool.get();
  s_data->pools.emplace(name, std::move(pool));
  return result;
}

void gmActorPoolManager::SetPoolCapacity(const std::string& name, int capacity) {
  if (gmActorPoolBase* pool = GetPool(name)) pool->SetCapacity(capacity);
}

bool gmActorPoolManager::CanICreateNewActor(const gmActorPoolBase* pool) {
  return s_data != nullptr && pool != nullptr && !pool->IsFull();
}

void gmActorPoolManager::CreateSuspended(int count) {
  // Adds to the present capacity: calls with 5 and then 3 give room for 8.
  if (gmActorPoolBase* pool = GetSuspendedPool()) pool->SetCapacity(pool->GetCapacity() + count);
}
