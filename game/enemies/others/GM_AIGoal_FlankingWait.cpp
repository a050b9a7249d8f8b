/*
 * Keeps a guerrilla at throwing distance by choosing something to do whenever its plan is empty.
 * Outside the ring it plans a walk to a random point about the enemy; inside, it throws if the
 * timer is due, else leaps or waits. While a walk is under way, Update checks its planned end
 * against the enemy's present position and drops the plan if that end has left the ring. The timer
 * runs on through all of these and restarts only when a throw is queued.
 */
#include "game/enemies/others/GM_AIGoal_FlankingWait.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/commands/GM_GuerrillaSpring.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>

namespace gmAIGoal_FlankingWaitImpl {
constexpr int c_throwCount = 1;
constexpr int c_throwKind = 1;

// A draw uniform in [-1, 1] from the game's shared generator.
float Signed() {
  // Scales the draw to [0, 1] and stretches it: a half gives 0, the two ends -1 and 1.
  return 2.0f * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax - 1.0f;
}

float DistanceSquaredXY(const mlVector3D& a, const mlVector3D& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}
}  // namespace gmAIGoal_FlankingWaitImpl

void gmAIGoal_FlankingWait::MoveToFlankingPosition(const mlVector3D& enemy) {
  using gmAIGoal_FlankingWaitImpl::Signed;
  // Separate statements fix the order of the draws from the shared generator; as constructor
  // arguments their order would be unspecified.
  const float z = Signed();
  const float y = Signed();
  const float x = Signed();
  mlVector3D direction(x, y, z);
  direction.NormaliseSafe();
  // The 20 m are measured in space, so a steep draw shortens the horizontal distance: direction
  // (0.6, 0, 0.8) leaves 12 m, short of the ring's inner 15.
  mlVector3D target = enemy + direction * c_flankDistance;
  const mlVector3D position = m_owner->GetPosition();
  gmPathfindSector* from = gmPathfinderManager::OnMap(position, 0);
  // The point's sector is the one under it: the draw's height is no part of where the guerrilla may stand, and
  // it lands on that sector's ground.
  gmPathfindSector* to = gmPathfinderManager::OnMapXY(target, 0);
  // Giving up leaves the plan empty, so a later Update makes a fresh draw.
  if (from == nullptr || to == nullptr || !to->FindGround(target)) return;
  // A spot without room to stop is no place to throw from: in the ring it would wait there for good.
  if (!gmPathfindPositionManager::HasRoomToStopAt(m_owner, target)) return;
  gmPathfindHelper helper(m_owner);
  if (utPathResult* path = helper.DoSearchImmediate(position, target, from, to))
    m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 0));
}

void gmAIGoal_FlankingWait::SidewaysLeap(const mlVector3D& enemy) {
  const mlVector3D position = m_owner->GetPosition();
  gmPathfindSector* sector = gmPathfinderManager::OnMap(position, 0);
  auto* body = dynamic_cast<gmActorGuerrilla*>(m_owner->GetActor());
  if (sector == nullptr || body == nullptr || body->GetSpring() == nullptr) return;
  // Crossing with the vertical gives a horizontal side vector: an enemy along +X gives -Y, the
  // right. An enemy straight above or below gives no side, and the leap is dropped.
  mlVector3D side = mlVectorCross(enemy - position, mlVector3D(0.0f, 0.0f, 1.0f));
  if (!side.NormaliseSafe()) return;
  int type = gmActorGuerrilla::Anim_StrafeRight;
  if (gmScriptRoutines::TrueWithPercentage(50)) {
    side = side * -1.0f;
    type = gmActorGuerrilla::Anim_StrafeLeft;
  }
  mlVector3D target = position + side * c_leapDistance;
  // The landing point must stay within the sector the guerrilla stands in, so a leap never crosses
  // into a neighbouring one.
  if (!sector->FindGround(target) || !sector->Bounds(target)) return;
  // Faces the enemy from the landing point, not from where the leap begins.
  const mlQuaternion heading(mlAxis::Z, std::atan2(enemy.y - target.y, enemy.x - target.x));
  body->GetSpring()->Start(target, heading, type);
}

void gmAIGoal_FlankingWait::Update(float dt) {
  using namespace gmAIGoal_FlankingWaitImpl;
  // Counting stops once the interval is passed; the huge starting value therefore stays put and
  // makes the first throw due at once.
  if (m_timer < c_attackInterval) m_timer += dt;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const mlVector3D enemy = knows->GetOpponentPosition();
  if (m_owner->GetPlanSize() == 0) {
    if (!InsideRing(DistanceSquaredXY(m_owner->GetPosition(), enemy))) {
      MoveToFlankingPosition(enemy);
    } else if (m_timer > c_attackInterval) {
      // With no room to stop, nothing is queued and the timer stays due, so the throw is tried
      // again on the next Update with an empty plan.
      if (gmPathfindPositionManager::HasRoomToStopAt(m_owner, m_owner->GetPosition())) {
        m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, c_throwCount, c_throwKind));
        m_timer = 0.0f;
      }
    } else if (gmScriptRoutines::TrueWithPercentage(c_leapChance)) {
      // The leap runs on the body's spring and adds nothing to the plan.
      SidewaysLeap(enemy);
    } else {
      m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_waitTime, c_waitIdleType, nullptr, 0));
    }
    return;
  }
  const gmAIAction* front = m_owner->GetCurrentAction();
  // The enemy may have moved since the walk was planned: an end once 20 m from it and now 8 m away
  // gives 64, below 225, and the walk is cancelled.
  if (front != nullptr && front->GetType() == AIACTION_MOVE_TO_LOCATION &&
      !InsideRing(DistanceSquaredXY(m_owner->GetLastPlannedPosition(), enemy))) {
    if (auto* body = dynamic_cast<gmActorSimple*>(m_owner->GetActor()))
      if (gmCommandBase* move = body->GetMoveCommand()) move->SnapStop();
    m_owner->ClearPlan(true);
  }
}
