/*
 * Keeps the soldier's mode in the state-flag word and derives its goal from that mode. Each
 * decision first gives way to the shared early out, then changes the mode from sight, distance,
 * sound and messages, then chooses and updates a goal, and empties the message queue last. The
 * goal therefore already follows a mode set in the same update. DoStateChange ties alertness and
 * sight range to the mode, and the reporting step compares the present state with what it last
 * printed.
 */
#include "game/enemies/soldiers/GM_CreatureShieldArm.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/commands/GM_AttackShieldArmLasers.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea.h"
#include "game/ai/goals/GM_AIGoal_LeadCreature.h"
#include "game/ai/goals/GM_AIGoal_PatrolShieldArm.h"
#include "game/ai/goals/GM_AIGoal_RoundUpOpponent.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"
#include "game/enemies/soldiers/GM_ActorShieldArm.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/traits/GM_ShieldTraits.h"
#include "game/weapons/traits/GM_WeaponTraits.h"

namespace gmCreatureShieldArmImpl {


// Search outranks combat: with both flags set this is false, so UpdateGoals keeps the search goal
// instead of replacing it with the attack.
bool InCombatOnly(const gmCreatureAI& creature) {
  return creature.IsStateFlagSet(gmShadelingAI::c_combat) && !creature.IsStateFlagSet(gmShadelingAI::c_search);
}

// Left squared, so limits must be squared too: 40 units is 1600, 100 units is 10000.
float SquaredDistance(const mlVector3D& a, const mlVector3D& b) {
  const mlVector3D d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace gmCreatureShieldArmImpl


// Fills the goal slots that UpdateGoals can pick from. The guard slot is not filled here, which is
// why UpdateGoals checks it for null first.
gmCreatureShieldArm::gmCreatureShieldArm(const dbObject* object)
    : gmCreatureShadeling(object, c_creatureType, gmActorShieldArm::c_typeName) {
  const float range = static_cast<float>(
      gmCreatureDataManager::GetInteger(c_creatureType, DataElement_VisibleRange, c_defaultVisibleRange));
  // The unalerted base that DoStateChange scales afresh each time, so the factor never
  // accumulates. The default 100 gives 10000; alerted, 60000, or about 245 units.
  m_baseSightRangeSquared = range * range;
  auto* patrol = new gmAIGoal_PatrolShieldArm(this);
  patrol->farWanderChance = c_patrolWanderChance;
  SetGoal(AIGOAL_PATROL, patrol);
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_RoundUpOpponent(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, -1.0f));
  SetGoal(AIGOAL_INVESTIGATE_AREA, new gmAIGoal_InvestigateArea(this));
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_FOLLOW_CREATURE, new gmAIGoal_LeadCreature(this, -1.0f));
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  SetGoal(AIGOAL_SQUAD_PATROL, new gmAIGoal_SquadPatrol(this));
  SetGoal(AIGOAL_SQUAD_PROTECT, new gmAIGoal_SquadProtect(this));
  SetGoal(AIGOAL_SQUAD_PINCER_ATTACK, new gmAIGoal_SquadPincerAttack(this));
  SetGoal(AIGOAL_SQUAD_SCATTER_ATTACK, new gmAIGoal_SquadScatterAttack(this));
}

gmCreatureShieldArm::~gmCreatureShieldArm() = default;

// Clearing first means a repeated set-up ends with the same shield and weapon.
void gmCreatureShieldArm::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.SetShield(&c_shieldTraitsMediumGrunt);
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
}

void gmCreatureShieldArm::SetupInitialState() {
  gmCreatureShadeling::SetupInitialState();
  ReportChanges();
}

// The body's alertness decides when it is a gmActorSimple; otherwise the creature's own flag
// stands in.
bool gmCreatureShieldArm::ActorIsAlert() const {
  const auto* body = dynamic_cast<const gmActorSimple*>(GetActor());
  return body != nullptr ? body->IsAlert() : IsAlert();
}

// Swaps only the mode bits and carries the others over: 0x1002 changed to 0x108 becomes 0x1108,
// keeping 0x1000. Alertness is dropped first and raised again only for modes in c_alertFlags, so a
// change to patrol ends unalerted. The sight range must come last because it reads the new
// alertness.
void gmCreatureShieldArm::DoStateChange(std::uint64_t newFlags) {
  SetAlert(false);
  SetStateFlagExclusive(newFlags | (GetStateFlags() & ~c_exclusiveFlags));
  if ((newFlags & c_alertFlags) != 0) SetAlert(true);
  GetKnowledgeModel()->m_visibleRangeSq = m_baseSightRangeSquared * (IsAlert() ? c_alertSightFactor : 1.0f);
}

