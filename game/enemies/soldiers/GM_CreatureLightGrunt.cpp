#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"
#include "game/ai/squads/GM_Squad.h"

#include <algorithm>

gmCreatureLightGrunt::gmCreatureLightGrunt(const dbObject* object)
    : gmCreatureShadeling(object, c_creatureType, "gmActorLightGrunt") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  SetGoal(AIGOAL_SQUAD_PATROL, new gmAIGoal_SquadPatrol(this));
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, -1.0f));
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_SQUAD_PROTECT, new gmAIGoal_SquadProtect(this));
  SetGoal(AIGOAL_SQUAD_PINCER_ATTACK, new gmAIGoal_SquadPincerAttack(this));
  SetGoal(AIGOAL_SQUAD_SCATTER_ATTACK, new gmAIGoal_SquadScatterAttack(this));
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_AttackOpponent2(this));
  if (object != nullptr && GetInitialData() != nullptr) GetInitialData()->SetInteger(DataElement_BehaviourType, object);
}

int gmCreatureLightGrunt::BehaviourType() const {
  return GetInitialData() != nullptr ? GetInitialData()->GetInteger(DataElement_BehaviourType, 0) : 0;
}

bool gmCreatureLightGrunt::FollowChain(float dt) {
  const int first = GetInitialData() != nullptr ? GetInitialData()->GetInteger(DataElement_FirstNode, -1) : -1;
  if (first < 0 || m_chainFollowed) return false;
  if (GetCurrentGoalType() != AIGOAL_FOLLOW_NODES) {
    // Out along its chain of nodes under script control.
    SetStateFlag(AISTATE_SCRIPTED);
    SetCurrentGoal(AIGOAL_FOLLOW_NODES, nullptr, false);
  }
  gmAIGoal* follow = GetCurrentGoal();
  follow->Update(dt);
  if (!follow->Finished() || GetPlanSize() != 0) return true;
  m_chainFollowed = true;
  ClearStateFlag(AISTATE_SCRIPTED);
  SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureLightGrunt.nodes %d is at the end of its chain\n", GetInitialData()->GetObjectID()));
  return false;
}

void gmCreatureLightGrunt::PassMessagesToGoal() {
  gmAIGoal* goal = GetCurrentGoal();
  gmCreatureMessage message;
  while (GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE, message, true))
    if (goal != nullptr) goal->HandleMessage(message);
}

void gmCreatureLightGrunt::ChoosePatrolGoal(bool sees) {
  if (BehaviourType() != c_behaviourPatrol) return;
  const gmAiGoalType current = GetCurrentGoalType();
  // A patroller that has lost the player goes looking for him, and patrols again once it sees him.
  const gmAiGoalType wanted = m_hasSeenPlayer && !sees ? AIGOAL_FIND_PLAYER : AIGOAL_PATROL;
  if (current == wanted) return;
  if (wanted == AIGOAL_FIND_PLAYER) GetKnowledgeModel()->PlayerPositionCheat(true);
  SetCurrentGoal(wanted, nullptr, false);
}

void gmCreatureLightGrunt::SetFirstFormation(int) {
  // Its squad step forms its squad up once all are there.
}

void gmCreatureLightGrunt::SetFirstGoal(gmAiGoalType) {
  // Its stand-in decisions choose its goals: it keeps the waiting goal it was placed with, whatever goal the
  // state names (a second start of that goal would reset it).
}

void gmCreatureLightGrunt::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  // Knocked down, it decides nothing until it stands again (a punch planned meanwhile would stop its get-up);
  // its messages wait for it.
  if (auto* body = dynamic_cast<gmActorSimple*>(GetActor()))
    if (gmCommandBase* down = body->GetKnockDownCommand(); down != nullptr && down->IsActive()) return;
  // Standing: back to its waiting goal whenever it has none (after a resume).
  if (GetCurrentGoalType() == AIGOAL_NONE) SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
  if (FollowChain(dt)) return;
  PassMessagesToGoal();
  if (IsInASquad()) {
    UpdateSquadDecisionLogic(dt);
    return;
  }
  const bool sees = GetKnowledgeModel()->CanSeePlayer();
  ChoosePatrolGoal(sees);
  if (sees != IsAlert()) {
    const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        sees ? "gmCreatureLightGrunt %d sees the player\n" : "gmCreatureLightGrunt %d lost sight of the player\n", id));
    SetAlert(sees);
    if (sees && !m_hasSeenPlayer) {
      // The start of surprise: it turns to the player over its alert animation, then idles a moment.
      m_hasSeenPlayer = true;
      ReportFacing();
      AddToPlan(gmAction_Alert::GetAction(this));
      AddToPlan(gmAction_Wait::GetAction(this, c_alertWait, c_alertIdleType, nullptr, 0));
    }
  }
  WalkToPlayer();
  Fight();
  Watch(sees);
  UpdateGoals(dt);
  ReportPatrolStep();
  // Where the turn of its alert ends: the front of its plan passes from the alert to its idle.
  const gmAIAction* front = GetCurrentAction();
  const bool waiting = front != nullptr && front->GetType() == AIACTION_WAIT && front != m_watch;
  // (A patroller's waits at its nodes before it has seen the player are none of the alert's.)
  if (waiting && !m_alertIdling && m_hasSeenPlayer) ReportFacing();
  m_alertIdling = waiting;
  ReportTurnAndIdle();
}

