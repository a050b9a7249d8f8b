/*
 * Decides what the spider tank does by moving it between patrol, search and combat. The
 * constructor installs the goals and SetupInitialState picks the first one from the stored initial
 * state. After that UpdateDecisionLogic turns sight, sound, attacks and messages into state flags,
 * and UpdateGoals chooses a goal from those flags and runs it. The body is reached through
 * GetTank, which can be null, so the creature's logic also runs without it.
 */
#include "game/enemies/spidertank/GM_CreatureSpiderTank.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_DropFromSky.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea2.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/enemies/spidertank/GM_AIGoal_SpiderTank_KillOpponent.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"
#include "files/data/DB_Object.h"

gmCreatureSpiderTank::gmCreatureSpiderTank(const dbObject* data)
    : gmCreatureAI(data, c_creatureType, "gmActorSpiderTank") {
  const float interval =
      data != nullptr ? gmGetBrindleData(*data, c_bigShotIntervalField,
                                         gmAIGoal_SpiderTank_KillOpponent::c_defaultBigShotInterval)
                      : gmAIGoal_SpiderTank_KillOpponent::c_defaultBigShotInterval;
  // The goals are created once here and later selected by type with SetCurrentGoal. The interval
  // between big shots comes from the creature's data, or from the goal's default without data.
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_SpiderTank_KillOpponent(this, interval));
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_INVESTIGATE_AREA, new gmAIGoal_InvestigateArea2(this));
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  m_initialState = data != nullptr ? static_cast<int>(gmCreatureDB::gmGetInitialCreatureState(*data, static_cast<gmCreatureDB::gmInitialCreatureState>(0))) : 0;
  SetFirstNode(-1);
}

gmCreatureSpiderTank::~gmCreatureSpiderTank() = default;

gmActorSpiderTank* gmCreatureSpiderTank::GetTank() const {
  // Gives null both when there is no actor and when the actor is of another type, which is why
  // callers test the result.
  return dynamic_cast<gmActorSpiderTank*>(GetActor());
}

// The node is held in the initial data, not in this object. Without that data reads give -1,
// meaning no node, and writes are dropped.
int gmCreatureSpiderTank::FirstNode() const {
  return GetInitialData() != nullptr ? GetInitialData()->GetInteger(DataElement_FirstNode, -1) : -1;
}

void gmCreatureSpiderTank::SetFirstNode(int node) {
  if (GetInitialData() != nullptr) GetInitialData()->SetInteger(DataElement_FirstNode, node);
}

// State 0 patrols, 5 follows nodes, 4 drops from the sky into an attack, and any other value
// attacks at once. Only state 0 leaves the tank calm.
void gmCreatureSpiderTank::SetupInitialState() {
  gmActorSpiderTank* tank = GetTank();
  // Goes through the body when there is one, so that the tank's own SetAlert runs; otherwise only
  // the creature is told.
  auto alert = [this, tank]() {
    if (tank != nullptr)
      tank->SetAlert(true);
    else
      SetAlert(true);
  };
  switch (m_initialState) {
    case 0:
      SetStateFlagExclusive(c_patrolFlags);
      SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
      break;
    case 5:
      SetStateFlag(c_attackStartFlags);
      alert();
      SetCurrentGoal(AIGOAL_FOLLOW_NODES, nullptr, false);
      break;
    case 4:
      SetStateFlag(c_dropStartFlags);
      alert();
      SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
      if (tank != nullptr) tank->SetGroundMode(0);
      AddToPlan(gmAction_DropFromSky::GetAction(this));
      if (tank != nullptr) tank->StartAnim(gmActorSpiderTank::Anim_DropStart, 1.0f, false);
      break;
    default:
      // The body is alert; the creature's word is the attack start's alone.
      alert();
      SetStateFlagExclusive(c_attackStartFlags);
      SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
      break;
  }
}

