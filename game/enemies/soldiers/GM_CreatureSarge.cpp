/*
 * Runs one decision at a time for a squad-leading soldier: senses and messages pick a mode flag,
 * the mode picks a goal, and the goal is updated. UpdateDecisionLogic drives this. It refreshes
 * the stealth suit, stops early while the body is busy, changes modes through DoStateChange, and
 * then hands over to UpdateGoals, which reads the flags just set. The constructor has to fill the
 * goal slots first, because UpdateGoals picks two of them without looking whether they are there.
 * The m_reported fields only remember what was last printed, so that a debug line appears on a
 * change and not at every decision.
 */
#include "game/enemies/soldiers/GM_CreatureSarge.h"

#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_StealthSuit.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_AttackFromCover.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SargeAttack.h"
#include "game/ai/goals/GM_AIGoal_SargeFleeExplosion.h"
#include "game/ai/goals/GM_AIGoal_SargeMelee.h"
#include "game/ai/goals/GM_AIGoal_SargeSquadCommand.h"
#include "game/ai/goals/GM_AIGoal_Sarge_CallInReinforcements.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cinttypes>

namespace gmCreatureSargeImpl {

using AI = gmShadelingAI;

// Several mode flags can be set together, so the order of the tests decides the name.
// Investigating is only named along with search, because UpdatePatrolSearchLogic sets the two as a
// pair.
const char* ModeName(std::uint64_t flags) {
  if ((flags & AI::c_fleeingExplosion) != 0) return "fleeing";
  if ((flags & AI::c_gatheringFriends) != 0) return "gathering";
  if ((flags & AI::c_followingFriend) != 0) return "following";
  if ((flags & AI::c_search) != 0) return (flags & AI::c_investigating) != 0 ? "investigating" : "search";
  if ((flags & AI::c_combat) != 0) return "combat";
  if ((flags & AI::c_patrol) != 0) return "patrol";
  return "none";
}

// Goals without a case, such as AIGOAL_FOLLOW_CREATURE and AIGOAL_GATHER_FRIENDS, which
// UpdateGoals can choose, are printed as "none" too.
const char* GoalName(gmAiGoalType goal) {
  switch (goal) {
    case AIGOAL_PATROL:
      return "patrol";
    case AIGOAL_ATTACK_OPPONENT:
      return "attack";
    case AIGOAL_FIND_PLAYER:
      return "findplayer";
    case AIGOAL_INVESTIGATE_AREA:
      return "investigate";
    case AIGOAL_MELEE:
      return "melee";
    case AIGOAL_FLEE_EXPLOSION:
      return "flee";
    case AIGOAL_ATTACK_FROM_COVER:
      return "cover";
    case AIGOAL_CALL_REINFORCEMENTS:
      return "reinforcements";
    case AIGOAL_FOLLOW_NODES:
      return "follownodes";
    case AIGOAL_SUSPENDED_PATROL:
      return "suspended";
    case AIGOAL_SQUAD_PATROL:
      return "squadpatrol";
    case AIGOAL_SQUAD_PROTECT:
      return "squadprotect";
    case AIGOAL_SQUAD_PINCER_ATTACK:
      return "squadpincer";
    case AIGOAL_SQUAD_SCATTER_ATTACK:
      return "squadscatter";
    case AIGOAL_SQUAD_COMMAND:
      return "squadcommand";
    case AIGOAL_GUARD_POSITION:
      return "guard";
    default:
      return "none";
  }
}

}  // namespace gmCreatureSargeImpl

using namespace gmCreatureSargeImpl;

// One block shared by all creatures of this class. Null means that the static start-up has not
// run, which is what HasPerformedStaticStartup tests.
gmCreatureBaseStaticData* gmCreatureSarge::s_staticData = nullptr;