void gmCreatureLightGrunt::Watch(bool sees) {
  if (!sees || !m_hasSeenPlayer || BehaviourType() != 0 || GetPlanSize() != 0) return;
  gmCreatureBase* player = GetKnowledgeModel()->GetEnemyInterest();
  if (player == nullptr) return;
  gmAction_Wait* watch = gmAction_Wait::GetAction(this, c_watchWait, c_watchIdleType, player, 0);
  m_watch = watch;
  AddToPlan(watch);
}

void gmCreatureLightGrunt::ReportTurnAndIdle() {
  auto* actor = dynamic_cast<gmActorSimple*>(GetActor());
  if (actor == nullptr) return;
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
  gmCommandBase* turn = actor->GetTurnCommand();
  const bool turning = turn != nullptr && turn->IsActive();
  if (turning != m_turning) {
    const mlVector3D p = actor->GetPosition();
    const mlVector3D x = actor->GetOrientation().TransformVectorX();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureLightGrunt.turn %d %s facing (%.2f, %.2f) at (%.2f, %.2f)\n", id, turning ? "starts" : "ends",
        static_cast<double>(x.x), static_cast<double>(x.y), static_cast<double>(p.x), static_cast<double>(p.y)));
    m_turning = turning;
  }
  auto* idle = dynamic_cast<gmIdleCommand*>(actor->GetIdleCommand());
  const bool idling = idle != nullptr && idle->IsActive();
  if (idling != m_idling) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        idling ? "gmCreatureLightGrunt.idle %d starts idling (type %d)\n" : "gmCreatureLightGrunt.idle %d stops idling\n",
        id, idle != nullptr ? idle->GetIdleType() : 0));
    m_idling = idling;
  }
}

void gmCreatureLightGrunt::UpdateSquadDecisionLogic(float dt) {
  // A grunt's body is always in robot form.
  if (!IsStateFlagSet(AISTATE_VEHICLE_FORM | AISTATE_ROBOT_FORM)) SetStateFlag(AISTATE_ROBOT_FORM);
  gmSquad* squad = GetSquad();
  if (!m_squadStarted) {
    // Into the squad's patrol, standing in a block round the leader.
    m_squadStarted = true;
    SetStateFlag(AISTATE_PATROL);
    if (LeadsASquad()) {
      squad->SetFormationType(gmSquadFormation::Type_Block);
      squad->SetInFormation(true);
    }
  }
  // A squad whose leader is placed to patrol walks its leader's nodes while it patrols: the leader on its
  // patrol, the others in the squad patrol after it.
  const gmCreatureAI* leader = squad->GetLeader();
  const auto* leaderGrunt = dynamic_cast<const gmCreatureLightGrunt*>(leader);
  if (IsStateFlagSet(AISTATE_PATROL) && leaderGrunt != nullptr && leaderGrunt->BehaviourType() == c_behaviourPatrol) {
    const gmAiGoalType wanted = LeadsASquad() ? AIGOAL_PATROL : AIGOAL_SQUAD_PATROL;
    if (GetCurrentGoalType() != wanted) SetCurrentGoal(wanted, nullptr, false);
  } else if (GetCurrentGoalType() == AIGOAL_PATROL || GetCurrentGoalType() == AIGOAL_SQUAD_PATROL) {
    SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
  }
  if (LeadsASquad())
    UpdateDecisionLogicSquadLeader(dt, 0);
  else
    UpdateDecisionLogicSquadSubordinate(dt);
  // Out of its patrol the squad walks to the player, and a soldier that comes close punches. One that has lost
  // sight of him searches round where he was last seen instead, on what it knows rather than where he is, and
  // punches at no one.
  if (!IsStateFlagSet(AISTATE_PATROL) && IsStateFlagSet(AISTATE_COMBAT | AISTATE_SEARCH)) {
    const bool sees = GetKnowledgeModel()->CanSeePlayer();
    ReportSquadSight();
    // (Having looked where he was and found him gone, it forgets him, but searches on until it sees him.)
    if (!sees && (IsStateFlagSet(AISTATE_KNOWS_TARGET_POSITION) || GetCurrentGoalType() == AIGOAL_FIND_PLAYER)) {
      if (GetCurrentGoalType() != AIGOAL_FIND_PLAYER) {
        m_walking = false;
        SetCurrentGoal(AIGOAL_FIND_PLAYER, nullptr, false);
      }
    } else {
      if (GetCurrentGoalType() == AIGOAL_FIND_PLAYER) SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
      WalkToPlayer();
      CheckMovement(mlVector3DZero);
    }
  }
  UpdateGoals(dt);
  ReportSquadPatrolWalk();
}

