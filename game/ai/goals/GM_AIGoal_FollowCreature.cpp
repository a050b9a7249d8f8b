/*
 * Keeps a move towards one chosen creature in the plan, either over a searched path or along a
 * straight line, as m_usePathfinding says. Initialise settles whom to follow and plans the first
 * move; Update plans another only when the plan is empty, and with m_continuousPathUpdate also
 * shifts the destination of the move in progress. Both kinds of path go through PlanMove.
 * m_nextPosition links the parts: Update and UpdateDestination refresh it, and FindNextPosition
 * measures new spots against it.
 */
#include "game/ai/goals/GM_AIGoal_FollowCreature.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/flow/executor/GM_Game.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "graphics/device/GX_SimulationFrameCounter.h"

#include <cmath>

gmAIGoal_FollowCreature::gmAIGoal_FollowCreature(gmCreatureAI* creature, float distance)
    : gmAIMovementGoal(creature), m_distance(distance) {}

int gmAIGoal_FollowCreature::SimulationFrame() {
  const gmGame* game = gmGame::GetInstance();
  return game != nullptr ? game->GetSimulationFrameCounter() : gmHack_GetSimulationFrameCounter();
}

bool gmAIGoal_FollowCreature::Interruptable() {
  const gmAIAction* front = m_owner->GetCurrentAction();
  return front == nullptr || front->Interruptable();
}

bool gmAIGoal_FollowCreature::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

void gmAIGoal_FollowCreature::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
}

gmAction_MoveToLocationBase* gmAIGoal_FollowCreature::RunningMove() const {
  gmAIAction* front = m_owner->GetCurrentAction();
  if (front == nullptr || front->GetType() != AIACTION_MOVE_TO_LOCATION) return nullptr;
  // The type test stands in for a checked cast, so an action reporting this type must derive from
  // gmAction_MoveToLocationBase.
  return static_cast<gmAction_MoveToLocationBase*>(front);
}

utPathResult* gmAIGoal_FollowCreature::StraightPathTo(const mlVector3D& to) {
  gmAIMovementGoal::Reset();
  utPathResult* path = utPathResult::GetPath(m_owner);
  path->SetFake(m_owner->GetPosition(), to);
  return path;
}

void gmAIGoal_FollowCreature::PlanMove(utPathResult* path) {
  if (path == nullptr) return;
  // The path is left to the move once one is made; if none is, it must be released here.
  if (gmAIAction* move = gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 1))
    ExtendPlan(move);
  else
    path->Release();
}

void gmAIGoal_FollowCreature::Initialise(const gmAIGoalParameters* params) {
  gmAIMovementGoal::Initialise(params);
  // The cast gives null for a missing subject or one that is not a creature. The enemy of interest
  // and then player 0 are tried in its place, and having none of them is a fatal error.
  m_followed = params != nullptr ? dynamic_cast<gmCreatureBase*>(params->subject) : nullptr;
  if (m_followed == nullptr)
    if (const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel()) m_followed = knows->GetEnemyInterest();
  if (m_followed == nullptr) m_followed = gmPlayerManager::GetPlayerCreature(0);
  if (m_followed == nullptr) qorFatalErrorMinimal();
  PlanMove(m_usePathfinding ? NextPath() : StraightPathTo(m_followed->GetPosition()));
}

void gmAIGoal_FollowCreature::Update(float dt) {
  if (m_owner->GetPlanSize() == 0) InitialiseNextPosition(m_nextPosition);
  gmAction_MoveToLocationBase* running = RunningMove();
  if (running == nullptr && m_followed != nullptr && CanExtendCurrentPlan()) {
    if (m_usePathfinding) {
      PlanMove(NextPath());
    } else {
      mlVector3D target = m_followed->GetPosition();
      const mlVector3D here = m_owner->GetPosition();
      const float distance = (target - here).Magnitude();
      // Testing distance first avoids a division by zero. The angle is the climb or drop to the
      // target: a height difference of 6 over a distance of 10 gives asin 0.6, about 0.64 radians.
      if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_VEHICLE_FORM) && distance > 0.0f &&
          std::asin(std::fabs(target.z - here.z) / distance) > c_steepElevation &&
          m_owner->GetVelocity().Magnitude() < c_hoverSpeed) {
        const float dx = Uniform(-c_hoverSideSpread, c_hoverSideSpread);
        const float dy = Uniform(-c_hoverSideSpread, c_hoverSideSpread);
        const float dz = c_hoverHeight + Uniform(0.0f, c_hoverHeightSpread);
        target = target + mlVector3D(dx, dy, dz);
      }
      if (m_followed->IsOfCreatureType(c_playerType)) {
        const auto* body = dynamic_cast<const gmMorphonActor*>(m_followed->GetActor());
        const gmCreatureEffectSwitcher* switcher = body != nullptr ? body->GetEffectSwitcher() : nullptr;
        // Shadow overrides the hover offset: the target goes back to the followed creature's exact
        // position.
        if (switcher != nullptr && switcher->IsInShadow()) {
          target = m_followed->GetPosition();
          m_owner->SetStateFlag(c_followedInTreeShadow);
        }
      }
      PlanMove(StraightPathTo(target));
    }
  }
  // RunningMove is asked again because PlanMove may have queued a move since the first call.
  if (m_continuousPathUpdate && SimulationFrame() % c_updateEveryFrames == 0) UpdateDestination(dt, RunningMove());
}

void gmAIGoal_FollowCreature::UpdateDestination(float, gmAction_MoveToLocationBase* moveAction) {
  if (moveAction == nullptr || m_followed == nullptr) return;
  // Changes the move in place instead of planning a new one. It takes the plain position, so a
  // hover offset does not survive it.
  moveAction->SetNewDestination(m_followed->GetPosition());
  InitialiseNextPosition(m_nextPosition);
}

bool gmAIGoal_FollowCreature::FindNextPosition(mlVector3D& position) {
  if (m_followed == nullptr) return false;
  const mlVector3D centre = m_followed->GetPosition();
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  // The sector test comes first because the boundary distance needs a sector.
  const auto passes = [&](const mlVector3D& p) {
    const gmPathfindSector* sector = gmPathfinderManager::OnMap(p, 0);
    return sector != nullptr && sector->ClosestBoundaryDistanceXY(p) >= c_boundaryMargin &&
           (p - m_nextPosition).MagnitudeSquared() >= c_newSpotSquared && m_owner->PositionInsideActiveRange(p);
  };
  position = centre;
  if (passes(position)) return true;
  float spread = c_spotSpreadStart;
  for (int i = 0; i < c_spotTries; ++i) {
    position = NextRandomPosition(centre, c_spotRadius, spread, true);
    spread *= c_spotSpreadGrowth;
    // Counting from 1, spots from c_snappedFromSpot on are snapped to the ground before the test;
    // the snap's own result is not looked at, as passes decides.
    if (i + 1 >= c_snappedFromSpot && pathfinder != nullptr) pathfinder->SnapToGround(position, position);
    if (passes(position)) return true;
  }
  return false;
}
