/*
 * Turns messages and knowledge into mode flags, and mode flags into a running goal.
 * UpdateDecisionLogic drives it: it settles any seat, squad or flight business first, then moves
 * the soldier between patrol, search and combat, and hands over to UpdateGoals, which reads only
 * the flags left by those steps and updates the chosen goal in the same decision. The state flags
 * are the link between the two halves, while the cover threshold and timer carry the cover choice
 * from one decision to the next. The message queue is emptied after the goals have run, because
 * seat offers are taken there. The report methods remember what they last printed, so they speak
 * only on a change.
 */
#include "game/enemies/soldiers/GM_CreatureMediumGrunt.h"

#include "files/data/DB_Data.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureTurretManned.h"
#include "game/actors/creatures/GM_CreatureWithASeat.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_AttackFromCover.h"
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FleeExplosion.h"
#include "game/ai/goals/GM_AIGoal_FollowCreature.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_GatherFriends.h"
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea.h"
#include "game/ai/goals/GM_AIGoal_Melee.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_UseCreatureWithASeat.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/goals/GM_CombatZone.h"
#include "game/ai/goals/GM_CombatZoneManager.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cinttypes>

namespace gmCreatureMediumGruntImpl {

using AI = gmShadelingAI;

// The order of the tests matters because flags are combined: following and gathering are set
// together with the search flag, so they must be tested before it or both would be printed as
// "search".
const char* ModeName(std::uint64_t flags) {
  if ((flags & AI::c_fleeingExplosion) != 0) return "fleeing";
  if ((flags & AI::c_onJetBike) != 0) return "jetbike";
  if ((flags & AI::c_onTurret) != 0) return "turret";
  if ((flags & AI::c_gatheringFriends) != 0) return "gathering";
  if ((flags & AI::c_followingFriend) != 0) return "following";
  if ((flags & AI::c_search) != 0) return (flags & AI::c_investigating) != 0 ? "investigating" : "search";
  if ((flags & AI::c_combat) != 0) return "combat";
  if ((flags & AI::c_patrol) != 0) return "patrol";
  return "none";
}

// A goal without a case here also prints as "none", so that word in the output does not prove that
// the goal slot is empty.
const char* GoalName(gmAiGoalType goal) {
  switch (goal) {
    case AIGOAL_PATROL: return "patrol";
    case AIGOAL_ATTACK_OPPONENT: return "attack";
    case AIGOAL_FIND_PLAYER: return "findplayer";
    case AIGOAL_INVESTIGATE_AREA: return "investigate";
    case AIGOAL_MELEE: return "melee";
    case AIGOAL_FLEE_EXPLOSION: return "flee";
    case AIGOAL_ATTACK_FROM_COVER: return "cover";
    case AIGOAL_GATHER_FRIENDS: return "gather";
    case AIGOAL_FOLLOW_NODES: return "follownodes";
    case AIGOAL_FOLLOW_CREATURE: return "follow";
    case AIGOAL_SUSPENDED_PATROL: return "suspended";
    case AIGOAL_USE_CREATURE_WITH_A_SEAT: return "seat";
    case AIGOAL_SQUAD_PATROL: return "squadpatrol";
    case AIGOAL_SQUAD_PROTECT: return "squadprotect";
    case AIGOAL_SQUAD_PINCER_ATTACK: return "squadpincer";
    case AIGOAL_SQUAD_SCATTER_ATTACK: return "squadscatter";
    case AIGOAL_GUARD_POSITION: return "guard";
    default: return "none";
  }
}

// The mode bits a debug line names.
constexpr std::uint64_t c_modeBits = gmCreatureAI::AISTATE_EXCLUSIVE_MASK;

}  // namespace gmCreatureMediumGruntImpl

gmCreatureBaseStaticData* gmCreatureMediumGrunt::s_staticData = nullptr;
float gmCreatureMediumGrunt::s_riotShieldInitialHealth = 100.0f;
float gmCreatureMediumGrunt::s_riotShieldRegenerationRate = 4.0f;

