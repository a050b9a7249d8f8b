#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmCreatureLightGruntImpl {

constexpr std::uint64_t c_patrol = gmCreatureAI::AISTATE_PATROL;
constexpr std::uint64_t c_search = gmCreatureAI::AISTATE_SEARCH;
constexpr std::uint64_t c_combat = gmCreatureAI::AISTATE_COMBAT;
constexpr std::uint64_t c_dying = gmCreatureAI::AISTATE_DYING;

bool InCombatOnly(const gmCreatureAI& creature) {
  return creature.IsStateFlagSet(c_combat) && !creature.IsStateFlagSet(c_search);
}

}  // namespace gmCreatureLightGruntImpl

using namespace gmCreatureLightGruntImpl;

gmCreatureBaseStaticData* gmCreatureLightGrunt::s_staticData = nullptr;

gmCreatureLightGrunt::gmCreatureLightGrunt(const dbObject* object)
    : gmCreatureShadeling(object, c_creatureType, "gmActorLightGrunt") {
  SetPatrolAttackAndFindGoals(c_findPlayerValue);
  SetFollowAndSquadGoals();
}

gmCreatureLightGrunt::~gmCreatureLightGrunt() = default;

void gmCreatureLightGrunt::StaticStartup() {
  CreateStaticData(s_staticData);
}

void gmCreatureLightGrunt::StaticShutdown() {
  DestroyStaticData(s_staticData);
}

void gmCreatureLightGrunt::SetupInitialState() {
  gmCreatureShadeling::SetupInitialState();
  ReportChanges();
}

void gmCreatureLightGrunt::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
  traits.SetValue1(c_squadMovementSpeed);
}

bool gmCreatureLightGrunt::ActorIsAlert() const {
  // A body-less creature keeps its alertness itself.
  const auto* body = dynamic_cast<const gmActorSimple*>(GetActor());
  return body != nullptr ? body->IsAlert() : IsAlert();
}

gmCreatureLightGrunt::Mode gmCreatureLightGrunt::CurrentMode() const {
  if (InCombatOnly(*this)) return Mode_Combat;
  if (IsStateFlagSet(c_search)) return Mode_Search;
  if (IsStateFlagSet(c_patrol)) return Mode_Patrol;
  return Mode_None;
}

const char* gmCreatureLightGrunt::ModeName(Mode mode) {
  switch (mode) {
    case Mode_Patrol:
      return "patrol";
    case Mode_Search:
      return "search";
    case Mode_Combat:
      return "combat";
    default:
      return "none";
  }
}

void gmCreatureLightGrunt::ReportChanges() {
  const int id = ObjectID();
  const Mode mode = CurrentMode();
  const gmAiGoalType goal = GetCurrentGoalType();
  const bool alert = ActorIsAlert();
  if (!m_reported) {
    // The first report takes the placement's start as it stands.
    m_reported = true;
    m_reportedMode = Mode_None;
    m_reportedGoal = AIGOAL_NONE;
    m_reportedAlert = false;
  }
  if (mode != m_reportedMode) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureLightGrunt: %d mode %s -> %s\n", id,
                                                                ModeName(m_reportedMode), ModeName(mode)));
    m_reportedMode = mode;
  }
  if (goal != m_reportedGoal) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureLightGrunt: %d goal %d -> %d\n", id,
                                                                static_cast<int>(m_reportedGoal), static_cast<int>(goal)));
    m_reportedGoal = goal;
  }
  if (alert != m_reportedAlert) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString(alert ? "gmCreatureLightGrunt: %d alert\n" : "gmCreatureLightGrunt: %d not alert\n", id));
    m_reportedAlert = alert;
  }
  // Its sight of the player as it comes and goes (what it sees this frame, not what it remembers).
  const bool sees = GetKnowledgeModel()->IsFlagSet(gmKnowledgeModel::KNOW_CAN_SEE);
  if (sees != m_reportedSight) {
    const mlVector3D at = GetPosition();
    const gmCreatureBase* player = GetKnowledgeModel()->GetEnemyInterest();
    const mlVector3D there = player != nullptr ? player->GetPosition() : mlVector3DZero;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        sees ? "gmCreatureLightGrunt: %d at %.2f %.2f sees the player at %.2f %.2f\n"
             : "gmCreatureLightGrunt: %d at %.2f %.2f lost sight of the player at %.2f %.2f\n",
        id, static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(there.x),
        static_cast<double>(there.y)));
    m_reportedSight = sees;
  }
  // Each volley of its looping attack as it leaves (the count starts again with each attack).
  const auto* body = dynamic_cast<const gmActorLightGrunt*>(GetActor());
  const gmAttackLooping* loop = body != nullptr ? body->GetLoopingAttack() : nullptr;
  const int volleys = loop != nullptr ? loop->GetVolleys() : 0;
  if (volleys > m_reportedVolleys || (volleys > 0 && volleys < m_reportedVolleys)) {
    const mlVector3D at = GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureLightGrunt: %d volley %d at (%.2f, %.2f)\n", id,
                                                                volleys, static_cast<double>(at.x), static_cast<double>(at.y)));
  }
  m_reportedVolleys = volleys;
}

