/*
 * Collects soldiers around the owner and launches them in one attack, steered by each friend's
 * toGather mark and by m_state. Initialise marks the nearest candidates, FindNextPosition offers
 * the first one still marked, and Update clears a mark once that friend is called or given up.
 * With no marks left, FindNextPosition offers one walk towards the player. When that is over and
 * the plan is empty, Finished turns true and Update sends out the attack messages.
 */
#include "game/ai/goals/GM_AIGoal_GatherFriends.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <algorithm>

gmAIGoal_GatherFriends::gmAIGoal_GatherFriends(gmCreatureAI* creature) : gmAIMovementGoal(creature) {
  // Update adds friends only while the list holds seven or fewer, so it never outgrows this room.
  m_friends.reserve(c_listRoom);
}

bool gmAIGoal_GatherFriends::IsIdleMediumSoldier(const gmCreatureAI* c) {
  return c->GetCreatureType() == c_mediumGruntType && !c->IsStateFlagSet(gmCreatureAI::AISTATE_ALERT) && !c->IsInASquad();
}

void gmAIGoal_GatherFriends::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  m_currentTarget = nullptr;
  m_pathFailed = false;
  m_friends.clear();
  m_state = State_Gathering;
  const mlVector3D me = m_owner->GetPosition();
  for (gmCreatureBase* other = gmCreatureSystem::GetFirstActiveAICreature(); other != nullptr;
       other = gmCreatureSystem::GetNextActiveAICreature()) {
    auto* ai = dynamic_cast<gmCreatureAI*>(other);
    if (ai == nullptr || ai == m_owner || !IsIdleMediumSoldier(ai)) continue;
    const float d2 = (ai->GetPosition() - me).MagnitudeSquared();
    if (!(d2 < c_candidateSquared)) continue;
    if (static_cast<int>(m_friends.size()) < c_gatherCount) {
      m_friends.push_back(Friend{ai, true});
      continue;
    }
    // With the list full, a nearer candidate takes the farthest one's slot: with friends at 100
    // and 250, one at 200 replaces the second. Friends are visited in slot order, not by distance.
    Friend* farthest = nullptr;
    float farthestSq = -1.0f;
    for (Friend& f : m_friends) {
      const float fd2 = (f.creature->GetPosition() - me).MagnitudeSquared();
      if (fd2 > farthestSq) {
        farthest = &f;
        farthestSq = fd2;
      }
    }
    if (farthest != nullptr && d2 < farthestSq) *farthest = Friend{ai, true};
  }
}

void gmAIGoal_GatherFriends::Reset() {
  gmAIMovementGoal::Reset();
  m_state = State_Gathering;
}

bool gmAIGoal_GatherFriends::FindNextPosition(mlVector3D& out) {
  for (Friend& f : m_friends) {
    if (!f.toGather) continue;
    out = f.creature->GetPosition();
    m_currentTarget = f.creature;
    return true;
  }
  // The walk to the player is offered once; being asked again in this state means there is nowhere
  // left to go.
  if (m_state == State_GoingToPlayer || m_state == State_Done) {
    m_state = State_Done;
    return false;
  }
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  if (!knows->MindfulOfTarget()) {
    m_state = State_Done;
    return false;
  }
  m_state = State_GoingToPlayer;
  mlVector3D here = m_owner->GetPosition();
  if (const gmPathfindSector* sector = knows->LastValidSector()) sector->Capture(here);
  out = m_pathfindHelper.GetClosestReachablePosition(here, knows->m_lastKnownPosition);
  return true;
}

gmPositionable* gmAIGoal_GatherFriends::MovementTarget() {
  if (m_currentTarget != nullptr) return m_currentTarget;
  for (Friend& f : m_friends)
    if (f.toGather) return f.creature;
  return nullptr;
}

gmAIAction* gmAIGoal_GatherFriends::GetMoveAction(utPathResult* path) {
  return gmAction_MoveToLocation::GetAction(m_owner, path, MovementTarget(), 2);
}

void gmAIGoal_GatherFriends::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
  // Done here means that the last walk is planned, not walked; Finished still waits for the plan
  // to empty.
  if (m_state == State_GoingToPlayer) m_state = State_Done;
}

void gmAIGoal_GatherFriends::OnPathfindFailed() {
  // Update reads this flag and gives up the friend in m_currentTarget, which lets FindNextPosition
  // move on to the next.
  m_pathFailed = true;
  if (m_state == State_GoingToPlayer) m_state = State_Done;
}

bool gmAIGoal_GatherFriends::Finished() {
  const bool anyLeft = std::any_of(m_friends.begin(), m_friends.end(), [](const Friend& f) { return f.toGather; });
  return !anyLeft && m_state == State_Done && m_owner->GetPlanSize() == 0;
}

void gmAIGoal_GatherFriends::Update(float dt) {
  gmAIMovementGoal::Update(dt);
  const mlVector3D me = m_owner->GetPosition();
  for (Friend& f : m_friends) {
    if (!f.toGather) continue;
    const float d2 = (f.creature->GetPosition() - me).MagnitudeSquared();
    if (f.creature->IsStateFlagSet(gmCreatureAI::AISTATE_DYING | gmCreatureAI::AISTATE_ALERT) || d2 > c_lostSquared ||
        (m_pathFailed && f.creature == m_currentTarget))
      f.toGather = false;
    // Within 13 units (169 squared) the call goes out even if the test above has just dropped the
    // friend, for instance over a failed path. The cleared mark keeps it from being sent again.
    if (d2 < c_callSquared) {
      gmCreatureMessageManager::SendMessage(f.creature, gmCreatureMessage::MSG_GATHER, m_owner);
      f.toGather = false;
    }
  }
  for (gmCreatureBase* other = gmCreatureSystem::GetFirstActiveAICreature();
       other != nullptr && static_cast<int>(m_friends.size()) <= 7; other = gmCreatureSystem::GetNextActiveAICreature()) {
    auto* ai = dynamic_cast<gmCreatureAI*>(other);
    if (ai == nullptr || ai == m_owner || !IsIdleMediumSoldier(ai)) continue;
    if (!((ai->GetPosition() - me).MagnitudeSquared() < c_joinSquared)) continue;
    // Passers-by within 20 units join unmarked, since they are called on the spot and need no
    // walk. Without this check they would be added and called again on every update.
    if (std::any_of(m_friends.begin(), m_friends.end(), [ai](const Friend& f) { return f.creature == ai; })) continue;
    m_friends.push_back(Friend{ai, false});
    gmCreatureMessageManager::SendMessage(ai, gmCreatureMessage::MSG_GATHER, m_owner);
  }
  if (!Finished()) return;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  // Half a frame's time, shared by all the messages so that the group starts together.
  const float delay = dt * 0.5f;
  for (Friend& f : m_friends) {
    // Friends that are not in the ready state are left out; the owner gets its own message below
    // without this test, so it attacks even alone.
    if (!f.creature->IsStateFlagSet(c_readyState)) continue;
    f.creature->GetKnowledgeModel()->PlayerPositionCheat(true);
    gmCreatureMessageManager::SendDelayedMessage(delay, f.creature, gmCreatureMessage::MSG_GATHERED_ATTACK, m_owner);
  }
  gmCreatureMessageManager::SendDelayedMessage(delay, m_owner, gmCreatureMessage::MSG_GATHERED_ATTACK, m_owner);
}
