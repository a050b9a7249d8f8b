/*
 * Runs the sniper's watch as a small state machine that adds actions straight to the creature's
 * plan. PlanHome brings it down on a node or where it is, PlanSweep moves the beam between two
 * points, and PlanSearch aims it around the place where the enemy was last known. Landing,
 * scanning and searching wait for an empty plan before they go on, while going home plans at once.
 * The node is held by allocation throughout, and leaves the goal either through PassParameters,
 * still allocated, or through Exit, which releases it.
 */
#include "game/ai/goals/GM_AIGoal_JetSniperScanning.h"

#include "game/actors/commands/GM_CommandNode.h"
#include "game/ai/actions/GM_Action_SimpleAnim.h"
#include "game/ai/actions/GM_Action_SuspendedMove.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_ChooseBestFreeNodeWithinRange.h"
#include "game/ai/goals/GM_FabricateScanPath.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"
#include "sound/game/GM_SoundRandom.h"

#include <cmath>
#include <vector>

namespace gmAIGoal_JetSniperScanningImpl {

constexpr float c_pi = 3.14159265f;
constexpr int c_attentionAware = 2;
constexpr int c_attentionHighest = 4;

utPathResult* StraightPath(gmCreatureAI* owner, const mlVector3D& from, const mlVector3D& to) {
  utPathResult* path = utPathResult::GetPath(owner);
  path->SetFake(from, to);
  return path;
}

}  // namespace gmAIGoal_JetSniperScanningImpl

gmAIGoal_JetSniperScanning::gmAIGoal_JetSniperScanning(gmCreatureAI* creature)
    : gmAIGoal(creature), gmJetSniperGoalHelper(creature), scanAction(creature), turnAction(creature) {}

// A node exactly at the range still counts, and of two equally near the earlier in the list wins.
// Nodes allocated to anyone, this creature included, are passed over.
gmCommandNode* gmAIGoal_JetSniperScanning::NearestFreeNode(float rangeSquared) const {
  const std::vector<gmCommandNode*>* nodes = gmCreatureJetSniper::GetSnipeNodes();
  if (nodes == nullptr) return nullptr;
  const mlVector3D here = m_owner->GetPosition();
  gmCommandNode* best = nullptr;
  float bestSquared = rangeSquared;
  for (gmCommandNode* candidate : *nodes) {
    if (candidate == nullptr || candidate->CurrentlyAllocatedTo() != nullptr) continue;
    const float d2 = (candidate->GetPosition() - here).MagnitudeSquared();
    if (d2 > bestSquared || (best != nullptr && d2 == bestSquared)) continue;
    best = candidate;
    bestSquared = d2;
  }
  return best;
}

void gmAIGoal_JetSniperScanning::FindANodeIfNecessary() {
  if (node != nullptr) return;
  node = NearestFreeNode(c_nodeSearchSquared);
  // Allocating at once keeps the node from being chosen by other searches that look for free ones.
  if (node != nullptr) node->Allocate(m_owner, nullptr);
}

void gmAIGoal_JetSniperScanning::ReleaseNode() {
  if (node != nullptr) node->Release(m_owner);
  node = nullptr;
}

void gmAIGoal_JetSniperScanning::SwitchOff() {
  if (gmCreatureJetSniper* sniper = Sniper()) {
    sniper->DeactivateSnipingSensorRanges();
    sniper->SetSniperBeam(0.0f);
    sniper->StopTracking();
  }
}

void gmAIGoal_JetSniperScanning::Initialise(const gmAIGoalParameters* params) {
  // The node comes already allocated from the goal that passed it on, so it is not allocated again
  // here.
  if (params != nullptr && params->node != nullptr) node = params->node;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // An aware creature searches before it has looked for a node; PlanSearch finds one after the
  // last sweep.
  if (knows->GetAttentionLevel() >= gmAIGoal_JetSniperScanningImpl::c_attentionAware) {
    searchCount = 0;
    searchCentre = knows->GetOpponentPosition() + c_aimOffset;
    state = State_Searching;
  } else {
    FindANodeIfNecessary();
    state = State_GoHome;
  }
}

