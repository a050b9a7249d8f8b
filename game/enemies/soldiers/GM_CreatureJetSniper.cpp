/*
 * Drives a jet soldier as a state machine whose behaviour type makes it either a sniper,
 * alternating between scanning and sniping, or a jet laser, which patrols, searches and fights, in
 * one variant after waiting for a launch. The constructor fills the goal slots to match, and
 * m_mode points at the method that watches for the moment to change mode and goal together. Each
 * decision passes on damage messages, runs the mode and then updates the goal, but a knock-down
 * holds back the last two. Snipers share one counted list of snipe nodes, and the looping tracking
 * sound and the held node must be given up when the creature ends.
 */
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/commands/GM_ActorWeaponSniping.h"
#include "game/ai/commands/GM_FlyCircleStrafeAttack.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_JetLaserCombat.h"
#include "game/ai/goals/GM_AIGoal_JetLaserHulloxDeployment.h"
#include "game/ai/goals/GM_AIGoal_JetLaserPatrol.h"
#include "game/ai/goals/GM_AIGoal_JetLaserSearch.h"
#include "game/ai/goals/GM_AIGoal_JetSniperScanning.h"
#include "game/ai/goals/GM_AIGoal_JetSniperSniping.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadFormation.h"
#include "game/ai/squads/GM_SquadMemberSendMessage.h"
#include "game/ai/squads/GM_SquadMemberShareKnowledge.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/weapons/GM_WeaponState.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <algorithm>
#include <string>