gmCreatureSarge::gmCreatureSarge(const dbObject* data) : gmCreatureShadeling(data, c_creatureType, "gmActorSarge") {
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  // This slot and AIGOAL_SQUAD_COMMAND must stay filled: UpdateGoals falls back on them without
  // going through IfHeld.
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_SargeAttack(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, -1.0f));
  SetGoal(AIGOAL_INVESTIGATE_AREA, new gmAIGoal_InvestigateArea(this));
  SetGoal(AIGOAL_MELEE, new gmAIGoal_SargeMelee(this));
  SetGoal(AIGOAL_FLEE_EXPLOSION, new gmAIGoal_SargeFleeExplosion(this));
  SetGoal(AIGOAL_ATTACK_FROM_COVER, new gmAIGoal_AttackFromCover(this));
  SetGoal(AIGOAL_CALL_REINFORCEMENTS, new gmAIGoal_Sarge_CallInReinforcements(this));
  SetFollowAndSquadGoals();
  SetGoal(AIGOAL_SQUAD_COMMAND, new gmAIGoal_SargeSquadCommand(this));
  // Flag gives false for null data or an absent field, so such a creature gets no suit and
  // UpdateStealthSuit returns at once for him.
  if (Flag(data, gmCreatureDB::c_HasStealthSuit)) {
    auto* suit = new gmStealthSuit(this);
    EquipStealthSuit(suit);
    // The suit starts switched on; from the first decision UpdateStealthSuit sets it anew each
    // time.
    suit->SetActive(true);
  }
}

gmCreatureSarge::~gmCreatureSarge() = default;

void gmCreatureSarge::StaticStartup() {
  CreateStaticData(s_staticData);
}

void gmCreatureSarge::StaticShutdown() {
  DestroyStaticData(s_staticData);
}

// Rebuilds the reinforcement list from nothing, so a second start-up does not add the same
// creatures twice. The pointers are only borrowed: this class never deletes the creatures.
void gmCreatureSarge::Startup(const dbObject* object) {
  gmCreatureAI::Startup(object);
  m_reinforcements.clear();
  if (object != nullptr) {
    if (dbData* links = gmCreatureDataField::Find(*object, gmCreatureDB::c_linksName, dbDataType_LinkArray)) {
      auto* linkArray = static_cast<dbLinkArrayData*>(links);
      for (int i = 0; i < links->GetDataCountN(); ++i) {
        const dbObject* linked = links->GetDataLinkN(i);
        // A link may have no object to point to and still carry an id, so the id is taken from
        // whichever is there. Zero means no link.
        const int id = linked != nullptr ? linked->GetId() : linkArray->GetLinkIdN(i);
        if (id == 0) continue;
        // A linked creature that cannot be found at this moment is left out for good, as the links
        // are read only here.
        if (gmCreatureBase* creature = gmCreatureSystem::FindCreature(id)) m_reinforcements.push_back(creature);
      }
    }
  }
  // With an empty list the call for help is ruled out from the start; otherwise UpdateGoals clears
  // this flag when the call is made.
  m_reinforcementsAvailable = !m_reinforcements.empty();
}

void gmCreatureSarge::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  gmCreatureAI::SetupCreatureTraits();
  // Clearing has to follow the base set-up and precede the additions: earlier, the base's entries
  // would stay in, and later, the two weapons added here would be lost.
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
  traits.AddWeapon(&c_weaponTraitsMelee);
  traits.SetValue0(c_traitsValue);
  traits.SetRagdollAttackReactionTypes(c_ragdollAttackReactions);
}

void gmCreatureSarge::DoInitialise() {
  gmCreatureAI::DoInitialise();
  m_fleeCountdown = Uniform(0.0f, c_fleeHigh);
  // Start values that match no real report, so the first mode and the first suit state are both
  // printed. The goal starts at AIGOAL_NONE, so having no goal yet prints nothing.
  m_reportedMode = ~0ull;
  m_reportedGoal = AIGOAL_NONE;
  m_reportedSuit = -1;
}

// The base sets the first flags, so reporting after it prints the starting mode before any
// decision has run.
void gmCreatureSarge::SetupInitialState() {
  gmCreatureShadeling::SetupInitialState();
  ReportMode();
}