void gmCreatureLightGrunt::AlertReaction(const char* why) {
  ResetBehaviour(false);
  AddToPlan(gmAction_Alert::GetAction(this));
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmCreatureLightGrunt: %d alert reaction (%s)\n", ObjectID(), why));
}

void gmCreatureLightGrunt::UpdateDecisionLogic(float dt) {
  if (StartDecision(dt)) {
    // Its messages wait for the next decision.
    ReportChanges();
    return;
  }
  gmKnowledgeModel* knows = GetKnowledgeModel();
  if (IsInASquad() && LeadsASquad() && GetCurrentGoalType() == AIGOAL_PATROL) {
    gmCreatureMessage order;
    if (knows->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE, order, true))
      if (gmAIGoal* goal = GetCurrentGoal()) goal->HandleMessage(order);
  }
  if (CanChangeGoals()) {
    if (IsInASquad()) {
      UpdateSquadDecision(dt);
    } else {
      // Each taken on its own: every one of them is consumed.
      knows->ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, true);
      const bool friendKilled = knows->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, true);
      const bool squadAttack = knows->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, true);
      const bool impact = knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, true);
      const bool projectile = knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, true);
      if (IsStateFlagSet(c_patrol | c_search)) UpdatePatrolSearchLogic(impact, projectile, friendKilled || squadAttack);
      if (InCombatOnly(*this)) {
        if (knows->IsFlagSet(c_knowsWhere)) {
          if (!knows->InsideCombatRange(0.0f) || !knows->CanSeePlayer()) {
            // Lost from sight or out of range: the next patrol-search run turns this into search.
            SetStateFlag(c_search);
            ClearStateFlag(c_patrol);
            ResetBehaviour(false);
          }
        } else {
          SetStateFlagExclusive(c_giveUp);
          SetActorAlert(false);
          ResetBehaviour(false);
        }
      }
    }
  }
  UpdateGoals(dt);
  knows->ClearMessageQueue();
  ReportChanges();
}

void gmCreatureLightGrunt::CallForBackup() {
  const gmKnowledgeModel* knows = GetKnowledgeModel();
  const float range = knows->m_communicationRange;
  const float rangeSquared = range * range;
  for (const gmAIOpportunity_Backup::gmFriendData& entry : knows->m_backupOpportunity.GetFriends()) {
    gmCreatureAI* friendCreature = entry.creature;
    if (friendCreature == nullptr || entry.distanceSquared >= rangeSquared) continue;
    if (!friendCreature->IsOfCreatureType(c_backupTypes)) continue;
    const float delay = Uniform(c_backupDelayShortest, c_backupDelayLongest);
    gmCreatureMessageManager::SendDelayedMessage(delay, friendCreature, gmCreatureMessage::MSG_SQUAD_ALERT, this);
    const int friendID = friendCreature->GetInitialData() != nullptr ? friendCreature->GetInitialData()->GetObjectID() : -1;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureLightGrunt: %d calls %d for backup in %.2f s\n", ObjectID(), friendID, static_cast<double>(delay)));
  }
}

