/*
 * Gives soldier types a common base: it reads and checks the placement's initial state, turns it
 * into first flags, a first goal and a formation, and offers helpers for filling goal slots,
 * alertness and random numbers. The constructor only stores the state; SetupInitialState acts on
 * it and needs the goal slots to be filled by then. At each decision a derived class can use
 * StartDecision, UpdateSquadDecision and CanChangeGoals to learn whether it may act and who
 * decides.
 */
#include "game/enemies/soldiers/GM_CreatureShadeling.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_DropFromSky.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/creature/GM_AIGoal.h"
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
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadFormation.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "sound/game/GM_SoundRandom.h"

#include <string>

namespace gmCreatureShadelingImpl {

// The range has a gap: 3 lies inside it but is no state, so a plain range check would let it
// through.
bool IsState(int state) {
  return state >= gmCreatureShadeling::InitialState_Patrol && state <= gmCreatureShadeling::InitialState_Scripted &&
         state != 3;
}

}  // namespace gmCreatureShadelingImpl

gmCreatureShadeling::gmCreatureShadeling(const dbObject* data, std::uint64_t typeBits, const char* actorPool)
    : gmCreatureAI(data, typeBits, actorPool) {
  // Without data the state keeps the value its member starts with; SetupInitialState checks it
  // again before using it.
  if (data == nullptr) return;
  m_initialState = gmCreatureDB::gmGetInitialCreatureState(*data, gmCreatureDB::gmInitialCreatureState_Default);
  if (!gmCreatureShadelingImpl::IsState(m_initialState)) {
    const std::string what = "initial state " + std::to_string(m_initialState) + " is no state (0 to 2, 4 to 7)";
    gmCreatureDataField::Fail(*data, gmCreatureDB::c_initialStateName, what.c_str());
  }
}

gmCreatureShadeling::~gmCreatureShadeling() = default;

// Takes the derived class's own static pointer by reference, so each class has its own block. A
// second call does nothing.
void gmCreatureShadeling::CreateStaticData(gmCreatureBaseStaticData*& data) {
  if (data == nullptr) data = new gmCreatureBaseStaticData();
}

void gmCreatureShadeling::DestroyStaticData(gmCreatureBaseStaticData*& data) {
  delete data;
  // Set to null so that a later CreateStaticData makes a new block and a second shutdown deletes
  // nothing.
  data = nullptr;
}

// Gives -1 when there is no initial data, so debug lines can still be printed.
int gmCreatureShadeling::ObjectID() const {
  return GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
}

// A bare cast without a range check: the caller must pass a valid message number.
gmCreatureMessage::Type gmCreatureShadeling::Msg(int type) {
  return static_cast<gmCreatureMessage::Type>(type);
}

// A missing object, a missing field and a stored false all give the same answer.
bool gmCreatureShadeling::Flag(const dbObject* object, const qorString& name) {
  if (object == nullptr) return false;
  dbData* data = gmCreatureDataField::Find(*object, name, dbDataType_Bool);
  return data != nullptr && data->GetDataBool();
}

// Scales a raw draw by the reciprocal of its maximum and stretches it over a to b. A draw at half
// the maximum makes Uniform(0, 2) give 1.
float gmCreatureShadeling::Uniform(float a, float b) {
  return a + (b - a) * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

// Alertness is kept in one place only, the body if it is a gmActorSimple and otherwise the
// creature, so readers have to make the same choice.
void gmCreatureShadeling::SetActorAlert(bool alert) {
  if (auto* body = dynamic_cast<gmActorSimple*>(GetActor()))
    body->SetAlert(alert);
  else
    SetAlert(alert);
}

// For types that use the common attack goal. The sergeant fills these three slots himself, as his
// attack goal is a different one.
void gmCreatureShadeling::SetPatrolAttackAndFindGoals(float findPlayerValue) {
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_AttackOpponent2(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, findPlayerValue));
}