namespace gmCreatureJetSniperImpl {

constexpr float c_squadSpeed = 30.0f;
// Bounds of the delay sent with the call that brings in the whole squad; the smaller call passes 0
// for both.
constexpr float c_callShortest = 0.5f;
constexpr float c_callLongest = 1.0f;
constexpr float c_recentHurt = 1.0f;
constexpr std::uint32_t c_roleMaskA = 12u;
constexpr std::uint32_t c_roleMaskB = 16u;
constexpr std::uint32_t c_roleCalled = 32u;
constexpr int c_soundPriority = 5;

bool Contains(const std::vector<gmCommandNode*>& list, const gmCommandNode* node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

}  // namespace gmCreatureJetSniperImpl


// The list lives from the first sniper built to the last one destroyed, and the counter below
// decides when that is.
std::vector<gmCommandNode*>* gmCreatureJetSniper::s_SnipeNodes = nullptr;
int gmCreatureJetSniper::s_snipeNodeUsers = 0;

gmCreatureJetSniper::gmCreatureJetSniper(const dbObject* object)
    : gmCreatureShadeling(object, c_creatureType, gmActorJetSniper::c_typeName) {
  const float range = static_cast<float>(
      gmCreatureDataManager::GetInteger(c_creatureType, DataElement_VisibleRange, c_defaultVisibleRange));
  // Without placement data the search for patrol nodes starts from the creature's current
  // position.
  const mlVector3D start = GetInitialData() != nullptr ? GetInitialData()->GetPosition() : GetPosition();
  if (gmCommandNodeSystem::IsStarted()) {
    const auto [closest, distanceSquared] = gmCommandNodeSystem::GetClosestFreeNode(start, c_patrolNodeTypes, nullptr);
    if (closest != nullptr && distanceSquared < range * range) {
      // Walks the links depth first, with m_patrolNodes doubling as the record of visited nodes,
      // so loops end. With A and B linked both ways, A adds B, B adds A, and the second visit to A
      // finds B already listed and stops.
      std::vector<gmCommandNode*> stack{closest};
      while (!stack.empty()) {
        gmCommandNode* node = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->GetNumLinks(); ++i) {
          gmCommandNode* link = node->GetLinkN(i);
          if (link == nullptr || gmCreatureJetSniperImpl::Contains(m_patrolNodes, link)) continue;
          stack.push_back(link);
          m_patrolNodes.push_back(link);
        }
      }
    }
  }
  // The placement's enumerated "BehaviourType" becomes its own datum (the species' otherwise).
  if (GetInitialData() != nullptr && object != nullptr)
    if (dbData* field = gmCreatureDataField::Find(*object, gmCreatureDB::c_JetSniper_BehaviourType, dbDataType_Enum))
      GetInitialData()->SetInteger(DataElement_BehaviourType, field->GetDataEnum());
  // Read only after the placement's value has been stored above, so that value is seen here; with
  // no datum at all it becomes a sniper.
  const int behaviour = gmCreatureDataManager::GetInteger(this, DataElement_BehaviourType, Behaviour_Sniper);
  switch (behaviour) {
    case Behaviour_Sniper: {
      // Only the first sniper searches for nodes. If the node system is not running the list stays
      // empty but exists, so later snipers do not search again.
      if (s_SnipeNodes == nullptr) {
        s_SnipeNodes = new std::vector<gmCommandNode*>();
        if (gmCommandNodeSystem::IsStarted()) gmCommandNodeSystem::FindAllNodes(c_snipeNodeTypes, *s_SnipeNodes);
      }
      ++s_snipeNodeUsers;
      // Remembers that this creature was counted, so the destructor lowers the counter once and
      // only for snipers.
      m_usesSnipeNodes = true;
      SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_JetSniperSniping(this));
      // One goal object serves four slots, which lets the modes reach it through any of them; the
      // destructor has to empty these slots before it deletes the goal.
      auto* scanning = new gmAIGoal_JetSniperScanning(this);
      SetGoal(AIGOAL_FIND_PLAYER, scanning);
      SetGoal(AIGOAL_PATROL, scanning);
      SetGoal(AIGOAL_SUSPENDED_PATROL, scanning);
      SetGoal(AIGOAL_SQUAD_PATROL, scanning);
      break;
    }
    case Behaviour_JetLaserFromBoss:
      // The creature system never suspends it: it waits for its launch.
      ClearCreatureState(State_SuspendableByRange);
      // This flag makes SetupInitialState begin with the deployment goal. The fall through then
      // adds the ordinary jet laser goals, which take over after the launch.
      m_behaviourFlags |= c_launchPending;
      SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_JetLaserHulloxDeployment(this));
      [[fallthrough]];
    case Behaviour_JetLaser: {
      m_behaviourFlags |= c_jetLaser;
      SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_JetLaserCombat(this));
      SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_JetLaserSearch(this));
      // Shared by three slots, like the scanning goal of the sniper, and released in the same way.
      auto* patrol = new gmAIGoal_JetLaserPatrol(this);
      SetGoal(AIGOAL_PATROL, patrol);
      SetGoal(AIGOAL_SUSPENDED_PATROL, patrol);
      SetGoal(AIGOAL_SQUAD_PATROL, patrol);
      break;
    }
    default: {
      // Without goals its start would pick empty slots: the data is wrong.
      const std::string what = "behaviour type " + std::to_string(behaviour) + " is none of 0, 1 and 2";
      const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureJetSniper %d: %s\n", id, what.c_str()));
      if (object != nullptr) gmCreatureDataField::Fail(*object, gmCreatureDB::c_JetSniper_BehaviourType, what.c_str());
      qorFatalErrorMinimal();
    }
  }
}

gmCreatureJetSniper::~gmCreatureJetSniper() {
  // A looping voice does not end by itself, so it is stopped while its handle is still known.
  StopTrackingSound();
  // The goal that fills several slots is destroyed once.
  const gmAiGoalType shared = IsSniper() ? AIGOAL_FIND_PLAYER : AIGOAL_PATROL;
  // Takes the shared goal out of its first slot, then out of the others that hold the same
  // pointer, so that it is deleted once below and no slot is left pointing at it. A jet laser's
  // search goal is a separate object and stays in its slot.
  gmAIGoal* goal = TakeGoal(shared);
  for (gmAiGoalType slot : {AIGOAL_PATROL, AIGOAL_SUSPENDED_PATROL, AIGOAL_SQUAD_PATROL})
    if (GetGoal(slot) == goal) TakeGoal(slot);
  delete goal;
  ReleaseHeldNode();
  // The check on the flag comes first, so a jet laser never lowers the counter. Resetting the
  // pointer to null lets a later sniper build a new list.
  if (m_usesSnipeNodes && --s_snipeNodeUsers <= 0) {
    delete s_SnipeNodes;
    s_SnipeNodes = nullptr;
    s_snipeNodeUsers = 0;
  }
}