void gmCreatureMediumGrunt::StaticStartup() {
  CreateStaticData(s_staticData);
  // The present value is passed as the default, so a type without this data element keeps what the
  // static already holds, 100 for the health and 4 for the regrowth at first.
  s_riotShieldInitialHealth = gmCreatureDataManager::GetFloat(c_creatureType, DataElement_ShieldHealth, s_riotShieldInitialHealth);
  s_riotShieldRegenerationRate =
      gmCreatureDataManager::GetFloat(c_creatureType, DataElement_ShieldRegenerationRate, s_riotShieldRegenerationRate);
}

void gmCreatureMediumGrunt::StaticShutdown() {
  DestroyStaticData(s_staticData);
}

gmCreatureMediumGrunt::gmCreatureMediumGrunt(const dbObject* data)
    : gmCreatureShadeling(data, c_creatureType, "gmActorMediumGrunt") {
  SetPatrolAttackAndFindGoals(-1.0f);
  SetGoal(AIGOAL_INVESTIGATE_AREA, new gmAIGoal_InvestigateArea(this));
  SetGoal(AIGOAL_MELEE, new gmAIGoal_Melee(this));
  SetGoal(AIGOAL_FLEE_EXPLOSION, new gmAIGoal_FleeExplosion(this));
  SetGoal(AIGOAL_ATTACK_FROM_COVER, new gmAIGoal_AttackFromCover(this));
  SetGoal(AIGOAL_GATHER_FRIENDS, new gmAIGoal_GatherFriends(this));
  SetGoal(AIGOAL_USE_CREATURE_WITH_A_SEAT, new gmAIGoal_UseCreatureWithASeat(this));
  SetGoal(AIGOAL_FOLLOW_CREATURE, new gmAIGoal_FollowCreature(this, -1.0f));
  // (No goal follows a friend yet: that slot stays empty and its mode falls back.)
  SetFollowAndSquadGoals();
  // The equipment word is built here once from the placement data and is not cleared by
  // DoInitialise, which relies on it: the grenade bit picks the range of the flee countdown.
  if (Flag(data, gmCreatureDB::c_hasShield)) m_equipment |= c_equipShield;
  if (Flag(data, gmCreatureDB::c_hasGrenades)) m_equipment |= c_equipGrenades;
  GetTraits().SetFlags(m_equipment);
}

gmCreatureMediumGrunt::~gmCreatureMediumGrunt() = default;

void gmCreatureMediumGrunt::SetupCreatureTraits() {
  gmCreatureAI::SetupCreatureTraits();
  GetTraits().SetValue0(1.0f);
  // The equipment word travels with the traits: the fighting goals read the shield from them.
  GetTraits().SetFlags(m_equipment);
}

// Puts the per-life state back to its start. With the cover timer at 0, the first UpdateCoverLogic
// that reaches the timer test draws a threshold and a new time, unless taking or leaving cover has
// raised the timer before that.
void gmCreatureMediumGrunt::DoInitialise() {
  gmCreatureAI::DoInitialise();
  DrawFleeCountdown();
  m_gathered = false;
  m_followedFriend = nullptr;
  m_coverThreshold = 0.0f;
  m_coverTimer = 0.0f;
  // All bits set stands for "nothing reported yet", so that the first ReportMode prints even when
  // the mode is none.
  m_reportedMode = ~0ull;
  m_reportedGoal = AIGOAL_NONE;
  m_reportedCoverState = -1;
  m_reportedVolleys = 0;
}

void gmCreatureMediumGrunt::SetupInitialState() {
  // No seat can be offered at the start of a level yet: the soldiers' rule decides.
  gmCreatureShadeling::SetupInitialState();
  ReportMode();
}

// Reporting hangs on this override, so code that changes the mode through SetStateFlagExclusive
// must call ReportMode itself.
void gmCreatureMediumGrunt::DoStateChange(std::uint64_t newFlags) {
  gmCreatureAI::DoStateChange(newFlags);
  ReportMode();
}

void gmCreatureMediumGrunt::ReportMode() {
  // Only the mode bits are compared, so a change in other flags prints nothing, though the line
  // shows the full flag word.
  const std::uint64_t mode = GetStateFlags() & gmCreatureMediumGruntImpl::c_modeBits;
  if (mode == m_reportedMode) return;
  m_reportedMode = mode;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureMediumGrunt.mode %d %s flags 0x%" PRIx64 "\n", ObjectID(), gmCreatureMediumGruntImpl::ModeName(mode),
      static_cast<std::uint64_t>(GetStateFlags())));
}