void gmCreatureShadeling::SetFollowAndSquadGoals() {
  SetGoal(AIGOAL_FOLLOW_NODES, new gmAIGoal_FollowNodes(this));
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  SetGoal(AIGOAL_SQUAD_PATROL, new gmAIGoal_SquadPatrol(this));
  SetGoal(AIGOAL_SQUAD_PROTECT, new gmAIGoal_SquadProtect(this));
  SetGoal(AIGOAL_SQUAD_PINCER_ATTACK, new gmAIGoal_SquadPincerAttack(this));
  SetGoal(AIGOAL_SQUAD_SCATTER_ATTACK, new gmAIGoal_SquadScatterAttack(this));
}

// Prints the id and the bad value ahead of the fatal error, so that the placement at fault can be
// found.
void gmCreatureShadeling::FailInitialState() const {
  const int id = ObjectID();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureShadeling %d: initial state %d is no state (0 to 2, 4 to 7)\n", id, static_cast<int>(m_initialState)));
  qorFatalErrorMinimal();
}

void gmCreatureShadeling::PlanDropFromSky() {
  // The ground mode is changed before the drop is planned; a body of another type just gets the
  // action.
  if (auto* body = dynamic_cast<gmActorEvenSimpler*>(GetActor())) body->SetGroundMode(0);
  AddToPlan(gmAction_DropFromSky::GetAction(this));
}

// Squad membership is looked at before the state: subordinates, and squad members dropping in, get
// their start from the two early returns, and the switch serves leaders and creatures without a
// squad.
void gmCreatureShadeling::SetupInitialState() {
  using AI = gmShadelingAI;
  if (!gmCreatureShadelingImpl::IsState(m_initialState)) FailInitialState();
  auto* body = dynamic_cast<gmActorSimple*>(GetActor());
  const bool dropsIn = m_initialState == InitialState_DropFromSky || m_initialState == InitialState_DropThenFollowNodes;
  const bool sniperInAir = IsOfCreatureType(AI::c_jetSniper) && !IsStateFlagSet(AI::c_robotForm);
  // Creatures that start in the air are not put on the ground, since that would undo their height:
  // those dropping in, and jet snipers not in robot form.
  if (!dropsIn && !sniperInAir && body != nullptr && body->GetHeightMapHelper() != nullptr)
    body->GetHeightMapHelper()->NormaliseToGround();
  // The body's alertness is the creature's; a body-less creature keeps it itself.
  auto alert = [this, body]() {
    if (body != nullptr)
      body->SetAlert(true);
    else
      SetAlert(true);
  };
  if (IsInASquad() && m_initialState == InitialState_DropFromSky) {
    SetStateFlag(AI::c_dropPatrolStart);
    // The leader starts with the attack goal and the others follow with the squad patrol, though
    // all of them drop.
    SetFirstGoal(LeadsASquad() ? AI::c_goalAttack : AI::c_goalSquadPatrol);
    PlanDropFromSky();
    return;
  }
  // A subordinate's own initial state is not used from here on; he starts in the squad patrol.
  if (IsSubordinateInASquad()) {
    SetStateFlag(AI::c_patrolStart);
    SetFirstGoal(AI::c_goalSquadPatrol);
    return;
  }
  const bool leads = IsInASquad() && LeadsASquad();
  switch (m_initialState) {
    case InitialState_Patrol:
      SetStateFlag(AI::c_patrolStart);
      SetFirstGoal(AI::c_goalPatrol);
      if (leads) SetFirstFormation(gmSquadFormation::Type_Block);
      break;
    case InitialState_Attack:
      SetStateFlag(AI::c_attackStart);
      alert();
      SetFirstGoal(AI::c_goalAttack);
      // Above this aggression he starts the kamikaze run, and a leader then sets no formation.
      if (GetKnowledgeModel()->m_aggression > c_kamikazeAggression)
        StartKamikaze();
      else if (leads)
        SetFirstFormation(gmSquadFormation::Type_Ring);
      break;
    case InitialState_Vehicle:
      SetStateFlag(AI::c_vehicleStartFlags);
      alert();
      // No first goal: the change of form comes first.
      if (body != nullptr) body->StartTransformToVehicle(true);
      break;
    // Only creatures outside a squad get here, as squad members with this state returned above.
    case InitialState_DropFromSky:
      SetStateFlag(AI::c_dropAttackStart);
      alert();
      SetFirstGoal(AI::c_goalAttack);
      PlanDropFromSky();
      break;
    case InitialState_FollowNodes:
      SetStateFlag(AI::c_attackStart);
      alert();
      SetFirstGoal(AI::c_goalFollowNodes);
      if (leads) SetFirstFormation(gmSquadFormation::Type_Ring);
      break;
    case InitialState_DropThenFollowNodes:
      SetStateFlag(AI::c_attackStart);
      alert();
      SetFirstGoal(AI::c_goalFollowNodes);
      PlanDropFromSky();
      break;
    case InitialState_Scripted:
      // The same placement value has two outcomes: with the scripted flag he starts alert and
      // follows nodes, without it he patrols like a normal creature.
      if (IsStateFlagSet(AI::c_scripted)) {
        SetStateFlag(AI::c_attackStart);
        alert();
        SetFirstGoal(AI::c_goalFollowNodes);
      } else {
        SetStateFlag(AI::c_patrolStart);
        SetFirstGoal(AI::c_goalPatrol);
      }
      break;
    default:
      // Guards against a state that passes IsState but has no case here, for instance one added
      // later.
      FailInitialState();
  }
}

