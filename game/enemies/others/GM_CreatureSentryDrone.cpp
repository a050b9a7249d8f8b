/*
 * Carries the drone from patrol to alarm and back to silence. Startup resolves the linked
 * creatures and SetupInitialState sets the patrol bit; from then on UpdateDecisionLogic runs the
 * current goal and, while a patrol or search bit is set, looks for a reason to call Alarm. Alarm
 * replaces those bits with the attack flag, which ends the search for a reason. The voice handle
 * m_alarmVoice ties the parts together: Alarm fills it, the update moves the voice with the drone,
 * and StopAlarm ends it when the drone is suspended, killed, dying or uninitialised.
 */
#include "game/enemies/others/GM_CreatureSentryDrone.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_LinkArrayData.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_SimpleAnim.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_SentryDronePatrol.h"
#include "game/ai/goals/GM_AIGoal_SentryDroneRetreat.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/enemies/others/GM_ActorSentryDrone.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

// The goals are stored by slot, and SetupInitialState and Alarm later choose between them by the
// same slot ids. The two data elements are taken from the placement object, so both it and the
// initial data must exist; Alarm and TakeDamage ask for them again through gmCreatureDataManager.
gmCreatureSentryDrone::gmCreatureSentryDrone(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, gmActorSentryDrone::c_typeName) {
  SetGoal(AIGOAL_PATROL, new gmAIGoal_SentryDronePatrol(this));
  SetGoal(AIGOAL_ATTACK_FROM_COVER, new gmAIGoal_SentryDroneRetreat(this));
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  if (GetInitialData() != nullptr && object != nullptr) {
    GetInitialData()->SetInteger(DataElement_CallForHelpFrequency, object);
    GetInitialData()->SetInteger(DataElement_EMPStunTime, object);
  }
}

gmCreatureSentryDrone::~gmCreatureSentryDrone() = default;

// Gives -1 without initial data, so the debug line can be printed for such a drone too.
int gmCreatureSentryDrone::ObjectID() const {
  return GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
}

// Before there is an actor the answer is the placement raised by the hover height of 4: a drone
// placed at z = 10 reports z = 14. Without initial data it is (0, 0, 4).
mlVector3D gmCreatureSentryDrone::GetPosition() const {
  if (GetActor() != nullptr) return GetActor()->GetPosition();
  const mlVector3D placed = GetInitialData() != nullptr ? GetInitialData()->GetPosition() : mlVector3DZero;
  return placed + mlVector3D(0.0f, 0.0f, s_idealHeightAboveGround);
}

void gmCreatureSentryDrone::Startup(const dbObject* object) {
  gmCreatureAI::Startup(object);
  if (object == nullptr) return;
  dbData* links = gmCreatureDataField::Find(*object, gmCreatureDB::c_linksName, dbDataType_LinkArray);
  if (links == nullptr) return;
  // The cast relies on Find having been asked for a link array and nothing else.
  auto* linkArray = static_cast<dbLinkArrayData*>(links);
  for (int i = 0; i < links->GetDataCountN(); ++i) {
    const dbObject* linked = links->GetDataLinkN(i);
    // A resolved link gives its object's id, an unresolved one the id stored in the array. Only
    // the low 16 bits go into the lookup, so 0x00051234 is looked up as 0x1234.
    const int id = (linked != nullptr ? linked->GetId() : linkArray->GetLinkIdN(i)) & 0xFFFF;
    // Kept even when nothing answers: the trigger command skips the gaps.
    m_creaturesToTrigger.push_back(gmCreatureSystem::FindCreature(id));
  }
}

// Handle 0 means that no voice sounds, so repeated calls do nothing. The handle is dropped even
// when there is no player, which lets a later Alarm start a new voice.
void gmCreatureSentryDrone::StopAlarm() {
  if (m_alarmVoice != 0)
    if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(m_alarmVoice, false);
  m_alarmVoice = 0;
}

void gmCreatureSentryDrone::DoUninitialise() {
  StopAlarm();
  gmCreatureAI::DoUninitialise();
}

void gmCreatureSentryDrone::DoSuspend() {
  SetStateFlagExclusive(AISTATE_INITIAL);
  gmCreatureAI::DoSuspend();
  StopAlarm();
}

void gmCreatureSentryDrone::DoKill(bool announce) {
  StopAlarm();
  gmCreatureAI::DoKill(announce);
}

// TakeDamage tests the same mask, so a hit type added to c_pushHits changes both this trait and
// the push branch there.
void gmCreatureSentryDrone::SetupCreatureTraits() {
  gmCreatureAI::SetupCreatureTraits();
  GetTraits().SetRagdollAttackReactionTypes(c_pushHits);
}

// The patrol bit opens the watch in UpdateDecisionLogic; without it the drone would run its goal
// but never be alarmed. The alert state is cleared on the mind and on the actor separately.
void gmCreatureSentryDrone::SetupInitialState() {
  gmCreatureAI::SetupInitialState();
  SetStateFlag(AISTATE_ROBOT_FORM | AISTATE_PATROL);
  SetAlert(false);
  if (auto* body = dynamic_cast<gmActorSentryDrone*>(GetActor())) body->SetAlert(false);
  SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
}

void gmCreatureSentryDrone::UpdateGoals(float dt) {
  if (IsStateFlagSet(AISTATE_DYING)) return;
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
}

