/*
 * Carries an AI creature through its life: goals, plan, messages, per-frame passes, suspension and
 * death. The goal switch is the hub: the old goal may hand over parameters and exits, commands,
 * plan, goals and melee token are cleared, and only then is the new goal initialised. Update
 * refreshes knowledge first, then decisions, the front action and the actor, with the death check
 * last. The state flag word is shared by the goals' surroundings, messages and passes, and a copy
 * of it from the last knowledge pass shows when alert has risen. Suspending, resuming and killing
 * all exit the current goal.
 */
#include "game/ai/creature/GM_CreatureAI.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_CreatureMorgue.h"
#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/GM_StealthSuit.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_DropFromSky.h"
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/actions/GM_Action_Jump.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/weapons/traits/GM_ShieldTraits.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "game/enemies/behaviours/GM_AIGoal_GuardPosition.h"
#include "game/ai/goals/GM_AIMeleeTokenSystem.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmCreatureAIImpl {
// The marker object a "RolePositionMarker" field links to, or null.
const dbObject* RolePositionMarker(const dbObject* object) {
  if (object == nullptr) return nullptr;
  dbData* data = object->GetData(qorString("RolePositionMarker"));
  // A field of another type counts as no marker, and the constructor then adds no guard goal.
  if (data == nullptr || data->GetDataType() != dbDataType_Link) return nullptr;
  return data->GetDataLink();
}

// The types ClearPlan(false) leaves in the plan, so that an alert, an attack or a drop survives a
// goal switch or leaving a squad.
bool IsKeptOnGoalChange(gmAIActionType type) {
  return type == AIACTION_ALERT || type == AIACTION_ATTACK || type == AIACTION_DROP_FROM_SKY;
}

bool IsReaction(gmAIActionType type) {
  return type == AIACTION_MELEE_HIT_REACTION || type == AIACTION_KNOCK_DOWN || type == AIACTION_DROP_FROM_SKY ||
         type == AIACTION_DIE;
}
}  // namespace gmCreatureAIImpl

gmCreatureAI::gmCreatureAI(const dbObject* object, std::uint64_t creatureType, const char* actorPool)
    : gmCreatureBase(object, creatureType), m_actorPoolName(actorPool) {
  // A plan of up to six actions grows without reallocating.
  m_plan.reserve(c_planRoom);
  if (gmInitialCreatureData* data = GetInitialData(); data != nullptr && object != nullptr) {
    data->SetInteger(DataElement_SquadID, object);
    data->SetBool(DataElement_IsSquadLeader, object);
    data->SetIntegerViaLinkID(DataElement_FirstNode, object);
    data->SetBool(DataElement_HasStealthSuit, object);
  }
  m_knowledgeModel = new gmKnowledgeModel(this);
  // The slot is still empty here, because this constructor runs before that of the creature type.
  // A type that later calls SetGoal for the same slot deletes this goal.
  if (const dbObject* marker = gmCreatureAIImpl::RolePositionMarker(object); marker != nullptr)
    m_goals[AIGOAL_GUARD_POSITION] = new gmAIGoal_GuardPosition(this, marker, c_leastGuardTime);
}

gmCreatureAI::~gmCreatureAI() {
  // Each goal must sit in one slot by now, or it would be deleted twice. A goal that fills several
  // slots has to be taken out of the extra ones with TakeGoal beforehand.
  for (gmAIGoal*& goal : m_goals) {
    delete goal;
    goal = nullptr;
  }
  delete m_knowledgeModel;
  delete m_stealthSuit;
}

// A null goal empties the slot. Replacing the goal of the current slot makes the new one current
// at once, without Exit on the old or Initialise on the new.
void gmCreatureAI::SetGoal(gmAiGoalType type, gmAIGoal* goal) {
  if (type < 0 || type >= AIGOAL_NONE) qorFatalErrorMinimal();
  // Without this return the delete below would leave the slot pointing at the goal just destroyed.
  if (m_goals[type] == goal) return;
  delete m_goals[type];
  m_goals[type] = goal;
}

gmAIGoal* gmCreatureAI::TakeGoal(gmAiGoalType type) {
  if (type < 0 || type >= AIGOAL_NONE) qorFatalErrorMinimal();
  gmAIGoal* goal = m_goals[type];
  m_goals[type] = nullptr;
  return goal;
}