void gmCreatureMediumGrunt::ReportGoal() {
  const gmAiGoalType goal = GetCurrentGoalType();
  if (goal == m_reportedGoal) return;
  m_reportedGoal = goal;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureMediumGrunt.goal %d %s\n", ObjectID(),
                                                              gmCreatureMediumGruntImpl::GoalName(goal)));
}

void gmCreatureMediumGrunt::ReportCover(bool taken) {
  const mlVector3D at = GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureMediumGrunt.incover %d %s cover at (%.2f, %.2f) threshold %.2f\n", ObjectID(), taken ? "takes" : "leaves",
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(m_coverThreshold)));
}

void gmCreatureMediumGrunt::ReportCoverGoalAndVolleys() {
  const int id = ObjectID();
  const mlVector3D at = GetPosition();
  const auto* cover = GetCurrentGoalType() == AIGOAL_ATTACK_FROM_COVER
                          ? dynamic_cast<const gmAIGoal_AttackFromCover*>(GetCurrentGoal())
                          : nullptr;
  // A state of -1 means that the cover goal is not running. It prints nothing but is remembered,
  // so entering the goal again in the same state as before gives a new line.
  const int state = cover != nullptr ? cover->GetState() : -1;
  if (state != m_reportedCoverState && state >= 0) {
    const gmCoverPoint* point = cover->GetCoverPoint();
    const mlVector3D p = point != nullptr ? point->GetPosition() : mlVector3DZero;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureMediumGrunt.cover %d %d at (%.2f, %.2f) point (%.2f, %.2f)\n", id, state, static_cast<double>(at.x),
        static_cast<double>(at.y), static_cast<double>(p.x), static_cast<double>(p.y)));
  }
  m_reportedCoverState = state;
  const auto* body = dynamic_cast<const gmActorMediumGrunt*>(GetActor());
  const gmAttackLooping* loop = body != nullptr ? body->GetLoopingAttack() : nullptr;
  if (loop == nullptr) return;
  const int volleys = loop->GetVolleys();
  // A higher count prints, and so does a lower one above zero, which means the attack has started
  // over: 3 to 4 and 3 to 1 both print, 3 to 0 is only remembered. If the count rises by two
  // between decisions, one line covers both volleys.
  if (volleys > m_reportedVolleys || (volleys > 0 && volleys < m_reportedVolleys))
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureMediumGrunt.volley %d %d at (%.2f, %.2f)\n", id,
                                                                volleys, static_cast<double>(at.x), static_cast<double>(at.y)));
  m_reportedVolleys = volleys;
}

bool gmCreatureMediumGrunt::IsInCover() const {
  return IsStateFlagSet(gmShadelingAI::c_takingCover);
}

// No body, or a body of another class, counts as no shield, and the usual cover rules then apply.
bool gmCreatureMediumGrunt::ShieldStands() const {
  const auto* body = dynamic_cast<const gmActorMediumGrunt*>(GetActor());
  return body != nullptr && body->GetRiotShieldHealth() > 0.0f;
}

// Distance to the zone's centre less its radius, never below 0: with a radius of 20, a soldier 26
// from the centre gives 6 and one 15 away gives 0. The result is also added to the cover
// threshold.
float gmCreatureMediumGrunt::DistanceOutsideZone() const {
  const gmCombatZone* zone = gmCombatZoneManager::IsStarted() ? gmCombatZoneManager::GetActiveZone() : nullptr;
  if (zone == nullptr) return 0.0f;
  return std::max((zone->m_position - GetPosition()).Magnitude() - zone->m_radius, 0.0f);
}

void gmCreatureMediumGrunt::TakeCover() {
  // Without a cover point nothing changes, neither flag, threshold nor timer, so the caller may
  // try again at the next decision.
  if (GetKnowledgeModel()->m_coverOpportunity.GetBestPoint() == nullptr) return;
  const bool was = IsInCover();
  SetStateFlag(gmShadelingAI::c_takingCover);
  // A threshold of 0 keeps the soldier in cover while the point has any suitability, until the
  // timer runs out and a new threshold is drawn. The timer is raised to at least 10 seconds and a
  // longer time is kept, which stops him from popping in and out.
  m_coverThreshold = 0.0f;
  m_coverTimer = std::max(m_coverTimer, c_coverTimerHold);
  if (!was) ReportCover(true);
}

