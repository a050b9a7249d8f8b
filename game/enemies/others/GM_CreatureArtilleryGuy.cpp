/*
 * Runs the decisions of an artillery creature as a small state machine held in its patrol, search
 * and combat flags. Each decision update first counts down the open shell, then calls nearby
 * creatures of the same type if alert, then lets UpdateGoals pick and run a goal, and last empties
 * the message queue. ChooseNewGoal moves the flags on and names the goal, but is asked only when
 * the current goal can be replaced. TakeDamage works outside that sequence and shares one value
 * with it: the time the shell stays open, which a pulse hit sets and the decision update runs
 * down.
 */
#include "game/enemies/others/GM_CreatureArtilleryGuy.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_AttackOpponent.h"
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_TriggeredAttack.h"
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_Turtle.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "sound/game/GM_SoundRandom.h"

gmCreatureArtilleryGuy::gmCreatureArtilleryGuy(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, gmActorArtilleryGuy::c_typeName) {
  // ChooseNewGoal picks only among the first three slots filled here: patrol, attack and kamikaze,
  // the last holding the turtle goal.
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_ArtilleryGuy_AttackOpponent(this, c_reloadThreshold));
  SetGoal(AIGOAL_KAMIKAZE, new gmAIGoal_ArtilleryGuy_Turtle(this));
  SetGoal(AIGOAL_CALL_REINFORCEMENTS, new gmAIGoal_ArtilleryGuy_TriggeredAttack(this));
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  // The placement's attack range (the species' or 500 otherwise) and strike count (3 otherwise) become its own
  // data.
  if (GetInitialData() != nullptr && object != nullptr) {
    GetInitialData()->SetInteger(DataElement_ArtilleryAttackRange, object);
    GetInitialData()->SetInteger(DataElement_WeaponStrikes, object);
  }
}

gmCreatureArtilleryGuy::~gmCreatureArtilleryGuy() = default;

gmActorArtilleryGuy* gmCreatureArtilleryGuy::Body() const {
  // The result is null without an actor or with one of another class, so callers test it before
  // use.
  return dynamic_cast<gmActorArtilleryGuy*>(GetActor());
}

int gmCreatureArtilleryGuy::ObjectID() const {
  return GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
}

void gmCreatureArtilleryGuy::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
}

void gmCreatureArtilleryGuy::SetupInitialState() {
  // The base setup comes first, so the flags and the goal below are laid over whatever it leaves.
  gmCreatureAI::SetupInitialState();
  SetStateFlag(AISTATE_ROBOT_FORM | AISTATE_PATROL);
  SetAlert(false);
  if (gmActorArtilleryGuy* body = Body()) body->SetAlert(false);
  SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
}

void gmCreatureArtilleryGuy::TakeDamage(const gmDamageDetails& details) {
  const auto bits = static_cast<std::uint32_t>(details.hitType);
  // This stands before the closed-shell test so that the pulse which opens the shell also does its
  // own damage. A second pulse sets the time back to 5 s and doesn't add to it.
  if ((bits & c_pulseHit) != 0) m_shellOpenTime = c_shellOpenTime;
  // The timer comes to rest at or below 0, so the test is for that whole range and not for exactly
  // 0. A hit turned away here returns before the spark code and the base handler.
  if (GetCurrentGoalType() == AIGOAL_KAMIKAZE && m_shellOpenTime <= 0.0f) {
    ++m_ignoredHits;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureArtilleryGuy: %d shell shrugs off a hit\n", ObjectID()));
    return;
  }
  // One matching bit is enough: a hit of 0x10 gives 0x10 & 0x2018 = 0x10 and sparks, a plain pulse
  // of 0x100 gives 0. The count rises even when no impact manager exists to show the sparks.
  if ((bits & c_sparkHits) != 0) {
    ++m_sparks;
    if (gmSurfaceImpactManager::s_instance != nullptr) {
      gmSurfaceImpactManager::ImpactEvent event{};
      event.position = details.position;
      event.normal = details.secondVector;
      event.direction = details.direction;
      event.hitCode = -1;
      event.hitObject = this;
      event.surfaceFlags = c_armourSurface;
      event.reserved = 0;
      gmSurfaceImpactManager::s_instance->SpawnImpact(event, static_cast<gmSurfaceImpactManager::gmImpactType>(0), 0);
    }
  }
  gmCreatureAI::TakeDamage(details);
}