gmActorJetSniper* gmCreatureJetSniper::Body() const {
  // Gives null without a body or with a body of another class, so users of the result test it
  // first.
  return dynamic_cast<gmActorJetSniper*>(GetActor());
}

void gmCreatureJetSniper::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
  traits.SetValue1(gmCreatureJetSniperImpl::c_squadSpeed);
}

const char* gmCreatureJetSniper::BodyPartName(std::int32_t bodyPart) {
  // The lowest set bit decides: a mask of 12 has bits 2 and 3 set and gives the name at index 2.
  // With no known bit the result is null, and TakeDamage prints no line.
  for (int i = 0; i < gmHitLocationTypes::c_hitLocationCount; ++i)
    if ((bodyPart & (std::int32_t{1} << i)) != 0) return gmHitLocationTypes::c_hitLocationNames[i];
  return nullptr;
}

void gmCreatureJetSniper::TakeDamage(const gmDamageDetails& details) {
  // Done for any damage, whoever caused it, and before the base class reacts.
  GetKnowledgeModel()->PlayerPositionCheat(true);
  if (const char* part = BodyPartName(details.bodyPart))
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureJetSniper: %d struck on its \"%s\" for %.2f at (%.2f, %.2f, %.2f)\n", ObjectIdOf(this), part,
        static_cast<double>(details.amount), static_cast<double>(details.position.x),
        static_cast<double>(details.position.y), static_cast<double>(details.position.z)));
  gmCreatureAI::TakeDamage(details);
}

void gmCreatureJetSniper::DoKill(bool announce) {
  // Stopped at once, since DyingMode would do it only in a later decision.
  StopTrackingSound();
  gmCreatureAI::DoKill(announce);
}

void gmCreatureJetSniper::OnKnockDownFinished() {
  // The message goes straight to the current goal instead of through the queue, which is emptied
  // at the end of each decision.
  gmCreatureMessage message;
  message.type = gmCreatureMessage::MSG_BOSS_HIT;
  message.sender = this;
  if (gmAIGoal* goal = GetCurrentGoal()) goal->HandleMessage(message);
}

gmCreatureJetSniper::Mode gmCreatureJetSniper::GetMode() const {
  // The mode is stored only as a method pointer, so its value is found by comparison. A new mode
  // needs a line here and a name in ModeName, or it is reported as "none".
  if (m_mode == &gmCreatureJetSniper::DyingMode) return Mode_Dying;
  if (m_mode == &gmCreatureJetSniper::SnipingMode) return Mode_Sniping;
  if (m_mode == &gmCreatureJetSniper::ScanningMode) return Mode_Scanning;
  if (m_mode == &gmCreatureJetSniper::SpawningFromHulloxMode) return Mode_SpawningFromHullox;
  if (m_mode == &gmCreatureJetSniper::SearchMode) return Mode_Search;
  if (m_mode == &gmCreatureJetSniper::CombatMode) return Mode_Combat;
  if (m_mode == &gmCreatureJetSniper::PatrollingMode) return Mode_Patrolling;
  return Mode_None;
}

const char* gmCreatureJetSniper::ModeName(Mode mode) {
  // Indexed directly by the mode's value, so the order and number of names must match the
  // enumeration.
  static const char* const names[] = {"none", "dying", "sniping", "scanning", "spawning", "search", "combat", "patrolling"};
  return names[mode];
}