void gmCreatureSarge::ReportMode() {
  // Only the exclusive mode bits are compared. A change in another flag prints nothing by itself,
  // though the line shows the full flags.
  const std::uint64_t mode = GetStateFlags() & gmCreatureAI::AISTATE_EXCLUSIVE_MASK;
  if (mode == m_reportedMode) return;
  m_reportedMode = mode;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureSarge.mode %d %s flags 0x%" PRIx64 "\n", ObjectID(),
                                                              ModeName(mode),
                                                              static_cast<std::uint64_t>(GetStateFlags())));
}

void gmCreatureSarge::ReportGoal() {
  const gmAiGoalType goal = GetCurrentGoalType();
  if (goal == m_reportedGoal) return;
  m_reportedGoal = goal;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureSarge.goal %d %s flags 0x%" PRIx64 "\n", ObjectID(),
                                                              GoalName(goal),
                                                              static_cast<std::uint64_t>(GetStateFlags())));
}

// Reads alertness from the same place SetActorAlert writes it: the body if it is a gmActorSimple,
// else the creature itself.
bool gmCreatureSarge::BodyIsAlert() const {
  const auto* body = dynamic_cast<const gmActorSimple*>(GetActor());
  return body != nullptr ? body->IsAlert() : IsAlert();
}

// Swaps the mode while keeping every flag outside c_exclusiveModes. Alertness is dropped first and
// raised again only for a mode in c_alertModes. The bits in the first mask but not in the second
// are 0x40C00012A - 0x40C000028 = 0x102, patrol and investigating, so a change to patrol alone
// leaves the body calm, while investigating together with search still alerts it.
void gmCreatureSarge::DoStateChange(std::uint64_t newFlags) {
  SetActorAlert(false);
  const std::uint64_t kept = GetStateFlags() & ~c_exclusiveModes;
  SetStateFlagExclusive(newFlags | kept);
  if ((newFlags & c_alertModes) != 0) SetActorAlert(true);
  ReportMode();
}

// Returns the first reason that applies, so the order of the tests decides which one is printed.
// Null means that the suit should be on.
const char* gmCreatureSarge::StealthSuitOffReason() const {
  if (GetStealthSuit() == nullptr) return "no suit";
  if (LeadsASquad()) return "leading his squad";
  // Shared by both melee tests so that they return the same pointer; UpdateStealthSuit compares
  // reasons by address and would otherwise report a change between them.
  static constexpr const char* c_inMelee = "in melee";
  // Dying is also part of c_suitOffFlags, so it is tested ahead of that mask to get its own
  // reason.
  if (IsStateFlagSet(AI::c_dying)) return "dying";
  if (IsStateFlagSet(c_suitOffFlags)) return c_inMelee;
  const gmAiGoalType goal = GetCurrentGoalType();
  if (goal == AIGOAL_MELEE) return c_inMelee;
  if (goal == AIGOAL_CALL_REINFORCEMENTS) return "calling reinforcements";
  if (CurrentlyPerformingAction(AIACTION_KNOCK_DOWN)) return "knocked down";
  const gmActorBase* actor = GetActor();
  // Without a body or a positive maximum there is no fraction to judge, and the suit stays on.
  if (actor == nullptr || actor->GetMaxHealth() <= 0.0f) return nullptr;
  // Exactly a quarter already counts as off: with a maximum of 200 the suit is on at 51 and off at
  // 50.
  return actor->GetHealth() > c_suitOffHealthFraction * actor->GetMaxHealth() ? nullptr : "at a quarter of his health";
}

bool gmCreatureSarge::WantsStealthSuitOn() const {
  return StealthSuitOffReason() == nullptr;
}