// Out of range gives null here, not the fatal error of SetGoal, because m_currentGoal is
// AIGOAL_NONE between goals and GetCurrentGoal passes it straight in.
gmAIGoal* gmCreatureAI::GetGoal(gmAiGoalType type) const {
  if (type < 0 || type >= AIGOAL_NONE) return nullptr;
  return m_goals[type];
}

gmActorPoolBase* gmCreatureAI::GetActorPool() const {
  return gmActorPoolManager::GetPool(m_actorPoolName);
}

void gmCreatureAI::ResetHookCounts() {
  m_hookCounts.fill(0);
  m_hookTimes.fill(0.0f);
}

// --- state ---

void gmCreatureAI::SetAlert(bool alert) {
  if (alert)
    SetStateFlag(AISTATE_ALERT);
  else
    ClearStateFlag(AISTATE_ALERT);
}

void gmCreatureAI::DoStateChange(std::uint64_t state) {
  // Alert is dropped and raised through the virtual SetAlert, so an override sees both steps.
  // Example: initial plus patrol plus alert is 0x203; a change to combat (0x20) first gives 0x3,
  // then 0x21 as patrol is in the exclusive mask and the initial bit is not, and finally 0x221
  // because combat is an alert state.
  SetAlert(false);
  m_stateFlags = state | (m_stateFlags & ~AISTATE_EXCLUSIVE_MASK);
  SetAlert((state & AISTATE_ALERT_MASK) != 0);
}

// --- goals ---

void gmCreatureAI::SetCurrentGoal(gmAiGoalType type, const gmAIGoalParameters* params, bool playSound) {
  gmAIGoal* next = GetGoal(type);
  if (next == nullptr) {
    const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
    qorFatalError(
        qorFormatString("Goal is not recognised by creature (id %d)\n Goal type: %d\n ", id, static_cast<int>(type))
            .c_str());
  }
  gmAIGoal* current = GetCurrentGoal();
  // A goal of lower priority has to wait until the current one has finished; an equal or higher
  // one takes over at once. With priority 5 current and unfinished, a request of priority 4 is
  // dropped silently.
  if (current != nullptr && next->GetPriority() < current->GetPriority() && !current->Finished()) return;
  // Asking for the current goal again neither restarts it nor touches the plan. A restart needs
  // ExitCurrentGoal first.
  if (type == m_currentGoal) return;
  gmAIGoalParameters passed;
  if (current != nullptr) {
    // Asked before Exit, while the old goal still has its state. The parameters live on this
    // call's stack, so a goal must not keep the pointer after Initialise.
    if (params == nullptr && next->RequiresParameters() && current->PassParameters(type, passed)) params = &passed;
    current->Exit();
  }
  if (m_actor != nullptr) m_actor->StopAllCommands();
  ClearPlan(false);
  // Every slot is reset, the next goal's included, so this has to come before Initialise or it
  // would reset what that sets up.
  ResetGoals();
  ReleaseMeleeToken();
  if (playSound && GetActor() != nullptr && StaticData() != nullptr)
    gmCreatureMessageManager::PlayVoiceLine(StaticData()->GetGoalSoundID(type), GetActor()->GetSensorPosition());
  m_currentGoal = type;
  next->Initialise(params);
}

void gmCreatureAI::ResetGoals() {
  for (gmAIGoal* goal : m_goals)
    if (goal != nullptr) goal->Reset();
}

// With no current goal left, the next SetCurrentGoal skips both the priority test and the test for
// the same goal.
void gmCreatureAI::ExitCurrentGoal() {
  if (gmAIGoal* current = GetCurrentGoal(); current != nullptr) current->Exit();
  m_currentGoal = AIGOAL_NONE;
}

// --- the plan ---

bool gmCreatureAI::CurrentlyPerformingAction(gmAIActionType type) const {
  return !m_plan.empty() && m_plan.front()->GetType() == type;
}

// Unlike FinishedAction this does not release the action, so the caller must hold the pointer and
// see to its release.
void gmCreatureAI::PlanPopFront() {
  if (!m_plan.empty()) m_plan.erase(m_plan.begin());
}