void gmCreatureLightGrunt::UpdatePatrolSearchLogic(bool impact, bool projectile, bool alarmed) {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  const bool struck = impact || projectile;
  // 1. The alarm.
  if (!ActorIsAlert()) {
    if (struck || alarmed || knows->CanSeePlayer() || knows->IsFlagSet(c_knowsWhere)) {
      AlertReaction(struck         ? "struck"
                    : alarmed      ? "alarmed"
                    : knows->CanSeePlayer() ? "sees the player"
                                            : "knows where the player is");
      SetActorAlert(true);
      if (struck) knows->PlayerPositionCheat(true);
    } else if (knows->NeedToReactToSound(false)) {
      // It turns to the sound and learns where the player is, but is not alert yet.
      AlertReaction("heard a sound");
      knows->PlayerPositionCheat(true);
    }
  } else if (struck && knows->GetAttentionLevel() < c_aware) {
    AlertReaction("struck while unaware");
    knows->PlayerPositionCheat(true);
  }
  // 2. Backup, in every update that finds it alert.
  if (ActorIsAlert()) CallForBackup();
  // 3. Patrol gives way to combat or search.
  if (ActorIsAlert() && !IsStateFlagSet(c_search)) {
    if (knows->IsFlagSet(c_inActiveRange) && knows->InsideCombatRange(0.0f) && knows->CanSeePlayer()) {
      ClearStateFlag(c_patrol);
      SetStateFlag(c_combat);
    } else if (knows->GetAttentionLevel() >= c_aware) {
      ClearStateFlag(c_patrol);
      SetStateFlag(c_search);
    }
  }
  // 4. It passes through search before it fights.
  if (IsStateFlagSet(c_combat)) {
    ClearStateFlag(c_combat);
    SetStateFlag(c_search);
  }
  // 5. Into combat once the player is in sight and range and its goal lets it.
  if (knows->CanSeePlayer() && knows->InsideCombatRange(0.0f)) {
    gmAIGoal* goal = GetCurrentGoal();
    if (goal == nullptr || goal->Interruptable() || goal->Finished()) {
      ClearStateFlag(c_search);
      SetStateFlag(c_combat);
      ResetBehaviour(false);
    }
  }
  // 6. A search without knowledge ends after its longest time.
  if (!knows->IsFlagSet(c_knowsWhere) && !IsStateFlagSet(c_patrol) && knows->m_searchTime > knows->m_maxSearchTime) {
    SetStateFlag(c_giveUp);
    ClearStateFlag(c_search);
    SetActorAlert(false);
    ResetBehaviour(false);
  }
}

void gmCreatureLightGrunt::UpdateGoals(float dt) {
  if (IsStateFlagSet(c_dying)) return;
  if (gmAIGoal* current = GetCurrentGoal(); current != nullptr && !current->Interruptable() && !current->Finished()) {
    current->Update(dt);
    return;
  }
  gmAiGoalType goal = AIGOAL_NONE;
  if (GetGoal(AIGOAL_GUARD_POSITION) != nullptr && IsAlert())
    goal = AIGOAL_GUARD_POSITION;
  else if (IsStateFlagSet(c_patrol))
    goal = IsSubordinateInASquad() ? AIGOAL_SQUAD_PATROL : AIGOAL_PATROL;
  else if (IsStateFlagSet(c_search))
    goal = AIGOAL_FIND_PLAYER;
  if (InCombatOnly(*this)) {
    if (goal != AIGOAL_GUARD_POSITION) goal = AIGOAL_ATTACK_OPPONENT;
  } else if (goal == AIGOAL_NONE) {
    SetStateFlag(c_combat);
    goal = AIGOAL_ATTACK_OPPONENT;
  }
  SetCurrentGoal(goal, nullptr, false);
  if (gmAIGoal* current = GetCurrentGoal()) current->Update(dt);
}