void gmCreatureShadeling::SetFirstGoal(gmAiGoalType goal) {
  SetCurrentGoal(goal, nullptr, false);
}

void gmCreatureShadeling::SetFirstFormation(int type) {
  // Does nothing for a creature without a squad.
  if (gmSquad* squad = GetSquad()) squad->SetFormationType(static_cast<gmSquadFormation::Type>(type));
}

// True means that the decision must wait. The body's commands, the state flags and the current
// action are asked in turn, and a finished action no longer holds him.
bool gmCreatureShadeling::ConsiderEarlyOutOnDecisionLogic() {
  using AI = gmShadelingAI;
  if (auto* body = dynamic_cast<gmActorSimple*>(GetActor())) {
    for (gmCommandBase* command :
         {body->GetMeleeHitReactionCommand(), body->GetKnockDownCommand(), body->GetJumpCommand()})
      if (command != nullptr && command->IsActive()) return true;
  }
  if (IsStateFlagSet(AI::c_earlyOutFlags)) return true;
  const gmAIAction* action = GetCurrentAction();
  if (action == nullptr || action->IsFinished()) return false;
  for (gmAIActionType holding : AI::c_holdingActions)
    if (action->GetType() == holding) return true;
  return false;
}

// The base update runs even when the result is true, so knowledge kept there does not stand still
// during a hold. The check is virtual, so a derived class's own version is used.
bool gmCreatureShadeling::StartDecision(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  return ConsiderEarlyOutOnDecisionLogic();
}

void gmCreatureShadeling::UpdateSquadDecision(float dt) {
  // A creature without a squad also takes the second branch, so this is meant for squad members.
  if (LeadsASquad())
    UpdateDecisionLogicSquadLeader(dt, 0);
  else
    UpdateDecisionLogicSquadSubordinate(dt);
}

// Scripted creatures never change goals here. A guarding one may do so only when the guard goal
// can be interrupted or has finished; an empty guard slot counts as free.
bool gmCreatureShadeling::CanChangeGoals() {
  if (IsStateFlagSet(gmShadelingAI::c_scripted)) return false;
  if (GetCurrentGoalType() != gmShadelingAI::c_goalGuardPosition) return true;
  gmAIGoal* guard = GetGoal(gmShadelingAI::c_goalGuardPosition);
  return guard == nullptr || guard->Interruptable() || guard->Finished();
}
