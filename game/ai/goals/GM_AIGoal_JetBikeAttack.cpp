#include "game/ai/goals/GM_AIGoal_JetBikeAttack.h"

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

mlVector3D gmAIGoal_JetBikeAttack::ChargeEnd(const mlVector3D& from, const mlVector3D& opponent, float runOut) {
  const float dx = opponent.x - from.x;
  const float dy = opponent.y - from.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // A bike on the opponent has no line to charge along: it aims at the opponent itself.
  if (distance <= 1e-4f) return opponent;
  const float cx = dx / distance;
  const float cy = dy / distance;
  // Turned right by the angle at which the opponent lies c_passSide to the left of the line (a bike nearer than
  // that charges straight at it).
  float along = distance;
  float s = 0.0f;
  float c = 1.0f;
  if (distance > c_passSide) {
    s = c_passSide / distance;
    c = std::sqrt(1.0f - s * s);
    along = distance * c;
  }
  const float ux = cx * c + cy * s;
  const float uy = cy * c - cx * s;
  const float length = along + runOut;
  return mlVector3D(from.x + ux * length, from.y + uy * length, opponent.z);
}

bool gmAIGoal_JetBikeAttack::FindNextPosition(mlVector3D& position) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  const mlVector3D target = knows->GetOpponentPosition();
  // The next charge starts where the planned moves leave the bike.
  for (float runOut : {c_runOut, c_runOut * 0.5f, c_runOut * 0.25f}) {
    position = ChargeEnd(m_nextPosition, target, runOut);
    if (gmPathfinderManager::OnMap(position, 0) != nullptr) return true;
  }
  position = target;
  return true;
}

bool gmAIGoal_JetBikeAttack::GunBears(const gmActorJetBike& body, int weapon, const mlVector3D& opponent) {
  mlVector3D from;
  mlVector3D along;
  if (!body.GetGunLine(weapon, from, along)) return false;
  const float flat = std::sqrt(along.x * along.x + along.y * along.y);
  if (flat <= 1e-4f) return false;
  const float ax = along.x / flat;
  const float ay = along.y / flat;
  const float px = opponent.x - from.x;
  const float py = opponent.y - from.y;
  const float ahead = px * ax + py * ay;
  const float aside = px * ay - py * ax;
  return ahead > 0.0f && std::fabs(aside) <= c_aimReach;
}

void gmAIGoal_JetBikeAttack::Update(float dt) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  if (bike == nullptr) return;
  gmAIMovementGoal::Update(dt);
  gmActorJetBike* body = bike->GetJetBikeActor();
  if (body == nullptr) return;
  m_fireTimer -= dt;
  const mlVector3D target = bike->GetKnowledgeModel()->GetOpponentPosition();
  if (m_fireTimer > 0.0f) return;
  bool fired = false;
  for (int gun : {gmActorJetBike::Weapon_Left, gmActorJetBike::Weapon_Right}) {
    if (!GunBears(*body, gun, target)) continue;
    body->FireWeapon(gun);
    fired = true;
  }
  // Without a gun on the opponent the timer waits at 0: the first gun to bear fires at once.
  m_fireTimer = fired ? c_fireInterval : 0.0f;
}