void gmAIGoal_JetSniperScanning::Reset() {
  SwitchOff();
  state = IsOnGround() ? State_Scanning : State_GoHome;
}

void gmAIGoal_JetSniperScanning::Exit() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  SwitchOff();
  ReleaseNode();
}

bool gmAIGoal_JetSniperScanning::PassParameters(gmAiGoalType type, gmAIGoalParameters& params) {
  if (type != AIGOAL_ATTACK_OPPONENT) return false;
  params.node = node;
  // Clearing the pointer moves the allocation to the next goal: a later Exit then has nothing to
  // release.
  node = nullptr;
  return true;
}

bool gmAIGoal_JetSniperScanning::Finished() {
  // Flying home and landing are never cut short by this test, even if the enemy is in sight.
  if (state != State_Scanning && state != State_Searching) return false;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const gmCreatureJetSniper* sniper = Sniper();
  if (sniper != nullptr && sniper->IsTargetingEnemyInterest()) {
    knows->PlayerPositionCheat(true);
    return true;
  }
  return knows->CanSeePlayer() || knows->GetAttentionLevel() == gmAIGoal_JetSniperScanningImpl::c_attentionHighest;
}

void gmAIGoal_JetSniperScanning::HandleMessage(const gmCreatureMessage& message) {
  if (message.type == gmCreatureMessage::MSG_BOSS_HIT) {
    state = State_GoHome;
    return;
  }
  if ((message.type != gmCreatureMessage::MSG_IMPACT && message.type != gmCreatureMessage::MSG_PROJECTILE) ||
      state != State_Scanning)
    return;
  // The sweep has practically no time limit and PlanSearch waits for an empty plan, so without
  // this the search could be held off indefinitely.
  m_owner->ClearPlanExceptReactions();
  searchCount = 0;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(false);
  searchCentre = knows->GetOpponentPosition() + c_aimOffset;
  state = State_Searching;
}

void gmAIGoal_JetSniperScanning::PlanHome() {
  FindANodeIfNecessary();
  const mlVector3D here = m_owner->GetPosition();
  if (node != nullptr) {
    const mlVector3D perch = node->GetPosition();
    // Within 2.5 of the node a landing alone will do; from farther off it first flies to 5 above
    // the node.
    if ((perch - here).MagnitudeSquared() < c_nodeArrivalSquared) {
      m_owner->AddToPlan(Land(m_owner, gmAIGoal_JetSniperScanningImpl::StraightPath(m_owner, here, perch)));
    } else {
      const mlVector3D above = perch + mlVector3D(0.0f, 0.0f, c_heightAboveNode);
      utPathResult* flight = gmAIGoal_JetSniperScanningImpl::StraightPath(m_owner, here, above);
      m_owner->AddToPlan(m_owner->IsStatus(gmCreatureBase::Status_Suspended)
                             ? gmAction_SuspendedMove::GetAction(m_owner, flight)
                             : FlyAircraft(m_owner, flight, 0, true));
      // The landing path starts where the flight ends, not at the present position, because both
      // are planned together.
      m_owner->AddToPlan(Land(m_owner, gmAIGoal_JetSniperScanningImpl::StraightPath(m_owner, above, perch)));
    }
  } else {
    m_owner->AddToPlan(Land(m_owner, gmAIGoal_JetSniperScanningImpl::StraightPath(m_owner, here, PositionWithCorrectedAltitude(here, 0.0f, 0.0f))));
  }
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
  // Leaving State_GoHome in the same update keeps the next one from planning the trip twice.
  state = State_Landing;
}