void gmCreatureJetSniper::SetMode(ModeFunction mode) {
  // Setting the same mode again does nothing, which keeps the log quiet when a dying creature sets
  // its mode at each decision.
  if (mode == m_mode) return;
  m_mode = mode;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmCreatureJetSniper: %d mode %s\n", ObjectID(), ModeName(GetMode())));
}

void gmCreatureJetSniper::SetupInitialState() {
  // The base class goes first, so that the goal and mode chosen below are the ones that remain.
  gmCreatureShadeling::SetupInitialState();
  if (IsSniper()) {
    SetStateFlag(gmShadelingAI::c_patrol);
    ClearStateFlag(gmShadelingAI::c_combat);
    SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
    SetMode(&gmCreatureJetSniper::ScanningMode);
  } else if ((m_behaviourFlags & c_launchPending) != 0) {
    SetCurrentGoal(AIGOAL_FOLLOW_NODES, nullptr, false);
    SetMode(&gmCreatureJetSniper::SpawningFromHulloxMode);
  } else {
    SetPatrollingMode();
  }
}

void gmCreatureJetSniper::SetPatrollingMode() {
  ClearStateFlag(gmShadelingAI::c_combat | gmShadelingAI::c_search);
  SetStateFlag(gmShadelingAI::c_patrol);
  // A subordinate that has not been called yet follows the squad's patrol; a sniper in that
  // position keeps its present goal and mode. Once called, a member patrols for itself when its
  // search ends.
  if (IsSubordinateInASquad() && (m_behaviourFlags & c_squadCalled) == 0) {
    if (!IsSniper()) {
      SetCurrentGoal(AIGOAL_SQUAD_PATROL, nullptr, false);
      SetMode(&gmCreatureJetSniper::PatrollingMode);
    }
    return;
  }
  SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  SetMode(IsSniper() ? &gmCreatureJetSniper::ScanningMode : &gmCreatureJetSniper::PatrollingMode);
}

void gmCreatureJetSniper::GoToCombat(bool flag) {
  ResetBehaviour(false);
  // The alert goes through the body when it is of the expected kind; otherwise the creature sets
  // it on itself.
  if (auto* body = dynamic_cast<gmActorSimple*>(GetActor()))
    body->SetAlert(true);
  else
    SetAlert(true);
  ClearStateFlag(gmShadelingAI::c_patrol | gmShadelingAI::c_search);
  SetStateFlag(gmShadelingAI::c_combat);
  // Starts from fresh parameters, so that a search value left by GoToSearch does not reach the
  // combat goal. The block is a member because the goal is given its address.
  m_goalParameters = gmAIGoalParameters();
  m_goalParameters.flag = flag;
  SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, &m_goalParameters, false);
  SetMode(&gmCreatureJetSniper::CombatMode);
}

void gmCreatureJetSniper::GoToSearch() {
  ResetBehaviour(false);
  if (auto* body = dynamic_cast<gmActorSimple*>(GetActor()))
    body->SetAlert(true);
  else
    SetAlert(true);
  ClearStateFlag(gmShadelingAI::c_patrol | gmShadelingAI::c_combat);
  SetStateFlag(gmShadelingAI::c_search);
  // Reset for the same reason as in GoToCombat: the flag from an earlier fight must not reach the
  // search goal.
  m_goalParameters = gmAIGoalParameters();
  m_goalParameters.value0 = c_searchValue;
  SetCurrentGoal(AIGOAL_FIND_PLAYER, &m_goalParameters, false);
  SetMode(&gmCreatureJetSniper::SearchMode);
}

void gmCreatureJetSniper::ScanningMode(float) {
  // The patrol slot holds the same object as the find-player slot, so this works whichever of the
  // two scanning was started from.
  gmAIGoal* scanning = GetGoal(AIGOAL_PATROL);
  if (scanning == nullptr || !scanning->Finished()) return;
  ClearStateFlag(gmShadelingAI::c_patrol);
  SetStateFlag(gmShadelingAI::c_combat);
  SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  SetMode(&gmCreatureJetSniper::SnipingMode);
}

