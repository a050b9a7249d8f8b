/*
 * Pushes a projectile report into the single record held by the knowledge model of an AI creature
 * in reach, so a newer report replaces the older one.
 */
#include "game/ai/creature/GM_ProjectileMessageManager.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmProjectileMessageManager::SubmitProjectileStatus(const mlVector3D& position, const mlVector3D& direction,
                                                        gmCreatureBase* shooter, const gmPathEstimator* estimator) {
  if (estimator == nullptr) return;
  // The vector's length is the reach: (30, 40, 0) informs creatures closer than 50, a zero vector
  // nobody.
  const float reachSq = direction.MagnitudeSquared();
  for (int i = 0; i < gmCreatureSystem::GetNumberOfActiveAICreatures(); ++i) {
    gmCreatureBase* creature = gmCreatureSystem::GetActiveAICreature(i);
    // The static_cast below relies on this type test.
    if (creature == nullptr || !creature->IsOfCreatureType(gmCreatureAI::CREATURE_TYPE_AI_MASK)) continue;
    if (!((creature->GetPosition() - position).MagnitudeSquared() < reachSq)) continue;
    gmKnowledgeModel::ProximalProjectile* record =
        static_cast<gmCreatureAI*>(creature)->GetKnowledgeModel()->GetProximalProjectile();
    record->shooter = shooter;
    record->estimator = estimator;
    record->time = gmCreatureSystem::GetCreatureGameTime();
    record->position = position;
    record->direction = direction;
    // Cleared so that no point predicted for an earlier projectile remains.
    record->predicted = mlVector3DZero;
  }
}
