/*
 * Walks a creature along linked command nodes, claiming each node before moving to it.
 * FindNextPosition picks the target node and allocates it; ExtendPlan then makes it the current
 * node and appends the move and the node's hint action. The emptied target makes the next
 * FindNextPosition draw a link of the current node. A failed path gives the target back through
 * OnPathfindFailed.
 */
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_Die.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/actions/GM_Action_TransformFromVehicle.h"
#include "game/ai/actions/GM_Action_TransformToVehicle.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadMemberCloneToPlan.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_SoundRandom.h"

bool gmAIGoal_FollowNodes::Scripted() const {
  return m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED);
}

void gmAIGoal_FollowNodes::ReleaseNodes() {
  if (m_currentNode != nullptr) m_currentNode->Release(m_owner);
  if (m_targetNode != nullptr) m_targetNode->Release(m_owner);
  m_currentNode = nullptr;
  m_targetNode = nullptr;
}

void gmAIGoal_FollowNodes::Initialise(const gmAIGoalParameters* params) {
  gmAIMovementGoal::Initialise(params);
  m_currentNode = nullptr;
  m_finished = false;
  const gmInitialCreatureData* data = m_owner->GetInitialData();
  const int first = data != nullptr ? data->GetInteger(DataElement_FirstNode, -1) : -1;
  if (first >= 0) {
    m_firstNode = gmCommandNodeSystem::FindNode(first);
    m_targetNode = m_firstNode;
  }
}

void gmAIGoal_FollowNodes::Reset() {
  gmAIMovementGoal::Reset();
  // ReleaseNodes also empties m_targetNode, so the first node can only be set after it.
  ReleaseNodes();
  m_targetNode = m_firstNode;
}

void gmAIGoal_FollowNodes::Exit() {
  ReleaseNodes();
  m_finished = true;
}

// A scripted creature plans one leg at a time and waits while another creature holds its target
// node. A missing target passes, so that FindNextPosition can draw a link or end the walk.
bool gmAIGoal_FollowNodes::CanExtendCurrentPlan() {
  if (!Scripted()) return gmAIMovementGoal::CanExtendCurrentPlan();
  if (m_owner->GetPlanSize() != 0) return false;
  const gmCreatureBase* holder = m_targetNode != nullptr ? m_targetNode->CurrentlyAllocatedTo() : nullptr;
  return holder == nullptr || holder == m_owner;
}

bool gmAIGoal_FollowNodes::DoAlternativeToMovement() {
  if (!Scripted() || m_targetNode == nullptr) return false;
  const gmCreatureBase* holder = m_targetNode->CurrentlyAllocatedTo();
  return holder != nullptr && holder != m_owner;
}

gmCommandNode* gmAIGoal_FollowNodes::GetNextCommandNode() {
  if (m_currentNode == nullptr || m_currentNode->GetNumLinks() == 0) return nullptr;
  const bool scripted = Scripted();
  auto usable = [scripted](const gmCommandNode* node) {
    return node->CurrentlyAllocatedTo() == nullptr && (scripted || !node->IsReservedForBunker());
  };
  const int links = m_currentNode->GetNumLinks();
  // The draw below repeats until it hits a usable link and would never end without one, so this
  // pass checks first.
  bool any = false;
  for (int i = 0; i < links && !any; ++i) any = usable(m_currentNode->GetLinkN(i));
  if (!any) return nullptr;
  for (;;) {
    // Scales the draw to a link index: with three links a draw of 40000 gives 120000 / 65536, cut
    // to 1.
    gmCommandNode* link =
        m_currentNode->GetLinkN(static_cast<int>(gmSoundRandom::Draw() * static_cast<unsigned int>(links) / 65536u));
    if (usable(link)) return link;
  }
}

bool gmAIGoal_FollowNodes::FindNextPosition(mlVector3D& position) {
  if (m_targetNode == nullptr) m_targetNode = GetNextCommandNode();
  if (m_targetNode != nullptr) {
    const gmCreatureBase* holder = m_targetNode->CurrentlyAllocatedTo();
    if (holder != nullptr && holder != m_owner) return false;
    if (holder == m_owner) m_targetNode->Release(m_owner);
    // The claim comes before the path is known, which keeps other creatures from drawing this node
    // in GetNextCommandNode.
    m_targetNode->Allocate(m_owner, nullptr);
    position = m_targetNode->GetPosition();
    return true;
  }
  // Without a target there was no current node, no link or no usable link. A scripted creature
  // ends its walk on that, but only with an empty plan, so the last leg's actions are not cut
  // short.
  if (Scripted() && m_owner->GetPlanSize() == 0) {
    // The end of the chain: out of the bunker and an ordinary creature from now on.
    ReleaseNodes();
    m_owner->LeftBunker();
    m_owner->ClearStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
    m_finished = true;
  }
  return false;
}