void gmCreatureMediumGrunt::LeaveCover() {
  const bool was = IsInCover();
  ClearStateFlag(gmShadelingAI::c_takingCover);
  // The reverse of TakeCover: suitability must now exceed 100 before the ordinary rule sends him
  // back, until the timer allows a new draw. A recent attack does not look at this threshold and
  // can send him back sooner.
  m_coverThreshold = c_leftCoverThreshold;
  m_coverTimer = std::max(m_coverTimer, c_coverTimerHold);
  if (was) ReportCover(false);
}

// Counts the reaction time down and starts the flight when it is spent. Below the lost level of
// attention time runs at 0.3, so a countdown of 0.15 seconds takes about 0.5 seconds. The next
// countdown is drawn before the mode changes, so it is ready for the next explosion.
void gmCreatureMediumGrunt::FleeExplosionDecisionLogic(float dt) {
  const float rate = GetKnowledgeModel()->GetAttentionLevel() < gmKnowledgeModel::Awareness_Lost ? c_unawareFleeRate : 1.0f;
  m_fleeCountdown -= dt * rate;
  if (m_fleeCountdown > 0.0f) return;
  DrawFleeCountdown();
  DoStateChange(gmShadelingAI::c_fleeingExplosion);
  Reset();
}

// Runs at each decision while he is seated, so anything planned, commanded or received since the
// last one is dropped before it can compete with the turret.
void gmCreatureMediumGrunt::SitInTurret() {
  if (GetPlanSize() > 0) ClearPlan(false);
  if (auto* body = dynamic_cast<gmActorEvenSimpler*>(GetActor()); body != nullptr && body->GetActiveCommand() != nullptr) body->StopAllCommands();
  GetKnowledgeModel()->ClearMessageQueue();
}

