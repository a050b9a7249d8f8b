/*
 * Fights from a perch and moves to another when the enemy gets close. While the state is
 * State_Sniping, Update aims, fires, turns about or launches by itself; in the flying states it
 * leaves the work to the movement goal. There FindNextPosition picks a point and advances the
 * state, GetMoveAction reads that state to choose flight or landing, and ExtendPlan adds the turn
 * towards the enemy after a landing, so they must run in that order. The allocated node is shared
 * by them all, and is given up through PassParameters or Exit.
 */
#include "game/ai/goals/GM_AIGoal_JetSniperSniping.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_SimpleAnim.h"
#include "game/ai/commands/GM_ActorWeaponSniping.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_ChooseBestFreeNodeWithinRange.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace gmAIGoal_JetSniperSnipingImpl {

constexpr float c_pi = 3.14159265f;
constexpr int c_attentionLost = 1;
constexpr int c_attentionHighest = 4;

const std::vector<gmCommandNode*>& SnipeNodes() {
  // The empty list is static so that the returned reference stays valid when there are no snipe
  // nodes.
  static const std::vector<gmCommandNode*> none;
  const std::vector<gmCommandNode*>* nodes = gmCreatureJetSniper::GetSnipeNodes();
  return nodes != nullptr ? *nodes : none;
}

}  // namespace gmAIGoal_JetSniperSnipingImpl

gmAIGoal_JetSniperSniping::gmAIGoal_JetSniperSniping(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), gmJetSniperGoalHelper(creature), turnAction(creature), lastKnownTarget(nullptr) {}

void gmAIGoal_JetSniperSniping::Report(const std::string& what) const {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmAIGoal_JetSniperSniping: %d %s\n",
                                                              gmCreatureBase::ObjectIdOf(m_owner), what.c_str()));
}

mlVector3D gmAIGoal_JetSniperSniping::TargetPosition() const {
  // Uses the enemy of interest as of the latest Update, and the knowledge model's opponent
  // position when there is none.
  return target != nullptr ? target->GetPosition() : m_owner->GetKnowledgeModel()->GetOpponentPosition();
}

gmPositionable* gmAIGoal_JetSniperSniping::MovementTarget() {
  // The constructor gives lastKnownTarget no knowledge model, so it is set here before the target
  // is handed out.
  lastKnownTarget.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  return &lastKnownTarget;
}

void gmAIGoal_JetSniperSniping::ReleaseNode() {
  if (node != nullptr) node->Release(m_owner);
  node = nullptr;
}

void gmAIGoal_JetSniperSniping::Initialise(const gmAIGoalParameters* params) {
  const float range =
      c_rangeFraction * gmCreatureDataManager::GetFloat(gmCreatureJetSniper::c_creatureType, DataElement_SuspensionRange,
                                                        c_defaultSuspensionRange);
  // Kept squared for the node chooser: with the default of 1000 the range is 900 and this holds
  // 810000.
  rangeSquared = range * range;
  if (params != nullptr && params->node != nullptr) {
    // A node passed in is already allocated and counts as reached, so sniping starts without a
    // flight.
    node = params->node;
    state = State_Sniping;
  } else {
    state = IsOnGround() ? State_Sniping : State_Relocating;
  }
  finished = false;
  gmAIMovementGoal::Initialise(params);
}

void gmAIGoal_JetSniperSniping::Reset() {
  state = IsOnGround() ? State_Sniping : State_Relocating;
  gmAIMovementGoal::Reset();
}

void gmAIGoal_JetSniperSniping::Exit() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  if (gmCreatureJetSniper* sniper = Sniper()) {
    sniper->DeactivateSnipingSensorRanges();
    sniper->StopTracking();
    sniper->SetSniperBeam(0.0f);
  }
  ReleaseNode();
}

bool gmAIGoal_JetSniperSniping::PassParameters(gmAiGoalType type, gmAIGoalParameters& params) {
  if (type != AIGOAL_FIND_PLAYER) return false;
  params.node = node;
  // The node stays allocated for the next goal; with the pointer cleared, Exit can't release it.
  node = nullptr;
  return true;
}