void gmCreatureJetSniper::SnipingMode(float) {
  gmAIGoal* sniping = GetGoal(AIGOAL_ATTACK_OPPONENT);
  if (sniping == nullptr || !sniping->Finished()) return;
  SetStateFlag(gmShadelingAI::c_patrol);
  ClearStateFlag(gmShadelingAI::c_combat);
  // The scanning goal's own slot: the sniping goal hands it its snipe node.
  SetCurrentGoal(AIGOAL_FIND_PLAYER, nullptr, false);
  SetMode(&gmCreatureJetSniper::ScanningMode);
}

void gmCreatureJetSniper::SpawningFromHulloxMode(float) {
  // Waits at its post until the enemy is nearer than the launch distance; both values are squared.
  if (GetKnowledgeModel()->m_distanceToEnemySq >= c_launchDistanceSquared) return;
  m_behaviourFlags &= ~c_launchPending;
  GoToCombat(false);
}

void gmCreatureJetSniper::SearchMode(float) {
  // Sight is tested before the end of the search, so a player seen at the last moment leads to
  // combat and not back to patrol.
  if (GetKnowledgeModel()->CanSeePlayer()) {
    GoToCombat(false);
    return;
  }
  if (gmAIGoal* search = GetGoal(AIGOAL_FIND_PLAYER); search != nullptr && search->Finished()) SetPatrollingMode();
}

void gmCreatureJetSniper::CombatMode(float) {
  // Combat ends only when its goal does. If the player is still in sight then, SearchMode returns
  // to combat at the next decision.
  if (gmAIGoal* combat = GetGoal(AIGOAL_ATTACK_OPPONENT); combat != nullptr && combat->Finished()) GoToSearch();
}

void gmCreatureJetSniper::PatrollingMode(float) {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // Read before the leader's call to PlayerPositionCheat below, so the choice between combat and
  // search rests on what it knew when it came in.
  const bool knowsWhere = knows->IsFlagSet(c_knowsWhere);
  if (IsInASquad() && LeadsASquad()) {
    gmSquad* squad = GetSquad();
    squad->SetFormationType(static_cast<gmSquadFormation::Type>(4));
    // With both counts at zero the leader just goes on patrolling.
    if (squad->MemberCount(gmCreatureJetSniperImpl::c_roleMaskA) == 0 && squad->MemberCount(gmCreatureJetSniperImpl::c_roleMaskB) == 0) return;
    knows->PlayerPositionCheat(false);
    squad->ForEachMember(gmSquadMemberShareKnowledge(knows), gmCreatureJetSniperImpl::c_roleCalled);
    const int count = squad->MemberCount(0);
    // A squad of four or more that has not been hurt lately sends only a few: a count of 4 gives
    // min(1, 2) = 1, and 5 or more gives 2. The leader itself stays on patrol.
    if (count >= 4 && !knows->TookDamageFromEnemy(gmCreatureJetSniperImpl::c_recentHurt, true)) {
      squad->ForLastNumMembers(std::min(count - 3, 2), gmSquadMemberSendMessage(gmCreatureMessage::MSG_ACTIVATE, this, 0.0f, 0.0f),
                               gmCreatureJetSniperImpl::c_roleCalled);
      return;
    }
    // A smaller squad, or one whose leader was hurt within the last second, is called as a whole,
    // and the leader goes too.
    squad->ForEachMember(gmSquadMemberSendMessage(gmCreatureMessage::MSG_ACTIVATE, this, gmCreatureJetSniperImpl::c_callShortest, gmCreatureJetSniperImpl::c_callLongest),
                         gmCreatureJetSniperImpl::c_roleCalled);
    if (knowsWhere)
      GoToCombat(true);
    else
      GoToSearch();
    return;
  }
  if (IsSubordinateInASquad()) {
    // A subordinate does not react on its own account here; it waits for the activation message,
    // which is removed as it is read.
    if (!knows->ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, true)) return;
    m_behaviourFlags |= c_squadCalled;
    if (knowsWhere)
      GoToCombat(true);
    else
      GoToSearch();
    return;
  }
  if (NeedToBecomeAlert(true)) {
    // The flag is read again rather than taken from knowsWhere, because the alert check just made
    // may have changed it.
    if (knows->IsFlagSet(c_knowsWhere))
      GoToCombat(true);
    else
      GoToSearch();
  } else if (knows->IsFlagSet(c_knowsWhere)) {
    GoToCombat(true);
  }
}

