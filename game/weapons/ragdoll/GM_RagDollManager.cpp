#include "game/weapons/ragdoll/GM_RagDollManager.h"

#include "game/flow/executor/GM_CallRecord.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"

gmRagDollManager* gmRagDollManager::s_instance = nullptr;

gmRagDollManager::gmRagDollManager() {
  s_instance = this;
}

gmRagDollManager::~gmRagDollManager() {
  if (s_instance == this) s_instance = nullptr;
}

void gmRagDollManager::ApplySource(anAnimationActor*) { gmCallRecord::Note("gmRagDollManager::ApplySource"); }

bool gmRagDollManager::IsRagDollAvailable(int pool) const {
  if (pool != 0) return false;
  for (bool taken : m_taken)
    if (!taken) return true;
  return false;
}

gmRagDoll* gmRagDollManager::TakeRagDoll(int pool) {
  if (pool != 0) return nullptr;
  for (std::size_t i = 0; i < m_pool.size(); ++i) {
    if (m_taken[i]) continue;
    m_taken[i] = true;
    return m_pool[i].get();
  }
  return nullptr;
}

void gmRagDollManager::ReturnRagDoll(gmRagDoll* ragdoll) {
  for (std::size_t i = 0; i < m_pool.size(); ++i)
    if (m_pool[i].get() == ragdoll) m_taken[i] = false;
}

void gmRagDollManager::AddRagDoll(std::unique_ptr<gmRagDoll> ragdoll) {
  m_pool.push_back(std::move(ragdoll));
  m_taken.push_back(false);
}