void gmAIGoal_FollowNodes::OnPathfindFailed() {
  if (m_targetNode != nullptr) m_targetNode->Release(m_owner);
  // The current node stays, so the next FindNextPosition draws from its links again.
  m_targetNode = nullptr;
}

void gmAIGoal_FollowNodes::ExtendPlan(gmAIAction* action) {
  if (m_currentNode != nullptr) m_currentNode->Release(m_owner);
  // The target's claim carries over, so the creature holds this node until the next leg is
  // planned.
  m_currentNode = m_targetNode;
  m_owner->AddToPlan(action);
  if (const gmCreatureSpawnerBalanced* spawner = m_owner->GetBunkerSpawner(); spawner != nullptr && Scripted()) {
    if (gmEvent* event = spawner->GetUtil().GetSpawnEvent()) {
      event->Trigger();
      const gmInitialCreatureData* data = m_owner->GetInitialData();
      const mlVector3D to = m_currentNode != nullptr ? m_currentNode->GetPosition() : m_owner->GetPosition();
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmAIGoal_FollowNodes: creature %d moves for (%.2f, %.2f) and triggers \"%s\"\n",
          data != nullptr ? data->GetObjectID() : -1, static_cast<double>(to.x), static_cast<double>(to.y),
          event->GetName().c_str()));
    }
  }
  if (m_owner->LeadsASquad())
    m_owner->GetSquad()->ForEachMember(gmSquadMemberCloneToPlan(action), gmSquad::c_subordinate);
  if (m_currentNode != nullptr) {
    // With the target empty, FindNextPosition draws a new link. The move is already in the plan,
    // so the hint action lands behind it.
    m_targetNode = nullptr;
    PlanForAction(m_currentNode->GetHintBits());
  }
}

// The action must suit the form the creature will have when the plan so far is done, so queued
// transforms are played through in order: a robot with a change to vehicle queued counts as a
// vehicle.
void gmAIGoal_FollowNodes::PlanForAction(std::uint32_t hintBits) {
  bool robot = m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_ROBOT_FORM);
  for (int i = 0; i < m_owner->GetPlanSize(); ++i) {
    const gmAIActionType type = m_owner->GetActionInPlanAt(static_cast<unsigned int>(i))->GetType();
    if (type == AIACTION_TRANSFORM_TO_VEHICLE) robot = false;
    if (type == AIACTION_TRANSFORM_FROM_VEHICLE) robot = true;
  }
  gmAIAction* action = nullptr;
  // A vehicle answers only the transform and die hints, transform first, while a robot takes die
  // before transform. Hint bits 0x1004 make a vehicle change form and a robot die.
  if (!robot) {
    if ((hintBits & c_hintTransform) != 0)
      action = gmAction_TransformFromVehicle::GetAction(m_owner);
    else if ((hintBits & c_hintDie) != 0)
      action = gmAction_Die::GetAction(m_owner, 0.0f);
  } else if ((hintBits & c_hintSearch) != 0) {
    action = gmAction_Search::GetAction(m_owner);
  } else if ((hintBits & c_hintAttack) != 0) {
    action = gmAction_Attack::GetAction(m_owner, 1, 0);
  } else if ((hintBits & c_hintAttackLoop) != 0) {
    action = gmAction_AttackLoop::GetAction(m_owner, c_attackLoopTime, c_noDistanceLimit, 1);
  } else if ((hintBits & c_hintDie) != 0) {
    action = gmAction_Die::GetAction(m_owner, 0.0f);
  } else if ((hintBits & c_hintTransform) != 0) {
    action = gmAction_TransformToVehicle::GetAction(m_owner);
  }
  if (action == nullptr) return;
  m_owner->AddToPlan(action);
  if (m_owner->LeadsASquad())
    m_owner->GetSquad()->ForEachMember(gmSquadMemberCloneToPlan(action), gmSquad::c_subordinate);
}