void gmCreatureMediumGrunt::UpdateDecisionLogic(float dt) {
  using AI = gmShadelingAI;
  gmCreatureAI::UpdateDecisionLogic(dt);
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // Seated in a manned turret it only sits: the turret aims and fires.
  if (gmCreatureTurretManned::SeatedIn(this) != nullptr) {
    SitInTurret();
    return;
  }
  // 1. A countdown spent on a projectile long gone is drawn again.
  if (gmCreatureSystem::GetCreatureGameTime() - knows->GetProximalProjectile()->time > c_fleeRecovery &&
      m_fleeCountdown < FleeLow())
    DrawFleeCountdown();
  // 2. Knocked down, it loses its seat.
  if (CurrentlyPerformingAction(AIACTION_KNOCK_DOWN)) ClearStateFlag(AI::c_onJetBike | AI::c_onTurret);
  // 3. A reaction or an unbroken move holds the decision; the messages wait for it.
  if (ConsiderEarlyOutOnDecisionLogic()) return;
  // When goals can't change, the mode stays as it is, but UpdateGoals still runs below and the
  // messages are still cleared.
  if (CanChangeGoals()) {
    bool decided = false;
    // 5. Incoming grenades and rockets.
    if (!IsStateFlagSet(AI::c_onJetBike | AI::c_onTurret | AI::c_scripted | AI::c_fleeingExplosion))
      CheckForNearbyExplosions(dt);
    // 6. A squad member follows its squad's logic.
    if (IsInASquad()) {
      // A fleeing member skips the squad step yet still counts as decided, so neither the squad
      // nor the solo rules below can end his flight.
      if (!IsStateFlagSet(AI::c_fleeingExplosion)) {
        UpdateSquadDecision(dt);
      }
      decided = true;
    }
    // 7. Seat offers (looked at, left for the goal choice to take).
    if (!decided && knows->ReceivedMessage(Msg(AI::c_msgJetBikeSeat), false)) {
      // The bike is asked about first, so if both offers are waiting the turret's is not looked at
      // and goes when the queue is cleared. Only the mode is set here; UpdateGoals needs the
      // message to learn who sent it.
      DoStateChange(AI::c_onJetBike);
      Reset();
      decided = true;
    } else if (!decided && knows->ReceivedMessage(Msg(AI::c_msgTurretSeat), false)) {
      DoStateChange(AI::c_onTurret);
      Reset();
      decided = true;
    }
    if (!decided) {
      // 8. Seat releases.
      if (IsStateFlagSet(AI::c_onJetBike) && knows->ReceivedMessage(Msg(AI::c_msgJetBikeRelease), true)) {
        // The ride command is stopped before the mode changes, so the soldier does not enter
        // combat with the riding pose still running.
        LeaveJetBike();
        DoStateChange(AI::c_combat);
        Reset();
      }
      if (IsStateFlagSet(AI::c_onTurret) && knows->ReceivedMessage(Msg(AI::c_msgTurretRelease), true)) {
        DoStateChange(AI::c_combat);
        Reset();
      }
      // 9. A flight decides nothing more.
      if (!IsStateFlagSet(AI::c_fleeingExplosion)) {
        // The search test that follows is separate and not an else, so a patroller alerted here
        // can pass through search into combat within one decision if he sees the player in range.
        if (IsStateFlagSet(AI::c_patrol | AI::c_search)) UpdatePatrolSearchLogic();
        if (IsStateFlagSet(AI::c_search)) {
          if (knows->CanSeePlayer() && knows->InsideCombatRange(0.0f)) {
            DoStateChange(AI::c_combat);
            Reset();
          }
          const float maxSearch = gmCreatureDataManager::GetFloat(this, DataElement_MaxSearchTime, c_defaultMaxSearchTime);
          // The search flag is tested again because the lines above may just have moved him to
          // combat, and a long search time must not then send him back to patrol.
          if (IsStateFlagSet(AI::c_search) && knows->m_searchTime > maxSearch) {
            SetStateFlagExclusive(AI::c_robotForm | AI::c_patrol);
            SetActorAlert(false);
            // SetStateFlagExclusive does not pass through DoStateChange, so the new mode is
            // reported by hand.
            ReportMode();
            Reset();
          }
        } else if (IsStateFlagSet(AI::c_combat)) {
          // 12. Out of sight and out of cover it searches where the opponent was, or gives up.
          if (!knows->CanSeePlayer() && !IsInCover()) {
            // A soldier in cover does not come here, so losing sight of the player from behind
            // cover does not end his fight. In the open, one who has seen the opponent searches
            // and one who has not returns to patrol.
            if (knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN)) {
              DoStateChange(AI::c_search);
              Reset();
            } else {
              SetStateFlagExclusive(AI::c_robotForm | AI::c_patrol);
              SetActorAlert(false);
              ReportMode();
              Reset();
            }
          }
          // 13. Whatever that did, a soldier still fighting weighs its cover.
          if (IsStateFlagSet(AI::c_combat) && !IsStateFlagSet(AI::c_search)) UpdateCoverLogic(dt);
        }
      }
    }
    // 15. Aggression.
    if (knows->m_aggression > c_aggressiveAbove && IsStateFlagSet(AI::c_combat) && GetCurrentGoalType() != AIGOAL_FOLLOW_NODES)
      SetStateFlag(AI::c_aggressive);
    else
      ClearStateFlag(AI::c_aggressive);
  }
  // 16. The goals; messages live for one decision.
  UpdateGoals(dt);
  // This must come after UpdateGoals, which takes the seat offers from the queue. The early
  // returns above skip it: a held decision keeps its messages, while the turret case has already
  // cleared them.
  knows->ClearMessageQueue();
  ReportGoal();
  ReportCoverGoalAndVolleys();
}