void gmCreatureLightGrunt::ReportSquadPatrolWalk() {
  const gmAiGoalType goal = GetCurrentGoalType();
  const auto* walk = dynamic_cast<const gmAction_MoveToLocationBase*>(GetCurrentAction());
  if ((goal != AIGOAL_PATROL && goal != AIGOAL_SQUAD_PATROL) || walk == nullptr) {
    m_reportedSquadWalk = nullptr;
    return;
  }
  // (A pooled walk may come back as the next one: its destination tells them apart.)
  const mlVector3D to = walk->GetDestination();
  if (walk == m_reportedSquadWalk && (to - m_reportedSquadWalkTo).MagnitudeSquared() == 0.0f) return;
  m_reportedSquadWalk = walk;
  m_reportedSquadWalkTo = to;
  const mlVector3D at = GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureLightGrunt.squadpatrol %d walks from (%.2f, %.2f) to (%.2f, %.2f)\n",
      GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1, static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(to.x), static_cast<double>(to.y)));
}

void gmCreatureLightGrunt::ReportSquadSight() {
  const bool sees = GetKnowledgeModel()->IsFlagSet(gmKnowledgeModel::KNOW_CAN_SEE);
  if (sees == m_squadSeesPlayer) return;
  m_squadSeesPlayer = sees;
  const mlVector3D at = GetPosition();
  const gmCreatureBase* player = GetKnowledgeModel()->GetEnemyInterest();
  const mlVector3D there = player != nullptr ? player->GetPosition() : mlVector3DZero;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      sees ? "gmCreatureLightGrunt.squad %d at %.2f %.2f sees the player at %.2f %.2f\n"
           : "gmCreatureLightGrunt.squad %d at %.2f %.2f lost sight of the player at %.2f %.2f\n",
      GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1, static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(there.x), static_cast<double>(there.y)));
}

void gmCreatureLightGrunt::ReportPatrolStep() {
  if (BehaviourType() != c_behaviourPatrol || GetCurrentGoalType() != AIGOAL_PATROL) {
    m_reportedPatrolStep = -1;
    return;
  }
  const gmAIAction* front = GetCurrentAction();
  const int step = front != nullptr ? static_cast<int>(front->GetType()) : -1;
  if (step == m_reportedPatrolStep) return;
  m_reportedPatrolStep = step;
  if (step != AIACTION_WAIT && step != AIACTION_SEARCH) return;
  const mlVector3D at = GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureLightGrunt.patrol %d %s at (%.2f, %.2f)\n", GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1,
      step == AIACTION_WAIT ? "waits" : "searches", static_cast<double>(at.x), static_cast<double>(at.y)));
}

void gmCreatureLightGrunt::ReportFacing() const {
  if (GetActor() == nullptr) return;
  const mlVector3D p = GetActor()->GetPosition();
  const mlVector3D x = GetActor()->GetOrientation().TransformVectorX();
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureLightGrunt.alert %d faces (%.2f, %.2f) at (%.2f, %.2f)\n", id, static_cast<double>(x.x),
      static_cast<double>(x.y), static_cast<double>(p.x), static_cast<double>(p.y)));
}

mlVector3D gmCreatureLightGrunt::StopPositionNear(const mlVector3D& player) const {
  // The free stop position on the map nearest the player, within 4.5 of him, on a quarter-unit grid.
  const int n = static_cast<int>(c_stopSearchDistance / c_stopSearchStep);
  float best = c_stopSearchDistance * c_stopSearchDistance;
  mlVector3D found = player;
  bool any = false;
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) {
      const mlVector3D offset(static_cast<float>(i) * c_stopSearchStep, static_cast<float>(j) * c_stopSearchStep, 0.0f);
      const float d2 = offset.MagnitudeSquared();
      if (d2 > best || (any && d2 == best)) continue;
      const mlVector3D p = player + offset;
      gmPathfindSector* sector = gmPathfinderManager::OnMap(p, 0);
      gmPathfindPositionQuery query;
      if (sector == nullptr || gmPathfindPositionManager::IntersectionTest(p, this, query, sector)) continue;
      best = d2;
      found = p;
      any = true;
    }
  }
  return found;
}