// Sets the suit at each call but prints only on a change. Going from "in melee" to "knocked down"
// prints a new line although the suit was off both times.
void gmCreatureSarge::UpdateStealthSuit() {
  gmStealthSuit* suit = GetStealthSuit();
  if (suit == nullptr) return;
  const char* off = StealthSuitOffReason();
  const bool on = off == nullptr;
  suit->SetActive(on);
  // Reported when it goes on or off, and when it stays off for another reason.
  if (static_cast<int>(on) == m_reportedSuit && off == m_reportedSuitReason) return;
  m_reportedSuit = on ? 1 : 0;
  m_reportedSuitReason = off;
  const gmActorBase* actor = GetActor();
  const double health = actor != nullptr ? static_cast<double>(actor->GetHealth()) : 0.0;
  const double full = actor != nullptr ? static_cast<double>(actor->GetMaxHealth()) : 0.0;
  if (on)
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureSarge.cloak %d on, health %.2f of %.2f\n",
                                                                ObjectID(), health, full));
  else
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureSarge.cloak %d off (%s), health %.2f of %.2f\n", ObjectID(), off, health, full));
}

// Returns true while he must not decide anything new. Unlike the base version, it does not wait
// for a melee hit reaction command. A knock-down or jump counts either as an active command on the
// body or as an unfinished current action; one of them is enough.
bool gmCreatureSarge::ConsiderEarlyOutOnDecisionLogic() {
  const auto* body = dynamic_cast<gmActorSimple*>(GetActor());
  if (body != nullptr) {
    gmCommandBase* knockDown = const_cast<gmActorSimple*>(body)->GetKnockDownCommand();
    gmCommandBase* jump = const_cast<gmActorSimple*>(body)->GetJumpCommand();
    if ((knockDown != nullptr && knockDown->IsActive()) || (jump != nullptr && jump->IsActive())) return true;
  }
  if (IsStateFlagSet(AI::c_arriving | AI::c_unbrokenMove | AI::c_dying)) return true;
  const gmAIAction* action = GetCurrentAction();
  if (action != nullptr && (action->GetType() == AIACTION_KNOCK_DOWN || action->GetType() == AIACTION_JUMP) &&
      !action->IsFinished())
    return true;
  return false;
}

// Only the melee hit reaction has conditions. It needs a body with that command, no shield action
// anywhere in the plan, and a current action that can be interrupted, or none.
bool gmCreatureSarge::CanPerformAction(gmAIActionType type) {
  if (type != AIACTION_MELEE_HIT_REACTION) return true;
  auto* body = dynamic_cast<gmActorSimple*>(GetActor());
  if (body == nullptr || body->GetMeleeHitReactionCommand() == nullptr) return false;
  for (int i = 0; i < GetPlanSize(); ++i)
    if (GetActionInPlanAt(static_cast<unsigned>(i))->GetType() == AIACTION_SHIELD) return false;
  gmAIAction* current = GetCurrentAction();
  return current == nullptr || current->Interruptable();
}

// Delays the flight by a random time so that he does not react at once. The countdown falls only
// during calls to this method and keeps its remainder between them. Starting from 1.5, it runs out
// after 1.5 of summed dt when he is mindful of his target, but after 1.5 / 0.3 = 5 when he is not.
void gmCreatureSarge::FleeExplosionDecisionLogic(float dt) {
  const float rate = GetKnowledgeModel()->MindfulOfTarget() ? 1.0f : c_unawareFleeRate;
  m_fleeCountdown -= dt * rate;
  if (m_fleeCountdown > 0.0f) return;
  // Drawn again before fleeing, so that the next explosion gets a fresh delay.
  m_fleeCountdown = Uniform(0.0f, c_fleeHigh);
  DoStateChange(AI::c_fleeingExplosion);
  ResetBehaviour(false);
}