void gmCreatureShieldArm::UpdatePatrolSearchLogic() {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // The answer is ignored: an activation alone does not alert the soldier.
  knows->ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, true);
  // Each answer is stored before the test below, so no query is skipped by short-circuiting.
  const bool friendKilled = knows->ReceivedMessage(gmCreatureMessage::MSG_FRIEND_KILLED, true);
  const bool squadAttack = knows->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, true);
  const bool impact = knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, true);
  const bool projectile = knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, true);
  const bool sound = knows->NeedToReactToSound(false);
  const bool sees = knows->CanSeePlayer();
  if ((friendKilled || squadAttack || impact || projectile || sees || sound) && !ActorIsAlert()) {
    ResetBehaviour(false);
    AddToPlan(gmAction_Alert::GetAction(this));
    // A sound leaves the choice of mode to the end of the method. A patrolling soldier that sees
    // and hears the player in one update thus goes to investigate (0x108), not straight to combat.
    if (!sound) {
      if (sees && knows->InsideCombatRange(0.0f)) {
        DoStateChange(gmShadelingAI::c_combat);
      } else {
        knows->PlayerPositionCheat(true);
        DoStateChange(c_closingIn);
      }
    }
  }
  if (knows->ReceivedMessage(gmCreatureMessage::MSG_GATHERED_ATTACK, true)) DoStateChange(gmShadelingAI::c_search);
  if (sound) {
    // A soldier already searching keeps its mode, including one that the gathered message has just
    // set searching.
    if (!IsStateFlagSet(gmShadelingAI::c_search)) DoStateChange(gmShadelingAI::c_search | gmShadelingAI::c_investigating);
    knows->NeedToReactToSound(true);
  }
}

// Squad members leave their mode to the squad decision; the transitions below are for a soldier on
// its own. When goals may not change, the mode logic is skipped, but the current flags still feed
// UpdateGoals.
void gmCreatureShieldArm::UpdateDecisionLogic(float dt) {
  // Even a held decision reports, so ball and volley changes during a jump or knock-down still
  // reach the output. The goal update and the queue clearing are skipped.
  if (StartDecision(dt)) {
    ReportChanges();
    return;
  }
  gmKnowledgeModel* knows = GetKnowledgeModel();
  if (CanChangeGoals()) {
    if (IsInASquad()) {
      UpdateSquadDecision(dt);
    } else {
      if (IsStateFlagSet(gmShadelingAI::c_patrol | gmShadelingAI::c_search)) UpdatePatrolSearchLogic();
      if (IsStateFlagSet(gmShadelingAI::c_search)) {
        if (knows->CanSeePlayer() && knows->InsideCombatRange(0.0f)) {
          DoStateChange(gmShadelingAI::c_combat);
          ResetBehaviour(false);
        }
        const float longest = gmCreatureDataManager::GetFloat(this, DataElement_MaxSearchTime, c_defaultMaxSearchTime);
        // The flag is read again because the sighting above may just have turned the search into
        // combat.
        if (IsStateFlagSet(gmShadelingAI::c_search) && knows->m_searchTime > longest) {
          SetStateFlagExclusive(c_giveUp);
          SetActorAlert(false);
          ResetBehaviour(false);
        }
      } else if (IsStateFlagSet(gmShadelingAI::c_combat)) {
        const bool sighted = knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN);
        // Distance is tested before sight, so even a visible opponent beyond 100 units is chased.
        // The gap to the 40 at which closing in ends prevents flicker: at 60 units either mode
        // holds.
        if (sighted && gmCreatureShieldArmImpl::SquaredDistance(GetPosition(), knows->GetOpponentPosition()) > c_tooFarSquared) {
          DoStateChange(c_closingIn);
        } else if (!knows->CanSeePlayer()) {
          // An opponent seen before is searched for; one never seen is given up at once.
          if (sighted) {
            DoStateChange(gmShadelingAI::c_search);
          } else {
            SetStateFlagExclusive(c_giveUp);
            SetActorAlert(false);
          }
        }
      } else if (IsStateFlagSet(c_closingIn)) {
        // This message starts the fight at any distance, and even against a robot in vehicle form.
        bool fight = knows->ReceivedMessage(gmCreatureMessage::MSG_FOLLOW_ME, true);
        const gmCreatureBase* enemy = knows->GetEnemyInterest();
        if (!fight && enemy != nullptr && enemy->IsOfCreatureType(gmCreatureBase::c_playerType)) {
          const auto* robot = dynamic_cast<const gmMorphonCreature*>(enemy);
          const bool vehicle = robot != nullptr && robot->GetCurrentStateIndex() == c_robotVehicleState;
          fight = !vehicle && gmCreatureShieldArmImpl::SquaredDistance(GetPosition(), knows->GetOpponentPosition()) < c_closeEnoughSquared;
        }
        if (fight) DoStateChange(gmShadelingAI::c_combat);
      }
    }
  }
  // Tests the goal of the previous update, since UpdateGoals has not run yet.
  if (knows->m_aggression > c_aggressiveAbove && IsStateFlagSet(gmShadelingAI::c_combat) && GetCurrentGoalType() != AIGOAL_FOLLOW_NODES)
    SetStateFlag(gmShadelingAI::c_aggressive);
  else
    ClearStateFlag(gmShadelingAI::c_aggressive);
  UpdateGoals(dt);
  // Cleared after the goals, so messages are still queued while a goal updates.
  knows->ClearMessageQueue();
  ReportChanges();
}