// A push is rewritten before the base sees it: 30 damage from an attacker at the origin to a drone
// at (3, 4, 4) becomes 10 damage with direction (0.6, 0.8, 0). That branch returns early, so a
// push neither stuns nor plays the hit animation.
void gmCreatureSentryDrone::TakeDamage(const gmDamageDetails& details) {
  gmDamageDetails copy = details;
  const auto bits = static_cast<std::uint32_t>(details.hitType);
  if ((bits & c_pushHits) != 0) {
    if (details.attacker == nullptr) return;
    mlVector3D away = GetPosition() - details.attacker->GetPosition();
    away.z = 0.0f;
    if (!away.NormaliseSafe()) return;
    copy.direction = away;
    copy.pushStrength = c_pushForce;
    copy.amount = details.amount / 3.0f;
    gmCreatureAI::TakeDamage(copy);
    return;
  }
  gmCreatureAI::TakeDamage(copy);
  // This is an equality test, not a bit test: 0x100 together with another bit does not stun. The
  // old plan is emptied before the wait goes in. The hit animation is put in front afterwards, so
  // the plan becomes the animation, then the wait.
  if (details.hitType == c_pulseHit) {
    const int stun = gmCreatureDataManager::GetInteger(this, DataElement_EMPStunTime, 0);
    ClearPlan(false);
    if (gmAction_Wait* wait = gmAction_Wait::GetAction(this, static_cast<float>(stun), 0, nullptr, c_stunnedFlag))
      AddToFrontOfPlan(wait);
    SetStateFlag(c_stunnedFlag);
  }
  if (gmAction_SimpleAnim* hit = gmAction_SimpleAnim::GetAction(this, gmActorSentryDrone::Anim_Hit, -1.0f)) AddToFrontOfPlan(hit);
}

// Builds the plan in playing order, each action appended at the back: the delay, the flare, then
// the trigger command. With a call frequency of 0 the flare and the trigger are left out together,
// and only the delay is queued.
void gmCreatureSentryDrone::Alarm(const char* why) {
  const float delay = gmCreatureDataManager::GetFloat(this, DataElement_SentryDrone_SignalFlareDelay, 0.0f);
  const int calls = gmCreatureDataManager::GetInteger(this, DataElement_CallForHelpFrequency, 0);
  SetCurrentGoal(AIGOAL_ATTACK_FROM_COVER, nullptr, false);
  if (gmAction_Wait* wait = gmAction_Wait::GetAction(this, delay, 0, nullptr, 0)) AddToPlan(wait);
  if (calls > 0) {
    for (int index : {static_cast<int>(gmActorSentryDrone::Command_SignalFlare), static_cast<int>(gmActorSentryDrone::Command_Trigger)})
      if (gmAction_SimpleCommand* command =
              gmAction_SimpleCommand::GetAction(this, static_cast<gmActorSimple::CommandIndex>(index), false))
        AddToPlan(command);
  }
  // Starting only from handle 0 keeps a drone to one alarm loop.
  if (m_alarmVoice == 0)
    if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance())
      m_alarmVoice = player->PlayVoice(static_cast<gmSoundID>(c_alarmSound), GetPosition(), false,
                                       static_cast<gmSoundList::soundPriority>(5), false, false);
  // Removing the patrol and search bits closes the watch in UpdateDecisionLogic, so Alarm is not
  // called again in the next update.
  ClearStateFlag(AISTATE_PATROL | AISTATE_SEARCH | c_stunnedFlag | c_attackFlag);
  SetStateFlag(c_attackFlag);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureSentryDrone: %d alarmed (%s), flare %s\n", ObjectID(),
                                                              why, calls > 0 ? "yes" : "no"));
}

// The goal runs before the watch, so the goal that Alarm sets gets its first update in the next
// frame.
void gmCreatureSentryDrone::UpdateDecisionLogic(float dt) {
  gmKnowledgeModel* knows = GetKnowledgeModel();
  if (IsStateFlagSet(AISTATE_DYING)) StopAlarm();
  UpdateGoals(dt);
  if (knows != nullptr && IsStateFlagSet(AISTATE_PATROL | AISTATE_SEARCH)) {
    const char* why = nullptr;
    // The first test that holds ends the chain, so a later reason is not asked for when an earlier
    // one applies.
    if (knows->GetAttentionLevel() == gmKnowledgeModel::Awareness_Aware)
      why = "knows where the opponent is";
    else if (knows->NeedToReactToAttack(true))
      why = "attacked";
    else if (knows->ReceivedMessage(gmCreatureMessage::MSG_PROJECTILE, true))
      why = "projectile";
    else if (knows->ReceivedMessage(gmCreatureMessage::MSG_IMPACT, true))
      why = "impact";
    if (why != nullptr && knows->GetAttentionLevel() != gmKnowledgeModel::Awareness_Aware) knows->PlayerPositionCheat(true);
    if (why != nullptr)
      Alarm(why);
    else
      StopAlarm();
  }
  // SetVoicePosition returns the handle to use from now on, so its result must be stored.
  if (IsStateFlagSet(c_attackFlag) && m_alarmVoice != 0)
    if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance())
      m_alarmVoice = player->SetVoicePosition(m_alarmVoice, GetPosition(), false);
  // Must stay behind the tests above, which read the queue. It also drops the messages nobody
  // asked for, so none of them can raise an alarm in a later update.
  if (knows != nullptr) knows->ClearMessageQueue();
}