void gmCreatureArtilleryGuy::UpdateDecisionLogic(float dt) {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // The guard makes closing a single event. With 0.01 s left and a step of 0.03 the timer drops to
  // -0.02, the shield is restarted if it is turtling and alive, and later updates skip the block.
  if (m_shellOpenTime > 0.0f) {
    m_shellOpenTime -= dt;
    gmActorArtilleryGuy* body = Body();
    // The shell closes again: its shield comes back while it turtles (the time is left below 0 until the
    // next pulse).
    if (m_shellOpenTime < 0.0f && GetCurrentGoalType() == AIGOAL_KAMIKAZE && body != nullptr && body->GetHealth() > 0.0f)
      body->StartShield();
  }
  // This reads the flag before UpdateGoals runs, so a creature that ChooseNewGoal turns alert in
  // this update starts calling in the next one.
  if (IsStateFlagSet(AISTATE_ALERT) && knows != nullptr) {
    // Distances are stored squared, so the range is squared too: with a range of 30, friends at
    // 900 or more are passed over.
    const float range = knows->m_communicationRange;
    for (const gmAIOpportunity_Backup::gmFriendData& entry : knows->m_backupOpportunity.GetFriends()) {
      gmCreatureAI* friendCreature = entry.creature;
      if (friendCreature == nullptr || entry.distanceSquared >= range * range) continue;
      if (!friendCreature->IsOfCreatureType(c_creatureType)) continue;
      // The draw is scaled to a fraction and spread over the half second between the limits: a
      // fraction of 0.5 gives 0.5 + 0.5 * 0.5 = 0.75 s. Each friend gets a draw of its own.
      const float delay = c_callDelayShortest + (c_callDelayLongest - c_callDelayShortest) *
                                                    static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
      gmCreatureMessageManager::SendDelayedMessage(delay, friendCreature, gmCreatureMessage::MSG_SQUAD_ALERT, this);
      ++m_callsSent;
    }
  }
  UpdateGoals(dt);
  // The queue must outlast UpdateGoals, because ChooseNewGoal looks for impact and projectile
  // messages in it. When the running goal can't be replaced, they are cleared without
  // ChooseNewGoal having seen them.
  if (knows != nullptr) knows->ClearMessageQueue();
}

void gmCreatureArtilleryGuy::UpdateGoals(float dt) {
  gmAIGoal* goal = GetCurrentGoal();
  if (goal == nullptr || goal->Interruptable() || goal->Finished()) {
    // AIGOAL_NONE keeps the present goal, while any other answer is set again even if it equals
    // the goal already running.
    const gmAiGoalType next = ChooseNewGoal();
    if (next != AIGOAL_NONE) SetCurrentGoal(next, nullptr, false);
  }
  const gmAiGoalType now = GetCurrentGoalType();
  if (now != m_reportedGoal) {
    m_reportedGoal = now;
    // The alert line waits for a change of goal. A patrolling creature that turns alert keeps the
    // patrol goal at first, so the line comes out when it switches to fighting.
    if (IsStateFlagSet(AISTATE_ALERT) && !m_reportedAlert) {
      m_reportedAlert = true;
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmCreatureArtilleryGuy: %d alert, goal %d\n", ObjectID(), static_cast<int>(now)));
    } else {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmCreatureArtilleryGuy: %d goal %d\n", ObjectID(), static_cast<int>(now)));
    }
  }
  // The goal is fetched again because the selection above may have replaced it.
  if (gmAIGoal* current = GetCurrentGoal()) current->Update(dt);
}

// Each call handles one state, so flags set here take effect at the next call. An opponent already
// seen takes a patrolling creature to search in the first call and to combat in the second, both
// returning patrol; the third returns a fighting goal.
gmAiGoalType gmCreatureArtilleryGuy::ChooseNewGoal() {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  if (knows == nullptr) return AIGOAL_NONE;
  // Both messages are asked for before the test, so finding the first doesn't skip the query for
  // the second.
  const bool impact = knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, true);
  const bool projectile = knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, true);
  if (impact || projectile) {
    SetStateFlag(AISTATE_ALERT);
    knows->PlayerPositionCheat(true);
  }
  const bool knowsWhere = knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN);
  // This method sets the alert flag but doesn't clear it, so falling back from combat to search
  // leaves the creature alert.
  if (knowsWhere) SetStateFlag(AISTATE_ALERT);
  if (IsStateFlagSet(AISTATE_PATROL)) {
    if (IsStateFlagSet(AISTATE_ALERT)) {
      ClearStateFlag(AISTATE_PATROL);
      SetStateFlag(AISTATE_SEARCH);
    }
    return AIGOAL_PATROL;
  }
  if (IsStateFlagSet(AISTATE_SEARCH)) {
    if (knowsWhere) {
      SetStateFlag(AISTATE_COMBAT);
      ClearStateFlag(AISTATE_PATROL | AISTATE_SEARCH);
    }
    return AIGOAL_PATROL;
  }
  if (IsStateFlagSet(AISTATE_COMBAT)) {
    if (!knowsWhere) {
      SetStateFlag(AISTATE_SEARCH);
      ClearStateFlag(AISTATE_COMBAT | AISTATE_PATROL);
      return AIGOAL_PATROL;
    }
    // Stealth is tested before distance, so a stealthed opponent doesn't make it curl up however
    // near it is.
    if (knows->OpponentIsStealthed()) return AIGOAL_ATTACK_OPPONENT;
    // The limit is 50 squared: at 49 units 2401 is below 2500 and it turtles, at exactly 50 it
    // goes on attacking.
    if (knows->m_distanceToEnemySq < c_turtleDistanceSquared) return AIGOAL_KAMIKAZE;
    return AIGOAL_ATTACK_OPPONENT;
  }
  return AIGOAL_NONE;
}
