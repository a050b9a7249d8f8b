/*
 * Chooses between shelling from a distance and retreating. Update tries a salvo first; only when
 * MayAttack refuses and the opponent is inside combat range does it seek a path away, with
 * FindNextPosition supplying the point to retreat to. The decision timer limits retreats, not
 * salvos. A path found stays with the goal in m_path until a move action receives it.
 */
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_AttackOpponent.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"

#include <algorithm>

float g_timeBetweenDecisions = 3.0f;

gmAIGoal_ArtilleryGuy_AttackOpponent::gmAIGoal_ArtilleryGuy_AttackOpponent(gmCreatureAI* creature, float reloadThreshold)
    : gmAIMovementGoal(creature), m_reloadThreshold(reloadThreshold), m_decisionTimer(g_timeBetweenDecisions) {}

gmAIGoal_ArtilleryGuy_AttackOpponent::~gmAIGoal_ArtilleryGuy_AttackOpponent() {
  if (m_path != nullptr) m_path->Release();
}

void gmAIGoal_ArtilleryGuy_AttackOpponent::Initialise(const gmAIGoalParameters* params) {
  // With the default of 3 seconds, the first retreat waits that long after the goal starts.
  m_decisionTimer = g_timeBetweenDecisions;
  gmAIMovementGoal::Initialise(params);
}

bool gmAIGoal_ArtilleryGuy_AttackOpponent::Interruptable() {
  const gmAIAction* front = m_owner->GetCurrentAction();
  return front == nullptr || front->Interruptable();
}

bool gmAIGoal_ArtilleryGuy_AttackOpponent::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() < c_planLimit;
}

bool gmAIGoal_ArtilleryGuy_AttackOpponent::MayAttack() const {
  auto* body = dynamic_cast<gmActorArtilleryGuy*>(m_owner->GetActor());
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // The reload timer must exceed the threshold, not just equal it. The zero margin matches the
  // range test in Update, so a salvo and a retreat exclude each other.
  return body != nullptr && knows != nullptr && body->CanStartAttack() && body->GetReloadTimer() > m_reloadThreshold &&
         !knows->InsideCombatRange(0.0f);
}

void gmAIGoal_ArtilleryGuy_AttackOpponent::Update(float dt) {
  m_decisionTimer = std::max(m_decisionTimer - dt, 0.0f);
  if (!CanExtendCurrentPlan()) return;
  if (m_owner->GetPlanSize() == 0) InitialiseNextPosition(m_nextPosition);
  if (MayAttack()) {
    CancelAnyPathfinding();
    // A salvo under way is left alone; going on would reset the goal and queue another one at each
    // update.
    if (m_owner->CurrentlyPerformingAction(AIACTION_ARTILLERY_GUY_ATTACK)) return;
    if (auto* body = dynamic_cast<gmActorSimple*>(m_owner->GetActor()))
      if (gmMoveCommand* move = gmAction_MoveToLocationBase::AsMoveCommand(body->GetMoveCommand())) move->Stop();
    Reset();
    m_owner->AddToPlan(gmAction_ArtilleryGuyAttack::GetAction(m_owner, 1));
    m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_waitAfterSalvo, 1, nullptr, 0));
    return;
  }
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_DYING) || knows == nullptr || !knows->InsideCombatRange(0.0f)) return;
  // The timer restarts only once a path is found, so a failed search is repeated at the next
  // update instead of 3 seconds later.
  if (m_decisionTimer <= 0.0f) {
    if (utPathResult* path = NextPathFromCurrentPosition()) {
      if (m_path != nullptr) m_path->Release();
      m_path = path;
    }
  }
  if (m_path == nullptr) return;
  m_decisionTimer = g_timeBetweenDecisions;
  m_owner->ClearPlan(true);
  if (auto* body = dynamic_cast<gmActorEvenSimpler*>(m_owner->GetActor())) body->StopAllCommands();
  InitialiseNextPosition(m_nextPosition);
  const gmInitialCreatureData* data = m_owner->GetInitialData();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmAIGoal_ArtilleryGuy_AttackOpponent: %d backs off to %.1f %.1f %.1f\n", data != nullptr ? data->GetObjectID() : -1,
      static_cast<double>(m_path->m_endPosition.x), static_cast<double>(m_path->m_endPosition.y),
      static_cast<double>(m_path->m_endPosition.z)));
  m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, m_path, nullptr, 1));
  // The move action has the path now; clearing the pointer keeps the destructor from releasing it
  // as well.
  m_path = nullptr;
}

bool gmAIGoal_ArtilleryGuy_AttackOpponent::FindNextPosition(mlVector3D& out) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (knows == nullptr) return false;
  const mlVector3D enemy = knows->GetOpponentPosition();
  mlVector3D away = m_owner->GetPosition() - enemy;
  away.NormaliseSafe();
  // With a combat range of 100 the candidates lie 120 from the opponent's last known position,
  // which may differ from where it really is.
  away = away * (knows->m_combatRange + c_backOffBeyondCombatRange);
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  for (int k = 0; k < c_turnSteps; ++k) {
    // Turning about Z leaves the height unchanged, so candidates 0 to 3 (0 to 45 degrees) are
    // tested at the soldier's side of any slope, while 4 to 6 (60 to 90) are snapped first.
    out = enemy + mlQuaternion(mlAxis::Z, static_cast<float>(k) * c_turnStep).TransformVector(away);
    if (k >= c_snappedFrom && pathfinder != nullptr) pathfinder->SnapToGround(out, out);
    if (gmPathfinderManager::OnMap(out, 0) != nullptr) return true;
  }
  // With no map loaded nothing can be confirmed, so the last candidate, at 90 degrees, is
  // accepted; with one loaded the search fails.
  return pathfinder == nullptr || !pathfinder->IsMapLoaded();
}
