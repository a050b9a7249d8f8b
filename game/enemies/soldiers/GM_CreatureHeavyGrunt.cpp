/*
 * Turns messages, sight and sound into combat, search or patrol at each decision, then picks one
 * goal from distance, rage and a melee timer and updates it. The constructor fills the goal slots
 * that this choice draws on. Damage arrives outside the decision: it can set the rage bit and send
 * a call for help, and the next choice of goal acts on the rage. In a squad the shared squad
 * decision replaces the soldier's own reading of messages, but the goal is still chosen here.
 */
#include "game/enemies/soldiers/GM_CreatureHeavyGrunt.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_CircleOpponent.h"
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/enemies/behaviours/GM_AIGoal_GuardPosition_HeavyGrunt.h"
#include "game/ai/goals/GM_AIGoal_Kamikaze2.h"
#include "game/ai/goals/GM_AIGoal_Melee_HeavyGrunt.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"
#include "game/ai/squads/GM_AIGoal_SquadPincerAttack.h"
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/traits/GM_WeaponTraits.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmCreatureHeavyGruntImpl {

// The marker object a "RolePositionMarker" field links to, or null.
const dbObject* RolePositionMarker(const dbObject* object) {
  // A missing object, a missing field and a field of another type all give null, and the
  // constructor then leaves the guard slot as it found it.
  if (object == nullptr) return nullptr;
  dbData* data = object->GetData(qorString("RolePositionMarker"));
  if (data == nullptr || data->GetDataType() != dbDataType_Link) return nullptr;
  return data->GetDataLink();
}

}  // namespace gmCreatureHeavyGruntImpl

gmCreatureBaseStaticData* gmCreatureHeavyGrunt::s_staticData = nullptr;

gmCreatureHeavyGrunt::gmCreatureHeavyGrunt(const dbObject* object)
    : gmCreatureShadeling(object, c_creatureType, "gmActorHeavyGrunt") {
  SetGoal(AIGOAL_PATROL, new gmAIGoal_Patrol(this));
  SetGoal(AIGOAL_ATTACK_OPPONENT, new gmAIGoal_CircleOpponent(this));
  SetGoal(AIGOAL_KAMIKAZE, new gmAIGoal_Kamikaze2(this));
  SetGoal(AIGOAL_FIND_PLAYER, new gmAIGoal_FindPlayer(this, -1.0f));
  SetGoal(AIGOAL_MELEE, new gmAIGoal_Melee_HeavyGrunt(this));
  SetFollowAndSquadGoals();
  // Its own guard goal in place of the one the AI made from the same marker (SetGoal deletes that one).
  if (const dbObject* marker = gmCreatureHeavyGruntImpl::RolePositionMarker(object))
    SetGoal(AIGOAL_GUARD_POSITION, new gmAIGoal_GuardPosition_HeavyGrunt(this, marker));
  // A null object makes an ordinary soldier: not a boss, and with m_model left at 0.
  m_isBoss = object != nullptr && dbUtil::Get(object, qorString("IsBoss"), false);
  if (object != nullptr) {
    dbData* model = object->GetData(qorString("Model"));
    if (model != nullptr && model->GetDataType() == dbDataType_Enum) m_model = model->GetDataEnum();
  }
  // A boss is never suspended by the creature system.
  if (m_isBoss) ClearCreatureState(c_suspendable);
}

gmCreatureHeavyGrunt::~gmCreatureHeavyGrunt() = default;

void gmCreatureHeavyGrunt::StaticStartup() {
  CreateStaticData(s_staticData);
}

void gmCreatureHeavyGrunt::StaticShutdown() {
  DestroyStaticData(s_staticData);
}

void gmCreatureHeavyGrunt::SetupCreatureTraits() {
  gmCreatureTraits& traits = GetTraits();
  traits.Clear();
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
  traits.SetValue1(c_squadMovementSpeed);
}