// Switches to combat with a wider view and longer memory. A first node is followed before anything
// else, then a guard goal if one has been set. With neither, no goal is set here and UpdateGoals
// settles it.
void gmCreatureSpiderTank::EnterCombat(bool positionMessage) {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  ResetBehaviour(false);
  if (gmActorSpiderTank* tank = GetTank()) tank->SetAlert(true);
  knows->m_visibleRangeSq = c_combatVisibleRangeSquared;
  knows->m_memoryDuration = c_combatMemory;
  if (FirstNode() != -1)
    SetCurrentGoal(AIGOAL_FOLLOW_NODES, nullptr, false);
  else if (GetGoal(AIGOAL_GUARD_POSITION) != nullptr)
    SetCurrentGoal(AIGOAL_GUARD_POSITION, nullptr, false);
  SetStateFlagExclusive(c_combatFlags);
  // An impact or projectile message refreshes the player's position even when it is already known.
  if (!IsStateFlagSet(AISTATE_KNOWS_TARGET_POSITION) || positionMessage) knows->PlayerPositionCheat(true);
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureSpiderTank %d goes into combat\n", id));
}

// Reads the senses once, changes state from them, then runs the goal, which therefore already sees
// this frame's state. The early return skips both the goals and the clearing of the message queue.
void gmCreatureSpiderTank::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  if (IsStateFlagSet(c_earlyOutFlags)) return;
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // The three messages are kept apart because only an impact or a projectile makes EnterCombat
  // insist on the player's position; an activation does not.
  const bool activated = knows->ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, true);
  const bool impact = knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, true);
  const bool projectile = knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, true);
  const bool message = activated || impact || projectile;
  const bool attacked = knows->NeedToReactToAttack(true);
  const bool sees = knows->CanSeePlayer();
  const bool heard = knows->NeedToReactToSound(false);
  if (IsStateFlagSet(AISTATE_PATROL | AISTATE_SEARCH)) {
    if (sees || message || attacked) {
      EnterCombat(impact || projectile);
    } else if (heard && !IsStateFlagSet(AISTATE_SEARCH)) {
      SetCurrentGoal(AIGOAL_INVESTIGATE_AREA, nullptr, false);
      SetStateFlagExclusive(c_searchFlags);
    }
    // The flags are read again, since the branch above may just have changed them. Once the sound
    // has faded and the attention level has its lowest bit set, the tank returns to patrol.
    if (IsStateFlagSet(AISTATE_SEARCH) && knows->m_soundLoudness <= 0.0f &&
        (knows->GetAttentionLevel() & 0x1) != 0)
      SetStateFlagExclusive(c_patrolFlags);
  } else if (IsStateFlagSet(AISTATE_COMBAT) && GetCurrentGoalType() != AIGOAL_FOLLOW_NODES && !sees) {
    if ((knows->GetAttentionLevel() & 0x3) != 0) {
      gmActorSpiderTank* tank = GetTank();
      // Waits for "Walk" and "Shoot" to end before calming down. Until then the state stays combat
      // and the test is repeated on the next update.
      if (tank == nullptr || tank->CanGoBackToPatrol()) {
        SetStateFlagExclusive(c_searchFlags);
        ResetBehaviour(false);
        if (tank != nullptr) tank->SetAlert(false);
        const float range = static_cast<float>(
            gmCreatureDataManager::GetInteger(this, DataElement_VisibleRange, c_defaultVisibleRange));
        // Puts back the normal view range that EnterCombat had widened, squared because the
        // knowledge model stores it that way.
        knows->m_visibleRangeSq = range * range;
        // Forgets the node route, so that a later EnterCombat does not send the tank along it
        // again.
        SetFirstNode(-1);
      }
    } else if (message || attacked) {
      knows->PlayerPositionCheat(true);
    }
  }
  UpdateGoals(dt);
  // Cleared last, so that messages still queued from this frame cannot trigger a reaction in the
  // next.
  knows->ClearMessageQueue();
}

// A goal that is neither interruptable nor finished keeps running whatever the flags say.
// Otherwise the flags choose, with attack as the fallback: a finished node route in combat is
// followed by the attack goal.
void gmCreatureSpiderTank::UpdateGoals(float dt) {
  if (IsStateFlagSet(AISTATE_DYING)) return;
  gmAIGoal* current = GetCurrentGoal();
  if (current == nullptr || current->Interruptable() || current->Finished()) {
    const gmAiGoalType goal = IsStateFlagSet(AISTATE_PATROL)   ? AIGOAL_PATROL
                              : IsStateFlagSet(AISTATE_SEARCH) ? AIGOAL_INVESTIGATE_AREA
                                                               : AIGOAL_ATTACK_OPPONENT;
    SetCurrentGoal(goal, nullptr, false);
  }
  // Fetched again because the current goal may have been replaced just above.
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
}