void gmCreatureShieldArm::UpdateGoals(float dt) {
  if (IsStateFlagSet(gmShadelingAI::c_dying)) return;
  // A goal that may not be interrupted runs on to its end, whatever the mode has become meanwhile.
  if (gmAIGoal* current = GetCurrentGoal(); current != nullptr && !current->Interruptable() && !current->Finished()) {
    current->Update(dt);
    return;
  }
  gmAiGoalType goal = AIGOAL_NONE;
  const gmAIGoalParameters* parameters = nullptr;
  if (GetGoal(AIGOAL_GUARD_POSITION) != nullptr && IsAlert()) {
    goal = AIGOAL_GUARD_POSITION;
  } else if (IsStateFlagSet(gmShadelingAI::c_followingFriend)) {
    goal = AIGOAL_FOLLOW_CREATURE;
    // Held in a member so that the pointer passed on stays valid after this method returns.
    m_goalParameters = gmAIGoalParameters();
    parameters = &m_goalParameters;
    SetActorAlert(true);
  } else if (IsStateFlagSet(gmShadelingAI::c_patrol)) {
    goal = IsSubordinateInASquad() ? AIGOAL_SQUAD_PATROL : AIGOAL_PATROL;
  } else if (IsStateFlagSet(gmShadelingAI::c_search)) {
    goal = IsStateFlagSet(gmShadelingAI::c_investigating) ? AIGOAL_INVESTIGATE_AREA : AIGOAL_FIND_PLAYER;
  } else if (IsStateFlagSet(c_closingIn)) {
    goal = AIGOAL_FOLLOW_CREATURE;
    m_goalParameters = gmAIGoalParameters();
    m_goalParameters.subject = GetKnowledgeModel()->GetEnemyInterest();
    parameters = &m_goalParameters;
  }
  if (gmCreatureShieldArmImpl::InCombatOnly(*this)) {
    // Guarding survives combat; another choice gives way to the attack, and its parameters are
    // dropped with it.
    if (goal != AIGOAL_GUARD_POSITION) {
      goal = AIGOAL_ATTACK_OPPONENT;
      parameters = nullptr;
    }
  } else if (goal == AIGOAL_NONE) {
    // No flag above named a goal, so the soldier falls back to fighting; the mode is changed too,
    // keeping flags and goal in step.
    DoStateChange(gmShadelingAI::c_combat);
    goal = AIGOAL_ATTACK_OPPONENT;
  }
  // Setting only a different goal lets a running one continue without a restart each update.
  if (goal != GetCurrentGoalType()) SetCurrentGoal(goal, parameters, false);
  if (gmAIGoal* current = GetCurrentGoal()) current->Update(dt);
}

void gmCreatureShieldArm::ReportChanges() {
  const int id = ObjectID();
  // Only mode bits and 0x1000 are compared, so gaining or losing aggression prints nothing.
  const std::uint64_t flags = GetStateFlags() & (c_exclusiveFlags | gmShadelingAI::c_robotForm);
  // The first call prints even without a change: a patrol start shows 0x0 -> 0x1002.
  if (!m_reported || flags != m_reportedFlags) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureShieldArm: %d mode 0x%llx -> 0x%llx\n", id,
                                                                static_cast<unsigned long long>(m_reportedFlags),
                                                                static_cast<unsigned long long>(flags)));
    m_reportedFlags = flags;
  }
  const gmAiGoalType goal = GetCurrentGoalType();
  if (!m_reported || goal != m_reportedGoal) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureShieldArm: %d goal %d -> %d\n", id,
                                                                static_cast<int>(m_reportedGoal), static_cast<int>(goal)));
    m_reportedGoal = goal;
  }
  m_reported = true;
  const auto* body = dynamic_cast<const gmActorShieldArm*>(GetActor());
  // Without a shield-arm body the ball counts as off and the volleys as 0.
  const bool ball = body != nullptr && body->IsBallCollisionActive();
  if (ball != m_reportedBall) {
    const mlVector3D at = GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        ball ? "gmCreatureShieldArm: %d ball on at (%.2f, %.2f)\n" : "gmCreatureShieldArm: %d ball off at (%.2f, %.2f)\n",
        id, static_cast<double>(at.x), static_cast<double>(at.y)));
    m_reportedBall = ball;
  }
  const int volleys = body != nullptr && body->GetLaserAttack() != nullptr ? body->GetLaserAttack()->GetShotsFired() : 0;
  if (volleys != m_reportedVolleys) {
    const mlVector3D at = GetPosition();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureShieldArm: %d lasers %d at (%.2f, %.2f)\n", id,
                                                                volleys, static_cast<double>(at.x), static_cast<double>(at.y)));
    m_reportedVolleys = volleys;
  }
}