// Weighs cover in a fixed order: shield, order to leave, recent attack, new threshold, zone, and
// last the threshold itself. It runs only in combat without search, so the timer stands still in
// the other modes.
void gmCreatureMediumGrunt::UpdateCoverLogic(float dt) {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // 1. A standing riot shield is cover enough.
  if (ShieldStands()) {
    if (IsInCover()) LeaveCover();
    return;
  }
  const float s = knows->m_coverOpportunity.GetSuitability();
  const float d = DistanceOutsideZone();
  m_coverTimer -= dt;
  // This comes after the countdown step, and LeaveCover raises the timer to at least 10 seconds,
  // so the threshold of 100 is not drawn anew in this same decision.
  if (knows->ReceivedMessage(Msg(gmShadelingAI::c_msgLeaveCover), true)) LeaveCover();
  // A fresh attack sends the soldier into cover only inside the zone: outside it the zone rule below would
  // take him out again in the same decision, so that he took and left cover at every update while under fire.
  if (!IsInCover() && d <= 0.0f) {
    const gmKnowledgeModel::LastAttack* attack = knows->GetLastAttackKnowledge();
    const float now = gmCreatureSystem::GetCreatureGameTime();
    const bool recent = attack != nullptr && attack->time >= 0.0f && now - attack->time < c_attackedRecently;
    if (recent) {
      const gmActorBase* actor = GetActor();
      // Health is taken as a fraction of the maximum, and as full when there is no body or no
      // maximum, which avoids a division by zero. A suitability of 50 sends a soldier at 15
      // percent health into cover, but not one at half health, who needs more than 60.
      const float health = actor != nullptr && actor->GetMaxHealth() > 0.0f ? actor->GetHealth() / actor->GetMaxHealth() : 1.0f;
      if (s > c_attackedCoverSuitability || (health < c_lowHealthFraction && s > c_lowHealthCoverSuitability)) TakeCover();
    }
  }
  if (m_coverTimer <= 0.0f) {
    // Inside the zone the draw lies between 45 and 65. At 10 outside it lies between 55 and 75,
    // and a soldier who walks back in keeps that stricter value until the timer runs out.
    m_coverThreshold = gmCreatureSystem::CreaturesAlwaysUseCover() ? c_alwaysCoverThreshold
                                                                     : Uniform(c_coverThresholdLow + d, c_coverThresholdHigh + d);
    m_coverTimer = Uniform(c_coverTimerLow, c_coverTimerHigh);
  }
  if (d > 0.0f) {
    if (IsInCover()) {
      LeaveCover();
      // Replaces the hold of at least 10 seconds that LeaveCover has just set, so a soldier driven
      // out by the zone rule gets a new threshold after 3 to 5 seconds.
      m_coverTimer = Uniform(c_outsideZoneTimerLow, c_outsideZoneTimerHigh);
    }
    return;
  }
  // With a suitability of 50 and a threshold of 48 he takes cover, and the threshold drops to 0.
  // If a later draw gives 60, the test below finds 50 too low and he leaves.
  if (s > m_coverThreshold && !IsInCover()) {
    TakeCover();
    return;
  }
  if (s <= m_coverThreshold && IsInCover()) LeaveCover();
}

// Takes the waiting messages first, then decides in three steps: the alert reaction of a soldier
// not yet alert, the end of a gathering, and sounds. Later steps can override the mode set by
// earlier ones.
void gmCreatureMediumGrunt::UpdatePatrolSearchLogic() {
  using AI = gmShadelingAI;
  gmKnowledgeModel* knows = GetKnowledgeModel();
  knows->ReceivedMessage(Msg(AI::c_msgActivated), true);
  bool alarmed = knows->ReceivedMessage(Msg(AI::c_msgFriendDied), true);
  // The call stands on the left of the "or" so that it runs even when a friend's death has already
  // raised the alarm; otherwise the alarm message would stay in the queue.
  alarmed = knows->ReceivedMessage(Msg(AI::c_msgAlarm), true) || alarmed;
  gmCreatureMessage invitation;
  bool invited = false;
  // The message is taken either way, but only the first call is followed: m_gathered then blocks
  // further ones, and gathering too, until DoInitialise clears it.
  if (knows->ReceivedMessage(Msg(AI::c_msgFollowMe), invitation, true) && !m_gathered) {
    invited = true;
    m_gathered = true;
    alarmed = true;
  }
  const bool impact = knows->ReceivedMessage(Msg(AI::c_msgImpact), true);
  const bool projectile = knows->ReceivedMessage(Msg(AI::c_msgProjectile), true);
  const bool sound = knows->NeedToReactToSound(false);
  const bool sees = knows->CanSeePlayer();
  const bool inRange = knows->InsideCombatRange(0.0f);
  const auto* actor = dynamic_cast<const gmActorSimple*>(GetActor());
  const bool actorAlert = actor != nullptr ? actor->IsAlert() : IsAlert();
  // An invitation gets through even if the body is already alert, since the soldier must still
  // turn to follow. Other causes give the alert reaction only once, while he is not alert.
  if ((impact || projectile || alarmed || sees || sound) && (!actorAlert || invited)) {
    Reset();
    AddToPlan(gmAction_Alert::GetAction(this));
    // With a sound the mode is left to the sound step below. If he also sees the player in range,
    // that step puts him in search and the caller's search test then moves him on to combat.
    if (!sound) {
      if (sees && inRange) {
        DoStateChange(AI::c_combat);
      } else if (invited && !IsInASquad()) {
        DoStateChange(AI::c_followingFriend | AI::c_search);
        // The friend is kept as a plain pointer that this class does not own; UpdateGoals hands it
        // to the follow goal as its subject.
        m_followedFriend = invitation.sender;
      } else if (!inRange && !IsInASquad() && !m_gathered) {
        DoStateChange(AI::c_gatheringFriends | AI::c_search);
      } else {
        knows->PlayerPositionCheat(true);
        DoStateChange(AI::c_search);
      }
    }
  } else if ((impact || projectile) && !IsStateFlagSet(AI::c_gatheringFriends)) {
    knows->PlayerPositionCheat(true);
    DoStateChange(AI::c_search);
  }
  // The gathering is over: he goes on to a plain search, and the flag keeps a later alarm or sound
  // from starting another.
  if (knows->ReceivedMessage(Msg(AI::c_msgGathered), true)) {
    DoStateChange(AI::c_search);
    m_gathered = true;
  }
  if (sound) {
    // A soldier already searching keeps his search and only has the sound marked as dealt with, so
    // repeated noises do not restart it.
    if (!IsStateFlagSet(AI::c_search)) {
      if (!inRange && !IsInASquad() && !m_gathered)
        DoStateChange(AI::c_gatheringFriends | AI::c_search);
      else
        DoStateChange(AI::c_investigating | AI::c_search);
    }
    knows->NeedToReactToSound(true);
  }
}