void gmCreatureJetSniper::DyingMode(float) {
  // Runs at each decision while dying; both calls do nothing after the first time, since each
  // clears its own handle.
  StopTrackingSound();
  ReleaseHeldNode();
}

void gmCreatureJetSniper::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  gmKnowledgeModel* knows = GetKnowledgeModel();
  if (IsStateFlagSet(gmShadelingAI::c_dying)) {
    // The beam is switched off here because UpdateGoals stops running goals once the creature is
    // dying.
    if (IsSniper() && Body() != nullptr) SetSniperBeam(0.0f);
    SetMode(&gmCreatureJetSniper::DyingMode);
  }
  gmCreatureMessage message;
  // At most one message is passed on, an impact before a projectile, since the second test is
  // skipped when the first succeeds.
  if (knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, message, true) ||
      knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, message, true))
    if (gmAIGoal* goal = GetCurrentGoal()) goal->HandleMessage(message);
  // While it is knocked down neither mode nor goal advances, so beam and sound are stopped here
  // and the mode resumes where it left off.
  if (CurrentlyPerformingAction(static_cast<gmAIActionType>(c_knockDownAction))) {
    if (IsSniper() && Body() != nullptr) {
      SetSniperBeam(0.0f);
      StopTrackingSound();
    }
  } else {
    // The mode runs first, so a goal it has just chosen gets its first update in the same
    // decision.
    if (m_mode != nullptr) (this->*m_mode)(dt);
    UpdateGoals(dt);
  }
  knows->ClearMessageQueue();
  ReportChanges();
}

void gmCreatureJetSniper::ReportChanges() {
  gmActorJetSniper* body = Body();
  if (body == nullptr) return;
  const mlVector3D at = body->GetPosition();
  for (int side = 0; side < 2; ++side) {
    const auto* strafe =
        dynamic_cast<const gmFlyCircleStrafeAttack*>(body->GetAttackCommand(gmActorJetSniper::Attack_StrafeLeft + side));
    const int starts = strafe != nullptr ? strafe->GetStarts() : 0;
    // Compares running totals, so several starts between two reports give one line, and a total
    // that falls is stored without one.
    if (starts > m_reportedStrafes[side])
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureJetSniper: %d strafes %s from (%.2f, %.2f, %.2f)\n", ObjectID(), side == 0 ? "left" : "right",
          static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
    m_reportedStrafes[side] = starts;
  }
  const bool onTarget = IsSniper() && IsTargetingEnemyInterest();
  if (onTarget != m_reportedOnTarget) {
    const gmCreatureBase* enemy = GetKnowledgeModel()->GetEnemyInterest();
    const mlVector3D there = enemy != nullptr ? enemy->GetPosition() : mlVector3DZero;
    if (onTarget)
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureJetSniper: %d beam on the robot at (%.2f, %.2f, %.2f)\n", ObjectID(), static_cast<double>(there.x),
          static_cast<double>(there.y), static_cast<double>(there.z)));
    else
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureJetSniper: %d beam off the robot\n", ObjectID()));
    m_reportedOnTarget = onTarget;
  }
}

void gmCreatureJetSniper::UpdateGoals(float dt) {
  if (IsStateFlagSet(gmShadelingAI::c_dying)) return;
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
}