void gmAIGoal_JetSniperSniping::HandleMessage(const gmCreatureMessage& message) {
  if (message.type != gmCreatureMessage::MSG_BOSS_HIT) return;
  if (node == nullptr && target != nullptr) {
    node = ChooseBestFreeNodeWithinRange(gmAIGoal_JetSniperSnipingImpl::SnipeNodes(), nullptr, target->GetPosition(), rangeSquared);
    if (node != nullptr) node->Allocate(m_owner, nullptr);
  }
  // Having been knocked 2.5 or more from its node it flies back; closer than that, or with no node
  // to be had, it snipes from where it is.
  if (node != nullptr && (node->GetPosition() - m_owner->GetPosition()).MagnitudeSquared() >= c_nodeArrivalSquared) {
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
    state = State_GoToNode;
    return;
  }
  state = State_Sniping;
}

bool gmAIGoal_JetSniperSniping::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

gmAIAction* gmAIGoal_JetSniperSniping::GetMoveAction(utPathResult* path) {
  if (state == State_Descending) {
    // The state changes as the landing is made, not when it ends, because ExtendPlan tests for
    // State_Sniping to add the turn behind this same landing.
    state = State_Sniping;
    return Land(m_owner, path);
  }
  // The last argument is true only for the flight to above a node, which a landing follows;
  // flights that circle the enemy pass false.
  return FlyAircraft(m_owner, path, 0, state == State_AboveNode);
}

void gmAIGoal_JetSniperSniping::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
  if (state != State_Sniping) return;
  turnAction.position = TargetPosition();
  m_owner->AddToPlan(&turnAction);
  m_owner->AddToPlan(gmAction_SimpleAnim::GetAction(m_owner, c_surprisedAnim, -1.0f));
}

bool gmAIGoal_JetSniperSniping::FindNextPosition(mlVector3D& position) {
  // Each flying state tells which point comes next: State_AboveNode means the point above the node
  // has been given out, so the node itself follows.
  switch (state) {
    case State_GoToNode:
      if (node == nullptr) return false;
      position = PositionWithCorrectedAltitude(node->GetPosition(), c_heightAboveNode, 0.0f);
      state = State_AboveNode;
      return true;
    case State_AboveNode:
      if (node == nullptr) return false;
      state = State_Descending;
      position = node->GetPosition();
      return true;
    case State_Relocating: {
      // ReleaseNode clears the member, so the old node is remembered here for the chooser.
      gmCommandNode* released = node;
      ReleaseNode();
      const mlVector3D enemy = TargetPosition();
      node = ChooseBestFreeNodeWithinRange(gmAIGoal_JetSniperSnipingImpl::SnipeNodes(), released, enemy, rangeSquared);
      if (node != nullptr) {
        node->Allocate(m_owner, nullptr);
        position = PositionWithCorrectedAltitude(node->GetPosition(), c_heightAboveNode, 0.0f);
        state = State_AboveNode;
        Report(std::string(qorInternal::FormatDebugString("moves to node %d", node->GetID())));
        return true;
      }
      mlVector3D point = enemy;
      for (int draw = 1; draw <= c_circleDraws; ++draw) {
        const float angle = Uniform(-gmAIGoal_JetSniperSnipingImpl::c_pi, gmAIGoal_JetSniperSnipingImpl::c_pi);
        point = enemy + mlVector3D(std::cos(angle) * c_circleRadius, std::sin(angle) * c_circleRadius, 0.0f);
        // A point is drawn again only if it is off the map and also less than 67.5 from where the
        // moves end. Off the map, one 60 away (3600) is redrawn and one 70 away (4900) is taken;
        // the ninth is used whatever it is.
        if (gmPathfinderManager::OnMap(point, 0) != nullptr) break;
        if ((point - m_nextPosition).MagnitudeSquared() >= c_circleRetrySquared) break;
      }
      position = PositionWithCorrectedZ(point, m_nextPosition.z, c_heightAboveNode);
      Report(std::string(qorInternal::FormatDebugString("circles out to (%.1f, %.1f, %.1f)", static_cast<double>(position.x),
                                                        static_cast<double>(position.y), static_cast<double>(position.z))));
      // The state stays State_Relocating, so the next leg looks for a free node again before
      // circling.
      return true;
    }
    default:
      return false;
  }
}

