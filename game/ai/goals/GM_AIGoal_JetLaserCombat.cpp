#include "game/ai/goals/GM_AIGoal_JetLaserCombat.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_FlyToPosition.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

#include <cmath>

gmAIGoal_JetLaserCombat::gmAIGoal_JetLaserCombat(gmCreatureAI* creature) : gmAIGoal_AttackOpponent2(creature) {}

gmCreatureJetSniper* gmAIGoal_JetLaserCombat::Owner() const {
  return dynamic_cast<gmCreatureJetSniper*>(m_owner);
}

void gmAIGoal_JetLaserCombat::Initialise(const gmAIGoalParameters*) {
  m_finished = false;
}

void gmAIGoal_JetLaserCombat::Reset() {}

void gmAIGoal_JetLaserCombat::Update(float) {
  auto* body = dynamic_cast<gmActorJetSniper*>(m_owner->GetActor());
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (!knows->IsFlagSet(gmCreatureJetSniper::c_knowsWhere)) {
    m_finished = true;
    return;
  }
  if (body == nullptr) return;
  auto* flight = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(gmActorJetSniper::Flight_Default));
  for (int i = 0; i < gmActorJetSniper::c_attackCommandCount; ++i)
    if (gmCommandBase* attack = body->GetAttackCommand(i); attack != nullptr && attack->IsActive()) return;
  if ((flight != nullptr && flight->IsActive()) || m_owner->GetPlanSize() > 0) return;
  const mlVector3D enemy = knows->GetOpponentPosition();
  mlVector3D away = body->GetPosition() - enemy;
  away.z = 0.0f;
  const float distance = std::sqrt(away.x * away.x + away.y * away.y);
  // Too far (or too near) for a strafe: it takes up its distance above and beside its enemy first.
  if (flight != nullptr && distance > 0.0f && std::fabs(distance - c_strafeDistance) > 0.5f * c_strafeDistance) {
    mlVector3D point = enemy + away * (c_strafeDistance / distance);
    point.z = enemy.z + c_height;
    if (gmCreatureJetSniper* flyer = Owner()) flyer->PlanFlightTo(point);
    return;
  }
  // Strafe left, burst, strafe right, burst.
  static constexpr int c_order[4] = {gmActorJetSniper::Attack_StrafeLeft, gmActorJetSniper::Attack_LaserBurst,
                                     gmActorJetSniper::Attack_StrafeRight, gmActorJetSniper::Attack_LaserBurst};
  auto* attack = dynamic_cast<gmAttackCommand*>(body->GetAttackCommand(c_order[m_attacks % 4]));
  if (attack != nullptr && attack->Start()) ++m_attacks;
}