void gmCreatureJetSniper::ActivateSnipingSensorRanges() {
  // The flag stays set until DeactivateSnipingSensorRanges clears it, so the two calls belong
  // together.
  GetKnowledgeModel()->SetFlag(c_snipingSensors, true);
}

void gmCreatureJetSniper::DeactivateSnipingSensorRanges() {
  GetKnowledgeModel()->SetFlag(c_snipingSensors, false);
}

void gmCreatureJetSniper::SetSniperBeam(float length) {
  gmActorJetSniper* body = Body();
  if (body == nullptr || body->GetSnipingWeapon() == nullptr) return;
  gmWeaponState state;
  state.value = length;
  body->GetSnipingWeapon()->SetWeaponState(gmActorJetSniper::c_gunStateBeamLength, state);
}

bool gmCreatureJetSniper::TrackEnemyInterest() {
  // A handle of 0 means no voice is playing. The sound therefore starts once and is kept over
  // repeated calls, and a start that gave no voice is tried again at the next call.
  if (m_trackingVoice == 0)
    if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance())
      m_trackingVoice = player->PlayVoice(static_cast<gmSoundID>(c_beamSound), GetPosition(), false,
                                          static_cast<gmSoundList::soundPriority>(gmCreatureJetSniperImpl::c_soundPriority), false, false);
  gmActorJetSniper* body = Body();
  if (body == nullptr) return false;
  gmActorWeaponSniping* rifle = body->GetSnipingWeapon();
  if (rifle == nullptr) return false;
  gmWeaponState end;
  // The voice follows the point the weapon reports for its beam, and stays where it was when the
  // weapon reports none. That point arrives with its x in the state's value field.
  if (rifle->GetWeaponState(gmActorJetSniper::c_gunStateBeamPoint, end) != 0.0f && m_trackingVoice != 0)
    if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance())
      player->SetVoicePosition(m_trackingVoice, mlVector3D(end.value, end.y, end.z), false);
  // The target must be calculated before it is read on the next line, or the aim would follow the
  // previous one.
  rifle->CalculateTarget();
  return body->AimProcedural(rifle->GetTarget(), 1.0f);
}

bool gmCreatureJetSniper::TrackPosition(const mlVector3D& point, float rate) {
  gmActorJetSniper* body = Body();
  // Without a body the answer is true, as in CanTrackPosition, whereas TrackEnemyInterest answers
  // false.
  return body == nullptr || body->AimProcedural(point, rate);
}

bool gmCreatureJetSniper::CanTrackPosition(const mlVector3D& point) {
  gmActorJetSniper* body = Body();
  return body == nullptr || body->CanAimTowardsPoint(point);
}

bool gmCreatureJetSniper::HasTrackedToPosition() const {
  const gmActorJetSniper* body = Body();
  // The aim has arrived when nothing of the turn remains; without a body it never has.
  return body != nullptr && body->GetAimRemaining() <= 0.0f;
}

bool gmCreatureJetSniper::IsTargetingEnemyInterest() const {
  const gmActorJetSniper* body = Body();
  return body != nullptr && body->IsTargetingCreature(GetKnowledgeModel()->GetEnemyInterest());
}

void gmCreatureJetSniper::StopTracking() {
  if (gmActorJetSniper* body = Body()) body->StopAimProcedural();
  StopTrackingSound();
}

void gmCreatureJetSniper::StopTrackingSound() {
  if (m_trackingVoice == 0) return;
  if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(m_trackingVoice, false);
  // The handle is forgotten even when there is no sound player, so a later call does not try to
  // stop it again.
  m_trackingVoice = 0;
}

void gmCreatureJetSniper::ReleaseHeldNode() {
  if (m_heldNode == nullptr) return;
  // Released under this creature's own name, then forgotten, so the calls from DyingMode and the
  // destructor cannot release it twice.
  m_heldNode->Release(this);
  m_heldNode = nullptr;
}