void gmCreatureLightGrunt::WalkToPlayer() {
  // Only a soldier placed to walk, or one of a squad on the move, does; walking needs the level's map.
  const bool placedToWalk =
      GetInitialData() != nullptr && GetInitialData()->GetInteger(DataElement_BehaviourType, 0) == c_behaviourWalk;
  if (!placedToWalk && !IsInASquad()) return;
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  if (pathfinder == nullptr || !pathfinder->IsMapLoaded()) return;
  gmKnowledgeModel* knows = GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
  const mlVector3D player = knows->GetOpponentPosition();
  auto* walk = dynamic_cast<gmAction_MoveToLocationBase*>(GetCurrentAction());
  if (walk == nullptr || walk->GetType() != AIACTION_MOVE_TO_LOCATION) {
    if (m_walking) {
      const mlVector3D at = GetPosition();
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmCreatureLightGrunt.walk %d arrived at %.2f %.2f\n", id, at.x, at.y));
      m_walking = false;
    }
    if (GetPlanSize() != 0 || (player - GetPosition()).MagnitudeSquared() <= c_setOffDistanceSquared) return;
    // Already on the nearest stop position there is: nothing to walk.
    const mlVector3D stop = StopPositionNear(player);
    if ((stop - GetPosition()).MagnitudeSquared() < c_alreadyThereSquared) return;
    m_walkDestination = player;
    m_reportedPath = nullptr;
    m_replanPending = false;
    AddToPlan(gmAction_MoveToLocation::GetAction(this, stop, knows->GetLastKnownPlayerPosition(), 1));
    m_walking = true;
    return;
  }
  {
    const mlVector3D at = GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureLightGrunt.walk %d walks at %.3f %.3f\n", id, at.x, at.y));
  }
  const utPathResult* path = walk->GetPath();
  // A search that failed starts again next frame: towards a stop position free by now.
  if (path == nullptr && walk->GetMode() == gmAction_MoveToLocationBase::Mode_WaitingForPath &&
      !walk->GetPathfindHelper().IsActive()) {
    m_walkDestination = player;
    walk->SetNewDestination(StopPositionNear(player));
    return;
  }
  if (path != nullptr && (path != m_reportedPath || (m_replanPending && !walk->IsReplanRequested()))) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureLightGrunt.walk %d found a path across %d sectors to %.2f %.2f\n", id,
        static_cast<int>(path->m_portals.size()) + 1, path->m_endPosition.x, path->m_endPosition.y));
    m_reportedPath = path;
    m_replanPending = false;
  }
  if (path != nullptr && (player - m_walkDestination).MagnitudeSquared() > c_followDistanceSquared) {
    m_walkDestination = player;
    const mlVector3D stop = StopPositionNear(player);
    walk->SetNewDestination(stop);
    m_replanPending = walk->IsReplanRequested();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureLightGrunt.walk %d follows the player to %.2f %.2f\n",
                                                                id, stop.x, stop.y));
  }
}

void gmCreatureLightGrunt::UpdateGoals(float dt) {
  // The waiting goal plans nothing while the soldier stands in play.
  if (GetCurrentGoalType() == AIGOAL_SUSPENDED_PATROL) return;
  if (gmAIGoal* goal = GetCurrentGoal(); goal != nullptr) goal->Update(dt);
}

void gmCreatureLightGrunt::Fight() {
  const bool fighter =
      GetInitialData() != nullptr && GetInitialData()->GetInteger(DataElement_BehaviourType, 0) == c_behaviourFight;
  if (!fighter || !m_hasSeenPlayer) return;
  const gmAIAction* front = GetCurrentAction();
  const bool reacting = front != nullptr && (front->GetType() == AIACTION_ALERT || front->GetType() == AIACTION_WAIT);
  if (GetCurrentGoalType() != AIGOAL_ATTACK_OPPONENT && !reacting)
    SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  const auto* body = dynamic_cast<const gmActorLightGrunt*>(GetActor());
  const gmAttackLooping* loop = body != nullptr ? body->GetLoopingAttack() : nullptr;
  if (loop == nullptr) return;
  const int volleys = loop->GetVolleys();
  if (volleys > m_reportedVolleys || (volleys > 0 && volleys < m_reportedVolleys)) {
    const mlVector3D at = GetPosition();
    const int id = GetInitialData()->GetObjectID();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureLightGrunt.volley %d %d at (%.2f, %.2f)\n", id,
                                                                volleys, static_cast<double>(at.x), static_cast<double>(at.y)));
  }
  m_reportedVolleys = volleys;
}