// Checks range, the opponent's state and his ground before it asks for the melee token, so a
// soldier who could not strike does not request it. The distance is squared: 9 away gives 81 and
// passes, 10 away gives 100 and fails.
bool gmCreatureMediumGrunt::MeleeAllowed() {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  if (GetGoal(AIGOAL_MELEE) == nullptr || !knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN)) return false;
  if (!(knows->m_distanceToEnemySq < c_meleeRangeSquared)) return false;
  if (knows->OpponentInState(gmKnowledgeModel::c_robotCarState) || knows->OpponentInState(gmKnowledgeModel::c_robotRagdollState))
    return false;
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  const gmActorBase* enemyActor = enemy != nullptr ? enemy->GetActor() : nullptr;
  const gmPathfindSector* sector = enemyActor != nullptr ? enemyActor->GetNavigationSector() : nullptr;
  // The enemy pointer is sure to be valid here, because a sector can only have come from an enemy
  // with a body.
  if (sector == nullptr || !sector->Bounds(enemy->GetPosition())) return false;
  return RequestMeleeToken();
}

// A booking alone is not enough: until he is mounted this is false, and UpdateGoals does not treat
// him as carried by the bike.
bool gmCreatureMediumGrunt::RidesJetBike() const {
  const auto* bike = dynamic_cast<const gmCreatureWithASeat*>(gmCreatureInvitationManager::IsUsingJetBike(this));
  return bike != nullptr && bike->IsMountedRider(this);
}

void gmCreatureMediumGrunt::LeaveJetBike() {
  if (auto* body = dynamic_cast<gmActorSimple*>(GetActor()))
    if (gmCommandBase* ride = body->GetCommand(static_cast<gmActorSimple::CommandIndex>(gmActorMediumGrunt::c_commandRide)))
      if (ride->IsActive()) ride->SnapStop();
}

// Melee wins over both ways of shooting. The call can request the melee token, so this is more
// than a plain query and should run only when its answer will be used.
gmAiGoalType gmCreatureMediumGrunt::ChooseCombatGoal() {
  const gmAiGoalType g = IsInCover() ? AIGOAL_ATTACK_FROM_COVER : AIGOAL_ATTACK_OPPONENT;
  return MeleeAllowed() ? AIGOAL_MELEE : g;
}