void gmAIGoal_JetSniperScanning::PlanSweep() {
  const mlVector3D here = m_owner->GetPosition();
  mlVector3D a;
  mlVector3D b;
  if (node != nullptr) {
    const gmCommandNode* first = FirstAimNode(node);
    // The other end of the sweep is the first aim node's own aim node, not a second one of the
    // perch.
    const gmCommandNode* second = FirstAimNode(first);
    if (first != nullptr && second != nullptr) {
      a = first->GetPosition();
      b = second->GetPosition();
    } else if (first != nullptr) {
      FabricateScanPath(first->GetPosition(), first->GetPosition() - here, a, b);
    } else {
      const mlVector3D reach = node->GetOrientation().TransformVectorX() * c_facingReach;
      FabricateScanPath(node->GetPosition() + reach, reach, a, b);
    }
  } else {
    // Without a node, an aware creature sweeps around the enemy's last known position, and any
    // other around a point just ahead of itself.
    gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
    if (knows->GetAttentionLevel() >= gmAIGoal_JetSniperScanningImpl::c_attentionAware) {
      const mlVector3D last = knows->GetOpponentPosition();
      FabricateScanPath(last, last - here, a, b);
    } else {
      const mlVector3D forward = m_owner->GetOrientation().TransformVectorX();
      FabricateScanPath(here + forward, forward, a, b);
    }
  }
  scanAction.Setup(PositionWithCorrectedAltitude(a, 0.0f, 0.0f), PositionWithCorrectedAltitude(b, 0.0f, 0.0f),
                   c_noTimeLimit);
  gmCreatureJetSniper* sniper = Sniper();
  if (sniper != nullptr) sniper->ActivateSnipingSensorRanges();
  const mlVector3D middle = (a + b) * 0.5f;
  // It turns only when the beam can't reach the middle of the sweep from its present facing. The
  // turn must come before the scan in the plan.
  if (sniper != nullptr && m_owner->GetActor() != nullptr && !sniper->CanTrackPosition(middle)) {
    turnAction.position = middle;
    m_owner->AddToPlan(&turnAction);
  }
  m_owner->AddToPlan(gmAction_SimpleAnim::GetAction(m_owner, c_surprisedAnim, -1.0f));
  // The plan is given the address of a member, so scanAction may be set up again only once the
  // plan no longer uses it; the callers check that the plan is empty.
  m_owner->AddToPlan(&scanAction);
}

void gmAIGoal_JetSniperScanning::PlanSearch() {
  const float angle = -gmAIGoal_JetSniperScanningImpl::c_pi + 2.0f * gmAIGoal_JetSniperScanningImpl::c_pi * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
  const float reach = c_searchStep * static_cast<float>(searchCount + 1);
  // The angle covers the full circle and the reach grows with each sweep. On the second sweep
  // searchCount is 1, so the reach is 20; a scaled draw of 0.75 gives a quarter turn and a point
  // 20 along y from the centre.
  const mlVector3D point = searchCentre + mlVector3D(std::cos(angle) * reach, std::sin(angle) * reach, 0.0f);
  // Equal ends keep the beam on one point for the whole second.
  scanAction.Setup(point, point, c_searchSweep);
  m_owner->AddToPlan(&scanAction);
  ++searchCount;
  // The third sweep is already in the plan here. State_Scanning waits for it to end, while
  // State_GoHome adds its moves behind it.
  if (searchCount != c_searchSweeps) return;
  if (gmCreatureJetSniper* sniper = Sniper()) sniper->StopTracking();
  if (node != nullptr) {
    state = State_Scanning;
    return;
  }
  // Only nodes within 20 are tried here. One nearer than 2.5 is scanned from directly, a farther
  // one is kept for PlanHome to fly to, and with none PlanHome looks again out to 1000.
  node = NearestFreeNode(c_homeSearchSquared);
  if (node != nullptr) {
    node->Allocate(m_owner, nullptr);
    if ((node->GetPosition() - m_owner->GetPosition()).MagnitudeSquared() < c_nodeArrivalSquared) {
      state = State_Scanning;
      return;
    }
  }
  SwitchOff();
  state = State_GoHome;
}

void gmAIGoal_JetSniperScanning::Update(float) {
  const bool idle = m_owner->GetPlanSize() == 0;
  switch (state) {
    case State_GoHome:
      PlanHome();
      break;
    case State_Landing:
      if (idle) state = State_Scanning;
      break;
    case State_Scanning:
      if (idle) PlanSweep();
      break;
    case State_Searching:
      if (idle) PlanSearch();
      break;
    default:
      break;
  }
}