void gmCreatureSarge::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // 1. His squad's first strength, once.
  if (m_initialSquadSize < 0) {
    // The count includes the leader, hence the minus one. If he leads no squad at his first
    // decision, 0 is stored, the count is never repeated, and ReinforcementsDue stays false. The
    // suit is handled after this but ahead of the early out, because a knock-down must switch it
    // off and also ends the decision.
    const int members = LeadsASquad() && GetSquad() != nullptr ? GetSquad()->MemberCount(0) - 1 : 0;
    m_initialSquadSize = std::max(members, 0);
  }
  // 2. The suit.
  UpdateStealthSuit();
  // 3. A knock-down, jump or unbroken move holds the decision; the messages wait for it.
  if (ConsiderEarlyOutOnDecisionLogic()) return;
  // While this is false the modes stay as they are, but the goals below are still updated.
  if (CanChangeGoals()) {
    // The fleeing flag is read again in the branches below, so a flight started during this call
    // takes effect in the same decision.
    if (!IsStateFlagSet(AI::c_scripted | AI::c_fleeingExplosion)) CheckForNearbyExplosions(dt);
    if (LeadsASquad()) {
      if (!IsStateFlagSet(AI::c_fleeingExplosion)) UpdateDecisionLogicSquadLeader(dt, 1);
      // A count below 2 means that he is the only one left.
      if (GetSquad() != nullptr && GetSquad()->MemberCount(0) < 2) {
        qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureSarge.squad %d leaves his squad of %d\n",
                                                                    ObjectID(), GetSquad()->MemberCount(0)));
        LeaveSquad();
      }
    } else if (!IsStateFlagSet(AI::c_fleeingExplosion)) {
      if (IsStateFlagSet(AI::c_patrol | AI::c_search)) UpdatePatrolSearchLogic();
      const float maxSearch = gmCreatureDataManager::GetFloat(this, DataElement_MaxSearchTime, c_defaultMaxSearchTime);
      // Sets c_giveUp directly instead of through DoStateChange, so the flags which that method
      // would carry over are not passed along. The alert is therefore dropped and the mode
      // reported by hand.
      auto giveUp = [&]() {
        SetStateFlagExclusive(c_giveUp);
        SetActorAlert(false);
        ReportMode();
        ResetBehaviour(false);
      };
      if (IsStateFlagSet(AI::c_search)) {
        // This comes after UpdatePatrolSearchLogic, so a search begun there can turn into combat
        // in the same decision.
        if (knows->CanSeePlayer() && knows->InsideCombatRange(0.0f)) {
          DoStateChange(AI::c_combat);
          ResetBehaviour(false);
        } else if (knows->m_searchTime > maxSearch) {
          giveUp();
        }
      } else if (IsStateFlagSet(AI::c_combat)) {
        // Losing sight while taking cover is expected and does not end the fight. Otherwise he
        // searches if he has seen an opponent before, and gives up if not.
        if (!knows->CanSeePlayer() && !IsStateFlagSet(AI::c_takingCover)) {
          ClearStateFlag(AI::c_combat);
          if (knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN)) {
            DoStateChange(AI::c_search);
            ResetBehaviour(false);
          } else {
            giveUp();
          }
        }
      }
    }
    // 5. Aggression.
    if (knows->m_aggression > c_aggressiveAbove && IsStateFlagSet(AI::c_combat) &&
        GetCurrentGoalType() != AIGOAL_FOLLOW_NODES)
      SetStateFlag(AI::c_aggressive);
    else
      ClearStateFlag(AI::c_aggressive);
  }
  // 6. The goals; messages live for one decision.
  UpdateGoals(dt);
  // Cleared only after the goals have run, so they can still read this decision's messages.
  knows->ClearMessageQueue();
  // Reported once more because a goal, or the fallback in UpdateGoals, may have changed the mode.
  ReportMode();
  ReportGoal();
}