void gmCreatureAI::FinishedAction(gmAIAction* action) {
  if (m_plan.empty() || m_plan.front() != action) qorFatalErrorMinimal();
  // The action is still at the front while it is released. Release must not put another in front
  // of it, as the erase below removes whatever comes first.
  action->Release();
  m_plan.erase(m_plan.begin());
}

template <typename Keep>
void gmCreatureAI::ClearPlanKeeping(Keep keep) {
  // Taken out first: a released action may not be touched again, and Release may look at the plan.
  std::vector<gmAIAction*> actions;
  // The swap takes the reserved storage along with the actions, which is why room is reserved
  // again.
  actions.swap(m_plan);
  m_plan.reserve(c_planRoom);
  std::vector<gmAIAction*> kept;
  for (gmAIAction* action : actions) {
    if (keep(action->GetType()))
      kept.push_back(action);
    else
      action->Release();
  }
  // Each kept action goes in front of the one before: alert, move, attack becomes attack, alert
  // once the move is released. Anything added to the plan during a Release ends up behind them.
  for (gmAIAction* action : kept) AddToFrontOfPlan(action);
}

void gmCreatureAI::ClearPlan(bool releaseAll) {
  ClearPlanKeeping(
      [releaseAll](gmAIActionType type) { return !releaseAll && gmCreatureAIImpl::IsKeptOnGoalChange(type); });
}

void gmCreatureAI::ClearPlanExceptReactions() {
  ClearPlanKeeping([](gmAIActionType type) { return gmCreatureAIImpl::IsReaction(type); });
}

mlVector3D gmCreatureAI::GetLastPlannedPosition() const {
  // The move, jump, drop and roll actions each say where they leave the creature; the other actions leave it
  // where it is.
  mlVector3D result = GetPosition();
  // Walks the plan in order, each moving action replacing the result so far. For a move, a jump
  // and an attack the answer is where the jump ends, since the attack changes nothing.
  for (const gmAIAction* action : m_plan) {
    switch (action->GetType()) {
      case AIACTION_MOVE_TO_LOCATION:
      case AIACTION_SHUFFLE_TO_LOCATION:
      case AIACTION_WALK_TO_LOCATION: {
        const auto* move = static_cast<const gmAction_MoveToLocationBase*>(action);
        // A move without a path is skipped. When a replan is requested the old path's end no
        // longer counts, so the destination is used instead.
        if (move->GetPath() != nullptr)
          result = move->IsReplanRequested() ? move->GetDestination() : move->GetPath()->m_endPosition;
        break;
      }
      case AIACTION_JUMP: {
        const gmPathfindPortalBase* portal = static_cast<const gmAction_Jump*>(action)->GetJumpPortal();
        // The choice between the portal's two points depends on the position reached so far, so an
        // earlier move in the plan affects where the jump is taken to end.
        if (portal != nullptr) result = gmScriptRoutines::FurthestPoint(result, portal->GetPosition(0), portal->GetPosition(2));
        break;
      }
      case AIACTION_DROP_FROM_SKY:
        result = static_cast<const gmAction_DropFromSky*>(action)->GetFinalPosition();
        break;
      case AIACTION_SARGE_TUMBLE_ROLL:
        result = static_cast<const gmAction_SargeTumbleRoll*>(action)->GetFinalPosition();
        break;
      default:
        break;
    }
  }
  return result;
}

bool gmCreatureAI::CanPerformAction(gmAIActionType type) {
  // Only the melee hit reaction has conditions: an actor of the simple kind with a command for it,
  // and no shield action anywhere in the plan, not just at the front. A missing actor fails the
  // cast and gives false.
  if (type != AIACTION_MELEE_HIT_REACTION) return true;
  auto* actor = dynamic_cast<gmActorSimple*>(GetActor());
  if (actor == nullptr || actor->GetMeleeHitReactionCommand() == nullptr) return false;
  for (const gmAIAction* action : m_plan)
    if (action->GetType() == AIACTION_SHIELD) return false;
  return true;
}

// The current goal stays current: it is reset, but neither exited nor initialised again. State
// flags are left alone.
void gmCreatureAI::ResetBehaviour(bool releaseAll) {
  if (m_actor != nullptr) m_actor->StopAllCommands();
  ClearPlan(releaseAll);
  ResetGoals();
  ReleaseMeleeToken();
}

