/*
 * Runs an ambush in two stages: Initialise decides once whether the body clings to a wall, and
 * Update waits for a trigger, then either ends at once when there is no wall or computes a landing
 * point and starts the body's spring. m_onWall, set only by Initialise, picks between the two
 * endings. A return before either ending leaves m_finished false, so the next update repeats the
 * checks. The stealth suit goes on at the start and comes off with either ending.
 */
#include "game/enemies/others/GM_AIGoal_LieInWait.h"

#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/ai/commands/GM_GuerrillaSpring.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/enemies/others/GM_CreatureGuerrilla.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"

#include <cmath>

namespace gmAIGoal_LieInWaitImpl {

void SetSuit(gmCreatureAI* creature, bool on) {
  if (gmStealthSuit* suit = creature->GetStealthSuit()) suit->SetActive(on);
}

mlVector3D Toward(const mlVector3D& from, const mlVector3D& to, float distance) {
  mlVector3D d = to - from;
  // Coinciding points give no direction, so the start comes back unmoved.
  if (!d.NormaliseSafe()) return from;
  return from + d * distance;
}

}  // namespace gmAIGoal_LieInWaitImpl

void gmAIGoal_LieInWait::ChooseSide(const mlVector3D& forward, const mlVector3D& offset, int& pose, int& spring) {
  const mlVector3D side = mlLookAtConstrainedToZ(forward).TransformVectorY();
  // Only the sign of the sideways share counts, and height is ignored: with a side axis of (0, 1,
  // 0), an offset of (5, -2, 3) gives -2 and the left pair, while exactly 0 takes the right pair.
  const float across = offset.x * side.x + offset.y * side.y;
  if (across < 0.0f) {
    pose = gmActorGuerrilla::Anim_LeftLeapWall;
    spring = gmActorGuerrilla::Anim_LeftLeapOffWall;
  } else {
    pose = gmActorGuerrilla::Anim_RightLeapWall;
    spring = gmActorGuerrilla::Anim_RightLeapOffWall;
  }
}

void gmAIGoal_LieInWait::Initialise(const gmAIGoalParameters*) {
  m_finished = false;
  m_onWall = false;
  gmAIGoal_LieInWaitImpl::SetSuit(m_owner, true);
  auto* body = dynamic_cast<gmActorGuerrilla*>(m_owner->GetActor());
  if (body == nullptr) return;
  const mlVector3D position = body->GetPosition();
  const mlVector3D forward = body->GetOrientation().TransformVectorX();
  const mlVector3D up(0.0f, 0.0f, c_probeRise);
  plCollisionResult hit;
  if (plCollisionScene::GetIntersection(hit, position - forward * c_probeBehind + up, position + forward * c_probeAhead + up,
                                        c_wallCollisionMask)) {
    body->SetPosition(hit.point);
    m_onWall = true;
  } else if (gmPathfinderManager::OnMap(position, 0) == nullptr) {
    // Off the navigation map it counts as clinging even without a wall hit, and the body stays
    // where it is.
    m_onWall = true;
  }
  if (m_onWall) {
    body->SetGroundMode(0);
    // A starting pose only; Update replaces it once it is aware and knows an enemy to face.
    body->SetFixedPose(gmActorGuerrilla::Anim_LeftLeapWall);
  }
}

void gmAIGoal_LieInWait::Update(float) {
  using namespace gmAIGoal_LieInWaitImpl;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (knows->GetAttentionLevel() == gmKnowledgeModel::Awareness_Unaware) return;
  auto* body = dynamic_cast<gmActorGuerrilla*>(m_owner->GetActor());
  const mlVector3D position = m_owner->GetPosition();
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  int pose = gmActorGuerrilla::Anim_LeftLeapWall;
  int spring = gmActorGuerrilla::Anim_LeftLeapOffWall;
  if (m_onWall && enemy != nullptr) {
    ChooseSide(m_owner->GetOrientation().TransformVectorX(), enemy->GetPosition() - position, pose, spring);
    if (body != nullptr) body->SetFixedPose(pose);
  }
  const bool newHit = (knows->m_damageKnowledge.flags & gmCreatureGuerrilla::c_newHitFlag) != 0;
  // A distance equal to the radius does not trigger, while a new hit does at whatever distance.
  if (!(knows->m_distanceToEnemySq < m_triggerRadiusSquared) && !newHit) return;
  knows->PlayerPositionCheat(true);
  if (!m_onWall) {
    SetSuit(m_owner, false);
    m_finished = true;
    return;
  }
  // Without a navigation map there is nowhere to land: it stays on its wall and tries again next update.
  gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(position);
  if (sector == nullptr || body == nullptr || body->GetSpring() == nullptr) return;
  const mlVector3D p = sector->GetClosestPointTo(position);
  const mlVector3D opponent = knows->GetOpponentPosition();
  mlVector3D q(opponent.x, opponent.y, p.z);
  bool limited = sector->Clip(p, q);
  mlVector3D reach = q - p;
  if (reach.Magnitude() > c_longestLeap) {
    reach.NormaliseSafe();
    q = p + reach * c_longestLeap;
    limited = true;
  }
  // An unshortened way is halved: 10 m clear lands 5 m out, while 20 m is capped at 15 m and kept
  // there.
  if (!limited) q = p + (q - p) * 0.5f;
  const mlQuaternion heading(mlAxis::Z, std::atan2(opponent.y - q.y, opponent.x - q.x));
  mlVector3D landing = q;
  if (const gmPathfinderManager* manager = gmPathfinderManager::GetInstance()) {
    mlVector3D snapped = q;
    if (manager->SnapToGroundSector(q, snapped, sector)) landing = snapped;
  }
  plCollisionResult blocked;
  if (plCollisionScene::GetIntersection(blocked, Toward(position, landing, c_sightNudge), Toward(p, position, c_sightNudge),
                                        gmCollisionSceneManager::c_sceneTypes))
    return;
  // Suit and goal change only after the spring has started, so a blocked leap leaves it suited and
  // waiting.
  body->GetSpring()->Start(landing, heading, spring);
  m_finished = true;
  SetSuit(m_owner, false);
}