// Turns messages, sight and sound into a mode for patrol and search. Each message is read into its
// own local ahead of the test, so that a short-circuit cannot skip a read.
void gmCreatureSarge::UpdatePatrolSearchLogic() {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  knows->ReceivedMessage(Msg(AI::c_msgActivated), true);
  const bool friendDied = knows->ReceivedMessage(Msg(AI::c_msgFriendDied), true);
  const bool alarm = knows->ReceivedMessage(Msg(AI::c_msgAlarm), true);
  bool newAlarm = false;
  // The message is read even when the alarm is already known. Nothing in this class sets
  // m_alarmHeard back, so this counts as a new alarm once at most.
  if (knows->ReceivedMessage(Msg(AI::c_msgFollowMe), true) && !m_alarmHeard) {
    m_alarmHeard = true;
    newAlarm = true;
  }
  const bool impact = knows->ReceivedMessage(Msg(AI::c_msgImpact), true);
  const bool projectile = knows->ReceivedMessage(Msg(AI::c_msgProjectile), true);
  const bool sound = knows->NeedToReactToSound(false);
  const bool sees = knows->CanSeePlayer();
  // An alert body ignores further stimuli, so he does not restart the alert action at every
  // decision; only a new alarm gets through.
  if ((impact || projectile || friendDied || alarm || newAlarm || sees || sound) && (!BodyIsAlert() || newAlarm)) {
    // The reset goes ahead of AddToPlan so that the alert action is planned on top of the fresh
    // state.
    ResetBehaviour(false);
    AddToPlan(gmAction_Alert::GetAction(this));
    // With a sound the mode is left to the last block, which chooses investigating.
    if (!sound) {
      if (sees && knows->InsideCombatRange(0.0f)) {
        DoStateChange(AI::c_combat);
      } else {
        knows->PlayerPositionCheat(true);
        DoStateChange(AI::c_search);
      }
    }
  }
  if (knows->ReceivedMessage(Msg(AI::c_msgGathered), true)) {
    DoStateChange(AI::c_search);
    // Having been gathered counts as having heard the alarm, so a later follow-me message does not
    // alert him anew.
    m_alarmHeard = true;
  }
  if (sound) {
    // A search already under way is kept as it is and does not become an investigation.
    if (!IsStateFlagSet(AI::c_search)) DoStateChange(AI::c_investigating | AI::c_search);
    knows->NeedToReactToSound(true);
  }
}

// Giving AIGOAL_NONE for an empty slot lets the later rules in UpdateGoals have their turn.
gmAiGoalType gmCreatureSarge::IfHeld(gmAiGoalType goal) const {
  return GetGoal(goal) != nullptr ? goal : AIGOAL_NONE;
}

// A true result means that he now holds the melee token, so a caller that then chooses another
// goal must release it. The token is requested last, so a failed condition never takes one.
bool gmCreatureSarge::MeleeAllowed() {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  if (GetGoal(AIGOAL_MELEE) == nullptr || !knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN)) return false;
  // Both sides are squared: 50 units give 2500 and pass, while exactly 55 give 3025 and fail. The
  // negated form also rejects a distance that is not a number.
  if (!(knows->m_distanceToEnemySq < c_meleeRangeSquared)) return false;
  if (knows->OpponentInState(gmKnowledgeModel::c_robotCarState) ||
      knows->OpponentInState(gmKnowledgeModel::c_robotRagdollState))
    return false;
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  // The cast of a null enemy gives null and passes this test; the null check below catches it
  // before the enemy is used.
  if (const auto* robot = dynamic_cast<const gmMorphonCreature*>(enemy);
      robot != nullptr && robot->GetTimeSinceRagdoll() < c_ragdollRecovery)
    return false;
  if (enemy == nullptr) return false;
  // The sector its body stands in: the one it last recorded, else the map's under it.
  const gmActorBase* enemyActor = enemy->GetActor();
  const gmPathfindSector* sector = enemyActor != nullptr ? enemyActor->GetNavigationSector() : nullptr;
  if (sector == nullptr) sector = gmPathfinderManager::OnMap(enemy->GetPosition(), 0);
  // Having a sector is not enough: the enemy's position must also lie within its bounds.
  if (sector == nullptr || !sector->Bounds(enemy->GetPosition())) return false;
  return RequestMeleeToken();
}

