/*
 * Plans an attack rush from the owner's knowledge model, which supplies the spot to run to and the
 * distance to the enemy. FindNextPosition yields that spot, GetMoveAction turns a found path into
 * a run, and ExtendPlan queues the run, with a punch in front when one is due. The punch timer is
 * shared between Reset and ExtendPlan.
 */
#include "game/ai/goals/GM_AIGoal_Kamikaze2.h"

#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"

void gmAIGoal_Kamikaze2::Reset() {
  CancelAnyPathfinding();
  // The timer reads the level clock; without one it stays stopped at zero.
  if (gmGameTime::s_instance == nullptr) return;
  m_punchTimer.Stop(0.0f);
  m_punchTimer.SetTime(c_punchInterval, 0.0f);
  m_punchTimer.Start(0.0f);
}

gmPositionable* gmAIGoal_Kamikaze2::MovementTarget() {
  m_lastKnownPlayerPosition.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  return &m_lastKnownPlayerPosition;
}

bool gmAIGoal_Kamikaze2::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

gmAIAction* gmAIGoal_Kamikaze2::GetMoveAction(utPathResult* path) {
  return gmAction_MoveToLocation::GetAction(m_owner, path, MovementTarget(), 2);
}

bool gmAIGoal_Kamikaze2::FindNextPosition(mlVector3D& position) {
  mlVector3D p = m_owner->GetKnowledgeModel()->m_lastKnownPosition;
  if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(p)) sector->Capture(p);
  // Measured from m_nextPosition, not from the creature. An offset of (0.6, 0.6, 0) squares to
  // 0.72, so the call refuses and leaves position untouched.
  if ((p - m_nextPosition).MagnitudeSquared() <= c_shortestMoveSquared) return false;
  position = p;
  return true;
}

void gmAIGoal_Kamikaze2::ExtendPlan(gmAIAction* action) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  bool canPunch = enemy != nullptr;
  if (enemy != nullptr && enemy->IsOfCreatureType(gmCreatureAI::c_playerRobotType)) {
    const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
    canPunch = player == nullptr || !player->IsRecoveringFromAttack();
  }
  // Without a level clock this stays 0, below the 3 second interval, so no punch is planned.
  const float sincePunch = gmGameTime::s_instance != nullptr ? m_punchTimer.GetTime(0.0f) : 0.0f;
  // The range is squared: 500 means about 22.4 units.
  if (knows->m_distanceToEnemySq < c_punchRangeSquared && sincePunch >= c_punchInterval && canPunch) {
    m_owner->AddToPlan(gmAction_Punch::GetAction(m_owner));
    // Restarted only when a punch is planned, so time spent out of range still counts towards the
    // next.
    m_punchTimer.Start(0.0f);
  }
  m_owner->AddToPlan(action);
}
