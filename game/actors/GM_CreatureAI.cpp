/*
 * Runs the AI layer over the creature base: hooks record their calls, the body is updated, and a
 * body found dead leads into the base's Kill. Kill comes back through DoKill here, which frees the
 * bunker before the body is released.
 */
#include "game/actors/GM_CreatureAI.h"

#include "game/actors/GM_ActorBase.h"
#include "game/actors/GM_ActorPoolManager.h"
#include "game/actors/GM_CreatureMessageManager.h"
#include "game/actors/GM_CreatureMorgue.h"
#include "game/actors/GM_CreatureSpawnerBalanced.h"

gmCreatureAI::gmCreatureAI(const dbObject* object, std::uint64_t creatureType, const char* actorPool)
    : gmCreatureBase(object, creatureType), m_actorPoolName(actorPool) {}

void gmCreatureAI::UpdateKnowledgeModel(float dt) {
  Count(Hook_UpdateKnowledgeModel, dt);
}

void gmCreatureAI::UpdateDecisionLogic(float dt) {
  Count(Hook_UpdateDecisionLogic, dt);
}

void gmCreatureAI::UpdateBehaviour(float dt) {
  Count(Hook_UpdateBehaviour, dt);
}

void gmCreatureAI::UpdateActor(float dt) {
  Count(Hook_UpdateActor, dt);
  if (gmActorBase* actor = GetActor()) actor->Update(dt);
}

void gmCreatureAI::CheckForDeath(float dt) {
  Count(Hook_CheckForDeath, dt);
  gmActorBase* actor = GetActor();
  // A placeholder is never judged dead, and the dying flag keeps one death from being reported
  // twice.
  if (actor == nullptr || actor->IsSuspendedActor() || !actor->IsDead() || IsStateFlagSet(c_stateDying)) return;
  // Set before the message and Kill, so that IsDying is already true for whoever they reach.
  SetStateFlag(c_stateDying);
  gmCreatureMessageManager::SendMessage(GetParent(), gmCreatureMessage::Type_DescendantDying, this);
  if (gmCreatureMorgue::s_instance != nullptr) gmCreatureMorgue::s_instance->Add(GetCreatureType());
  Kill(false);
}

void gmCreatureAI::UpdateSuspended(float dt) {
  Count(Hook_UpdateSuspended, dt);
}

void gmCreatureAI::NormaliseActorOrientation(float dt) {
  Count(Hook_NormaliseActorOrientation, dt);
}

gmActorPoolBase* gmCreatureAI::GetActorPool() const {
  // Looked up on each call; borrowing and returning a body both pass here, so the name must keep
  // finding the same pool.
  return gmActorPoolManager::GetPool(m_actorPoolName);
}

void gmCreatureAI::ResetHookCounts() {
  m_hookCounts.fill(0);
  m_hookTimes.fill(0.0f);
}

void gmCreatureAI::DoInitialise() {
  // With a bunker spawner only the bunker bits survive a start; without one every flag is cleared,
  // dying included.
  m_stateFlags = m_bunkerSpawner != nullptr ? m_stateFlags & gmCreatureSpawnerBalanced::c_bunkerStateFlags : 0;
  gmCreatureBase::DoInitialise();
}

void gmCreatureAI::LeftBunker() {
  // The spawner is told before the pointer is dropped, and a second call does nothing.
  if (m_bunkerSpawner != nullptr) m_bunkerSpawner->SetBunkerClear(true);
  m_bunkerSpawner = nullptr;
}

void gmCreatureAI::DoKill(bool announce) {
  if (IsStateFlagSet(c_stateInBunker)) LeftBunker();
  gmCreatureBase::DoKill(announce);
}