void gmCreatureHeavyGrunt::DoInitialise() {
  GetKnowledgeModel()->m_maxSearchTime =
      gmCreatureDataManager::GetFloat(this, DataElement_MaxSearchTime, c_defaultMaxSearchTime);
  if (gmGameTime::s_instance != nullptr) {
    // The timer starts from zero at each initialisation, so the first melee has to wait out the
    // full interval too.
    m_meleeTimer.Stop(0.0f);
    m_meleeTimer.Start(0.0f);
  }
  // Clearing what was last reported makes a creature that is initialised again report its goal and
  // its rage afresh.
  m_helpCalls = 0;
  m_reportedGoal = AIGOAL_NONE;
  m_reportedEnraged = false;
  gmCreatureAI::DoInitialise();
}

void gmCreatureHeavyGrunt::SetupInitialState() {
  gmCreatureShadeling::SetupInitialState();
  ReportChanges();
}

float gmCreatureHeavyGrunt::GetMeleeTime() const {
  // Without a game clock the answer is 0, which never exceeds the melee interval, so the melee
  // goal is not chosen.
  return gmGameTime::s_instance != nullptr ? m_meleeTimer.GetTime(0.0f) : 0.0f;
}

void gmCreatureHeavyGrunt::SetMeleeTime(float elapsed) {
  if (gmGameTime::s_instance != nullptr) m_meleeTimer.SetTime(elapsed, 0.0f);
}

void gmCreatureHeavyGrunt::ReportChanges() {
  const gmAiGoalType goal = GetCurrentGoalType();
  if (goal != m_reportedGoal) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureHeavyGrunt: %d goal %d -> %d\n", ObjectID(),
                                                                static_cast<int>(m_reportedGoal), static_cast<int>(goal)));
    m_reportedGoal = goal;
  }
  if (IsEnraged() && !m_reportedEnraged) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureHeavyGrunt: %d enraged\n", ObjectID()));
    m_reportedEnraged = true;
  }
}

void gmCreatureHeavyGrunt::TakeDamage(const gmDamageDetails& details) {
  gmCreatureAI::TakeDamage(details);
  // The weapon's owner counts as the attacker only when both weapon and owner are known; otherwise
  // the attacker named in the details is used.
  gmCreatureBase* attacker = details.weapon != nullptr && details.weaponOwner != nullptr ? details.weaponOwner : details.attacker;
  // Damage without a source, or from itself, neither enrages it nor calls anyone.
  if (attacker == nullptr || attacker == this) return;
  // One matching bit is enough, whatever the amount: a hit type of 0x14 masked with 0xD4 leaves
  // 0x14 and enrages, while 0x03 leaves 0 and does not. Nothing in this class clears the bit
  // again.
  if ((details.hitType & c_enragingDamage) != 0) SetStateFlag(c_enraged);
  if (details.amount > 0.0f) {
    const float range = gmCreatureDataManager::GetFloat(this, DataElement_CommunicationRange, c_defaultCommunicationRange);
    const float delay = Uniform(c_helpDelayShortest, c_helpDelayLongest);
    gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_IMPACT, range, this, c_helpTypes,
                                               gmCreatureMessageManager::BROADCAST_RANDOM_DELAY, delay);
    ++m_helpCalls;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCreatureHeavyGrunt: %d calls for help\n", ObjectID()));
  }
  ReportChanges();
}