bool gmCreatureSarge::ReinforcementsDue() const {
  // A first strength of zero or less returns here, which also keeps it out of the division below.
  if (!m_reinforcementsAvailable || !LeadsASquad() || GetSquad() == nullptr || m_initialSquadSize <= 0) return false;
  // The leader is taken off again, as in the first count. With 8 soldiers at first, a member count
  // of 3 leaves 2 / 8 = 0.25, which is due; a count of 4 gives 0.375, which is not.
  const float left = static_cast<float>(GetSquad()->MemberCount(0) - 1) / static_cast<float>(m_initialSquadSize);
  return left <= c_reinforcementFraction;
}

void gmCreatureSarge::UpdateGoals(float dt) {
  if (IsStateFlagSet(AI::c_dying)) return;
  gmAIGoal* current = GetCurrentGoal();
  // A goal that cannot be interrupted keeps running until it has finished, whatever the flags say
  // by now.
  if (current != nullptr && !current->Interruptable() && !current->Finished()) {
    current->Update(dt);
    return;
  }
  // The first rule that applies and whose goal he has; a rule naming a slot he lacks is passed over.
  gmAiGoalType g = AIGOAL_NONE;
  if (IsStateFlagSet(AI::c_fleeingExplosion)) g = IfHeld(AIGOAL_FLEE_EXPLOSION);
  // Guarding ranks below fleeing but above all other rules, and needs both the slot and an alert
  // creature.
  if (g == AIGOAL_NONE && GetGoal(AIGOAL_GUARD_POSITION) != nullptr && IsAlert()) g = AIGOAL_GUARD_POSITION;
  if (g == AIGOAL_NONE && IsStateFlagSet(AI::c_followingFriend) && GetGoal(AIGOAL_FOLLOW_CREATURE) != nullptr) {
    g = AIGOAL_FOLLOW_CREATURE;
    SetActorAlert(true);
  }
  if (g == AIGOAL_NONE && IsStateFlagSet(AI::c_patrol))
    g = IfHeld(IsSubordinateInASquad() ? AIGOAL_SQUAD_PATROL : AIGOAL_PATROL);
  if (g == AIGOAL_NONE && IsStateFlagSet(AI::c_gatheringFriends)) g = IfHeld(AIGOAL_GATHER_FRIENDS);
  if (g == AIGOAL_NONE && IsStateFlagSet(AI::c_search)) {
    if (LeadsASquad())
      g = IfHeld(AIGOAL_SQUAD_COMMAND);
    else
      g = IfHeld(IsStateFlagSet(AI::c_investigating) ? AIGOAL_INVESTIGATE_AREA : AIGOAL_FIND_PLAYER);
  }
  // A fight replaces what the rules above chose, except for guarding.
  const bool fighting = IsStateFlagSet(AI::c_combat) && !IsStateFlagSet(AI::c_search) && g != AIGOAL_GUARD_POSITION;
  if (fighting || g == AIGOAL_NONE) {
    // No rule matched, so the mode is changed to combat to agree with the attack goal chosen next.
    if (g == AIGOAL_NONE && !fighting) DoStateChange(AI::c_combat);
    g = LeadsASquad() ? AIGOAL_SQUAD_COMMAND : AIGOAL_ATTACK_OPPONENT;
    if (MeleeAllowed()) g = AIGOAL_MELEE;
    if (ReinforcementsDue() && GetGoal(AIGOAL_CALL_REINFORCEMENTS) != nullptr) {
      // Calling for help outranks melee, so the token MeleeAllowed may just have taken is given
      // back for others to use.
      ReleaseMeleeToken();
      // Cleared at the choice, not at the goal's end, so the call is made only once.
      m_reinforcementsAvailable = false;
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmCreatureSarge.reinforcements %d calls with %d of %d left\n", ObjectID(),
                                         GetSquad()->MemberCount(0) - 1, m_initialSquadSize));
      g = AIGOAL_CALL_REINFORCEMENTS;
    }
  }
  gmAIGoalParameters order;
  SetCurrentGoal(g, &order, false);
  // The goal is fetched again because SetCurrentGoal may have replaced the one held in current.
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
}