void gmAIGoal_JetSniperSniping::TurnAbout() {
  if (gmCreatureJetSniper* sniper = Sniper()) {
    sniper->StopTracking();
    sniper->SetSniperBeam(0.0f);
  }
  m_owner->AddToPlan(gmAction_SimpleAnim::GetAction(m_owner, c_relaxAnim, -1.0f));
  turnAction.position = TargetPosition();
  m_owner->AddToPlan(&turnAction);
  m_owner->AddToPlan(gmAction_SimpleAnim::GetAction(m_owner, c_surprisedAnim, -1.0f));
  // This state keeps Update from aiming or firing until the relax, turn and surprised actions have
  // left the plan.
  state = State_TurningAbout;
}

void gmAIGoal_JetSniperSniping::Update(float dt) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  target = knows->GetEnemyInterest();
  if (state == State_TurningAbout) {
    if (m_owner->GetPlanSize() == 0) state = State_Sniping;
    return;
  }
  if (state != State_Sniping) {
    gmAIMovementGoal::Update(dt);
    return;
  }
  gmCreatureJetSniper* sniper = Sniper();
  if (sniper == nullptr) return;
  // A perched sniper must not be given a move from a path request left over from its flight.
  CancelAnyPathfinding();
  if (m_owner->GetPlanSize() != 0) {
    // While a shot or another action runs, the beam has to follow the enemy; if it can't, the plan
    // is dropped and the sniper turns about.
    if (!sniper->TrackEnemyInterest()) {
      m_owner->ClearPlanExceptReactions();
      TurnAbout();
    }
    return;
  }
  sniper->ActivateSnipingSensorRanges();
  sniper->SetSniperBeam(1.0f);
  if (knows->GetAttentionLevel() == gmAIGoal_JetSniperSnipingImpl::c_attentionLost) {
    finished = true;
    return;
  }
  // Cleared on each pass with an empty plan, so an earlier wish to give up lapses if the enemy is
  // found again.
  finished = false;
  // Tested before firing, so an enemy within 90 makes it leave even when the beam is already on
  // target.
  if (knows->m_distanceToEnemySq <= c_relocateDistanceSquared) {
    sniper->DeactivateSnipingSensorRanges();
    sniper->StopTracking();
    m_owner->ClearPlanExceptReactions();
    sniper->SetSniperBeam(0.0f);
    // The flight is planned only once the plan is empty, which lets the launch animation play out
    // first.
    m_owner->AddToPlan(gmAction_SimpleAnim::GetAction(m_owner, c_launchAnim, -1.0f));
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
    state = State_Relocating;
    Report("launches");
    return;
  }
  if (sniper->IsTargetingEnemyInterest()) {
    sniper->TrackEnemyInterest();
    const auto* body = dynamic_cast<const gmActorJetSniper*>(m_owner->GetActor());
    const gmActorWeaponSniping* rifle = body != nullptr ? body->GetSnipingWeapon() : nullptr;
    // Without a rifle the range is 0, so no shot is planned at an enemy any distance away. With a
    // range of 500, an enemy at 400 is fired on, as 160000 is below 250000.
    const float range = rifle != nullptr ? rifle->GetWeaponRange() : 0.0f;
    if (knows->m_distanceToEnemySq <= range * range)
      m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, 1, gmActorJetSniper::Attack_Snipe));
    return;
  }
  const mlVector3D lastKnown = knows->GetOpponentPosition();
  if (sniper->CanTrackPosition(TargetPosition())) {
    const float unseen = knows->TimeSinceLastHadPlayerInSight();
    // Unseen for 0.3 s, the enemy itself is still tracked; at 2 s the beam rests above its last
    // known position; from 4 s on the goal may finish. An enemy using an evasion ability loses the
    // first step even while visible.
    if ((knows->CanSeePlayer() || unseen < c_sightMemory) && !knows->TargetIsUsingEvasionAbility()) {
      sniper->TrackEnemyInterest();
      return;
    }
    if (unseen < c_lostSightAim) {
      sniper->TrackPosition(lastKnown + c_aimOffset, 1.0f);
      return;
    }
    if (knows->GetAttentionLevel() != gmAIGoal_JetSniperSnipingImpl::c_attentionHighest) finished = true;
    return;
  }
  // Reached only when the enemy is outside the aiming cone, however recently it was seen.
  TurnAbout();
}