void gmCreatureHeavyGrunt::UpdateDecisionLogic(float dt) {
  if (StartDecision(dt)) {
    ReportChanges();
    return;
  }
  gmKnowledgeModel* knows = GetKnowledgeModel();
  // A squad member skips the whole block below, including the test for low health.
  if (IsInASquad()) {
    UpdateSquadDecision(dt);
  } else {
    // Each is taken on its own, so each is consumed.
    knows->ReceivedMessage(Msg(gmShadelingAI::c_msgActivated), true);
    const bool friendDied = knows->ReceivedMessage(Msg(gmShadelingAI::c_msgFriendDied), true);
    const bool alarm = knows->ReceivedMessage(Msg(gmShadelingAI::c_msgAlarm), true);
    const bool impact = knows->ReceivedMessage(Msg(gmShadelingAI::c_msgImpact), true);
    const bool projectile = knows->ReceivedMessage(Msg(gmShadelingAI::c_msgProjectile), true);
    const bool sound = knows->NeedToReactToSound(true);
    const bool mindful = knows->MindfulOfTarget();
    // Fresh evidence wins over the other states. Each branch clears the two flags it does not set,
    // so combat, search and patrol exclude one another.
    if (impact || projectile || friendDied || alarm || knows->IsFlagSet(gmKnowledgeModel::KNOW_CAN_SEE)) {
      ClearStateFlag(gmShadelingAI::c_patrol | gmShadelingAI::c_search);
      SetStateFlag(gmShadelingAI::c_combat);
      SetActorAlert(true);
    } else if (IsStateFlagSet(gmShadelingAI::c_combat) || sound || mindful) {
      // Combat lasts only while evidence keeps coming: the first decision without any drops to
      // search.
      ClearStateFlag(gmShadelingAI::c_combat | gmShadelingAI::c_patrol);
      SetStateFlag(gmShadelingAI::c_search);
      SetActorAlert(true);
    } else if (!IsStateFlagSet(gmShadelingAI::c_alert)) {
      // Reached only once the alert flag is clear. While it is still set no branch applies, and
      // the present state simply stands.
      ClearStateFlag(gmShadelingAI::c_combat | gmShadelingAI::c_search);
      SetStateFlag(gmShadelingAI::c_patrol);
      SetActorAlert(false);
    }
    const gmActorBase* body = GetActor();
    const float maxHealth = GetMaxHealth();
    // The fraction must be strictly under one half: 240 of 500 gives 0.48 and enrages, 250 of 500
    // does not. The test on the maximum keeps the division from a zero divisor.
    if (body != nullptr && maxHealth > 0.0f && body->GetHealth() / maxHealth < c_enragedHealthFraction)
      SetStateFlag(c_enraged);
    if (impact || projectile) knows->PlayerPositionCheat(true);
  }
  UpdateGoals(dt);
  // Cleared after the goals have run, so they can still read this decision's messages, and what
  // nobody took does not carry over to the next one.
  knows->ClearMessageQueue();
  ReportChanges();
}

bool gmCreatureHeavyGrunt::MeleeAllowed() const {
  const gmKnowledgeModel* knows = GetKnowledgeModel();
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  if (enemy == nullptr) return false;
  // Only the player's robot is given time to recover; any other enemy may be attacked at once.
  if (!enemy->IsOfCreatureType(c_playerRobotType)) return true;
  const gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
  if (robot == nullptr) return true;
  return !robot->IsRecoveringFromAttack() && robot->GetTimeSinceRagdoll() > c_sinceRagdoll;
}

void gmCreatureHeavyGrunt::UpdateGoals(float dt) {
  if (IsStateFlagSet(gmShadelingAI::c_dying)) return;
  gmAIGoal* current = GetCurrentGoal();
  // A goal that cannot be interrupted runs to its end before anything new is chosen; without this
  // a later choice could cut it short.
  if (current != nullptr && !current->Interruptable() && !current->Finished()) {
    current->Update(dt);
    return;
  }
  gmKnowledgeModel* knows = GetKnowledgeModel();
  gmAiGoalType goal = GetGoal(AIGOAL_GUARD_POSITION) != nullptr ? AIGOAL_GUARD_POSITION : AIGOAL_ATTACK_OPPONENT;
  // Both sides are squared, which saves a root: 500 means a distance of about 22.4.
  const bool meleeWindow = knows->m_distanceToEnemySq < c_meleeRangeSquared && GetMeleeTime() > c_meleeInterval;
  // While the window is open the charge is not considered, even when rage is set and melee is
  // refused. The timer restarts only when melee is chosen, so a refusal is tried again at the next
  // choice.
  if (meleeWindow) {
    if (MeleeAllowed()) {
      goal = AIGOAL_MELEE;
      SetMeleeTime(0.0f);
    }
  } else if (IsEnraged()) {
    goal = AIGOAL_KAMIKAZE;
  }
  // Comes last because it overrides everything above: without a target in mind it patrols, enraged
  // or not.
  if (!knows->MindfulOfTarget()) goal = AIGOAL_PATROL;
  m_goalParameters.subject = knows->GetEnemyInterest();
  SetCurrentGoal(goal, &m_goalParameters, false);
  // The current goal is fetched again because the call above may have replaced it.
  if (gmAIGoal* chosen = GetCurrentGoal()) chosen->Update(dt);
}
