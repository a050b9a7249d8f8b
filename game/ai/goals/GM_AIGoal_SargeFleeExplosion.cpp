/*
 * Answers a nearby projectile with one tumble roll, planned in Initialise, and holds the fleeing
 * flag until the plan is empty or the goal exits. Until then the goal refuses to be interrupted.
 */
#include "game/ai/goals/GM_AIGoal_SargeFleeExplosion.h"

#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_SargeGoalRoutines.h"


void gmAIGoal_SargeFleeExplosion::Initialise(const gmAIGoalParameters*) {
  using R = gmSargeGoalRoutines;
  const gmKnowledgeModel::ProximalProjectile* projectile = m_owner->GetKnowledgeModel()->GetProximalProjectile();
  mlVector3D travel(projectile->direction.x, projectile->direction.y, 0.0f);
  // Straight up or down, or at rest: no side to roll to.
  if (!travel.NormaliseSafe()) return;
  // The old plan is dropped only once a level direction of travel is known, so the early return
  // above leaves it running.
  m_owner->ClearPlan(true);
  const mlVector3D here = m_owner->GetPosition();
  for (int attempt = 0; attempt < c_attempts; ++attempt) {
    mlVector3D away(here.x - projectile->predicted.x, here.y - projectile->predicted.y, 0.0f);
    away.NormaliseSafe();
    // Subtracting the travel direction bends the roll back against the projectile's flight instead
    // of along it.
    away = away - travel * c_againstTravel;
    away.z = 0.0f;
    away.NormaliseSafe();
    R::Fraction();  // the height offset, drawn but not used
    const float dy = -c_jitter + 2.0f * c_jitter * R::Fraction();
    const float dx = -c_jitter + 2.0f * c_jitter * R::Fraction();
    mlVector3D candidate = here + away * c_rollLength;
    candidate.x += dx;
    candidate.y += dy;
    candidate.z = here.z;
    // Each attempt keeps the same direction and changes only the jitter. If none is accepted no
    // roll is added, and Update drops the flag once the plan is empty.
    if (!R::AcceptRollEnd(m_owner, here, candidate, c_nearest, c_farthest, c_steepness)) continue;
    m_owner->AddToPlan(gmAction_SargeTumbleRoll::GetAction(m_owner, candidate, m_owner->GetOrientation(), false,
                                                           mlVector3DZero));
    return;
  }
}

void gmAIGoal_SargeFleeExplosion::Update(float) {
  if (m_owner->GetPlanSize() == 0) m_owner->ClearStateFlag(gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
}

void gmAIGoal_SargeFleeExplosion::Exit() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_FLEEING_EXPLOSION);
}

bool gmAIGoal_SargeFleeExplosion::Interruptable() {
  return m_owner->GetPlanSize() == 0;
}