// --- squads, token, suit, traits ---

bool gmCreatureAI::LeadsASquad() const {
  return m_squad != nullptr && m_squad->IsLeader(m_squadIndex);
}

// Overwrites any earlier membership without telling that squad, so LeaveSquad has to come first,
// as in DoInitialise.
void gmCreatureAI::JoinedSquad(gmSquad* squad, int slot) {
  // A full squad takes no one: the creature stays out of squads.
  m_squad = slot >= 0 ? squad : nullptr;
  m_squadIndex = slot >= 0 ? slot : -1;
}

void gmCreatureAI::LeaveSquad() {
  if (m_squad == nullptr) return;
  // Forgotten first: the squad's leaving may disband or hand the squad back to its manager.
  gmSquad* squad = m_squad;
  // Copied because the member is cleared before RemoveMember needs it.
  const int slot = m_squadIndex;
  m_squad = nullptr;
  m_squadIndex = -1;
  squad->RemoveMember(slot);
  // Squad patrol makes no sense without a squad. A type that fills the squad patrol slot must fill
  // the patrol slot too, since switching to an empty slot is fatal.
  if (m_currentGoal == AIGOAL_SQUAD_PATROL) {
    ResetBehaviour(false);
    SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
  }
}

bool gmCreatureAI::RequestMeleeToken() {
  if (m_hasMeleeToken) return true;
  gmAIMeleeTokenSystem* tokens = gmAIMeleeTokenSystem::GetInstance();
  m_hasMeleeToken = tokens != nullptr && tokens->RequestToken();
  return m_hasMeleeToken;
}

void gmCreatureAI::ReleaseMeleeToken() {
  if (!m_hasMeleeToken) return;
  if (gmAIMeleeTokenSystem* tokens = gmAIMeleeTokenSystem::GetInstance()) tokens->ReleaseToken();
  // Cleared even when the token system is gone, so the creature never believes it holds a token
  // from a system that no longer exists.
  m_hasMeleeToken = false;
}

void gmCreatureAI::EquipStealthSuit(gmStealthSuit* suit) {
  if (suit == nullptr || suit == m_stealthSuit) return;
  delete m_stealthSuit;
  m_stealthSuit = suit;
}

void gmCreatureAI::SetupCreatureTraits() {
  // DoInitialise calls this each time, and without the clear the weapons of the last round would
  // still be there.
  m_traits.Clear();
  m_traits.SetShield(&c_shieldTraitsMediumGrunt);
  m_traits.AddWeapon(&c_weaponTraitsLaserBolt);
  m_traits.AddWeapon(&c_weaponTraitsMelee);
}

void gmCreatureAI::SetActor(gmActorBase* actor) {
  gmCreatureBase::SetActor(actor);
  // Null for a suspended placeholder or an actor of another class, so GetActor() can be set while
  // m_actor is not. Code that stops commands tests m_actor.
  m_actor = actor != nullptr && !actor->IsSuspendedActor() ? dynamic_cast<gmActorEvenSimpler*>(actor) : nullptr;
}

void gmCreatureAI::LeftBunker() {
  // Forgetting the spawner below makes a second call harmless to it.
  if (m_spawner != nullptr) m_spawner->SetBunkerClear(true);
  m_spawner = nullptr;
}

// --- messages ---

void gmCreatureAI::HandleMessage(const gmCreatureMessageHandle& handle) {
  gmCreatureMessage message;
  handle.GetMessage(message);
  switch (message.type) {
    case gmCreatureMessage::MSG_TRANSFORMED:
      m_knowledgeModel->StoreMessage(handle);
      // Flipping both bits swaps the forms as long as exactly one is set: 0x801 (vehicle) becomes
      // 0x1001 (robot).
      m_stateFlags ^= AISTATE_VEHICLE_FORM;
      m_stateFlags ^= AISTATE_ROBOT_FORM;
      break;
    case gmCreatureMessage::MSG_PLAYER_SPOTTED:
    case gmCreatureMessage::MSG_SQUAD_ALERT:
    case gmCreatureMessage::MSG_SQUAD_ATTACK:
      // The type test must come before the cast, as a sender need not be an AI creature. These
      // three messages return early and play no received line.
      if (message.sender != nullptr && message.sender->IsOfCreatureType(CREATURE_TYPE_AI_MASK))
        m_knowledgeModel->ShareKnowledge(static_cast<gmCreatureAI*>(message.sender)->GetKnowledgeModel(), nullptr);
      m_knowledgeModel->StoreMessage(handle);
      return;
    default:
      m_knowledgeModel->StoreMessage(handle);
      break;
  }
  // The type picks the sound below, so one out of range is stored but stays silent.
  if (message.type < 0 || message.type >= gmCreatureMessage::c_typeCount) return;
  if (GetActor() != nullptr && StaticData() != nullptr)
    gmCreatureMessageManager::PlayVoiceLine(StaticData()->GetCreatureMessageReceivedSoundID(message.type),
                                            GetActor()->GetSensorPosition());
}

