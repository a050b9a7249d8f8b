#include "game/ai/goals/GM_AIGoal_JetBikeAttack.h"

#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmAIGoal_JetBikeAttack::Initialise(const gmAIGoalParameters*) {
  m_time = 0.0f;
  m_sinceShot = c_interval;
  m_nextGun = 0;
}

void gmAIGoal_JetBikeAttack::Update(float dt) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  gmActorJetBike* body = bike != nullptr ? bike->GetJetBikeActor() : nullptr;
  m_time += dt;
  m_sinceShot += dt;
  if (body == nullptr || m_sinceShot < c_interval) return;
  const mlVector3D to = bike->GetKnowledgeModel()->GetOpponentPosition() - bike->GetPosition();
  if (to.MagnitudeSquared() > c_range * c_range) return;
  m_sinceShot = 0.0f;
  body->FireWeapon(m_nextGun == 0 ? gmActorJetBike::Weapon_Left : gmActorJetBike::Weapon_Right);
  m_nextGun = 1 - m_nextGun;
}
