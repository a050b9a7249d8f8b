/*
 * Keeps a flying creature on the move from patrol node to patrol node or, without a node, to
 * random places, after lifting it off if it begins on the ground. Squad subordinates that have not
 * been called follow their leader instead, and Update returns before the base class plans for
 * them. FindNextPosition picks the place and GetMoveAction the way of flying there, with state
 * carrying the launch from one to the other.
 */
#include "game/ai/goals/GM_AIGoal_JetLaserPatrol.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/ai/actions/GM_Action_FlyAircraft.h"
#include "game/ai/actions/GM_Action_FlyFormation.h"
#include "game/ai/actions/GM_Action_Launch.h"
#include "game/ai/actions/GM_Action_SuspendedMove.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_ChooseRandomFreeNode.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"
#include "sound/game/GM_SoundRandom.h"

#include <cstdint>
#include <vector>

gmAIGoal_JetLaserPatrol::gmAIGoal_JetLaserPatrol(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), gmJetSniperGoalHelper(creature) {}

void gmAIGoal_JetLaserPatrol::Initialise(const gmAIGoalParameters* params) {
  node = nullptr;
  state = IsOnGround() ? State_OnGround : State_Patrolling;
  gmAIMovementGoal::Initialise(params);
}

void gmAIGoal_JetLaserPatrol::Reset() {
  node = nullptr;
  state = IsOnGround() ? State_OnGround : State_Patrolling;
  gmAIMovementGoal::Reset();
}

void gmAIGoal_JetLaserPatrol::Exit() {
  // Only the goal's own node is forgotten. The one in the knowledge model stays, and
  // InitialiseNextPosition starts from it.
  node = nullptr;
}

void gmAIGoal_JetLaserPatrol::Update(float dt) {
  const gmCreatureJetSniper* flyer = Sniper();
  const bool called = flyer != nullptr && (flyer->GetBehaviourFlags() & gmCreatureJetSniper::c_squadCalled) != 0;
  // A creature for which Sniper() returns null counts as not called, so as a subordinate it stays
  // in formation.
  if (m_owner->IsSubordinateInASquad() && !called) {
    // Waiting for an empty plan keeps formation actions from piling up with every update.
    if (m_owner->GetPlanSize() == 0)
      if (gmCreatureAI* leader = m_owner->GetSquad()->GetLeader(); leader != nullptr)
        m_owner->AddToPlan(gmAction_FlyFormation::GetAction(m_owner, leader));
    return;
  }
  gmAIMovementGoal::Update(dt);
}

bool gmAIGoal_JetLaserPatrol::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() < 2;
}

gmAIAction* gmAIGoal_JetLaserPatrol::GetMoveAction(utPathResult* path) {
  const bool launch = state == State_Launch;
  // The launch is used up before the suspended test, so a suspended creature makes this leg as a
  // suspended move and does not launch on the next one.
  if (launch) state = State_Patrolling;
  if (m_owner->IsStatus(gmCreatureBase::Status_Suspended)) return gmAction_SuspendedMove::GetAction(m_owner, path);
  if (launch) return gmAction_Launch::GetAction(m_owner, path);
  return FlyAircraft(m_owner, path, 0, false);
}

void gmAIGoal_JetLaserPatrol::InitialiseNextPosition(mlVector3D& position) {
  if (m_owner == nullptr) return;
  // Without a remembered node the patrol starts from where the present plan ends, so that the legs
  // join up.
  if (const gmCommandNode* patrolNode = m_owner->GetKnowledgeModel()->m_patrolNode)
    position = patrolNode->GetPosition();
  else
    position = m_owner->GetLastPlannedPosition();
}

gmCommandNode* gmAIGoal_JetLaserPatrol::NextNode() const {
  // Links are followed where there are some; a dead end or a node with the random hint leads to a
  // free choice from the creature's patrol nodes instead.
  if (node != nullptr && node->GetNumLinks() > 0 && !node->HasHintType(c_randomNodeHint)) {
    const int links = node->GetNumLinks();
    // Scales a draw below 65536 to an index below links: with 3 links, 40000 * 3 / 65536 gives 1.
    // The 64-bit product cannot overflow, and a single link takes no draw.
    const int pick = links == 1 ? 0 : static_cast<int>(static_cast<std::uint64_t>(gmSoundRandom::Draw()) * links / 65536u);
    return node->GetLinkN(pick);
  }
  static const std::vector<gmCommandNode*> none;
  const gmCreatureJetSniper* flyer = Sniper();
  return ChooseRandomFreeNode(flyer != nullptr ? flyer->GetPatrolNodes() : none, node);
}

bool gmAIGoal_JetLaserPatrol::FindNextPosition(mlVector3D& position) {
  const mlVector3D next = m_nextPosition;
  if (state == State_OnGround) {
    position = PositionWithCorrectedAltitude(next, c_takeOffHeight, c_takeOffLeast);
    // A place the correction leaves unchanged is already high enough, so there is no launch. That
    // call returns false with the state at patrolling, and the next one looks for a node.
    if (position.x != next.x || position.y != next.y || position.z != next.z) {
      state = State_Launch;
      return true;
    }
    state = State_Patrolling;
    return false;
  }
  gmCommandNode* chosen = NextNode();
  // NextNode reads node, so it may be cleared only after that call. If nothing was chosen it stays
  // null, and the next call chooses freely.
  node = nullptr;
  if (chosen != nullptr) {
    node = chosen;
    m_owner->GetKnowledgeModel()->m_patrolNode = chosen;
    // The height of the previous next position is passed as the least height, so a lower node is
    // flown over rather than descended to.
    position = PositionWithCorrectedZ(chosen->GetPosition(), next.z, c_heightAboveGround);
    return true;
  }
  const mlVector3D start = StartingPosition();
  for (int draw = 0; draw < c_wanderDraws; ++draw) {
    const mlVector3D p = NextRandomPosition(start, c_wanderDistance, c_wanderSpread, false);
    // Places too close to the previous next position are drawn again. When every draw is refused,
    // the function returns false and leaves the position unset.
    if ((p - next).MagnitudeSquared() >= c_wanderLeastSquared) {
      position = PositionWithCorrectedZ(p, next.z, c_heightAboveGround);
      return true;
    }
  }
  return false;
}

void gmAIGoal_JetLaserPatrol::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
}
