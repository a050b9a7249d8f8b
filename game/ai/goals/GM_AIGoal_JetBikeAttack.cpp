#include "game/ai/goals/GM_AIGoal_JetBikeAttack.h"

#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"

#include <cmath>

void gmAIGoal_JetBikeAttack::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  m_fireTimer = 0.0f;
}

void gmAIGoal_JetBikeAttack::Reset() {
  gmAIMovementGoal::Reset();
  m_fireTimer = 0.0f;
}

bool gmAIGoal_JetBikeAttack::FindNextPosition(mlVector3D& position) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  const mlVector3D target = knows->GetOpponentPosition();
  mlVector3D d = target - m_owner->GetPosition();
  d.z = 0.0f;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A bike on the opponent has no line to charge along: it aims at the opponent itself.
  position = length > 1e-4f ? target + d * (c_runOut / length) : target;
  // A run-out point off the navigation map gives way to the opponent's own place.
  if (gmPathfinderManager::OnMap(position, 0) == nullptr) position = target;
  return true;
}

void gmAIGoal_JetBikeAttack::Update(float dt) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  if (bike == nullptr) return;
  gmAIMovementGoal::Update(dt);
  gmActorJetBike* body = bike->GetJetBikeActor();
  if (body == nullptr) return;
  const mlVector3D target = bike->GetKnowledgeModel()->GetOpponentPosition();
  // Only an opponent ahead of the bike is fired at.
  if (bike->GetLocalToParentTransform().TransformPointInverse(target).x <= 0.0f) return;
  m_fireTimer -= dt;
  if (m_fireTimer > 0.0f) return;
  m_fireTimer = c_fireInterval;
  body->FireWeapon(gmActorJetBike::Weapon_Left);
  body->FireWeapon(gmActorJetBike::Weapon_Right);
}