// --- the passes ---

void gmCreatureAI::UpdateKnowledgeModel(float dt) {
  Count(Hook_UpdateKnowledgeModel, dt);
  m_knowledgeModel->Update(dt);
  // True only in the first pass after alert rises, so the line is spoken once per alert. Alert
  // raised and dropped again between two passes is not noticed.
  if (IsStateFlagSet(AISTATE_ALERT) && (m_previousStateFlags & AISTATE_ALERT) == 0) {
    int sound = 0;
    if (IsOfCreatureType(c_smallGruntTypes))
      sound = c_smallGruntAlertSound;
    else if (IsOfCreatureType(c_otherSoldierTypes))
      sound = c_otherSoldierAlertSound;
    gmCreatureMessageManager::PlayVoiceLine(sound, GetPosition());
  }
  m_previousStateFlags = m_stateFlags;
}

void gmCreatureAI::UpdateDecisionLogic(float dt) {
  Count(Hook_UpdateDecisionLogic, dt);
}

void gmCreatureAI::UpdateBehaviour(float dt) {
  Count(Hook_UpdateBehaviour, dt);
  // A dying creature's plan stands still, though its actor is still updated until it counts as
  // dead.
  if (IsStateFlagSet(AISTATE_DYING)) return;
  // The action may finish and be released inside its own Update, so it is not touched afterwards.
  if (gmAIAction* action = GetCurrentAction(); action != nullptr) action->Update(dt);
}

void gmCreatureAI::UpdateActor(float dt) {
  Count(Hook_UpdateActor, dt);
  if (gmActorBase* actor = GetActor(); actor != nullptr && !actor->IsDead()) actor->Update(dt);
}

void gmCreatureAI::CheckForDeath(float dt) {
  Count(Hook_CheckForDeath, dt);
  gmActorBase* actor = GetActor();
  if (actor == nullptr || actor->IsSuspendedActor() || !actor->IsDead() || !IsStatus(Status_Active)) return;
  // A death through TakeDamage has told the parent and the morgue already; a body emptied some other way (the
  // die action, a script) does that here, or its generator would never learn that all its creatures died and
  // the kill would not count towards the player's pressure.
  if (!IsStateFlagSet(AISTATE_DYING)) {
    // Set before the message goes out, so the death is reported once.
    SetStateFlag(AISTATE_DYING);
    gmCreatureMessageManager::SendMessage(GetParent(), gmCreatureMessage::MSG_CHILD_DYING, this);
    if (gmCreatureMorgue::s_instance != nullptr) gmCreatureMorgue::s_instance->Add(0);
  }
  Kill(false);
}

void gmCreatureAI::UpdateSuspended(float dt) {
  Count(Hook_UpdateSuspended, dt);
  if (!IsOfCreatureType(c_jetSniperType)) return;
  // The current goal is looked up after the action has run, so a goal switched by the action is
  // the one updated.
  if (!IsStateFlagSet(AISTATE_DYING))
    if (gmAIAction* action = GetCurrentAction(); action != nullptr) action->Update(dt);
  // A suspended jet sniper without a goal has nothing to go on with.
  if (gmAIGoal* goal = GetCurrentGoal(); goal != nullptr) goal->Update(dt);
}

void gmCreatureAI::NormaliseActorOrientation(float dt) {
  Count(Hook_NormaliseActorOrientation, dt);
  gmActorBase* actor = GetActor();
  if (actor == nullptr) return;
  mlQuaternion orientation = actor->GetOrientation();
  // Repeated rotations let rounding errors pull a quaternion away from unit length, and it then no
  // longer stands for a pure rotation.
  orientation.Normalise();
  actor->SetOrientation(orientation);
}