void gmCreatureMediumGrunt::UpdateGoals(float dt) {
  using AI = gmShadelingAI;
  if (IsStateFlagSet(AI::c_dying)) return;
  gmAIGoal* current = GetCurrentGoal();
  // A goal that can't be interrupted runs on whatever the mode now says; a new mode takes effect
  // once the goal finishes or allows it.
  if (current != nullptr && !current->Interruptable() && !current->Finished()) {
    current->Update(dt);
    return;
  }
  gmKnowledgeModel* knows = GetKnowledgeModel();
  gmAiGoalType g = AIGOAL_NONE;
  // The parameters live on the stack and params points at them only when a goal needs a subject,
  // so they are valid just for the SetCurrentGoal call below.
  gmAIGoalParameters parameters;
  const gmAIGoalParameters* params = nullptr;
  auto makeAlert = [this]() { SetActorAlert(true); };
  bool seated = false;
  // Has three outcomes: an offer starts the seat goal with its sender as subject, a mounted bike
  // rider is left without a goal, and anyone else falls back to combat. The offer is used up here,
  // so later decisions reach the last two unless the seat goal is still running uninterrupted at
  // the top.
  auto seat = [&](std::uint64_t flag, int offer) {
    gmCreatureMessage message;
    if (GetGoal(AIGOAL_USE_CREATURE_WITH_A_SEAT) != nullptr && knows->ReceivedMessage(Msg(offer), message, true)) {
      g = AIGOAL_USE_CREATURE_WITH_A_SEAT;
      parameters.subject = message.sender;
      params = &parameters;
      makeAlert();
    } else if (flag == AI::c_onJetBike && RidesJetBike()) {
      seated = true;
    } else {
      (void)flag;
      DoStateChange(AI::c_combat);
      Reset();
    }
  };
  if (IsStateFlagSet(AI::c_fleeingExplosion)) {
    g = AIGOAL_FLEE_EXPLOSION;
  } else if (GetGoal(AIGOAL_GUARD_POSITION) != nullptr && IsAlert()) {
    // An alert soldier with a guard goal stays on it in place of seats, following, searching and
    // combat goals; only a flight from an explosion comes before it.
    g = AIGOAL_GUARD_POSITION;
  } else if (IsStateFlagSet(AI::c_onJetBike)) {
    seat(AI::c_onJetBike, AI::c_msgJetBikeSeat);
  } else if (IsStateFlagSet(AI::c_onTurret)) {
    // A soldier already sitting in the turret does not get here, as UpdateDecisionLogic returns
    // first, so no offer means that he has no seat to go to.
    seat(AI::c_onTurret, AI::c_msgTurretSeat);
  } else if (IsStateFlagSet(AI::c_followingFriend) && GetGoal(AIGOAL_FOLLOW_CREATURE) != nullptr) {
    // The following flag comes with the search flag, so this must stand before the search test.
    // Without a follow goal he drops through to that test and looks for the player instead.
    g = AIGOAL_FOLLOW_CREATURE;
    parameters.subject = m_followedFriend;
    params = &parameters;
    makeAlert();
  } else if (IsStateFlagSet(AI::c_patrol)) {
    g = IsSubordinateInASquad() ? AIGOAL_SQUAD_PATROL : AIGOAL_PATROL;
  } else if (IsStateFlagSet(AI::c_gatheringFriends)) {
    g = AIGOAL_GATHER_FRIENDS;
  } else if (IsStateFlagSet(AI::c_search)) {
    g = IsStateFlagSet(AI::c_investigating) ? AIGOAL_INVESTIGATE_AREA : AIGOAL_FIND_PLAYER;
  }
  // Seated on a bike, it runs no goal: the bike carries it.
  if (seated) return;
  // Search outranks combat when both flags are set, the same rule that UpdateDecisionLogic uses
  // before it weighs cover.
  const bool fighting = IsStateFlagSet(AI::c_combat) && !IsStateFlagSet(AI::c_search);
  if (fighting) {
    if (g != AIGOAL_GUARD_POSITION && g != AIGOAL_FLEE_EXPLOSION) {
      if (g == AIGOAL_NONE) DoStateChange(AI::c_combat);
      g = ChooseCombatGoal();
      params = nullptr;
    }
  } else if (g == AIGOAL_NONE) {
    // No mode gave a goal, for instance after a seat fell through, so combat is the fallback and
    // he is not left idle. The parameters are still null here, since they are set only together
    // with a goal.
    DoStateChange(AI::c_combat);
    g = ChooseCombatGoal();
  }
  SetCurrentGoal(g, params, true);
  // The goal is updated in the decision that chose it, so there is no idle decision between a
  // change of mode and its first action. The test covers an empty slot.
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
}