void gmCreatureAI::Update(float dt) {
  if (IsOfCreatureType(CREATURE_TYPE_AI_MASK)) qorFatalErrorMinimal();
  if (IsStatus(Status_Active)) {
    // The order matters: decisions use this frame's knowledge, the action and actor follow them,
    // and the death check sees health lost in any earlier step.
    UpdateKnowledgeModel(dt);
    UpdateDecisionLogic(dt);
    UpdateBehaviour(dt);
    UpdateActor(dt);
    CheckForDeath(dt);
  } else if (IsStatus(Status_Suspended) && IsOfCreatureType(c_jetSniperType)) {
    UpdateSuspended(dt);
  }
}

// --- life cycle ---

void gmCreatureAI::DoInitialise() {
  gmCreatureBase::DoInitialise();
  SetupCreatureTraits();
  gmSquadManager* squads = gmSquadManager::GetInstance();
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetInteger(DataElement_SquadID, -1) : -1;
  gmSquad* squad = squads != nullptr ? squads->FindSquad(id) : nullptr;
  // A creature already in the right squad keeps its slot. Otherwise the old squad is left first,
  // also when there is no new one.
  if (squad != m_squad) {
    LeaveSquad();
    if (squad != nullptr) {
      JoinedSquad(squad, squad->AddMember(this));
      // A squad that took no one goes back to the spares.
      if (m_squad == nullptr && squad->MemberCount(0) == 0) squads->DeleteSquad(squad);
    }
  }
  m_knowledgeModel->Initialise();
  // Every creature type must fill this slot, as an empty one is fatal.
  SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
}

void gmCreatureAI::DoUninitialise() {
  LeaveSquad();
  // Unlike suspending, this drops the persistent flags too. Resetting both words keeps an old
  // alert from affecting the next life's first knowledge pass.
  m_stateFlags = AISTATE_INITIAL;
  m_previousStateFlags = AISTATE_INITIAL;
  gmCreatureBase::DoUninitialise();
}

void gmCreatureAI::DoSuspend() {
  // Exiting first lets suspended patrol start below whatever the old goal's priority. It and the
  // reset also need m_actor, which is cleared further down.
  ExitCurrentGoal();
  ResetBehaviour(true);
  m_stateFlags &= AISTATE_PERSISTENT_MASK;
  m_knowledgeModel->Reset();
  gmCreatureBase::DoSuspend();
  m_actor = nullptr;
  SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
}

void gmCreatureAI::DoResume() {
  gmCreatureBase::DoResume();
  ExitCurrentGoal();
  ResetBehaviour(true);
  m_stateFlags &= AISTATE_PERSISTENT_MASK;
  m_knowledgeModel->Reset();
  // One tick of knowledge straight after the reset, so that SetupInitialState and the goal below
  // do not start from an empty model. Without a game time the step is 0.
  m_knowledgeModel->Update(gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->GetTickDuration() : 0.0f);
  SetupInitialState();
  if (IsSubordinateInASquad()) SetCurrentGoal(AIGOAL_SQUAD_PATROL, nullptr, false);
}

void gmCreatureAI::DoKill(bool announce) {
  if (announce) {
    // With the scaled draw between 0 and 1 the limit lies between 0.5 and 1.0; a scaled draw of
    // 0.5 gives 0.75.
    const float maxDelay = 0.5f + 0.5f * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
    gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_FRIEND_KILLED, c_friendKilledRadius, this,
                                               CREATURE_TYPE_AI_MASK, gmCreatureMessageManager::BROADCAST_RANDOM_DELAY,
                                               maxDelay);
  }
  // The scripted flag outlasts suspending, so a creature killed while it is set has to free its
  // bunker here, or the spawner would not be told.
  if (IsStateFlagSet(AISTATE_SCRIPTED)) {
    LeftBunker();
    ClearStateFlag(AISTATE_SCRIPTED);
  }
  ExitCurrentGoal();
  m_knowledgeModel->Reset();
  // The status is tested before the base class handles the kill.
  if (IsStatus(Status_Active)) ResetBehaviour(true);
  gmCreatureBase::DoKill(announce);
}
